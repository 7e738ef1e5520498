#pragma once

// The small duct line the duct-line suites share, in the plan (z = 0), from the insertion point
// at the origin:
//
//   root (1)   (0,0) -> (100,0): ducts A (0..40, 20 wide), a null, B (60..100, 30 wide), and a
//              node fitting N at (100,0)
//     child (2)      (100,0) -> (100,80): no ducts, kind 0
//       node (4)     (100,80) -> (160,80): no ducts, kind 19
//     node (5)       (100,0) -> (180,0): no ducts, kind 1, under a parent with a node fitting
//     tap (3)        (50,0) -> (50,-60): its tap fitting T (16 wide)
//
// Walk order: 1, 2, 4, 5, 3. Every duct is a box along its segment, half as deep as it is wide,
// with a rectangular end at each of its two ends.

#include <algorithm>

#include "GeomDuctBase.h"
#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomShell.h"

namespace ductline_tree {

// A straight rectangular duct from a to b (along X or Y), its ends facing out.
inline CGeomEntDuct* NewDuct(const CGeomPoint3d& a, const CGeomPoint3d& b, double fWidth)
{
    CGeomEntDuct* pDuct = new CGeomEntDuct();
    const CGeomVector3d vAlong = (b - a).normal(1e-9);
    const CGeomVector3d vAcross = CGeomVector3d(0, 0, 1).crossProduct(vAlong);
    const CGeomVector3d vHalf = vAcross * (fWidth / 2) + CGeomVector3d(0, 0, fWidth / 4);
    const CGeomPoint3d ptLow = a - vHalf;
    const CGeomPoint3d ptHigh = b + vHalf;
    pDuct->m_pShell->createBox(
        CGeomPoint3d(std::min(ptLow.x, ptHigh.x), std::min(ptLow.y, ptHigh.y), ptLow.z),
        CGeomPoint3d(std::max(ptLow.x, ptHigh.x), std::max(ptLow.y, ptHigh.y), ptHigh.z));
    auto end = [&](const CGeomPoint3d& pt, const CGeomVector3d& vOut) {
        CGeomConnDuct conn;
        conn.m_nShape = 1;
        conn.m_fDimensionX = fWidth;
        conn.m_fDimensionY = fWidth / 2;
        conn.m_ptOrigin = pt;
        conn.m_vZDir = vOut;
        conn.m_vXDir = vOut.crossProduct(CGeomVector3d(0, 0, 1));
        return conn;
    };
    pDuct->m_connHold = end(a, -vAlong);
    pDuct->m_aConn.append(end(b, vAlong));
    return pDuct;
}

// A plain-number node identifier, as saved records hold them.
inline void Number(CGeomDuctNode& node, __int64 nValue)
{
    node.m_nValue = nValue;
    node.m_bHost = false;
}

struct tagTREE
{
    CGeomDuctBase* pRoot;
    CGeomDuctNode* pChild;   // 2
    CGeomDuctNode* pKind19;  // 4
    CGeomDuctNode* pKind1;   // 5
    CGeomDuctTap* pTap;      // 3
    CGeomEntDuct* pA;
    CGeomEntDuct* pB;
    CGeomEntDuct* pNodeFitting;
    CGeomEntDuct* pTapFitting;
};

inline tagTREE Build(CGeomEntDuctline& line)
{
    tagTREE t = {};
    t.pRoot = line.m_pBase;
    Number(*t.pRoot, 1);
    t.pRoot->m_ptNode = CGeomPoint3d(100, 0, 0);
    t.pA = NewDuct(CGeomPoint3d(0, 0, 0), CGeomPoint3d(40, 0, 0), 20);
    t.pB = NewDuct(CGeomPoint3d(60, 0, 0), CGeomPoint3d(100, 0, 0), 30);
    t.pRoot->m_aDuct.append(t.pA);
    t.pRoot->m_aDuct.append(nullptr);
    t.pRoot->m_aDuct.append(t.pB);
    t.pNodeFitting = NewDuct(CGeomPoint3d(100, -15, 0), CGeomPoint3d(100, 15, 0), 30);
    t.pRoot->m_pNodeDuct = t.pNodeFitting;

    t.pChild = t.pRoot->addNodeLine(new CGeomDuctNode());
    Number(*t.pChild, 2);
    t.pChild->m_ptNode = CGeomPoint3d(100, 80, 0);
    t.pKind19 = t.pChild->addNodeLine(new CGeomDuctNode());
    Number(*t.pKind19, 4);
    t.pKind19->m_nKind = 19;
    t.pKind19->m_ptNode = CGeomPoint3d(160, 80, 0);
    t.pKind1 = t.pRoot->addNodeLine(new CGeomDuctNode());
    Number(*t.pKind1, 5);
    t.pKind1->m_nKind = 1;
    t.pKind1->m_ptNode = CGeomPoint3d(180, 0, 0);

    t.pTap = t.pRoot->addNodeTap(new CGeomDuctTap());
    Number(*t.pTap, 3);
    t.pTap->m_ptTap = CGeomPoint3d(50, 0, 0);
    t.pTap->m_ptNode = CGeomPoint3d(50, -60, 0);
    t.pTapFitting = NewDuct(CGeomPoint3d(50, -10, 0), CGeomPoint3d(50, -60, 0), 16);
    t.pTap->m_pTapDuct = t.pTapFitting;
    return t;
}

}  // namespace ductline_tree
