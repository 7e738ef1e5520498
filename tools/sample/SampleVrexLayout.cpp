// The layout line's sample object: the line the fittings' run is set out from, marked on the floor
// in front of it, south of the ceiling grid, up to the east wall.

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
    const double y = -1250;
    const CGeomPoint3d ptStart = site.Pt(-1600, y, SampleBuilding::kFloor),
                       ptFinish = site.Pt(5100, y, SampleBuilding::kFloor);
    pLayout->setStart(ptStart);
    pLayout->setFinish(ptFinish);
    CGeomWire wire;
    pLayout->CreateFullWire(wire);
    pLayout->setWire(&wire);
    // The run's air, 1000 cubic feet a minute in the internal unit (cubic inches an hour): a layout
    // keeps it with its identification.
    p->AddExPropDouble(L"Airflow", 1000.0 * 1728.0 * 60.0);
    site.Add(p, SampleBuilding::OnFloor(site, -1600, y - 160), L"Layout line");
}
