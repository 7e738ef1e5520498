// The equipment's sample: an air handling unit at the start of the fittings' run, its supply
// outlet meeting the straight piece's first end, a return inlet on its top and two chilled-water
// connections on its south side, the supply one met by the pipe's branch.

#include "GeomConnPipe.h"
#include "GeomEntEquip.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "SampleVrexEquip.h"
#include "VrexEquip.h"

namespace {

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0), vZ(0, 0, 1);

// The designer's numbers, in millimetres: the casing and where its outlet ends.
const double kCasingStart = -1100, kCasingEnd = -140, kHalfWidth = 450, kHalfHeight = 450;
const double kOutlet = -SampleRun::kEndLength - SampleRun::kEndLength;  // its end meets the run's
const double kPipe = SampleEquip::kPipe;

// A welded joint on the unit's side, facing -Y, as the chilled-water pipes end.
CGeomConnPipe Pipe(const CSampleSite& at, double x)
{
    CGeomConnPipe pipe;
    pipe.m_ptOrigin = at.Pt(x, SampleEquip::kPipeY, SampleEquip::kPipeZ);
    pipe.m_vZDir = -vY;
    pipe.m_vXDir = vX;
    pipe.m_fDiameter = CSampleSite::Size(kPipe);
    pipe.m_strName = L"Weld";
    pipe.m_nType = kPipeJointByName;
    return pipe;
}

}  // namespace

void SampleVrexEquip(CSampleSite& at)
{
    using SampleRun::kDepth;
    using SampleRun::kWidth;
    CVrexEquip* p = new CVrexEquip();
    CGeomEntEquip* pEquip = p->setGeom();
    CGeomShell& body = *pEquip->m_pShell;
    SampleBox(body, at.Pt(kCasingStart, -kHalfWidth, -kHalfHeight),
              at.Pt(kCasingEnd, kHalfWidth, kHalfHeight));
    SampleBox(body, at.Pt(kCasingEnd, -kWidth / 2, -kDepth / 2), at.Pt(kOutlet, kWidth / 2, kDepth / 2));
    SampleBox(body, at.Pt(-850, -200, kHalfHeight), at.Pt(-350, 200, kHalfHeight + 100));
    for (double x : {SampleEquip::kSupplyX, SampleEquip::kReturnX})
        SampleCylinder(body, at.Pt(x, -kHalfWidth, SampleEquip::kPipeZ),
                       vY * CSampleSite::Length(SampleEquip::kPipeY + kHalfWidth),
                       CSampleSite::Length(kPipe / 2));
    body.m_ptOrigin = at.Pt(kCasingStart, 0, -kHalfHeight);
    body.m_vXDir = vX;
    body.m_vZDir = vZ;

    const double e = CSampleSite::Size(SampleRun::kEndLength), f = CSampleSite::Size(30);
    pEquip->m_aConnDuct.append(SampleEnd({CSampleSite::Size(kWidth), CSampleSite::Size(kDepth), e, f},
                                         at.Pt(kOutlet, 0, 0), vX, vY));
    pEquip->m_aConnDuct.append(SampleEnd({CSampleSite::Size(500), CSampleSite::Size(400), e, f},
                                         at.Pt(-600, 0, kHalfHeight + 100), vZ, vX));
    pEquip->m_aConnPipe.append(Pipe(at, SampleEquip::kSupplyX));
    pEquip->m_aConnPipe.append(Pipe(at, SampleEquip::kReturnX));
    p->AddPropString(L"Name", L"AHU-1");
    p->AddPropString(L"Model", L"Air handling unit 2000 l/s");
    at.Add(p, at.Pt(kCasingStart, kHalfWidth + 280), L"AHU-1");
}
