#include "SampleVrexFitting.h"

#include <cmath>

#include "GeomAccCollar.h"
#include "GeomAccDamper.h"
#include "GeomConst.h"
#include "GeomEntDuct.h"
#include "GeomShell.h"
#include "GeomVariable.h"
#include "SampleBuild.h"
#include "VrexFitting.h"

namespace {

// The designer's numbers, in millimetres.
using SampleRun::kBranch;
using SampleRun::kDepth;
using SampleRun::kEndLength;
using SampleRun::kWidth;
const double kFlange = 30;     // every end
const double kBladeTurn = 20;  // the damper's blade, degrees from closed

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0), vZ(0, 0, 1);

SampleDuct Duct(double fWidth, double fDepth)
{
    return {CSampleSite::Size(fWidth), CSampleSite::Size(fDepth), CSampleSite::Size(kEndLength),
            CSampleSite::Size(kFlange)};
}

CVrexFitting* NewFitting(const wchar_t* szName)
{
    CVrexFitting* p = new CVrexFitting();
    p->setDuct();
    p->AddPropString(L"Name", szName);
    p->AddPropDouble(L"ShellWidthIn", CSampleSite::Size(kWidth));
    p->AddPropDouble(L"ShellDepthIn", CSampleSite::Size(kDepth));
    p->AddPropString(L"Material", L"Galvanised steel");
    return p;
}

// An open body of the run's depth over an outline of the plan (millimetres from the place's
// corner), its sides from point i to the next open where an end is.
void PlanBody(CGeomShell& shell, const CSampleSite& at,
              std::initializer_list<std::pair<double, double>> aPlan, std::vector<int> aOpenSides)
{
    std::vector<CGeomPoint3d> aOutline;
    for (const auto& xy : aPlan) aOutline.push_back(at.Pt(xy.first, xy.second, -kDepth / 2));
    SampleBody(shell, aOutline, vZ * CSampleSite::Length(kDepth), aOpenSides, true);
}

// A volume damper across the first leg at x: a blade turned a little from closed on a shaft across
// the duct, the shaft led out of the side wall to a lever handle, and a label handle on the
// other side.
CGeomAccDamper Damper(const CSampleSite& at, double x)
{
    CGeomAccDamper damper;
    damper.m_strName = L"VD";
    damper.m_dWidth = CSampleSite::Size(kWidth);
    damper.m_dHeight = CSampleSite::Size(kDepth);
    damper.m_dRodDiameter = CSampleSite::Size(12);
    damper.m_dRodAddLength = CSampleSite::Size(60);
    const CGeomPoint3d ptCentre = at.Pt(x, 0, 0);
    const double fTurn = kBladeTurn * GeomConst::kPi / 180.0;
    const CGeomVector3d vBlade(std::cos(fTurn), 0, -std::sin(fTurn));  // the blade's normal
    damper.createBox(ptCentre, vY * CSampleSite::Length(kWidth / 2 - 5), vBlade * CSampleSite::Length(1),
                     CSampleSite::Length(kDepth / 2 - 5));
    // The damper's frame: its X across the duct (the shaft), its Z along the air.
    damper.m_ptOrigin = ptCentre;
    damper.m_vXDir = vY;
    damper.m_vZDir = vX;
    damper.m_pRod->m_nStyle = 2;
    damper.m_pRod->CreateShell(&damper);
    damper.m_pRodAdds[0].m_nStyle = 1;
    damper.m_pRodAdds[0].CreateShell(&damper, 0);
    CGeomAccDamperHandle& lever = damper.m_pHandles[0];
    lever.setType(kDamperHandleBox);
    const struct
    {
        const wchar_t* szName;
        double fMillimetres;
    } aLever[] = {{L"Length", 10}, {L"Width", 160}, {L"Depth", 25}, {L"OffsetX", 50}, {L"OffsetY", 0}};
    for (const auto& v : aLever)
        lever.m_vars.AddVariable(CGeomVariable(v.szName, CSampleSite::Size(v.fMillimetres)));
    lever.CreateShell(&damper, 0);
    CGeomAccDamperHandle& label = damper.m_pHandles[1];
    label.setType(kDamperHandleText);
    label.m_vars.AddVariable(CGeomVariable(L"Contents", L"VD-1"));
    label.CreateShell(&damper, 1);
    return damper;
}

// A collar's band round the second leg, from y0 to y1: a sleeve a little larger than the duct.
CGeomAccCollar Collar(const CSampleSite& at, double x, double y0, double y1)
{
    CGeomAccCollar collar;
    collar.m_strName = L"Collar";
    collar.m_strInstall = L"Shop";
    const double w = kWidth / 2 + 15, d = kDepth / 2 + 15;
    collar.m_dSize1 = CSampleSite::Size(2 * w);
    collar.m_dSize2 = CSampleSite::Size(2 * d);
    SampleBody(collar, {at.Pt(x - w, y0, -d), at.Pt(x + w, y0, -d), at.Pt(x + w, y0, d), at.Pt(x - w, y0, d)},
               vY * CSampleSite::Length(y1 - y0), {}, false);
    collar.m_ptOrigin = at.Pt(x, (y0 + y1) / 2, 0);
    collar.m_vXDir = -vX;
    collar.m_vZDir = vY;
    return collar;
}

// Labels lie north of the run, clear of the hanger's strut.
const double kLabelY = 450;

void Straight(CSampleSite& at)
{
    CVrexFitting* p = NewFitting(L"Straight");
    SampleStraight(*p, at.Pt(0, 0), CSampleSite::Length(SampleRun::kStraightLength), Duct(kWidth, kDepth));
    p->AddPropDouble(L"Length", CSampleSite::Size(SampleRun::kStraightLength));
    // The hanger under it refers to it.
    if (at.Add(p, at.Pt(750, kLabelY), L"Straight")) at.Keep(L"Straight", p);
}

// An elbow turning from +X to +Y: its first leg along X from the tee's far end, its second up to
// kElbowEndY; the damper in the first leg, the collar round the second.
void Elbow(CSampleSite& at)
{
    using SampleRun::kElbowEndY;
    using SampleRun::kElbowStart;
    using SampleRun::kElbowX;
    const double w = kWidth / 2;
    CVrexFitting* p = NewFitting(L"Elbow");
    CGeomEntDuct* pDuct = p->setDuct();
    PlanBody(*pDuct->m_pShell, at,
             {{kElbowStart, -w},
              {kElbowX + w, -w},
              {kElbowX + w, kElbowEndY},
              {kElbowX - w, kElbowEndY},
              {kElbowX - w, w},
              {kElbowStart, w}},
             {2, 5});
    const SampleDuct duct = Duct(kWidth, kDepth);
    pDuct->m_connHold = SampleEnd(duct, at.Pt(kElbowStart, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(SampleEnd(duct, at.Pt(kElbowX, kElbowEndY, 0), vY, -vX));
    pDuct->m_aDamper.append(Damper(at, kElbowStart + 110));
    pDuct->m_aCollar.append(Collar(at, kElbowX, kElbowEndY - 120, kElbowEndY - 60));
    at.Add(p, at.Pt(kElbowX + w + 60, kLabelY), L"Elbow, damper");
}

void Tee(CSampleSite& at)
{
    // The mark on its top refers to it.
    CVrexFitting* p = SampleTee(at);
    if (at.Add(p, at.Pt(SampleRun::kTeeStart + 300, kLabelY), L"Tee")) at.Keep(L"Tee", p);
}

}  // namespace

// A tee: a run of 1000 along X from kTeeStart and a branch of 300 x 300 to -Y, its three ends open
// in the body, each with its flange.
CVrexFitting* SampleTee(const CSampleSite& at)
{
    using SampleRun::kTeeBranchX;
    using SampleRun::kTeeBranchY;
    using SampleRun::kTeeEnd;
    using SampleRun::kTeeStart;
    CVrexFitting* p = NewFitting(L"Tee");
    CGeomEntDuct* pDuct = p->setDuct();
    const double b = kBranch / 2, w = kWidth / 2;
    PlanBody(*pDuct->m_pShell, at,
             {{kTeeStart, -w},
              {kTeeBranchX - b, -w},
              {kTeeBranchX - b, kTeeBranchY},
              {kTeeBranchX + b, kTeeBranchY},
              {kTeeBranchX + b, -w},
              {kTeeEnd, -w},
              {kTeeEnd, w},
              {kTeeStart, w}},
             {2, 5, 7});
    const SampleDuct run = Duct(kWidth, kDepth);
    pDuct->m_connHold = SampleEnd(run, at.Pt(kTeeStart, 0, 0), -vX, -vY);
    pDuct->m_aConn.append(SampleEnd(run, at.Pt(kTeeEnd, 0, 0), vX, vY));
    pDuct->m_aConn.append(SampleEnd(Duct(kBranch, kBranch), at.Pt(kTeeBranchX, kTeeBranchY, 0), -vY, vX));
    return p;
}

void SampleStraight(CVrexFitting& fitting, const CGeomPoint3d& ptStart, double fLength,
                    const SampleDuct& duct)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    const double s = CGeomMeasure::ScaleLength();
    const double w = duct.fWidth * s / 2, d = duct.fDepth * s / 2;
    const CGeomVector3d vDown = -vZ * d;
    pDuct->m_pShell->clear();
    SampleBody(*pDuct->m_pShell,
               {ptStart - vY * w + vDown, ptStart + vX * fLength - vY * w + vDown,
                ptStart + vX * fLength + vY * w + vDown, ptStart + vY * w + vDown},
               vZ * (2 * d), {1, 3}, true);
    pDuct->m_connHold = SampleEnd(duct, ptStart, -vX, -vY);
    pDuct->m_aConn.setLogicalLength(0);
    pDuct->m_aConn.append(SampleEnd(duct, ptStart + vX * fLength, vX, vY));
}

// The fitting's sample objects, end to end along X from the place's corner.
void SampleVrexFitting(CSampleSite& site)
{
    Straight(site);
    Tee(site);
    Elbow(site);
}
