// Connector bodies: the dispatch by shape, the round and oval profiles, the rectangular styles, the
// wall loop and the scaling about the connector's origin.

#include <gtest/gtest.h>

#include "GeomConnDuct.h"
#include "GeomConnTestUtil.h"
#include "GeomNodeType.h"
#include "GeomTestUtil.h"
#include "StateGuard.h"

#include <cmath>

namespace {

// The defaults describe wall 0 with no inset and a reach of 1. In the ring and band styles the
// inset i moves the profile inward and the part beyond the wall is B - i, but not less than zero;
// the expected numbers below follow from that.
CGeomConnDuct profiled(int nShape, double w, double h, int nStyle, double i = 0, double A = 0, double B = 1)
{
    CGeomConnDuct c = makeConn(nShape, w, h);
    c.m_nProfile[0] = nStyle;
    c.m_fInset[0] = i;
    c.m_fProfileA[0] = A;
    c.m_fProfileB[0] = B;
    return c;
}

CGeomPoint3d corner(const CGeomShell& s, int nFace, int nCorner)
{
    // A face holds indices into the shared point array, so the lookup takes two steps. Comparing
    // the indices instead of the points tells whether two faces share a vertex.
    return s.m_aPoints[s.m_aFaces[nFace].m_aLoop[nCorner]];
}

double radius(const CGeomPoint3d& p)
{
    return std::hypot(p.x, p.y);
}

int disabledEdges(const CGeomShell& s)
{
    int n = 0;
    // A disabled edge keeps its place in the array with a negative first point, so the array
    // length alone does not tell how many edges are in use.
    for (int i = 0; i < s.m_aEdges.length(); ++i) n += s.m_aEdges[i].m_nPoint1 < 0 ? 1 : 0;
    return n;
}

// Sine and cosine of 22.5 degrees, the tilt of the slanted flaps in styles 2 and 3.
const double kSin = 0.3826834323650898;
const double kCos = 0.9238795325112867;

}  // namespace

TEST(GeomConnDuctShell, DispatchByShape)
{
    CGeomConnDuct none = profiled(kGeomNodeNone, 10, 0, 1);
    // The point is put in beforehand to show that a refused build still clears the old mesh.
    none.addPoint(CGeomPoint3d(1, 1, 1), 0);
    EXPECT_EQ(0, none.CreateShell());
    EXPECT_TRUE(none.isEmpty());

    for (int nShape : {kGeomNodeRect, kGeomNodeRound, kGeomNodeOval}) {
        CGeomConnDuct c = profiled(nShape, 20, 10, 1);
        ASSERT_EQ(1, c.CreateShell()) << "shape " << nShape;
        const int nFaces = c.m_aFaces.length();
        EXPECT_GT(nFaces, 0);
        // A second build replaces the first.
        ASSERT_EQ(1, c.CreateShell());
        EXPECT_EQ(nFaces, c.m_aFaces.length());
    }
}

TEST(GeomConnDuctShell, RoundRingAndBand)
{
    CGeomConnDuct ring = profiled(kGeomNodeRound, 10, 0, 1);
    ASSERT_EQ(1, ring.CreateShell());
    // There are 24 steps of 15 degrees. Neighbours share their vertices, which gives 24 on the
    // inner and 24 on the outer circle. Each step adds an outer and an inner arc, hence 48 edges;
    // the radial lines between the steps get none.
    EXPECT_EQ(24, ring.m_aFaces.length());
    EXPECT_EQ(48, ring.m_aPoints.length());
    ASSERT_EQ(48, ring.m_aEdges.length());
    for (int i = 0; i < 48; ++i) EXPECT_EQ(kEdgeSharp, ring.m_aEdges[i].m_cKind1);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(0.0, ring.m_aPoints[i].z);
    EXPECT_NEAR(5.0, radius(corner(ring, 0, 0)), 1e-12);
    EXPECT_NEAR(6.0, radius(corner(ring, 0, 1)), 1e-12);
    expectNear(CGeomPoint3d(5, 0, 0), corner(ring, 0, 0));
    // Steps turn clockwise seen from +Z.
    EXPECT_LT(corner(ring, 0, 3).y, 0.0);
    expectNear(CGeomVector3d(0, 0, -1), ring.m_aFaces[0].m_vNormal);
    // The outer arc first, then the inner one.
    EXPECT_EQ(ring.m_aFaces[0].m_aLoop[1], ring.m_aEdges[0].m_nPoint1);
    EXPECT_EQ(ring.m_aFaces[0].m_aLoop[2], ring.m_aEdges[0].m_nPoint2);
    EXPECT_EQ(ring.m_aFaces[0].m_aLoop[0], ring.m_aEdges[1].m_nPoint1);
    EXPECT_EQ(ring.m_aFaces[0].m_aLoop[3], ring.m_aEdges[1].m_nPoint2);

    CGeomConnDuct band = profiled(kGeomNodeRound, 10, 0, 2);
    ASSERT_EQ(1, band.CreateShell());
    EXPECT_EQ(24, band.m_aFaces.length());
    EXPECT_EQ(5.0, radius(corner(band, 0, 0)));
    // The far end of the band is narrower by 5e-7, so the radii differ although the band looks
    // straight. Its normals are still expected to be horizontal.
    EXPECT_NEAR(5.0 - 5e-7, radius(corner(band, 0, 1)), 1e-12);
    EXPECT_NE(radius(corner(band, 0, 0)), radius(corner(band, 0, 1)));
    EXPECT_EQ(1.0, corner(band, 0, 1).z);
    for (int j : {0, 1, 23}) {
        // A normal points outward at the middle of its step. Step j runs from -15j to -15(j + 1)
        // degrees, so step 1 faces -22.5 and step 23 faces -352.5, which is the same as 7.5.
        const double q = (-7.5 - 15.0 * j) * kTestPi / 180;
        expectNear(CGeomVector3d(std::cos(q), std::sin(q), 0), band.m_aFaces[j].m_vNormal, 1e-12);
    }
    for (int i = 0; i < band.m_aEdges.length(); ++i) EXPECT_EQ(kEdgeSmooth, band.m_aEdges[i].m_cKind1);
}

TEST(GeomConnDuctShell, RoundInsetBeyondTheReach)
{
    // Inset 2 with a reach of 1: the ring runs from 3 to 5, the band has no length.
    CGeomConnDuct ring = profiled(kGeomNodeRound, 10, 0, 1, 2);
    ASSERT_EQ(1, ring.CreateShell());
    // The inner radius is 5 - 2 = 3. The part beyond the wall would be 1 - 2 = -1 and is held at
    // zero, so the ring ends at the wall radius 5 and the band below collapses to z = 0.
    EXPECT_NEAR(3.0, radius(corner(ring, 0, 0)), 1e-12);
    EXPECT_NEAR(5.0, radius(corner(ring, 0, 1)), 1e-12);
    CGeomConnDuct band = profiled(kGeomNodeRound, 10, 0, 2, 2);
    ASSERT_EQ(1, band.CreateShell());
    EXPECT_EQ(0.0, corner(band, 0, 1).z);
}

TEST(GeomConnDuctShell, VerticesScaleAboutTheOrigin)
{
    MeasureGuard guard;
    CGeomConnDuct c = profiled(kGeomNodeRound, 10, 0, 2);
    c.m_ptOrigin = CGeomPoint3d(100, 200, 300);
    ASSERT_EQ(1, c.CreateShell());
    // The copy has to be taken before the second build, which replaces the mesh in c.
    const CGeomConnDuct atOne(c);
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    ASSERT_EQ(1, c.CreateShell());
    expectNear(CGeomPoint3d(100, 200, 300), c.m_ptOrigin);
    ASSERT_EQ(atOne.m_aPoints.length(), c.m_aPoints.length());
    for (int i = 0; i < c.m_aPoints.length(); ++i) {
        const CGeomVector3d v1 = atOne.m_aPoints[i] - c.m_ptOrigin;
        // The offset from the origin is what grows by 25.4, while the origin stays where it was.
        // Scaling the whole coordinate would move the body away from its connector.
        expectNear(v1 * 25.4, c.m_aPoints[i] - c.m_ptOrigin, 1e-9);
    }

    // The recessed frame's 1e-5 scales with the rest.
    CGeomConnDuct r = profiled(kGeomNodeRect, 20, 10, 7, 0.5, 2, 3);
    ASSERT_EQ(1, r.CreateShell());
    // In millimeters the frame and the band lie 25.4 * 1e-5 = 0.000254 apart, far more than the
    // tolerance, so an unscaled offset would fail here.
    EXPECT_NEAR(25.4 * (-2 + 1e-5), corner(r, 0, 0).z, 1e-9);
    EXPECT_NEAR(25.4 * -2, corner(r, 1, 0).z, 1e-9);
}

TEST(GeomConnDuctShell, WallLoopByNameAndStyle)
{
    // An unnamed wall builds nothing, accessories included.
    CGeomConnDuct c = profiled(kGeomNodeRound, 10, 0, 1);
    c.m_strName[0].Empty();
    c.m_aAcc[0].append(makeFrame(1));
    ASSERT_EQ(1, c.CreateShell());
    EXPECT_TRUE(c.isEmpty());
    EXPECT_TRUE(c.m_aAcc[0][0].isEmpty());

    // Wall 1: widened by the gap, with its own inset and profile.
    CGeomConnDuct d = profiled(kGeomNodeRound, 10, 0, 0);
    d.setInsulationGap(1);
    d.m_strName[1] = L"W1";
    d.m_nProfile[1] = 1;
    d.m_fInset[1] = 0.5;
    d.m_fProfileB[1] = 2;
    d.m_aLink[1].append(makeSleeve(0, 1, 0));
    ASSERT_EQ(1, d.CreateShell());
    // Wall 1 has radius 5 + 1 = 6. The inset of 0.5 puts the inner edge at 5.5, and the reach of 2
    // - 0.5 = 1.5 puts the outer one at 7.5. Face 0 belongs to wall 1 because wall 0, with style
    // 0, adds no faces.
    EXPECT_NEAR(5.5, radius(corner(d, 0, 0)), 1e-12);
    EXPECT_NEAR(7.5, radius(corner(d, 0, 1)), 1e-12);
    EXPECT_EQ(24, d.m_aLink[1][0].m_aFaces.length());

    // An unknown round style leaves the wall out and still answers 1; an oval one answers 0.
    CGeomConnDuct r = profiled(kGeomNodeRound, 10, 0, 5);
    r.m_aAcc[0].append(makeFrame(1));
    EXPECT_EQ(1, r.CreateShell());
    EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(r.m_aAcc[0][0].isEmpty());
    CGeomConnDuct o = profiled(kGeomNodeOval, 20, 10, 5);
    EXPECT_EQ(0, o.CreateShell());

    // The first item body that fails ends the build; the wall's profile stays.
    CGeomConnDuct f = profiled(kGeomNodeRound, 10, 0, 1);
    CGeomConnAcc bad;
    bad.m_nKind = 768;
    f.m_aAcc[0].append(bad);
    f.m_strName[1] = L"W1";
    f.m_nProfile[1] = 1;
    f.m_fProfileB[1] = 3;
    EXPECT_EQ(0, f.CreateShell());
    // Accessories are built after the profile of their wall, so the 24 faces of wall 0 are already
    // there when the bad one fails. If the loop had gone on to wall 1, there would be 48.
    EXPECT_EQ(24, f.m_aFaces.length());
}

TEST(GeomConnDuctShell, OvalProfiles)
{
    CGeomConnDuct c = profiled(kGeomNodeOval, 20, 10, 1);
    ASSERT_EQ(1, c.CreateShell());
    // Two flat strips come first, then 24 curved steps. The centres lie at (20 - 10) / 2 = 5 on
    // either side. Steps run clockwise from +X: step 6 starts at -90 degrees about the left
    // centre, step 18 at -270 about the right one, and step 23 closes the ring at (10, 0, 0).
    EXPECT_EQ(26, c.m_aFaces.length());
    expectNear(CGeomPoint3d(5, 5, 0), corner(c, 0, 0));
    expectNear(CGeomPoint3d(-5, 6, 0), corner(c, 0, 2));
    expectNear(CGeomPoint3d(-5, -5, 0), corner(c, 1, 0));
    expectNear(CGeomPoint3d(5, -6, 0), corner(c, 1, 2));
    // Step 0 round +5, step 6 round -5.
    expectNear(CGeomPoint3d(10, 0, 0), corner(c, 2, 0));
    expectNear(CGeomPoint3d(-5, -5, 0), corner(c, 2 + 6, 0), 1e-12);
    expectNear(CGeomPoint3d(5, 5, 0), corner(c, 2 + 18, 0), 1e-12);
    expectNear(CGeomPoint3d(10, 0, 0), corner(c, 2 + 23, 3), 1e-12);

    CGeomConnDuct b = profiled(kGeomNodeOval, 20, 10, 2, 1, 0, 2);
    ASSERT_EQ(1, b.CreateShell());
    // r = 5 - 1, e = 2 - 1.
    expectNear(CGeomPoint3d(5, 4, 0), corner(b, 0, 0));
    expectNear(CGeomPoint3d(5, 4, 1), corner(b, 0, 1));
    expectNear(CGeomVector3d::kYAxis, b.m_aFaces[0].m_vNormal);
    expectNear(CGeomVector3d(0, -1, 0), b.m_aFaces[1].m_vNormal);
}

TEST(GeomConnDuctShell, RectangularFlatFrame)
{
    for (int nStyle : {1, 4, 5}) {
        CGeomConnDuct c = profiled(kGeomNodeRect, 20, 10, nStyle);
        ASSERT_EQ(1, c.CreateShell()) << "style " << nStyle;
        // The strips share the 4 inner corners, and each adds 2 outer points of its own, 4 + 8 =
        // 12. They meet at corners and not along an edge, so none of the 4 * 4 = 16 edges is
        // shared.
        EXPECT_EQ(12, c.m_aPoints.length());
        EXPECT_EQ(4, c.m_aFaces.length());
        ASSERT_EQ(16, c.m_aEdges.length());
        EXPECT_EQ(0, disabledEdges(c));
        for (int i = 0; i < 16; ++i) EXPECT_EQ(kEdgeSharp, c.m_aEdges[i].m_cKind1);
        expectNear(CGeomPoint3d(-10, 5, 0), corner(c, 0, 0));
        expectNear(CGeomPoint3d(10, 6, 0), corner(c, 0, 2));
        expectNear(CGeomPoint3d(10, 5, 0), corner(c, 1, 0));
        expectNear(CGeomPoint3d(11, -5, 0), corner(c, 1, 2));
        expectNear(CGeomVector3d(0, 0, -1), c.m_aFaces[2].m_vNormal);
        // The corner squares stay open: no vertex at (11, 6).
        for (int i = 0; i < c.m_aPoints.length(); ++i)
            EXPECT_FALSE(c.m_aPoints[i].isEqualTo(CGeomPoint3d(11, 6, 0), 1e-6));
    }

    // Double wall: wall 1 round the outline 22 by 12 less its own inset.
    CGeomConnDuct d = profiled(kGeomNodeRect, 20, 10, 0);
    d.setInsulationGap(1);
    d.m_strName[1] = L"W1";
    d.m_nProfile[1] = 1;
    d.m_fInset[1] = 0.5;
    d.m_fProfileB[1] = 1;
    ASSERT_EQ(1, d.CreateShell());
    // The outline 22 by 12 has half sizes 11 and 6. Less the inset of 0.5 they give 10.5 and 5.5,
    // and the outer edge lies at 6 + (1 - 0.5) = 6.5.
    expectNear(CGeomPoint3d(-10.5, 5.5, 0), corner(d, 0, 0));
    expectNear(CGeomPoint3d(10.5, 6.5, 0), corner(d, 0, 2));
}

TEST(GeomConnDuctShell, RectangularMitredFrameDisablesItsMitres)
{
    CGeomConnDuct c = profiled(kGeomNodeRect, 20, 10, 6);
    ASSERT_EQ(1, c.CreateShell());
    EXPECT_EQ(4, c.m_aFaces.length());
    EXPECT_EQ(8, c.m_aPoints.length());
    // The edges are 4 outer, 4 inner and 4 mitres, each mitre shared by two faces. The mitres stay
    // in the array but are disabled. This frame runs inward, from (10, 5) to (9, 4), and faces +Z,
    // whereas the flat frame faces -Z.
    EXPECT_EQ(12, c.m_aEdges.length());
    EXPECT_EQ(4, disabledEdges(c));
    expectNear(CGeomPoint3d(9, 4, 0), corner(c, 0, 1));
    expectNear(CGeomVector3d::kZAxis, c.m_aFaces[0].m_vNormal);
}

TEST(GeomConnDuctShell, RectangularFlaps)
{
    CGeomConnDuct s8 = profiled(kGeomNodeRect, 20, 10, 8);
    ASSERT_EQ(1, s8.CreateShell());
    ASSERT_EQ(4, s8.m_aFaces.length());
    expectNear(CGeomPoint3d(-10, 5, 0), corner(s8, 0, 0));
    // The flap stands upright in the plane y = 5, and its free edge is drawn in by 1 at both ends,
    // from -10 to -9 and from 10 to 9.
    expectNear(CGeomPoint3d(-9, 5, 1), corner(s8, 0, 1));
    expectNear(CGeomPoint3d(9, 5, 1), corner(s8, 0, 2));
    expectNear(CGeomPoint3d(10, 5, 0), corner(s8, 0, 3));
    expectNear(CGeomVector3d(-1, 0, 0), s8.m_aFaces[3].m_vNormal);

    CGeomConnDuct s2 = profiled(kGeomNodeRect, 20, 10, 2);
    ASSERT_EQ(1, s2.CreateShell());
    // Style 2 tilts the flaps on the X sides outward and back to negative z, leaving those on the
    // Y sides upright; style 3 below does the reverse. The tilted flaps have normals pointing
    // inward, the upright ones outward.
    expectNear(CGeomPoint3d(10 + kSin, 4, -kCos), corner(s2, 1, 1), 1e-12);
    expectNear(CGeomPoint3d(10 + kSin, -4, -kCos), corner(s2, 1, 2), 1e-12);
    expectNear(CGeomVector3d(-kCos, 0, -kSin), s2.m_aFaces[1].m_vNormal, 1e-12);
    expectNear(CGeomVector3d(kCos, 0, -kSin), s2.m_aFaces[3].m_vNormal, 1e-12);
    expectNear(CGeomVector3d::kYAxis, s2.m_aFaces[0].m_vNormal);

    CGeomConnDuct s3 = profiled(kGeomNodeRect, 20, 10, 3);
    ASSERT_EQ(1, s3.CreateShell());
    expectNear(CGeomPoint3d(-9, 5 + kSin, -kCos), corner(s3, 0, 1), 1e-12);
    expectNear(CGeomVector3d(0, -kCos, -kSin), s3.m_aFaces[0].m_vNormal, 1e-12);
    expectNear(CGeomPoint3d(10, 4, 1), corner(s3, 1, 1));
}

TEST(GeomConnDuctShell, RectangularRecessedFrame)
{
    CGeomConnDuct c = profiled(kGeomNodeRect, 20, 10, 7, 0.5, 2, 3);
    ASSERT_EQ(1, c.CreateShell());
    ASSERT_EQ(8, c.m_aFaces.length());
    // Frame and band faces alternate, face 0 being the frame and face 1 the band of the same side.
    // The frame lies 1e-5 in front of z = -2, so its inner corners do not coincide with the start
    // of the band and cannot merge with it.
    expectNear(CGeomPoint3d(10, 5, -1.99999), corner(c, 0, 0), 1e-12);
    expectNear(CGeomPoint3d(9.5, 4.5, -1.99999), corner(c, 0, 1), 1e-12);
    expectNear(CGeomPoint3d(9.5, 4.5, -2), corner(c, 1, 0), 1e-12);
    expectNear(CGeomPoint3d(9.5, 4.5, -1), corner(c, 1, 1), 1e-12);
    expectNear(CGeomVector3d::kYAxis, c.m_aFaces[1].m_vNormal);
    // The frame's inner corners stay apart from the band's.
    EXPECT_NE(c.m_aFaces[0].m_aLoop[1], c.m_aFaces[1].m_aLoop[0]);
}

TEST(GeomConnDuctShell, RectangularFlapsWithLips)
{
    struct Case
    {
        int nStyle;
        double fLip;
    };
    for (const Case& k : {Case{10, 0.5}, Case{11, 1.0}}) {
        CGeomConnDuct c = profiled(kGeomNodeRect, 20, 10, k.nStyle, 0.5);
        ASSERT_EQ(1, c.CreateShell());
        ASSERT_EQ(8, c.m_aFaces.length());
        // Flaps on the outside outline, lips in the plane z = -1.
        expectNear(CGeomPoint3d(-10, 5, 0), corner(c, 0, 0));
        // Faces 0 to 3 are the flaps and 4 to 7 their lips. The inset of 0.5 does not move the
        // flaps, which start on the outline at (-10, 5). A lip goes outward by its width, and its
        // ends are drawn in by the same amount.
        expectNear(CGeomPoint3d(-10, 5, -1), corner(c, 4, 0));
        expectNear(CGeomPoint3d(-10 + k.fLip, 5 + k.fLip, -1), corner(c, 4, 1));
        expectNear(CGeomVector3d::kZAxis, c.m_aFaces[7].m_vNormal);
    }
}

TEST(GeomConnDuctShell, RectangularStylesWithoutABody)
{
    for (int nStyle : {9, 12, -1}) {
        CGeomConnDuct c = profiled(kGeomNodeRect, 20, 10, nStyle);
        EXPECT_EQ(0, c.CreateShell()) << "style " << nStyle;
        EXPECT_TRUE(c.m_aFaces.isEmpty());
    }
    // On wall 1 only: wall 0 and its accessories are built, the answer is 0.
    CGeomConnDuct c = profiled(kGeomNodeRect, 20, 10, 1);
    c.m_aAcc[0].append(makeFrame(1));
    c.m_strName[1] = L"W1";
    c.m_nProfile[1] = 9;
    c.m_aAcc[1].append(makeFrame(1));
    EXPECT_EQ(0, c.CreateShell());
    EXPECT_EQ(4, c.m_aFaces.length());
    EXPECT_FALSE(c.m_aAcc[0][0].isEmpty());
    // Accessories of a wall come after its profile, so the failing style on wall 1 keeps this one
    // from being built.
    EXPECT_TRUE(c.m_aAcc[1][0].isEmpty());
    // An unnamed wall is passed over whatever its style.
    c.m_strName[1].Empty();
    // With its name gone, wall 1 no longer reaches the style check, so style 9 cannot turn the
    // answer to 0.
    EXPECT_EQ(1, c.CreateShell());
}
