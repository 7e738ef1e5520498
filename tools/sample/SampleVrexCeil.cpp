// The ceiling's sample object: the plant room's ceiling grid under the roof, filled with ANSI31,
// with an opening where the light sits in it. A suspended grid has no body of its own: its outline,
// its opening and its fill draw it.

#include "GeomEntCeil.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "VrexCeil.h"

using namespace SampleBuilding;

namespace {

const double kX0 = -550, kX1 = 4950, kY0 = -1150, kY1 = 1250;                  // inside the walls
const double kHeight = 1200;                                                   // the light's face
const double kLightX0 = 700, kLightX1 = 1300, kLightY0 = 500, kLightY1 = 800;  // the opening
const double kGrid = 600;                                                      // the tiles
const double kHatchSpacing = 400;                                              // between the pattern's lines
const double kAnsi31Spacing = 3.175;

}  // namespace

void SampleVrexCeil(CSampleSite& site)
{
    Place(site);
    CVrexCeil* p = new CVrexCeil();
    CGeomEntCeil* pCeil = p->setGeom();
    pCeil->m_pShell->m_ptOrigin = site.Pt(kX0, kY0, kHeight);
    pCeil->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pCeil->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pCeil->m_cutset.m_cut = Rectangle(site, kX0, kY0, kX1, kY1, kHeight);
    pCeil->m_cutset.m_aHoles.append(Rectangle(site, kLightX0, kLightY0, kLightX1, kLightY1, kHeight));
    // The outline's corners answer the end snap, the tiles' corners the node snap.
    CGeomWire wire;
    for (int i = 0; i < pCeil->m_cutset.m_cut.length(); ++i) {
        const CGeomLine* pSide = pCeil->m_cutset.m_cut[i];
        pCeil->m_aPoints.append(pSide->GetStart());
        wire.appendLine(pSide->MakeCopy());
    }
    pCeil->setWire(&wire);
    for (double x = kX0 + kGrid; x < kX1; x += kGrid)
        for (double y = kY0 + kGrid; y < kY1; y += kGrid) pCeil->m_aSnapPoints.append(site.Pt(x, y, kHeight));
    p->AddPropString(L"Name", L"Ceiling grid");
    p->AddPropDouble(L"TileLength", CSampleSite::Size(kGrid));
    p->AddPropDouble(L"TileWidth", CSampleSite::Size(kGrid));
    p->AddPropString(L"PatternType", L"Predefined");
    p->AddPropString(L"PatternName", L"ANSI31");
    p->AddPropDouble(L"PatternScale", CSampleSite::Length(kHatchSpacing) / kAnsi31Spacing);
    p->AddPropDouble(L"PatternAngle", 0.0);
    p->RecalcLayout();
    site.Add(p, site.Pt(kX0 + 50, kY1 - 140, kHeight), L"Ceiling grid, ANSI31");
}
