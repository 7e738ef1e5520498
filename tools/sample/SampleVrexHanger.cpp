// The hanger's sample: a trapeze under the middle of the straight piece, a strut across the duct's
// bottom on two rods that rise to the slab above.

#include "GeomEntHang.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexHanger.h"

namespace {

const CGeomVector3d vY(0, 1, 0), vZ(0, 0, 1);

// The designer's numbers, in millimetres.
const double kTop = 950;  // from the duct's bottom to the slab
const double kRodGap = 50, kRod = 10, kStrut = 40, kStrutDepth = 50;

}  // namespace

void SampleVrexHanger(CSampleSite& at)
{
    using SampleRun::kDepth;
    using SampleRun::kWidth;
    const double x = SampleRun::kStraightLength / 2, zBottom = -kDepth / 2;
    CVrexHanger* p = new CVrexHanger();
    CGeomEntHang* pHanger = p->setGeom();
    // A pair of rods of the first family.
    pHanger->m_dwKind = 0x201;
    pHanger->m_fTop = CSampleSite::Length(kTop);
    pHanger->m_fHeight = CSampleSite::Length(kDepth);
    pHanger->m_fWidth = CSampleSite::Length(kWidth);
    pHanger->m_fRodGap1 = CSampleSite::Length(kRodGap);
    CGeomShell& body = *pHanger->m_pShell;
    const double yRod = kWidth / 2 + kRodGap, yStrut = yRod + 50;
    SampleBox(body, at.Pt(x - kStrut / 2, -yStrut, zBottom - kStrutDepth),
              at.Pt(x + kStrut / 2, yStrut, zBottom));
    for (double y : {-yRod, yRod})
        SampleCylinder(body, at.Pt(x, y, zBottom - kStrutDepth - 30),
                       vZ * CSampleSite::Length(kTop + kStrutDepth + 30), CSampleSite::Length(kRod / 2));
    // The insertion frame under the duct's middle: X across the duct, Z up.
    body.m_ptOrigin = at.Pt(x, 0, zBottom);
    body.m_vXDir = vY;
    body.m_vZDir = vZ;
    CGeomPoint3d ptCentre, ptRod1, ptRod2;
    pHanger->GetHangerPoints(ptCentre, ptRod1, ptRod2);
    pHanger->m_aPoints.append(ptRod1);
    pHanger->m_aPoints.append(ptRod2);
    pHanger->m_aPoints.append(ptCentre);
    p->AddPropString(L"Name", L"Trapeze hanger");
    p->AddPropDouble(L"Width", CSampleSite::Size(kWidth));
    p->AddPropDouble(L"Depth", CSampleSite::Size(kDepth));
    p->AddPropDouble(L"Height", CSampleSite::Size(kTop));
    p->AddPropDouble(L"RodDiameter", CSampleSite::Size(kRod));
    p->AddPropString(L"Steel", L"Strut 41x41");
    at.Add(p, at.Pt(x + 60, yStrut + 30), L"Trapeze hanger");
}
