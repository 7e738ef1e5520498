// Appending combined side-panel pieces to a mesh: one face per piece, its loop and holes, edges of
// the bounds' kinds.

#include <gtest/gtest.h>

#include "GeomCombine.h"
#include "GeomDrawSide.h"
#include "GeomShell.h"
#include "PanelTestUtil.h"
#include "StateGuard.h"

#include <set>

namespace {

CGeomDrawSide unitSquare(double x, double y, _DRAWSIDETYPE nType = kDrawSideFlat)
{
    CGeomDrawSide s(nType);
    const CGeomPoint3d o(x, y, 0);
    EXPECT_EQ(1, s.SetGeometry(o, o + CGeomVector3d(1, 0, 0), o + CGeomVector3d(1, 1, 0),
                               o + CGeomVector3d(0, 1, 0)));
    return s;
}

// The edge between two vertices, in either direction; -1 when none.
int findEdge(const CGeomShell& shell, int a, int b)
{
    for (int i = 0; i < shell.m_aEdges.length(); ++i) {
        const CGeomEdge& e = shell.m_aEdges[i];
        if ((e.m_nPoint1 == a && e.m_nPoint2 == b) || (e.m_nPoint1 == b && e.m_nPoint2 == a)) return i;
    }
    return -1;
}

// Every index once, and an edge of the kind between each two neighbours, the closing pair included.
void expectClosedLoop(const CGeomShell& shell, const AcMemArray<short>& loop, GeomEdgeKind nKind)
{
    std::set<int> seen;
    for (int i = 0; i < loop.length(); ++i) {
        EXPECT_TRUE(seen.insert(loop[i]).second) << "index " << loop[i] << " repeated";
        const int e = findEdge(shell, loop[i], loop[(i + 1) % loop.length()]);
        ASSERT_GE(e, 0) << "no edge after position " << i;
        EXPECT_EQ(nKind, shell.m_aEdges[e].m_cKind1);
    }
}

}  // namespace

TEST(GeomShellPanelTest, CombinedLShapeIsOneClosedFace)
{
    AcObjArray<CGeomDrawSide> sides;
    sides.append(unitSquare(0, 0));
    sides.append(unitSquare(1, 0));
    sides.append(unitSquare(0, 1));
    AcObjArray<CGeomCombine> combines;
    CGeomCombine::MakeCombines(sides, combines);
    ASSERT_EQ(1, combines.length());

    CGeomShell shell;
    EXPECT_EQ(1, shell.AppendToShell(combines[0], 0));
    ASSERT_EQ(1, shell.m_aFaces.length());
    const CGeomFace& face = shell.m_aFaces[0];
    EXPECT_EQ(1, face.m_cOpaque);
    expectNear(CGeomVector3d(0, 0, -1), face.m_vNormal);
    EXPECT_EQ(6, face.m_aLoop.length());
    EXPECT_EQ(6, shell.m_aPoints.length());
    EXPECT_EQ(6, shell.m_aEdges.length());
    EXPECT_EQ(0, face.m_aHoles.length());
    expectClosedLoop(shell, face.m_aLoop, kEdgeSharp);
    // The bounds are taken from the last, each backwards: the loop runs against the outline.
    const CGeomBound& lastBound = combines[0].Bound(combines[0].BoundSize() - 1);
    expectNear(lastBound.Finish(), shell.m_aPoints[face.m_aLoop[0]]);
    expectNear(lastBound.Start(), shell.m_aPoints[face.m_aLoop[1]]);
}

TEST(GeomShellPanelTest, BoundsAreStraightenedAndProjected)
{
    CGeomCombine piece;
    piece.m_vNormal = CGeomVector3d(0, 0, 1);
    const CGeomVector3d n = piece.m_vNormal;
    // A straight run with an inner point, and a corner lifted off the plane of the first point.
    piece.AddBound(CGeomBound(kDrawSideCurved, n, poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})));
    piece.AddBound(CGeomBound(kDrawSideCurved, n, poly({{2, 0, 0}, {2, 2, 0.25}})));
    piece.AddBound(CGeomBound(kDrawSideCurved, n, poly({{2, 2, 0.25}, {0, 0, 0}})));
    CGeomShell shell;
    shell.AppendToShell(piece, 0);
    const CGeomFace& face = shell.m_aFaces[0];
    ASSERT_EQ(3, face.m_aLoop.length());
    expectClosedLoop(shell, face.m_aLoop, kEdgeSmooth);
    for (int i = 0; i < shell.m_aPoints.length(); ++i) EXPECT_NEAR(0.0, shell.m_aPoints[i].z, 1e-12);
    EXPECT_EQ(3, shell.m_aPoints.length());
}

TEST(GeomShellPanelTest, HolesGetTheirClosingSide)
{
    CGeomCombine piece(unitSquare(0, 0));
    // Kept without its first point repeated: the side from the last point back to the first still
    // becomes an edge.
    piece.AddHole(poly({{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.4, 0.4, 0}, {0.2, 0.4, 0}}));
    // Closed by repeating its first point.
    piece.AddHole(poly({{0.6, 0.6, 0}, {0.8, 0.6, 0}, {0.8, 0.8, 0}, {0.6, 0.6, 0}}));
    piece.AddHole(CGeomPoly());
    CGeomShell shell;
    shell.AppendToShell(piece, 0);
    const CGeomFace& face = shell.m_aFaces[0];
    ASSERT_EQ(2, face.m_aHoles.length());
    // Holes are taken from the last.
    ASSERT_EQ(3, face.m_aHoles[0]->length());
    ASSERT_EQ(4, face.m_aHoles[1]->length());
    expectClosedLoop(shell, *face.m_aHoles[0], kEdgeNone);
    expectClosedLoop(shell, *face.m_aHoles[1], kEdgeNone);
    expectClosedLoop(shell, face.m_aLoop, kEdgeSharp);
    EXPECT_EQ(4 + 3 + 4, shell.m_aEdges.length());
    EXPECT_EQ(4 + 3 + 4, shell.m_aPoints.length());
}

TEST(GeomShellPanelTest, SharedEdgeOfCoplanarPiecesDisappears)
{
    CGeomCombine left(unitSquare(0, 0));
    CGeomCombine right(unitSquare(1, 0));
    CGeomCombine strip(unitSquare(0, 1, kDrawSideStrip));
    CGeomShell shell;
    shell.AppendToShell(left, 0);
    shell.AppendToShell(right, 0);
    shell.AppendToShell(strip, 0);
    EXPECT_EQ(3, shell.m_aFaces.length());
    EXPECT_EQ(8, shell.m_aPoints.length());
    // Between the two flat squares: no line. Between a flat square and the strip: both kinds kept.
    int nDisabled = 0, nMixed = 0;
    for (int i = 0; i < shell.m_aEdges.length(); ++i) {
        const CGeomEdge& e = shell.m_aEdges[i];
        if (e.m_nPoint1 < 0) ++nDisabled;
        if (e.m_cKind1 == kEdgeSharp && e.m_cKind2 == kEdgeStrip) ++nMixed;
    }
    EXPECT_EQ(1, nDisabled);
    EXPECT_EQ(1, nMixed);
}

TEST(GeomShellPanelTest, ScaleFlagScalesTheVertices)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomCombine piece(unitSquare(0, 0));
    CGeomShell scaled, plain;
    scaled.AppendToShell(piece, 1);
    plain.AppendToShell(piece, 0);
    ASSERT_EQ(4, scaled.m_aPoints.length());
    ASSERT_EQ(4, plain.m_aPoints.length());
    for (int i = 0; i < 4; ++i) expectNear(plain.m_aPoints[i] * 25.4, scaled.m_aPoints[i], 1e-9);
}
