// Mesh queries: outlines, crossings with planes, lines and other meshes, inside and on-edge tests.

#include <gtest/gtest.h>

#include "CrossEveryPair.h"
#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomCut.h"
#include "GeomFunc3d.h"
#include "GeomLine.h"
#include "GeomLineSeg3d.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"

#include <vector>

namespace {

// The box 0..2 along every axis.
CGeomShell box(const CGeomPoint3d& centre = CGeomPoint3d(1, 1, 1), double half = 1.0)
{
    CGeomShell s;
    s.createBox(centre, CGeomVector3d(half, 0, 0), CGeomVector3d(0, 0, half), half);
    return s;
}

}  // namespace

TEST(GeomShellQuery, FaceOutlineSkipsMissingVertices)
{
    CGeomShell s = box();
    AcMemArray<CGeomPoint3d> pts;
    pts.append(CGeomPoint3d(9, 9, 9));
    EXPECT_TRUE(s.getFaceOutline(&s.m_aFaces[4], pts));
    ASSERT_EQ(4, pts.length());
    expectNear(s.m_aPoints[0], pts[0]);

    CGeomFace f;
    f.m_aLoop.append(0);
    f.m_aLoop.append(-1);
    f.m_aLoop.append(8);
    f.m_aLoop.append(1);
    EXPECT_FALSE(s.getFaceOutline(&f, pts));
    EXPECT_EQ(2, pts.length());
    f.m_aLoop.append(2);
    EXPECT_TRUE(s.getFaceOutline(&f, pts));
    EXPECT_FALSE(s.getFaceOutline(nullptr, pts));
    EXPECT_EQ(0, pts.length());
}

TEST(GeomShellQuery, PlaneCrossesTheEdges)
{
    CGeomShell s = box();
    AcMemArray<CGeomPoint3d> pts;
    // Across the middle: the four upright edges.
    EXPECT_TRUE(s.intersectWith(CGeomPlane(CGeomPoint3d(0, 0, 1.5), CGeomVector3d(0, 0, 1)), pts));
    ASSERT_EQ(4, pts.length());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(1.5, pts[i].z, 1e-12);

    // Through the top face: its four edges lie in the plane and give nothing; the uprights meet it
    // at their ends.
    EXPECT_TRUE(s.intersectWith(CGeomPlane(CGeomPoint3d(0, 0, 2), CGeomVector3d(0, 0, 1)), pts));
    EXPECT_EQ(4, pts.length());

    // Beside the box: the array is emptied all the same.
    EXPECT_FALSE(s.intersectWith(CGeomPlane(CGeomPoint3d(0, 0, 5), CGeomVector3d(0, 0, 1)), pts));
    EXPECT_EQ(0, pts.length());

    // Disabled edges and edges naming missing vertices are skipped.
    s.m_aEdges[0].m_nPoint1 = -1;
    s.m_aEdges[1].m_nPoint2 = 99;
    EXPECT_TRUE(s.intersectWith(CGeomPlane(CGeomPoint3d(0, 0, 1.5), CGeomVector3d(0, 0, 1)), pts));
    EXPECT_EQ(3, pts.length());
}

TEST(GeomShellQuery, LineCrossesTheFaces)
{
    CGeomShell s = box();
    AcMemArray<CGeomPoint3d> pts;
    pts.append(CGeomPoint3d(7, 7, 7));
    // The line form appends, and the boundary counts as inside.
    EXPECT_TRUE(s.intersectWith(CGeomLine3d(CGeomPoint3d(1, 1, -5), CGeomPoint3d(1, 1, 5)), pts));
    EXPECT_EQ(3, pts.length());
    // A segment ending inside the box meets one face.
    pts.setLogicalLength(0);
    EXPECT_TRUE(s.intersectWith(CGeomLineSeg3d(CGeomPoint3d(1, 1, -5), CGeomPoint3d(1, 1, 1)), pts));
    ASSERT_EQ(1, pts.length());
    expectNear(CGeomPoint3d(1, 1, 0), pts[0], 1e-12);

    // The nearest crossing is the one closer to the start, whichever face comes first.
    CGeomPoint3d pt(9, 9, 9);
    EXPECT_TRUE(s.intersectWith(CGeomLine3d(CGeomPoint3d(1, 1, 5), CGeomPoint3d(1, 1, 4)), pt));
    expectNear(CGeomPoint3d(1, 1, 2), pt, 1e-12);
    EXPECT_TRUE(s.intersectWith(CGeomLine3d(CGeomPoint3d(1, 1, -5), CGeomPoint3d(1, 1, -4)), pt));
    expectNear(CGeomPoint3d(1, 1, 0), pt, 1e-12);
    pt.set(9, 9, 9);
    EXPECT_FALSE(s.intersectWith(CGeomRay3d(CGeomPoint3d(1, 1, 5), CGeomPoint3d(1, 1, 6)), pt));
    expectNear(CGeomPoint3d(9, 9, 9), pt);
}

TEST(GeomShellQuery, InsideAndOutsidePoints)
{
    CGeomShell s = box();
    EXPECT_TRUE(s.isVertexInside(CGeomPoint3d(1, 1, 1)));
    EXPECT_TRUE(s.isVertexInside(CGeomPoint3d(0.2, 1.9, 0.5)));
    // On the surface its own face is met at distance 0.
    EXPECT_TRUE(s.isVertexInside(CGeomPoint3d(1, 1, 2)));
    EXPECT_FALSE(s.isVertexInside(CGeomPoint3d(3, 1, 1)));
    EXPECT_FALSE(s.isVertexInside(CGeomPoint3d(5, 5, 5)));
    EXPECT_FALSE(s.isVertexInside(CGeomPoint3d(-1, -1, 1)));
    EXPECT_FALSE(CGeomShell().isVertexInside(CGeomPoint3d(0, 0, 0)));
}

TEST(GeomShellQuery, PointsOnEdges)
{
    CGeomShell s = box();
    const CGeomEdge& e = s.m_aEdges[0];
    const CGeomPoint3d mid = CGeomPoint3d::middle(s.m_aPoints[e.m_nPoint1], s.m_aPoints[e.m_nPoint2]);
    EXPECT_TRUE(s.isVertexOnEdge(mid));
    EXPECT_FALSE(s.isVertexOnEdge(CGeomPoint3d(1, 1, 1)));
    s.m_aEdges[0].m_nPoint1 = -1;
    EXPECT_FALSE(s.isVertexOnEdge(mid));
    s.m_aEdges[0].m_nPoint1 = 300;
    EXPECT_FALSE(s.isVertexOnEdge(mid));
}

TEST(GeomShellQuery, TwoMeshesCrossing)
{
    CGeomShell a = box();
    CGeomShell b = box(CGeomPoint3d(2, 1, 1));
    AcMemArray<CGeomPoint3d> pts;
    EXPECT_TRUE(a.intersectWith(b, pts));
    const int n = pts.length();
    EXPECT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(pts[i].x, 1.0 - 1e-9);
        EXPECT_LE(pts[i].x, 2.0 + 1e-9);
    }
    CGeomPoint3d pt(9, 9, 9);
    EXPECT_TRUE(a.intersectWith(b, pt, 1e-6));
    EXPECT_GE(pt.x, 1.0 - 1e-9);
    EXPECT_LE(pt.x, 2.0 + 1e-9);

    CGeomShell far = box(CGeomPoint3d(10, 10, 10));
    pt.set(9, 9, 9);
    EXPECT_FALSE(a.intersectWith(far, pts));
    EXPECT_EQ(n, pts.length());
    EXPECT_FALSE(a.intersectWith(far, pt, 1e-6));
    expectNear(CGeomPoint3d(9, 9, 9), pt);
}

// Only face pairs whose boxes meet are tested: the points and their order stay those of every
// pair tested, also for meshes that only touch, or come within the boundary tolerance.
TEST(GeomShellQuery, TwoMeshesCrossLikeEveryFacePair)
{
    CGeomShell sphere;
    sphere.createSphere(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 1), 0.4);
    CGeomShell other;
    other.createSphere(CGeomPoint3d(1.3, 0.2, 0.1), CGeomVector3d(0, 1, 1), 0.35);
    CGeomShell plate;
    plate.createPlane(CGeomPoint3d(1, 1, 2.0000005), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 2, 0));
    CGeomShell tilted = box(CGeomPoint3d(2.9, 1.2, 0.8), 1.0);
    tilted.rotate(0.3);
    struct Case
    {
        const char* name;
        const CGeomShell& a;
        CGeomShell b;
        double fTol;
    } cases[] = {
        {"spheres", sphere, other, 1e-6},
        {"boxes side by side", box(), box(CGeomPoint3d(3, 1, 1)), 1e-6},
        {"boxes a hair apart", box(), box(CGeomPoint3d(3.0000004, 1, 1)), 1e-6},
        {"plate a hair above", box(), plate, 1e-6},
        {"wide boundary tolerance", box(), box(CGeomPoint3d(3.05, 1.5, 1)), 0.1},
        {"turned box", box(), tilted, 1e-6},
        {"sphere in a box", box(CGeomPoint3d(0, 0, 0), 0.9), sphere, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcMemArray<CGeomPoint3d> aAll;
        CrossEveryPair(c.a, c.b, c.fTol, aAll);
        const std::vector<CGeomPoint3d> expected(aAll.asArrayPtr(), aAll.asArrayPtr() + aAll.length());
        if (c.fTol == 1e-6) {
            AcMemArray<CGeomPoint3d> pts;
            pts.append(CGeomPoint3d(-1, -1, -1));
            EXPECT_EQ(!expected.empty(), c.a.intersectWith(c.b, pts));
            ASSERT_EQ(expected.size() + 1, static_cast<size_t>(pts.length()));
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(expected[i].x, pts[static_cast<int>(i) + 1].x) << i;
                EXPECT_EQ(expected[i].y, pts[static_cast<int>(i) + 1].y) << i;
                EXPECT_EQ(expected[i].z, pts[static_cast<int>(i) + 1].z) << i;
            }
        }
        CGeomPoint3d pt(9, 9, 9);
        EXPECT_EQ(!expected.empty(), c.a.intersectWith(c.b, pt, c.fTol));
        if (!expected.empty()) expectNear(expected[0], pt, 0.0);
    }
}

TEST(GeomShellQuery, CurveItemsAndContoursCrossTheFaces)
{
    CGeomShell s = box();
    AcMemArray<CGeomPoint3d> pts;
    // A straight item through the box meets its top and bottom faces.
    EXPECT_TRUE(s.intersectWith(CGeomLine(CGeomPoint3d(1, 1, -1), CGeomPoint3d(1, 1, 3)), pts));
    ASSERT_EQ(2, pts.length());
    EXPECT_NEAR(2.0, pts[0].z + pts[1].z, 1e-12);
    EXPECT_FALSE(s.intersectWith(CGeomLine(CGeomPoint3d(1, 1, 3), CGeomPoint3d(1, 1, 4)), pts));
    EXPECT_EQ(2, pts.length());

    // A half circle in the plane x = 1 about the box's centre, radius 1.2, on the side y > 1: it
    // crosses the bottom face once, the side y = 2 twice and the top face once. The faces parallel
    // to it give nothing, and the circle's crossings with y = 0 are not on the arc.
    pts.setLogicalLength(0);
    const CGeomArc arc(CGeomPoint3d(1, 1, -0.2), CGeomPoint3d(1, 2.2, 1), CGeomPoint3d(1, 1, 2.2));
    EXPECT_TRUE(s.intersectWith(static_cast<const CGeomLine&>(arc), pts));
    ASSERT_EQ(4, pts.length());
    for (int i = 0; i < pts.length(); ++i) {
        EXPECT_NEAR(1.2, pts[i].distanceTo(CGeomPoint3d(1, 1, 1)), 1e-9);
        EXPECT_GT(pts[i].y, 1.0);
    }

    // A contour: every item in turn; true when any gave a point.
    CGeomCut cut;
    cut.append(new CGeomLine(CGeomPoint3d(5, 5, 5), CGeomPoint3d(6, 5, 5)));
    cut.append(new CGeomLine(CGeomPoint3d(-1, 1, 1), CGeomPoint3d(3, 1, 1)));
    pts.setLogicalLength(0);
    EXPECT_TRUE(s.intersectWith(cut, pts));
    EXPECT_EQ(2, pts.length());
    CGeomCut empty;
    EXPECT_FALSE(s.intersectWith(empty, pts));
}
