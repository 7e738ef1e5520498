// The duct display shell: connector meshes merged into the body mesh, and the body's edges drawn
// before the connectors'.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "GeomShellDuct.h"
#include "GeomTestUtil.h"
#include "RecordingWorld.h"

namespace {

// An open square tube along z from the ring of half-width r0 at z0 to that of half-width r1 at z1,
// built the way body builders build: shared corners merge, each side names its four edges, so the
// uprights join two sides and the two end rings stay open (named once).
CGeomShell tube(double z0, double r0, double z1, double r1)
{
    CGeomShell shell;
    const double sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
    short lo[4], hi[4];
    for (int i = 0; i < 4; ++i) {
        lo[i] = shell.addPoint(CGeomPoint3d(r0 * sx[i], r0 * sy[i], z0), 0);
        hi[i] = shell.addPoint(CGeomPoint3d(r1 * sx[i], r1 * sy[i], z1), 0);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        CGeomFace face;
        for (short n : {lo[i], lo[j], hi[j], hi[i]}) face.m_aLoop.append(n);
        const CGeomVector3d u = shell.m_aPoints[lo[j]] - shell.m_aPoints[lo[i]];
        const CGeomVector3d v = shell.m_aPoints[hi[i]] - shell.m_aPoints[lo[i]];
        face.m_vNormal = u.crossProduct(v).normal(1e-12);
        const short f = shell.addFace(face);
        shell.addEdge(kEdgeSharp, f, lo[i], lo[j]);
        shell.addEdge(kEdgeSharp, f, lo[j], hi[j]);
        shell.addEdge(kEdgeSharp, f, hi[j], hi[i]);
        shell.addEdge(kEdgeSharp, f, hi[i], lo[i]);
    }
    return shell;
}

std::vector<double> heightsDrawn(const CGeomShell& shell)
{
    CRecordingWorld w;
    w.setWorldDrawMode(false);
    shell.viewportDraw(&w);
    std::vector<double> z;
    for (const CRecordingWorld::Primitive& p : w.primitives()) {
        EXPECT_EQ(p.points.size(), 2u);
        EXPECT_NEAR(p.points[0].z, p.points[1].z, 1e-12);
        z.push_back(p.points[0].z);
    }
    return z;
}

std::vector<std::vector<double>> drawnPoints(const CGeomShell& shell)
{
    CRecordingWorld w;
    w.setEye(CGeomPoint3d(0, -9, 0), CGeomVector3d::kXAxis, -CGeomVector3d::kYAxis);
    w.setWorldDrawMode(false);
    shell.viewportDraw(&w);
    std::vector<std::vector<double>> out;
    for (const CRecordingWorld::Primitive& p : w.primitives())
        out.push_back(
            {p.points[0].x, p.points[0].y, p.points[0].z, p.points[1].x, p.points[1].y, p.points[1].z});
    return out;
}

}  // namespace

TEST(GeomShellDuct, BodyAloneDrawsAsThePlainMesh)
{
    CGeomShell box;
    box.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 2.0);
    const CGeomShellDuct duct(box);
    EXPECT_TRUE(duct.getConnEdges().isEmpty());
    const auto expected = drawnPoints(box);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, drawnPoints(duct));
}

TEST(GeomShellDuct, ConnectorRingOnTheBodyRingCompletesItsEdges)
{
    const CGeomShell body = tube(0, 1, 1, 1);
    // A flared end: its ring at z = 1 is the body's open ring, its sides are not coplanar with the
    // body's.
    const CGeomShell conn = tube(1, 1, 1.2, 1.5);
    CGeomShellDuct duct(body);
    duct.addConnShell(conn);
    EXPECT_EQ(duct.m_aPoints.length(), 12);
    EXPECT_EQ(duct.m_aFaces.length(), 8);
    // The shared ring is completed, not duplicated: 12 body edges, 4 uprights and 4 end edges more.
    EXPECT_EQ(duct.m_aEdges.length(), 20);
    const AcMemArray<short>& aConn = duct.getConnEdges();
    EXPECT_EQ(aConn.length(), 12);
    int nCompleted = 0;
    for (int i = 0; i < aConn.length(); ++i) {
        if (aConn[i] >= body.m_aEdges.length()) continue;
        ++nCompleted;
        const CGeomEdge& e = duct.m_aEdges[aConn[i]];
        EXPECT_EQ(e.m_cKind2, kEdgeSharp);
        EXPECT_GE(e.m_nFace2, 4);
        EXPECT_NEAR(duct.m_aPoints[e.m_nPoint1].z, 1.0, 1e-12);
    }
    EXPECT_EQ(nCompleted, 4);
    ASSERT_EQ(duct.getConnFaces().length(), 4);
    EXPECT_EQ(duct.getConnFaces()[0], 4);

    // Seen from above: the body's own ring first, then the shared ring and the flared end.
    const std::vector<double> z = heightsDrawn(duct);
    ASSERT_EQ(z.size(), 12u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(z[i], 0.0, 1e-12);
    int nShared = 0;
    for (size_t i = 4; i < 12; ++i) {
        EXPECT_GT(z[i], 0.5);
        if (z[i] < 1.1) ++nShared;
    }
    EXPECT_EQ(nShared, 4);

    // The same connector again brings no vertices.
    duct.addConnShell(conn);
    EXPECT_EQ(duct.m_aPoints.length(), 12);
}

TEST(GeomShellDuct, CopiesAndPlainMeshAssignment)
{
    CGeomShellDuct duct(tube(0, 1, 1, 1));
    duct.addConnShell(tube(1, 1, 1.2, 1.5));
    CGeomShellDuct copy(duct);
    copy = *&copy;
    EXPECT_EQ(copy.getConnEdges().length(), 12);
    EXPECT_EQ(copy.getConnFaces().length(), 4);
    EXPECT_EQ(copy.m_aEdges.length(), 20);

    // Assigned a plain mesh, every edge draws in the first pass, as the plain mesh draws them.
    const CGeomShell merged(duct);
    copy = merged;
    EXPECT_TRUE(copy.getConnEdges().isEmpty());
    EXPECT_TRUE(copy.getConnFaces().isEmpty());
    EXPECT_EQ(drawnPoints(merged), drawnPoints(copy));
    const std::vector<double> z = heightsDrawn(copy);
    ASSERT_EQ(z.size(), 12u);
    EXPECT_NEAR(z[1], 1.0, 1e-12);  // the shared ring is drawn among the body edges now

    // Moved, the mesh and both lists go over whole; a vertex added to the moved mesh still merges
    // with an equal one (its search index is made again, not carried over from the old arrays).
    CGeomShellDuct source(duct);
    const CGeomShellDuct moved(std::move(source));
    EXPECT_EQ(drawnPoints(moved), drawnPoints(duct));
    EXPECT_EQ(moved.getConnEdges().length(), 12);
    EXPECT_EQ(moved.getConnFaces().length(), 4);
    CGeomShellDuct grown(std::move(duct));
    const int nPoints = grown.m_aPoints.length();
    EXPECT_EQ(grown.addPoint(grown.m_aPoints[3], 0), 3);
    EXPECT_EQ(grown.m_aPoints.length(), nPoints);

    // Faces and edges naming vertices the connector lacks are left out.
    CGeomShell bad = tube(1, 1, 1.2, 1.5);
    bad.m_aFaces[0].m_aLoop[1] = 77;
    bad.m_aEdges[0].m_nPoint2 = 77;
    CGeomShellDuct other(tube(0, 1, 1, 1));
    other.addConnShell(bad);
    EXPECT_EQ(other.getConnFaces().length(), 3);
    EXPECT_EQ(other.getConnEdges().length(), 11);
}

namespace {

// Every vertex, face (loop, holes, normal) and edge, and both lists, alike to the bit.
void expectSameMerge(const CGeomShellDuct& a, const CGeomShellDuct& b)
{
    ASSERT_EQ(a.m_aPoints.length(), b.m_aPoints.length());
    for (int i = 0; i < a.m_aPoints.length(); ++i)
        EXPECT_EQ(0, std::memcmp(&a.m_aPoints[i], &b.m_aPoints[i], sizeof(CGeomPoint3d))) << i;
    auto sameList = [](const AcMemArray<short>& x, const AcMemArray<short>& y) {
        if (x.length() != y.length()) return false;
        for (int i = 0; i < x.length(); ++i)
            if (x[i] != y[i]) return false;
        return true;
    };
    ASSERT_EQ(a.m_aFaces.length(), b.m_aFaces.length());
    for (int i = 0; i < a.m_aFaces.length(); ++i) {
        const CGeomFace& fa = a.m_aFaces[i];
        const CGeomFace& fb = b.m_aFaces[i];
        EXPECT_TRUE(sameList(fa.m_aLoop, fb.m_aLoop)) << i;
        EXPECT_EQ(0, std::memcmp(&fa.m_vNormal, &fb.m_vNormal, sizeof(CGeomVector3d))) << i;
        ASSERT_EQ(fa.m_aHoles.length(), fb.m_aHoles.length()) << i;
        for (int h = 0; h < fa.m_aHoles.length(); ++h)
            EXPECT_TRUE(sameList(*fa.m_aHoles[h], *fb.m_aHoles[h]));
    }
    ASSERT_EQ(a.m_aEdges.length(), b.m_aEdges.length());
    for (int i = 0; i < a.m_aEdges.length(); ++i) {
        const CGeomEdge& ea = a.m_aEdges[i];
        const CGeomEdge& eb = b.m_aEdges[i];
        EXPECT_TRUE(ea.m_nPoint1 == eb.m_nPoint1 && ea.m_nPoint2 == eb.m_nPoint2 &&
                    ea.m_nFace1 == eb.m_nFace1 && ea.m_nFace2 == eb.m_nFace2 && ea.m_cKind1 == eb.m_cKind1 &&
                    ea.m_cKind2 == eb.m_cKind2)
            << i;
    }
    EXPECT_TRUE(sameList(a.getConnEdges(), b.getConnEdges()));
    EXPECT_TRUE(sameList(a.getConnFaces(), b.getConnFaces()));
}

}  // namespace

TEST(GeomShellDuct, AMergeStartsAfreshAfterALargerOne)
{
    // Merging works in memory kept on the thread, and a mesh assigned a new body keeps its room:
    // what a larger merge left there (longer maps naming other faces and vertices, a face with a
    // hole, more edges and listed items) must show in neither the next merge nor the next mesh.
    // Each part runs on a thread of its own, so that what ran before on the test's thread does
    // not decide what the memory holds.
    const CGeomShell body = tube(0, 1, 1, 1);
    const CGeomShell conn = tube(1, 1, 1.2, 1.5);
    CGeomShellDuct alone;
    std::thread([&] {
        CGeomShellDuct duct(body);
        duct.addConnShell(conn);
        alone = duct;
    }).join();
    ASSERT_EQ(alone.getConnEdges().length(), 12);

    CGeomShellDuct fresh, reused;
    std::thread([&] {
        CGeomShell large = tube(1, 1, 3, 4);
        large.CombineShells(tube(3, 4, 3.5, 2));
        CGeomFace holed;
        for (short n : {0, 2, 4, 6}) holed.m_aLoop.append(n);
        holed.m_aHoles.append(new AcMemArray<short>(holed.m_aLoop));
        holed.m_vNormal = CGeomVector3d(0, 0, -1);
        large.addFace(holed);
        CGeomShell longBody = tube(-5, 3, 1, 1);
        longBody.CombineShells(tube(-9, 2, -5, 3));
        reused = longBody;
        reused.addConnShell(large);
        ASSERT_GT(reused.m_aFaces.length(), alone.m_aFaces.length());

        fresh = body;
        fresh.addConnShell(conn);
        reused = body;
        reused.addConnShell(conn);
    }).join();
    expectSameMerge(alone, fresh);
    expectSameMerge(alone, reused);
}
