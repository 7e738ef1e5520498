// Mesh drawing: the shell primitive of world drawing, the edge display of view drawing (kinds and
// facing) and the trim of edges against the covers of the same mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "GeomCover.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomSegm.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "RecordingWorld.h"

namespace {

const CGeomMatrix3d kIdentity;

// Appends a quad facing +z over x0..x1, y0..y1 at height z; its face index.
int addQuad(CGeomShell& shell, double x0, double x1, double y0, double y1, double z, char cOpaque = 1)
{
    const short n = static_cast<short>(shell.m_aPoints.length());
    shell.m_aPoints.append(CGeomPoint3d(x0, y0, z));
    shell.m_aPoints.append(CGeomPoint3d(x1, y0, z));
    shell.m_aPoints.append(CGeomPoint3d(x1, y1, z));
    shell.m_aPoints.append(CGeomPoint3d(x0, y1, z));
    CGeomFace face;
    face.m_vNormal = CGeomVector3d::kZAxis;
    face.m_cOpaque = cOpaque;
    for (short k = 0; k < 4; ++k) face.m_aLoop.append(static_cast<short>(n + k));
    shell.m_aFaces.append(face);
    return shell.m_aFaces.length() - 1;
}

CGeomEdge edgeOf(int nPoint1, int nPoint2, int nFace1, int nFace2, int nKind1, int nKind2)
{
    CGeomEdge edge;
    edge.m_nPoint1 = static_cast<short>(nPoint1);
    edge.m_nPoint2 = static_cast<short>(nPoint2);
    edge.m_nFace1 = static_cast<short>(nFace1);
    edge.m_nFace2 = static_cast<short>(nFace2);
    edge.m_cKind1 = static_cast<signed char>(nKind1);
    edge.m_cKind2 = static_cast<signed char>(nKind2);
    return edge;
}

// A lone edge from a to b (faces absent, kinds 1 and 1: tested) in a mesh of the given quads.
AcMemArray<CGeomSegm> segmentsOfEdge(CGeomShell& shell, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    const int n = shell.m_aPoints.length();
    shell.m_aPoints.append(a);
    shell.m_aPoints.append(b);
    shell.m_aEdges.append(edgeOf(n, n + 1, -1, -1, 1, 1));
    AcMemArray<CGeomSegm> segms;
    shell.getViewportEyePolylines(kIdentity, segms);
    return segms;
}

}  // namespace

TEST(GeomShellDraw, WorldDrawIsOneShellPrimitive)
{
    CRecordingWorld w;
    CGeomShell empty;
    EXPECT_FALSE(empty.worldDraw(&w));
    EXPECT_TRUE(w.primitives().empty());

    CGeomShell box;
    box.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    EXPECT_TRUE(box.worldDraw(&w));
    ASSERT_EQ(w.primitives().size(), 1u);
    const CRecordingWorld::Primitive& p = w.primitives()[0];
    EXPECT_EQ(p.kind, CRecordingWorld::kShell);
    ASSERT_EQ(p.points.size(), 8u);
    expectNear(box.m_aPoints[7], p.points[7]);
    ASSERT_EQ(p.faces.size(), 30u);
    EXPECT_EQ(p.faces[0], 4);
    EXPECT_EQ(p.faces[25], 4);
}

TEST(GeomShellDraw, BoxSeenFromAboveDrawsItsFourTopEdges)
{
    CGeomShell box;
    box.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 2.0);
    CRecordingWorld w;
    w.setWorldDrawMode(false);
    box.viewportDraw(&w);
    ASSERT_EQ(w.count(CRecordingWorld::kPolyline), 4u);
    for (const CRecordingWorld::Primitive& p : w.primitives()) {
        ASSERT_EQ(p.points.size(), 2u);
        EXPECT_NEAR(p.points[0].z, 1.0, 1e-12);
        EXPECT_NEAR(p.points[1].z, 1.0, 1e-12);
        // Sides along y are 4 long, along x 2.
        const bool bAlongY = std::fabs(p.points[0].x - p.points[1].x) < 1e-9;
        EXPECT_NEAR(p.points[0].distanceTo(p.points[1]), bAlongY ? 4.0 : 2.0, 1e-12);
    }

    // From below, through an eye frame turned upside down, the bottom edges show instead, drawn back
    // in world coordinates.
    w.clear();
    w.setEye(CGeomPoint3d(0, 0, -10), CGeomVector3d::kXAxis, -CGeomVector3d::kZAxis);
    box.viewportDraw(&w);
    ASSERT_EQ(w.count(CRecordingWorld::kPolyline), 4u);
    for (const CRecordingWorld::Primitive& p : w.primitives()) EXPECT_NEAR(p.points[0].z, -1.0, 1e-12);
}

TEST(GeomShellDraw, CylinderFromTheSideShowsItsSilhouetteLines)
{
    CGeomShell cylinder;
    ASSERT_EQ(1, cylinder.createRoundShape(CGeomPoint3d(0, 0, 0), CGeomVector3d(10, 0, 0), 1.0,
                                           2 * kTestPi / 8, 1));
    AcMemArray<CGeomSegm> segms;
    cylinder.getViewportEyePolylines(kIdentity, segms);
    ASSERT_EQ(segms.length(), cylinder.m_aEdges.length());
    int nLong = 0, nShown = 0;
    for (int i = 0; i < segms.length(); ++i) {
        const CGeomEdge& e = cylinder.m_aEdges[i];
        if (e.m_cKind1 != kEdgeSmooth || e.m_cKind2 != kEdgeSmooth) continue;
        const CGeomPoint3d& a = cylinder.m_aPoints[e.m_nPoint1];
        const CGeomPoint3d& b = cylinder.m_aPoints[e.m_nPoint2];
        if (std::fabs(a.x - b.x) < 1e-9) continue;  // rim pieces between two side faces
        ++nLong;
        if (!segms[i].m_bVisible) continue;
        ++nShown;
        // Only the outline, where one face turns toward the viewer and the other away.
        EXPECT_NEAR(std::fabs(a.y), 1.0, 1e-9);
        EXPECT_NEAR(a.z, 0.0, 1e-9);
    }
    EXPECT_EQ(nLong, 8);
    EXPECT_EQ(nShown, 2);
}

TEST(GeomShellDraw, EdgeKindsAndFacingDecide)
{
    // Results: H hidden, D drawn without a test, T tested (drawn unless a cover hides it).
    struct Case
    {
        int k1, k2;
        double z1, z2;
        int nFace2;  // -1: the second face is absent
        char expect;
    };
    const Case cases[] = {
        {1, 2, 1, 1, 1, 'H'},
        {1, 3, 1, 1, 1, 'H'},
        {1, 1, 1, 1, 1, 'T'},
        {1, 5, 1, -1, 1, 'H'},
        {1, 5, 1, 1, 1, 'T'},
        {2, 1, 1, 1, 1, 'H'},
        {2, 2, 1, 1, 1, 'H'},
        {2, 5, 1, 1, 1, 'T'},
        {2, 4, 1, 1, 1, 'T'},
        {3, 1, 1, 1, 1, 'H'},
        {3, 3, 1, 1, 1, 'H'},
        {3, 4, 1, 1, 1, 'T'},
        {3, 5, -1, 1, 1, 'H'},
        {4, 4, 1, 1, 1, 'H'},
        {4, 4, 1, -1, 1, 'T'},
        {4, 4, 1, 0, 1, 'T'},
        {4, 5, 1, -1, 1, 'H'},
        {4, 2, 1, 1, 1, 'T'},
        {5, 1, 1, 0, -1, 'D'},
        {5, 5, 1, 0, 7, 'D'},
        {5, 1, 1, 1, 1, 'T'},
        {5, 1, 1, -1, 1, 'H'},
        {6, 6, 1, 1, 1, 'H'},
        {6, 6, 1, -1, 1, 'D'},
        {6, 6, 1, 0, -1, 'D'},
        {6, 7, 1, 1, 1, 'H'},
        {6, 1, 1, 1, 1, 'T'},
        {7, 6, 1, -1, 1, 'H'},
        {7, 7, 1, 1, 1, 'H'},
        {7, 7, 1, -1, 1, 'D'},
        {7, 2, 1, 1, 1, 'T'},
        {8, 8, 1, 1, 1, 'H'},
        {8, 8, 1, -1, 1, 'D'},
        {8, 1, 1, 1, 1, 'T'},
        {0, 1, 1, 1, 1, 'T'},
        {9, 9, 1, 1, 1, 'T'},
        {-1, 2, 1, 1, 1, 'T'},
        // Both faces turned away: skipped whatever the kinds.
        {8, 1, -1, -1, 1, 'H'},
        {5, 5, -1, -1, 1, 'H'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kinds " << c.k1 << "," << c.k2 << " z " << c.z1 << "," << c.z2
                                        << " face2 " << c.nFace2);
        int shown[2] = {0, 0};
        for (int bBlocked = 0; bBlocked < 2; ++bBlocked) {
            CGeomShell shell;
            // Two faces meeting along the edge from (0,0,0) to (1,0,0), with the facing of the case.
            addQuad(shell, 0, 1, 0, 1, 0);
            addQuad(shell, 0, 1, -1, 0, 0);
            shell.m_aFaces[0].m_vNormal = CGeomVector3d(0, 0.5, c.z1);
            shell.m_aFaces[1].m_vNormal = CGeomVector3d(0, -0.5, c.z2);
            // A plate above the whole edge; transparent when the edge is to stay clear.
            addQuad(shell, -1, 2, -2, 2, 1, static_cast<char>(bBlocked));
            shell.m_aEdges.append(edgeOf(0, 1, 0, c.nFace2, c.k1, c.k2));
            AcMemArray<CGeomSegm> segms;
            shell.getViewportEyePolylines(kIdentity, segms);
            ASSERT_EQ(segms.length(), 1);
            shown[bBlocked] = segms[0].m_bVisible;
        }
        const char got = shown[0] ? (shown[1] ? 'D' : 'T') : (shown[1] ? '?' : 'H');
        EXPECT_EQ(c.expect, got);
    }
}

TEST(GeomShellDraw, EdgesThatCannotBeShown)
{
    CGeomShell shell;
    addQuad(shell, 0, 1, 0, 1, 0);
    shell.m_aPoints.append(CGeomPoint3d(0, 0, 5));
    shell.m_aEdges.append(edgeOf(-1, 1, 0, -1, 5, 0));   // disabled
    shell.m_aEdges.append(edgeOf(0, 4, 0, -1, 5, 0));    // seen end-on
    shell.m_aEdges.append(edgeOf(0, 400, 0, -1, 5, 0));  // names a missing vertex
    shell.m_aEdges.append(edgeOf(0, 1, 9, -3, 5, 0));    // faces out of range count as absent
    AcMemArray<CGeomSegm> segms;
    shell.getViewportEyePolylines(kIdentity, segms);
    ASSERT_EQ(segms.length(), 4);
    EXPECT_FALSE(segms[0].m_bVisible);
    EXPECT_FALSE(segms[1].m_bVisible);
    EXPECT_FALSE(segms[2].m_bVisible);
    EXPECT_TRUE(segms[3].m_bVisible);

    // A face naming a missing vertex gets no cover and draws nothing in world drawing.
    shell.m_aFaces[0].m_aLoop[2] = 99;
    AcObjArray<CGeomCover> covers;
    AcMemArray<CGeomPoint3d> eye;
    shell.getViewportEyeVerts(kIdentity, eye);
    shell.getViewportEyeCovers(kIdentity, eye, covers);
    ASSERT_EQ(covers.length(), 1);
    EXPECT_EQ(covers[0].m_bBuilt, 0);
    EXPECT_TRUE(covers[0].m_aPoints.isEmpty());
    CRecordingWorld w;
    EXPECT_TRUE(shell.worldDraw(&w));
    ASSERT_EQ(w.primitives().size(), 1u);
    EXPECT_TRUE(w.primitives()[0].faces.empty());
}

TEST(GeomShellDraw, TrimAgainstCovers)
{
    struct Case
    {
        const char* name;
        CGeomPoint3d a, b;
        bool bShown;
        CGeomPoint3d a2, b2;  // the segment as trimmed
    };
    // One plate at z = 1 over x 2..5, y -1..1.
    const Case cases[] = {
        {"end under the plate", {0, 0, 0}, {4, 0, 0}, true, {0, 0, 0}, {2, 0, 0}},
        {"start under the plate", {4, 0, 0}, {0, 0, 0}, true, {2, 0, 0}, {0, 0, 0}},
        {"wholly under", {3, 0, 0}, {4, 0, -3}, false, {}, {}},
        // Both ends clear: the plate is ignored even though it hides the middle.
        {"passing under", {0, 0, 0}, {7, 0, 0}, true, {0, 0, 0}, {7, 0, 0}},
        {"in front", {3, 0, 2}, {4, 0, 2}, true, {3, 0, 2}, {4, 0, 2}},
        {"beside", {3, 2, 0}, {4, 2, 0}, true, {3, 2, 0}, {4, 2, 0}},
        // Over the plate's side the edge is still in front of it: the ray down from the crossing
        // misses the edge, and the end stays.
        {"diving through the plate", {0, 0, 4}, {4, 0, 0}, true, {0, 0, 4}, {4, 0, 0}},
        // Seen through the plate's corner: the end stops where the boundary crosses.
        {"tilted end under", {0, 0, 0}, {4, 0, -4}, true, {0, 0, 0}, {2, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeomShell shell;
        addQuad(shell, 2, 5, -1, 1, 1);
        const AcMemArray<CGeomSegm> segms = segmentsOfEdge(shell, c.a, c.b);
        EXPECT_EQ(c.bShown, segms[0].m_bVisible != 0);
        if (!c.bShown) continue;
        expectNear(c.a2, segms[0].m_ptStart, 1e-9);
        expectNear(c.b2, segms[0].m_ptEnd, 1e-9);
    }
}

TEST(GeomShellDraw, OnlyOpaqueFacesFacingTheViewerWithAWholeLoopHide)
{
    // The plate of TrimAgainstCovers, changed one way each: where it still hides, the edge ends
    // where it goes under it; where it does not, the edge is drawn whole (to x = 4).
    struct Case
    {
        const char* name;
        void (*change)(CGeomShell&);
        double fEndX;
    };
    const Case cases[] = {
        {"as it is", [](CGeomShell&) {}, 2},
        {"turned away", [](CGeomShell& s) { s.m_aFaces[0].m_vNormal = -CGeomVector3d::kZAxis; }, 4},
        {"transparent", [](CGeomShell& s) { s.m_aFaces[0].m_cOpaque = 0; }, 4},
        {"a loop of two", [](CGeomShell& s) { s.m_aFaces[0].m_aLoop.setLogicalLength(2); }, 4},
        {"a loop naming a missing vertex", [](CGeomShell& s) { s.m_aFaces[0].m_aLoop[3] = 99; }, 4},
        {"a loop naming no vertex", [](CGeomShell& s) { s.m_aFaces[0].m_aLoop[1] = -1; }, 4},
        // The triangle of its first three corners: the edge goes under the diagonal at x = 3.5.
        {"a loop of three", [](CGeomShell& s) { s.m_aFaces[0].m_aLoop.setLogicalLength(3); }, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeomShell shell;
        addQuad(shell, 2, 5, -1, 1, 1);
        c.change(shell);
        const AcMemArray<CGeomSegm> segms =
            segmentsOfEdge(shell, CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
        ASSERT_NE(0, segms[0].m_bVisible);
        expectNear(CGeomPoint3d(0, 0, 0), segms[0].m_ptStart, 1e-9);
        expectNear(CGeomPoint3d(c.fEndX, 0, 0), segms[0].m_ptEnd, 1e-9);
    }
}

TEST(GeomShellDraw, TheHidingPlateTrimsWhereverItStandsAmongFarPlates)
{
    // Twenty plates, all far off the edge's way but one, the plate of TrimAgainstCovers: wherever
    // that one stands in the list (first, last, at either side of a group of eight far ones), the
    // edge ends where it goes under it.
    for (int nAt : {0, 7, 8, 9, 15, 16, 19}) {
        SCOPED_TRACE(nAt);
        CGeomShell shell;
        for (int i = 0; i < 20; ++i) {
            if (i == nAt)
                addQuad(shell, 2, 5, -1, 1, 1);
            else
                addQuad(shell, 100 + 10 * i, 105 + 10 * i, -1, 1, 1);
        }
        const AcMemArray<CGeomSegm> segms =
            segmentsOfEdge(shell, CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
        ASSERT_NE(0, segms[0].m_bVisible);
        expectNear(CGeomPoint3d(0, 0, 0), segms[0].m_ptStart, 1e-9);
        expectNear(CGeomPoint3d(2, 0, 0), segms[0].m_ptEnd, 1e-9);
    }
}

TEST(GeomShellDraw, EndsBesideALongCoverEdgeCountAsOnItWithinTheInsideTestsReach)
{
    // A plate of 1000 at z = 1; the edge cuts across its corner under it with both ends just
    // beside its sides. Within the inside test's boundary measure (the distances to a side's ends
    // exceeding its length by less than 1e-6) both ends are on the plate: the edge is hidden.
    // Farther out both ends are clear and the plate is ignored.
    struct Case
    {
        double fOff;
        bool bShown;
    };
    const Case cases[] = {{0.01, false}, {0.1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fOff);
        CGeomShell shell;
        addQuad(shell, 0, 1000, 0, 1000, 1);
        const AcMemArray<CGeomSegm> segms =
            segmentsOfEdge(shell, CGeomPoint3d(100, 1000 + c.fOff, 0), CGeomPoint3d(1000 + c.fOff, 900, 0));
        EXPECT_EQ(c.bShown, segms[0].m_bVisible != 0);
    }
}

TEST(GeomShellDraw, AVertexSharedByEdgesIsTestedAgainstEachCoverOnItsOwn)
{
    // Two edges from the vertex V (4, 0, 0). V lies under the first plate but beside the second,
    // which stands over the first edge's other end W. The first edge dives through the first
    // plate (W in front of it) and passes the second one: it is drawn whole. The second edge
    // goes from V out under the first plate's side, where V's end stops.
    CGeomShell shell;
    addQuad(shell, 3, 5, -1, 1, 1);
    addQuad(shell, 4.2, 4.8, -1, 1, 2);
    const int nV = shell.m_aPoints.length();
    shell.m_aPoints.append(CGeomPoint3d(4, 0, 0));
    shell.m_aPoints.append(CGeomPoint3d(4.5, 0, 3));
    shell.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    shell.m_aEdges.append(edgeOf(nV, nV + 1, -1, -1, 1, 1));
    shell.m_aEdges.append(edgeOf(nV, nV + 2, -1, -1, 1, 1));
    AcMemArray<CGeomSegm> segms;
    shell.getViewportEyePolylines(kIdentity, segms);
    ASSERT_EQ(segms.length(), 2);
    ASSERT_NE(0, segms[0].m_bVisible);
    expectNear(CGeomPoint3d(4, 0, 0), segms[0].m_ptStart, 1e-9);
    expectNear(CGeomPoint3d(4.5, 0, 3), segms[0].m_ptEnd, 1e-9);
    ASSERT_NE(0, segms[1].m_bVisible);
    expectNear(CGeomPoint3d(3, 0, 0), segms[1].m_ptStart, 1e-9);
    expectNear(CGeomPoint3d(0, 0, 0), segms[1].m_ptEnd, 1e-9);
}

TEST(GeomShellDraw, TheClipMeetsASideThatStopsJustShortOfTheEdge)
{
    // A plate at z = 1 over x 2..5, y -1..1 with a notch in its left side: the side runs from
    // y = 1 down to y = 1e-7 and from y = -1e-7 down to y = -1, the notch's tip at (3, 0). The
    // edge along y = 0 goes under the plate; the side halves stop 1e-7 short of it, within the
    // line crossing's tolerance, so the edge ends at x = 2 rather than at the notch's tip: the
    // box test and the side-of-line test before each crossing must leave them in by the
    // segments' reach.
    CGeomShell shell;
    const CGeomPoint3d aLoop[] = {{2, -1, 1},   {5, -1, 1}, {5, 1, 1},    {2, 1, 1},
                                  {2, 1e-7, 1}, {3, 0, 1},  {2, -1e-7, 1}};
    CGeomFace face;
    face.m_vNormal = CGeomVector3d::kZAxis;
    for (const CGeomPoint3d& pt : aLoop) {
        face.m_aLoop.append(static_cast<short>(shell.m_aPoints.length()));
        shell.m_aPoints.append(pt);
    }
    shell.m_aFaces.append(face);
    const AcMemArray<CGeomSegm> segms = segmentsOfEdge(shell, CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
    ASSERT_NE(0, segms[0].m_bVisible);
    expectNear(CGeomPoint3d(0, 0, 0), segms[0].m_ptStart, 1e-9);
    expectNear(CGeomPoint3d(2, 0, 0), segms[0].m_ptEnd, 1e-6);
}

namespace {

// Edge a-b drawn over the plate of TrimAgainstCovers: its first segment is seen, from ptStart to
// ptEnd.
void expectSeenOverPlate(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& ptStart,
                         const CGeomPoint3d& ptEnd)
{
    CGeomShell shell;
    addQuad(shell, 2, 5, -1, 1, 1);
    const AcMemArray<CGeomSegm> segms = segmentsOfEdge(shell, a, b);
    ASSERT_LT(0, segms.length());
    ASSERT_NE(0, segms[0].m_bVisible);
    expectNear(ptStart, segms[0].m_ptStart, 1e-9);
    expectNear(ptEnd, segms[0].m_ptEnd, 1e-9);
}

}  // namespace

TEST(GeomShellDraw, TheClipFindsEverySideCrossedFromEverySide)
{
    // The plate of TrimAgainstCovers; edges from outside to a point under it, across each of its
    // four sides and through two of its corners' regions, in both directions along each axis.
    struct Case
    {
        CGeomPoint3d a, b, crossing;
    };
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}},    // the left side, going +x
        {{7, 0, 0}, {4, 0, 0}, {5, 0, 0}},    // the right side, going -x
        {{3, -3, 0}, {3, 0, 0}, {3, -1, 0}},  // the bottom side, going +y
        {{3, 3, 0}, {3, 0, 0}, {3, 1, 0}},    // the top side, going -y
        {{0, -2, 0}, {4, 0, 0}, {2, -1, 0}},  // across the lower left corner
        {{7, 2, 0}, {4, 0.5, 0}, {5, 1, 0}},  // across the upper right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
        expectSeenOverPlate(c.a, c.b, c.a, c.crossing);
    }
}

TEST(GeomShellDraw, AnEdgeFromAPlatesCornerIsTrimmedOnlyWhereItPassesUnderThePlate)
{
    // The plate of TrimAgainstCovers; edges from its corner (2, -1, 1) itself, which counts as
    // hidden (on the boundary). Leaving the plate there the edge stays whole; running under the
    // plate to beyond its right side it is cut where it leaves the plate, whichever end it starts
    // from.
    struct Case
    {
        const char* name;
        CGeomPoint3d a, b;
        CGeomPoint3d a2, b2;  // the segment as trimmed
    };
    const CGeomPoint3d corner(2, -1, 1);
    const Case cases[] = {
        {"leaving outward", corner, {0, -3, 1}, corner, {0, -3, 1}},
        {"leaving outward, downward", {0, -3, 0}, corner, {0, -3, 0}, corner},
        {"leaving along a side's line", corner, {0, -1, 1}, corner, {0, -1, 1}},
        {"leaving upward", corner, {1, -2, 3}, corner, {1, -2, 3}},
        {"under the plate, out of its right side", corner, {7, 1, 0}, {5, 0.2, 0.4}, {7, 1, 0}},
        {"from beyond the right side to the corner", {7, 1, 0}, corner, {7, 1, 0}, {5, 0.2, 0.4}},
        {"under the plate, out of its top side", corner, {3, 3, 0}, {2.5, 1, 0.5}, {3, 3, 0}},
        // The same from the opposite corner (5, 1, 1), the last but one of the plate's loop.
        {"leaving the far corner outward", {5, 1, 1}, {7, 3, 1}, {5, 1, 1}, {7, 3, 1}},
        {"from the far corner under the plate, out of its left side",
         {5, 1, 1},
         {-1, -1, 0},
         {2, 0, 0.5},
         {-1, -1, 0}},
        {"from the far corner under the plate, out of its bottom side",
         {5, 1, 1},
         {3, -3, 0},
         {4, -1, 0.5},
         {3, -3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSeenOverPlate(c.a, c.b, c.a2, c.b2);
    }
}

namespace {

// The trim of one edge against covers built apart from the mesh, which a derived class may ask.
struct ShellWithCoverList : CGeomShell
{
    using CGeomShell::edgeToEyeSystem;
};

}  // namespace

TEST(GeomShellDraw, CoversBuiltApartTrimAsTheMeshDrawsItself)
{
    // Three covers of 4, 7 and 3 sides (the plate of TrimAgainstCovers, the notched plate of
    // TheClipMeetsASideThatStopsJustShortOfTheEdge moved to x 6..9, and a tilted triangle over
    // both), so that each cover's sides follow others in the covers' lists; edges under, across
    // and from the corners of each, seen from above and turned a little. Each edge trimmed
    // against the covers of getViewportEyeCovers ends as the mesh's own drawing leaves it.
    ShellWithCoverList shell;
    addQuad(shell, 2, 5, -1, 1, 1);
    CGeomFace notched;
    notched.m_vNormal = CGeomVector3d::kZAxis;
    for (const CGeomPoint3d& pt :
         {CGeomPoint3d(6, -1, 1), CGeomPoint3d(9, -1, 1), CGeomPoint3d(9, 1, 1), CGeomPoint3d(6, 1, 1),
          CGeomPoint3d(6, 1e-7, 1), CGeomPoint3d(7, 0, 1), CGeomPoint3d(6, -1e-7, 1)}) {
        notched.m_aLoop.append(static_cast<short>(shell.m_aPoints.length()));
        shell.m_aPoints.append(pt);
    }
    shell.m_aFaces.append(notched);
    CGeomFace tilted;
    tilted.m_vNormal = CGeomVector3d(0, -1, 4).normal(1e-12);
    for (const CGeomPoint3d& pt :
         {CGeomPoint3d(3, -0.5, 2), CGeomPoint3d(8, -0.5, 2), CGeomPoint3d(5, 3.5, 3)}) {
        tilted.m_aLoop.append(static_cast<short>(shell.m_aPoints.length()));
        shell.m_aPoints.append(pt);
    }
    shell.m_aFaces.append(tilted);
    const std::pair<CGeomPoint3d, CGeomPoint3d> edges[] = {
        {{0, 0, 0}, {4, 0, 0}},  {{7, 0, 0}, {4, 0, 0}},      {{0, 0, 0}, {11, 0, 0}},
        {{8, 3, 0}, {8, -3, 0}}, {{2, -1, 1}, {7, 1, 0}},     {{5, 1, 1}, {-1, -1, 0}},
        {{9, 1, 1}, {4, -3, 0}}, {{6.5, 0, 0}, {10, 0.5, 0}}, {{3, 0, 0.5}, {8.5, 0, 0}},
        {{4, 1, 3}, {6, 0, 0}},  {{1, -2, 0}, {9, 2, 0}},
    };
    for (const auto& ends : edges) {
        const int n = shell.m_aPoints.length();
        shell.m_aPoints.append(ends.first);
        shell.m_aPoints.append(ends.second);
        shell.m_aEdges.append(edgeOf(n, n + 1, -1, -1, 1, 1));
    }
    const CGeomMatrix3d aViews[] = {kIdentity,
                                    CGeomMatrix3d::rotation(0.3, CGeomVector3d(1, 0.4, 0), CGeomPoint3d())};
    for (const CGeomMatrix3d& m : aViews) {
        AcMemArray<CGeomSegm> segms;
        shell.getViewportEyePolylines(m, segms);
        AcMemArray<CGeomPoint3d> eye;
        AcObjArray<CGeomCover> covers;
        shell.getViewportEyeVerts(m, eye);
        shell.getViewportEyeCovers(m, eye, covers);
        ASSERT_EQ(segms.length(), shell.m_aEdges.length());
        int nChanged = 0;  // edges hidden or shortened
        for (int i = 0; i < shell.m_aEdges.length(); ++i) {
            SCOPED_TRACE(i);
            const CGeomEdge& edge = shell.m_aEdges[i];
            CGeomSegm segm;
            segm.m_ptStart = eye[edge.m_nPoint1];
            segm.m_ptEnd = eye[edge.m_nPoint2];
            segm.m_bVisible =
                shell.edgeToEyeSystem(&edge, covers.asArrayPtr(), covers.length(), &segm, nullptr);
            ASSERT_EQ(segms[i].m_bVisible, segm.m_bVisible);
            if (!segm.m_bVisible) {
                ++nChanged;
                continue;
            }
            EXPECT_EQ(segms[i].m_ptStart.x, segm.m_ptStart.x);
            EXPECT_EQ(segms[i].m_ptStart.y, segm.m_ptStart.y);
            EXPECT_EQ(segms[i].m_ptStart.z, segm.m_ptStart.z);
            EXPECT_EQ(segms[i].m_ptEnd.x, segm.m_ptEnd.x);
            EXPECT_EQ(segms[i].m_ptEnd.y, segm.m_ptEnd.y);
            EXPECT_EQ(segms[i].m_ptEnd.z, segm.m_ptEnd.z);
            if (!segm.m_ptStart.isEqualTo(eye[edge.m_nPoint1], 1e-9) ||
                !segm.m_ptEnd.isEqualTo(eye[edge.m_nPoint2], 1e-9))
                ++nChanged;
        }
        // Most edges of the table are hidden or shortened, not left whole.
        EXPECT_GE(nChanged, 6);
    }
}

TEST(GeomShellDraw, ACoverWhosePlaneIsSeenEdgeOnTestsTheEndsWhereTheyAre)
{
    // A plate at height 1 over x 0..2, y -1..1, and an edge lying in it; the plate's plane is
    // given apart from its loop. A plane whose normal's z lies within the tolerance is seen
    // edge-on: the ends are not moved onto it, and the plate hides the edge lying in its loop.
    // Just beyond the tolerance the ends move far down the steep plane, below the plate's box,
    // and the edge stays whole.
    CGeomShell plate;
    addQuad(plate, 0, 2, -1, 1, 1);
    AcObjArray<CGeomCover> covers;
    plate.getViewportEyeCovers(kIdentity, plate.m_aPoints, covers);
    ASSERT_EQ(covers.length(), 1);
    ASSERT_EQ(covers[0].m_bBuilt, 1);
    CGeomEdge edge = edgeOf(-1, -1, -1, -1, 1, 1);
    const double tol = CGeomFunc3d::g_fTolerance;
    const struct
    {
        double fNormalZ;
        bool bHidden;
    } cases[] = {{0.0, true}, {0.5 * tol, true}, {-0.5 * tol, true}, {2.0 * tol, false}, {-2.0 * tol, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fNormalZ);
        const CGeomVector3d n(0, 1, c.fNormalZ);
        CGeomSegm segm;
        segm.m_ptStart = CGeomPoint3d(0.5, 0.5, 1);
        segm.m_ptEnd = CGeomPoint3d(1.5, 0.5, 1);
        const int nVisible = ShellWithCoverList().edgeToEyeSystem(&edge, covers.asArrayPtr(), 1, &segm, &n);
        EXPECT_EQ(nVisible, c.bHidden ? 0 : 1);
        if (c.bHidden) continue;
        expectNear(CGeomPoint3d(0.5, 0.5, 1), segm.m_ptStart, 1e-12);
        expectNear(CGeomPoint3d(1.5, 0.5, 1), segm.m_ptEnd, 1e-12);
    }
}

TEST(GeomShellDraw, TrimMakesAtMostTwoPasses)
{
    // The plates that hide the middle of the edge only count once a later plate has shortened it.
    CGeomShell twoPasses;
    addQuad(twoPasses, 1.5, 3.5, -1, 1, 1);
    addQuad(twoPasses, 3, 5, -1, 1, 1);
    AcMemArray<CGeomSegm> segms = segmentsOfEdge(twoPasses, CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
    ASSERT_TRUE(segms[0].m_bVisible);
    expectNear(CGeomPoint3d(1.5, 0, 0), segms[0].m_ptEnd, 1e-9);

    // A third plate would need a third pass: the end stays where the second pass left it.
    CGeomShell threePasses;
    addQuad(threePasses, 1, 2.2, -1, 1, 1);
    addQuad(threePasses, 2, 3.2, -1, 1, 1);
    addQuad(threePasses, 3, 5, -1, 1, 1);
    segms = segmentsOfEdge(threePasses, CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
    ASSERT_TRUE(segms[0].m_bVisible);
    expectNear(CGeomPoint3d(2, 0, 0), segms[0].m_ptEnd, 1e-9);

    // The first pass last moves the end at the second plate (to 3); the second pass moves it at
    // the first plate (to 2), and then the third plate, which the first pass passed, takes it on
    // to 1: a second pass that moves an end goes on to every plate after it.
    CGeomShell movedAgain;
    addQuad(movedAgain, 2, 3.2, -1, 1, 1);
    addQuad(movedAgain, 3, 5, -1, 1, 1);
    addQuad(movedAgain, 1, 2.2, -1, 1, 1);
    segms = segmentsOfEdge(movedAgain, CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0));
    ASSERT_TRUE(segms[0].m_bVisible);
    expectNear(CGeomPoint3d(1, 0, 0), segms[0].m_ptEnd, 1e-9);
}

TEST(GeomShellDraw, EachDrawingStartsAfresh)
{
    // Drawing calls reuse their working memory and the caller's array: a mesh drawn after another
    // into that other's array gives what it gives drawn alone on a new thread.
    // First: a plate over the whole of edge 0 (its two vertices answer inside the plate) and a
    // drawn edge 1. Second: the same vertex and cover numbers, but the plate covers only the far
    // end of edge 0, which ends where it goes under; edge 1 names a missing vertex.
    CGeomShell first;
    addQuad(first, -1, 2, -2, 2, 1);
    first.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    first.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    first.m_aEdges.append(edgeOf(4, 5, -1, -1, 1, 1));
    first.m_aEdges.append(edgeOf(0, 2, -1, -1, kEdgeCut, kEdgeCut));
    CGeomShell second;
    addQuad(second, 0.5, 2, -2, 2, 1);
    second.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    second.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    second.m_aEdges.append(edgeOf(4, 5, -1, -1, 1, 1));
    second.m_aEdges.append(edgeOf(0, 9, -1, -1, kEdgeCut, kEdgeCut));

    AcMemArray<CGeomSegm> alone;
    std::thread([&] { second.getViewportEyePolylines(kIdentity, alone); }).join();
    ASSERT_EQ(alone.length(), 2);
    ASSERT_TRUE(alone[0].m_bVisible);
    expectNear(CGeomPoint3d(0, 0, 0), alone[0].m_ptStart, 1e-9);
    expectNear(CGeomPoint3d(0.5, 0, 0), alone[0].m_ptEnd, 1e-9);

    AcMemArray<CGeomSegm> segms;
    first.getViewportEyePolylines(kIdentity, segms);
    ASSERT_EQ(segms.length(), 2);
    EXPECT_FALSE(segms[0].m_bVisible);
    EXPECT_TRUE(segms[1].m_bVisible);
    second.getViewportEyePolylines(kIdentity, segms);
    ASSERT_EQ(segms.length(), alone.length());
    for (int i = 0; i < segms.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alone[i].m_bVisible, segms[i].m_bVisible);
        for (const auto& ends : {std::make_pair(alone[i].m_ptStart, segms[i].m_ptStart),
                                 std::make_pair(alone[i].m_ptEnd, segms[i].m_ptEnd)}) {
            EXPECT_EQ(ends.first.x, ends.second.x);
            EXPECT_EQ(ends.first.y, ends.second.y);
            EXPECT_EQ(ends.first.z, ends.second.z);
        }
    }
}

TEST(GeomShellDraw, AnswersOfEarlierDrawingsNeverCountAgain)
{
    // The answers kept for a mesh's vertices stay in the thread's memory from one drawing to the
    // next, told apart by a mark of each drawing that runs out and starts again after some
    // hundred drawings. Two meshes of the same vertex and cover numbers: the first vertex answers
    // inside the plate in one (its edge hidden) and outside it in the other (its edge shortened).
    // Between them, more and more drawings of a third mesh that asks other vertices only, so
    // that at some count the second mesh is drawn with the first one's mark: it still gives
    // what it gives drawn first.
    auto plateOver = [](double x0) {
        CGeomShell shell;
        addQuad(shell, x0, 2, -2, 2, 1);
        shell.m_aPoints.append(CGeomPoint3d(0, 0, 0));
        shell.m_aPoints.append(CGeomPoint3d(1, 0, 0));
        shell.m_aEdges.append(edgeOf(4, 5, -1, -1, 1, 1));
        return shell;
    };
    const CGeomShell hidden = plateOver(-1);
    const CGeomShell shortened = plateOver(0.5);
    CGeomShell between = plateOver(-1);
    between.m_aEdges.setLogicalLength(0);
    between.m_aPoints.append(CGeomPoint3d(0, 1, 0));
    between.m_aPoints.append(CGeomPoint3d(1, 1, 0));
    between.m_aEdges.append(edgeOf(6, 7, -1, -1, 1, 1));
    std::thread([&] {
        AcMemArray<CGeomSegm> segms;
        shortened.getViewportEyePolylines(kIdentity, segms);
        ASSERT_EQ(segms.length(), 1);
        ASSERT_TRUE(segms[0].m_bVisible);
        const CGeomSegm alone = segms[0];
        expectNear(CGeomPoint3d(0.5, 0, 0), alone.m_ptEnd, 1e-9);
        for (int nBetween = 0; nBetween < 300; ++nBetween) {
            hidden.getViewportEyePolylines(kIdentity, segms);
            ASSERT_EQ(segms.length(), 1);
            ASSERT_FALSE(segms[0].m_bVisible) << nBetween;
            for (int i = 0; i < nBetween; ++i) {
                between.getViewportEyePolylines(kIdentity, segms);
                ASSERT_EQ(segms.length(), 1);
                ASSERT_FALSE(segms[0].m_bVisible);
            }
            shortened.getViewportEyePolylines(kIdentity, segms);
            ASSERT_EQ(segms.length(), 1);
            ASSERT_TRUE(segms[0].m_bVisible) << nBetween;
            ASSERT_EQ(segms[0].m_ptStart.x, alone.m_ptStart.x) << nBetween;
            ASSERT_EQ(segms[0].m_ptEnd.x, alone.m_ptEnd.x) << nBetween;
        }
    }).join();
}

TEST(GeomCover, CreateCoverBuildsOnlyOpaqueFacesFacingTheViewer)
{
    AcMemArray<CGeomPoint3d> eye;
    eye.append(CGeomPoint3d(0, 0, 1));
    eye.append(CGeomPoint3d(2, 0, 1));
    eye.append(CGeomPoint3d(2, 3, 2));
    CGeomFace face;
    for (short k : {0, 1, 2}) face.m_aLoop.append(k);

    CGeomCover cover;
    cover.m_vNormal = CGeomVector3d(0, -1, 3);
    cover.CreateCover(&face, eye.asArrayPtr(), eye.length());
    EXPECT_EQ(cover.m_bBuilt, 1);
    ASSERT_EQ(cover.m_aPoints.length(), 3);
    ASSERT_EQ(cover.m_aEdges.length(), 3);
    expectNear(CGeomPoint3d(2, 3, 2), cover.m_aEdges[1].m_ptEnd);
    expectNear(CGeomPoint3d(0, 0, 1), cover.m_aEdges[2].m_ptEnd);
    EXPECT_EQ(cover.m_fMaxX, 2.0);
    EXPECT_EQ(cover.m_fMaxY, 3.0);
    EXPECT_EQ(cover.m_fMaxZ, 2.0);
    EXPECT_EQ(cover.m_fMinZ, 1.0);
    EXPECT_TRUE(cover.isOn(CGeomPoint3d(1, 1, 1 + 1.0 / 3), 1e-9));

    // Facing the viewer by the threshold itself: built.
    cover.m_vNormal = CGeomVector3d(0, 0, 1e-6);
    cover.CreateCover(&face, eye.asArrayPtr(), eye.length());
    EXPECT_EQ(cover.m_bBuilt, 1);

    // Turned away just short of the threshold: not built, the points stay.
    cover.m_vNormal = CGeomVector3d(0, 0, 1e-7);
    cover.CreateCover(&face, eye.asArrayPtr(), eye.length());
    EXPECT_EQ(cover.m_bBuilt, 0);
    EXPECT_EQ(cover.m_aPoints.length(), 3);

    cover.m_vNormal = CGeomVector3d::kZAxis;
    face.m_cOpaque = 0;
    cover.CreateCover(&face, eye.asArrayPtr(), eye.length());
    EXPECT_EQ(cover.m_bBuilt, 0);

    face.m_cOpaque = 1;
    face.m_aLoop.setLogicalLength(2);
    cover.CreateCover(&face, eye.asArrayPtr(), eye.length());
    EXPECT_EQ(cover.m_bBuilt, 0);
    EXPECT_TRUE(cover.m_aPoints.isEmpty());
    EXPECT_TRUE(cover.m_aEdges.isEmpty());

    face.m_aLoop.append(3);
    cover.CreateCover(&face, eye.asArrayPtr(), eye.length());
    EXPECT_EQ(cover.m_bBuilt, 0);
    EXPECT_TRUE(cover.m_aPoints.isEmpty());
}
