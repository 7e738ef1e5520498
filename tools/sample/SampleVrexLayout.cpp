// The layout line's sample object: the line the run is set out from, marked on the floor under its
// axis from the straight piece's first end to the elbow's turn.

#include "GeomEntLayout.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexFitting.h"
#include "VrexLayout.h"

void SampleVrexLayout(CSampleSite& site)
{
    CVrexLayout* p = new CVrexLayout();
    CGeomEntLayout* pLayout = p->setGeom();
    const CGeomPoint3d ptStart = site.Pt(0, 0, SampleBuilding::kFloor),
                       ptFinish = site.Pt(SampleRun::kElbowX, 0, SampleBuilding::kFloor);
    pLayout->setStart(ptStart);
    pLayout->setFinish(ptFinish);
    CGeomWire wire;
    pLayout->CreateFullWire(wire);
    pLayout->setWire(&wire);
    // The run's air, 1000 cubic feet a minute in the internal unit (cubic inches an hour): a layout
    // keeps it with its identification.
    p->AddExPropDouble(L"Airflow", 1000.0 * 1728.0 * 60.0);
    site.Add(p, SampleBuilding::OnFloor(site, SampleRun::kTeeEnd - 250, -280), L"Layout line");
}
