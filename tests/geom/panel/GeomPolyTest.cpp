// Point polylines: distances, joins, cuts, the cancelling of shared segments and triangulation.

#include <gtest/gtest.h>

#include "GeomPoly.h"
#include "PanelTestUtil.h"

#include <vector>

namespace {

CGeomVector3d triangleNormal(const CGeomPoly& t)
{
    return (t[1] - t[0]).crossProduct(t[2] - t[1]);
}

double triangleArea(const CGeomPoly& t)
{
    return triangleNormal(t).length() / 2.0;
}

const CGeomPoint3d P(0, 0, 0), M(1, 0, 0), Q(2, 0, 0);

}  // namespace

TEST(GeomPolyTest, PercentPointWalksThePath)
{
    const CGeomPoly line = poly({{0, 0, 0}, {10, 0, 0}});
    const struct
    {
        unsigned char nPercent;
        CGeomPoint3d expected;
    } cases[] = {{0, {0, 0, 0}}, {100, {10, 0, 0}}, {50, {5, 0, 0}}, {30, {3, 0, 0}}, {150, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nPercent));
        expectNear(c.expected, line.GetPercentPoint(c.nPercent), 1e-9);
    }
    // Across a corner: 75 % of a 20-long path lies 5 along the second segment.
    expectNear(CGeomPoint3d(10, 5, 0), poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}).GetPercentPoint(75), 1e-9);
    // A point where 150 % would lie gives the origin even on a path far from it.
    expectNear(CGeomPoint3d::kOrigin, poly({{5, 5, 5}, {6, 5, 5}}).GetPercentPoint(150));
    expectNear(CGeomPoint3d::kOrigin, poly({{5, 5, 5}}).GetPercentPoint(0));
}

TEST(GeomPolyTest, DistancesAlongOpenAndClosedPaths)
{
    const CGeomPoly square = poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_NEAR(3.0, square.GetLength(), 1e-12);
    EXPECT_NEAR(1.5, square.GetDistanceToPoint(CGeomPoint3d(1, 0.5, 0)), 1e-9);
    // On the closing segment only: the open reading gives the whole length, the closed one the way round.
    EXPECT_NEAR(3.0, square.GetDistanceToPoint(CGeomPoint3d(0, 0.5, 0)), 1e-9);
    EXPECT_NEAR(3.5, square.GetDistanceToPointClosed(CGeomPoint3d(0, 0.5, 0)), 1e-9);
    EXPECT_NEAR(4.0, square.GetDistanceToPointClosed(CGeomPoint3d(5, 5, 0)), 1e-9);
    EXPECT_EQ(3, square.FindPointClosed(CGeomPoint3d(0, 0.5, 0)));
    EXPECT_EQ(1, square.FindPointClosed(CGeomPoint3d(1, 0.5, 0)));
    EXPECT_EQ(-1, square.FindPointClosed(CGeomPoint3d(0.5, 0.5, 0)));
    EXPECT_EQ(0.0, CGeomPoly().GetLength());
}

TEST(GeomPolyTest, EqualityLineAndReversal)
{
    const CGeomPoly abc = poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    CGeomPoly cba(abc);
    cba.reverse();
    EXPECT_EQ(1, abc.IsEqual(abc, 0));
    EXPECT_EQ(0, abc.IsEqual(cba, 0));
    EXPECT_EQ(1, abc.IsEqual(cba, 1));
    EXPECT_EQ(1, CGeomPoly().IsEqual(CGeomPoly(), 0));
    EXPECT_EQ(1, abc.CanCombine(&cba));
    EXPECT_EQ(0, abc.CanCombine(&abc));
    EXPECT_EQ(0, abc.CanCombine(nullptr));
    EXPECT_EQ(0, abc.IsLine());
    EXPECT_EQ(1, poly({P, M, Q}).IsLine());
    EXPECT_EQ(1, poly({P, Q}).IsLine());
    EXPECT_EQ(0, poly({P}).IsLine());
    // Going back along the line is not straight.
    EXPECT_EQ(0, poly({P, Q, M}).IsLine());
    EXPECT_EQ(1, abc.IsNode(CGeomPoint3d(1, 1, 0)));
    EXPECT_EQ(0, abc.IsNode(CGeomPoint3d(0.5, 0, 0)));
}

TEST(GeomPolyTest, AddBoundJoinsAtEitherEnd)
{
    const CGeomPoint3d A(0, 0, 0), B(1, 0, 0), C(1, 1, 0);
    CGeomPoly ab = poly({A, B});
    EXPECT_EQ(1, ab.AddBound(poly({B, C}), 0));
    expectPoints({A, B, C}, ab);

    ab = poly({A, B});
    EXPECT_EQ(0, ab.AddBound(poly({C, B}), 0));
    expectPoints({A, B}, ab);
    EXPECT_EQ(1, ab.AddBound(poly({C, B}), 1));
    expectPoints({A, B, C}, ab);

    // Before the start, in its own order.
    CGeomPoly bc = poly({B, C});
    EXPECT_EQ(1, bc.AddBound(poly({A, B}), 0));
    expectPoints({A, B, C}, bc);
    // Into an empty polyline, and a single connecting point that adds nothing.
    CGeomPoly empty;
    EXPECT_EQ(1, empty.AddBound(bc, 0));
    expectPoints({A, B, C}, empty);
    EXPECT_EQ(1, empty.AddBound(poly({C}), 0));
    EXPECT_EQ(3, empty.length());
    // Joining itself works from a copy.
    CGeomPoly loop = poly({A, B, A});
    EXPECT_EQ(1, loop.AddBound(loop, 0));
    expectPoints({A, B, A, B, A}, loop);
}

TEST(GeomPolyTest, DivideExtractTruncate)
{
    CGeomPoly p = poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    EXPECT_EQ(1, p.Divide(CGeomPoint3d(1, 0, 0)));
    expectPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}}, p);
    EXPECT_EQ(1, p.Divide(CGeomPoint3d(2, 0, 0)));
    EXPECT_EQ(4, p.length());
    EXPECT_EQ(0, p.Divide(CGeomPoint3d(1, 1, 0)));

    CGeomPoly before, after;
    EXPECT_EQ(1, p.ExtractSegment(CGeomPoint3d(2, 0, 0), CGeomPoint3d(1, 0, 0), before, after));
    expectPoints({{0, 0, 0}, {1, 0, 0}}, before);
    expectPoints({{2, 0, 0}, {2, 2, 0}}, after);
    // The first segment leaves nothing before it; points that are not neighbours give 0 and empty outputs.
    EXPECT_EQ(1, p.ExtractSegment(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0), before, after));
    EXPECT_EQ(0, before.length());
    EXPECT_EQ(3, after.length());
    EXPECT_EQ(0, p.ExtractSegment(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0), before, after));
    EXPECT_EQ(0, before.length());
    EXPECT_EQ(0, after.length());
    // The output may be the polyline itself.
    CGeomPoly self(p);
    EXPECT_EQ(1, self.ExtractSegment(CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, 2, 0), self, after));
    expectPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, self);

    CGeomPoly t(p);
    EXPECT_EQ(1, t.TruncateAtNode(CGeomPoint3d(1, 0, 0), 1));
    expectPoints({{0, 0, 0}, {1, 0, 0}}, t);
    t = p;
    EXPECT_EQ(1, t.TruncateAtNode(CGeomPoint3d(1, 0, 0), 0));
    expectPoints({{1, 0, 0}, {2, 0, 0}, {2, 2, 0}}, t);
    EXPECT_EQ(0, t.TruncateAtNode(CGeomPoint3d(9, 0, 0), 0));
    EXPECT_EQ(3, t.length());
}

TEST(GeomPolyTest, RemoveWrapsAndRejectsBadRanges)
{
    auto six = [] {
        CGeomPoly p;
        for (int i = 0; i < 6; ++i) p.append(CGeomPoint3d(i, 0, 0));
        return p;
    };
    CGeomPoly p = six();
    p.Remove(4, 1);
    expectPoints({{2, 0, 0}, {3, 0, 0}}, p);
    p = six();
    p.Remove(1, 2);
    expectPoints({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, p);
    for (auto range : {std::pair<int, int>{-1, 2}, {6, 2}, {1, -1}, {1, 6}}) {
        p = six();
        p.Remove(range.first, range.second);
        EXPECT_EQ(6, p.length());
    }
}

TEST(GeomPolyTest, MakeLinesKeepsCorners)
{
    CGeomPoly p = poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    p.MakeLines();
    expectPoints({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, p);
    CGeomPoly run = poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    run.MakeLines();
    expectPoints({{0, 0, 0}, {3, 0, 0}}, run);
}

TEST(GeomPolyTest, CanCombineCancelsSharedSegments)
{
    const CGeomPoint3d X(1, 1, 0), Y(2, 1, 0), Z(3, 2, 0), W(0, 1, 0);
    const CGeomPoint3d Pq(0, 0, 0), Qq(3, 0, 0);

    AcObjArray<CGeomPoly> loops;
    const CGeomPoly pmq = poly({P, M, Q});
    CGeomPoly qmp(pmq);
    qmp.reverse();
    EXPECT_EQ(1, pmq.CanCombine(&qmp, loops));
    EXPECT_EQ(0, loops.length());

    const CGeomPoly a = poly({Pq, X, Y, Qq});
    const CGeomPoly b = poly({Qq, Z, Y, X, W, Pq});
    EXPECT_EQ(1, a.CanCombine(&b, loops));
    ASSERT_EQ(2, loops.length());
    expectPoints({Pq, X, W, Pq}, loops[0]);
    expectPoints({Y, Qq, Z, Y}, loops[1]);

    // Ends that do not meet, nothing shared, or too few points: 0 and the list untouched.
    AcObjArray<CGeomPoly> none;
    EXPECT_EQ(0, a.CanCombine(&pmq, none));
    EXPECT_EQ(0, a.CanCombine(&a, none));
    EXPECT_EQ(0, poly({P}).CanCombine(&qmp, none));
    EXPECT_EQ(0, a.CanCombine(nullptr, none));
    const CGeomPoly detour = poly({Qq, Z, Pq});
    EXPECT_EQ(0, a.CanCombine(&detour, none));
    EXPECT_EQ(0, none.length());
    // Two two-point polylines answer as the one-argument test and add no loop.
    const CGeomPoly qp = poly({Q, P});
    EXPECT_EQ(1, poly({P, Q}).CanCombine(&qp, none));
    EXPECT_EQ(0, none.length());
}

TEST(GeomPolyTest, TriangulateSquareInBothOrientations)
{
    const CGeomPoly ccw = poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CGeomPoly cw(ccw);
    cw.reverse();
    for (const CGeomPoly* pIn : std::vector<const CGeomPoly*>{&ccw, &cw}) {
        AcObjArray<CGeomPoly> tris;
        ASSERT_EQ(1, pIn->Triangulate(tris));
        ASSERT_EQ(2, tris.length());
        const CGeomVector3d expected = triangleNormal(*pIn).normal(1e-9);
        double fArea = 0.0;
        for (int i = 0; i < tris.length(); ++i) {
            ASSERT_EQ(3, tris[i].length());
            expectNear(expected, triangleNormal(tris[i]).normal(1e-9), 1e-9);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(1, pIn->IsNode(tris[i][k]));
            fArea += triangleArea(tris[i]);
        }
        EXPECT_NEAR(1.0, fArea, 1e-9);
    }
}

TEST(GeomPolyTest, TriangulateLShapeStartsWithAnEar)
{
    // Off the XY plane, so that the local frame does real work.
    const CGeomPoint3d reflex(1, 1, 5);
    const CGeomPoly l = poly({{0, 0, 5}, {2, 0, 5}, {2, 1, 5}, reflex, {1, 2, 5}, {0, 2, 5}});
    AcObjArray<CGeomPoly> tris;
    ASSERT_EQ(1, l.Triangulate(tris));
    ASSERT_EQ(4, tris.length());
    EXPECT_EQ(1, tris[0].IsNode(reflex));
    double fArea = 0.0;
    for (int i = 0; i < tris.length(); ++i) {
        expectNear(CGeomVector3d(0, 0, 1), triangleNormal(tris[i]).normal(1e-9), 1e-9);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(5.0, tris[i][k].z, 1e-9);
        fArea += triangleArea(tris[i]);
    }
    EXPECT_NEAR(3.0, fArea, 1e-9);

    // Started at the reflex corner the triangles follow that first corner's turn, not the outline's.
    const CGeomPoly fromReflex = poly({{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}});
    AcObjArray<CGeomPoly> tris2;
    ASSERT_EQ(1, fromReflex.Triangulate(tris2));
    ASSERT_EQ(4, tris2.length());
    fArea = 0.0;
    for (int i = 0; i < tris2.length(); ++i) {
        expectNear(CGeomVector3d(0, 0, -1), triangleNormal(tris2[i]).normal(1e-9), 1e-9);
        fArea += triangleArea(tris2[i]);
    }
    EXPECT_NEAR(3.0, fArea, 1e-9);
}

TEST(GeomPolyTest, TriangulateCleansRepeatedPoints)
{
    // The repeated closing point goes; the rest is a triangle.
    AcObjArray<CGeomPoly> tris;
    EXPECT_EQ(1, poly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}).Triangulate(tris));
    ASSERT_EQ(1, tris.length());
    EXPECT_EQ(3, tris[0].length());

    // A square with its closing point and a doubled corner.
    tris.setLogicalLength(0);
    EXPECT_EQ(1, poly({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}).Triangulate(tris));
    EXPECT_EQ(2, tris.length());

    // Under three distinct points: the cleaned outline is handed back with 0.
    tris.setLogicalLength(0);
    EXPECT_EQ(0, poly({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}).Triangulate(tris));
    ASSERT_EQ(1, tris.length());
    EXPECT_EQ(2, tris[0].length());
}

TEST(GeomPolyTest, TriangulateRejectsFigureEightAndCollinearStart)
{
    AcObjArray<CGeomPoly> tris;
    EXPECT_EQ(0, poly({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}).Triangulate(tris));
    EXPECT_EQ(0, poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}).Triangulate(tris));
    EXPECT_EQ(0, tris.length());
}
