// Drawing of the mesh: as one shell primitive for every view at once, and as its edges seen in one
// view. In view drawing each edge is hidden, drawn or tested by its two kinds and the facing of
// its two faces; tested edges are trimmed against the covers of the faces of this mesh.

#include "GeomShell.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory_resource>
#include <vector>

#include "GeomConst.h"
#include "GeomCover.h"
#include "GeomFunc3d.h"
#include "GeomLineCross.h"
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

// What the projection along z reads of a cover's plane, worked out once per cover: its normal,
// the normal's z (its dot product with the z axis), its dot product with the plane's origin, and
// whether the plane is seen edge-on (the normal's z within the tolerance), where the projection
// keeps the point.
struct CoverPlane
{
    CGeomVector3d n;
    double fDotZ, fDotOrigin;
    bool bEdgeOn;
};

CoverPlane planeOf(const CGeomPoint3d& ptOrigin, const CGeomVector3d& n)
{
    const double fDotZ = n.dotProduct(CGeomVector3d::kZAxis);
    const double& tol = CGeomFunc3d::g_fTolerance;
    return {n, fDotZ, n.dotProduct(ptOrigin.asVector()), -tol < fDotZ && fDotZ < tol};
}

// The point moved along z onto the cover's plane, as CGeomPoint3d::project does it.
inline CGeomPoint3d projectAlongZ(const CGeomPoint3d& p, const CoverPlane& plane)
{
    if (plane.bEdgeOn) return p;
    return p - CGeomVector3d::kZAxis * ((plane.n.dotProduct(p.asVector()) - plane.fDotOrigin) / plane.fDotZ);
}

// How far along z a point moved onto a cover from one of its corners may lie from that corner for
// onCorner (a projection onto a cover seen nearly edge-on misses its own corner by some 1e-8).
const double kCornerGap = 1e-7;

// The point moved onto the cover lies at one of its corners: the same x and y, and z within
// kCornerGap. Only for a cover whose coordinates lie below kClearMagnitude (a finite clear
// distance, clearOf). is_inside_facing_z answers such a point inside, on the boundary: at the
// side from that corner a to the next corner b, |a - p| is at most the gap, so no clear side
// spares the test there, and |b - p| differs from |b - a| by at most the gap and the rounding of
// lengths below 4e7 (under 3e-8), which keeps their sum within kFixedEps of the side.
inline bool onCorner(const CGeomPoint3d* pLoop, int n, const CGeomPoint3d& pt, double fClear)
{
    if (!(fClear < std::numeric_limits<double>::infinity())) return false;
    for (int i = 0; i < n; ++i) {
        const CGeomPoint3d& a = pLoop[i];
        if (a.x == pt.x && a.y == pt.y && std::fabs(a.z - pt.z) <= kCornerGap) return true;
    }
    return false;
}

// The point, on the cover's plane, within its loop of n points. A built cover faces the viewer,
// so the loop's winding seen along z answers as the angle sum of is_inside does. fClear: the
// cover's clear distance (clearOf). Inlined into the trim, which asks it for most covers it
// meets: the call cost more than the corner test.
[[gnu::always_inline]] inline bool insideCover(const CGeomPoint3d* pLoop, int n, const CGeomPoint3d& pt,
                                               double fClear)
{
    return onCorner(pLoop, n, pt, fClear) || CGeomFunc3d::is_inside_facing_z(pLoop, n, pt, 0) != 0;
}

// A segment's box with its reach at the tolerance, for CGeomLineSeg3d::isApartFrom against many
// others. That test answers apart where on some axis every coordinate of one segment lies more
// than the sum of the reaches below every coordinate of the other; a difference rounds no lower
// for a greater first or a smaller second term, so that is the least of the one less the
// greatest of the other. A coordinate that is not finite makes the segment's reach infinite or not
// a number (apartReach), and so the sum of the reaches: every comparison with it fails, here as in
// isApartFrom, and no such pair is apart.
struct ReachBox
{
    double aMin[3], aMax[3];
    double fReach;

    // The box of the segment from a to b, with the segment's reach.
    ReachBox(const CGeomPoint3d& a, const CGeomPoint3d& b, double fSegReach) : fReach(fSegReach)
    {
        aMin[0] = std::min(a.x, b.x), aMax[0] = std::max(a.x, b.x);
        aMin[1] = std::min(a.y, b.y), aMax[1] = std::max(a.y, b.y);
        aMin[2] = std::min(a.z, b.z), aMax[2] = std::max(a.z, b.z);
    }
    explicit ReachBox(const CGeomLineSeg3d& seg)
        : ReachBox(seg.m_ptStart, seg.m_ptEnd, seg.apartReach(CGeomFunc3d::g_fTolerance))
    {}
};

// isApartFrom of an edge (box e) with the segment (box s), their reaches taken in that order.
inline bool isApart(const ReachBox& e, const ReachBox& s)
{
    const double r = e.fReach + s.fReach;
    return s.aMin[0] - e.aMax[0] > r || e.aMin[0] - s.aMax[0] > r || s.aMin[1] - e.aMax[1] > r ||
           e.aMin[1] - s.aMax[1] > r || s.aMin[2] - e.aMax[2] > r || e.aMin[2] - s.aMax[2] > r;
}

// Both ends of segment p1-p2 lie, seen along z, on one side of the line through a and b and
// farther from it than r. A crossing CGeomLine3d::intersectWith answers lies within the reaches
// of both segments (apartReach), and seen along z no farther from either: with r the sum of the
// reaches this answers only for pairs that cannot cross. The side is the cross product c of the
// line's direction d with the end's offset from a, its distance |c| / |d|, and |d| no more than
// |dx| + |dy|; each term of c is rounded by a few units in the last place, which the margin of
// 1e-14 of the sum of their sizes bounds many times over, and 1e-12 of the bound covers the
// bound's own rounding. A line shorter than 1e-100 seen along z (where products may lose
// precision below the least normal number), or a coordinate that is not finite, never answers.
inline bool besideLine(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& p1,
                       const CGeomPoint3d& p2, double r)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fSize = std::fabs(dx) + std::fabs(dy);
    if (!(fSize > 1e-100 && fSize < std::numeric_limits<double>::infinity())) return false;
    const double fFar = r * fSize * (1.0 + 1e-12);
    const double ux1 = p1.x - a.x, uy1 = p1.y - a.y, ux2 = p2.x - a.x, uy2 = p2.y - a.y;
    const double c1 = dx * uy1 - dy * ux1, c2 = dx * uy2 - dy * ux2;
    const double f1 = fFar + 1e-14 * fSize * (std::fabs(ux1) + std::fabs(uy1));
    const double f2 = fFar + 1e-14 * fSize * (std::fabs(ux2) + std::fabs(uy2));
    return (c1 > f1 && c2 > f2) || (c1 < -f1 && c2 < -f2);
}

// A cover's boundary edges by index: the sides of its loop of n points, each from its point to the
// next and the last back to the first (a mesh's own covers, whose sides are read from the loop
// as they are needed), or edges of their own (EdgeList).
struct LoopSides
{
    const CGeomPoint3d* pLoop;
    int n;

    const CGeomPoint3d& start(int e) const { return pLoop[e]; }
    const CGeomPoint3d& end(int e) const { return pLoop[e + 1 < n ? e + 1 : 0]; }
    CGeomLineSeg3d edge(int e) const { return CGeomLineSeg3d(start(e), end(e)); }
};

struct EdgeList
{
    const CGeomLineSeg3d* pEdges;

    const CGeomPoint3d& start(int e) const { return pEdges[e].m_ptStart; }
    const CGeomPoint3d& end(int e) const { return pEdges[e].m_ptEnd; }
    const CGeomLineSeg3d& edge(int e) const { return pEdges[e]; }
};

// The end of the projected segment from the visible end ptFrom toward the hidden end ptTo moves to
// the nearest crossing with the cover's boundary. False when a crossing lies at the visible end:
// the whole segment is then hidden.
// The boundary is nEdges edges, with their boxes in pEdgeBoxes.
template <class Edges>
[[gnu::noinline]] bool clipToBoundary(Edges edges, const ReachBox* pEdgeBoxes, int nEdges,
                                      const CGeomPoint3d& ptFrom, CGeomPoint3d& ptTo)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomLineSeg3d segm(ptFrom, ptTo);
    ReachBox box(segm);
    // The segment's length, kept while its end stays.
    double fLength = ptTo.distanceTo(ptFrom);
    for (int e = 0; e < nEdges; ++e) {
        // Most boundary edges are far from the segment: the box test spares their intersection.
        if (isApart(pEdgeBoxes[e], box)) continue;
        // Of the rest, those lying beside the other's line seen along z cannot cross either.
        const double r = pEdgeBoxes[e].fReach + box.fReach;
        const CGeomPoint3d &a = edges.start(e), &b = edges.end(e);
        if (besideLine(a, b, segm.m_ptStart, segm.m_ptEnd, r) ||
            besideLine(segm.m_ptStart, segm.m_ptEnd, a, b, r))
            continue;
        CGeomPoint3d x;
        if (!lineCrossing(edges.edge(e), segm, x, tol)) continue;
        const double d = x.distanceTo(ptFrom);
        if (d < kEyeTol) return false;
        if (d < fLength) {
            ptTo = x;
            fLength = d;
            segm.m_ptEnd = ptTo;  // its start stays ptFrom
            box = ReachBox(segm);
        }
    }
    return true;
}

// The segment's end that lies under the boundary point: where the ray from it along -z meets the
// segment. Unchanged when the ray misses it; true when it moved.
inline bool moveUnder(const CGeomPoint3d& ptOnCover, const CGeomPoint3d& ptStart, const CGeomPoint3d& ptEnd,
                      CGeomPoint3d& ptMoved)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomPoint3d x;
    if (!lineCrossing(CGeomLineSeg3d(ptStart, ptEnd), CGeomRayDownZ(ptOnCover), x, tol)) return false;
    if (x.isEqualTo(ptMoved, tol)) return false;
    ptMoved = x;
    return true;
}

// What the trimming reads first of each built cover: its box seen along z, packed with the
// cover's index, so that the pass over every cover for every edge stays in cache; with each, how
// far beside the box a point must lie for the inside test to answer no (besideCover).
struct CoverBox
{
    double fMinX, fMinY, fMaxX, fMaxY;
    int nCover;
    double fClear;
};

// The rest of a built cover, read once its box meets the segment: the plane values, the box's
// z range, and where its loop's points and its boundary edges' box-test reaches (and edges, for
// covers whose edges are not their loop's sides) begin in the lists of all of them.
struct CoverRest
{
    CoverPlane plane;
    double fMinZ, fMaxZ;
    size_t nFirstPoint, nFirstEdge;
    int nPoints, nEdges;
};

// Both projected ends beyond the cover's box on the same side in z (x and y are tested before the
// projection, which keeps them).
inline bool outsideBoxZ(const CoverRest& c, const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    return (p1.z > c.fMaxZ && p2.z > c.fMaxZ) || (p1.z < c.fMinZ && p2.z < c.fMinZ);
}

// Coordinates below which the rounding of is_inside's sums stays far below its threshold.
const double kClearMagnitude = 1e7;

// How far beside the cover's box seen along z a point must lie for is_inside_facing_z to answer
// no. Its boundary test holds where the distances to an edge's ends exceed the edge's length by
// less than kFixedEps: within the ellipsoid about the edge of half-width sqrt(2 L e + e^2) / 2 for
// e = kFixedEps, which a point this far from every edge leaves by twice the threshold (L taken
// as the sum of the sides). Beside the box the winding is 0: no edge crosses the point's line
// on its far side, and the sign of each crossing's side test is beyond the rounding. Infinite
// (never beside) for a box with a coordinate too large or not finite. aBox: the least and the
// greatest x, y and z in that order; fMaxSides: the greatest sidesOf a side of the loop, -1 where
// no side gives a number or the loop has no point (the distance is then 0).
double clearOf(const double (&aBox)[6], double fMaxSides)
{
    const double fInf = std::numeric_limits<double>::infinity();
    const double e = GeomConst::kFixedEps;
    for (double f : aBox)
        if (!(std::fabs(f) < kClearMagnitude)) return fInf;
    // Every step from the sides' sum to the distance rounds monotonically: the greatest sum gives
    // the greatest distance, so one root serves the whole loop.
    return fMaxSides != -1.0 ? std::max(0.0, std::sqrt(2.0 * fMaxSides * e + e * e) + 2.0 * e) : 0.0;
}

// The sum of the sizes of the side from a to b along the axes, as clearOf takes it.
inline double sidesOf(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return std::fabs(b.x - a.x) + std::fabs(b.y - a.y) + std::fabs(b.z - a.z);
}

// The point lies beside the cover's box by more than its clear distance: outside its loop.
inline bool besideCover(const CoverBox& box, const CGeomPoint3d& pt)
{
    return pt.x - box.fMaxX > box.fClear || box.fMinX - pt.x > box.fClear || pt.y - box.fMaxY > box.fClear ||
           box.fMinY - pt.y > box.fClear;
}

// Runs of kRun boxes in the covers' order, each with the box around its own: a segment beside
// a run's box is beside every box of the run, so the run is passed over whole and the covers
// are still reached in their order. Neighbouring faces of a mesh lie together, so most runs are
// passed. A run holding a box that is not a number has an endless box.
const size_t kRun = 16;

struct RunBox
{
    double fMinX, fMinY, fMaxX, fMaxY;
};

// The built covers of one view of one mesh, in the faces' order; made for one drawing call.
struct CoverBoxes
{
    // The lists' memory, freed at once with them: one block when the caller gives the bytes the
    // lists will take (lists), else blocks growing as they fill; or first the caller's block of
    // nBytes (a block kept from call to call), then blocks of their own once that is full.
    explicit CoverBoxes(size_t nBytes = 0) : arena(std::max<size_t>(nBytes, 256)) {}
    CoverBoxes(void* pBlock, size_t nBytes) : arena(pBlock, nBytes) {}
    // Bytes for lists of nCovers covers and nPoints loop points in all, each list reserved once,
    // the boundary edges being the loops' sides.
    static size_t lists(size_t nCovers, size_t nPoints)
    {
        return nCovers * (sizeof(CoverBox) + sizeof(CoverRest)) +
               nPoints * (sizeof(CGeomPoint3d) + sizeof(ReachBox)) + (nCovers / kRun + 1) * sizeof(RunBox) +
               6 * alignof(std::max_align_t);
    }

    std::pmr::monotonic_buffer_resource arena;
    std::pmr::vector<CoverBox> aBoxes{&arena};
    std::pmr::vector<CoverRest> aRest{&arena};  // beside aBoxes
    std::pmr::vector<CGeomPoint3d> aPoints{&arena};
    // The boundary edges, where they are not the loops' sides.
    std::pmr::vector<CGeomLineSeg3d> aEdges{&arena};
    std::pmr::vector<ReachBox> aEdgeBoxes{&arena};  // one per boundary edge
    std::pmr::vector<RunBox> aRuns{&arena};
    // Every cover's boundary edges are its loop's sides, in the loop's order (a mesh's own covers):
    // aEdges stays empty, and aEdgeBoxes lies beside aPoints.
    bool bLoopSides = false;

    // Takes in cover j: its loop (the last nPoints of aPoints), its boundary edges (the last
    // nEdges of aEdges), its box (as clearOf reads it), and its plane through ptOrigin with
    // normal n.
    void add(int j, int nPoints, int nEdges, const double (&aBox)[6], const CGeomPoint3d& ptOrigin,
             const CGeomVector3d& n)
    {
        const size_t nFirstPoint = aPoints.size() - static_cast<size_t>(nPoints);
        const size_t nFirstEdge = aEdges.size() - static_cast<size_t>(nEdges);
        double fMaxSides = -1.0;
        for (int i = 0; i < nPoints; ++i) {
            const double fSides =
                sidesOf(aPoints[nFirstPoint + static_cast<size_t>(i)],
                        aPoints[nFirstPoint + static_cast<size_t>(i + 1 < nPoints ? i + 1 : 0)]);
            if (fSides > fMaxSides) fMaxSides = fSides;
        }
        for (size_t e = nFirstEdge; e < aEdges.size(); ++e) aEdgeBoxes.emplace_back(aEdges[e]);
        addBuilt(j, nPoints, nEdges, aBox, clearOf(aBox, fMaxSides), ptOrigin, n);
    }

    // The same, with the boxes of the cover's edges (the last nEdges of aEdgeBoxes) already made
    // and its clear distance worked out.
    void addBuilt(int j, int nPoints, int nEdges, const double (&aBox)[6], double fClear,
                  const CGeomPoint3d& ptOrigin, const CGeomVector3d& n)
    {
        const size_t nFirstPoint = aPoints.size() - static_cast<size_t>(nPoints);
        const size_t nFirstEdge = aEdgeBoxes.size() - static_cast<size_t>(nEdges);
        aBoxes.push_back({aBox[0], aBox[2], aBox[1], aBox[3], j, fClear});
        aRest.push_back({planeOf(ptOrigin, n), aBox[4], aBox[5], nFirstPoint, nFirstEdge, nPoints, nEdges});
    }
};

void runsOf(CoverBoxes& boxes)
{
    const double fInf = std::numeric_limits<double>::infinity();
    boxes.aRuns.reserve(boxes.aBoxes.size() / kRun + 1);
    for (size_t k = 0; k < boxes.aBoxes.size(); k += kRun) {
        RunBox run = {fInf, fInf, -fInf, -fInf};
        for (size_t i = k; i < std::min(boxes.aBoxes.size(), k + kRun); ++i) {
            const CoverBox& b = boxes.aBoxes[i];
            if (std::isnan(b.fMinX) || std::isnan(b.fMinY) || std::isnan(b.fMaxX) || std::isnan(b.fMaxY)) {
                run = {-fInf, -fInf, fInf, fInf};
                break;
            }
            run = {std::min(run.fMinX, b.fMinX), std::min(run.fMinY, b.fMinY), std::max(run.fMaxX, b.fMaxX),
                   std::max(run.fMaxY, b.fMaxY)};
        }
        boxes.aRuns.push_back(run);
    }
}

// The built covers of a list of them; pPlaneNormals, when given, holds each one's normal().
void boxesOf(const CGeomCover* pCovers, int nCovers, const CGeomVector3d* pPlaneNormals, CoverBoxes& boxes)
{
    for (int j = 0; j < nCovers; ++j) {
        const CGeomCover& c = pCovers[j];
        if (!c.m_bBuilt || c.m_aPoints.isEmpty()) continue;
        for (int i = 0; i < c.m_aPoints.length(); ++i) boxes.aPoints.push_back(c.m_aPoints[i]);
        for (int e = 0; e < c.m_aEdges.length(); ++e) boxes.aEdges.push_back(c.m_aEdges[e]);
        const double aBox[6] = {c.m_fMinX, c.m_fMaxX, c.m_fMinY, c.m_fMaxY, c.m_fMinZ, c.m_fMaxZ};
        boxes.add(j, c.m_aPoints.length(), c.m_aEdges.length(), aBox, c.m_ptOrigin,
                  pPlaneNormals ? pPlaneNormals[j] : c.normal());
    }
    runsOf(boxes);
}

// The normal of the plane through ptOrigin with normal vNormal, as CGeomPlane::set and
// CGeomPlane::normal give it (the plane's arms carried to their ends and back, which rounds)
// without a plane object.
CGeomVector3d planeNormal(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vNormal)
{
    const CGeomVector3d arm1 = vNormal.perpVector();
    const CGeomPoint3d ptArm1End = ptOrigin + arm1;
    const CGeomPoint3d ptArm2End = ptOrigin + vNormal.crossProduct(arm1);
    return (ptArm1End - ptOrigin).crossProduct(ptArm2End - ptOrigin).normal(CGeomFunc3d::g_fTolerance);
}

// The points of all the loops of the mesh's faces.
size_t loopPointsOf(const CGeomShell& shell)
{
    size_t nLoopPoints = 0;
    for (int j = 0; j < shell.m_aFaces.length(); ++j)
        nLoopPoints += static_cast<size_t>(shell.m_aFaces[j].m_aLoop.length());
    return nLoopPoints;
}

// The covers of the mesh's faces in eye space as CGeomCover::CreateCover builds them (the same
// loop, box and plane) without a cover object each; aFacingZ takes the z of every face's eye
// normal. nLoopPoints: loopPointsOf the mesh. Kept out of its caller, whose loop over the edges
// it would otherwise crowd.
[[gnu::noinline]] void boxesOf(const CGeomShell& shell, const CGeomMatrix3d& m,
                               const AcMemArray<CGeomPoint3d>& aEye, size_t nLoopPoints,
                               std::pmr::vector<double>& aFacingZ, CoverBoxes& boxes)
{
    boxes.bLoopSides = true;
    const double(&a)[4][4] = m.m;
    const int nFaces = shell.m_aFaces.length();
    const int nPoints = aEye.length();
    aFacingZ.resize(static_cast<size_t>(nFaces));
    boxes.aBoxes.reserve(static_cast<size_t>(nFaces));
    boxes.aRest.reserve(static_cast<size_t>(nFaces));
    boxes.aPoints.reserve(nLoopPoints);
    boxes.aEdgeBoxes.reserve(nLoopPoints);
    // Kept in a local, which no store to the lists can change.
    const double tol = CGeomFunc3d::g_fTolerance;
    for (int j = 0; j < nFaces; ++j) {
        const CGeomFace& face = shell.m_aFaces[j];
        // As CGeomVector3d::transformBy carries it (the same products and sums in the same order).
        const CGeomVector3d& f = face.m_vNormal;
        const CGeomVector3d vNormal(a[0][0] * f.x + a[0][1] * f.y + a[0][2] * f.z,
                                    a[1][0] * f.x + a[1][1] * f.y + a[1][2] * f.z,
                                    a[2][0] * f.x + a[2][1] * f.y + a[2][2] * f.z);
        aFacingZ[static_cast<size_t>(j)] = vNormal.z;
        if (!CGeomCover::Hides(&face, vNormal)) continue;
        const AcMemArray<short>& aLoop = face.m_aLoop;
        const int n = aLoop.length();
        if (n < 3 || nPoints == 0) continue;
        bool bValid = true;
        for (int i = 0; i < n; ++i)
            if (aLoop[i] < 0 || aLoop[i] >= nPoints) bValid = false;
        if (!bValid) continue;
        // The loop's points, the boxes of its sides (the boundary edges), its box and its
        // greatest side (clearOf), in one pass. The box starts at the first point, which then
        // changes none of it. The points and the box are kept in locals, where the sizes that
        // a side's reach sums are those sidesOf summed before.
        CGeomPoint3d pt = aEye[aLoop[0]];
        double fMinX = pt.x, fMaxX = pt.x, fMinY = pt.y, fMaxY = pt.y, fMinZ = pt.z, fMaxZ = pt.z;
        double fMaxSides = -1.0;
        for (int i = 0; i < n; ++i) {
            const CGeomPoint3d ptNext = aEye[aLoop[i + 1 < n ? i + 1 : 0]];
            const double fSides = sidesOf(pt, ptNext);
            if (fSides > fMaxSides) fMaxSides = fSides;
            boxes.aPoints.push_back(pt);
            boxes.aEdgeBoxes.emplace_back(pt, ptNext, CGeomLineSeg3d(pt, ptNext).apartReach(tol));
            if (pt.x > fMaxX) fMaxX = pt.x;
            if (pt.y > fMaxY) fMaxY = pt.y;
            if (pt.z > fMaxZ) fMaxZ = pt.z;
            if (pt.x < fMinX) fMinX = pt.x;
            if (pt.y < fMinY) fMinY = pt.y;
            if (pt.z < fMinZ) fMinZ = pt.z;
            pt = ptNext;
        }
        const double aBox[6] = {fMinX, fMaxX, fMinY, fMaxY, fMinZ, fMaxZ};
        const CGeomPoint3d& ptOrigin = aEye[aLoop[0]];
        boxes.addBuilt(j, n, n, aBox, clearOf(aBox, fMaxSides), ptOrigin, planeNormal(ptOrigin, vNormal));
    }
    runsOf(boxes);
}

// Seen along z, p and q lie at least fGap apart on x or on y (so no point comparison at a
// tolerance below fGap takes them for one).
inline bool apartXY(const CGeomPoint3d& p, const CGeomPoint3d& q, double fGap)
{
    return std::fabs(p.x - q.x) >= fGap || std::fabs(p.y - q.y) >= fGap;
}

// The hidden end of the segment lies at a corner of cover k and the segment leaves the cover
// there: clipToBoundary and moveUnder would leave the segment as it is, so the cover is passed.
// ptSeen and ptHidden are the ends moved onto the cover's plane (the seen and the hidden one),
// ptEnd the hidden end itself. It holds where
// - the hidden end has the corner's x and y, and it and its projection lie within kCornerGap of
//   the corner on z (the cover's coordinates below kClearMagnitude);
// - seen along z, the seen end lies more than twice the tolerance (and kEyeTol) away from every
//   corner, and every other corner as far from this one;
// - each side not meeting this corner cannot cross the segment from the seen end to the hidden
//   end's projection or to the corner: their boxes lie apart (isApart, with a box holding both
//   segments), or one lies beside the other's line (besideLine). The segment's reach is taken
//   kCornerGap above its reach to the projection, which bounds its reach to the corner (the two
//   ends differ by at most kCornerGap on z, which at lengths above 2e-6 and coordinates below 1e7
//   moves the reach by less than half that).
// Then the clip finds crossings only with the two sides meeting at the corner, by their shared
// end, at the corner itself (so ptTo stays the projection or becomes the corner, and the seen
// end lies beyond kEyeTol of it), and the ray along -z from there meets the segment at the
// hidden end itself by the same shared-end test (the two within twice kCornerGap, below the
// tolerance): nothing moves. Inlined into the trim, as most calls answer within a few tests.
[[gnu::always_inline]] inline bool leavesCorner(const CoverBoxes& boxes, size_t k, const CGeomPoint3d& ptSeen,
                                                const CGeomPoint3d& ptHidden, const CGeomPoint3d& ptEnd)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    if (!boxes.bLoopSides || !(tol >= 4.0 * kCornerGap) ||
        !(boxes.aBoxes[k].fClear < std::numeric_limits<double>::infinity()))
        return false;
    if (!(ptHidden.x == ptEnd.x && ptHidden.y == ptEnd.y)) return false;
    const CoverRest& cover = boxes.aRest[k];
    const CGeomPoint3d* pLoop = &boxes.aPoints[cover.nFirstPoint];
    const int n = cover.nPoints;
    int i = 0;
    while (i < n && !(pLoop[i].x == ptEnd.x && pLoop[i].y == ptEnd.y)) ++i;
    if (i == n) return false;
    const CGeomPoint3d& ptCorner = pLoop[i];
    if (!(std::fabs(ptCorner.z - ptEnd.z) <= kCornerGap && std::fabs(ptCorner.z - ptHidden.z) <= kCornerGap))
        return false;
    const double fGap = 2.0 * std::max(tol, kEyeTol);
    for (int j = 0; j < n; ++j)
        if (!apartXY(pLoop[j], ptSeen, fGap) || (j != i && !apartXY(pLoop[j], ptCorner, fGap))) return false;
    ReachBox seg(ptSeen, ptHidden, CGeomLineSeg3d(ptSeen, ptHidden).apartReach(tol) + kCornerGap);
    seg.aMin[2] = std::min(seg.aMin[2], ptCorner.z);
    seg.aMax[2] = std::max(seg.aMax[2], ptCorner.z);
    const ReachBox* pEdgeBoxes = boxes.aEdgeBoxes.data() + cover.nFirstEdge;
    // The sides from the corner after this one to the corner before it.
    for (int nSide = 1; nSide + 1 < n; ++nSide) {
        const int e = i + nSide < n ? i + nSide : i + nSide - n;
        const int e2 = e + 1 < n ? e + 1 : 0;
        const ReachBox& edge = pEdgeBoxes[e];
        const double r = edge.fReach + seg.fReach;
        if (!(r < std::numeric_limits<double>::infinity())) return false;
        if (isApart(edge, seg)) continue;
        if (!besideLine(pLoop[e], pLoop[e2], ptSeen, ptHidden, r) &&
            !besideLine(ptSeen, ptHidden, pLoop[e], pLoop[e2], r))
            return false;
    }
    return true;
}

// Whether a vertex of the mesh, moved along z onto a cover's plane, lies outside the cover, kept
// for one view of one mesh: the edges meeting at a vertex start from the same point, which moves
// onto a cover the same way for each of them, so the inside test answers each of them alike.
// Kept for meshes of up to kMaxAnswers vertices times covers (a byte each).
//
// The table's memory is kept from call to call (AnswerStore) and is not cleared for each: a
// byte holds the mark of the call that answered it with the answer in its low bit, and reads as
// not asked unless it holds this call's mark. The marks run from 1 to kLastMark and start again
// only after the whole memory is cleared, so no mark left by an earlier call is this call's.
// A call so clears nothing: the table of a large mesh runs to tens of kilobytes, of which its
// edges ask a small part.
struct AnswerStore
{
    static constexpr unsigned char kLastMark = 127;

    std::vector<unsigned char> aBytes;
    unsigned char nMark = 0;  // the last call's mark; 0 before the first
};

// An answer's byte read and written with the mark of its call (VertexAnswers::mark). The mark is
// taken by value: a store to a byte may change anything a pointer reaches.
struct Answer
{
    unsigned char nMark;

    // The byte was kept by this call.
    bool known(unsigned char nByte) const { return (nByte >> 1) == nMark; }
    static bool outside(unsigned char nByte) { return (nByte & 1) != 0; }
    unsigned char keep(bool bOutside) const
    {
        return static_cast<unsigned char>((nMark << 1) | (bOutside ? 1 : 0));
    }
};

class VertexAnswers
{
public:
    static constexpr size_t kMaxAnswers = size_t(1) << 20;

    // No table: nothing is kept.
    VertexAnswers() : m_nCovers(0), m_pAnswers(nullptr), m_nMark(0) {}
    // The table in the store's memory, with the next mark: nothing it holds reads as asked.
    VertexAnswers(size_t nVertices, size_t nCovers, AnswerStore& store)
        : m_nCovers(nCovers), m_pAnswers(nullptr), m_nMark(0)
    {
        if (nVertices > 0 && nCovers > 0 && nVertices <= kMaxAnswers / nCovers) {
            if (store.nMark == AnswerStore::kLastMark) {
                std::fill(store.aBytes.begin(), store.aBytes.end(), 0);
                store.nMark = 0;
            }
            m_nMark = ++store.nMark;
            // Bytes added to the memory read 0, which is no call's mark.
            if (store.aBytes.size() < nVertices * nCovers) store.aBytes.resize(nVertices * nCovers);
            m_pAnswers = store.aBytes.data();
        }
    }
    // The answers of vertex nVertex, by cover k (in CoverBoxes' order), each read and kept with
    // this call's mark (Answer); null for no vertex (-1) or no table.
    unsigned char* row(int nVertex)
    {
        if (nVertex < 0 || m_pAnswers == nullptr) return nullptr;
        return m_pAnswers + static_cast<size_t>(nVertex) * m_nCovers;
    }
    // This call's mark, for the answers' bytes (Answer).
    unsigned char mark() const { return m_nMark; }

private:
    size_t m_nCovers;
    unsigned char* m_pAnswers;
    unsigned char m_nMark;
};

// The memory one view drawing of a mesh works in, kept on each thread from one call to the next,
// so that drawing mesh after mesh allocates nothing once a mesh as large has been drawn there.
// It holds no result: every call reads only what it filled itself. A block grown past kKeepBytes
// for a very large mesh is given back after its call.
struct DrawScratch
{
    static constexpr size_t kKeepBytes = size_t(4) << 20;

    std::vector<std::max_align_t> aBlock;  // the covers' lists (CoverBoxes)
    AnswerStore answers;                   // VertexAnswers
    AcMemArray<CGeomPoint3d> aEye;         // the vertices in eye space

    // The covers' block, of at least nBytes.
    void* block(size_t nBytes)
    {
        const size_t n = (nBytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
        if (aBlock.size() < n) {
            aBlock.clear();
            aBlock.shrink_to_fit();
            aBlock.resize(n);
        }
        return aBlock.data();
    }
    void trim()
    {
        if (aBlock.size() * sizeof(std::max_align_t) > kKeepBytes)
            std::vector<std::max_align_t>().swap(aBlock);
    }

    static DrawScratch& ofThread()
    {
        thread_local DrawScratch scratch;
        return scratch;
    }
};

// clipToBoundary of the cover's boundary.
inline bool clipToCover(const CoverBoxes& boxes, const CoverRest& cover, const CGeomPoint3d& ptFrom,
                        CGeomPoint3d& ptTo)
{
    const ReachBox* pEdgeBoxes = boxes.aEdgeBoxes.data() + cover.nFirstEdge;
    if (boxes.bLoopSides)
        return clipToBoundary(LoopSides{boxes.aPoints.data() + cover.nFirstPoint, cover.nPoints}, pEdgeBoxes,
                              cover.nEdges, ptFrom, ptTo);
    return clipToBoundary(EdgeList{boxes.aEdges.data() + cover.nFirstEdge}, pEdgeBoxes, cover.nEdges, ptFrom,
                          ptTo);
}

// The point lies outside cover k: beside its box by its clear distance or outside its loop; the
// point is the vertex of the mesh whose answers are pAnswers (VertexAnswers::row), or none (null).
inline bool outsideCover(const CoverBoxes& boxes, size_t k, const CGeomPoint3d& pt, Answer answer,
                         unsigned char* pAnswers)
{
    unsigned char* pAnswer = pAnswers ? pAnswers + k : nullptr;
    if (pAnswer && answer.known(*pAnswer)) return Answer::outside(*pAnswer);
    const CoverRest& cover = boxes.aRest[k];
    const CoverBox& box = boxes.aBoxes[k];
    const bool bOutside = besideCover(box, pt) ||
                          !insideCover(&boxes.aPoints[cover.nFirstPoint], cover.nPoints, pt, box.fClear);
    if (pAnswer) *pAnswer = answer.keep(bOutside);
    return bOutside;
}

// The segment of the edge trimmed against the covers of the other faces, in the covers' order; 0
// when it is entirely hidden. While an end of the segment is the edge's vertex the answers kept
// for it are used.
int trimToCovers(const CGeomEdge& edge, const CoverBoxes& boxes, VertexAnswers& answers, CGeomSegm& segm)
{
    CGeomPoint3d& ptStart = segm.m_ptStart;
    CGeomPoint3d& ptEnd = segm.m_ptEnd;
    // The answers kept for the ends while they are the edge's vertices.
    unsigned char* pAnswers1 = answers.row(edge.m_nPoint1);
    unsigned char* pAnswers2 = answers.row(edge.m_nPoint2);
    const Answer answer{answers.mark()};
    const size_t nBoxes = boxes.aBoxes.size();
    const CoverBox* pBoxes = boxes.aBoxes.data();
    const RunBox* pRuns = boxes.aRuns.data();
    const int nFace1 = edge.m_nFace1, nFace2 = edge.m_nFace2;
    // What a cover does to the segment depends only on the segment's ends (a vertex's kept
    // answer is the one the test would give): the covers after the last one that moved an end
    // in the first pass passed the final segment then, and pass it again in the second unless
    // that pass moves an end first. nStop: the covers a pass still has to reach.
    size_t nStop = nBoxes;
    size_t nLastMove = 0;
    for (int nPass = 0; nPass < 2; ++nPass) {
        bool bChanged = false;
        double fMinX = std::min(ptStart.x, ptEnd.x), fMaxX = std::max(ptStart.x, ptEnd.x);
        double fMinY = std::min(ptStart.y, ptEnd.y), fMaxY = std::max(ptStart.y, ptEnd.y);
        for (size_t nRunStart = 0; nRunStart < nStop; nRunStart += kRun) {
            const RunBox& run = pRuns[nRunStart / kRun];
            if (fMinX > run.fMaxX || fMinY > run.fMaxY || fMaxX < run.fMinX || fMaxY < run.fMinY) continue;
            size_t nRunEnd = std::min(nStop, nRunStart + kRun);
            for (size_t k = nRunStart; k < nRunEnd; ++k) {
                const CoverBox& box = pBoxes[k];
                // Moving an end along z keeps its x and y: a segment beside the cover's box seen
                // along z is beside it after the projection too, and the cover cannot hide it.
                if (fMinX > box.fMaxX || fMinY > box.fMaxY || fMaxX < box.fMinX || fMaxY < box.fMinY)
                    continue;
                const int j = box.nCover;
                if (j == nFace1 || j == nFace2) continue;
                const CoverRest& cover = boxes.aRest[k];
                CGeomPoint3d p1 = projectAlongZ(ptStart, cover.plane);
                CGeomPoint3d p2 = projectAlongZ(ptEnd, cover.plane);
                if (outsideBoxZ(cover, p1, p2)) continue;
                const bool bFront1 = p1.z - ptStart.z < -kEyeTol;
                const bool bFront2 = p2.z - ptEnd.z < -kEyeTol;
                if (bFront1 && bFront2) continue;
                const bool bSeen1 = bFront1 || outsideCover(boxes, k, p1, answer, pAnswers1);
                const bool bSeen2 = bFront2 || outsideCover(boxes, k, p2, answer, pAnswers2);
                if (bSeen1 && bSeen2) continue;
                if (!bSeen1 && !bSeen2) return 0;
                if (bSeen1 ? leavesCorner(boxes, k, p1, p2, ptEnd) : leavesCorner(boxes, k, p2, p1, ptStart))
                    continue;
                bool bMoved = false;
                if (bSeen1) {
                    if (!clipToCover(boxes, cover, p1, p2)) return 0;
                    bMoved = moveUnder(p2, ptStart, ptEnd, ptEnd);
                    if (bMoved) pAnswers2 = nullptr;
                } else {
                    if (!clipToCover(boxes, cover, p2, p1)) return 0;
                    bMoved = moveUnder(p1, ptStart, ptEnd, ptStart);
                    if (bMoved) pAnswers1 = nullptr;
                }
                if (bMoved) {
                    bChanged = true;
                    nLastMove = k;
                    nStop = nBoxes;
                    nRunEnd = std::min(nBoxes, nRunStart + kRun);
                    fMinX = std::min(ptStart.x, ptEnd.x);
                    fMaxX = std::max(ptStart.x, ptEnd.x);
                    fMinY = std::min(ptStart.y, ptEnd.y);
                    fMaxY = std::max(ptStart.y, ptEnd.y);
                }
            }
        }
        if (!bChanged) break;
        nStop = nLastMove + 1;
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
    const int n = m_aPoints.length();
    aEyePoints.setLogicalLength(n);
    // Each point carried as CGeomPoint3d::transformBy carries it (the same products and sums in
    // the same order), without a call per point.
    const double(&a)[4][4] = m.m;
    const CGeomPoint3d* pFrom = m_aPoints.asArrayPtr();
    CGeomPoint3d* pTo = aEyePoints.asArrayPtr();
    for (int i = 0; i < n; ++i) {
        const CGeomPoint3d& p = pFrom[i];
        pTo[i].set((a[0][0] * p.x + a[0][1] * p.y + a[0][2] * p.z + a[0][3]) * a[3][3],
                   (a[1][0] * p.x + a[1][1] * p.y + a[1][2] * p.z + a[1][3]) * a[3][3],
                   (a[2][0] * p.x + a[2][1] * p.y + a[2][2] * p.z + a[2][3]) * a[3][3]);
    }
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
    DrawScratch& scratch = DrawScratch::ofThread();
    AcMemArray<CGeomPoint3d>& aEye = scratch.aEye;
    getViewportEyeVerts(m, aEye);
    const int nFaces = m_aFaces.length();
    const size_t nLoopPoints = loopPointsOf(*this);
    // The faces' facing shares the covers' block.
    const size_t nBytes = CoverBoxes::lists(static_cast<size_t>(nFaces), nLoopPoints) +
                          static_cast<size_t>(nFaces) * sizeof(double);
    CoverBoxes boxes(scratch.block(nBytes), nBytes);
    std::pmr::vector<double> aFacingZ(&boxes.arena);
    boxesOf(*this, m, aEye, nLoopPoints, aFacingZ, boxes);
    VertexAnswers answers(static_cast<size_t>(aEye.length()), boxes.aBoxes.size(), scratch.answers);

    // The caller's block is kept where it is large enough (a caller drawing mesh after mesh
    // passes the same array): each segment is set whole, as a new one where the edge is skipped
    // before its ends are taken.
    const int nEdges = m_aEdges.length();
    aSegms.setLogicalLength(nEdges);
    // The arrays read in locals, which neither the segments' stores nor the trim's calls change.
    const int nPoints = aEye.length();
    const CGeomPoint3d* pEye = aEye.asArrayPtr();
    const CGeomEdge* pEdges = m_aEdges.asArrayPtr();
    const double* pFacingZ = aFacingZ.data();
    CGeomSegm* pSegms = aSegms.asArrayPtr();
    for (int i = 0; i < nEdges; ++i) {
        const CGeomEdge& edge = pEdges[i];
        CGeomSegm& segm = pSegms[i];
        segm.m_bVisible = 0;
        // Indices may come from a stored mesh: an edge naming a missing vertex is not drawn.
        if (edge.m_nPoint1 < 0 || edge.m_nPoint2 < 0 || edge.m_nPoint1 >= nPoints ||
            edge.m_nPoint2 >= nPoints) {
            segm.m_ptStart = segm.m_ptEnd = CGeomPoint3d();
            continue;
        }
        const bool bFace1 = edge.m_nFace1 >= 0 && edge.m_nFace1 < nFaces;
        const bool bFace2 = edge.m_nFace2 >= 0 && edge.m_nFace2 < nFaces;
        Facing facing = {bFace1 && bFace2, bFace1 ? pFacingZ[edge.m_nFace1] : 0.0,
                         bFace2 ? pFacingZ[edge.m_nFace2] : 0.0};
        if (facing.bBoth && facing.z1 < 0.0 && facing.z2 < 0.0) {
            segm.m_ptStart = segm.m_ptEnd = CGeomPoint3d();
            continue;
        }
        segm.m_ptStart = pEye[edge.m_nPoint1];
        segm.m_ptEnd = pEye[edge.m_nPoint2];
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
                segm.m_bVisible = trimToCovers(edge, boxes, answers, segm);
                break;
        }
    }
    scratch.trim();
}

int CGeomShell::edgeToEyeSystem(const CGeomEdge* pEdge, const CGeomCover* pCovers, int nCovers,
                                CGeomSegm* pSegm, const CGeomVector3d* pPlaneNormals) const
{
    CoverBoxes boxes;
    boxesOf(pCovers, nCovers, pPlaneNormals, boxes);
    // The segment's ends need not be the edge's vertices: no answers are kept.
    VertexAnswers none;
    CGeomEdge edge = *pEdge;
    edge.m_nPoint1 = edge.m_nPoint2 = -1;
    return trimToCovers(edge, boxes, none, *pSegm);
}
