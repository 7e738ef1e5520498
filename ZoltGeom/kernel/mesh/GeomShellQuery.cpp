// Read-only queries of a mesh: face outlines, crossings with planes, lines, curve items, contours
// and other meshes, and the inside and on-edge tests. Indices outside the vertex array are skipped.

#include "GeomShell.h"

#include "GeomCut.h"
#include "GeomFunc3d.h"
#include "GeomLine.h"
#include "GeomLineSeg3d.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The plane a face lies in: through the first outline point, with the face normal.
CGeomPlane facePlane(const AcMemArray<CGeomPoint3d>& aOutline, const CGeomVector3d& vNormal)
{
    return CGeomPlane(aOutline[0], vNormal);
}

bool insideFace(const AcMemArray<CGeomPoint3d>& aOutline, const CGeomVector3d& vNormal,
                const CGeomPoint3d& pt, int bExcludeBoundary)
{
    return CGeomFunc3d::is_inside(aOutline.asArrayPtr(), aOutline.length(), vNormal, pt, bExcludeBoundary) !=
           0;
}

}  // namespace

bool CGeomShell::getFaceOutline(const CGeomFace* pFace, AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    if (!pFace) return false;
    for (int i = 0; i < pFace->m_aLoop.length(); ++i) {
        const short n = pFace->m_aLoop[i];
        if (validPoint(n)) aPoints.append(m_aPoints[n]);
    }
    return aPoints.length() > 2;
}

bool CGeomShell::intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    for (int i = 0; i < m_aEdges.length(); ++i) {
        const CGeomEdge& e = m_aEdges[i];
        if (!validPoint(e.m_nPoint1) || !validPoint(e.m_nPoint2)) continue;
        CGeomPoint3d pt;
        if (plane.intersectWith(CGeomLineSeg3d(m_aPoints[e.m_nPoint1], m_aPoints[e.m_nPoint2]), pt,
                                CGeomFunc3d::g_fTolerance))
            aPoints.append(pt);
    }
    return !aPoints.isEmpty();
}

bool CGeomShell::intersectWith(const CGeomLine3d& line, AcMemArray<CGeomPoint3d>& aPoints) const
{
    const int nBefore = aPoints.length();
    AcMemArray<CGeomPoint3d> aOutline;
    for (int i = 0; i < m_aFaces.length(); ++i) {
        const CGeomFace& face = m_aFaces[i];
        if (!getFaceOutline(&face, aOutline)) continue;
        CGeomPoint3d pt;
        if (facePlane(aOutline, face.m_vNormal).intersectWith(line, pt, CGeomFunc3d::g_fTolerance) &&
            insideFace(aOutline, face.m_vNormal, pt, 0))
            aPoints.append(pt);
    }
    return aPoints.length() > nBefore;
}

bool CGeomShell::intersectWith(const CGeomLine3d& line, CGeomPoint3d& pt) const
{
    AcMemArray<CGeomPoint3d> aPoints;
    if (!intersectWith(line, aPoints)) return false;
    int nBest = 0;
    double fBest = aPoints[0].distanceTo(line.m_ptStart);
    for (int i = 1; i < aPoints.length(); ++i) {
        const double f = aPoints[i].distanceTo(line.m_ptStart);
        if (f < fBest) {
            fBest = f;
            nBest = i;
        }
    }
    pt = aPoints[nBest];
    return true;
}

bool CGeomShell::intersectWith(const CGeomLine& item, AcMemArray<CGeomPoint3d>& aPoints) const
{
    const int nBefore = aPoints.length();
    AcMemArray<CGeomPoint3d> aOutline;
    AcMemArray<CGeomPoint3d> aCandidates;
    for (int i = 0; i < m_aFaces.length(); ++i) {
        const CGeomFace& face = m_aFaces[i];
        if (!getFaceOutline(&face, aOutline)) continue;
        aCandidates.setLogicalLength(0);
        item.intersectWith(facePlane(aOutline, face.m_vNormal), aCandidates);
        for (int k = 0; k < aCandidates.length(); ++k) {
            if (insideFace(aOutline, face.m_vNormal, aCandidates[k], 0)) aPoints.append(aCandidates[k]);
        }
    }
    return aPoints.length() > nBefore;
}

bool CGeomShell::intersectWith(const CGeomCut& cut, AcMemArray<CGeomPoint3d>& aPoints) const
{
    bool bFound = false;
    for (int i = 0; i < cut.length(); ++i) {
        const CGeomLine* pItem = cut[i];
        if (pItem && intersectWith(*pItem, aPoints)) bFound = true;
    }
    return bFound;
}

namespace {

// The sides of outline B met with the plane of face A; each meeting point inside A (its boundary
// counting as outside) or on A's boundary within tol is offered to accept, which answers true to
// stop.
template <class Accept>
bool crossSides(const AcMemArray<CGeomPoint3d>& aA, const CGeomVector3d& vA,
                const AcMemArray<CGeomPoint3d>& aB, double fTol, Accept accept)
{
    const CGeomPlane plane = facePlane(aA, vA);
    const int nB = aB.length();
    for (int i = 0; i < nB; ++i) {
        CGeomPoint3d pt;
        if (!plane.intersectWith(CGeomLineSeg3d(aB[i], aB[(i + 1) % nB]), pt, CGeomFunc3d::g_fTolerance))
            continue;
        if (insideFace(aA, vA, pt, 1) ||
            CGeomFunc3d::is_onbound(aA.asArrayPtr(), aA.length(), pt, fTol) != 0) {
            if (accept(pt)) return true;
        }
    }
    return false;
}

// The box of a face outline, widened on every side.
struct FaceBox
{
    CGeomPoint3d ptMin;
    CGeomPoint3d ptMax;
};

FaceBox boxOf(const AcMemArray<CGeomPoint3d>& aOutline, double fMargin)
{
    FaceBox box{aOutline[0], aOutline[0]};
    for (int i = 1; i < aOutline.length(); ++i) {
        box.ptMin.setToMin(aOutline[i]);
        box.ptMax.setToMax(aOutline[i]);
    }
    // Rounding of the crossing points grows with the coordinates.
    const double fAbs = std::max({std::fabs(box.ptMin.x), std::fabs(box.ptMin.y), std::fabs(box.ptMin.z),
                                  std::fabs(box.ptMax.x), std::fabs(box.ptMax.y), std::fabs(box.ptMax.z)});
    const double m = fMargin + 1e-9 * (1.0 + fAbs);
    box.ptMin.set(box.ptMin.x - m, box.ptMin.y - m, box.ptMin.z - m);
    box.ptMax.set(box.ptMax.x + m, box.ptMax.y + m, box.ptMax.z + m);
    return box;
}

// Written so that a box with a coordinate that is not a number overlaps everything.
bool apart(const FaceBox& a, const FaceBox& b)
{
    return a.ptMin.x > b.ptMax.x || b.ptMin.x > a.ptMax.x || a.ptMin.y > b.ptMax.y || b.ptMin.y > a.ptMax.y ||
           a.ptMin.z > b.ptMax.z || b.ptMin.z > a.ptMax.z;
}

// Every face pair of two meshes, both ways round; stops when accept answers true. A crossing point
// lies on a side of one face (within the tolerance) and inside the other face or within fTol of
// its boundary, so a pair whose boxes, widened by more than both tolerances, lie apart gives none
// and is not tested; the outlines and boxes of b are made once.
template <class Accept>
bool crossMeshes(const CGeomShell& a, const CGeomShell& b, double fTol, Accept accept)
{
    const double fMargin = 4.0 * (std::fabs(fTol) + std::fabs(CGeomFunc3d::g_fTolerance));
    const bool bBoxes = std::isfinite(fMargin);
    const int nB = b.m_aFaces.length();
    std::vector<AcMemArray<CGeomPoint3d>> aOutlinesB(static_cast<size_t>(nB));
    std::vector<char> aHasB(static_cast<size_t>(nB), 0);
    std::vector<FaceBox> aBoxesB(static_cast<size_t>(nB));
    for (int j = 0; j < nB; ++j) {
        const size_t k = static_cast<size_t>(j);
        aHasB[k] = b.getFaceOutline(&b.m_aFaces[j], aOutlinesB[k]) ? 1 : 0;
        if (aHasB[k] && bBoxes) aBoxesB[k] = boxOf(aOutlinesB[k], fMargin);
    }
    AcMemArray<CGeomPoint3d> aOutlineA;
    for (int i = 0; i < a.m_aFaces.length(); ++i) {
        const CGeomFace& faceA = a.m_aFaces[i];
        if (!a.getFaceOutline(&faceA, aOutlineA)) continue;
        const FaceBox boxA = bBoxes ? boxOf(aOutlineA, fMargin) : FaceBox();
        for (int j = 0; j < nB; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (!aHasB[k] || (bBoxes && apart(boxA, aBoxesB[k]))) continue;
            const AcMemArray<CGeomPoint3d>& aOutlineB = aOutlinesB[k];
            if (crossSides(aOutlineA, faceA.m_vNormal, aOutlineB, fTol, accept) ||
                crossSides(aOutlineB, b.m_aFaces[j].m_vNormal, aOutlineA, fTol, accept))
                return true;
        }
    }
    return false;
}

}  // namespace

bool CGeomShell::intersectWith(const CGeomShell& other, AcMemArray<CGeomPoint3d>& aPoints) const
{
    const int nBefore = aPoints.length();
    crossMeshes(*this, other, CGeomFunc3d::g_fTolerance, [&aPoints](const CGeomPoint3d& pt) {
        aPoints.append(pt);
        return false;
    });
    return aPoints.length() > nBefore;
}

bool CGeomShell::intersectWith(const CGeomShell& other, CGeomPoint3d& pt, double fTol) const
{
    return crossMeshes(*this, other, fTol, [&pt](const CGeomPoint3d& p) {
        pt = p;
        return true;
    });
}

bool CGeomShell::isVertexInside(const CGeomPoint3d& pt) const
{
    // Not a parity count: a point is taken as inside when, along one of nine directions of the
    // frame, the mesh lies both ahead of it and behind it.
    const double tol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d x = m_vXDir, z = m_vZDir, y = vYDir();
    const CGeomVector3d aDirs[9] = {x,
                                    y,
                                    z,
                                    CGeomVector3d(x + y).normalize(tol),
                                    CGeomVector3d(x - y).normalize(tol),
                                    CGeomVector3d(x + z).normalize(tol),
                                    CGeomVector3d(x - z).normalize(tol),
                                    CGeomVector3d(y + z).normalize(tol),
                                    CGeomVector3d(y - z).normalize(tol)};
    for (const CGeomVector3d& d : aDirs) {
        CGeomPoint3d ptHit;
        if (intersectWith(CGeomRay3d(pt, d), ptHit) && intersectWith(CGeomRay3d(pt, -d), ptHit)) return true;
    }
    return false;
}

bool CGeomShell::isVertexOnEdge(const CGeomPoint3d& pt) const
{
    const double tol = CGeomFunc3d::g_fTolerance;
    for (int i = 0; i < m_aEdges.length(); ++i) {
        const CGeomEdge& e = m_aEdges[i];
        if (!validPoint(e.m_nPoint1) || !validPoint(e.m_nPoint2)) continue;
        const CGeomPoint3d& a = m_aPoints[e.m_nPoint1];
        const CGeomPoint3d& b = m_aPoints[e.m_nPoint2];
        if (a.isEqualTo(b, tol)) continue;
        if (CGeomLineSeg3d(a, b).isOn(pt, tol)) return true;
    }
    return false;
}
