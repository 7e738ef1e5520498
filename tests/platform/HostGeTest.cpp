/*
 * Checks vectors, matrices and the growing array of the host geometry, and the wide string
 * formatting of acutSPrintf. The array test is one running sequence: each step works on the
 * contents left by the step before, so its expected lengths and positions change when a step is
 * added or moved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/ge.h"
#include "host/services.h"

TEST(HostGe, VectorOperations)
{
    AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
    EXPECT_EQ(AcGeVector3d::kZAxis, x.crossProduct(y));
    EXPECT_EQ(AcGeVector3d(0, 0.6, 0.8), AcGeVector3d(0, 3, 4).normal());
    EXPECT_TRUE(AcGeVector3d(1e-12, 0, 0).isZeroLength());
    EXPECT_EQ(AcGeVector3d(), AcGeVector3d().normal());  // a zero vector stays zero
    AcGeVector3d r = x;
    r.rotateBy(M_PI / 2, AcGeVector3d::kZAxis);
    EXPECT_TRUE(r.isEqualTo(y, AcGeTol()));
    // The list holds the z axis and a vector close to it, where a perpendicular built from a cross
    // product with z would shrink towards nothing.
    for (const AcGeVector3d& v : {AcGeVector3d(0, 0, 1), AcGeVector3d(1, 2, 3), AcGeVector3d(0.001, 0, -1)})
        EXPECT_NEAR(0.0, v.perpVector().dotProduct(v), 1e-12);
}

TEST(HostGe, MatrixProductInverseAndAlignment)
{
    AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
                     AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0), AcGePoint3d(5, 0, 0));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
    AcGePoint3d p(3, -4, 7);
    EXPECT_TRUE((m.inverse() * (m * p)).isEqualTo(p));
    EXPECT_EQ(AcGePoint3d(1, 2, 3), AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) * AcGePoint3d::kOrigin);

    // From the world system to one at (10, 0, 0) turned a quarter about z.
    AcGeMatrix3d a = AcGeMatrix3d::alignCoordSys(
        AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis,
        AcGePoint3d(10, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    // (1, 0, 0) is one unit along the source x axis, so it lands one unit along the target x axis,
    // which is world y, from (10, 0, 0).
    EXPECT_TRUE((a * AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint3d(10, 1, 0)));
    AcGeMatrix3d singular;
    singular.entry[0][0] = 0;
    EXPECT_TRUE(singular.isSingular());
    // A singular matrix has no inverse and gives the identity, so a caller who must know the
    // difference has to ask isSingular() first.
    EXPECT_EQ(AcGeMatrix3d::kIdentity, singular.inverse());
}

TEST(HostGe, ArrayGrowsByItsGrowLength)
{
    AcGePoint3dArray pts(0, 8);
    for (int i = 0; i < 9; ++i) pts.append(AcGePoint3d(i, 0, 0));
    EXPECT_EQ(9, pts.length());
    // The array starts empty and grows by 8 at a time, so the ninth element takes it from 8 to 16.
    EXPECT_EQ(16, pts.physicalLength());
    pts.append(pts[0]);  // an element of the array itself
    EXPECT_EQ(AcGePoint3d(0, 0, 0), pts.last());
    pts.removeAt(0);
    EXPECT_EQ(AcGePoint3d(1, 0, 0), pts.first());
    AcGePoint3dArray copy = pts;
    EXPECT_TRUE(copy == pts);
    AcGePoint3dArray& alias = copy;
    copy = alias;  // self-assignment keeps the elements
    EXPECT_EQ(9, copy.length());
    EXPECT_EQ(3, pts.find(AcGePoint3d(4, 0, 0)));
    pts.setLogicalLength(2);
    EXPECT_EQ(2, pts.length());
    pts.append(pts);
    // The two elements are x = 1 and x = 2, and appending the array to itself gives 1, 2, 1, 2.
    EXPECT_EQ(AcGePoint3d(2, 0, 0), pts[3]);
}

TEST(HostUt, SPrintfFollowsTheWideRules)
{
    ACHAR buf[32];
    EXPECT_EQ(7, acutSPrintf(buf, L"%s=%d%%", L"abc", 42));
    EXPECT_STREQ(L"abc=42%", buf);
    acutSPrintf(buf, L"%hs|%I64d", "n", (long long)1 << 40);
    EXPECT_STREQ(L"n|1099511627776", buf);
    acutSPrintf(buf, L"%.20q*", 0, 12.5);
    EXPECT_STREQ(L"12.5", buf);
    acutSPrintf(buf, L"%.20q*", 0, 0.1);
    EXPECT_STREQ(L"0.1", buf);
    ACHAR small[4];
    // No size is passed, so the array type has to supply it. Three characters and the terminator
    // fit, and the result is the count written, not the 6 that the whole text would need.
    EXPECT_EQ(3, acutSPrintf(small, L"%s", L"abcdef"));
    EXPECT_STREQ(L"abc", small);
}
