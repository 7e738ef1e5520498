/*
 * Tests the geometry helpers of CGeomFunc3d: outline points of rectangles, arcs and ovals,
 * centres, a quadratic solver, circle intersections, angle comparison and point-in-polygon
 * queries. The outline tests share the frame kC, kN and kD, in which u points to -X, so expected
 * points look mirrored at first sight. Several of the others run a table of cases through one
 * call. The two polygon queries are also compared with each other on generated loops, where
 * is_inside gives the expected answer for is_inside_facing_z.
 */
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomRay3d.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

const double kPi = kTestPi;
const CGeomPoint3d kC(0, 0, 0);
const CGeomVector3d kN(0, 0, 1);
const CGeomVector3d kD(0, 1, 0);  // u = n x d = -X

}  // namespace

TEST(GeomFunc3dOutline, RectSideWithInnerPointsAndEnds)
{
    AcMemArray<CGeomPoint3d> out;
    // Side 0 of a 4 x 2 rectangle runs along +u = -X at +d: from (2, 1) to (-2, 1).
    EXPECT_EQ(3, CGeomFunc3d::GetRectSidePoints(kC, kN, kD, 4, 2, 0, 3, 1, 1, out));
    // The width 4 lies along u and the height 2 along d, so the corners are 2 and 1 away from the
    // centre. Three points cut the side into two steps of 2.
    ASSERT_EQ(3, out.length());
    expectNear(CGeomPoint3d(2, 1, 0), out[0]);
    expectNear(CGeomPoint3d(0, 1, 0), out[1]);
    expectNear(CGeomPoint3d(-2, 1, 0), out[2]);

    // Without the ends only the inner points are appended, after what was there.
    EXPECT_EQ(2, CGeomFunc3d::GetRectSidePoints(kC, kN, kD, 4, 2, 1, 4, 0, 0, out));
    // Side 1 goes down from (-2,1) to (-2,-1). Four points make steps of 2/3, which puts the two
    // inner ones at y = 1/3 and -1/3. The return value counts the 2 new points, while the array
    // now holds 3 + 2 = 5.
    ASSERT_EQ(5, out.length());
    expectNear(CGeomPoint3d(-2, 1.0 / 3.0, 0), out[3]);
    expectNear(CGeomPoint3d(-2, -1.0 / 3.0, 0), out[4]);
}

TEST(GeomFunc3dOutline, WholeRectangleIsClosedWhateverTheFlags)
{
    AcMemArray<CGeomPoint3d> out;
    out.append(CGeomPoint3d(9, 9, 9));  // emptied first
    // Side 7 is none of the four sides, so the whole outline is made. Unlike a single side, it
    // replaces the content of the array. The two zero flags would drop the ends of a single side
    // but have no effect here.
    CGeomFunc3d::GetRectSidePoints(kC, kN, kD, 4, 2, 7, 2, 0, 0, out);
    ASSERT_EQ(5, out.length());
    const CGeomPoint3d corners[5] = {{2, 1, 0}, {-2, 1, 0}, {-2, -1, 0}, {2, -1, 0}, {2, 1, 0}};
    for (int i = 0; i < 5; ++i) expectNear(corners[i], out[i]);

    CGeomFunc3d::GetRectSidePoints(kC, kN, kD, 4, 2, -1, 5, 0, 0, out);
    // Each side gives its start and inner points, 5 - 1 = 4 of them, because its end is the start
    // of the next side. The last 1 is the point that closes the loop, 17 in all.
    EXPECT_EQ(4 * (5 - 1) + 1, out.length());
}

TEST(GeomFunc3dOutline, RoundSideRaisesTheEndPastTheStart)
{
    AcMemArray<CGeomPoint3d> out;
    // 3pi/2 to pi/2 runs through 2pi: the middle point lies at angle 2pi, i.e. on +d.
    EXPECT_EQ(3, CGeomFunc3d::GetRoundSidePoints(kC, kN, kD, 2, 3 * kPi / 2, kPi / 2, 3, 1, 1, out));
    // The end pi/2 is raised by one turn to 5pi/2, so the arc spans pi and not -pi.
    ASSERT_EQ(3, out.length());
    expectNear(CGeomPoint3d(2, 0, 0), out[0], 1e-9);  // d turned by 3pi/2 about +Z
    expectNear(CGeomPoint3d(0, 2, 0), out[1], 1e-9);
    expectNear(CGeomPoint3d(-2, 0, 0), out[2], 1e-9);  // a quarter turn reaches c + r u
}

TEST(GeomFunc3dOutline, RoundSideRejectsNonFiniteAndSurvivesHugeAngles)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AcMemArray<CGeomPoint3d> out;
    EXPECT_EQ(0, CGeomFunc3d::GetRoundSidePoints(kC, kN, kD, 1, inf, 0, 5, 1, 1, out));
    EXPECT_EQ(0, CGeomFunc3d::GetRoundSidePoints(kC, kN, kD, 1, 0, nan, 5, 1, 1, out));
    // A refused call must leave the array as it was.
    EXPECT_EQ(0, out.length());

    // A start angle far above the end: the end is raised in one step, not turn by turn.
    EXPECT_EQ(2, CGeomFunc3d::GetRoundSidePoints(kC, kN, kD, 1, 1e12, 0, 2, 1, 1, out));
    // Near 1e12 neighbouring doubles are about 1.2e-4 apart, so the position along the circle is
    // no longer exact. Only the distance from the centre is checked.
    ASSERT_EQ(2, out.length());
    EXPECT_NEAR(1.0, out[0].asVector().length(), 1e-9);
    EXPECT_NEAR(1.0, out[1].asVector().length(), 1e-9);
}

TEST(GeomFunc3dOutline, OvalOfEqualSidesIsACircleWithZeroStraights)
{
    AcMemArray<CGeomPoint3d> out;
    // Side 99 asks for the whole outline. The point count 2 applies to the straight sides, while
    // the half circles get their own finer division.
    CGeomFunc3d::GetOvalSidePoints(kC, kN, kD, 2, 2, 99, 2, 1, 1, out);
    // Straight sides of 2 points each (start only) and half circles of 9 (8 + the closing end).
    ASSERT_EQ(1 + 8 + 1 + 9, out.length());
    // The straight sides have length 0 here, so their points fall on the circle of radius 1 as
    // well.
    for (int i = 0; i < out.length(); ++i) EXPECT_NEAR(1.0, out[i].asVector().length(), 1e-9) << i;
    expectNear(out[0], out[out.length() - 1], 1e-9);
}

TEST(GeomFunc3dOutline, OvalSidesSitOnTheirCentres)
{
    AcMemArray<CGeomPoint3d> out;
    // w 6, h 2: straight sides of length 4, half circles of radius 1 about (-2,0) (at +u) and (2,0).
    EXPECT_EQ(9, CGeomFunc3d::GetOvalSidePoints(kC, kN, kD, 6, 2, 1, 2, 1, 1, out));
    // Nine points divide the half circle into 8 steps of 22.5 degrees, so index 4 is its middle,
    // the outermost point at x = -2 - 1 = -3.
    expectNear(CGeomPoint3d(-2, 1, 0), out[0], 1e-9);
    expectNear(CGeomPoint3d(-3, 0, 0), out[4], 1e-9);
    expectNear(CGeomPoint3d(-2, -1, 0), out[8], 1e-9);
    // A single side is appended, so the array is emptied for the indexes below to start at 0.
    out.setLogicalLength(0);
    EXPECT_EQ(2, CGeomFunc3d::GetOvalSidePoints(kC, kN, kD, 6, 2, 2, 2, 1, 1, out));
    expectNear(CGeomPoint3d(-2, -1, 0), out[0]);
    expectNear(CGeomPoint3d(2, -1, 0), out[1]);
}

TEST(GeomFunc3dCentre, CentresOfPointsAndOfNone)
{
    AcMemArray<CGeomPoint3d> pts;
    // With no points both centres answer the origin, so callers get a finite point and not the
    // result of a division by zero.
    expectNear(CGeomPoint3d(0, 0, 0), CGeomFunc3d::GetCentreGeom(pts));
    expectNear(CGeomPoint3d(0, 0, 0), CGeomFunc3d::GetCentreMass(pts));
    pts.append(CGeomPoint3d(0, 0, 0));
    pts.append(CGeomPoint3d(1, 0, 0));
    pts.append(CGeomPoint3d(8, 6, 3));
    // The middle of the bounding box: 8/2, 6/2 and 3/2. The point at x = 1 has no influence.
    expectNear(CGeomPoint3d(4, 3, 1.5), CGeomFunc3d::GetCentreGeom(pts));
    // The average of the points: (0+1+8)/3 = 3, 6/3 = 2 and 3/3 = 1.
    expectNear(CGeomPoint3d(3, 2, 1), CGeomFunc3d::GetCentreMass(pts));
}

TEST(GeomFunc3dSolver, QuadraticCases)
{
    struct Case
    {
        double a, b, c;
        int roots;
        // A single root is expected in both outputs. With two roots, the one with the plus sign
        // before the square root comes first. For -1, 3, -2 that is (-3+1)/(-2) = 1, then
        // (-3-1)/(-2) = 2, so a negative a reverses the order.
        double x1, x2;
    } const cases[] = {
        {1, -2, 1, 1, 1, 1},                           // double root
        {0, 2, -4, 1, 2, 2},                           // linear
        {1, 0, 1, 0, 0, 0},                            // no real root
        {0, 0, 5, 0, 0, 0},                            // no equation
        {1, -3, 2, 2, 2, 1},                           // the larger root first for a > 0
        {-1, 3, -2, 2, 1, 2}, {1e-7, 2, -4, 1, 2, 2},  // a below the tolerance counts as 0
    };
    for (const Case& c : cases) {
        // No case has -99 as a root, so finding it afterwards proves that the solver did not
        // write.
        double x1 = -99, x2 = -99;
        EXPECT_EQ(c.roots, CGeomFunc3d::sol_sqr_equation(c.a, c.b, c.c, x1, x2))
            << c.a << " " << c.b << " " << c.c;
        if (c.roots > 0) {
            EXPECT_NEAR(c.x1, x1, 1e-12);
            EXPECT_NEAR(c.x2, x2, 1e-12);
        } else {
            EXPECT_EQ(-99, x1);  // outputs untouched
            EXPECT_EQ(-99, x2);
        }
    }
}

TEST(GeomFunc3dCircles, CircleIntersections)
{
    struct Case
    {
        CGeomPoint3d c1;
        double r1;
        CGeomPoint3d c2;
        double r2;
        int n;
        CGeomPoint3d p1, p2;
    } const cases[] = {
        {{0, 0, 5}, 1, {2, 0, 7}, 1, 1, {1, 0, 0}, {1, 0, 0}},  // touching, z dropped
        {{0, 0, 0}, 1, {0, 2, 0}, 1, 1, {0, 1, 0}, {0, 1, 0}},  // touching, one above the other
        {{0, 0, 0}, 2, {2, 0, 0}, 2, 2, {1, -std::sqrt(3.0), 0}, {1, std::sqrt(3.0), 0}},
        {{0, 0, 0}, 1, {5, 0, 0}, 1, 0, {}, {}},  // apart
        {{1, 1, 0}, 1, {1, 1, 0}, 2, 0, {}, {}},  // concentric
    };
    for (const Case& c : cases) {
        // Starting at 9 makes the z checks below meaningful: z must be set to 0 even when the
        // circles do not meet.
        CGeomPoint3d o1(9, 9, 9), o2(9, 9, 9);
        ASSERT_EQ(c.n, CGeomFunc3d::circle_circle_intersect(c.c1, c.r1, c.c2, c.r2, o1, o2));
        EXPECT_EQ(0.0, o1.z);
        EXPECT_EQ(0.0, o2.z);
        // Without an intersection x and y of the outputs are not pinned.
        if (c.n == 0) continue;
        // Either order of the two points.
        const bool direct = o1.isEqualTo(c.p1, 1e-9) && o2.isEqualTo(c.p2, 1e-9);
        const bool swapped = o1.isEqualTo(c.p2, 1e-9) && o2.isEqualTo(c.p1, 1e-9);
        EXPECT_TRUE(direct || swapped) << o1.x << "," << o1.y << " " << o2.x << "," << o2.y;
    }
}

TEST(GeomFunc3dSearch, NearestPointPrefersTheLastOfEquals)
{
    const CGeomPoint3d pts[3] = {{-1, 0, 0}, {5, 5, 5}, {1, 0, 0}};
    // Points 0 and 2 are both at distance 1, and the later index wins.
    EXPECT_EQ(2, CGeomFunc3d::get_nearestpoint_index(pts, 3, CGeomPoint3d(0, 0, 0)));
    EXPECT_EQ(1, CGeomFunc3d::get_nearestpoint_index(pts, 3, CGeomPoint3d(5, 5, 4)));
    // An empty set has no nearest point and answers -1.
    EXPECT_EQ(-1, CGeomFunc3d::get_nearestpoint_index(pts, 0, CGeomPoint3d(0, 0, 0)));
}

TEST(GeomFunc3dAngles, EqualAngles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double a, b;
        int equal;
    } const cases[] = {
        {0, 2 * kPi, 1},     {-kPi / 2, 3 * kPi / 2, 1},
        {kPi, -kPi, 1},      {1e-7, 2 * kPi - 1e-7, 1},  // both sides of a whole turn
        {101 * kPi, kPi, 1},                             // many turns, normalised in one step
        {0, kPi, 0},         {0.5, 0.5 + 1e-5, 0},
        {nan, nan, 0},       {inf, 0, 0},
        {1e300, 1e300, 1},  // huge but finite: still answers
    };
    // The table brackets the tolerance: 1e-7 and 2pi - 1e-7 differ by 2e-7 after wrapping and are
    // equal, while a difference of 1e-5 is not. 101pi is 50 whole turns plus pi.
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, CGeomFunc3d::is_equal_angles(c.a, c.b)) << c.a << " " << c.b;
}

TEST(GeomFunc3dPolygon, InsideWithAndWithoutTheBoundary)
{
    const CGeomPoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const CGeomPoint3d reversed[4] = {{0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}};
    struct Case
    {
        CGeomPoint3d p;
        int inside;    // excludeBoundary 0
        int strictly;  // excludeBoundary 1
    } const cases[] = {
        {{1, 1, 0}, 1, 1}, {{3, 1, 0}, 0, 0}, {{2, 1, 0}, 1, 0},  // on an edge
        {{0, 1, 0}, 1, 0},                                        // on the closing edge
        {{0, 0, 0}, 1, 0},                                        // a corner
    };
    for (const Case& c : cases) {
        // Both corner orders are tried, and the two calls use opposite normals. Neither may change
        // the answer.
        for (const CGeomPoint3d* poly : {square, reversed}) {
            EXPECT_EQ(c.inside, CGeomFunc3d::is_inside(poly, 4, CGeomVector3d(0, 0, 1), c.p, 0))
                << c.p.x << "," << c.p.y;
            EXPECT_EQ(c.strictly, CGeomFunc3d::is_inside(poly, 4, CGeomVector3d(0, 0, -1), c.p, 1))
                << c.p.x << "," << c.p.y;
        }
    }
    // One corner makes no polygon, so the answer is 0 even for a point that coincides with it.
    EXPECT_EQ(0, CGeomFunc3d::is_inside(square, 1, CGeomVector3d(0, 0, 1), CGeomPoint3d(0, 0, 0), 0));
}

// The winding form answers as the angle sum for points on the plane of a flat polygon that faces
// +z: convex, star-shaped and crossing loops (a pentagram winds twice around its middle) in a
// tilted plane, either way round, with points inside, outside, on and just off the edges.
TEST(GeomFunc3dPolygon, InsideFacingZAnswersAsTheAngleSum)
{
    const CGeomVector3d normal = CGeomVector3d(0.3, -0.2, 1.0).normal(1e-12);
    // Perpendicular to the normal, as 1.0 * 0.3 - 0.3 * 1.0 = 0. Together with v it spans the
    // tilted plane, so onPlane takes plain 2D coordinates.
    const CGeomVector3d u = CGeomVector3d(1.0, 0.0, -0.3).normal(1e-12);
    const CGeomVector3d v = normal.crossProduct(u).normal(1e-12);
    const CGeomPoint3d origin(5.0, -3.0, 2.0);
    auto onPlane = [&](double a, double b) { return origin + u * a + v * b; };

    // A fixed seed keeps a failing case repeatable from run to run.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<CGeomPoint3d>> polygons;
    for (int k = 0; k < 12; ++k) {  // star-shaped loops of 3 to 14 corners
        std::vector<CGeomPoint3d> poly;
        const int n = 3 + k;
        for (int i = 0; i < n; ++i) {
            // Each corner stays in the first half of its 1/n sector, so the angles keep rising.
            // Even for n = 3 the gap between neighbours stays below 1.5 * 120 = 180 degrees, so
            // the loop goes once around the local origin. The radius varies between 0.5 and 2.
            const double angle = 2.0 * kPi * (i + 0.5 * unit(rng)) / n, r = 0.5 + 1.5 * unit(rng);
            poly.push_back(onPlane(r * std::cos(angle), r * std::sin(angle)));
        }
        polygons.push_back(poly);
    }
    // The bow tie crosses itself at (1,1), and its two halves turn in opposite directions.
    std::vector<CGeomPoint3d> star, bowTie = {onPlane(0, 0), onPlane(2, 2), onPlane(2, 0), onPlane(0, 2)};
    // Steps of 144 degrees visit the five tips in 720 degrees, which is two turns around the
    // middle.
    for (int i = 0; i < 5; ++i)
        star.push_back(onPlane(2.0 * std::cos(4.0 * kPi * i / 5), 2.0 * std::sin(4.0 * kPi * i / 5)));
    polygons.push_back(star);
    polygons.push_back(bowTie);
    // The count is taken before the loop, because the body appends to the same vector. Testing
    // against the live size would never end.
    for (size_t k = 0, nGiven = polygons.size(); k < nGiven; ++k)
        polygons.push_back(std::vector<CGeomPoint3d>(polygons[k].rbegin(), polygons[k].rend()));

    // These counters guard against a hollow pass: agreement means little if nearly all points were
    // inside, or outside, or none lay on a boundary.
    int nInside = 0, nBoundary = 0, nChecked = 0;
    for (const std::vector<CGeomPoint3d>& poly : polygons) {
        const int n = static_cast<int>(poly.size());
        std::vector<CGeomPoint3d> points;
        points.push_back(onPlane(0, 0));
        for (int i = 0; i < 60; ++i) points.push_back(onPlane(4.0 * unit(rng) - 2.0, 4.0 * unit(rng) - 2.0));
        for (int i = 0; i < n; ++i) {
            const CGeomPoint3d& a = poly[static_cast<size_t>(i)];
            const CGeomPoint3d& b = poly[static_cast<size_t>((i + 1) % n)];
            // Lies in the plane, perpendicular to the edge and of unit length, so the offsets
            // below are true distances to either side of it.
            const CGeomVector3d across = normal.crossProduct(b - a).normal(1e-12);
            const CGeomPoint3d mid = a + (b - a) * unit(rng);
            points.push_back(a);
            points.push_back(mid);
            for (double off : {-1e-5, -1e-7, 1e-7, 1e-5}) points.push_back(mid + across * off);
        }
        for (const CGeomPoint3d& p : points) {
            for (int ex = 0; ex < 2; ++ex) {
                const int expected = CGeomFunc3d::is_inside(poly.data(), n, normal, p, ex);
                // Takes no normal, and relies on the polygon's plane facing +z, as the normal
                // chosen above does.
                ASSERT_EQ(expected, CGeomFunc3d::is_inside_facing_z(poly.data(), n, p, ex))
                    << "corners " << n << ", point " << p.x << "," << p.y << "," << p.z << ", ex " << ex;
                ++nChecked;
                nInside += expected;
            }
            // Counts the points for which excluding the boundary changes the answer, that is,
            // those treated as lying on it.
            nBoundary += CGeomFunc3d::is_inside(poly.data(), n, normal, p, 0) !=
                         CGeomFunc3d::is_inside(poly.data(), n, normal, p, 1);
        }
    }
    // The cases reach each answer.
    EXPECT_GT(nInside, nChecked / 8);
    EXPECT_LT(nInside, nChecked - nChecked / 8);
    EXPECT_GT(nBoundary, 100);
    const CGeomPoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    EXPECT_EQ(0, CGeomFunc3d::is_inside_facing_z(square, 1, CGeomPoint3d(0, 0, 0), 0));
    EXPECT_EQ(0, CGeomFunc3d::is_inside_facing_z(square, 0, CGeomPoint3d(1, 1, 0), 0));
}

TEST(GeomFunc3dPolygon, OnBoundAndOnSegment)
{
    const CGeomPoint3d square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // near is 1e-3 away from the bottom edge: a tolerance of 0 misses it and 1e-2 accepts it.
    // onClosing lies on the edge from the last corner back to the first, which must be tested too.
    CGeomPoint3d onClosing(0, 1, 0), inside(1, 1, 0), near(1, 1e-3, 0);
    EXPECT_EQ(1, CGeomFunc3d::is_onbound(square, 4, onClosing, 0));
    EXPECT_EQ(0, CGeomFunc3d::is_onbound(square, 4, inside, 0));
    EXPECT_EQ(0, CGeomFunc3d::is_onbound(square, 4, near, 0));
    EXPECT_EQ(1, CGeomFunc3d::is_onbound(square, 4, near, 1e-2));

    EXPECT_EQ(1, CGeomFunc3d::is_point_on_segment(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0),
                                                  CGeomPoint3d(1, 0, 0)));
    // On the same straight line, but 1 beyond the end of the segment.
    EXPECT_EQ(0, CGeomFunc3d::is_point_on_segment(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0),
                                                  CGeomPoint3d(3, 0, 0)));
}

TEST(GeomFunc3dPolygon, LineMeetsIntervalOnlyWhereBothReach)
{
    const CGeomPoint3d a(0, -1, 0), b(0, 1, 0);
    CGeomPoint3d out;
    EXPECT_EQ(1, CGeomFunc3d::line_interval_intersect(
                     CGeomLine3d(CGeomPoint3d(-5, 0.5, 0), CGeomPoint3d(-4, 0.5, 0)), a, b, out));
    expectNear(CGeomPoint3d(0, 0.5, 0), out, 1e-9);
    // Beyond the interval.
    EXPECT_EQ(0, CGeomFunc3d::line_interval_intersect(
                     CGeomLine3d(CGeomPoint3d(-5, 3, 0), CGeomPoint3d(-4, 3, 0)), a, b, out));
    // A segment given as the line must itself reach the point.
    EXPECT_EQ(0, CGeomFunc3d::line_interval_intersect(
                     CGeomLineSeg3d(CGeomPoint3d(-5, 0, 0), CGeomPoint3d(-4, 0, 0)), a, b, out));
    // The same two points as the segment above, but a ray runs on past the second one and reaches
    // the interval at (0,0,0).
    EXPECT_EQ(1, CGeomFunc3d::line_interval_intersect(
                     CGeomRay3d(CGeomPoint3d(-5, 0, 0), CGeomPoint3d(-4, 0, 0)), a, b, out));
}
