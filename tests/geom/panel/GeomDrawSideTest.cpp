// Draw sides: their outline and normal, hole bounds, cutting along the bounds, the meeting line of
// two pieces and the extra bounds of a branch tap.

#include <gtest/gtest.h>

#include "GeomDrawSide.h"
#include "GeomLine3d.h"
#include "GeomMatrix3d.h"
#include "PanelTestUtil.h"

namespace {

// Corners of the unit square in the plane z = 0, counter-clockwise seen from +z. The tests rely on
// this order: edge 0 runs from c0 to c1 and edge 3 closes the outline from c3 to c0.
const CGeomPoint3d c0(0, 0, 0), c1(1, 0, 0), c2(1, 1, 0), c3(0, 1, 0);

// A flat piece with the normal (0, 0, -1). Tests that change their piece take a fresh one from
// here, so that no hole bounds carry over.
CGeomDrawSide square()
{
    CGeomDrawSide s(kDrawSideFlat);
    EXPECT_EQ(1, s.SetGeometry(c0, c1, c2, c3));
    return s;
}

}  // namespace

TEST(GeomDrawSideTest, SetGeometryBuildsEdgesAndClockwiseNormal)
{
    CGeomDrawSide s = square();
    ASSERT_EQ(4, s.m_aEdges.length());
    // The fourth edge closes the outline by running from the last corner back to the first.
    expectPoints({c3, c0}, s.m_aEdges[3]);
    expectNear(CGeomVector3d(0, 0, -1), s.m_vNormal);

    // Triangles: each coincident pair of corners picks its own vectors for the normal.
    const struct
    {
        // The rows put the doubled corner at p2/p3, p0/p1, p1/p2 and p3/p0 in turn. All four
        // describe the same triangle c0, c1, c2, so they must give three edges and the same
        // normal.
        CGeomPoint3d p0, p1, p2, p3;
    } triangles[] = {{c0, c1, c2, c2}, {c0, c0, c1, c2}, {c0, c1, c1, c2}, {c0, c1, c2, c0}};
    for (const auto& t : triangles) {
        CGeomDrawSide tri;
        EXPECT_EQ(1, tri.SetGeometry(t.p0, t.p1, t.p2, t.p3));
        EXPECT_EQ(3, tri.m_aEdges.length());
        expectNear(CGeomVector3d(0, 0, -1), tri.m_vNormal);
    }

    // A segment: 0, and the edges and normal of before stay; the corners are stored all the same.
    EXPECT_EQ(0, s.SetGeometry(c0, c0, c1, c1));
    EXPECT_EQ(4, s.m_aEdges.length());
    expectNear(CGeomVector3d(0, 0, -1), s.m_vNormal);
    expectNear(c1, s.m_pt2);
    // Three corners on one line: the edges are rebuilt, the normal is zero and the answer 0.
    EXPECT_EQ(0, s.SetGeometry(c0, c1, CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, 0, 0)));
    // The last two corners coincide, which leaves three edges. They all lie on the x axis, so the
    // cross product behind the normal is zero.
    EXPECT_EQ(3, s.m_aEdges.length());
    expectNear(CGeomVector3d::kZero, s.m_vNormal);
}

TEST(GeomDrawSideTest, CopiesClearAndTransform)
{
    CGeomDrawSide s = square();
    s.m_bInUse = 0;
    s.AddHoleBound(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}}));
    CGeomDrawSide copy(s);
    const CGeomDrawSide& alias = s;
    // Assigning a piece to itself through a reference must not empty its arrays before they are
    // read.
    s = alias;
    EXPECT_EQ(4, s.m_aEdges.length());
    s.Clear();
    EXPECT_EQ(0, s.m_aEdges.length());
    EXPECT_EQ(0, s.m_aHoleBounds.length());
    EXPECT_EQ(kDrawSideNone, s.m_nType);
    // The flag was set to 0 above and is still 0 after Clear, although the kind goes back to
    // kDrawSideNone.
    EXPECT_EQ(0, s.m_bInUse);
    // The copy was taken before Clear and still has its hole bound and kind, so the two objects
    // don't share their arrays.
    ASSERT_EQ(1, copy.m_aHoleBounds.length());
    EXPECT_EQ(kDrawSideFlat, copy.m_nType);

    // A quarter turn about the x axis takes (x, y, z) to (x, -z, y). The normal (0, 0, -1) becomes
    // (0, 1, 0), corner (1, 1, 0) becomes (1, 0, 1) and hole point (0.4, 0.2, 0) becomes (0.4, 0,
    // 0.2), so normal, corners and hole bounds must all move together.
    copy.transformBy(CGeomMatrix3d::rotation(kTestPi / 2, CGeomVector3d::kXAxis, CGeomPoint3d::kOrigin));
    expectNear(CGeomVector3d(0, 1, 0), copy.m_vNormal, 1e-12);
    expectNear(CGeomPoint3d(1, 0, 1), copy.m_pt2, 1e-12);
    expectNear(CGeomPoint3d(0.4, 0, 0.2), copy.m_aHoleBounds[0][1], 1e-12);
}

TEST(GeomDrawSideTest, AddHoleBoundJoinsWhatConnects)
{
    const CGeomPoint3d A(0.1, 0.1, 0), B(0.5, 0.1, 0), C(0.5, 0.5, 0);
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({A, B}));
    s.AddHoleBound(poly({B, C}));
    ASSERT_EQ(1, s.m_aHoleBounds.length());
    // The second bound starts where the first one finishes, so they become one polyline with B in
    // it once.
    expectPoints({A, B, C}, s.m_aHoleBounds[0]);

    CGeomDrawSide t = square();
    t.AddHoleBound(poly({A, B}));
    t.AddHoleBound(poly({C, B}));
    // Both bounds finish at B. Joining needs a finish that meets a start, and neither bound is
    // reversed to get one, so they stay apart.
    EXPECT_EQ(2, t.m_aHoleBounds.length());
    t.AddHoleBound(CGeomPoly());
    EXPECT_EQ(2, t.m_aHoleBounds.length());
    // A bound of its own is joined from a copy.
    t.AddHoleBound(t.m_aHoleBounds[1]);
    // The bound from C to B meets no other bound finish to start, not even its own twin, so it is
    // appended. Duplicates are not filtered out.
    EXPECT_EQ(3, t.m_aHoleBounds.length());
}

TEST(GeomDrawSideTest, CombineBoundsCarryNormalAndKind)
{
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}}));
    // An edge of zero length, put in by hand. GetCombineBounds must skip it, which is why the
    // count below is 4 and not 5.
    s.m_aEdges.append(poly({c0, c0}));
    AcObjArray<CGeomBound> bounds, holes;
    EXPECT_EQ(4, s.GetCombineBounds(bounds));
    ASSERT_EQ(4, bounds.length());
    EXPECT_EQ(kDrawSideFlat, bounds[2].m_nType);
    expectNear(CGeomVector3d(0, 0, -1), bounds[2].m_vNormal);
    expectPoints({c2, c3}, bounds[2]);
    EXPECT_EQ(1, s.GetCombineHoles(holes));
}

TEST(GeomDrawSideTest, DistanceFromStartAndLineHits)
{
    const CGeomDrawSide s = square();
    EXPECT_NEAR(2.0, s.GetDistanceFromStart(c2), 1e-12);
    // The start corner is also the finish of the last edge, and it is reported as the full length
    // 4 and not as 0. A result of 0 is what a point off the outline gives.
    EXPECT_NEAR(4.0, s.GetDistanceFromStart(c0), 1e-12);
    EXPECT_EQ(0.0, s.GetDistanceFromStart(CGeomPoint3d(5, 5, 5)));

    CGeomPoint3d pt;
    EXPECT_EQ(1, s.intersectWith(CGeomLine3d(CGeomPoint3d(0.3, 0.6, -1), CGeomPoint3d(0.3, 0.6, 1)), pt));
    expectNear(CGeomPoint3d(0.3, 0.6, 0), pt, 1e-9);
    // This line does cross the plane z = 0, but at x = 2, outside the outline, so it is no hit.
    EXPECT_EQ(0, s.intersectWith(CGeomLine3d(CGeomPoint3d(2, 0.5, -1), CGeomPoint3d(2, 0.5, 1)), pt));

    // Each coincident corner pair of a triangle picks its own two sectors.
    const struct
    {
        CGeomPoint3d p0, p1, p2, p3;
    } triangles[] = {{c0, c1, c2, c2}, {c0, c0, c1, c2}, {c0, c1, c1, c2}, {c2, c0, c1, c2}};
    for (const auto& t : triangles) {
        CGeomDrawSide tri;
        ASSERT_EQ(1, tri.SetGeometry(t.p0, t.p1, t.p2, t.p3));
        // The two points given for the line lie at z = 1 and z = 2, above the triangle, so the
        // line has to count as endless to reach it. (0.75, 0.25) is below the diagonal from c0 to
        // c2 and inside the triangle, while (0.25, 0.75) is above it and outside.
        EXPECT_EQ(
            1, tri.intersectWith(CGeomLine3d(CGeomPoint3d(0.75, 0.25, 1), CGeomPoint3d(0.75, 0.25, 2)), pt));
        expectNear(CGeomPoint3d(0.75, 0.25, 0), pt, 1e-9);
        EXPECT_EQ(
            0, tri.intersectWith(CGeomLine3d(CGeomPoint3d(0.25, 0.75, 1), CGeomPoint3d(0.25, 0.75, 2)), pt));
    }
}

TEST(GeomDrawSideTest, InnerHoleStaysOnTheOnePiece)
{
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({{0.25, 0.25, 0}, {0.75, 0.25, 0}, {0.75, 0.75, 0}, {0.25, 0.75, 0}}));
    // Too short to be a hole, inside: dropped.
    s.AddHoleBound(poly({{0.1, 0.9, 0}, {0.2, 0.9, 0}}));
    AcObjArray<CGeomDrawSide> out;
    // The return value is 0 although the short bound is dropped, so a bound that lies wholly
    // inside is not counted as a failed cut.
    EXPECT_EQ(0, s.ConstructDrawSides(out));
    ASSERT_EQ(1, out.length());
    EXPECT_EQ(4, out[0].m_aEdges.length());
    ASSERT_EQ(1, out[0].m_aHoleBounds.length());
    // The hole was given as four points without repeating the first, and it arrives on the piece
    // the same way.
    EXPECT_EQ(4, out[0].m_aHoleBounds[0].length());

    // Without hole bounds the piece is copied out.
    AcObjArray<CGeomDrawSide> plain;
    CGeomDrawSide bare = square();
    EXPECT_EQ(0, bare.ConstructDrawSides(plain));
    EXPECT_EQ(1, plain.length());
}

TEST(GeomDrawSideTest, CutAcrossKeepsTheHalfOnItsLeft)
{
    const CGeomPoint3d bottom(0.5, 0, 0), top(0.5, 1, 0);
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({bottom, top}));
    AcObjArray<CGeomDrawSide> out;
    // Seen from +z, the left of a cut running from bottom to top is the half with x < 0.5. That
    // half becomes the single piece in the result, and the other half is not returned.
    EXPECT_EQ(0, s.ConstructDrawSides(out));
    ASSERT_EQ(1, out.length());
    ASSERT_EQ(4, out[0].m_aEdges.length());
    // The new outline starts with the cut and goes on round the square. The edges that were hit
    // are shortened to the part from top to c3 and the part from c0 to bottom.
    expectPoints({bottom, top}, out[0].m_aEdges[0]);
    expectPoints({top, c3}, out[0].m_aEdges[1]);
    expectPoints({c3, c0}, out[0].m_aEdges[2]);
    expectPoints({c0, bottom}, out[0].m_aEdges[3]);
    EXPECT_EQ(kDrawSideFlat, out[0].m_nType);
    expectNear(CGeomVector3d(0, 0, -1), out[0].m_vNormal);

    CGeomDrawSide r = square();
    // The same cut in the other direction keeps the half with x > 0.5. The direction of a hole
    // bound therefore decides which part survives, and code that builds these bounds must preserve
    // it.
    r.AddHoleBound(poly({top, bottom}));
    out.setLogicalLength(0);
    EXPECT_EQ(0, r.ConstructDrawSides(out));
    ASSERT_EQ(1, out.length());
    ASSERT_EQ(4, out[0].m_aEdges.length());
    expectPoints({top, bottom}, out[0].m_aEdges[0]);
    expectPoints({bottom, c1}, out[0].m_aEdges[1]);
    expectPoints({c1, c2}, out[0].m_aEdges[2]);
    expectPoints({c2, top}, out[0].m_aEdges[3]);
}

TEST(GeomDrawSideTest, HolesGoToThePieceThatHoldsThem)
{
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({{0.5, 0, 0}, {0.5, 1, 0}}));
    s.AddHoleBound(poly({{0.1, 0.1, 0}, {0.3, 0.1, 0}, {0.3, 0.3, 0}}));
    s.AddHoleBound(poly({{0.7, 0.1, 0}, {0.9, 0.1, 0}, {0.9, 0.3, 0}}));
    AcObjArray<CGeomDrawSide> out;
    EXPECT_EQ(0, s.ConstructDrawSides(out));
    ASSERT_EQ(1, out.length());
    // The cut keeps x < 0.5. The hole around x = 0.1 to 0.3 lies in that half and stays, while the
    // one at 0.7 to 0.9 goes with the half that is not returned.
    ASSERT_EQ(1, out[0].m_aHoleBounds.length());
    expectNear(CGeomPoint3d(0.1, 0.1, 0), out[0].m_aHoleBounds[0].Start());
}

TEST(GeomDrawSideTest, OneEndedBoundIsCountedAndLeftOut)
{
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({{0.5, 0, 0}, {0.5, 0.5, 0}}));
    AcObjArray<CGeomDrawSide> out;
    // The bound starts on the outline but ends at (0.5, 0.5) inside the square, so it can't divide
    // the piece. The return value counts it, and the piece comes out whole.
    EXPECT_EQ(1, s.ConstructDrawSides(out));
    ASSERT_EQ(1, out.length());
    EXPECT_EQ(0, out[0].m_aHoleBounds.length());
    // The end on the outline became a node of its edge.
    EXPECT_EQ(3, out[0].m_aEdges[0].length());
}

TEST(GeomDrawSideTest, CutOnOneEdgeIsSplicedIntoIt)
{
    const CGeomPoint3d a(0.2, 0, 0), m(0.5, 0.5, 0), b(0.8, 0, 0);
    CGeomDrawSide s = square();
    s.AddHoleBound(poly({a, m, b}));
    AcObjArray<CGeomDrawSide> out;
    EXPECT_EQ(0, s.ConstructDrawSides(out));
    ASSERT_EQ(1, out.length());
    // Edge 0 is replaced by three edges: the part up to a, the cut itself and the part from b.
    // With the three untouched edges that makes 6. The cut keeps its middle point and stays one
    // edge.
    ASSERT_EQ(6, out[0].m_aEdges.length());
    expectPoints({c0, a}, out[0].m_aEdges[0]);
    expectPoints({a, m, b}, out[0].m_aEdges[1]);
    expectPoints({b, c1}, out[0].m_aEdges[2]);
    EXPECT_EQ(0, out[0].m_aHoleBounds.length());
}

TEST(GeomDrawSideTest, PerpendicularSquaresShareTheirEdge)
{
    // Once at the origin, where the meeting line's own point is a corner, once away from it.
    for (const CGeomVector3d& shift : {CGeomVector3d::kZero, CGeomVector3d(3, 2, 1)}) {
        // Shows the x of the shift, 0 or 3, in a failure message, so that the failing pass can be
        // told apart.
        SCOPED_TRACE(shift.x);
        CGeomDrawSide floor, wall;
        ASSERT_EQ(1, floor.SetGeometry(c0 + shift, c1 + shift, c2 + shift, c3 + shift));
        ASSERT_EQ(1, wall.SetGeometry(c0 + shift, CGeomPoint3d(0, 0, 1) + shift,
                                      CGeomPoint3d(1, 0, 1) + shift, c1 + shift));
        // One call puts a bound on both pieces, on the one it is called on and on the one passed
        // in.
        EXPECT_EQ(1, floor.ConstructIntersection(&wall));
        ASSERT_EQ(1, floor.m_aHoleBounds.length());
        ASSERT_EQ(1, wall.m_aHoleBounds.length());
        const CGeomPoly& f = floor.m_aHoleBounds[0];
        const CGeomPoly& w = wall.m_aHoleBounds[0];
        ASSERT_EQ(2, f.length());
        EXPECT_EQ(1, f.CanCombine(&w));
        // The length of 1 is that of the whole shared edge from c0 to c1, in both passes.
        EXPECT_NEAR(1.0, f.GetLength(), 1e-9);
        // Oriented so that wall normal x direction runs along the floor normal.
        EXPECT_GE(wall.m_vNormal.crossProduct(f.Finish() - f.Start()).dotProduct(floor.m_vNormal), 0.0);
    }
}

TEST(GeomDrawSideTest, IntersectionRejections)
{
    CGeomDrawSide s = square();
    CGeomDrawSide parallel;
    ASSERT_EQ(1, parallel.SetGeometry(CGeomPoint3d(0, 0, 1), CGeomPoint3d(1, 0, 1), CGeomPoint3d(1, 1, 1),
                                      CGeomPoint3d(0, 1, 1)));
    // Parallel planes have no meeting line, and a null piece is answered with 0 as well.
    EXPECT_EQ(0, s.ConstructIntersection(&parallel));
    EXPECT_EQ(0, s.ConstructIntersection(nullptr));
    // Apart: the pieces' crossing segments do not overlap.
    CGeomDrawSide far;
    // This piece stands in the plane y = 0.5, which does cross the square. The square covers x
    // from 0 to 1 on the meeting line and this piece covers 5 to 6, so there is no common part.
    ASSERT_EQ(1, far.SetGeometry(CGeomPoint3d(5, 0.5, -1), CGeomPoint3d(5, 0.5, 1), CGeomPoint3d(6, 0.5, 1),
                                 CGeomPoint3d(6, 0.5, -1)));
    EXPECT_EQ(0, s.ConstructIntersection(&far));
    // A plane through a corner only: both edges at the corner report it, three points in all.
    CGeomDrawSide corner;
    ASSERT_EQ(1, corner.SetGeometry(CGeomPoint3d(1, 0, -1), CGeomPoint3d(1, 0, 1), CGeomPoint3d(2, -1, 1),
                                    CGeomPoint3d(2, -1, -1)));
    EXPECT_EQ(0, s.ConstructIntersection(&corner));
    // A rejected call must leave no bound behind, because a later ConstructDrawSides would take it
    // for a cut or a hole.
    EXPECT_EQ(0, s.m_aHoleBounds.length());
}

TEST(GeomDrawSideTest, TapExtraHoleBounds)
{
    CGeomDrawSide s = square();
    const CGeomPoly far = poly({{0.5, 0.9, 0}, {0.6, 0.9, 0}});
    const CGeomPoly near = poly({{0.4, 0.1, 0}, {0.6, 0.1, 0}});
    const CGeomPoly side = poly({{0.9, 0.5, 0}, {0.9, 0.6, 0}});
    // The three bounds share no end points, so AddHoleBound keeps them separate, as entries 0, 1
    // and 2.
    s.AddHoleBound(far);
    s.AddHoleBound(near);
    s.AddHoleBound(side);
    AcObjArray<CGeomPoly> out;
    // The bound nearest to the first edge stays on the piece: near is 0.1 away from it, side
    // starts at 0.5 and far lies at 0.9. The others move to out from the back of the array, so
    // side (entry 2) comes before far (entry 0).
    EXPECT_EQ(1, s.ExtractTapExtraHoleBounds(out));
    ASSERT_EQ(1, s.m_aHoleBounds.length());
    EXPECT_EQ(1, s.m_aHoleBounds[0].IsEqual(near, 0));
    ASSERT_EQ(2, out.length());
    EXPECT_EQ(1, out[0].IsEqual(side, 0));
    EXPECT_EQ(1, out[1].IsEqual(far, 0));
    // With a single bound left, or none at all, there is nothing extra to take out and the answer
    // is 0.
    EXPECT_EQ(0, s.ExtractTapExtraHoleBounds(out));
    EXPECT_EQ(0, CGeomDrawSide().ExtractTapExtraHoleBounds(out));

    CGeomDrawSide t = square();
    t.AddHoleBound(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.6, 0.2, 0}, {0.8, 0.2, 0}}));
    AcObjArray<CGeomPoly> cut;
    // Runs against the direction of the bound on the piece, and its segment from 0.4 to 0.6 is
    // still matched. Taking out this middle segment splits the bound in two.
    cut.append(poly({{0.6, 0.2, 0}, {0.4, 0.2, 0}}));
    // A single point has no segment, so it removes nothing.
    cut.append(poly({{0.9, 0.9, 0}}));
    t.DeleteTapExtraHoleBounds(cut);
    ASSERT_EQ(2, t.m_aHoleBounds.length());
    expectPoints({{0.2, 0.2, 0}, {0.4, 0.2, 0}}, t.m_aHoleBounds[0]);
    expectPoints({{0.6, 0.2, 0}, {0.8, 0.2, 0}}, t.m_aHoleBounds[1]);
    // A closed list polyline also removes its closing segment; its own bounds may be the list.
    CGeomDrawSide u = square();
    u.AddHoleBound(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}}));
    u.DeleteTapExtraHoleBounds(u.m_aHoleBounds);
    // The only segment is gone, and no empty or one-point bound may stay in its place.
    EXPECT_EQ(0, u.m_aHoleBounds.length());
}
