// The slab's sample object: the plant room's floor a storey below the run, under the whole of the
// room, with a shaft east of the elbow.

#include "GeomEntSlab.h"
#include "GeomWire.h"
#include "SampleBody.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexSlab.h"

using namespace SampleBuilding;

namespace {

// The floor's outline, counter-clockwise from the south-west corner.
const std::vector<std::pair<double, double>> kOutline = {
    {kWest, kSouth}, {kEast, kSouth}, {kEast, kNorth}, {kWest, kNorth}};
const double kShaftX0 = 4000, kShaftX1 = 4400, kShaftY0 = 0, kShaftY1 = 400;  // the shaft

}  // namespace

void SampleVrexSlab(CSampleSite& site)
{
    CVrexSlab* p = new CVrexSlab();
    CGeomEntSlab* pSlab = p->setGeom();
    const double zMiddle = kFloor - kSlabThickness / 2;
    std::vector<CGeomPoint3d> aBottom;
    for (const auto& c : kOutline) aBottom.push_back(site.Pt(c.first, c.second, kFloor - kSlabThickness));
    SampleBody(*pSlab->m_pShell, aBottom, CGeomVector3d(0, 0, CSampleSite::Length(kSlabThickness)), {}, true);
    // The slab's frame stands in the middle of its thickness, as its outline does.
    pSlab->m_pShell->m_ptOrigin = site.Pt(0, 0, zMiddle);
    pSlab->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pSlab->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pSlab->m_fThickness = CSampleSite::Length(kSlabThickness);
    pSlab->m_cutset.m_cut = Polygon(site, kOutline, zMiddle);
    pSlab->m_cutset.m_aHoles.append(Rectangle(site, kShaftX0, kShaftY0, kShaftX1, kShaftY1, zMiddle));
    // The outline's corners on the floor answer the end snap; the wire is the outline.
    CGeomWire wire;
    for (int i = 0; i < pSlab->m_cutset.m_cut.length(); ++i) {
        const CGeomLine* pSide = pSlab->m_cutset.m_cut[i];
        pSlab->m_aPoints.append(pSide->GetStart() +
                                CGeomVector3d(0, 0, CSampleSite::Length(kSlabThickness / 2)));
        wire.appendLine(pSide->MakeCopy());
    }
    pSlab->setWire(&wire);
    p->AddPropString(L"Name", L"Floor slab");
    p->AddPropDouble(L"Height", CSampleSite::Size(kSlabThickness));
    p->AddPropDouble(L"Length", CSampleSite::Size(kOutline[1].first - kOutline[0].first));
    p->AddPropDouble(L"Width", CSampleSite::Size(kOutline[2].second - kOutline[1].second));
    site.Add(p, OnFloor(site, kShaftX0, kShaftY0 - 60), L"Slab 200, shaft 400x400");
}
