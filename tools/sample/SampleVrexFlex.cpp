// The flexible duct's sample: a hose from the end of the duct line's branch tap that swings west
// and drops into the ceiling diffuser's neck.

#include <vector>

#include "GeomEntFlex.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "SampleVrexRDev.h"
#include "VrexFlex.h"

namespace {

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0), vZ(0, 0, 1);

const double kDiameter = 250;  // millimetres
const double kReach = 250;     // how far the hose keeps each end's direction
const int kSegments = 16;      // pieces of the hose's mesh
const int kPathPoints = 3;     // path points between the ends

// The point at t of the cubic curve of four control points.
CGeomPoint3d Bezier(const CGeomPoint3d (&p)[4], double t)
{
    const double s = 1 - t;
    const CGeomPoint3d o = CGeomPoint3d::kOrigin;
    return o + (p[0] - o) * (s * s * s) + (p[1] - o) * (3 * s * s * t) + (p[2] - o) * (3 * s * t * t) +
           (p[3] - o) * (t * t * t);
}

}  // namespace

void SampleVrexFlex(CSampleSite& at)
{
    const CGeomPoint3d ptStart = at.Pt(SampleRun::kTapEnd - SampleRun::kEndLength, SampleRun::kTapY, 0);
    const CGeomPoint3d ptFinish = SampleDiffuser::NeckTop(at);
    const double fReach = CSampleSite::Length(kReach);
    // Leaves the branch along -X, comes down into the neck along -Z.
    const CGeomPoint3d aControl[4] = {ptStart, ptStart - vX * fReach, ptFinish + vZ * fReach, ptFinish};

    CVrexFlex* p = new CVrexFlex();
    CGeomEntFlex* pFlex = p->setGeom();
    CGeomShell& body = *pFlex->m_pShell;
    std::vector<CGeomPoint3d> aPath;
    for (int i = 0; i <= kSegments; ++i) aPath.push_back(Bezier(aControl, double(i) / kSegments));
    SampleHose(body, aPath, CSampleSite::Length(kDiameter / 2));
    body.m_ptOrigin = ptStart;
    body.m_vXDir = vY;
    body.m_vZDir = -vX;
    CGeomAxis finish;
    finish.m_ptOrigin = ptFinish;
    finish.m_vXDir = vX;
    finish.m_vZDir = -vZ;
    pFlex->setFinish(finish);
    for (int i = 1; i <= kPathPoints; ++i)
        pFlex->m_aPoints.append(Bezier(aControl, double(i) / (kPathPoints + 1)));

    p->AddPropString(L"Name", L"Flexible duct");
    p->AddPropDouble(L"Diameter", CSampleSite::Size(kDiameter));
    p->AddPropDouble(L"Length", CSampleSite::Size(800));
    at.Add(p, at.Pt(SampleDiffuser::kX + 330, SampleRun::kTapY - 200), L"Flex 250");
}
