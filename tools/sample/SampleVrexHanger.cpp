// The hanger's sample objects: trapezes under the main run, a strut across the duct's bottom on two
// rods. The first, under the middle of the straight piece, carries the piece and hangs from the
// steel beam above it; the second, under the tee, hangs from the roof.

#include "GeomEntHang.h"
#include "GeomObjectType.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexFitting.h"
#include "VrexHanger.h"

namespace {

const CGeomVector3d vY(0, 1, 0), vZ(0, 0, 1);

// The designer's numbers, in millimetres.
const double kRodGap = 50, kRod = 10, kStrut = 40, kStrutDepth = 50;

// A trapeze at x under the run, its rods up to the height zTop.
CVrexHanger* Trapeze(const CSampleSite& at, double x, double zTop)
{
    using SampleRun::kDepth;
    using SampleRun::kWidth;
    const double zBottom = -kDepth / 2, fTop = zTop - zBottom;
    CVrexHanger* p = new CVrexHanger();
    CGeomEntHang* pHanger = p->setGeom();
    // A pair of rods of the first family.
    pHanger->m_dwKind = 0x201;
    pHanger->m_fTop = CSampleSite::Length(fTop);
    pHanger->m_fHeight = CSampleSite::Length(kDepth);
    pHanger->m_fWidth = CSampleSite::Length(kWidth);
    pHanger->m_fRodGap1 = CSampleSite::Length(kRodGap);
    CGeomShell& body = *pHanger->m_pShell;
    const double yRod = kWidth / 2 + kRodGap, yStrut = yRod + 50;
    SampleBox(body, at.Pt(x - kStrut / 2, -yStrut, zBottom - kStrutDepth),
              at.Pt(x + kStrut / 2, yStrut, zBottom));
    for (double y : {-yRod, yRod})
        SampleCylinder(body, at.Pt(x, y, zBottom - kStrutDepth - 30),
                       vZ * CSampleSite::Length(fTop + kStrutDepth + 30), CSampleSite::Length(kRod / 2));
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
    p->AddPropDouble(L"Height", CSampleSite::Size(fTop));
    p->AddPropDouble(L"RodDiameter", CSampleSite::Size(kRod));
    p->AddPropString(L"Steel", L"Strut 41x41");
    return p;
}

}  // namespace

void SampleVrexHanger(CSampleSite& at)
{
    using namespace SampleBuilding;
    CVrexHanger* pCarrier = Trapeze(at, kFrameX, kBeamBottom);
    // The piece it carries, by its first end, and the beam it hangs from (null when the site holds
    // neither).
    CGeomEntHang* pHanger = pCarrier->setGeom();
    pHanger->m_connId = at.IdOfKept(L"Straight");
    if (!pHanger->m_connId.isNull()) {
        pHanger->m_connId.m_nType = kObjectDuct;
        pHanger->m_connId.m_nConn = 0;
    }
    pHanger->m_idHungFrom = at.IdOfKept(L"Beam");
    at.Add(pCarrier, at.Pt(kFrameX + 100, -SampleRun::kWidth / 2 - 50), L"Hanger");
    at.Add(Trapeze(at, SampleRun::kTeeEnd - 150, kRoof), at.Pt(0, 0), L"");
}
