// The duct line's sample object: the run going on from the elbow fitting's second end, two straight
// ducts north, a square elbow turning it east with a duct after it to the fan-coil unit, and a
// branch tap leaving the first duct to the west, to the diffuser's flexible duct; every duct with
// its ends and flanges.

#include <vector>

#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "SampleBody.h"
#include "SampleBuild.h"
#include "SampleVrexFitting.h"
#include "VrexDuctline.h"

namespace {

// The designer's numbers, in millimetres.
using SampleRun::kBranch;
using SampleRun::kDepth;
using SampleRun::kEndLength;
using SampleRun::kWidth;
const double kFlange = 30;  // every end

const CGeomVector3d vX(1, 0, 0), vY(0, 1, 0), vZ(0, 0, 1);

SampleDuct Duct(double fWidth, double fDepth)
{
    return {CSampleSite::Size(fWidth), CSampleSite::Size(fDepth), CSampleSite::Size(kEndLength),
            CSampleSite::Size(kFlange)};
}

// A straight duct from a to b (millimetres from the place's corner, along X or Y): an open body of
// the section and an end with its flange at each end.
CGeomEntDuct* Straight(const CSampleSite& at, double ax, double ay, double bx, double by, double fWidth,
                       double fDepth)
{
    CGeomEntDuct* pDuct = new CGeomEntDuct();
    const CGeomVector3d vAlong = CGeomVector3d(bx - ax, by - ay, 0).normal(1e-9);
    const CGeomVector3d vAcross = vZ.crossProduct(vAlong);
    const double w = fWidth / 2, d = fDepth / 2;
    std::vector<CGeomPoint3d> aOutline;
    for (const auto& corner : {std::make_pair(ax - vAcross.x * w, ay - vAcross.y * w),
                               std::make_pair(bx - vAcross.x * w, by - vAcross.y * w),
                               std::make_pair(bx + vAcross.x * w, by + vAcross.y * w),
                               std::make_pair(ax + vAcross.x * w, ay + vAcross.y * w)})
        aOutline.push_back(at.Pt(corner.first, corner.second, -d));
    SampleBody(*pDuct->m_pShell, aOutline, vZ * CSampleSite::Length(fDepth), {1, 3}, true);
    const SampleDuct duct = Duct(fWidth, fDepth);
    pDuct->m_connHold = SampleEnd(duct, at.Pt(ax, ay), -vAlong, -vAcross);
    pDuct->m_aConn.append(SampleEnd(duct, at.Pt(bx, by), vAlong, vAcross));
    return pDuct;
}

// The section of a node's segment, as the outside application keeps it.
void Section(CGeomDuctNode& node, double fWidth, double fDepth)
{
    node.m_pVars->AddVariable(CGeomVariable(L"DimensionX", CSampleSite::Size(fWidth)));
    node.m_pVars->AddVariable(CGeomVariable(L"DimensionY", CSampleSite::Size(fDepth)));
    node.m_pVars->AddVariable(CGeomVariable(L"ShapeBody", L"Rectangular"));
}

// A node numbered as saved records number them.
template <class Node>
Node* Numbered(Node* pNode, __int64 nNumber)
{
    pNode->m_nValue = nNumber;
    pNode->m_bHost = false;
    return pNode;
}

}  // namespace

// The duct line's sample object, from the place's corner.
void SampleVrexDuctline(CSampleSite& site)
{
    using SampleRun::kElbowX;
    using SampleRun::kLineEnd;
    using SampleRun::kLineStart;
    using SampleRun::kLineTurn;
    using SampleRun::kTapEnd;
    using SampleRun::kTapY;
    CVrexDuctline* pLine = new CVrexDuctline();
    CGeomEntDuctline* pGeometry = pLine->setGeom();
    pGeometry->m_pShell->m_ptOrigin = site.Pt(kElbowX, kLineStart);

    // Two ducts whose ends meet stand kGap apart, as the fittings of the run do.
    const double w = kWidth / 2, x = kElbowX, g = SampleRun::kGap;
    const double yMiddle = (kLineStart + kLineTurn - w - g) / 2;
    // The run: north from the elbow fitting, two ducts up to the square elbow.
    CGeomDuctBase* pRoot = Numbered(pGeometry->m_pBase, 1);
    pRoot->m_ptNode = site.Pt(x, kLineTurn);
    Section(*pRoot, kWidth, kDepth);
    pRoot->m_aDuct.append(Straight(site, x, kLineStart, x, yMiddle - g / 2, kWidth, kDepth));
    pRoot->m_aDuct.append(Straight(site, x, yMiddle + g / 2, x, kLineTurn - w - g, kWidth, kDepth));

    // The elbow at the node point: a square corner, open to -Y and to +X.
    CGeomEntDuct* pElbow = new CGeomEntDuct();
    SampleBody(*pElbow->m_pShell,
               {site.Pt(x - w, kLineTurn - w, -kDepth / 2), site.Pt(x + w, kLineTurn - w, -kDepth / 2),
                site.Pt(x + w, kLineTurn + w, -kDepth / 2), site.Pt(x - w, kLineTurn + w, -kDepth / 2)},
               vZ * CSampleSite::Length(kDepth), {0, 1}, true);
    pElbow->m_connHold = SampleEnd(Duct(kWidth, kDepth), site.Pt(x, kLineTurn - w), -vY, vX);
    pElbow->m_aConn.append(SampleEnd(Duct(kWidth, kDepth), site.Pt(x + w, kLineTurn), vX, vY));
    pRoot->m_pNodeDuct = pElbow;

    // The turned run, east to the fan-coil unit.
    CGeomDuctNode* pTurn = Numbered(pRoot->addNodeLine(new CGeomDuctNode()), 2);
    pTurn->m_ptNode = site.Pt(kLineEnd, kLineTurn);
    Section(*pTurn, kWidth, kDepth);
    pTurn->m_aDuct.append(Straight(site, x + w + g, kLineTurn, kLineEnd, kLineTurn, kWidth, kDepth));

    // The branch, leaving the first duct's west side to the flexible duct.
    CGeomDuctTap* pTap = Numbered(pRoot->addNodeTap(new CGeomDuctTap()), 3);
    pTap->m_ptTap = site.Pt(x, kTapY);
    pTap->m_ptNode = site.Pt(kTapEnd, kTapY);
    Section(*pTap, kBranch, kBranch);
    pTap->m_pTapDuct = Straight(site, x - w, kTapY, kTapEnd, kTapY, kBranch, kBranch);

    pLine->AddPropString(L"Name", L"Supply run");
    pLine->AddExPropString(L"Zone", L"North");
    pLine->writeGsMarker(1);  // the run's first segment is the current item
    // The rotated dimension measures from its riser.
    if (site.Add(pLine, site.Pt(x + w + 60, kTapY + 300), L"Duct line")) site.Keep(L"Duct line", pLine);
}
