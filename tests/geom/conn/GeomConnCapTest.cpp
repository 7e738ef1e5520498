// Lids on free ends, the sides of the insulation gap and the trim behind a recessed frame.

#include <gtest/gtest.h>

#include "GeomConnDuct.h"
#include "GeomConnTestUtil.h"
#include "GeomConst.h"
#include "GeomDrawSide.h"
#include "GeomNodeType.h"
#include "GeomTestUtil.h"
#include "StateGuard.h"

#include <algorithm>
#include <cmath>

namespace {

// A mesh whose box is 30 by 12 by 9.
CGeomShell boxMesh()
{
    CGeomShell s;
    // The top of the box lies at z = 0, where the lids start. The box brings 8 points, 12 edges
    // and 6 faces, so the first face of a lid has index 6.
    s.createBox(CGeomPoint3d(-15, -6, -9), CGeomPoint3d(15, 6, 0));
    return s;
}

// The outline of a face, as points.
std::vector<CGeomPoint3d> outline(const CGeomShell& s, int nFace)
{
    std::vector<CGeomPoint3d> pts;
    const CGeomFace& f = s.m_aFaces[nFace];
    for (int i = 0; i < f.m_aLoop.length(); ++i) pts.push_back(s.m_aPoints[f.m_aLoop[i]]);
    return pts;
}

double maxZ(const std::vector<CGeomPoint3d>& pts)
{
    // An empty outline yields minus infinity, which would pass any upper bound, so the trim test
    // sorts out empty loops before it calls this.
    double z = -HUGE_VAL;
    for (const CGeomPoint3d& p : pts) z = std::max(z, p.z);
    return z;
}

// Style 7 is the recessed frame and fA0 the depth at which it sits behind the end. Wall 1 gets the
// style as well when fA1 is above zero; otherwise its profile stays as makeConn left it.
CGeomConnDuct recessed(double fA0, double fA1 = 0.0)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 10, 10);
    c.m_nProfile[0] = 7;
    c.m_fProfileA[0] = fA0;
    if (fA1 > 0.0) {
        c.m_nProfile[1] = 7;
        c.m_fProfileA[1] = fA1;
    }
    return c;
}

// A box from z = -10 to z = 0.
CGeomShell deepBox()
{
    CGeomShell s;
    // A depth of 10 leaves room for the deepest cut made below, at z = -5.0005, so a cut crosses
    // the four sides and spares the bottom.
    s.createBox(CGeomPoint3d(-5, -5, -10), CGeomPoint3d(5, 5, 0));
    return s;
}

}  // namespace

TEST(GeomConnCap, RectangularLidAtScaleOneAndScaled)
{
    MeasureGuard measure;
    const CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    struct Case
    {
        VrexDb::LengthValue nUnit;
        double S;
    };
    for (const Case& u : {Case{VrexDb::kLengthInches, 1.0}, Case{VrexDb::kLengthMillimeters, 25.4}}) {
        SCOPED_TRACE(u.S);
        CGeomMeasure::PushLength(u.nUnit);
        CGeomShell s = boxMesh();
        ASSERT_EQ(1, c.AppendClosedCap(s, 10, 6));
        CGeomMeasure::PopLength();
        ASSERT_EQ(11, s.m_aFaces.length());
        EXPECT_EQ(12, s.m_aEdges.length());  // faces only
        // The lid takes its size from the arguments 10 and 6, not from the connector's 20 by 10.
        // Each half size is reduced by a fixed 5e-6 before scaling: 10 / 2 gives 4.999995 and 6 /
        // 2 gives 2.999995. In millimeters the whole lid, its height of 10 included, grows by
        // 25.4.
        const double p = u.S * 4.999995, r = u.S * 2.999995, d = u.S * 10.0;
        // Sides come in the order +Y, +X, -Y, -X, then the top. Seen from outside, the loops run
        // clockwise, so the right-hand rule gives the opposite of the stored normal: side 0 goes
        // up and then toward -X, whose cross product points to -Y, while its normal is +Y.
        const CGeomPoint3d expected[5][4] = {
            {{p, r, 0}, {p, r, d}, {-p, r, d}, {-p, r, 0}},
            {{p, -r, 0}, {p, -r, d}, {p, r, d}, {p, r, 0}},
            {{-p, -r, 0}, {-p, -r, d}, {p, -r, d}, {p, -r, 0}},
            {{-p, r, 0}, {-p, r, d}, {-p, -r, d}, {-p, -r, 0}},
            {{-p, r, d}, {p, r, d}, {p, -r, d}, {-p, -r, d}},
        };
        const CGeomVector3d normals[5] = {CGeomVector3d::kYAxis, CGeomVector3d::kXAxis,
                                          -CGeomVector3d::kYAxis, -CGeomVector3d::kXAxis,
                                          CGeomVector3d::kZAxis};
        for (int i = 0; i < 5; ++i) {
            const std::vector<CGeomPoint3d> pts = outline(s, 6 + i);
            ASSERT_EQ(4u, pts.size());
            for (int k = 0; k < 4; ++k) expectNear(expected[i][k], pts[static_cast<size_t>(k)], 1e-9);
            expectNear(normals[i], s.m_aFaces[6 + i].m_vNormal);
        }
    }
}

// A known shape on an empty mesh and an unknown shape on a filled one both answer 0. The counts
// are checked as well, because a refusal must not leave stray points or faces behind.
TEST(GeomConnCap, NothingForAnEmptyMeshOrAnUnknownShape)
{
    CGeomShell empty;
    EXPECT_EQ(0, makeConn(kGeomNodeRect, 20, 10).AppendClosedCap(empty, 10, 6));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(0, empty.m_aFaces.length());
    CGeomShell s = boxMesh();
    EXPECT_EQ(0, makeConn(kGeomNodeNone, 20, 10).AppendClosedCap(s, 10, 6));
    EXPECT_EQ(0, makeConn(5, 20, 10).AppendClosedCap(s, 10, 6));
    EXPECT_EQ(8, s.m_aPoints.length());
    EXPECT_EQ(6, s.m_aFaces.length());
}

TEST(GeomConnCap, RoundLidIgnoresTheHeight)
{
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    // An origin off zero shows that the lid is placed about the connector: its rim starts at x = 1
    // + 4.999995 and its top lies at z = 3 + 10.
    c.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    CGeomShell a = boxMesh(), b = boxMesh();
    ASSERT_EQ(1, c.AppendClosedCap(a, 10, 6));
    ASSERT_EQ(1, c.AppendClosedCap(b, 10, 60));
    // The circle is split into 24 steps of 15 degrees, giving 24 sides and one top. The sides take
    // indices 6 to 29, which puts the top at 30.
    ASSERT_EQ(6 + 25, a.m_aFaces.length());
    ASSERT_EQ(a.m_aPoints.length(), b.m_aPoints.length());
    for (int i = 0; i < a.m_aPoints.length(); ++i) expectNear(a.m_aPoints[i], b.m_aPoints[i]);

    const double p = 4.999995;
    const double c15 = std::cos(15.0 * GeomConst::kPi / 180.0), s15 = std::sin(15.0 * GeomConst::kPi / 180.0);
    // The first side runs from X toward -15 degrees; the top turns the other way.
    const std::vector<CGeomPoint3d> side = outline(a, 6);
    expectNear(CGeomPoint3d(1 + p, 2, 3), side[0], 1e-9);
    expectNear(CGeomPoint3d(1 + p, 2, 13), side[1], 1e-9);
    expectNear(CGeomPoint3d(1 + p * c15, 2 - p * s15, 13), side[2], 1e-9);
    const std::vector<CGeomPoint3d> top = outline(a, 30);
    ASSERT_EQ(24u, top.size());
    expectNear(CGeomPoint3d(1 + p * c15, 2 + p * s15, 13), top[1], 1e-9);
    expectNear(CGeomVector3d::kZAxis, a.m_aFaces[30].m_vNormal);
}

TEST(GeomConnCap, OvalLidKeepsItsCentresOnTheTop)
{
    const CGeomConnDuct c = makeConn(kGeomNodeOval, 20, 10);
    CGeomShell s = boxMesh();
    ASSERT_EQ(1, c.AppendClosedCap(s, 20, 10));
    ASSERT_EQ(6 + 2 + 24 + 1, s.m_aFaces.length());
    // The centres sit at half the difference of the sizes, (20 - 10) / 2 = 5, and keep that exact
    // value. The 5e-6 comes off the radius alone, 10 / 2 - 0.000005. Faces 6 and 7 are the flat
    // sides, 8 to 31 the curved ones and 32 the top.
    const double n = 5.0, r = 4.999995;
    const std::vector<CGeomPoint3d> upper = outline(s, 6);
    expectNear(CGeomPoint3d(n, r, 0), upper[0], 1e-9);
    expectNear(CGeomPoint3d(-n, r, 10), upper[2], 1e-9);
    // Top vertex 6 is at 90 degrees about the left centre; vertex 5 at 75 about the right one.
    const std::vector<CGeomPoint3d> top = outline(s, 32);
    const double a75 = 75.0 * GeomConst::kPi / 180.0;
    expectNear(CGeomPoint3d(n + r * std::cos(a75), r * std::sin(a75), 10), top[5], 1e-9);
    expectNear(CGeomPoint3d(-n, r, 10), top[6], 1e-9);
}

TEST(GeomConnGapSides, RectangularEndGivesFourFlatSides)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_fLength[0] = 3;
    c.m_fLength[1] = 5;
    AcObjArray<CGeomDrawSide> sides;
    sides.append(CGeomDrawSide());  // appended to, not replaced
    c.CreateGapHalfSides(1, sides);
    ASSERT_EQ(5, sides.length());
    // The argument 1 widens the end on all sides, so half sizes 10 and 5 become 11 and 6. The
    // height 5 is the longer of the lengths 3 and 5. m_pt0 and m_pt2 are opposite corners, and the
    // order is +Y, -Y, -X, +X, unlike that of the lid.
    const CGeomPoint3d c0[4] = {{11, 6, 5}, {-11, -6, 5}, {-11, 6, 5}, {11, -6, 5}};
    const CGeomPoint3d c2[4] = {{-11, 6, 0}, {11, -6, 0}, {-11, -6, 0}, {11, 6, 0}};
    for (int i = 0; i < 4; ++i) {
        const CGeomDrawSide& s = sides[i + 1];
        EXPECT_EQ(kDrawSideFlat, s.m_nType);
        expectNear(c0[i], s.m_pt0);
        expectNear(c2[i], s.m_pt2);
    }
    // Not scaled: the receiver scales the merged pieces.
    MeasureGuard measure;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    AcObjArray<CGeomDrawSide> scaled;
    c.CreateGapHalfSides(1, scaled);
    ASSERT_EQ(4, scaled.length());
    expectNear(CGeomPoint3d(11, 6, 5), scaled[0].m_pt0);
}

TEST(GeomConnGapSides, RoundEndGivesTwoHalfCylinders)
{
    CGeomConnDuct c = makeConn(kGeomNodeRound, 20, 0);
    c.m_fLength[1] = 4;
    AcObjArray<CGeomDrawSide> sides;
    c.CreateGapHalfSides(2, sides);
    // The number of pieces per half is left open; the checks need an even total and at least three
    // in each half. The radius is 20 / 2 plus the gap of 2. The first half starts at -X and passes
    // over +Y, the second starts at +X and passes over -Y.
    ASSERT_GE(sides.length(), 6);
    ASSERT_EQ(0, sides.length() % 2);
    const int nHalf = sides.length() / 2;
    for (int i = 0; i < sides.length(); ++i) {
        SCOPED_TRACE(i);
        const CGeomDrawSide& s = sides[i];
        EXPECT_EQ(kDrawSideCurved, s.m_nType);
        EXPECT_NEAR(12.0, std::hypot(s.m_pt2.x, s.m_pt2.y), 1e-9);
        EXPECT_NEAR(4.0, s.m_pt0.z, 1e-12);
        EXPECT_NEAR(0.0, s.m_pt2.z, 1e-12);
        if (i < nHalf)
            EXPECT_GE(s.m_pt2.y, -1e-9);
        else
            EXPECT_LE(s.m_pt2.y, 1e-9);
    }
    expectNear(CGeomPoint3d(-12, 0, 0), sides[0].m_pt2, 1e-9);
    expectNear(CGeomPoint3d(12, 0, 0), sides[nHalf].m_pt2, 1e-9);

    AcObjArray<CGeomDrawSide> none;
    makeConn(kGeomNodeNone, 20, 10).CreateGapHalfSides(1, none);
    makeConn(4, 20, 10).CreateGapHalfSides(1, none);
    EXPECT_EQ(0, none.length());
}

TEST(GeomConnGapSides, OvalEndGivesFlatSidesAndHalfCylinders)
{
    CGeomConnDuct c = makeConn(kGeomNodeOval, 30, 10);
    c.m_fLength[0] = 2;
    AcObjArray<CGeomDrawSide> sides;
    c.CreateGapHalfSides(1, sides);
    ASSERT_GE(sides.length(), 4);
    EXPECT_EQ(kDrawSideFlat, sides[0].m_nType);
    expectNear(CGeomPoint3d(10, 6, 2), sides[0].m_pt0);
    expectNear(CGeomPoint3d(-10, 6, 0), sides[0].m_pt2);
    expectNear(CGeomPoint3d(10, -6, 0), sides[1].m_pt2);
    for (int i = 2; i < sides.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kDrawSideCurved, sides[i].m_nType);
        // The centres lie at (30 - 10) / 2 = 10 on either side, and the radius is 10 / 2 + 1 = 6.
        // A piece starting at x = 10 or beyond turns about the right centre; the tolerance keeps a
        // start at exactly 10 on that side despite rounding.
        const double cx = sides[i].m_pt2.x >= 10 - 1e-9 ? 10.0 : -10.0;
        EXPECT_NEAR(6.0, std::hypot(sides[i].m_pt2.x - cx, sides[i].m_pt2.y), 1e-9);
    }
    // A round-looking oval has no flat sides left.
    AcObjArray<CGeomDrawSide> round;
    // With equal sizes the distance between the centres is zero, so a flat side would have no
    // length and is left out.
    makeConn(kGeomNodeOval, 10, 10).CreateGapHalfSides(1, round);
    for (int i = 0; i < round.length(); ++i) EXPECT_EQ(kDrawSideCurved, round[i].m_nType);
}

TEST(GeomConnTrim, BoxIsCutBehindTheRecessedFrame)
{
    CGeomShell s = deepBox();
    const int nPoints = s.m_aPoints.length();
    recessed(2).TrimFitShell(s);
    // The cut lies slightly deeper than the frame, by a factor and not a fixed offset: depth 2
    // gives 2 * 1.0001 = 2.0002, and depth 5 in the next test gives 5.0005.
    const double zCut = -2.0002;

    // The vertices at z = 0 stay in the array; new ones are added on the cut.
    ASSERT_GT(s.m_aPoints.length(), nPoints);
    int nTop = 0;
    for (int i = 0; i < s.m_aPoints.length(); ++i) nTop += s.m_aPoints[i].z == 0.0 ? 1 : 0;
    EXPECT_EQ(4, nTop);

    // The face at z = 0 keeps its slot with an empty loop, so the indices of the other faces do
    // not shift. Code that walks the faces after a trim has to expect empty loops.
    ASSERT_EQ(6, s.m_aFaces.length());
    int nEmpty = 0, nCutSides = 0;
    for (int f = 0; f < 6; ++f) {
        const std::vector<CGeomPoint3d> pts = outline(s, f);
        if (pts.empty()) {
            ++nEmpty;
            continue;
        }
        EXPECT_LE(maxZ(pts), zCut + 1e-9);
        // The four sides end on the cut. The bottom has its highest point at -10 and is not
        // counted.
        if (std::fabs(maxZ(pts) - zCut) < 1e-9) ++nCutSides;
    }
    EXPECT_EQ(1, nEmpty);  // the face at z = 0
    EXPECT_EQ(4, nCutSides);

    // Every edge lies behind the cut; the cut lines across the sides are of kind 5.
    int nCut = 0;
    for (int i = 0; i < s.m_aEdges.length(); ++i) {
        const CGeomEdge& e = s.m_aEdges[i];
        // A negative first point marks a disabled edge. None may be left after the trim, and the
        // value must be checked before it is used as an index.
        ASSERT_GE(e.m_nPoint1, 0);
        const CGeomPoint3d& p1 = s.m_aPoints[e.m_nPoint1];
        const CGeomPoint3d& p2 = s.m_aPoints[e.m_nPoint2];
        EXPECT_LE(std::max(p1.z, p2.z), zCut + 1e-9);
        if (e.m_cKind1 == kEdgeCut) {
            ++nCut;
            EXPECT_NEAR(zCut, p1.z, 1e-9);
            EXPECT_NEAR(zCut, p2.z, 1e-9);
        }
    }
    EXPECT_EQ(4, nCut);
    EXPECT_EQ(12 - 4 + 4, s.m_aEdges.length());  // the top rim goes, the cut lines come
}

TEST(GeomConnTrim, BothRecessedWallsCutAndOtherProfilesLeaveTheMesh)
{
    CGeomShell s = deepBox();
    recessed(2, 5).TrimFitShell(s);
    int nCut = 0;
    for (int i = 0; i < s.m_aEdges.length(); ++i) {
        const CGeomEdge& e = s.m_aEdges[i];
        if (e.m_cKind1 != kEdgeCut) continue;
        ++nCut;
        // Lines from a cut at -2.0002 would lie in front of the deeper one and fail here, so the
        // count of four shows that the lines of the deeper cut alone remain.
        EXPECT_NEAR(-5.0005, s.m_aPoints[e.m_nPoint1].z, 1e-9);
    }
    EXPECT_EQ(4, nCut);

    CGeomShell t = deepBox();
    CGeomConnDuct c = recessed(2);
    c.m_nProfile[0] = 6;
    c.m_strName[0] = L"Recessed";  // the name is not consulted
    c.TrimFitShell(t);
    // An untouched box serves as the reference. Since t must come through the first call
    // unchanged, it can be used again for the connector without a direction.
    const CGeomShell u = deepBox();
    ASSERT_EQ(u.m_aPoints.length(), t.m_aPoints.length());
    ASSERT_EQ(u.m_aEdges.length(), t.m_aEdges.length());
    for (int f = 0; f < 6; ++f) EXPECT_EQ(u.m_aFaces[f].m_aLoop.length(), t.m_aFaces[f].m_aLoop.length());

    // A connector without a direction cuts nothing.
    c = recessed(2);
    c.m_vZDir = CGeomVector3d::kZero;
    c.TrimFitShell(t);
    EXPECT_EQ(u.m_aEdges.length(), t.m_aEdges.length());
}

TEST(GeomConnTrim, HoleTouchingItsOutlineIsMergedAndItsEdgesRepaired)
{
    // A face deep in the piece, its hole sharing outline vertex 0; nothing is cut.
    CGeomShell s;
    // The points all lie at z = -10, far behind the cut at -2.0002, so whatever changes comes from
    // merging the hole and repairing the edges.
    const CGeomPoint3d pts[6] = {{0, 0, -10},  {10, 0, -10}, {10, 10, -10},
                                 {0, 10, -10}, {2, 1, -10},  {1, 2, -10}};
    for (const CGeomPoint3d& p : pts) s.m_aPoints.append(p);
    CGeomFace face;
    face.m_vNormal = -CGeomVector3d::kZAxis;
    for (short i : {0, 1, 2, 3}) face.m_aLoop.append(i);
    AcMemArray<short>* pHole = new AcMemArray<short>;
    for (short i : {0, 4, 5}) pHole->append(i);
    face.m_aHoles.append(pHole);
    s.addFace(face);
    s.addEdge(kEdgeSharp, 0, 0, 1);
    s.addEdge(kEdgeSharp, 0, 3, 0);
    s.addEdge(kEdgeSharp, 0, 4, 5);
    s.m_aEdges.append(CGeomEdge());  // disabled: removed by the trim

    recessed(2).TrimFitShell(s);
    const CGeomFace& f = s.m_aFaces[0];
    EXPECT_EQ(0, f.m_aHoles.length());
    // Outline 0, 1, 2, 3 and hole 0, 4, 5 wind the same way, so the hole is walked backward when
    // it is joined: 5, 4 takes the place of the shared vertex 0, between 3 and 1.
    const short expected[5] = {5, 4, 1, 2, 3};
    ASSERT_EQ(5, f.m_aLoop.length());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], f.m_aLoop[i]);
    EXPECT_EQ(6, s.m_aPoints.length());  // vertex 0 stays

    ASSERT_EQ(3, s.m_aEdges.length());
    EXPECT_EQ(2, s.m_aEdges[0].m_nPoint1);  // (0, 1): 0 takes the vertex after 1
    EXPECT_EQ(1, s.m_aEdges[0].m_nPoint2);
    EXPECT_EQ(3, s.m_aEdges[1].m_nPoint1);  // (3, 0): 0 takes the vertex after 3
    // The loop is cyclic: 3 stands last in it, so the vertex after it is the first one, 5.
    EXPECT_EQ(5, s.m_aEdges[1].m_nPoint2);
    EXPECT_EQ(4, s.m_aEdges[2].m_nPoint1);
    EXPECT_EQ(5, s.m_aEdges[2].m_nPoint2);

    // New points still merge with the stored ones after the rewrite.
    EXPECT_EQ(5, s.addPoint(CGeomPoint3d(1, 2, -10), 0));
    // The answer 1 is the index of the repaired edge (3, 5). It is found although the ends are
    // given in reverse order, so no duplicate is added.
    EXPECT_EQ(1, s.addEdge(kEdgeSharp, 0, 5, 3));
}
