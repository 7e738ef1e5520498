/*
 * Generates outline points for rectangles, arcs and ovals, and answers geometry questions about
 * centres, circle crossings, nearest points and points inside or on the edge of a polygon. The
 * oval is assembled from the rectangle and arc routines, which append to a shared output list and
 * answer how many points they added. A single side therefore extends whatever the list holds,
 * while a whole rectangle or oval clears it first. Most thresholds are the fixed kFixedEps; the
 * tests made through line and segment objects use g_fTolerance or the caller's tolerance.
 */
#include "GeomFunc3d.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomLine3d.h"
#include "GeomLineSeg3d.h"

// Constant-initialised, so it holds its value before any other library
// constant is built.
double CGeomFunc3d::g_fTolerance = 1e-6;

CGeomFunc3d::~CGeomFunc3d() {}

namespace {

using GeomConst::kFixedEps;
using GeomConst::kPi;
using GeomConst::kTwoPi;
using GeomConst::nearZero;

// Start corner, end corner and run of a rectangle side; false for an unknown side.
bool rectSide(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d, double w, double h,
              int side, CGeomPoint3d& start, CGeomPoint3d& end)
{
    // d is the height direction and u the width direction. Sides 0 to 3 run counter-clockwise seen
    // from the tip of n, each starting where the one before ended. With n = Z, d = Y, w = 4, h = 2
    // and c at the origin, side 0 runs from (2,1) to (-2,1).
    const CGeomVector3d u = n.crossProduct(d);
    const CGeomVector3d dh = d * (h / 2.0);
    const CGeomVector3d uw = u * (w / 2.0);
    switch (side) {
        case 0:
            start = c + dh - uw;
            end = c + dh + uw;
            return true;
        case 1:
            start = c + dh + uw;
            end = c - dh + uw;
            return true;
        case 2:
            start = c - dh + uw;
            end = c - dh - uw;
            return true;
        case 3:
            start = c - dh - uw;
            end = c + dh - uw;
            return true;
        default:
            return false;
    }
}

}  // namespace

int CGeomFunc3d::GetRectSidePoints(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d,
                                   double w, double h, int side, int count, int withStart, int withEnd,
                                   AcMemArray<CGeomPoint3d>& out)
{
    CGeomPoint3d start, end;
    // An unknown side means the whole outline, and withStart and withEnd are then ignored. Each
    // side adds its start and only the last adds its end, so the first corner closes the loop:
    // count 3 gives 2 + 2 + 2 + 3 = 9 points.
    if (!rectSide(c, n, d, w, h, side, start, end)) {
        out.setLogicalLength(0);
        int added = 0;
        for (int s = 0; s < 3; ++s) added += GetRectSidePoints(c, n, d, w, h, s, count, 1, 0, out);
        return added + GetRectSidePoints(c, n, d, w, h, 3, count, 1, 1, out);
    }
    const int before = out.length();
    if (withStart) out.append(start);
    if (count >= 3) {
        // count includes both ends, so there are count - 1 steps: from 0 to 4 with count 5 the
        // step is 1, and 1, 2 and 3 are added here.
        const CGeomVector3d step = (end - start) / (count - 1);
        for (int i = 1; i <= count - 2; ++i) out.append(start + step * i);
    }
    if (withEnd) out.append(end);
    return out.length() - before;
}

int CGeomFunc3d::GetRoundSidePoints(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d,
                                    double r, double a0, double a1, int count, int withStart, int withEnd,
                                    AcMemArray<CGeomPoint3d>& out)
{
    // fmod has no remainder for an infinite angle, so such a call adds nothing.
    if (!std::isfinite(a0) || !std::isfinite(a1)) return 0;
    if (a1 < a0) {
        // The end is raised by whole turns until it is no longer below the start.
        const double rest = std::fmod(a0 - a1, kTwoPi);
        a1 = rest > 0.0 ? a0 + (kTwoPi - rest) : a0;
    }
    const CGeomPoint3d base = c + d * r;
    const int before = out.length();
    if (withStart) {
        CGeomPoint3d p = base;
        if (!nearZero(a0)) p.rotateBy(a0, n, c);
        out.append(p);
    }
    if (count >= 3) {
        for (int i = 1; i <= count - 2; ++i) {
            CGeomPoint3d p = base;
            // Each point is turned afresh from base, so rounding does not build up along the arc.
            p.rotateBy(a0 + (a1 - a0) * i / (count - 1), n, c);
            out.append(p);
        }
    }
    if (withEnd) {
        CGeomPoint3d p = base;
        p.rotateBy(a1, n, c);
        out.append(p);
    }
    return out.length() - before;
}

int CGeomFunc3d::GetOvalSidePoints(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d,
                                   double w, double h, int side, int count, int withStart, int withEnd,
                                   AcMemArray<CGeomPoint3d>& out)
{
    // w spans the whole oval, arcs included: w = 10 and h = 4 give straight sides of 6, a radius
    // of 2 and arc centres 3 to either side of c.
    const double s = w - h;
    const double r = h / 2.0;
    const CGeomVector3d u = n.crossProduct(d);
    const CGeomPoint3d c1 = c + u * (s / 2.0);
    const CGeomPoint3d c2 = c - u * (s / 2.0);
    switch (side) {
        case 0:
            return GetRectSidePoints(c, n, d, s, h, 0, count, withStart, withEnd, out);
        case 1:
            // An arc takes nine points, in steps of pi / 8; count divides only the straight sides.
            return GetRoundSidePoints(c1, n, d, r, 0.0, kPi, 9, withStart, withEnd, out);
        case 2:
            return GetRectSidePoints(c, n, d, s, h, 2, count, withStart, withEnd, out);
        case 3:
            return GetRoundSidePoints(c2, n, d, r, kPi, kTwoPi, 9, withStart, withEnd, out);
        default:
            break;
    }
    // Each piece leaves its end to the start of the next, so a joint appears once. With count 2
    // and both ends wanted the pieces add 1 + 8 + 1 + 9 = 19 points.
    out.setLogicalLength(0);
    int added = GetRectSidePoints(c, n, d, s, h, 0, count, withStart, 0, out);
    added += GetRoundSidePoints(c1, n, d, r, 0.0, kPi, 9, 1, 0, out);
    added += GetRectSidePoints(c, n, d, s, h, 2, count, 1, 0, out);
    return added + GetRoundSidePoints(c2, n, d, r, kPi, kTwoPi, 9, 1, withEnd, out);
}

CGeomPoint3d CGeomFunc3d::GetCentreGeom(const AcMemArray<CGeomPoint3d>& points)
{
    // Starting inside out lets the first point set both corners. With no points the opposite
    // values cancel and the answer is the origin.
    CGeomPoint3d lo(GeomConst::kBoxStart, GeomConst::kBoxStart, GeomConst::kBoxStart);
    CGeomPoint3d hi(-GeomConst::kBoxStart, -GeomConst::kBoxStart, -GeomConst::kBoxStart);
    for (int i = 0; i < points.length(); ++i) {
        lo.setToMin(points[i]);
        hi.setToMax(points[i]);
    }
    return CGeomPoint3d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0, (lo.z + hi.z) / 2.0);
}

// The plain average of the points, so many points on one side pull it over, unlike the box centre
// of GetCentreGeom.
CGeomPoint3d CGeomFunc3d::GetCentreMass(const AcMemArray<CGeomPoint3d>& points)
{
    const int n = points.length();
    if (n <= 0) return CGeomPoint3d::kOrigin;
    CGeomVector3d sum;
    for (int i = 0; i < n; ++i) sum += points[i].asVector();
    sum /= n;
    return CGeomPoint3d(sum.x, sum.y, sum.z);
}

int CGeomFunc3d::sol_sqr_equation(double a, double b, double c, double& x1, double& x2)
{
    // A negligible a leaves the linear equation b x + c = 0. If b is negligible too the answer is
    // 0, even for c = 0, and x1 and x2 stay untouched.
    if (nearZero(a)) {
        if (nearZero(b)) return 0;
        x1 = x2 = -c / b;
        return 1;
    }
    const double disc = b * b - 4.0 * a * c;
    // For a = 1, b = -3, c = 2 disc is 1 and the roots are 2 and 1. A disc within kFixedEps of
    // zero counts as one double root, so rounding does not lose a tangent.
    if (disc > kFixedEps) {
        const double root = std::sqrt(disc);
        x1 = (root - b) / (2.0 * a);
        x2 = (-b - root) / (2.0 * a);
        return 2;
    }
    if (disc > -kFixedEps) {
        x1 = x2 = -b / (2.0 * a);
        return 1;
    }
    return 0;
}

// Subtracting the two circle equations gives the line through the crossings; putting it into the
// first circle leaves a quadratic for one coordinate. The z of the centres is ignored. One root
// puts the same point in both outputs, and with none only their z has been set.
int CGeomFunc3d::circle_circle_intersect(const CGeomPoint3d& c1, double r1, const CGeomPoint3d& c2, double r2,
                                         CGeomPoint3d& out1, CGeomPoint3d& out2)
{
    out1.z = 0.0;
    out2.z = 0.0;
    double v1 = 0.0, v2 = 0.0;
    const double dy = c2.y - c1.y;
    // Centres at equal y have a vertical chord, which y = m x + k cannot express. Centres (0,0)
    // and (6,0) with radii 5 give m = 0 and k = 3, then y = 4 and -4, so the crossings are (3,4)
    // and (3,-4).
    if (nearZero(dy)) {
        // Centres side by side: the chord is x = m y + k.
        const double dx = c2.x - c1.x;
        // Concentric circles have no chord and answer 0, equal radii included.
        if (nearZero(dx)) return 0;
        const double m = (c1.y - c2.y) / dx;
        const double k =
            (r1 * r1 - r2 * r2 + c2.y * c2.y - c1.y * c1.y + c2.x * c2.x - c1.x * c1.x) / (2.0 * dx);
        const double e = c1.x - k;
        const int roots =
            sol_sqr_equation(m * m + 1.0, -2.0 * (e * m + c1.y), e * e + c1.y * c1.y - r1 * r1, v1, v2);
        if (roots > 0) {
            out1.x = m * v1 + k;
            out1.y = v1;
            out2.x = m * v2 + k;
            out2.y = v2;
        }
        return roots;
    }
    // Otherwise the chord is y = m x + k.
    const double m = (c1.x - c2.x) / dy;
    const double k = (r1 * r1 - r2 * r2 + c2.x * c2.x - c1.x * c1.x + c2.y * c2.y - c1.y * c1.y) / (2.0 * dy);
    const double e = c1.y - k;
    const int roots =
        sol_sqr_equation(m * m + 1.0, -2.0 * (e * m + c1.x), e * e + c1.x * c1.x - r1 * r1, v1, v2);
    if (roots > 0) {
        out1.x = v1;
        out1.y = m * v1 + k;
        out2.x = v2;
        out2.y = m * v2 + k;
    }
    return roots;
}

int CGeomFunc3d::get_nearestpoint_index(const CGeomPoint3d* points, int n, const CGeomPoint3d& p)
{
    double best = GeomConst::kBoxStart;
    int index = -1;
    for (int i = 0; i < n; ++i) {
        const double dist = points[i].distanceTo(p);
        // Of equally near points the last one wins, and an empty list keeps the index at -1.
        if (dist <= best) {
            best = dist;
            index = i;
        }
    }
    return index;
}

int CGeomFunc3d::is_equal_angles(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b)) return 0;
    auto normalise = [](double v) {
        // fmod keeps the sign, so a negative rest is raised by a turn: -1/2 pi becomes 3/2 pi. A
        // value just short of a full turn is folded to 0 so that it matches 0.
        v = std::fmod(v, kTwoPi);
        if (v < 0.0) v += kTwoPi;
        if (nearZero(v - kTwoPi)) v = 0.0;
        return v;
    };
    return nearZero(normalise(a) - normalise(b)) ? 1 : 0;
}

// Adds up the signed angles under which p sees the edges. A full turn either way means inside, so
// neither the order of the corners nor the sense of the normal matters. From the centre of a
// square four right angles make 2 pi; from outside they cancel to 0.
int CGeomFunc3d::is_inside(const CGeomPoint3d* points, int n, const CGeomVector3d& normal,
                           const CGeomPoint3d& p, int excludeBoundary)
{
    if (n <= 1) return 0;
    double sum = 0.0;
    // The vector from p to a corner, and its length, serve both edges that meet there.
    CGeomVector3d va = points[0] - p;
    double la = va.length();
    for (int i = 1; i <= n; ++i) {
        const CGeomPoint3d& b = points[i == n ? 0 : i];
        const CGeomVector3d vb = b - p;
        const double lb = vb.length();
        const double edge = b.distanceTo(points[i - 1]);
        // p is on the edge when going through it makes no detour. This comes before angleTo
        // because a p on a corner gives a zero vector, which has no angle.
        if (nearZero(la + lb - edge)) return excludeBoundary ? 0 : 1;
        const double angle = va.angleTo(vb, la, lb);
        if (va.crossProduct(vb).dotProduct(normal) > 0.0)
            sum += angle;
        else
            sum -= angle;
        va = vb;
        la = lb;
    }
    return nearZero(sum - kTwoPi) || nearZero(sum + kTwoPi) ? 1 : 0;
}

int CGeomFunc3d::is_inside_facing_z(const CGeomPoint3d* points, int n, const CGeomPoint3d& p,
                                    int excludeBoundary)
{
    if (n <= 1) return 0;
    // The winding number: edges crossing the line y = p.y upward left of p count one way,
    // downward the other.
    int nWinding = 0;
    // An edge counts its lower end but not its upper one, so a corner level with p is not counted
    // twice. In the unit square p = (0.5, 0.5) gets +1 from the rising edge x = 1, whose cross
    // product is 0.5, and nothing from the falling edge x = 0.
    for (int i = 1; i <= n; ++i) {
        const CGeomPoint3d& a = points[i - 1];
        const CGeomPoint3d& b = points[i == n ? 0 : i];
        if (a.y <= p.y) {
            if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0.0) ++nWinding;
        } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0.0) {
            --nWinding;
        }
    }
    const bool bWound = nWinding == 1 || nWinding == -1;
    // A point on an edge answers by excludeBoundary whatever the winding, so the edges need
    // asking only where that answer differs from the winding's.
    if (bWound != (excludeBoundary != 0)) return bWound ? 1 : 0;
    // An edge whose ends p sees at a right or sharp angle has la + lb - |ab| of at least
    // min(la, lb) / 2: with both ends farther than kClear and the lengths small enough for their
    // rounding to stay far below the tolerance, is_inside's boundary test cannot hold there, and
    // the square roots are spared.
    const double kClear2 = 16.0 * GeomConst::kFixedEps * GeomConst::kFixedEps;
    // A squared length of 1e16 is a length of 1e8, where neighbouring doubles are about 1.5e-8
    // apart.
    const double kMaxLength2 = 1e16;
    CGeomVector3d va = points[0] - p;
    double la2 = va.lengthSqrd();
    for (int i = 1; i <= n; ++i) {
        const CGeomPoint3d& a = points[i - 1];
        const CGeomPoint3d& b = points[i == n ? 0 : i];
        const CGeomVector3d vb = b - p;
        const double lb2 = vb.lengthSqrd();
        const double sum2 = la2 + lb2;
        const bool bClear =
            la2 > kClear2 && lb2 > kClear2 && sum2 < kMaxLength2 && va.dotProduct(vb) >= 1e-15 * sum2;
        // Otherwise on an edge by is_inside's own measure.
        if (!bClear && nearZero(std::sqrt(la2) + std::sqrt(lb2) - b.distanceTo(a)))
            return excludeBoundary ? 0 : 1;
        va = vb;
        la2 = lb2;
    }
    return bWound ? 1 : 0;
}

int CGeomFunc3d::is_onbound(const CGeomPoint3d* points, int n, CGeomPoint3d& p, double tol)
{
    // Zero selects the shared tolerance, so it cannot be used to ask for an exact test.
    if (tol == 0.0) tol = g_fTolerance;
    for (int i = 0; i < n; ++i) {
        // The last point is joined back to the first, so the caller need not repeat it.
        const CGeomLineSeg3d edge(points[i], points[i + 1 < n ? i + 1 : 0]);
        if (edge.isOn(p, tol)) return 1;
    }
    return 0;
}

int CGeomFunc3d::is_point_on_segment(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& p)
{
    // The threshold bounds the detour through p, not its sideways distance: beside the middle of a
    // segment of length 2, a point 0.0005 off adds about 2.5e-7 and still counts.
    return nearZero(a.distanceTo(b) - (a.distanceTo(p) + b.distanceTo(p))) ? 1 : 0;
}

int CGeomFunc3d::line_interval_intersect(const CGeomLine3d& line, const CGeomPoint3d& a,
                                         const CGeomPoint3d& b, CGeomPoint3d& out)
{
    const CGeomLine3d through(a, b);
    if (!line.intersectWith(through, out, g_fTolerance)) return 0;
    // A crossing beyond a or b answers 0, although out already holds it by then.
    return CGeomLineSeg3d(a, b).isOn(out, g_fTolerance) ? 1 : 0;
}
