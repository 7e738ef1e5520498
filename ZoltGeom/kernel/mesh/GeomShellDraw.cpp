// Drawing of the mesh: as one shell primitive for every view at once, and as its edges seen in one
// view. In view drawing each edge is hidden, drawn or tested by its two kinds and the facing of
// its two faces; tested edges are trimmed against the covers of the faces of this mesh.

#include "GeomShell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "GeomConst.h"
#include "GeomCover.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomRay3d.h"
#include "GeomSegm.h"
#include "GeomWorld.h"

namespace {

// Eye-space z below which a face counts as facing away, and the offsets below which two ends are
// one point seen along the view or lie on the cover.
const double kEyeTol = GeomConst::kFixedEps;

enum Show
{
    kHide,
    kDraw,
    kTest
};

struct Facing
{
    bool bBoth;  // both face indices name faces
    double z1;
    double z2;

    // Hidden where either face turns away.
    Show back() const { return bBoth && (z1 < 0.0 || z2 < 0.0) ? kHide : kTest; }
    // Shown only on the silhouette, where the facing changes.
    Show smooth() const { return bBoth && z1 * z2 > kEyeTol ? kHide : kTest; }
    // Drawn unless both faces turn the same way.
    Show fold() const { return bBoth && z1 * z2 > kEyeTol ? kHide : kDraw; }
    // Hidden where both faces face the viewer.
    Show front() const { return bBoth && z1 > 0.0 && z2 > 0.0 ? kHide : kDraw; }
};

// What the two kinds of an edge (GeomEdgeKind) and the facing of its faces make of it.
Show classify(int k1, int k2, const Facing& f)
{
    switch (k1) {
        case kEdgeSharp:
            if (k2 == kEdgeCap || k2 == kEdgeStrip) return kHide;
            return k2 == kEdgeCut ? f.back() : kTest;
        case kEdgeCap:
            if (k2 == kEdgeSharp || k2 == kEdgeCap) return kHide;
            return k2 == kEdgeCut ? f.back() : kTest;
        case kEdgeStrip:
            if (k2 == kEdgeSharp || k2 == kEdgeStrip) return kHide;
            return k2 == kEdgeCut ? f.back() : kTest;
        case kEdgeSmooth:
            if (k2 == kEdgeSmooth) return f.smooth();
            return k2 == kEdgeCut ? f.back() : kTest;
        case kEdgeCut:
            return f.bBoth ? f.back() : kDraw;
        case kEdgeFold:
            if (k2 == kEdgeFold) return f.fold();
            return k2 == kEdgeFront ? kHide : kTest;
        case kEdgeFront:
            if (k2 == kEdgeFold) return kHide;
            return k2 == kEdgeFront ? f.front() : kTest;
        case kEdgeQuad:
            return k2 == kEdgeQuad ? f.fold() : kTest;
        default:
            return kTest;
    }
}

// Both projected ends beyond the cover's box on the same side in z (x and y are tested before the
// projection, which keeps them).
bool outsideBoxZ(const CGeomCover& c, const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    return (p1.z > c.m_fMaxZ && p2.z > c.m_fMaxZ) || (p1.z < c.m_fMinZ && p2.z < c.m_fMinZ);
}

// The point moved along z onto the cover's plane, as CGeomPoint3d::project does it, given the
// plane's normal.
CGeomPoint3d projectAlongZ(const CGeomPoint3d& p, const CGeomCover& c, const CGeomVector3d& n)
{
    const CGeomVector3d& dir = CGeomVector3d::kZAxis;
    const double d = n.dotProduct(dir);
    if (-CGeomFunc3d::g_fTolerance < d && d < CGeomFunc3d::g_fTolerance) return p;
    return p - dir * ((n.dotProduct(p.asVector()) - n.dotProduct(c.m_ptOrigin.asVector())) / d);
}

// The point, on the cover's plane, within its loop. A built cover faces the viewer, so the loop's
// winding seen along z answers as the angle sum of is_inside does.
bool insideCover(const CGeomCover& c, const CGeomPoint3d& pt)
{
    return CGeomFunc3d::is_inside_facing_z(c.m_aPoints.asArrayPtr(), c.m_aPoints.length(), pt, 0) != 0;
}

// The end of the projected segment from the visible end ptFrom toward the hidden end ptTo moves to
// the nearest crossing with the cover's boundary. False when a crossing lies at the visible end:
// the whole segment is then hidden.
// pEdgeReaches holds apartReach of each boundary edge at the tolerance.
bool clipToBoundary(const CGeomCover& c, const double* pEdgeReaches, const CGeomPoint3d& ptFrom,
                    CGeomPoint3d& ptTo)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomLineSeg3d segm(ptFrom, ptTo);
    double fReach = segm.apartReach(tol);
    for (int e = 0; e < c.m_aEdges.length(); ++e) {
        const CGeomLineSeg3d& edge = c.m_aEdges[e];
        // Most boundary edges are far from the segment: the box test spares their intersection.
        if (edge.isApartFrom(segm, pEdgeReaches[e], fReach)) continue;
        CGeomPoint3d x;
        if (!edge.intersectWith(segm, x, tol)) continue;
        const double d = x.distanceTo(ptFrom);
        if (d < kEyeTol) return false;
        if (d < ptTo.distanceTo(ptFrom)) {
            ptTo = x;
            segm.set(ptFrom, ptTo);
            fReach = segm.apartReach(tol);
        }
    }
    return true;
}

// The segment's end that lies under the boundary point: where the ray from it along -z meets the
// segment. Unchanged when the ray misses it; true when it moved.
bool moveUnder(const CGeomPoint3d& ptOnCover, const CGeomPoint3d& ptStart, const CGeomPoint3d& ptEnd,
               CGeomPoint3d& ptMoved)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomPoint3d x;
    if (!CGeomLineSeg3d(ptStart, ptEnd).intersectWith(CGeomRay3d(ptOnCover, -CGeomVector3d::kZAxis), x, tol))
        return false;
    if (x.isEqualTo(ptMoved, tol)) return false;
    ptMoved = x;
    return true;
}

// What the trimming reads first of each built cover: its box seen along z, packed with the
// cover's index, so that the pass over every cover for every edge stays in cache.
// With each, where the box-test reaches of its boundary edges begin in a list of all of them,
// and how far beside the box a point must lie for the inside test to answer no (besideCover).
struct CoverBox
{
    double fMinX, fMinY, fMaxX, fMaxY;
    int nCover;
    size_t nFirstReach;
    double fClear;
};

// Coordinates below which the rounding of is_inside's sums stays far below its threshold.
const double kClearMagnitude = 1e7;

// How far beside the cover's box seen along z a point must lie for is_inside_facing_z to answer
// no. Its boundary test holds where the distances to an edge's ends exceed the edge's length by
// less than kFixedEps: within the ellipsoid about the edge of half-width sqrt(2 L e + e^2) / 2 for
// e = kFixedEps, which a point this far from every edge leaves by twice the threshold (L taken
// as the sum of the sides). Beside the box the winding is 0: no edge crosses the point's line
// on its far side, and the sign of each crossing's side test is beyond the rounding. Infinite
// (never beside) for a box with a coordinate too large or not finite.
double clearOf(const CGeomCover& c)
{
    const double fInf = std::numeric_limits<double>::infinity();
    const double e = GeomConst::kFixedEps;
    for (double f : {c.m_fMinX, c.m_fMaxX, c.m_fMinY, c.m_fMaxY, c.m_fMinZ, c.m_fMaxZ})
        if (!(std::fabs(f) < kClearMagnitude)) return fInf;
    double fClear = 0.0;
    const int n = c.m_aPoints.length();
    for (int i = 0; i < n; ++i) {
        const CGeomPoint3d& a = c.m_aPoints[i];
        const CGeomPoint3d& b = c.m_aPoints[i + 1 < n ? i + 1 : 0];
        const double fSides = std::fabs(b.x - a.x) + std::fabs(b.y - a.y) + std::fabs(b.z - a.z);
        fClear = std::max(fClear, std::sqrt(2.0 * fSides * e + e * e) + 2.0 * e);
    }
    return fClear;
}

// The point lies beside the cover's box by more than its clear distance: outside its loop.
bool besideCover(const CoverBox& box, const CGeomPoint3d& pt)
{
    return pt.x - box.fMaxX > box.fClear || box.fMinX - pt.x > box.fClear || pt.y - box.fMaxY > box.fClear ||
           box.fMinY - pt.y > box.fClear;
}

struct CoverBoxes
{
    std::vector<CoverBox> aBoxes;
    std::vector<double> aReaches;
};

void boxesOf(const CGeomCover* pCovers, int nCovers, CoverBoxes& boxes)
{
    boxes.aBoxes.clear();
    boxes.aReaches.clear();
    for (int j = 0; j < nCovers; ++j) {
        const CGeomCover& c = pCovers[j];
        if (!c.m_bBuilt || c.m_aPoints.isEmpty()) continue;
        boxes.aBoxes.push_back(
            {c.m_fMinX, c.m_fMinY, c.m_fMaxX, c.m_fMaxY, j, boxes.aReaches.size(), clearOf(c)});
        for (int e = 0; e < c.m_aEdges.length(); ++e)
            boxes.aReaches.push_back(c.m_aEdges[e].apartReach(CGeomFunc3d::g_fTolerance));
    }
}

// The segment of the edge trimmed against the covers of the other faces, in the covers' order; 0
// when it is entirely hidden.
int trimToCovers(const CGeomEdge& edge, const CGeomCover* pCovers, const CoverBoxes& boxes, CGeomSegm& segm,
                 const CGeomVector3d* pPlaneNormals)
{
    CGeomPoint3d& ptStart = segm.m_ptStart;
    CGeomPoint3d& ptEnd = segm.m_ptEnd;
    for (int nPass = 0; nPass < 2; ++nPass) {
        bool bChanged = false;
        double fMinX = std::min(ptStart.x, ptEnd.x), fMaxX = std::max(ptStart.x, ptEnd.x);
        double fMinY = std::min(ptStart.y, ptEnd.y), fMaxY = std::max(ptStart.y, ptEnd.y);
        for (const CoverBox& box : boxes.aBoxes) {
            // Moving an end along z keeps its x and y: a segment beside the cover's box seen
            // along z is beside it after the projection too, and the cover cannot hide it.
            if (fMinX > box.fMaxX || fMinY > box.fMaxY || fMaxX < box.fMinX || fMaxY < box.fMinY) continue;
            const int j = box.nCover;
            if (j == edge.m_nFace1 || j == edge.m_nFace2) continue;
            const CGeomCover& cover = pCovers[j];
            const CGeomVector3d n = pPlaneNormals ? pPlaneNormals[j] : cover.normal();
            CGeomPoint3d p1 = projectAlongZ(ptStart, cover, n);
            CGeomPoint3d p2 = projectAlongZ(ptEnd, cover, n);
            if (outsideBoxZ(cover, p1, p2)) continue;
            const bool bFront1 = p1.z - ptStart.z < -kEyeTol;
            const bool bFront2 = p2.z - ptEnd.z < -kEyeTol;
            if (bFront1 && bFront2) continue;
            const bool bSeen1 = bFront1 || besideCover(box, p1) || !insideCover(cover, p1);
            const bool bSeen2 = bFront2 || besideCover(box, p2) || !insideCover(cover, p2);
            if (bSeen1 && bSeen2) continue;
            if (!bSeen1 && !bSeen2) return 0;
            bool bMoved = false;
            if (bSeen1) {
                if (!clipToBoundary(cover, &boxes.aReaches[box.nFirstReach], p1, p2)) return 0;
                bMoved = moveUnder(p2, ptStart, ptEnd, ptEnd);
            } else {
                if (!clipToBoundary(cover, &boxes.aReaches[box.nFirstReach], p2, p1)) return 0;
                bMoved = moveUnder(p1, ptStart, ptEnd, ptStart);
            }
            if (bMoved) {
                bChanged = true;
                fMinX = std::min(ptStart.x, ptEnd.x);
                fMaxX = std::max(ptStart.x, ptEnd.x);
                fMinY = std::min(ptStart.y, ptEnd.y);
                fMaxY = std::max(ptStart.y, ptEnd.y);
            }
        }
        if (!bChanged) break;
    }
    return 1;
}

}  // namespace

bool CGeomShell::worldDraw(CGeomWorld* pWorld) const
{
    if (!pWorld || m_aPoints.isEmpty()) return false;
    AcMemArray<int> aList;
    Faces2Array(aList);
    pWorld->shell(m_aPoints.length(), m_aPoints.asArrayPtr(), aList.length(), aList.asArrayPtr());
    return true;
}

void CGeomShell::drawEyeSegm(CGeomWorld* pWorld, const CGeomSegm& segm, const CGeomMatrix3d& toWorld)
{
    const CGeomPoint3d aPoints[2] = {toWorld * segm.m_ptStart, toWorld * segm.m_ptEnd};
    pWorld->polyline(2, aPoints);
}

void CGeomShell::getContextEyeSegms(CGeomWorld* pWorld, AcMemArray<CGeomSegm>& aSegms,
                                    CGeomMatrix3d& toWorld) const
{
    CGeomMatrix3d toEye;
    pWorld->getWorldToEyeTransform(toEye);
    pWorld->getEyeToWorldTransform(toWorld);
    getViewportEyePolylines(toEye, aSegms);
}

void CGeomShell::viewportDraw(CGeomWorld* pWorld) const
{
    if (!pWorld) return;
    CGeomMatrix3d toWorld;
    AcMemArray<CGeomSegm> aSegms;
    getContextEyeSegms(pWorld, aSegms, toWorld);
    for (int i = 0; i < aSegms.length(); ++i)
        if (aSegms[i].m_bVisible) drawEyeSegm(pWorld, aSegms[i], toWorld);
}

void CGeomShell::getViewportEyeVerts(const CGeomMatrix3d& m, AcMemArray<CGeomPoint3d>& aEyePoints) const
{
    aEyePoints.setLogicalLength(m_aPoints.length());
    for (int i = 0; i < m_aPoints.length(); ++i) aEyePoints[i] = m * m_aPoints[i];
}

void CGeomShell::getViewportEyeCovers(const CGeomMatrix3d& m, const AcMemArray<CGeomPoint3d>& aEyePoints,
                                      AcObjArray<CGeomCover>& aCovers) const
{
    aCovers.setPhysicalLength(0);
    aCovers.setLogicalLength(m_aFaces.length());
    for (int i = 0; i < m_aFaces.length(); ++i) {
        aCovers[i].m_vNormal = CGeomVector3d(m_aFaces[i].m_vNormal).transformBy(m);
        aCovers[i].CreateCover(&m_aFaces[i], aEyePoints.asArrayPtr(), aEyePoints.length());
    }
}

void CGeomShell::getViewportEyePolylines(const CGeomMatrix3d& m, AcMemArray<CGeomSegm>& aSegms) const
{
    AcMemArray<CGeomPoint3d> aEye;
    AcObjArray<CGeomCover> aCovers;
    getViewportEyeVerts(m, aEye);
    getViewportEyeCovers(m, aEye, aCovers);

    std::vector<CGeomVector3d> aPlaneNormals(static_cast<size_t>(aCovers.length()));
    for (int j = 0; j < aCovers.length(); ++j) {
        if (aCovers[j].m_bBuilt) aPlaneNormals[static_cast<size_t>(j)] = aCovers[j].normal();
    }

    CoverBoxes boxes;
    boxesOf(aCovers.asArrayPtr(), aCovers.length(), boxes);

    aSegms.setPhysicalLength(0);
    aSegms.setLogicalLength(m_aEdges.length());
    const int nFaces = m_aFaces.length();
    const int nPoints = aEye.length();
    for (int i = 0; i < m_aEdges.length(); ++i) {
        const CGeomEdge& edge = m_aEdges[i];
        CGeomSegm& segm = aSegms[i];
        // Indices may come from a stored mesh: an edge naming a missing vertex is not drawn.
        if (edge.m_nPoint1 < 0 || edge.m_nPoint2 < 0 || edge.m_nPoint1 >= nPoints ||
            edge.m_nPoint2 >= nPoints)
            continue;
        const bool bFace1 = edge.m_nFace1 >= 0 && edge.m_nFace1 < nFaces;
        const bool bFace2 = edge.m_nFace2 >= 0 && edge.m_nFace2 < nFaces;
        Facing facing = {bFace1 && bFace2, bFace1 ? aCovers[edge.m_nFace1].m_vNormal.z : 0.0,
                         bFace2 ? aCovers[edge.m_nFace2].m_vNormal.z : 0.0};
        if (facing.bBoth && facing.z1 < 0.0 && facing.z2 < 0.0) continue;
        segm.m_ptStart = aEye[edge.m_nPoint1];
        segm.m_ptEnd = aEye[edge.m_nPoint2];
        const double dx = segm.m_ptEnd.x - segm.m_ptStart.x;
        const double dy = segm.m_ptEnd.y - segm.m_ptStart.y;
        if (dx > -kEyeTol && dx < kEyeTol && dy > -kEyeTol && dy < kEyeTol) continue;
        switch (classify(edge.m_cKind1, edge.m_cKind2, facing)) {
            case kHide:
                break;
            case kDraw:
                segm.m_bVisible = 1;
                break;
            case kTest:
                segm.m_bVisible = trimToCovers(edge, aCovers.asArrayPtr(), boxes, segm, aPlaneNormals.data());
                break;
        }
    }
}

int CGeomShell::edgeToEyeSystem(const CGeomEdge* pEdge, const CGeomCover* pCovers, int nCovers,
                                CGeomSegm* pSegm, const CGeomVector3d* pPlaneNormals) const
{
    CoverBoxes boxes;
    boxesOf(pCovers, nCovers, boxes);
    return trimToCovers(*pEdge, pCovers, boxes, *pSegm, pPlaneNormals);
}
