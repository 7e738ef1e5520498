/*
 * Holds an ordered run of 3D points and measures, searches, joins, cuts and triangulates it.
 * Whether the run is closed is not stored: the methods with Closed in their name and Triangulate
 * add the edge from the last point to the first, while the other measuring and cutting methods see
 * just the segments between stored points. Points are matched within the kernel tolerance, not
 * exactly. AddBound does the joining, and the CanCombine that returns loops calls it repeatedly to
 * chain segments. Triangulate works on a copy in a local plane and moves its triangles back at the
 * end.
 */
#include "GeomPoly.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomMatrix3d.h"
#include "GeomPanelUtil.h"

namespace {

using GeomConst::kFixedEps;
using GeomConst::kTwoPi;
using GeomConst::nearZero;
using GeomPanel::same;
using GeomPanel::triangle;

// B lies straight between A and C: the detour through it is no longer than the direct way.
bool isStraight(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& c)
{
    // A sideways offset enters only by its square: with A and C 2 apart and B 0.001 off their
    // middle, the detour is about 0.000001. A B equal to A or C also counts as straight.
    return nearZero(a.distanceTo(b) + b.distanceTo(c) - a.distanceTo(c));
}

bool onSegment(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& p)
{
    return CGeomLineSeg3d(a, b).isOn(p, CGeomFunc3d::g_fTolerance);
}

// Z component of (a - b) x (c - b): the turn at b seen in the local plane.
double crossZ(const CGeomVector3d& u, const CGeomVector3d& w)
{
    return u.x * w.y - u.y * w.x;
}

// The segment b-d meets no segment of the closed polygon except at its own ends.
bool diagonalIsFree(const CGeomPoly& w, const CGeomPoint3d& b, const CGeomPoint3d& d)
{
    const CGeomLineSeg3d diagonal(b, d);
    const int n = w.length();
    for (int i = 0; i < n; ++i) {
        const CGeomLineSeg3d side(w[i], w[(i + 1) % n]);
        CGeomPoint3d pt;
        // The sides that meet at b or d touch the diagonal there, so hits at its ends are ignored.
        // The test does not tell whether the diagonal runs inside the polygon; the caller checks
        // the corner it cuts off for that.
        if (diagonal.intersectWith(side, pt, CGeomFunc3d::g_fTolerance) && !same(pt, b) && !same(pt, d))
            return false;
    }
    return true;
}

}  // namespace

CGeomPoly::CGeomPoly() {}

CGeomPoly::CGeomPoly(const AcMemArray<CGeomPoint3d>& aPoints) : m_aPoints(aPoints) {}

CGeomPoly::CGeomPoly(const CGeomPoint3d& pt1, const CGeomPoint3d& pt2)
{
    m_aPoints.append(pt1);
    m_aPoints.append(pt2);
}

CGeomPoly::~CGeomPoly() {}

CGeomPoly& CGeomPoly::operator=(const AcMemArray<CGeomPoint3d>& aPoints)
{
    m_aPoints = aPoints;
    return *this;
}

int CGeomPoly::append(const CGeomPoint3d& pt)
{
    m_aPoints.append(pt);
    return m_aPoints.length() - 1;
}

AcMemArray<CGeomPoint3d>& CGeomPoly::append(const CGeomPoly& other)
{
    return m_aPoints.append(other.m_aPoints);
}

AcMemArray<CGeomPoint3d>& CGeomPoly::append(const AcMemArray<CGeomPoint3d>& aPoints)
{
    return m_aPoints.append(aPoints);
}

AcMemArray<CGeomPoint3d>& CGeomPoly::insertAt(int i, const CGeomPoint3d& pt)
{
    return m_aPoints.insertAt(i, pt);
}

AcMemArray<CGeomPoint3d>& CGeomPoly::removeAt(int i)
{
    return m_aPoints.removeAt(i);
}

AcMemArray<CGeomPoint3d>& CGeomPoly::reverse()
{
    return m_aPoints.reverse();
}

CGeomPoint3d CGeomPoly::Start() const
{
    // An empty polyline gives the origin, which the caller cannot tell from a real point there.
    return m_aPoints.isEmpty() ? CGeomPoint3d::kOrigin : first();
}

CGeomPoint3d CGeomPoly::Finish() const
{
    return m_aPoints.isEmpty() ? CGeomPoint3d::kOrigin : last();
}

void CGeomPoly::ClearPoints()
{
    m_aPoints.setPhysicalLength(0);
}

void CGeomPoly::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aPoints.length(); ++i) m_aPoints[i].transformBy(m);
}

void CGeomPoly::offset(const CGeomVector3d& v)
{
    transformBy(CGeomMatrix3d::translation(v));
}

double CGeomPoly::GetLength() const
{
    double fLength = 0.0;
    for (int i = 1; i < m_aPoints.length(); ++i) fLength += m_aPoints[i - 1].distanceTo(m_aPoints[i]);
    return fLength;
}

// Sums whole segments until one holds the point. On (0,0), (3,0), (3,4) the point (3,1) gives 3 +
// 1 = 4. A point on no segment gives the full length, 7 here, the same as the last point does.
double CGeomPoly::GetDistanceToPoint(CGeomPoint3d pt) const
{
    double fLength = 0.0;
    for (int i = 0; i + 1 < m_aPoints.length(); ++i) {
        if (onSegment(m_aPoints[i], m_aPoints[i + 1], pt)) return fLength + m_aPoints[i].distanceTo(pt);
        fLength += m_aPoints[i].distanceTo(m_aPoints[i + 1]);
    }
    return fLength;
}

double CGeomPoly::GetDistanceToPointClosed(CGeomPoint3d pt) const
{
    const int n = m_aPoints.length();
    double fLength = 0.0;
    for (int i = 0; i < n; ++i) {
        const CGeomPoint3d& a = m_aPoints[i];
        // The modulo adds the closing edge as the last one, so a point on no edge gives the whole
        // perimeter.
        const CGeomPoint3d& b = m_aPoints[(i + 1) % n];
        if (onSegment(a, b, pt)) return fLength + a.distanceTo(pt);
        fLength += a.distanceTo(b);
    }
    return fLength;
}

CGeomPoint3d CGeomPoly::GetPercentPoint(unsigned char nPercent) const
{
    const int n = m_aPoints.length();
    if (n < 2) return CGeomPoint3d::kOrigin;
    // The percentage may exceed 100. The target then lies beyond the end, and a polyline of some
    // length gives the origin.
    const double fTarget = GetLength() * nPercent / 100.0;
    double s = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        if (nearZero(s - fTarget)) return m_aPoints[i];
        s += m_aPoints[i].distanceTo(m_aPoints[i + 1]);
        if (nearZero(s - fTarget)) return m_aPoints[i + 1];
        if (s > fTarget) {
            const CGeomVector3d dir = (m_aPoints[i + 1] - m_aPoints[i]).normalize(CGeomFunc3d::g_fTolerance);
            // Steps back from the segment's end by the overshoot. With segments of 4 and 6 and 50
            // percent, the target is 5 and s is 10, so the point lies 5 before the end of the
            // second segment.
            return m_aPoints[i + 1] - dir * (s - fTarget);
        }
    }
    return nearZero(s - fTarget) ? last() : CGeomPoint3d::kOrigin;
}

int CGeomPoly::IsNode(const CGeomPoint3d& pt) const
{
    for (int i = 0; i < m_aPoints.length(); ++i) {
        if (same(m_aPoints[i], pt)) return 1;
    }
    return 0;
}

int CGeomPoly::FindPointClosed(const CGeomPoint3d& pt) const
{
    const int n = m_aPoints.length();
    for (int i = 0; i < n; ++i) {
        // Edge i runs from point i to the next one, and edge n - 1 closes the outline. A corner
        // lies on two edges and yields the lower index, so corner 2 gives edge 1 and corner 0
        // gives edge 0.
        if (onSegment(m_aPoints[(i + 1) % n], m_aPoints[i], pt)) return i;
    }
    return -1;
}

// Compares index by index, then end to start if bReversed allows it. Closed outlines that begin at
// different corners are therefore not equal, while two empty polylines are.
int CGeomPoly::IsEqual(const CGeomPoly& other, int bReversed) const
{
    const int n = m_aPoints.length();
    if (n != other.length()) return 0;
    int i = 0;
    while (i < n && same(m_aPoints[i], other[i])) ++i;
    if (i == n) return 1;
    if (!bReversed) return 0;
    for (i = 0; i < n; ++i) {
        if (!same(m_aPoints[n - 1 - i], other[i])) return 0;
    }
    return 1;
}

int CGeomPoly::IsLine() const
{
    const int n = m_aPoints.length();
    if (n < 2) return 0;
    for (int i = 1; i + 1 < n; ++i) {
        // Inner points are tested against the two ends, not against their neighbours, so collinear
        // points that double back between the ends still count as a line.
        if (!isStraight(first(), m_aPoints[i], last())) return 0;
    }
    return 1;
}

// True when the other polyline holds the same points in opposite order, as two neighbours do along
// a common edge. Extra points on one side prevent a match even if the shapes coincide.
int CGeomPoly::CanCombine(const CGeomPoly* pOther) const
{
    if (!pOther) return 0;
    const int n = m_aPoints.length();
    if (n != pOther->length()) return 0;
    for (int i = 0; i < n; ++i) {
        if (!same(m_aPoints[i], (*pOther)[n - 1 - i])) return 0;
    }
    return 1;
}

// Cancels the segments both polylines share and chains the rest into loops. For A B C D and D E B
// A, the segment A-B cancels and the loop B C D E B remains, its first point repeated at the end.
// Two single segments are only compared and add no loop.
int CGeomPoly::CanCombine(const CGeomPoly* pOther, AcObjArray<CGeomPoly>& aLoops) const
{
    if (!pOther) return 0;
    const CGeomPoly& other = *pOther;
    if (length() < 2 || other.length() < 2) return 0;
    if (length() == 2 && other.length() == 2) return CanCombine(pOther);
    if (!same(Start(), other.Finish()) || !same(Finish(), other.Start())) return 0;

    AcObjArray<CGeomPoly> a, b;
    for (int i = 0; i + 1 < length(); ++i) a.append(CGeomPoly(m_aPoints[i], m_aPoints[i + 1]));
    for (int i = 0; i + 1 < other.length(); ++i) b.append(CGeomPoly(other[i], other[i + 1]));

    // Segments the two run along in opposite directions cancel.
    bool bCancelled = false;
    for (int i = 0; i < a.length();) {
        // The other polyline runs backwards, so partners of the early segments sit near its end
        // and the search starts there.
        int j = b.length() - 1;
        while (j >= 0 && !a[i].CanCombine(&b[j])) --j;
        if (j < 0) {
            ++i;
            continue;
        }
        a.removeAt(i);
        b.removeAt(j);
        bCancelled = true;
    }
    if (!bCancelled) return 0;

    // What is left chains into loops, a run of this polyline closed by a run of the other.
    AcObjArray<CGeomPoly> aFound;
    // The segments left in both lists keep their order. A gap in this polyline is closed by a run
    // of the other, and since that one runs backwards, the first gap belongs to its last run. That
    // is why b is cut from j to its end.
    while (!a.isEmpty()) {
        CGeomPoly chain(a[0]);
        a.removeAt(0);
        while (!a.isEmpty() && chain.AddBound(a[0], 0)) a.removeAt(0);

        int j = 0;
        while (j < b.length() && !chain.AddBound(b[j], 0)) ++j;
        if (j < b.length()) {
            for (int k = j + 1; k < b.length() && chain.AddBound(b[k], 0); ++k) {}
            while (b.length() > j) b.removeAt(b.length() - 1);
        }

        if (!same(chain.Start(), chain.Finish())) {
            if (a.isEmpty()) break;
            return 0;
        }
        aFound.append(chain);
    }
    // Segments left over in b belong to no loop, so the pair is refused. Loops are collected in
    // aFound first, which leaves the caller's array untouched on failure.
    if (!b.isEmpty()) return 0;
    for (int i = 0; i < aFound.length(); ++i) aLoops.append(aFound[i]);
    return 1;
}

int CGeomPoly::AddBound(const CGeomPoly& other, int bReversed)
{
    // The copy can be reversed without changing the argument, and it keeps the points stable if a
    // polyline is added to itself.
    CGeomPoly copy(other);
    if (m_aPoints.isEmpty()) {
        *this = copy;
        return 1;
    }
    if (copy.m_aPoints.isEmpty()) return 0;
    for (int nTry = 0; nTry < 2; ++nTry) {
        if (same(copy.first(), last())) {
            // The joint is stored once, so copying starts at the second point.
            for (int i = 1; i < copy.length(); ++i) m_aPoints.append(copy[i]);
            return 1;
        }
        if (same(copy.last(), first())) {
            // Inserting from the last but one down to the first keeps the order: C D with A B C
            // added takes B, then A, and becomes A B C D.
            for (int i = copy.length() - 2; i >= 0; --i) m_aPoints.insertAt(0, copy[i]);
            return 1;
        }
        if (!bReversed) return 0;
        copy.reverse();
    }
    return 0;
}

int CGeomPoly::Divide(const CGeomPoint3d& pt)
{
    for (int i = 0; i + 1 < m_aPoints.length(); ++i) {
        // Tested before the segment, so that a point already present counts as success without
        // adding a segment of no length.
        if (same(pt, m_aPoints[i + 1]) || same(pt, m_aPoints[i])) return 1;
        if (onSegment(m_aPoints[i], m_aPoints[i + 1], pt)) {
            m_aPoints.insertAt(i + 1, pt);
            return 1;
        }
    }
    return 0;
}

// Takes out the segment between two neighbouring nodes, given in either order. From A B C D, B and
// C leave A B and C D; A and B leave an empty first part and B C D. If a node is missing or the
// two are not neighbours, the result is 0 and both outputs are empty.
int CGeomPoly::ExtractSegment(const CGeomPoint3d& pt1, const CGeomPoint3d& pt2, CGeomPoly& before,
                              CGeomPoly& after) const
{
    // The outputs may be this polyline.
    const AcMemArray<CGeomPoint3d> aPoints(m_aPoints);
    before.ClearPoints();
    after.ClearPoints();
    const int n = aPoints.length();
    int n1 = -1, n2 = -1;
    for (int i = 0; i < n && (n1 < 0 || n2 < 0); ++i) {
        if (same(aPoints[i], pt1)) n1 = i;
        if (same(aPoints[i], pt2)) n2 = i;
    }
    if (n1 < 0 || n2 < 0 || n1 - n2 > 1 || n2 - n1 > 1) return 0;
    const int nLo = n1 < n2 ? n1 : n2;
    const int nHi = n1 < n2 ? n2 : n1;
    if (nLo > 0) {
        for (int i = 0; i <= nLo; ++i) before.append(aPoints[i]);
    }
    if (nHi < n - 1) {
        for (int i = nHi; i < n; ++i) after.append(aPoints[i]);
    }
    return 1;
}

// For a node that occurs more than once, keeping the start cuts at its first occurrence and
// keeping the end cuts at its last. The node itself stays, and without a match nothing changes.
int CGeomPoly::TruncateAtNode(const CGeomPoint3d& pt, int bKeepStart)
{
    const int n = m_aPoints.length();
    if (bKeepStart) {
        for (int i = 0; i < n; ++i) {
            if (same(m_aPoints[i], pt)) {
                m_aPoints.setLogicalLength(i + 1);
                return 1;
            }
        }
        return 0;
    }
    for (int i = n - 1; i >= 0; --i) {
        if (same(m_aPoints[i], pt)) {
            for (int k = 0; k < i; ++k) m_aPoints.removeAt(0);
            return 1;
        }
    }
    return 0;
}

void CGeomPoly::Remove(int nFrom, int nTo)
{
    const int n = m_aPoints.length();
    if (nFrom < 0 || nFrom >= n || nTo < 0 || nTo >= n) return;
    if (nTo >= nFrom) {
        // The later points move down after each removal, so the index stays at nFrom.
        for (int i = nFrom; i <= nTo; ++i) m_aPoints.removeAt(nFrom);
        return;
    }
    // A range with nTo below nFrom wraps round the end: with 6 points, 4 to 1 removes 4, 5, 0 and
    // 1 and leaves 2 and 3. The tail goes first, while nFrom still names the right point.
    m_aPoints.setLogicalLength(nFrom);
    for (int i = 0; i <= nTo; ++i) m_aPoints.removeAt(0);
}

void CGeomPoly::MakeLines()
{
    // Runs backwards so that a removal does not shift the points still to be tested. The first and
    // last points always stay, even where a closed outline is straight at them.
    for (int k = m_aPoints.length() - 2; k >= 1; --k) {
        if (isStraight(m_aPoints[k - 1], m_aPoints[k], m_aPoints[k + 1])) m_aPoints.removeAt(k);
    }
}

// Drops repeated points, turns the outline into its own plane, makes it clockwise there and cuts
// it into triangles. With fewer than three points left, that remainder is appended although the
// result is 0; later failures append nothing.
int CGeomPoly::Triangulate(AcObjArray<CGeomPoly>& aTriangles) const
{
    CGeomPoly w(*this);
    if (w.length() < 3) {
        aTriangles.append(w);
        return 0;
    }
    for (int i = w.length() - 1; i >= 1; --i) {
        if (same(w[i], w[i - 1])) w.removeAt(i);
    }
    // A closing point equal to the first would form an edge of no length, and the closing edge is
    // implied anyway.
    if (same(w.first(), w.last())) w.removeAt(0);
    if (w.length() < 3) {
        aTriangles.append(w);
        return 0;
    }
    if (w.length() == 3) {
        aTriangles.append(w);
        return 1;
    }

    // A local plane from the first corner; its Z makes that corner turn clockwise.
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomPoint3d o = w[0];
    const CGeomVector3d x = (w[1] - w[0]).normalize(tol);
    const CGeomVector3d z = (w[2] - w[1]).normalize(tol).crossProduct(x).normalize(tol);
    // First three points on one line give no plane: no corner could count as convex.
    if (z.isZeroLength(tol)) return 0;
    const CGeomVector3d y = z.crossProduct(x);
    const CGeomMatrix3d toLocal =
        CGeomMatrix3d::alignCoordSys(o, x, y, z, CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis,
                                     CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    const CGeomMatrix3d toWorld =
        CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                     CGeomVector3d::kZAxis, o, x, y, z);
    // crossZ reads just x and y, so the turn tests need the outline in this plane.
    w.transformBy(toLocal);

    // The signed turning angles of a simple outline add up to one full turn; clockwise is kept.
    int n = w.length();
    double fSum = 0.0;
    for (int k = 0; k < n; ++k) {
        const CGeomVector3d e1 = w[(k + 1) % n] - w[k];
        const CGeomVector3d e2 = w[(k + 2) % n] - w[(k + 1) % n];
        const double a = e1.angleTo(e2);
        fSum += crossZ(e2, e1) >= 0.0 ? a : -a;
    }
    // An L has five corners of +90 and one of -90 degrees, 360 in all. If its notch is the corner
    // that set the plane, the signs flip and the sum is -360, so the order is reversed. A figure
    // of eight misses both sums and is refused.
    if (nearZero(fSum + kTwoPi))
        w.reverse();
    else if (!nearZero(fSum - kTwoPi))
        return 0;

    // Clip ears next to the corners that are not convex, then fan the convex rest.
    AcObjArray<CGeomPoly> aFound;
    for (;;) {
        n = w.length();
        if (n <= 3) break;
        bool bNonConvex = false;
        bool bClipped = false;
        for (int k = 0; k < n && !bClipped; ++k) {
            const CGeomPoint3d a = w[k];
            const CGeomPoint3d b = w[(k + 1) % n];
            const CGeomPoint3d c = w[(k + 2) % n];
            // In clockwise order a convex corner gives a negative value. Straight corners fall
            // through as not convex, because fanning across them could give triangles without
            // area.
            if (crossZ(c - b, a - b) < -kFixedEps) continue;
            bNonConvex = true;
            const CGeomPoint3d d = w[(k + n - 1) % n];
            // A positive value means the corner at a is convex, so the triangle d, a, b lies on
            // the inner side there. Cutting it off removes a; the second attempt does the same
            // with c on the other side.
            if (crossZ(a - b, d - b) > 0.0 && diagonalIsFree(w, b, d)) {
                aFound.append(triangle(d, a, b));
                w.removeAt(k);
                bClipped = true;
                continue;
            }
            const CGeomPoint3d e = w[(k + 3) % n];
            if (crossZ(c - b, b - e) > 0.0 && diagonalIsFree(w, b, e)) {
                aFound.append(triangle(b, c, e));
                w.removeAt((k + 2) % n);
                bClipped = true;
            }
        }
        // Each clip removes one corner and restarts the scan with new neighbours, so the loop
        // ends. A corner that is not convex and has no ear beside it makes the whole call fail.
        if (bClipped) continue;
        if (bNonConvex) return 0;
        break;
    }
    // A convex rest of 5 corners gives 3 triangles, all sharing the first corner; a rest of 3
    // gives the last triangle.
    for (int i = 1; i + 1 < w.length(); ++i) aFound.append(triangle(w[0], w[i], w[i + 1]));

    for (int i = 0; i < aFound.length(); ++i) {
        aFound[i].transformBy(toWorld);
        aTriangles.append(aFound[i]);
    }
    return 1;
}
