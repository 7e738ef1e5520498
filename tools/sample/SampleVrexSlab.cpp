// The slab's sample object: the floor under the run, with a shaft beside the tee.

#include "GeomEntSlab.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexSlab.h"

using namespace SampleBuilding;

namespace {

const double kX0 = -700, kX1 = 5100, kY0 = -1300, kY1 = 1400;                   // the floor's outline
const double kShaftX0 = 4500, kShaftX1 = 4900, kShaftY0 = 300, kShaftY1 = 700;  // the shaft

}  // namespace

void SampleVrexSlab(CSampleSite& site)
{
    Place(site);
    CVrexSlab* p = new CVrexSlab();
    CGeomEntSlab* pSlab = p->setGeom();
    const double zMiddle = kFloor - kSlabThickness / 2;
    Box(*pSlab->m_pShell, site, CGeomPoint3d(kX0, kY0, kFloor - kSlabThickness),
        CGeomPoint3d(kX1, kY1, kFloor));
    // The slab's frame stands in the middle of its thickness, as its outline does.
    pSlab->m_pShell->m_ptOrigin = site.Pt((kX0 + kX1) / 2, (kY0 + kY1) / 2, zMiddle);
    pSlab->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pSlab->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pSlab->m_fThickness = CSampleSite::Length(kSlabThickness);
    pSlab->m_cutset.m_cut = Rectangle(site, kX0, kY0, kX1, kY1, zMiddle);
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
    p->AddPropDouble(L"Length", CSampleSite::Size(kX1 - kX0));
    p->AddPropDouble(L"Width", CSampleSite::Size(kY1 - kY0));
    site.Add(p, site.Pt(kX0 + 50, kY0 + 140), L"Floor slab 200, shaft 400x400");
}
