// Cutting meshes: the cross-section box and the face trim.

#include <gtest/gtest.h>

#include "GeomShell.h"
#include "GeomTestUtil.h"

#include <cmath>
#include <vector>

namespace {

std::vector<int> asVector(const AcMemArray<short>& a)
{
    return std::vector<int>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

int countKind(const CGeomShell& s, int kind)
{
    int n = 0;
    for (int i = 0; i < s.m_aEdges.length(); ++i) n += s.m_aEdges[i].m_cKind1 == kind ? 1 : 0;
    return n;
}

// A box of edge 1 about the origin, its height along Z.
CGeomShell unitBox()
{
    CGeomShell s;
    s.createBox(CGeomPoint3d::kOrigin, CGeomVector3d(0.5, 0, 0), CGeomVector3d(0, 0, 0.5), 0.5);
    return s;
}

}  // namespace

TEST(GeomShellCut, CrossSectionKeepsASlab)
{
    CGeomShell s = unitBox();
    EXPECT_TRUE(s.makeCrossSection(CGeomAxis(), 2.0, 2.0, 0.25));

    // Vertices stay; faces stay, top and bottom emptied; each side a rectangle within the slab.
    EXPECT_GE(s.m_aPoints.length(), 8);
    ASSERT_EQ(6, s.m_aFaces.length());
    EXPECT_EQ(0, s.m_aFaces[4].m_aLoop.length());
    EXPECT_EQ(0, s.m_aFaces[5].m_aLoop.length());
    for (int f = 0; f < 4; ++f) {
        const AcMemArray<short>& loop = s.m_aFaces[f].m_aLoop;
        ASSERT_EQ(4, loop.length()) << f;
        int nLow = 0;
        for (int k = 0; k < 4; ++k) {
            const double z = s.m_aPoints[loop[k]].z;
            EXPECT_TRUE(std::fabs(z) < 1e-12 || std::fabs(z - 0.25) < 1e-12) << f;
            nLow += std::fabs(z) < 1e-12 ? 1 : 0;
        }
        EXPECT_EQ(2, nLow) << f;
    }

    // Eight cut lines, four at each cut plane, and the four uprights shortened to the slab.
    ASSERT_EQ(12, s.m_aEdges.length());
    EXPECT_EQ(8, countKind(s, 5));
    EXPECT_EQ(4, countKind(s, 1));
    for (int i = 0; i < s.m_aEdges.length(); ++i) {
        const CGeomEdge& e = s.m_aEdges[i];
        ASSERT_GE(e.m_nPoint1, 0);
        const CGeomPoint3d& a = s.m_aPoints[e.m_nPoint1];
        const CGeomPoint3d& b = s.m_aPoints[e.m_nPoint2];
        if (e.m_cKind1 == 5) {
            EXPECT_NEAR(a.z, b.z, 1e-12);
            EXPECT_EQ(-1, e.m_nFace2);
        } else {
            EXPECT_NEAR(0.25, std::fabs(a.z - b.z), 1e-12);
            EXPECT_NEAR(0.5, std::fabs(a.x), 1e-12);
        }
    }
    // The eight corners of the slab and nothing more were added.
    EXPECT_EQ(16, s.m_aPoints.length());
}

TEST(GeomShellCut, CrossSectionWithoutSizesCutsAtTheOrigin)
{
    CGeomShell s = unitBox();
    EXPECT_TRUE(s.makeCrossSection(CGeomAxis(), 0.0, 1e-7, -1.0));
    // Only the plane through the origin cut: the upper half stays.
    EXPECT_EQ(0, s.m_aFaces[5].m_aLoop.length());
    EXPECT_EQ(4, s.m_aFaces[4].m_aLoop.length());
    EXPECT_EQ(4, countKind(s, 5));
    EXPECT_EQ(8, countKind(s, 1));
    for (int f = 0; f < 4; ++f) {
        const AcMemArray<short>& loop = s.m_aFaces[f].m_aLoop;
        ASSERT_EQ(4, loop.length());
        for (int k = 0; k < 4; ++k) EXPECT_GE(s.m_aPoints[loop[k]].z, -1e-12);
    }

    // A frame turned the other way keeps the other half; disabled edges are dropped.
    CGeomShell t = unitBox();
    t.m_aEdges[0].m_nPoint1 = -1;
    t.makeCrossSection(CGeomAxis(CGeomPoint3d(0, 0, 0.25), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, -1)),
                       0, 0, 0);
    EXPECT_EQ(0, t.m_aFaces[4].m_aLoop.length());
    EXPECT_EQ(4, t.m_aFaces[5].m_aLoop.length());
    for (int i = 0; i < t.m_aEdges.length(); ++i) EXPECT_GE(t.m_aEdges[i].m_nPoint1, 0);
}

TEST(GeomShellCut, CrossSectionMergesHolesTouchingTheOutline)
{
    CGeomShell s;
    s.m_aPoints.append(CGeomPoint3d(0, 0, 1));
    s.m_aPoints.append(CGeomPoint3d(4, 0, 1));
    s.m_aPoints.append(CGeomPoint3d(4, 4, 1));
    s.m_aPoints.append(CGeomPoint3d(0, 4, 1));
    s.m_aPoints.append(CGeomPoint3d(1, 2, 1));
    s.m_aPoints.append(CGeomPoint3d(2, 1, 1));
    CGeomFace f;
    f.m_vNormal = CGeomVector3d(0, 0, 1);
    for (int i = 0; i < 4; ++i) f.m_aLoop.append(static_cast<short>(i));
    // A hole with a corner on the outline.
    f.m_aHoles.append(new AcMemArray<short>());
    f.m_aHoles[0]->append(0);
    f.m_aHoles[0]->append(4);
    f.m_aHoles[0]->append(5);
    s.addFace(f);
    for (int i = 0; i < 4; ++i) s.addEdge(1, 0, static_cast<short>(i), static_cast<short>((i + 1) % 4));
    s.addEdge(1, 0, 4, 5);
    s.addEdge(1, 0, 0, 4);

    EXPECT_TRUE(s.makeCrossSection(CGeomAxis(), 0, 0, 0));
    // The shared corner leaves the outline and the hole's other corners take its place.
    EXPECT_EQ((std::vector<int>{5, 4, 1, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
    EXPECT_EQ(0, s.m_aFaces[0].m_aHoles.length());
    // Edges that end at the shared corner are moved to the outline's next vertex.
    ASSERT_EQ(6, s.m_aEdges.length());
    EXPECT_EQ(2, s.m_aEdges[0].m_nPoint1);
    EXPECT_EQ(1, s.m_aEdges[0].m_nPoint2);
    EXPECT_EQ(5, s.m_aEdges[3].m_nPoint2);
    EXPECT_EQ(1, s.m_aEdges[5].m_nPoint1);
    EXPECT_EQ(4, s.m_aEdges[5].m_nPoint2);
}

// A hole sharing a side with the outline: the edge between the two shared corners goes, the
// others move to the outline's next vertex and keep their order.
TEST(GeomShellCut, CrossSectionDropsTheSideAHoleShares)
{
    CGeomShell s;
    const CGeomPoint3d corners[] = {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {2, 1, 1}};
    for (const CGeomPoint3d& p : corners) s.m_aPoints.append(p);
    CGeomFace f;
    f.m_vNormal = CGeomVector3d(0, 0, 1);
    for (int i = 0; i < 4; ++i) f.m_aLoop.append(static_cast<short>(i));
    f.m_aHoles.append(new AcMemArray<short>());
    for (short n : {0, 1, 4}) f.m_aHoles[0]->append(n);
    s.addFace(f);
    const int pairs[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 0}};
    for (const auto& pr : pairs) {
        CGeomEdge e;
        e.m_nPoint1 = static_cast<short>(pr[0]);
        e.m_nPoint2 = static_cast<short>(pr[1]);
        e.m_nFace1 = 0;
        e.m_cKind1 = kEdgeSharp;
        s.m_aEdges.append(e);
    }

    EXPECT_TRUE(s.makeCrossSection(CGeomAxis(), 0, 0, 0));
    EXPECT_EQ((std::vector<int>{4, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
    EXPECT_EQ(0, s.m_aFaces[0].m_aHoles.length());
    const int expected[][2] = {{3, 2}, {2, 3}, {3, 4}, {2, 4}, {4, 2}};
    ASSERT_EQ(5, s.m_aEdges.length());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i][0], s.m_aEdges[i].m_nPoint1) << i;
        EXPECT_EQ(expected[i][1], s.m_aEdges[i].m_nPoint2) << i;
    }
}

TEST(GeomShellCut, ModifyFaceTrimsWhereTheFaceEntersAnotherMesh)
{
    // A square whose corner 2 lies inside a box.
    CGeomShell s;
    s.createPlane(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    CGeomShell other;
    other.createBox(CGeomPoint3d(1, 1, 0), CGeomVector3d(0.5, 0, 0), CGeomVector3d(0, 0, 0.5), 0.5);

    AcMemArray<bool> cut;
    for (int i = 0; i < 4; ++i) cut.append(false);
    const int nEdges = s.m_aEdges.length();
    s.modifyFace(&other, 0, cut);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
    EXPECT_EQ(nEdges, s.m_aEdges.length());

    cut[2] = true;
    s.modifyFace(&other, 0, cut);
    // Corner 2 is replaced by the two points where its sides enter the box, joined by a cut line.
    // The sides are trimmed from the last to the first, so the side 2-3 adds its point first.
    EXPECT_EQ((std::vector<int>{0, 1, 5, 4, 3}), asVector(s.m_aFaces[0].m_aLoop));
    expectNear(CGeomPoint3d(0.5, 1, 0), s.m_aPoints[4], 1e-12);
    expectNear(CGeomPoint3d(1, 0.5, 0), s.m_aPoints[5], 1e-12);
    ASSERT_EQ(nEdges + 1, s.m_aEdges.length());
    const CGeomEdge& e = s.m_aEdges[nEdges];
    EXPECT_EQ(5, e.m_cKind1);
    EXPECT_EQ(0, e.m_nFace1);
    EXPECT_EQ(5, e.m_nPoint1);
    EXPECT_EQ(4, e.m_nPoint2);
    // The mesh's own edges are not clipped.
    EXPECT_EQ(2, s.m_aEdges[1].m_nPoint2);
}

TEST(GeomShellCut, ModifyFaceWithShortFlagsOrBadFace)
{
    CGeomShell s;
    s.createPlane(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    CGeomShell other;
    other.createBox(CGeomPoint3d(1, 1, 0), CGeomVector3d(0.5, 0, 0), CGeomVector3d(0, 0, 0.5), 0.5);
    // Flags for only the first two vertices: the others read as not marked.
    AcMemArray<bool> cut;
    cut.append(false);
    cut.append(false);
    s.modifyFace(&other, 0, cut);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
    cut[0] = true;
    cut[1] = true;
    s.modifyFace(&other, 7, cut);
    s.modifyFace(&other, -1, cut);
    s.modifyFace(nullptr, 0, cut);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
    EXPECT_EQ(4, s.m_aEdges.length());

    // Both ends marked: the side goes. One end marked: the side 1-2 is trimmed where it leaves
    // the box, while the ray from 3 through 0 misses it and the side 3-0 goes.
    s.modifyFace(&other, 0, cut);
    EXPECT_EQ((std::vector<int>{4, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
    expectNear(CGeomPoint3d(1, 0.5, 0), s.m_aPoints[4], 1e-12);
    ASSERT_EQ(5, s.m_aEdges.length());
    EXPECT_EQ(3, s.m_aEdges[4].m_nPoint1);
    EXPECT_EQ(4, s.m_aEdges[4].m_nPoint2);
}
