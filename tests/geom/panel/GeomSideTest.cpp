// Side panels: holes, the pieces of every side type, named edges, areas and intersections.

#include <gtest/gtest.h>

#include "GeomMatrix3d.h"
#include "GeomPlane.h"
#include "GeomSide.h"
#include "PanelTestUtil.h"

#include <cmath>
#include <vector>

namespace {

// Builds a point array in the order written, so a table row can state its outline in one
// expression.
AcMemArray<CGeomPoint3d> points(std::initializer_list<CGeomPoint3d> pts)
{
    AcMemArray<CGeomPoint3d> a;
    for (const CGeomPoint3d& pt : pts) a.append(pt);
    return a;
}

// n points on two rails: A_k = (k, 0, 0), B_k = (k, 1, 0); an odd count adds a middle point.
AcMemArray<CGeomPoint3d> rails(int n)
{
    // The second rail is walked backwards, which makes the result one outline and puts the partner
    // of point k at index n - 1 - k. rails(6) gives A0, A1, A2, B2, B1, B0, so A1 at index 1 faces
    // B1 at index 4.
    AcMemArray<CGeomPoint3d> a;
    for (int k = 0; k < n / 2; ++k) a.append(CGeomPoint3d(k, 0, 0));
    // n / 2 is an integer division: for 7 points it is 3, so the middle point lies at x = 2.5,
    // just past the last rail points at x = 2, and takes index 3 between the two rails.
    if (n % 2) a.append(CGeomPoint3d(n / 2 - 0.5, 0.5, 0));
    for (int k = n / 2 - 1; k >= 0; --k) a.append(CGeomPoint3d(k, 1, 0));
    return a;
}

// A cone or fan: apex above the origin, base points on a circle.
AcMemArray<CGeomPoint3d> cone(int n)
{
    // The apex must stay at index 0 and the base at 1 to n - 1, as the edge and piece checks below
    // index the points that way.
    AcMemArray<CGeomPoint3d> a;
    a.append(CGeomPoint3d(0, 0, 5));
    for (int i = 1; i < n; ++i) {
        // The factor 0.5 halves the full turn, so the base spans a half circle and ends at 180
        // degrees. cone(5) places its four base points at 45, 90, 135 and 180 degrees; none lies
        // at 0.
        const double t = 2.0 * kTestPi * i / (n - 1) * 0.5;
        a.append(CGeomPoint3d(std::cos(t), std::sin(t), 0));
    }
    return a;
}

// A 10 by 5 rectangle in the XY plane, so its area is 50 and the diagonal from p0 to p2 has its
// middle at (5, 2.5, 0). Several expected values below depend on these sizes.
const CGeomPoint3d p0(0, 0, 0), p1(10, 0, 0), p2(10, 5, 0), p3(0, 5, 0);

// Mode 1 puts the pieces in use whatever PrepareDrawSides is told, so tests that are not about use
// need not care about it.
CGeomSide flatPanel(_SIDETYPE nType = kSideFlat, int nUseMode = 1)
{
    return CGeomSide(L"Left", nType, points({p0, p1, p2, p3}), nUseMode);
}

}  // namespace

// One output polyline serves all the shapes in turn, so each length check also shows that
// GetOutline replaces the old points instead of adding to them.
TEST(GeomSideTest, HoleOutlines)
{
    CGeomPoly out;
    // A default hole is a rectangle of side 0.5 around the origin, hence the corners at plus and
    // minus 0.25.
    const tagGEOMHOLE rect;
    EXPECT_EQ(4, rect.GetOutline(out));
    expectPoints({{-0.25, -0.25, 0}, {0.25, -0.25, 0}, {0.25, 0.25, 0}, {-0.25, 0.25, 0}}, out);

    const CGeomPoint3d c(1, 2, 3);
    // Directions are not normalised: the outline scales with them.
    const tagGEOMHOLE round(kGeomNodeRound, 2, 99, c, CGeomVector3d(2, 0, 0), CGeomVector3d(0, 2, 0));
    ASSERT_EQ(24, round.GetOutline(out));
    // Width 2 gives a radius of 1, and the direction of length 2 doubles it: x = 1 + 1 * 2 = 3.
    // The height of 99 has no effect on a round hole, as the point a quarter turn on, out[6], is
    // also 2 away from the centre.
    expectNear(CGeomPoint3d(3, 2, 3), out[0], 1e-9);
    expectNear(CGeomPoint3d(1, 4, 3), out[6], 1e-9);

    const tagGEOMHOLE wide(kGeomNodeOval, 4, 2, c, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis);
    ASSERT_EQ(24, wide.GetOutline(out));
    // A 4 by 2 oval has end arcs of radius 1 centred 1 to either side of the middle. Point 0
    // starts the right arc at its bottom, point 6 is that arc's tip at 2 from the centre, and
    // point 12 starts the left arc at its top.
    expectNear(c + CGeomVector3d(1, -1, 0), out[0], 1e-9);
    expectNear(c + CGeomVector3d(-1, 1, 0), out[12], 1e-9);
    expectNear(c + CGeomVector3d(2, 0, 0), out[6], 1e-9);

    const tagGEOMHOLE high(kGeomNodeOval, 2, 4, c, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis);
    ASSERT_EQ(24, high.GetOutline(out));
    // With the longer side upright the arcs sit above and below, so the start moves to the right
    // end of the upper arc, and point 12 to the left end of the lower one.
    expectNear(c + CGeomVector3d(1, 1, 0), out[0], 1e-9);
    expectNear(c + CGeomVector3d(-1, -1, 0), out[12], 1e-9);

    const tagGEOMHOLE even(kGeomNodeOval, 2, 2, c, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis);
    ASSERT_EQ(24, even.GetOutline(out));
    // Equal sides leave no straight part, and the outline starts on the first direction as a round
    // hole does.
    expectNear(c + CGeomVector3d(1, 0, 0), out[0], 1e-9);

    const tagGEOMHOLE none(kGeomNodeNone, 2, 2, c, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis);
    // The polyline still holds 24 points from the case before, so the zero length below shows that
    // a hole without a shape empties it.
    EXPECT_EQ(0, none.GetOutline(out));
    EXPECT_EQ(0, out.length());
}

TEST(GeomSideTest, FlatPanelCarriesItsHoles)
{
    CGeomSide side = flatPanel();
    side.AddHole(tagGEOMHOLE(kGeomNodeRound, 2, 2, CGeomPoint3d(5, 2.5, 0), CGeomVector3d::kXAxis,
                             CGeomVector3d::kYAxis));
    // Holes added to the panel reach its pieces only when these are prepared, so every change of
    // holes or type in this test is followed by another call.
    side.PrepareDrawSides(1);
    ASSERT_EQ(1, side.m_aDrawSides.length());
    EXPECT_EQ(kDrawSideFlat, side.m_aDrawSides[0].m_nType);
    ASSERT_EQ(1, side.m_aDrawSides[0].m_aHoleBounds.length());
    EXPECT_EQ(24, side.m_aDrawSides[0].m_aHoleBounds[0].length());

    // The hole stays inside the one piece when the pieces are cut.
    AcObjArray<CGeomDrawSide> cut;
    side.ConstructDrawSides(cut);
    ASSERT_EQ(1, cut.length());
    EXPECT_EQ(1, cut[0].m_aHoleBounds.length());

    CGeomSide quad(side);
    // The copy brings along the hole and the flat piece already prepared. Changing the type field
    // alone does not rebuild that piece; the next call does, and the quad piece then comes without
    // the hole.
    quad.m_nSideType = kSideQuad;
    quad.PrepareDrawSides(1);
    ASSERT_EQ(1, quad.m_aDrawSides.length());
    EXPECT_EQ(kDrawSideQuad, quad.m_aDrawSides[0].m_nType);
    EXPECT_EQ(0, quad.m_aDrawSides[0].m_aHoleBounds.length());

    side.ClearHoles();
    side.PrepareDrawSides(1);
    EXPECT_EQ(0, side.m_aDrawSides[0].m_aHoleBounds.length());
}

TEST(GeomSideTest, UseModeDecidesInUse)
{
    // The first row shows that kUseNever wins over an argument of 1, the last that mode 1 wins
    // over an argument of 0. Only kUseAsTold passes the argument on.
    const struct
    {
        int nMode, bArg, bExpected;
    } cases[] = {{CGeomSide::kUseNever, 1, 0},
                 {CGeomSide::kUseAsTold, 0, 0},
                 {CGeomSide::kUseAsTold, 1, 1},
                 {1, 0, 1}};
    for (const auto& c : cases) {
        CGeomSide side = flatPanel(kSideFlat, c.nMode);
        side.PrepareDrawSides(c.bArg);
        ASSERT_EQ(1, side.m_aDrawSides.length());
        EXPECT_EQ(c.bExpected, side.m_aDrawSides[0].m_bInUse) << c.nMode << " " << c.bArg;
    }
}

TEST(GeomSideTest, PiecesOfEverySideType)
{
    // Piece counts follow from the gaps between point pairs. rails(8) has four pairs and three
    // gaps: three strip pieces, but six for a sleeve, which splits each gap in two. rails(7) drops
    // its middle point and keeps two gaps. cone(6) has five base points, hence four pieces, and
    // cone(3) has a single one, which is flat and not curved. The six-point polygon gives 6 - 2 =
    // 4 triangles.
    const struct
    {
        _SIDETYPE nType;
        AcMemArray<CGeomPoint3d> pts;
        int nPieces;
        // Read only inside the loop over the pieces, so rows that expect no pieces put 0 here
        // without effect.
        int nKind;
    } cases[] = {
        {kSideFlat, points({p0, p1, p2}), 0, 0},
        {kSideFan, points({p0, p1, p2, p3}), 2, kDrawSideTriangle},
        {kSideStrip, rails(8), 3, kDrawSideStrip},
        {kSideStrip, rails(7), 2, kDrawSideStrip},
        {kSideStrip, rails(3), 0, 0},
        {kSideConeTop, cone(6), 4, kDrawSideCurved},
        {kSideConeTop, cone(3), 1, kDrawSideFlat},
        {kSideConeBottom, cone(6), 4, kDrawSideCurved},
        {kSideSleeve, rails(8), 6, kDrawSideCurved},
        {kSideCylinder, rails(6), 2, kDrawSideCurved},
        {kSideTriangleTop, points({p0, p1, p2}), 1, kDrawSideFlat},
        {kSideTriangleTop, points({p0, p1, p2, p3}), 0, 0},
        {kSideTriangleBottom, points({p0, p1, p2}), 1, kDrawSideFlat},
        {kSideQuad, points({p0, p1, p2}), 0, 0},
        {kSidePolygon, points({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}), 4,
         kDrawSideTriangle},
        {kSidePolygon, points({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}), 0, 0},
        {static_cast<_SIDETYPE>(11), points({p0, p1, p2, p3}), 0, 0},
        // A flat panel that is a segment: its one piece is refused.
        {kSideFlat, points({p0, p1, p1, p0}), 0, 0},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase++);
        CGeomSide side(L"s", c.nType, c.pts);
        side.PrepareDrawSides(1);
        // This has to stop the test on a mismatch, because the loop below indexes the pieces by
        // the expected count.
        ASSERT_EQ(c.nPieces, side.m_aDrawSides.length());
        for (int i = 0; i < c.nPieces; ++i) {
            EXPECT_EQ(c.nKind, side.m_aDrawSides[i].m_nType);
            EXPECT_FALSE(side.m_aDrawSides[i].m_vNormal.isZeroLength(1e-9));
        }
    }

    // Apex and rails as the pieces take them.
    CGeomSide top(L"c", kSideConeTop, cone(4));
    top.PrepareDrawSides(1);
    // The apex goes in as the third corner and the first base point as the first, so the order
    // within a piece is not the order of the panel's points.
    expectNear(top.m_poly[0], top.m_aDrawSides[0].m_pt2);
    expectNear(top.m_poly[1], top.m_aDrawSides[0].m_pt0);
    CGeomSide sleeve(L"s", kSideSleeve, rails(6));
    sleeve.PrepareDrawSides(1);
    ASSERT_EQ(4, sleeve.m_aDrawSides.length());
    // The second piece of the first gap is a triangle stored as a four-corner side: its first two
    // corners are both A1, followed by B1 and B0.
    const CGeomDrawSide& odd = sleeve.m_aDrawSides[1];
    expectNear(CGeomPoint3d(1, 0, 0), odd.m_pt0);
    expectNear(CGeomPoint3d(1, 0, 0), odd.m_pt1);
    expectNear(CGeomPoint3d(1, 1, 0), odd.m_pt2);
    expectNear(CGeomPoint3d(0, 1, 0), odd.m_pt3);
}

TEST(GeomSideTest, GetBoundByNameAndEdge)
{
    const CGeomSide side = flatPanel();
    // The part before the dot is compared without regard to case and may be a shortened or empty
    // form of the panel's name: "L" and "" match "Left", while "Lefty" and "R" do not. The edge
    // word must fit completely, so "topx" fails. Edges run along the outline, which is why the
    // bottom goes from p2 to p3.
    const struct
    {
        const wchar_t* szText;
        int nResult;
        std::vector<CGeomPoint3d> expected;
    } cases[] = {
        {L"left.TOP", 1, {p0, p1}}, {L"Left.bot", 1, {p2, p3}}, {L"LEFT.Rig", 1, {p1, p2}},
        {L"L.lef", 1, {p3, p0}},    {L".top", 1, {p0, p1}},     {L"Left.side", 0, {}},
        {L"Left", 0, {}},           {L"Lefty.top", 0, {}},      {L"R.top", 0, {}},
        {L"Left.topx", 0, {}},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase++);
        // A new polyline for each row, since GetBound adds to what it is given and points of an
        // earlier row would spoil the count.
        CGeomPoly out;
        EXPECT_EQ(c.nResult, side.GetBound(c.szText, out));
        ASSERT_EQ(static_cast<int>(c.expected.size()), out.length());
        for (size_t i = 0; i < c.expected.size(); ++i) expectNear(c.expected[i], out[static_cast<int>(i)]);
    }

    // The output is appended to.
    CGeomPoly out = poly({{9, 9, 9}});
    EXPECT_EQ(1, side.GetBound(L"Left.top", out));
    // One point held before plus the two of the top edge.
    EXPECT_EQ(3, out.length());
    EXPECT_EQ(0, side.GetBound(nullptr, out));
}

TEST(GeomSideTest, GetBoundOfOtherTypes)
{
    const AcMemArray<CGeomPoint3d> tri = points({p0, p1, p2});
    const struct
    {
        _SIDETYPE nType;
        AcMemArray<CGeomPoint3d> pts;
        const wchar_t* szEdge;
        int nResult;
        // The expected edge is the run of nCount points from index nFirst. rails(6) with 3 and 3
        // means B2, B1, B0. A run cannot wrap past the last point, so edges that return to the
        // first point are checked after the loop.
        int nFirst, nCount;
    } cases[] = {
        {kSideSleeve, rails(6), L"x.top", 1, 0, 3},
        {kSideCylinder, rails(6), L"x.bot", 1, 3, 3},
        {kSideCylinder, rails(7), L"x.bot", 0, 0, 0},
        {kSideConeTop, cone(5), L"x.top", 1, 1, 4},
        {kSideConeTop, cone(5), L"x.bot", 0, 0, 0},
        {kSideConeTop, cone(5), L"x.lef", 1, 0, 2},
        {kSideConeBottom, cone(5), L"x.bot", 1, 1, 4},
        {kSideConeBottom, cone(5), L"x.top", 0, 0, 0},
        {kSideTriangleTop, tri, L"x.top", 1, 0, 2},
        {kSideTriangleTop, tri, L"x.bot", 0, 0, 0},
        {kSideTriangleBottom, tri, L"x.bot", 1, 1, 2},
        {kSideTriangleBottom, tri, L"x.top", 0, 0, 0},
        {kSideTriangleTop, points({p0, p1, p2, p3}), L"x.top", 0, 0, 0},
        {kSideFan, points({p0, p1, p2, p3}), L"x.top", 0, 0, 0},
        {kSideQuad, points({p0, p1, p2, p3}), L"x.top", 0, 0, 0},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase++);
        const CGeomSide side(L"x", c.nType, c.pts);
        CGeomPoly out;
        EXPECT_EQ(c.nResult, side.GetBound(c.szEdge, out));
        ASSERT_EQ(c.nCount, out.length());
        for (int i = 0; i < c.nCount; ++i) expectNear(c.pts[c.nFirst + i], out[i]);
    }
    // The side edges of triangles and cones run from one named point to the other.
    CGeomPoly out;
    EXPECT_EQ(1, CGeomSide(L"x", kSideTriangleTop, tri).GetBound(L"x.lef", out));
    expectPoints({p2, p0}, out);
    // Without this the next edge would be added behind the one just checked.
    out.ClearPoints();
    EXPECT_EQ(1, CGeomSide(L"x", kSideTriangleBottom, tri).GetBound(L"x.rig", out));
    expectPoints({p0, p1}, out);
    out.ClearPoints();
    const AcMemArray<CGeomPoint3d> c5 = cone(5);
    EXPECT_EQ(1, CGeomSide(L"x", kSideConeBottom, c5).GetBound(L"x.rig", out));
    // The right edge closes the fan from the last base point back to the apex, the counterpart of
    // the left edge that leaves the apex for the first base point.
    expectPoints({c5[4], c5[0]}, out);
}

TEST(GeomSideTest, Areas)
{
    CGeomSide flat = flatPanel();
    flat.AddHole(tagGEOMHOLE());
    // The hole is not subtracted: the area stays 10 * 5.
    EXPECT_NEAR(50.0, flat.GetArea(), 1e-9);
    EXPECT_NEAR(50.0, flatPanel(kSideQuad).GetArea(), 1e-9);
    EXPECT_NEAR(50.0, flatPanel(kSideFan).GetArea(), 1e-9);
    const AcMemArray<CGeomPoint3d> tri = points({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}});
    EXPECT_NEAR(6.0, CGeomSide(L"t", kSideTriangleTop, tri).GetArea(), 1e-9);
    EXPECT_NEAR(6.0, CGeomSide(L"t", kSideTriangleBottom, tri).GetArea(), 1e-9);
    EXPECT_EQ(0.0, CGeomSide(L"t", kSideTriangleTop, points({p0, p1, p2, p3})).GetArea());
    // Four point pairs enclose three unit squares.
    EXPECT_NEAR(3.0, CGeomSide(L"s", kSideStrip, rails(8)).GetArea(), 1e-9);
    // An odd count has no area, although PrepareDrawSides makes two pieces from the same points.
    EXPECT_EQ(0.0, CGeomSide(L"s", kSideStrip, rails(7)).GetArea());
    // A 2 by 2 square less its missing 1 by 1 corner.
    EXPECT_NEAR(3.0,
                CGeomSide(L"p", kSidePolygon,
                          points({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}))
                    .GetArea(),
                1e-9);
    // The area of a polygon comes out as 0 when its outline crosses itself, just as such a panel
    // gets no pieces.
    EXPECT_EQ(0.0,
              CGeomSide(L"p", kSidePolygon, points({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}})).GetArea());
    // Slivers add nothing.
    EXPECT_EQ(0.0, CGeomSide(L"t", kSideTriangleTop, points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})).GetArea());
    EXPECT_EQ(0.0, CGeomSide(L"x", static_cast<_SIDETYPE>(42), points({p0, p1, p2, p3})).GetArea());
}

TEST(GeomSideTest, PlaneCutsThePanelLines)
{
    const CGeomSide side = flatPanel();
    const CGeomPlane across(CGeomPoint3d(5, 0, 0), CGeomVector3d::kXAxis);
    AcMemArray<CGeomPoint3d> hits;
    hits.append(CGeomPoint3d(5, 0, 0));
    // The call answers 0 even though it adds a hit, so the list and not the return value tells
    // what was found.
    EXPECT_EQ(0, side.intersectWith(across, hits));
    // The hit already held is not added again.
    ASSERT_EQ(2, hits.length());
    expectNear(CGeomPoint3d(5, 5, 0), hits[1], 1e-9);

    // Through the corners only: hits at the ends of a line do not count.
    AcMemArray<CGeomPoint3d> none;
    // The plane x = 10 contains the edge from p1 to p2 and touches the two long edges at their
    // ends only, so nothing is added.
    side.intersectWith(CGeomPlane(CGeomPoint3d(10, 0, 0), CGeomVector3d::kXAxis), none);
    EXPECT_EQ(0, none.length());
    // The same plane that cuts the flat panel twice finds no line to cut on a quad panel.
    CGeomSide(L"q", kSideQuad, points({p0, p1, p2, p3})).intersectWith(across, none);
    EXPECT_EQ(0, none.length());

    // A fan's inner lines are cut too.
    AcMemArray<CGeomPoint3d> fan;
    CGeomSide(L"c", kSideConeTop, cone(5))
        .intersectWith(CGeomPlane(CGeomPoint3d(0, 0, 2.5), CGeomVector3d::kZAxis), fan);
    // The four lines from the apex fall from z = 5 to z = 0 and are each cut halfway, while the
    // base points all lie at z = 0, away from the plane.
    EXPECT_EQ(4, fan.length());
    // Strip rungs from the third on.
    AcMemArray<CGeomPoint3d> strip;
    CGeomSide(L"s", kSideStrip, rails(10))
        .intersectWith(CGeomPlane(CGeomPoint3d(0, 0.5, 0), CGeomVector3d::kYAxis), strip);
    // Ten points form five rungs, at x = 0 to 4, and the rails at y = 0 and y = 1 miss the plane.
    // One rung is not among the lines tested, which leaves four hits.
    EXPECT_EQ(4, strip.length());
    AcMemArray<CGeomPoint3d> sleeve;
    // A diagonal crosses y = 0.5 midway between two rungs, so its hit is a point of its own and is
    // not dropped as one already held.
    CGeomSide(L"s", kSideSleeve, rails(10))
        .intersectWith(CGeomPlane(CGeomPoint3d(0, 0.5, 0), CGeomVector3d::kYAxis), sleeve);
    // and its diagonals.
    EXPECT_EQ(6, sleeve.length());
}

TEST(GeomSideTest, LineMeetsThePanel)
{
    const CGeomSide side = flatPanel();
    // Room for two points is required, since a call can report one on each side of the start
    // point.
    CGeomPoint3d out[2];
    // Across the middle: both fan triangles report the hit on their shared diagonal once.
    EXPECT_EQ(1, side.intersectWith(CGeomPoint3d(5, 2.5, 3), CGeomVector3d(0, 0, -1), out));
    expectNear(CGeomPoint3d(5, 2.5, 0), out[0], 1e-9);
    // The direction leads away from the panel and the hit still counts: the line is taken as
    // endless both ways, not as a ray.
    EXPECT_EQ(1, side.intersectWith(CGeomPoint3d(2, 1, 3), CGeomVector3d(0, 0, 1), out));
    expectNear(CGeomPoint3d(2, 1, 0), out[0], 1e-9);
    // In the panel's plane, missing it; a direction too short.
    EXPECT_EQ(0, side.intersectWith(CGeomPoint3d(20, 0, 0), CGeomVector3d(0, 1, 0), out));
    // From this same point a direction of length 1 meets the panel, so it is the length of 1e-7
    // alone that makes the answer 0.
    EXPECT_EQ(0, side.intersectWith(CGeomPoint3d(5, 2.5, 3), CGeomVector3d(0, 0, 1e-7), out));

    // A folded strip met on both sides of the point: both points are reported.
    const CGeomSide folded(L"f", kSideStrip,
                           points({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 1, 0}, {1, 1, 1}, {0, 1, 0}}));
    // The strip forms a roof with its ridge at x = 1, z = 1, so a level line at z = 0.5 meets the
    // slopes at x = 0.5 and x = 1.5. Starting at x = 1 puts one hit behind and one ahead, and the
    // one behind comes first.
    EXPECT_EQ(2, folded.intersectWith(CGeomPoint3d(1, 0.5, 0.5), CGeomVector3d(1, 0, 0), out));
    expectNear(CGeomPoint3d(0.5, 0.5, 0.5), out[0], 1e-9);
    expectNear(CGeomPoint3d(1.5, 0.5, 0.5), out[1], 1e-9);
    // Both hits on one side: only the nearer one.
    EXPECT_EQ(1, folded.intersectWith(CGeomPoint3d(-1, 0.5, 0.5), CGeomVector3d(1, 0, 0), out));
    expectNear(CGeomPoint3d(0.5, 0.5, 0.5), out[0], 1e-9);
    // Here both lie behind the start, at distances 2.5 and 1.5, so the nearest to the start point
    // wins and not the first along the direction.
    EXPECT_EQ(1, folded.intersectWith(CGeomPoint3d(3, 0.5, 0.5), CGeomVector3d(1, 0, 0), out));
    expectNear(CGeomPoint3d(1.5, 0.5, 0.5), out[0], 1e-9);

    const AcMemArray<CGeomPoint3d> tri = points({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}});
    // The slanted side is x / 3 + y / 4 = 1. The point (1, 1) gives 7/12 and is inside; (3, 3)
    // gives 1.75 and is outside.
    EXPECT_EQ(1, CGeomSide(L"t", kSideTriangleTop, tri)
                     .intersectWith(CGeomPoint3d(1, 1, 1), CGeomVector3d(0, 0, 1), out));
    EXPECT_EQ(0, CGeomSide(L"t", kSideTriangleTop, tri)
                     .intersectWith(CGeomPoint3d(3, 3, 1), CGeomVector3d(0, 0, 1), out));
    EXPECT_EQ(
        0, CGeomSide(L"t", kSideFan, tri).intersectWith(CGeomPoint3d(3, 3, 1), CGeomVector3d(0, 0, 1), out));
}

TEST(GeomSideTest, TrianglePanelsNeedThreePoints)
{
    // Both intersections read P0..P2 of a triangle panel: a panel without three points answers 0
    // instead of reading past its points, or treating three of four points as the triangle.
    for (_SIDETYPE nType : {kSideTriangleTop, kSideTriangleBottom}) {
        for (int n : {0, 2, 4}) {
            // The line at (0.5, 0.5) and the plane x = 1 would both meet the triangle of the first
            // three points, so with four points a 0 can come only from the check of the count.
            AcMemArray<CGeomPoint3d> pts = points({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {-3, 0, 0}});
            pts.setLogicalLength(n);
            const CGeomSide side(L"t", nType, pts);
            CGeomPoint3d out[2];
            EXPECT_EQ(0, side.intersectWith(CGeomPoint3d(0.5, 0.5, 1), CGeomVector3d(0, 0, 1), out)) << n;
            AcMemArray<CGeomPoint3d> hits;
            EXPECT_EQ(0, side.intersectWith(CGeomPlane(CGeomPoint3d(1, 0, 0), CGeomVector3d::kXAxis), hits));
            EXPECT_EQ(0, hits.length()) << n;
        }
    }
}

TEST(GeomSideTest, PanelsMeetAndTransform)
{
    CGeomSide floor(L"floor", kSideFlat, points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    CGeomSide wall(L"wall", kSideFlat, points({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
    floor.PrepareDrawSides(1);
    wall.PrepareDrawSides(1);
    // The panels share the edge from (0, 0, 0) to (1, 0, 0). Both need their pieces prepared
    // first, because the meeting is recorded as a hole bound on a piece of each. The null call
    // after it must add nothing, or the counts of 1 below would fail.
    floor.ConstructIntersection(&wall);
    floor.ConstructIntersection(nullptr);
    ASSERT_EQ(1, floor.m_aDrawSides[0].m_aHoleBounds.length());
    ASSERT_EQ(1, wall.m_aDrawSides[0].m_aHoleBounds.length());

    AcObjArray<CGeomPoly> extra;
    floor.ExtractTapExtraHoleBounds(extra);
    EXPECT_EQ(0, extra.length());
    // The wall's bounds serve as the list of what to delete, and the floor's own bound goes
    // because it matches one of them.
    floor.DeleteTapExtraHoleBounds(wall.m_aDrawSides[0].m_aHoleBounds);
    EXPECT_EQ(0, floor.m_aDrawSides[0].m_aHoleBounds.length());

    CGeomSide moved(floor);
    // The name passed in is the panel's own text, so setName must not lose it before it has been
    // taken over.
    moved.setName(moved.getName());
    EXPECT_STREQ(L"floor", moved.getName());
    moved.AddHole(tagGEOMHOLE());
    moved.transformBy(CGeomMatrix3d::translation(CGeomVector3d(0, 0, 2)));
    expectNear(CGeomPoint3d(0, 0, 2), moved.m_poly[0]);
    expectNear(CGeomPoint3d(0, 0, 2), moved.m_aDrawSides[0].m_pt0);
    expectNear(CGeomPoint3d(0, 0, 2), moved.m_aHoles[0].m_ptCentre);
    // A translation moves the hole's centre but leaves its directions alone, as they are vectors
    // and not points.
    expectNear(CGeomVector3d::kXAxis, moved.m_aHoles[0].m_vDir1);
    // The floor had no holes before, so the one counted below comes from the assignment.
    floor = moved;
    EXPECT_EQ(1, floor.m_aHoles.length());
}

TEST(GeomSideTest, CutPiecesMayGoToTheOwnList)
{
    CGeomSide side = flatPanel();
    side.AddHole(tagGEOMHOLE(kGeomNodeRect, 2, 2, CGeomPoint3d(5, 2.5, 0), CGeomVector3d::kXAxis,
                             CGeomVector3d::kYAxis));
    side.PrepareDrawSides(1);
    // The list being filled is also the one being read: the new piece is added behind the
    // original, and the loop over the pieces must not go on to the one it has just added.
    side.ConstructDrawSides(side.m_aDrawSides);
    ASSERT_EQ(2, side.m_aDrawSides.length());
    EXPECT_EQ(1, side.m_aDrawSides[1].m_aHoleBounds.length());

    // This refers to an element of the list that the next call appends to. Growing the list can
    // move its elements, so the reference must not be used after that call.
    CGeomDrawSide& piece = side.m_aDrawSides[0];
    EXPECT_EQ(0, piece.ConstructDrawSides(side.m_aDrawSides));
    EXPECT_EQ(3, side.m_aDrawSides.length());
}
