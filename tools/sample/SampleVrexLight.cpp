// The light's sample object: a 600 x 300 troffer in the ceiling north of the diffuser, its outline
// and its lamp drawn on its face.

#include "GeomEntLight.h"
#include "GeomWire.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexRDev.h"
#include "VrexLight.h"

using namespace SampleBuilding;

namespace {

const double kX0 = SampleLight::kX0, kX1 = SampleLight::kX1;  // the fixture in plan
const double kY0 = SampleLight::kY0, kY1 = SampleLight::kY1;
const double kBottom = SampleDiffuser::kCeiling, kHeight = 100;  // in the ceiling, with the diffuser
const double kLampInset = 60;

// A closed rectangle as an open polyline of five points.
AcMemArray<CGeomPoint3d> Outline(const CSampleSite& at, double x0, double y0, double x1, double y1, double z)
{
    AcMemArray<CGeomPoint3d> a;
    for (const auto& c : {std::make_pair(x0, y0), std::make_pair(x1, y0), std::make_pair(x1, y1),
                          std::make_pair(x0, y1), std::make_pair(x0, y0)})
        a.append(at.Pt(c.first, c.second, z));
    return a;
}

}  // namespace

void SampleVrexLight(CSampleSite& site)
{
    CVrexLight* p = new CVrexLight();
    CGeomEntLight* pLight = p->setGeom();
    Box(*pLight->m_pShell, site, CGeomPoint3d(kX0, kY0, kBottom), CGeomPoint3d(kX1, kY1, kBottom + kHeight));
    // The fixture stands on its bottom face, in the middle.
    pLight->m_pShell->m_ptOrigin = site.Pt((kX0 + kX1) / 2, (kY0 + kY1) / 2, kBottom);
    pLight->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pLight->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pLight->m_fHeight = CSampleSite::Length(kHeight);
    pLight->m_aOutline.append(Outline(site, kX0, kY0, kX1, kY1, kBottom));
    pLight->m_aOutline.append(
        Outline(site, kX0 + kLampInset, kY0 + kLampInset, kX1 - kLampInset, kY1 - kLampInset, kBottom));
    // The corners answer the node snap; the wire marks the lamp's axis.
    const AcMemArray<CGeomPoint3d>& aCorners = pLight->m_aOutline[0];
    for (int i = 0; i < 4; ++i) pLight->m_aPoints.append(aCorners[i]);
    CGeomWire wire;
    wire.appendLine(new CGeomLine(site.Pt(kX0 + kLampInset, (kY0 + kY1) / 2, kBottom),
                                  site.Pt(kX1 - kLampInset, (kY0 + kY1) / 2, kBottom)));
    pLight->setWire(&wire);
    p->AddPropString(L"Name", L"Troffer 600x300");
    p->AddPropDouble(L"Width", CSampleSite::Size(kX1 - kX0));
    p->AddPropDouble(L"Length", CSampleSite::Size(kY1 - kY0));
    p->AddPropDouble(L"Height", CSampleSite::Size(kHeight));
    site.Add(p, site.Pt(kX0 - 480, kY1, kBottom), L"Light");
}
