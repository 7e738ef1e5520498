// The layout line's sample object: the centre line the fittings' run is laid out along, through
// the wall's door and beyond both ends of the run.

#include "GeomEntLayout.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexLayout.h"

void SampleVrexLayout(CSampleSite& site)
{
    SampleBuilding::Place(site);
    CVrexLayout* p = new CVrexLayout();
    CGeomEntLayout* pLayout = p->setGeom();
    const CGeomPoint3d ptStart = site.Pt(-400, 0), ptFinish = site.Pt(4800, 0);
    pLayout->setStart(ptStart);
    pLayout->setFinish(ptFinish);
    CGeomWire wire;
    pLayout->CreateFullWire(wire);
    pLayout->setWire(&wire);
    // The run's air, 1000 cubic feet a minute in the internal unit (cubic inches an hour): a layout
    // keeps it with its identification.
    p->AddExPropDouble(L"Airflow", 1000.0 * 1728.0 * 60.0);
    site.Add(p, site.Pt(4850, -60), L"Layout line");
}
