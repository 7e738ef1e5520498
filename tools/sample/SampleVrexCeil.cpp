// The ceiling's sample object: a ceiling grid below the run's north side, filled with ANSI31, with
// openings where the diffuser and the light sit in it. A suspended grid has no body of its own: its
// outline, its openings and its fill draw it.

#include "GeomEntCeil.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexRDev.h"
#include "VrexCeil.h"

using namespace SampleBuilding;

namespace {

const double kX0 = 850, kX1 = 2300, kY0 = 800, kY1 = 2700;  // clear of the run and of the columns
const double kHeight = SampleDiffuser::kCeiling;            // the diffuser's and the light's face
const double kGrid = 600;                                   // the tiles
const double kHatchSpacing = 600;                           // between the pattern's lines
const double kAnsi31Spacing = 3.175;

}  // namespace

void SampleVrexCeil(CSampleSite& site)
{
    CVrexCeil* p = new CVrexCeil();
    CGeomEntCeil* pCeil = p->setGeom();
    pCeil->m_pShell->m_ptOrigin = site.Pt(kX0, kY0, kHeight);
    pCeil->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pCeil->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pCeil->m_cutset.m_cut = Rectangle(site, kX0, kY0, kX1, kY1, kHeight);
    const double h = SampleDiffuser::kFace / 2;
    pCeil->m_cutset.m_aHoles.append(Rectangle(site, SampleDiffuser::kX - h, SampleDiffuser::kY - h,
                                              SampleDiffuser::kX + h, SampleDiffuser::kY + h, kHeight));
    pCeil->m_cutset.m_aHoles.append(
        Rectangle(site, SampleLight::kX0, SampleLight::kY0, SampleLight::kX1, SampleLight::kY1, kHeight));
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
    site.Add(p, site.Pt(kX0, kY1 + 140, kHeight), L"Ceiling grid");
}
