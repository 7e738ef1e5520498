#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPoint2d.h"
#include "GeomPoint3d.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

// Arrays of these are handed on as runs of doubles and copied bitwise.
static_assert(sizeof(CGeomPoint3d) == 3 * sizeof(double), "point layout");
static_assert(sizeof(CGeomVector3d) == 3 * sizeof(double), "vector layout");
static_assert(sizeof(CGeomPoint2d) == 2 * sizeof(double), "2D point layout");
static_assert(sizeof(CGeomVector2d) == 2 * sizeof(double), "2D vector layout");
static_assert(std::is_trivially_copyable<CGeomPoint3d>::value, "bitwise copy");
static_assert(std::is_trivially_copyable<CGeomVector3d>::value, "bitwise copy");

namespace {

const double kPi = kTestPi;

}  // namespace

TEST(GeomTolerance, GlobalToleranceIsOneMillionth)
{
    EXPECT_EQ(1e-6, CGeomFunc3d::g_fTolerance);
}

// Points and vectors compare strictly per component; a zero tolerance
// therefore rejects even identical values.
TEST(GeomTolerance, PointsAndVectorsCompareStrictlyPerComponent)
{
    struct Case
    {
        double dx, dy, dz, tol;
        bool equal;
    } const cases[] = {
        {1e-6, 0, 0, 1e-6, false},              // exactly the tolerance on x
        {0, -1e-6, 0, 1e-6, false},             // exactly the tolerance on y, other sign
        {0, 0, 1e-6, 1e-6, false},              // exactly the tolerance on z
        {0.9e-6, -0.9e-6, 0.9e-6, 1e-6, true},  // inside on every axis: a box, not a sphere
        {0, 0, 0, 0.0, false},                  // identical, zero tolerance
        {0.5, 0, 0, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz << " tol " << c.tol);
        const CGeomPoint3d p(0, 0, 0), q(c.dx, c.dy, c.dz);
        EXPECT_EQ(c.equal, p.isEqualTo(q, c.tol));
        EXPECT_EQ(c.equal, q.asVector().isEqualTo(p.asVector(), c.tol));
        EXPECT_EQ(c.equal, CGeomPoint2d(0, 0).isEqualTo(CGeomPoint2d(c.dx, c.dy + c.dz), c.tol));
        EXPECT_EQ(c.equal, CGeomVector2d(c.dx, c.dy + c.dz).isEqualTo(CGeomVector2d(0, 0), c.tol));
    }
    // The operators use the global tolerance.
    EXPECT_TRUE(CGeomPoint3d(1, 2, 3) == CGeomPoint3d(1 + 0.5e-6, 2, 3));
    EXPECT_TRUE(CGeomVector3d(0, 0, 0) != CGeomVector3d(0, 0, 1e-6));
    EXPECT_FALSE(CGeomPoint2d(0, 0) != CGeomPoint2d(0, 0.5e-6));
}

TEST(GeomTolerance, ZeroLengthNormalAndNormalize)
{
    EXPECT_TRUE(CGeomVector3d(3, 4, 0).isZeroLength(5.0));  // length exactly the tolerance
    EXPECT_FALSE(CGeomVector3d(3, 4, 0).isZeroLength(4.999));
    EXPECT_TRUE(CGeomVector2d(3, 4).isZeroLength(5.0));

    const CGeomVector3d shortV(1e-7, 0, 0);
    EXPECT_EQ(1e-7, CGeomVector3d(shortV).normalize(1e-6).x);  // left unchanged
    expectNear(CGeomVector3d::kZero, shortV.normal(1e-6), 0.0);
    expectNear(CGeomVector3d(0.6, 0.8, 0), CGeomVector3d(3, 4, 0).normal(1e-6));
    EXPECT_NEAR(0.8, CGeomVector2d(3, 4).normalize(1e-6).y, 1e-15);

    // A zero vector with a zero tolerance must not become NaN.
    const CGeomVector3d n = CGeomVector3d::kZero.normal(0.0);
    EXPECT_EQ(0.0, n.lengthSqrd());
    EXPECT_EQ(0.0, CGeomVector3d(0, 0, 0).normalize(0.0).lengthSqrd());
    EXPECT_EQ(0.0, CGeomVector2d(0, 0).normal(0.0).lengthSqrd());
}

TEST(GeomTolerance, ParallelCodirectionalPerpendicular)
{
    const CGeomVector3d x(1, 0, 0);
    EXPECT_TRUE(x.isParallelTo(CGeomVector3d(-2, 0, 0), 1e-6));
    EXPECT_FALSE(x.isCodirectionalTo(CGeomVector3d(-2, 0, 0), 1e-6));
    EXPECT_TRUE(x.isCodirectionalTo(CGeomVector3d(2, 0.5e-6, 0), 1e-6));
    // The raw cross product is compared, so long vectors need a larger tolerance.
    EXPECT_FALSE(CGeomVector3d(100, 0, 0).isParallelTo(CGeomVector3d(100, 0.01, 0), 1e-6));
    EXPECT_TRUE(CGeomVector3d(100, 0, 0).isParallelTo(CGeomVector3d(100, 0.01, 0), 1.0001));
    EXPECT_FALSE(x.isParallelTo(CGeomVector3d(1, 1e-6, 0), 1e-6));  // cross product exactly at the tolerance
    EXPECT_TRUE(x.isPerpendicularTo(CGeomVector3d(0.5e-6, 1, 0), 1e-6));
    EXPECT_FALSE(x.isPerpendicularTo(CGeomVector3d(1e-6, 1, 0), 1e-6));
}

TEST(GeomVector, PerpVectorSwitchesAtOneSixtyFourth)
{
    struct Case
    {
        CGeomVector3d v, perp;
    } const cases[] = {
        {{0.01, 0.01, 1}, {1, 0, -0.01}},
        {{0.02, 0, 1}, {0, 0.02, 0}},
        {{0.015625, 0, 1}, {0, 0.015625, 0}},   // |x| = 1/64 is not below the limit
        {{0, -0.015625, 1}, {0.015625, 0, 0}},  // |y| = 1/64 neither
        {{0.0156249, -0.0156249, 2}, {2, 0, -0.0156249}},
        {{0, 0, 1}, {1, 0, 0}},
        {{1, 2, 3}, {-2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
        const CGeomVector3d p = c.v.perpVector();
        expectNear(c.perp, p, 0.0);
        EXPECT_NEAR(0.0, p.dotProduct(c.v), 1e-15);
    }
    const CGeomVector2d p2 = CGeomVector2d(2, 3).perpVector();
    EXPECT_EQ(-3.0, p2.x);
    EXPECT_EQ(2.0, p2.y);
}

TEST(GeomVector, AngleTo)
{
    const CGeomVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_NEAR(kPi / 2, x.angleTo(y), 1e-15);
    EXPECT_NEAR(kPi, x.angleTo(-x * 3), 1e-15);
    EXPECT_EQ(0.0, x.angleTo(CGeomVector3d(0, 0.9e-6, 0)));  // too short to have a direction
    EXPECT_EQ(0.0, CGeomVector3d(0, 0, 0).angleTo(y));
    // With a reference axis the angle runs counter-clockwise about it, 0..2pi.
    EXPECT_NEAR(3 * kPi / 2, x.angleTo(-y, z), 1e-15);
    EXPECT_NEAR(kPi / 2, x.angleTo(-y, -z), 1e-15);
    EXPECT_NEAR(kPi / 2, x.angleTo(y, z), 1e-15);

    EXPECT_NEAR(kPi / 4, CGeomVector2d(1, 0).angleTo(CGeomVector2d(2, 2)), 1e-15);
    EXPECT_EQ(0.0, CGeomVector2d(1, 0).angleTo(CGeomVector2d(0, 0)));
}

TEST(GeomVector, RotateByIsRightHandedAboutTheNormalisedAxis)
{
    struct Case
    {
        CGeomVector3d v, axis;
        double angle;
        CGeomVector3d expected;
    } const cases[] = {
        {{1, 0, 0}, {0, 0, 1}, kPi / 2, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 7}, kPi / 2, {0, 1, 0}},  // axis length does not matter
        {{0, 1, 0}, {1, 0, 0}, kPi / 2, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, kPi / 2, {0, 0, -1}},
        {{1, 0, 0}, {1, 1, 1}, 2 * kPi / 3, {0, 1, 0}},  // cycles the axes
        {{2, 0, 5}, {0, 0, 0}, kPi / 2, {0, 2, 5}},      // no axis: about world Z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis.x << " " << c.axis.y << " " << c.axis.z);
        CGeomVector3d v(c.v);
        v.rotateBy(c.angle, c.axis);
        expectNear(c.expected, v);
    }
    CGeomVector2d v2(1, 0);
    v2.rotateBy(kPi / 2);
    EXPECT_NEAR(0.0, v2.x, 1e-15);
    EXPECT_NEAR(1.0, v2.y, 1e-15);
}

TEST(GeomPoint, RotateByAboutALineThroughTheCentre)
{
    const CGeomPoint3d c(1, 2, 3);
    struct Case
    {
        CGeomPoint3d p;
        CGeomVector3d axis;
        double angle;
        CGeomPoint3d expected;
    } const cases[] = {
        {{2, 2, 3}, {0, 0, 1}, kPi / 2, {1, 3, 3}},
        {{2, 2, 3}, {0, 0, 4}, kPi / 2, {1, 3, 3}},  // a non-unit axis turns, not scales
        {{1, 3, 3}, {1, 0, 0}, kPi / 2, {1, 2, 4}},  // on the X axis itself
        {{1, 3, 3}, {-2, 0, 0}, kPi / 2, {1, 2, 2}},
        {{2, 2, 3}, {1, 1, 1}, 2 * kPi / 3, {1, 3, 3}},
        {{5, 6, 7}, {0, 0, 0}, kPi / 2, {5, 6, 7}},  // no axis: unchanged
        {{1, 2, 9}, {0, 1, 0}, 1.0, {1 + 6 * std::sin(1.0), 2, 3 + 6 * std::cos(1.0)}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.axis.x << " " << t.axis.y << " " << t.axis.z);
        CGeomPoint3d p(t.p);
        p.rotateBy(t.angle, t.axis, c);
        expectNear(t.expected, p, 1e-12);
    }
}

// The point's own rotation and the rotation matrix are two routes to one turn.
TEST(GeomPoint, RotateByAgreesWithTheRotationMatrix)
{
    const CGeomVector3d axes[] = {{0.3, -0.4, 0.5}, {0, 0.2, -1}, {-1, 0.001, 0}, {0.5, 0.5, 0}};
    const CGeomPoint3d centre(-1, 4, 2), p(3, -2, 7);
    for (const CGeomVector3d& a : axes) {
        for (double angle : {0.7, -2.5, kPi}) {
            SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z << " angle " << angle);
            CGeomPoint3d q(p);
            q.rotateBy(angle, a, centre);
            expectNear(CGeomMatrix3d::rotation(angle, a, centre) * p, q, 1e-12);
            EXPECT_NEAR(p.distanceTo(centre), q.distanceTo(centre), 1e-12);
        }
    }
}

TEST(GeomVector, SnapAngleLandsOnSixteenthsOfPi)
{
    struct Case
    {
        double angle, snapped;
    } const cases[] = {
        {0.2, kPi / 16},  // must not end near 0.2037
        {0.3, kPi / 8},  {-0.2, -kPi / 16}, {kPi / 2 + 0.05, kPi / 2}, {3.0, kPi * 15 / 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const CGeomVector3d v(2 * std::cos(c.angle), 2 * std::sin(c.angle), 0);
        const CGeomVector3d s = v.snapAngle(CGeomVector3d::kXAxis);
        expectNear(CGeomVector3d(2 * std::cos(c.snapped), 2 * std::sin(c.snapped), 0), s, 1e-12);
    }
    // In another plane: the turn stays in the plane of the vector and the reference.
    const CGeomVector3d ref(0, 0, 3);
    const CGeomVector3d v(0, std::sin(0.2), std::cos(0.2));
    expectNear(CGeomVector3d(0, std::sin(kPi / 16), std::cos(kPi / 16)), v.snapAngle(ref), 1e-12);
    // Parallel to a reference along Z: nothing to snap about, unchanged.
    expectNear(CGeomVector3d(0, 0, -5), CGeomVector3d(0, 0, -5).snapAngle(ref), 0.0);
}

TEST(GeomVector, ProjectAndOrthoProject)
{
    const CGeomVector3d n(0, 0, 1);
    expectNear(CGeomVector3d(1, 2, 0), CGeomVector3d(1, 2, 3).orthoProject(n));
    // Along w onto the plane normal to n.
    const CGeomVector3d p = CGeomVector3d(1, 0, 1).project(n, CGeomVector3d(0, 0, 1));
    EXPECT_NEAR(0.0, p.z, 1e-15);
    expectNear(CGeomVector3d(0.5, 0, 0), p);
    // A direction inside the plane cannot carry the vector onto it.
    expectNear(CGeomVector3d::kZero, CGeomVector3d(1, 0, 0).project(n, CGeomVector3d(1, 1, 0)), 0.0);
}

TEST(GeomPoint, ArithmeticMaxMinAndMiddle)
{
    CGeomPoint3d p(1, 5, -2);
    p.setToMax(CGeomPoint3d(3, 0, -1));
    expectNear(CGeomPoint3d(3, 5, -1), p, 0.0);
    p.setToMin(CGeomPoint3d(0, 9, -4));
    expectNear(CGeomPoint3d(0, 5, -4), p, 0.0);
    expectNear(CGeomPoint3d(1, 2, 3), CGeomPoint3d::middle(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 4, 6)),
               0.0);
    const CGeomVector3d d = CGeomPoint3d(4, 6, 8) - CGeomPoint3d(1, 2, 3);
    expectNear(CGeomVector3d(3, 4, 5), d, 0.0);
    EXPECT_EQ(std::sqrt(50.0), CGeomPoint3d(1, 2, 3).distanceTo(CGeomPoint3d(4, 6, 8)));
    p[2] = 7;
    EXPECT_EQ(7.0, p.z);
    EXPECT_EQ(5.0, static_cast<const CGeomPoint3d&>(p)[1]);
    EXPECT_EQ(5.0, CGeomPoint2d(1, 1).distanceTo(CGeomPoint2d(4, 5)));
}

TEST(GeomConstants, AxesAndOrigins)
{
    expectNear(CGeomVector3d(1, 0, 0), CGeomVector3d::kXAxis, 0.0);
    expectNear(CGeomVector3d(0, 1, 0), CGeomVector3d::kYAxis, 0.0);
    expectNear(CGeomVector3d(0, 0, 1), CGeomVector3d::kZAxis, 0.0);
    expectNear(CGeomVector3d(0, 0, 0), CGeomVector3d::kZero, 0.0);
    expectNear(CGeomPoint3d(0, 0, 0), CGeomPoint3d::kOrigin, 0.0);
    EXPECT_EQ(1.0, CGeomVector2d::kXAxis.x);
    EXPECT_EQ(1.0, CGeomVector2d::kYAxis.y);
    EXPECT_EQ(0.0, CGeomVector2d::kIdentity.lengthSqrd());
    EXPECT_EQ(0.0, CGeomPoint2d::kOrigin.x + CGeomPoint2d::kOrigin.y);
}
