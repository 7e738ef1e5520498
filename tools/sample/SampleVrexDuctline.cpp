// The duct line's sample object: a run of two straight ducts along +X, a square elbow at the end of
// the run turning it to +Y with a duct after it, and a branch tap leaving the first duct to -Y;
// every duct with its ends and flanges.

#include <vector>

#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "SampleBody.h"
#include "SampleBuild.h"
#include "VrexDuctline.h"

namespace {

// The designer's numbers, in millimetres.
const double kWidth = 400, kDepth = 300;     // the run's section
const double kBranch = 300;                  // the branch, as wide as deep
const double kEndLength = 20, kFlange = 30;  // every end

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
    CVrexDuctline* pLine = new CVrexDuctline();
    CGeomEntDuctline* pGeometry = pLine->setGeom();
    pGeometry->m_pShell->m_ptOrigin = site.Pt(0, 0);

    const double w = kWidth / 2;
    // The run: 0 to 2400 along X, two ducts up to the elbow.
    CGeomDuctBase* pRoot = Numbered(pGeometry->m_pBase, 1);
    pRoot->m_ptNode = site.Pt(2400, 0);
    Section(*pRoot, kWidth, kDepth);
    pRoot->m_aDuct.append(Straight(site, 0, 0, 1200, 0, kWidth, kDepth));
    pRoot->m_aDuct.append(Straight(site, 1200, 0, 2400 - w, 0, kWidth, kDepth));

    // The elbow at the node point: a square corner, open to +Y and to -X.
    CGeomEntDuct* pElbow = new CGeomEntDuct();
    SampleBody(*pElbow->m_pShell,
               {site.Pt(2400 - w, -w, -kDepth / 2), site.Pt(2400 + w, -w, -kDepth / 2),
                site.Pt(2400 + w, w, -kDepth / 2), site.Pt(2400 - w, w, -kDepth / 2)},
               vZ * CSampleSite::Length(kDepth), {2, 3}, true);
    pElbow->m_connHold = SampleEnd(Duct(kWidth, kDepth), site.Pt(2400 - w, 0), -vX, -vY);
    pElbow->m_aConn.append(SampleEnd(Duct(kWidth, kDepth), site.Pt(2400, w), vY, -vX));
    pRoot->m_pNodeDuct = pElbow;

    // The turned run, up to 1600.
    CGeomDuctNode* pTurn = Numbered(pRoot->addNodeLine(new CGeomDuctNode()), 2);
    pTurn->m_ptNode = site.Pt(2400, 1600);
    Section(*pTurn, kWidth, kDepth);
    pTurn->m_aDuct.append(Straight(site, 2400, w, 2400, 1600, kWidth, kDepth));

    // The branch, leaving the first duct's side at 600 down to -1200.
    CGeomDuctTap* pTap = Numbered(pRoot->addNodeTap(new CGeomDuctTap()), 3);
    pTap->m_ptTap = site.Pt(600, 0);
    pTap->m_ptNode = site.Pt(600, -1200);
    Section(*pTap, kBranch, kBranch);
    pTap->m_pTapDuct = Straight(site, 600, -w, 600, -1200, kBranch, kBranch);

    pLine->AddPropString(L"Name", L"Supply run");
    pLine->AddExPropString(L"Zone", L"North");
    pLine->writeGsMarker(1);  // the run's first segment is the current item
    site.Add(pLine, site.Pt(900, -700), L"Duct line: two ducts, an elbow, a branch tap");
}
