/*
 * Checks transform matrices, the turns built from vectors, and planes against small
 * hand-computable numbers. Points are column vectors, so in a product the right-hand factor acts
 * first, and an element is addressed as (row, column) with the translation in the last column. A
 * plane is an origin and two arm ends whose cross product gives the normal, and the later tests
 * rely on that order for signs, angles and the bounded wedge. Tolerance 0.0 is used where the
 * arithmetic is expected to come out exactly, small tolerances where rounding may enter. The tests
 * share only constants, so they can run in any order.
 */
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

// Sixteen doubles and nothing else: adding a data member or a virtual function to the matrix stops
// the build here.
static_assert(sizeof(CGeomMatrix3d) == 16 * sizeof(double), "matrix layout");
static_assert(std::is_trivially_copyable<CGeomMatrix3d>::value, "bitwise copy");

namespace {

const double kPi = kTestPi;

// Relies on the default constructor giving the identity. With zero tolerance a rounding error in a
// single element makes this false, so it tells a deliberate identity from a computed near miss.
bool isIdentity(const CGeomMatrix3d& m)
{
    return m.isEqualTo(CGeomMatrix3d(), 0.0);
}

}  // namespace

TEST(GeomMatrix, ComparesInclusivelyPerElement)
{
    CGeomMatrix3d a, b;
    b(2, 3) = 1e-6;
    EXPECT_TRUE(a.isEqualTo(b, 1e-6));  // exactly the tolerance: equal, unlike points
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.isEqualTo(a, 0.0));  // identical with zero tolerance
    // One element out of tolerance is enough, and the sign of the difference does not matter. The
    // default tolerance behind == and != must therefore lie from 1e-6 up to, but not including,
    // 1.5e-6.
    b(3, 0) = -1.5e-6;
    EXPECT_FALSE(a.isEqualTo(b, 1e-6));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(isIdentity(CGeomMatrix3d::kIdentity));
}

TEST(GeomMatrix, ProductsAndTranslation)
{
    const CGeomMatrix3d t = CGeomMatrix3d::translation(CGeomVector3d(1, 2, 3));
    CGeomMatrix3d s;
    s.setToScaling(2.0, CGeomPoint3d::kOrigin);
    const CGeomPoint3d p(1, 1, 1);
    expectNear(CGeomPoint3d(3, 4, 5), (t * s) * p);  // scale first, then move
    // The other order moves (1, 1, 1) to (2, 3, 4) and then doubles it, so the translation is
    // scaled as well.
    expectNear(CGeomPoint3d(4, 6, 8), (s * t) * p);

    CGeomMatrix3d post(t), pre(t), prod;
    // post and pre start as copies of t and are changed in place: postMultBy puts s on the right,
    // preMultBy on the left. setToProduct keeps its arguments in the order written, and *= acts as
    // postMultBy.
    post.postMultBy(s);
    pre.preMultBy(s);
    prod.setToProduct(s, t);
    EXPECT_TRUE(post.isEqualTo(t * s, 0.0));
    EXPECT_TRUE(pre.isEqualTo(s * t, 0.0));
    EXPECT_TRUE(prod.isEqualTo(s * t, 0.0));
    CGeomMatrix3d op(t);
    op *= s;
    EXPECT_TRUE(op.isEqualTo(t * s, 0.0));

    expectNear(CGeomVector3d(1, 2, 3), t.translation(), 0.0);
    CGeomMatrix3d r = CGeomMatrix3d::rotation(kPi / 2, CGeomVector3d::kZAxis, CGeomPoint3d::kOrigin);
    r.setTranslation(CGeomVector3d(7, 8, 9));
    // The quarter turn takes (1, 0, 0) to (0, 1, 0) and the new translation adds (7, 8, 9). Had
    // setTranslation reset the rest, the result would be (8, 8, 9).
    expectNear(CGeomPoint3d(7, 9, 9), r * CGeomPoint3d(1, 0, 0));  // rotation part kept
    // This form compiles only while a vector converts to a matrix implicitly; making that
    // conversion explicit breaks it.
    CGeomMatrix3d fromVector = CGeomVector3d(4, 5, 6);
    EXPECT_TRUE(fromVector.isEqualTo(CGeomMatrix3d().setToTranslation(CGeomVector3d(4, 5, 6)), 0.0));
}

TEST(GeomMatrix, DeterminantTransposeAndRawValues)
{
    const double v[4][4] = {{2, 0, 0, 9}, {0, 3, 0, 9}, {1, 0, 4, 9}, {5, 5, 5, 7}};
    CGeomMatrix3d m(v);
    // 2 * 3 * 4 = 24. The determinant of all sixteen values would be -867, so the last row and
    // column clearly take no part.
    EXPECT_EQ(24.0, m.det());  // upper-left 3 x 3 only
    EXPECT_EQ(9.0, m(1, 3));
    const CGeomMatrix3d t = m.transpose();
    EXPECT_EQ(9.0, t(3, 1));
    EXPECT_EQ(5.0, t(0, 3));
    m.transposeIt();
    EXPECT_TRUE(m.isEqualTo(t, 0.0));
}

TEST(GeomMatrix, PointTransformMultipliesByTheLastDiagonalElement)
{
    CGeomMatrix3d m = CGeomMatrix3d::translation(CGeomVector3d(1, 0, 0));
    m(3, 3) = 2.0;
    m(3, 0) = 100.0;  // not used
    // The sum with the translation is (2, 2, 3), which is then multiplied by 2. Dividing by the
    // last element, as homogeneous coordinates usually do, would give (1, 1, 1.5).
    CGeomPoint3d p(1, 2, 3);
    p.transformBy(m);
    expectNear(CGeomPoint3d(4, 4, 6), p, 0.0);
    // A vector takes only the 3 x 3 part.
    CGeomMatrix3d s;
    // Scaling by 3 about (5, 5, 5) carries a translation of -10 on each axis. A point (1, 2, 3)
    // would land on (-7, -4, -1); the vector must not pick that up.
    s.setToScaling(3.0, CGeomPoint3d(5, 5, 5));
    expectNear(CGeomVector3d(3, 6, 9), s * CGeomVector3d(1, 2, 3), 0.0);
}

TEST(GeomMatrix, ScalingAndRotationAboutAPoint)
{
    const CGeomPoint3d c(1, 2, 3);
    CGeomMatrix3d s;
    s.setToScaling(3.0, c);
    expectNear(c, s * c);
    expectNear(CGeomPoint3d(4, 2, 3), s * CGeomPoint3d(2, 2, 3));

    // The axis has length 2 on purpose: the determinant of 1 below holds only if the axis length
    // does not leak into the matrix.
    const CGeomMatrix3d r = CGeomMatrix3d::rotation(kPi / 2, CGeomVector3d(0, 0, 2), c);
    expectNear(c, r * c);
    expectNear(CGeomPoint3d(1, 3, 3), r * CGeomPoint3d(2, 2, 3));  // counter-clockwise seen from +Z
    EXPECT_NEAR(1.0, r.det(), 1e-12);
}

TEST(GeomMatrix, AlignCoordSysMapsFrameOntoFrame)
{
    // Axes neither orthogonal nor of unit length.
    const CGeomPoint3d o1(1, 1, 1), o2(-3, 0, 2);
    const CGeomVector3d x1(2, 0, 0), y1(1, 1, 0), z1(0, 1, 3);
    const CGeomVector3d x2(0, 1, 0), y2(-1, 0, 0), z2(0, 0, 0.5);
    const CGeomMatrix3d m = CGeomMatrix3d::alignCoordSys(o1, x1, y1, z1, o2, x2, y2, z2);
    const double a = 0.5, b = -2, c = 3;
    // The same coordinates (a, b, c) are laid out in both frames: the source point is (0, 2, 10)
    // and must map to (-1, 0.5, 3.5).
    expectNear(o2 + x2 * a + y2 * b + z2 * c, m * (o1 + x1 * a + y1 * b + z1 * c));
    expectNear(o2, m * o1);
}

TEST(GeomMatrix, AlignCoordSysWithADegenerateFrameIsIdentity)
{
    // The origins differ, so an identity result also shows that not even the move from o to o2 is
    // applied when a frame is refused.
    const CGeomPoint3d o(1, 2, 3), o2(4, 5, 6);
    const CGeomVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case
    {
        CGeomVector3d x1, y1, z1, x2, y2, z2;
    } const cases[] = {
        {x, x, z, x, y, z},                       // two equal axes in the source frame
        {x, y, z, y, y, z},                       // ... in the target frame
        {x, y, CGeomVector3d(1, 1, 0), x, y, z},  // coplanar axes
        {x * 1e-3, y * 1e-3, z * 0.5, x, y, z},   // determinant below 1e-6
    };
    // The last row has determinant 1e-3 * 1e-3 * 0.5 = 5e-7 and is refused, although its axes are
    // orthogonal; the call after the loop has 1.1e-6 and passes. Small but sound frames can thus
    // be refused because of their scale.
    for (const Case& t : cases) {
        EXPECT_TRUE(isIdentity(CGeomMatrix3d::alignCoordSys(o, t.x1, t.y1, t.z1, o2, t.x2, t.y2, t.z2)));
    }
    // Just above the limit it aligns.
    EXPECT_FALSE(isIdentity(CGeomMatrix3d::alignCoordSys(o, x * 1e-3, y * 1e-3, z * 1.1, o2, x, y, z)));
}

TEST(GeomMatrix, RotateToCarriesTheDirection)
{
    // Opposite vectors make up half of the table because their cross product is zero and gives no
    // axis to turn about, so one has to be chosen. Lengths differ within several pairs since only
    // directions count.
    struct Case
    {
        CGeomVector3d from, to;
    } const cases[] = {
        {{0, 1, 0}, {0, -1, 0}},      {{1, 2, 0}, {-3, -6, 0}},  {{0, 0, 1}, {0, 0, -1}},
        {{0, 1, 1}, {0, -1, -1}},     {{1, 2, 3}, {-2, -4, -6}}, {{1, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, {-2, 0.5, 1}},    {{0, 0, 2}, {1, 0, 0}},    {{3, 0, 0}, {1, 0, 0}},
        {{0.3, 0, 1}, {-0.6, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << " " << c.from.y << " " << c.from.z << " -> " << c.to.x
                                        << " " << c.to.y << " " << c.to.z);
        const CGeomMatrix3d r = c.from.rotateTo(c.to);
        // Both sides are normalized because a turn keeps length: (0, 0, 2) turned towards (1, 0,
        // 0) becomes (2, 0, 0).
        expectNear(c.to.normal(1e-6), (r * c.from).normal(1e-6), 1e-12);
        EXPECT_NEAR(1.0, r.det(), 1e-12);  // a turn, not a mirror
        // The product with the transpose shows that the axes stay orthonormal and that no
        // translation has crept in.
        EXPECT_TRUE((r * r.transpose()).isEqualTo(CGeomMatrix3d::kIdentity, 1e-12));
    }
}

TEST(GeomMatrix, RotateToKnownMatrices)
{
    // Half turn about Z for opposite vectors in the XY plane.
    const CGeomMatrix3d hz = CGeomVector3d(0, 1, 0).rotateTo(CGeomVector3d(0, -1, 0));
    // A half turn about X would also carry (0, 1, 0) to (0, -1, 0), but with +1 here and -1 at (2,
    // 2). These elements pin down which axis is chosen.
    EXPECT_NEAR(-1.0, hz(0, 0), 1e-15);
    EXPECT_NEAR(-1.0, hz(1, 1), 1e-15);
    EXPECT_NEAR(1.0, hz(2, 2), 1e-15);
    // Half turn about Y for opposite vectors without a Y component.
    const CGeomMatrix3d hy = CGeomVector3d(0, 0, 1).rotateTo(CGeomVector3d(0, 0, -1));
    CGeomMatrix3d expected;
    expected(0, 0) = -1.0;
    expected(2, 2) = -1.0;
    // Zero tolerance: a half turn computed with sin(pi), about 1.2e-16 in doubles, would fail
    // here.
    EXPECT_TRUE(hy.isEqualTo(expected, 0.0));
    // Same direction, and a zero vector on either side: identity.
    EXPECT_TRUE(isIdentity(CGeomVector3d(1, 2, 3).rotateTo(CGeomVector3d(2, 4, 6))));
    EXPECT_TRUE(isIdentity(CGeomVector3d(0, 0, 1).rotateTo(CGeomVector3d(0, 0, 1))));
    EXPECT_TRUE(isIdentity(CGeomVector3d(0, 0, 0).rotateTo(CGeomVector3d(0, 0, -1))));
    EXPECT_TRUE(isIdentity(CGeomVector3d(1, 0, 0).rotateTo(CGeomVector3d(0, 0, 0))));
}

TEST(GeomPlane, ConstantsMatchTheNormalConstructor)
{
    // arm1 is listed because the normal alone does not fix it. The ZX plane's first arm points
    // along -X, and angles on that plane are measured from there.
    struct Case
    {
        const CGeomPlane& plane;
        CGeomVector3d normal, arm1;
    } const cases[] = {
        {CGeomPlane::kXYPlane, {0, 0, 1}, {1, 0, 0}},
        {CGeomPlane::kYZPlane, {1, 0, 0}, {0, 1, 0}},
        {CGeomPlane::kZXPlane, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const CGeomPlane built(CGeomPoint3d::kOrigin, c.normal);
        expectNear(built.m_ptOrigin, c.plane.m_ptOrigin, 0.0);
        expectNear(built.m_ptArm1End, c.plane.m_ptArm1End, 0.0);
        expectNear(built.m_ptArm2End, c.plane.m_ptArm2End, 0.0);
        expectNear(c.arm1, c.plane.m_ptArm1End - c.plane.m_ptOrigin, 0.0);
        expectNear(c.normal, c.plane.normal(), 0.0);
    }
}

TEST(GeomPlane, SetFromNormalKeepsArmLengths)
{
    const CGeomPoint3d o(1, 1, 1);
    const CGeomVector3d n(0, 3, 0);
    CGeomPlane raw;
    raw.set(o, n);
    // set() uses the normal as given: the first arm gets its length, 3, and the second the product
    // 3 * 3 = 9. The constructor normalizes first, so both arms have length 1. normal() is a unit
    // vector either way.
    EXPECT_NEAR(3.0, (raw.m_ptArm1End - o).length(), 1e-15);
    EXPECT_NEAR(9.0, (raw.m_ptArm2End - o).length(), 1e-15);
    const CGeomPlane unit(o, n);
    EXPECT_NEAR(1.0, (unit.m_ptArm1End - o).length(), 1e-15);
    EXPECT_NEAR(1.0, (unit.m_ptArm2End - o).length(), 1e-15);
    expectNear(CGeomVector3d(0, 1, 0), raw.normal());
    expectNear(CGeomVector3d(0, 1, 0), unit.normal());
    // The origin is the middle argument of the three-point form.
    const CGeomPlane three(CGeomPoint3d(2, 0, 0), CGeomPoint3d(1, 0, 0), CGeomPoint3d(1, 1, 0));
    expectNear(CGeomPoint3d(1, 0, 0), three.m_ptOrigin, 0.0);
    expectNear(CGeomVector3d(0, 0, 1), three.normal());
    // A degenerate plane has no normal.
    const CGeomPlane flat(CGeomPoint3d(2, 0, 0), CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
    // The arms (2, 0, 0) and (4, 0, 0) are parallel, so the result is the zero vector; code that
    // needs a direction has to check for it.
    EXPECT_EQ(0.0, flat.normal().lengthSqrd());
}

TEST(GeomPlane, DistancesProjectionsAndAngles)
{
    const CGeomPlane p(CGeomPoint3d(0, 0, 2), CGeomVector3d(0, 0, 5));
    // The normal's length of 5 does not scale the distance: -1 - 2 = -3, negative on the side the
    // normal points away from.
    EXPECT_NEAR(-3.0, p.signedDistanceTo(CGeomPoint3d(7, 7, -1)), 1e-15);
    EXPECT_NEAR(3.0, p.distanceTo(CGeomPoint3d(7, 7, -1)), 1e-15);
    expectNear(CGeomPoint3d(7, 7, 2), p.closestPointTo(CGeomPoint3d(7, 7, -1)));
    expectNear(CGeomPoint3d(7, 7, 2), CGeomPoint3d(7, 7, -1).orthoProject(p));
    // Going from z = -1 to z = 2 takes three steps of (-1, 0, 1), so x falls from 7 to 4.
    expectNear(CGeomPoint3d(4, 7, 2), CGeomPoint3d(7, 7, -1).project(p, CGeomVector3d(-1, 0, 1)));
    // Along a direction inside the plane the point stays.
    expectNear(CGeomPoint3d(7, 7, -1), CGeomPoint3d(7, 7, -1).project(p, CGeomVector3d(1, 0, 0)), 0.0);
    EXPECT_TRUE(p.isOn(CGeomPoint3d(5, 5, 2 + 0.5e-6), 1e-6));
    EXPECT_FALSE(p.isOn(CGeomPoint3d(5, 5, 2 + 2e-6), 1e-6));

    EXPECT_NEAR(kPi / 2, CGeomVector3d(0, 1, 3).angleOnPlane(CGeomPlane::kXYPlane), 1e-15);
    // The Z part is dropped and the angle runs counter-clockwise from the first arm, so -Y gives
    // 270 degrees rather than -90.
    EXPECT_NEAR(3 * kPi / 2, CGeomVector3d(0, -1, 3).angleOnPlane(CGeomPlane::kXYPlane), 1e-15);
    EXPECT_NEAR(0.0, CGeomVector3d(-2, 0, 0).angleOnPlane(CGeomPlane::kZXPlane), 1e-15);
}

TEST(GeomPlane, IntersectWithLinesHonoursTheirExtent)
{
    const CGeomPlane& xy = CGeomPlane::kXYPlane;
    CGeomPoint3d out;
    // From z = 3 to z = 1 the plane z = 0 is reached at 1.5 times the length, which a line allows
    // and a segment does not.
    EXPECT_TRUE(xy.intersectWith(CGeomLine3d(CGeomPoint3d(1, 2, 3), CGeomPoint3d(1, 2, 1)), out, 1e-6));
    expectNear(CGeomPoint3d(1, 2, 0), out);
    // The segment would cross beyond its end.
    EXPECT_FALSE(xy.intersectWith(CGeomLineSeg3d(CGeomPoint3d(1, 2, 3), CGeomPoint3d(1, 2, 1)), out, 1e-6));
    EXPECT_TRUE(xy.intersectWith(CGeomLineSeg3d(CGeomPoint3d(1, 2, 3), CGeomPoint3d(1, 2, -1)), out, 1e-6));
    // Parallel.
    EXPECT_FALSE(xy.intersectWith(CGeomLine3d(CGeomPoint3d(0, 0, 1), CGeomPoint3d(5, 0, 1)), out, 1e-6));

    // A bounded plane keeps only the wedge between its arms.
    const CGeomPlaneBnd wedge(CGeomPoint3d(1, 0, 0), CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0));
    // The crossing (5, 5, 0) lies far beyond the unit arms yet counts: the arms bound the wedge by
    // direction, not by length. The next line crosses at (-5, 5, 0), outside it.
    EXPECT_TRUE(wedge.intersectWith(CGeomLine3d(CGeomPoint3d(5, 5, 1), CGeomPoint3d(5, 5, -1)), out, 1e-6));
    EXPECT_FALSE(
        wedge.intersectWith(CGeomLine3d(CGeomPoint3d(-5, 5, 1), CGeomPoint3d(-5, 5, -1)), out, 1e-6));
}

TEST(GeomPlane, BoundedPlaneWedge)
{
    const CGeomPlaneBnd w(CGeomPoint3d(1, 0, 0), CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0));
    struct Case
    {
        CGeomPoint3d p;
        bool on;
    } const cases[] = {
        {{0, 0, 0}, true},                                                // the origin
        {{100, 50, 0}, true},                                             // beyond the arm lengths
        {{7, 0, 0}, true},                                                // on the first arm
        {{0, 3, 0}, true},                                                // on the second arm
        {{-1, 0, 0}, false},                                              // behind the first arm
        {{0, -2, 0}, false},  {{-1, 1, 0}, false}, {{1, 1, 0.1}, false},  // off the plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
        EXPECT_EQ(c.on, w.isOn(c.p, 1e-6));
    }
    CGeomPlaneBnd copy;
    // (-1, 1, 0) lies in the full plane, so only the wedge check can reject it. Assignment has to
    // keep that check working, also when called through the base class.
    copy = w;
    EXPECT_FALSE(copy.isOn(CGeomPoint3d(-1, 1, 0), 1e-6));
    EXPECT_FALSE(static_cast<const CGeomPlane&>(copy).isOn(CGeomPoint3d(-1, 1, 0), 1e-6));  // virtual
}

TEST(GeomPlane, IntersectionOfTwoPlanes)
{
    CGeomLine3d line;
    // Parallel planes give no line.
    EXPECT_FALSE(CGeomPlane::kXYPlane.intersectWith(
        CGeomPlane(CGeomPoint3d(0, 0, 4), CGeomVector3d(0, 0, -1)), line, 1e-6));

    struct Case
    {
        CGeomPlane a, b;
    } const cases[] = {
        {CGeomPlane(CGeomPoint3d(1, 0, 0), CGeomVector3d(1, 0, 0)),
         CGeomPlane(CGeomPoint3d(0, 2, 0), CGeomVector3d(0, 1, 0))},
        // The line lies in z = 5: the first choice of third row is singular.
        {CGeomPlane(CGeomPoint3d(0, 0, 5), CGeomVector3d(0, 0, 1)),
         CGeomPlane(CGeomPoint3d(1, 0, 0), CGeomVector3d(1, 0, 0))},
        // ... and in z = 5, y = 3: two choices are singular.
        {CGeomPlane(CGeomPoint3d(0, 0, 5), CGeomVector3d(0, 0, 1)),
         CGeomPlane(CGeomPoint3d(0, 3, 0), CGeomVector3d(0, 1, 0))},
        {CGeomPlane(CGeomPoint3d(1, 2, 3), CGeomVector3d(1, 1, 1)),
         CGeomPlane(CGeomPoint3d(-1, 0, 4), CGeomVector3d(0, -2, 1))},
    };
    for (const Case& c : cases) {
        // ASSERT rather than EXPECT, since after a failure line would not hold a result for this
        // case.
        ASSERT_TRUE(c.a.intersectWith(c.b, line, 1e-6));
        for (const CGeomPoint3d& p : {line.m_ptStart, line.m_ptEnd}) {
            EXPECT_NEAR(0.0, c.a.signedDistanceTo(p), 1e-12);
            EXPECT_NEAR(0.0, c.b.signedDistanceTo(p), 1e-12);
        }
        // The end points are one cross product of the unit normals apart, so their distance is the
        // sine of the angle between the planes: 1 for the perpendicular pairs, about 0.966 for the
        // last. Swapping the planes reverses the expected direction.
        expectNear(c.a.normal().crossProduct(c.b.normal()), line.m_ptEnd - line.m_ptStart);
    }
}
