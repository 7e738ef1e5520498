// The primitive bodies: vertex, face and edge numbering, kinds and frames.

#include <gtest/gtest.h>

#include "GeomShell.h"
#include "GeomTestUtil.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Widens a loop's short indices to int, so that a test can compare the whole loop, order included,
// with a braced list.
std::vector<int> asVector(const AcMemArray<short>& a)
{
    return std::vector<int>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

// Enabled edges by kind pair (kind1, kind2).
std::map<std::pair<int, int>, int> kindCounts(const CGeomShell& s)
{
    // The key is an ordered pair: kinds (4, 2) and (2, 4) would be counted apart. Tests compare
    // the whole map, so an unexpected pair fails them as well as a wrong count.
    std::map<std::pair<int, int>, int> counts;
    for (int i = 0; i < s.m_aEdges.length(); ++i) {
        const CGeomEdge& e = s.m_aEdges[i];
        // A negative first vertex marks an edge as disabled while it still takes its place in
        // m_aEdges. The counts here and disabledEdges() therefore add up to the array's length.
        if (e.m_nPoint1 >= 0) ++counts[{e.m_cKind1, e.m_cKind2}];
    }
    return counts;
}

int disabledEdges(const CGeomShell& s)
{
    int n = 0;
    for (int i = 0; i < s.m_aEdges.length(); ++i) n += s.m_aEdges[i].m_nPoint1 < 0 ? 1 : 0;
    return n;
}

// Every face normal points away from the body's centre.
void expectOutwardNormals(const CGeomShell& s, const CGeomPoint3d& centre)
{
    for (int i = 0; i < s.m_aFaces.length(); ++i) {
        const CGeomFace& f = s.m_aFaces[i];
        // The sum of the corner offsets is not divided by their number, because only the sign of
        // the dot product matters. A corner listed twice, as in a closed cap loop, just weighs
        // more. The test suits convex bodies seen from a point within.
        CGeomVector3d mid;
        for (int k = 0; k < f.m_aLoop.length(); ++k) mid += s.m_aPoints[f.m_aLoop[k]] - centre;
        EXPECT_GT(f.m_vNormal.dotProduct(mid), 0.0) << "face " << i;
    }
}

}  // namespace

TEST(GeomShellPrim, BoxAboutACentre)
{
    CGeomShell s;
    // The arguments are the centre, half the width as a vector, half the height as a vector, and
    // half the depth. The corners are P ± U ± W ± V, so vertex 0 is P - U - W + V = (1 - 2, 2 -
    // 0.5, 3 + 1) = (-1, 1.5, 4).
    ASSERT_EQ(1, s.createBox(CGeomPoint3d(1, 2, 3), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 0, 1), 0.5));
    EXPECT_EQ(8, s.m_aPoints.length());
    EXPECT_EQ(6, s.m_aFaces.length());
    ASSERT_EQ(12, s.m_aEdges.length());
    // Six faces with four sides each give 24 sides. Every edge is shared by two different faces,
    // which leaves 12 edges and none with an open side.
    for (int i = 0; i < 12; ++i) {
        const CGeomEdge& e = s.m_aEdges[i];
        EXPECT_GE(e.m_nPoint1, 0);
        EXPECT_GE(e.m_nFace1, 0);
        EXPECT_GE(e.m_nFace2, 0);
        EXPECT_NE(e.m_nFace1, e.m_nFace2);
        EXPECT_EQ(1, e.m_cKind1);
        EXPECT_EQ(1, e.m_cKind2);
    }
    // Frame: origin at the centre, X along U, Z along V; W = d (Z x X) = (0, 0.5, 0).
    expectNear(CGeomPoint3d(1, 2, 3), s.m_ptOrigin);
    expectNear(CGeomVector3d(1, 0, 0), s.m_vXDir);
    expectNear(CGeomVector3d(0, 0, 1), s.m_vZDir);
    expectNear(CGeomPoint3d(-1, 1.5, 4), s.m_aPoints[0]);
    expectNear(CGeomPoint3d(3, 2.5, 4), s.m_aPoints[2]);
    expectNear(CGeomPoint3d(-1, 2.5, 2), s.m_aPoints[4]);
    expectNear(CGeomPoint3d(-1, 1.5, 2), s.m_aPoints[7]);
    // The lower vertices are numbered backwards, so vertex 7 - i lies under vertex i. Side f runs
    // f, f + 1, 6 - f, 7 - f, and side 3 wraps round to 3, 0, 7, 4.
    EXPECT_EQ((std::vector<int>{0, 1, 6, 7}), asVector(s.m_aFaces[0].m_aLoop));
    EXPECT_EQ((std::vector<int>{3, 0, 7, 4}), asVector(s.m_aFaces[3].m_aLoop));
    EXPECT_EQ((std::vector<int>{7, 6, 5, 4}), asVector(s.m_aFaces[5].m_aLoop));
    expectNear(CGeomVector3d(0, -1, 0), s.m_aFaces[0].m_vNormal, 1e-12);
    expectNear(CGeomVector3d(1, 0, 0), s.m_aFaces[1].m_vNormal, 1e-12);
    expectOutwardNormals(s, CGeomPoint3d(1, 2, 3));
    // The first edges in order: (7,0) face 0 completed by face 3, (0,1) faces 0 and 4.
    EXPECT_EQ(7, s.m_aEdges[0].m_nPoint1);
    // A face's sides are taken from the closing one on, last corner to first, so loop 0, 1, 6, 7
    // gives edge (7,0) before (0,1).
    EXPECT_EQ(0, s.m_aEdges[0].m_nPoint2);
    EXPECT_EQ(3, s.m_aEdges[0].m_nFace2);
    EXPECT_EQ(4, s.m_aEdges[1].m_nFace2);
}

TEST(GeomShellPrim, RectangularPrismFromItsBase)
{
    CGeomShell s;
    // Here the point is the centre of the base and the third argument the full height, unlike
    // createBox, which takes the centre and half the height. The body spans z = 0 to 4, so its
    // centre for the normals is (0, 0, 2).
    ASSERT_EQ(1,
              s.createRectShape(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 4), 0.5));
    EXPECT_EQ(8, s.m_aPoints.length());
    EXPECT_EQ(12, s.m_aEdges.length());
    expectNear(CGeomPoint3d(-1, -0.5, 4), s.m_aPoints[0]);
    expectNear(CGeomPoint3d(-1, 0.5, 0), s.m_aPoints[4]);
    expectNear(CGeomPoint3d(1, 0.5, 0), s.m_aPoints[5]);
    expectNear(CGeomPoint3d(1, -0.5, 0), s.m_aPoints[6]);
    expectNear(CGeomPoint3d(-1, -0.5, 0), s.m_aPoints[7]);
    expectOutwardNormals(s, CGeomPoint3d(0, 0, 2));
}

TEST(GeomShellPrim, BoxOfTwoCorners)
{
    CGeomShell s;
    // The corners differ by only 0.5e-6 in z, which counts as flat: one rectangle is made instead
    // of a box. The looser tolerance below accepts the z of either corner.
    ASSERT_EQ(1, s.createBox(CGeomPoint3d(0, 0, 1), CGeomPoint3d(4, 2, 1 + 0.5e-6)));
    EXPECT_EQ(4, s.m_aPoints.length());
    EXPECT_EQ(1, s.m_aFaces.length());
    EXPECT_EQ(4, s.m_aEdges.length());
    expectNear(CGeomPoint3d(0, 0, 1), s.m_aPoints[0], 1e-6);
    expectNear(CGeomPoint3d(4, 2, 1), s.m_aPoints[2], 1e-6);
    expectNear(CGeomVector3d(0, 0, 1), s.m_aFaces[0].m_vNormal);

    // The same mesh is filled again. Eight vertices, not twelve, show that the new body replaces
    // the old one.
    ASSERT_EQ(1, s.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 2, 6)));
    EXPECT_EQ(8, s.m_aPoints.length());
    CGeomPoint3d lo, hi;
    s.MinMaxBox(lo, hi);
    expectNear(CGeomPoint3d(0, 0, 0), lo);
    expectNear(CGeomPoint3d(4, 2, 6), hi);
}

TEST(GeomShellPrim, RoundShape)
{
    CGeomShell s;
    const CGeomPoint3d P(1, 0, 0);
    const CGeomVector3d V(0, 0, 3);
    // A step of pi/8 gives 16 segments: two rings of 16 vertices, 16 sides and 2 caps, and 16
    // edges each for the upper rim, the lower rim and the lines between them.
    ASSERT_EQ(1, s.createRoundShape(P, V, 2.0, kTestPi / 8.0, 1));
    EXPECT_EQ(32, s.m_aPoints.length());
    EXPECT_EQ(18, s.m_aFaces.length());
    EXPECT_EQ(48, s.m_aEdges.length());
    // Longitudinal lines: two side faces of kind 4; rims: a side and a cap, kinds 4 and 2.
    EXPECT_EQ((std::map<std::pair<int, int>, int>{{{4, 4}, 16}, {{4, 2}, 32}}), kindCounts(s));
    // The lower ring is stored backwards, as in the box: vertex 31 - i lies V below vertex i. Side
    // 0 is therefore 0, 1, 30, 31, and side 15 wraps to 15, 0, 31, 16.
    for (int i = 0; i < 16; ++i) expectNear(s.m_aPoints[i] - V, s.m_aPoints[31 - i], 1e-12);
    expectNear(CGeomPoint3d(3, 0, 3), s.m_aPoints[0], 1e-12);
    EXPECT_EQ((std::vector<int>{0, 1, 30, 31}), asVector(s.m_aFaces[0].m_aLoop));
    EXPECT_EQ((std::vector<int>{15, 0, 31, 16}), asVector(s.m_aFaces[15].m_aLoop));
    // Cap loops repeat their first vertex at the end, giving 17 entries for 16 corners, while side
    // loops do not. Code that walks a loop must cope with both forms.
    EXPECT_EQ(17, s.m_aFaces[16].m_aLoop.length());
    EXPECT_EQ(0, s.m_aFaces[16].m_aLoop[16]);
    EXPECT_EQ((std::vector<int>{31, 30, 29}),
              std::vector<int>(s.m_aFaces[17].m_aLoop.asArrayPtr(), s.m_aFaces[17].m_aLoop.asArrayPtr() + 3));
    EXPECT_EQ(31, s.m_aFaces[17].m_aLoop[16]);
    expectOutwardNormals(s, CGeomPoint3d(1, 0, 1.5));

    // A last argument of 0 leaves out the two caps but changes neither the vertices nor the edges.
    ASSERT_EQ(1, s.createRoundShape(P, V, 2.0, kTestPi / 8.0, 0));
    EXPECT_EQ(32, s.m_aPoints.length());
    EXPECT_EQ(16, s.m_aFaces.length());
    EXPECT_EQ(48, s.m_aEdges.length());
    // The rims still name the missing cap faces.
    EXPECT_EQ(16, s.m_aEdges[1].m_nFace2);
    // Faces run from 0 to 15 here, so 16 and 17 are out of range. Code following m_nFace2 has to
    // compare it with m_aFaces.length(); testing for -1 is not enough.
    EXPECT_EQ(17, s.m_aEdges[3].m_nFace2);
}

TEST(GeomShellPrim, ConeHasItsApexOnceForEverySegment)
{
    CGeomShell s;
    // Six segments give the numbering of the round shape with one ring shrunk to a point: 0 to 5
    // are the base ring at P + V, z = 5 - 2 = 3, and 6 to 11 all lie at the apex P.
    ASSERT_EQ(1, s.createCone(CGeomPoint3d(0, 0, 5), CGeomVector3d(0, 0, -2), 1.0, kTestPi / 3.0));
    EXPECT_EQ(12, s.m_aPoints.length());
    EXPECT_EQ(8, s.m_aFaces.length());
    EXPECT_EQ(18, s.m_aEdges.length());
    for (int i = 6; i < 12; ++i) expectNear(CGeomPoint3d(0, 0, 5), s.m_aPoints[i]);
    EXPECT_NEAR(3.0, s.m_aPoints[0].z, 1e-12);
    // Side normals stay radial.
    EXPECT_NEAR(0.0, s.m_aFaces[0].m_vNormal.z, 1e-12);
}

TEST(GeomShellPrim, StepsThatGiveNoBody)
{
    // A full turn or more leaves at most one segment. NaN fails every ordered comparison, so a
    // plain range test can let it through. A step of 1e-9 would ask for over six thousand million
    // segments, far more than the short vertex numbers can address.
    const double kSteps[] = {2.0 * kTestPi,
                             7.0,
                             -0.5,
                             0.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             1e-9};
    for (double step : kSteps) {
        CGeomShell s;
        const CGeomVector3d V(0, 0, 1);
        // The mesh starts with a box so that the first refused call is also seen to empty it,
        // rather than leave the former body in place.
        s.createBox(CGeomPoint3d::kOrigin, CGeomVector3d(1, 0, 0), V, 1.0);
        EXPECT_EQ(0, s.createRoundShape(CGeomPoint3d::kOrigin, V, 1.0, step, 1)) << step;
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(0, s.m_aFaces.length());
        EXPECT_EQ(0, s.m_aEdges.length());
        EXPECT_EQ(0, s.createCone(CGeomPoint3d::kOrigin, V, 1.0, step)) << step;
        EXPECT_EQ(0, s.createSphere(CGeomPoint3d::kOrigin, V, step)) << step;
        EXPECT_EQ(0, s.createHemisphere(CGeomPoint3d::kOrigin, V, step)) << step;
        EXPECT_EQ(0, s.createOvalShape(CGeomPoint3d::kOrigin, CGeomVector3d(2, 0, 0), V, 1.0, step)) << step;
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(0, s.m_aFaces.length());
    }
    // Two segments are not a body either.
    CGeomShell s;
    EXPECT_EQ(0, s.createRoundShape(CGeomPoint3d::kOrigin, CGeomVector3d(0, 0, 1), 1.0, kTestPi, 1));
    // The step is just over a quarter turn, about 1.581 against 1.571, so no whole step fits into
    // a quarter and the rounded ends cannot be formed.
    EXPECT_EQ(0, s.createOvalShape(CGeomPoint3d::kOrigin, CGeomVector3d(2, 0, 0), CGeomVector3d(0, 0, 1), 1.0,
                                   kTestPi / 2.0 + 0.01));
    EXPECT_TRUE(s.isEmpty());
}

TEST(GeomShellPrim, OvalShape)
{
    CGeomShell s;
    const CGeomPoint3d P(0, 0, 0);
    const CGeomVector3d U(3, 0, 0), V(0, 0, 2);
    // M = 8 / 4 = 2 steps a quarter, K = 4M + 2 = 10 outline points.
    ASSERT_EQ(1, s.createOvalShape(P, U, V, 1.0, kTestPi / 4.0));
    ASSERT_EQ(20, s.m_aPoints.length());
    EXPECT_EQ(12, s.m_aFaces.length());
    EXPECT_EQ(30, s.m_aEdges.length());
    // D = |3 - 1| X = 2X. The quarter about +D from X to Y, then the point with R = Y, the other
    // end about -D starting with the same R, its last point with R = -Y, and back to +D.
    const CGeomPoint3d expected[10] = {{3, 0, 2},
                                       {2 + std::sqrt(0.5), std::sqrt(0.5), 2},
                                       {2, 1, 2},
                                       {-2, 1, 2},
                                       {-2 - std::sqrt(0.5), std::sqrt(0.5), 2},
                                       {-3, 0, 2},
                                       {-2 - std::sqrt(0.5), -std::sqrt(0.5), 2},
                                       {-2, -1, 2},
                                       {2, -1, 2},
                                       {2 + std::sqrt(0.5), -std::sqrt(0.5), 2}};
    for (int j = 0; j < 10; ++j) {
        expectNear(expected[j], s.m_aPoints[j], 1e-12);
        // Again the lower outline runs backwards: vertex 19 - j lies V below vertex j.
        expectNear(expected[j] - V, s.m_aPoints[19 - j], 1e-12);
    }
    // Side 2 joins outline points 2 and 3, from (2, 1) to (-2, 1). It is one of the two straight
    // sides, so its normal is exactly Y.
    expectNear(CGeomVector3d(0, 1, 0), s.m_aFaces[2].m_vNormal, 1e-12);
    expectOutwardNormals(s, CGeomPoint3d(0, 0, 1));
    // Outline lines keep one face and kind 5; the lines along the sides have two faces of kind 4.
    EXPECT_EQ((std::map<std::pair<int, int>, int>{{{4, 4}, 10}, {{5, 0}, 20}}), kindCounts(s));
    EXPECT_EQ(0, disabledEdges(s));
}

TEST(GeomShellPrim, Sphere)
{
    CGeomShell s;
    const CGeomPoint3d P(1, 1, 1);
    ASSERT_EQ(1, s.createSphere(P, CGeomVector3d(0, 0, 2), kTestPi / 4.0));
    // N = 8, n = 2: 7 rings of 8 vertices, 6 bands of 8 faces.
    EXPECT_EQ(56, s.m_aPoints.length());
    EXPECT_EQ(48, s.m_aFaces.length());
    // Each pole is a whole ring of eight coinciding vertices, which keeps the numbering regular:
    // vertex k of ring r is 8r + k.
    for (int k = 0; k < 8; ++k) {
        expectNear(CGeomPoint3d(1, 1, 3), s.m_aPoints[k], 1e-12);
        expectNear(CGeomPoint3d(1, 1, -1), s.m_aPoints[48 + k], 1e-12);
        EXPECT_NEAR(1.0, s.m_aPoints[24 + k].z, 1e-12);  // the equator, ring 3
    }
    for (int i = 0; i < s.m_aPoints.length(); ++i) EXPECT_NEAR(2.0, s.m_aPoints[i].distanceTo(P), 1e-12);
    // Faces beside a pole have two corners in one place, such as 0 and 1 of face 0. A normal
    // computed from that side alone would have no length, so these faces are the ones most at risk
    // here.
    for (int i = 0; i < s.m_aFaces.length(); ++i) EXPECT_NEAR(1.0, s.m_aFaces[i].m_vNormal.length(), 1e-12);
    expectOutwardNormals(s, P);
    // No lines around the poles; 8 meridian pieces per band and 8 around each inner ring.
    EXPECT_EQ((std::map<std::pair<int, int>, int>{{{4, 4}, 88}}), kindCounts(s));
    EXPECT_EQ(88, s.m_aEdges.length());
    EXPECT_EQ((std::vector<int>{0, 1, 9, 8}), asVector(s.m_aFaces[0].m_aLoop));
}

TEST(GeomShellPrim, HemisphereHidesTheRadialLinesOfItsBase)
{
    CGeomShell s;
    ASSERT_EQ(1, s.createHemisphere(CGeomPoint3d::kOrigin, CGeomVector3d(0, 0, 1), kTestPi / 4.0));
    // Rings 0..2, the equator and 8 copies of the centre.
    EXPECT_EQ(40, s.m_aPoints.length());
    EXPECT_EQ(32, s.m_aFaces.length());
    // The flat base is built as one more band, from the equator to a ring shrunk to the centre.
    // That makes 5 rings of 8 vertices and 4 bands of 8 faces, with the base as faces 24 to 31.
    for (int k = 32; k < 40; ++k) expectNear(CGeomPoint3d::kOrigin, s.m_aPoints[k]);
    // The base's radial edges have kind 2 on both sides and equal normals: all disabled. Every
    // other edge, the rim included, has kind 4 on both sides.
    EXPECT_EQ(56, s.m_aEdges.length());
    // Four bands give 32 lines between rings and the three inner rings give 24, hence 56. Hiding
    // the base's 8 leaves 48 enabled, and since they stay in the array the other edge numbers do
    // not shift.
    EXPECT_EQ(8, disabledEdges(s));
    EXPECT_EQ((std::map<std::pair<int, int>, int>{{{4, 4}, 48}}), kindCounts(s));
    expectNear(CGeomVector3d(0, 0, -1), s.m_aFaces[31].m_vNormal, 1e-12);
}

TEST(GeomShellPrim, Arrow)
{
    CGeomShell s;
    // An arrow without length, or with a size as small as 0.5e-6 as below, leaves the mesh empty.
    s.createArrow(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 0), 1.0);
    EXPECT_TRUE(s.isEmpty());
    s.createArrow(CGeomPoint3d(0, 0, 0), CGeomVector3d(10, 0, 0), 0.5e-6);
    EXPECT_TRUE(s.isEmpty());

    s.createArrow(CGeomPoint3d(0, 0, 0), CGeomVector3d(10, 0, 0), 1.0);
    // The six-sided head and two more vertices for the shaft.
    ASSERT_EQ(14, s.m_aPoints.length());
    EXPECT_EQ(9, s.m_aFaces.length());
    EXPECT_EQ(18, s.m_aEdges.length());
    expectNear(CGeomPoint3d(10, 0, 0), s.m_aPoints[6]);
    // The head is as long as the size argument: its base ring lies at x = 10 - 1 = 9 and its tip
    // vertices, 6 to 11, at the arrow's end.
    EXPECT_NEAR(9.0, s.m_aPoints[0].x, 1e-12);
    expectNear(CGeomPoint3d(0, 0, 0), s.m_aPoints[12]);
    expectNear(CGeomPoint3d(10, 0, 0), s.m_aPoints[13]);
    // The shaft is a face without area that runs to and fro between the arrow's ends, and it adds
    // no edges to the head's 18. Its corners lie on one line and define no normal, so the stored
    // one, pointing back along the arrow, cannot be recomputed from the loop.
    EXPECT_EQ((std::vector<int>{13, 12, 13, 12}), asVector(s.m_aFaces[8].m_aLoop));
    expectNear(CGeomVector3d(-1, 0, 0), s.m_aFaces[8].m_vNormal);
}

TEST(GeomShellPrim, Plane)
{
    CGeomShell s;
    ASSERT_EQ(1, s.createPlane(CGeomPoint3d(0, 0, 2), CGeomVector3d(0, 3, 0), CGeomVector3d(0, 0, 1)));
    // U and V are half sides, so corner 0 is P - U - V = (0, -3, 2 - 1). The normal is U x V: Y x
    // Z = X.
    expectNear(CGeomPoint3d(0, -3, 1), s.m_aPoints[0]);
    expectNear(CGeomPoint3d(0, -3, 3), s.m_aPoints[3]);
    expectNear(CGeomVector3d(1, 0, 0), s.m_vZDir);
    expectNear(CGeomVector3d(0, 1, 0), s.m_vXDir);
    expectNear(CGeomVector3d(1, 0, 0), s.m_aFaces[0].m_vNormal);
    ASSERT_EQ(4, s.m_aEdges.length());
    // Here the closing side 3-0 comes last, whereas the box's first edge is the closing side of
    // its first face. With a single face, the second face stays -1.
    EXPECT_EQ(3, s.m_aEdges[3].m_nPoint1);
    EXPECT_EQ(0, s.m_aEdges[3].m_nPoint2);
    EXPECT_EQ(-1, s.m_aEdges[3].m_nFace2);
}
