// Combining draw sides: straight continuation of bounds, merging pieces along shared edges, holes
// left by enclosed regions, and the whole merge of a list of pieces.

#include <gtest/gtest.h>

#include "GeomCombine.h"
#include "GeomDrawSide.h"
#include "PanelTestUtil.h"

namespace {

// Only the sign of up.z matters: it picks the order of the corners, and with it the side the
// normal points to. The default gives the normal (0, 0, -1), and up = (0, 0, -1) walks the same
// corners the other way round for the opposite normal. The checks inside are EXPECT because ASSERT
// returns without a value and so can't be used in a function that returns one.
CGeomDrawSide unitSquare(double x, double y, const CGeomVector3d& up = CGeomVector3d(0, 0, 1))
{
    CGeomDrawSide s(kDrawSideFlat);
    const CGeomPoint3d o(x, y, 0);
    // Counter-clockwise seen from up, so that the normal is -up.
    if (up.z > 0)
        EXPECT_EQ(1, s.SetGeometry(o, o + CGeomVector3d(1, 0, 0), o + CGeomVector3d(1, 1, 0),
                                   o + CGeomVector3d(0, 1, 0)));
    else
        EXPECT_EQ(1, s.SetGeometry(o, o + CGeomVector3d(0, 1, 0), o + CGeomVector3d(1, 1, 0),
                                   o + CGeomVector3d(1, 0, 0)));
    return s;
}

// Sums the bounds' lengths, so the result doesn't depend on how many bounds a straight side is
// split into. The tests use it for outlines and for holes.
double outlineLength(const AcObjArray<CGeomBound>& a)
{
    double f = 0.0;
    for (int i = 0; i < a.length(); ++i) f += a[i].GetLength();
    return f;
}

// Each bound's Finish is the next one's Start, round the outline.
void expectCyclic(CGeomCombine& c)
{
    // The modulo ties the last bound back to the first: with n = 4, bound 3 is compared with bound
    // 0. With n = 0 nothing is compared, so callers check the size or length as well.
    const int n = c.BoundSize();
    for (int i = 0; i < n; ++i) expectNear(c.Bound(i).Finish(), c.Bound((i + 1) % n).Start(), 1e-9);
}

}  // namespace

TEST(GeomCombineTest, Continue3dLineAbsorbsStraightContinuation)
{
    const CGeomVector3d n(0, 0, -1);
    CGeomBound b(kDrawSideFlat, n, poly({{0, 0, 0}, {1, 0, 0}}));
    // Four refusals, each with one thing wrong: a turn of 90 degrees, another kind, the opposite
    // normal, and a piece on the same line that runs back towards this bound's finish.
    EXPECT_EQ(0, b.Continue3dLine(CGeomBound(kDrawSideFlat, n, poly({{1, 0, 0}, {1, 1, 0}}))));
    EXPECT_EQ(0, b.Continue3dLine(CGeomBound(kDrawSideStrip, n, poly({{1, 0, 0}, {2, 0, 0}}))));
    EXPECT_EQ(0, b.Continue3dLine(CGeomBound(kDrawSideFlat, -n, poly({{1, 0, 0}, {2, 0, 0}}))));
    EXPECT_EQ(0, b.Continue3dLine(CGeomBound(kDrawSideFlat, n, poly({{2, 0, 0}, {1, 0, 0}}))));
    expectPoints({{0, 0, 0}, {1, 0, 0}}, b);
    // The joint (1, 0, 0) disappears, so the result is one segment from 0 to 2 and not a polyline
    // of three points.
    EXPECT_EQ(1, b.Continue3dLine(CGeomBound(kDrawSideFlat, n, poly({{1, 0, 0}, {2, 0, 0}}))));
    expectPoints({{0, 0, 0}, {2, 0, 0}}, b);
    // Before the start too; the kind and normal stay this bound's.
    EXPECT_EQ(1, b.Continue3dLine(CGeomBound(kDrawSideFlat, n, poly({{-1, 0, 0}, {0, 0, 0}}))));
    expectPoints({{-1, 0, 0}, {2, 0, 0}}, b);
    EXPECT_EQ(kDrawSideFlat, b.m_nType);

    // Assigning a bare polyline keeps normal and kind.
    b = poly({{5, 5, 5}});
    EXPECT_EQ(kDrawSideFlat, b.m_nType);
    expectNear(n, b.m_vNormal);
    const CGeomBound bare(poly({{1, 1, 1}}));
    EXPECT_EQ(kDrawSideNone, bare.m_nType);
}

TEST(GeomCombineTest, FromDrawSideAndListEdits)
{
    CGeomDrawSide s = unitSquare(0, 0);
    s.AddHoleBound(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.4, 0.4, 0}}));
    CGeomCombine c(s);
    EXPECT_EQ(4, c.BoundSize());
    ASSERT_EQ(1, c.m_aHoles.length());
    expectNear(CGeomVector3d(0, 0, -1), c.m_vNormal);
    // With four bounds the valid indexes are 0 to 3, so -1 and 4 lie just outside on either side.
    // Both are answered with 0 and remove nothing, as the count of 3 after the one valid call
    // shows.
    EXPECT_EQ(0, c.DelBound(-1));
    EXPECT_EQ(0, c.DelBound(4));
    EXPECT_EQ(1, c.DelBound(3));
    EXPECT_EQ(3, c.BoundSize());
    c.AddHole(poly({{0.5, 0.5, 0}}));
    // A hole given as a bare polyline gets no kind from the combine it is added to.
    EXPECT_EQ(kDrawSideNone, c.m_aHoles[1].m_nType);
    c.Clear();
    EXPECT_EQ(0, c.BoundSize());
    EXPECT_EQ(0, c.m_aHoles.length());
    expectNear(CGeomVector3d::kZero, c.m_vNormal);
}

TEST(GeomCombineTest, TwoSquaresMergeIntoOneRectangle)
{
    CGeomCombine a(unitSquare(0, 0));
    CGeomCombine b(unitSquare(1, 0));
    EXPECT_EQ(1, a.AddCombine(b));
    // The common edge at x = 1 drops out of both squares: 4 + 4 - 2 = 6 bounds, with a total
    // length of 8 - 2 = 6.
    EXPECT_EQ(6, a.BoundSize());
    EXPECT_EQ(0, a.m_aHoles.length());
    expectCyclic(a);
    EXPECT_NEAR(6.0, outlineLength(a.m_aBounds), 1e-9);

    // Merging leaves the bottom and the top split at x = 1. ContinueBounds joins those two pairs,
    // which takes 6 bounds down to 4, and a second call finds nothing to join and returns 0.
    EXPECT_EQ(1, a.ContinueBounds());
    ASSERT_EQ(4, a.BoundSize());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(2, a.Bound(i).length());
    expectCyclic(a);
    EXPECT_EQ(0, a.ContinueBounds());
    EXPECT_EQ(0, CGeomCombine().ContinueBounds());
}

TEST(GeomCombineTest, MergeRefusals)
{
    CGeomCombine a(unitSquare(0, 0));
    // This square does share the edge at x = 1 with a, so the opposite normal alone causes the
    // refusal.
    CGeomCombine flipped(unitSquare(1, 0, CGeomVector3d(0, 0, -1)));
    EXPECT_EQ(0, a.AddCombine(flipped));
    CGeomCombine apart(unitSquare(5, 0));
    EXPECT_EQ(0, a.AddCombine(apart));
    // Both refused merges must leave a with its own four bounds.
    EXPECT_EQ(4, a.BoundSize());

    // An empty combine becomes a copy of the other, holes included.
    CGeomDrawSide holed = unitSquare(0, 0);
    holed.AddHoleBound(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.4, 0.4, 0}}));
    CGeomCombine source(holed);
    CGeomCombine empty;
    EXPECT_EQ(1, empty.AddCombine(source));
    EXPECT_EQ(4, empty.BoundSize());
    EXPECT_EQ(1, empty.m_aHoles.length());
    expectNear(CGeomVector3d(0, 0, -1), empty.m_vNormal);
}

TEST(GeomCombineTest, MakeCombinesTakesPiecesInUse)
{
    AcObjArray<CGeomDrawSide> sides;
    AcObjArray<CGeomCombine> out;
    sides.append(unitSquare(0, 0));
    // A piece that is not in use is passed over, so the list stays empty until the flag is set
    // below.
    sides[0].m_bInUse = 0;
    CGeomCombine::MakeCombines(sides, out);
    EXPECT_EQ(0, out.length());

    sides[0].m_bInUse = 1;
    CGeomCombine::MakeCombines(sides, out);
    ASSERT_EQ(1, out.length());
    EXPECT_EQ(4, out[0].BoundSize());
    EXPECT_EQ(1, out[0].Bound(0).IsEqual(sides[0].m_aEdges[0], 0));

    // An L of three squares and a square apart: two pieces, the L with its six corners only.
    sides.append(unitSquare(1, 0));
    sides.append(unitSquare(0, 1));
    sides.append(unitSquare(5, 5));
    out.setLogicalLength(0);
    CGeomCombine::MakeCombines(sides, out);
    ASSERT_EQ(2, out.length());
    // The three squares have a perimeter of 12 in all, and two shared edges take away 2 each,
    // which leaves 8. Six bounds for the six corners show that straight runs were joined as well.
    EXPECT_EQ(6, out[0].BoundSize());
    EXPECT_NEAR(8.0, outlineLength(out[0].m_aBounds), 1e-9);
    expectCyclic(out[0]);
    EXPECT_EQ(4, out[1].BoundSize());
}

TEST(GeomCombineTest, RingOfSquaresLeavesTheMiddleAsHole)
{
    AcObjArray<CGeomDrawSide> sides;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Leaves out the middle square, so that eight squares surround an empty cell.
            if (x != 1 || y != 1) sides.append(unitSquare(x, y));
        }
    }
    AcObjArray<CGeomCombine> out;
    CGeomCombine::MakeCombines(sides, out);
    ASSERT_EQ(1, out.length());
    // Eight squares have 32 units of edge, and their eight shared edges remove 16. The remaining
    // 16 must split into 12 for the outer outline and 4 for the hole. Lengths are compared because
    // they hold however the sides are divided into bounds.
    EXPECT_NEAR(12.0, outlineLength(out[0].m_aBounds), 1e-9);
    EXPECT_NEAR(4.0, outlineLength(out[0].m_aHoles), 1e-9);
    expectCyclic(out[0]);
}
