#pragma once

// The crossing points of two meshes found by testing every face pair both ways round, in the
// order CGeomShell::intersectWith must report them: the reference its face-box test is checked
// against, and the baseline of the crossing benchmark.

#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomPlane.h"
#include "GeomShell.h"

inline void CrossEveryPair(const CGeomShell& a, const CGeomShell& b, double fTol,
                           AcMemArray<CGeomPoint3d>& aPoints)
{
    auto sides = [&](const AcMemArray<CGeomPoint3d>& aA, const CGeomVector3d& vA,
                     const AcMemArray<CGeomPoint3d>& aB) {
        const CGeomPlane plane(aA[0], vA);
        for (int i = 0; i < aB.length(); ++i) {
            CGeomPoint3d pt;
            if (!plane.intersectWith(CGeomLineSeg3d(aB[i], aB[(i + 1) % aB.length()]), pt,
                                     CGeomFunc3d::g_fTolerance))
                continue;
            if (CGeomFunc3d::is_inside(aA.asArrayPtr(), aA.length(), vA, pt, 1) ||
                CGeomFunc3d::is_onbound(aA.asArrayPtr(), aA.length(), pt, fTol))
                aPoints.append(pt);
        }
    };
    AcMemArray<CGeomPoint3d> oa, ob;
    for (int i = 0; i < a.m_aFaces.length(); ++i) {
        if (!a.getFaceOutline(&a.m_aFaces[i], oa)) continue;
        for (int j = 0; j < b.m_aFaces.length(); ++j) {
            if (!b.getFaceOutline(&b.m_aFaces[j], ob)) continue;
            sides(oa, a.m_aFaces[i].m_vNormal, ob);
            sides(ob, b.m_aFaces[j].m_vNormal, oa);
        }
    }
}
