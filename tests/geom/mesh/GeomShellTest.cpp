// The mesh classes, the flat face list and the filed records of edges, faces and shells.

#include <gtest/gtest.h>

#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "mesh/ShellMoves.h"

#include <climits>
#include <vector>

namespace {

AcMemArray<short> shorts(std::initializer_list<int> values)
{
    AcMemArray<short> a;
    for (int v : values) a.append(static_cast<short>(v));
    return a;
}

AcMemArray<int> ints(std::initializer_list<int> values)
{
    AcMemArray<int> a;
    for (int v : values) a.append(v);
    return a;
}

std::vector<int> asVector(const AcMemArray<short>& a)
{
    return std::vector<int>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

std::vector<int> asVector(const AcMemArray<int>& a)
{
    return std::vector<int>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

CGeomFace face(std::initializer_list<int> loop, const CGeomVector3d& normal = CGeomVector3d::kZAxis)
{
    CGeomFace f;
    f.m_aLoop = shorts(loop);
    f.m_vNormal = normal;
    return f;
}

void addHole(CGeomFace& f, std::initializer_list<int> hole)
{
    f.m_aHoles.append(new AcMemArray<short>(shorts(hole)));
}

void putFrame(CMemoryFiler& f)
{
    f.put(FilerTok::Char(2))
        .put(FilerTok::Point3d(1, 2, 3))
        .put(FilerTok::Vector3d(1, 0, 0))
        .put(FilerTok::Vector3d(0, 0, 1));
}

void expectSameShell(const CGeomShell& a, const CGeomShell& b)
{
    EXPECT_TRUE(static_cast<const CGeomAxis&>(a) == static_cast<const CGeomAxis&>(b));
    ASSERT_EQ(a.m_aPoints.length(), b.m_aPoints.length());
    for (int i = 0; i < a.m_aPoints.length(); ++i) expectNear(a.m_aPoints[i], b.m_aPoints[i], 0.0);
    ASSERT_EQ(a.m_aFaces.length(), b.m_aFaces.length());
    for (int i = 0; i < a.m_aFaces.length(); ++i) {
        const CGeomFace &fa = a.m_aFaces[i], &fb = b.m_aFaces[i];
        EXPECT_EQ(fa.m_cOpaque, fb.m_cOpaque);
        expectNear(fa.m_vNormal, fb.m_vNormal, 0.0);
        EXPECT_EQ(asVector(fa.m_aLoop), asVector(fb.m_aLoop));
        ASSERT_EQ(fa.m_aHoles.length(), fb.m_aHoles.length());
        for (int h = 0; h < fa.m_aHoles.length(); ++h)
            EXPECT_EQ(asVector(*fa.m_aHoles[h]), asVector(*fb.m_aHoles[h]));
    }
    ASSERT_EQ(a.m_aEdges.length(), b.m_aEdges.length());
    for (int i = 0; i < a.m_aEdges.length(); ++i) {
        const CGeomEdge &ea = a.m_aEdges[i], &eb = b.m_aEdges[i];
        EXPECT_EQ(ea.m_nPoint1, eb.m_nPoint1);
        EXPECT_EQ(ea.m_nPoint2, eb.m_nPoint2);
        EXPECT_EQ(ea.m_nFace1, eb.m_nFace1);
        EXPECT_EQ(ea.m_nFace2, eb.m_nFace2);
        EXPECT_EQ(ea.m_cKind1, eb.m_cKind1);
        EXPECT_EQ(ea.m_cKind2, eb.m_cKind2);
    }
}

}  // namespace

TEST(GeomShell, NewShellIsEmpty)
{
    CGeomShell s;
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(0, s.CanDrawViewPort());
    CGeomPoint3d lo(9, 9, 9), hi(9, 9, 9);
    EXPECT_EQ(0, s.MinMaxBox(lo, hi));
    expectNear(CGeomPoint3d::kOrigin, lo);
    expectNear(CGeomPoint3d::kOrigin, hi);
    expectNear(CGeomPoint3d::kOrigin, s.Center());
    EXPECT_FALSE(s.worldDraw(nullptr));

    // Without vertices the corners are the frame origin, wherever it is.
    s.m_ptOrigin.set(4, 5, 6);
    EXPECT_EQ(0, s.MinMaxBox(lo, hi));
    expectNear(CGeomPoint3d(4, 5, 6), lo);
    expectNear(CGeomPoint3d(4, 5, 6), s.Center());

    s.m_aPoints.append(CGeomPoint3d(1, -2, 3));
    EXPECT_EQ(1, s.MinMaxBox(lo, hi));
    expectNear(CGeomPoint3d(1, -2, 3), lo);
    expectNear(CGeomPoint3d(1, -2, 3), hi);
    s.m_aPoints.append(CGeomPoint3d(-1, 4, 5));
    EXPECT_EQ(1, s.MinMaxBox(lo, hi));
    expectNear(CGeomPoint3d(-1, -2, 3), lo);
    expectNear(CGeomPoint3d(1, 4, 5), hi);
    expectNear(CGeomPoint3d(0, 1, 4), s.Center());
}

TEST(GeomShell, ClearKeepsTheFrameAndResetDropsIt)
{
    CGeomShell s;
    s.createBox(CGeomPoint3d(1, 2, 3), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    s.clear();
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(0, s.m_aFaces.length());
    EXPECT_EQ(0, s.m_aEdges.length());
    expectNear(CGeomPoint3d(1, 2, 3), s.m_ptOrigin);

    s.createBox(CGeomPoint3d(1, 2, 3), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1), 1.0);
    s.reset();
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(0, s.m_aFaces.length());
    EXPECT_EQ(0, s.m_aEdges.length());
    EXPECT_TRUE(static_cast<const CGeomAxis&>(s) == CGeomAxis());
}

TEST(GeomShell, FacesToFlatList)
{
    CGeomShell s;
    for (int i = 0; i < 8; ++i) s.m_aPoints.append(CGeomPoint3d(i, i * i, 0));
    CGeomFace tri = face({0, 1, 2});
    addHole(tri, {3, 4, 5});
    addHole(tri, {6, 7});  // too short to be a hole
    s.m_aFaces.append(tri);
    s.m_aFaces.append(face({6, 7}));

    AcMemArray<int> list = ints({42});
    s.Faces2Array(list);
    EXPECT_EQ((std::vector<int>{42, 3, 0, 1, 2, -3, 3, 4, 5}), asVector(list));

    // Indices that name no vertex would make the drawing read past the vertices: such a face is
    // left out with its holes, such a hole alone.
    CGeomFace bad = face({0, 1, 8});
    addHole(bad, {3, 4, 5});
    s.m_aFaces.append(bad);
    CGeomFace badHole = face({2, 3, 4});
    addHole(badHole, {5, -1, 6});
    addHole(badHole, {5, 6, 7});
    s.m_aFaces.append(badHole);
    list.setLogicalLength(0);
    s.Faces2Array(list);
    EXPECT_EQ((std::vector<int>{3, 0, 1, 2, -3, 3, 4, 5, 3, 2, 3, 4, -3, 5, 6, 7}), asVector(list));
}

TEST(GeomShell, FlatListToFaces)
{
    CGeomShell s;
    s.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(1, 1, 0));
    s.m_aPoints.append(CGeomPoint3d(0, 1, 2));
    s.m_aFaces.append(face({0, 1, 2}));

    s.Array2Faces(ints({3, 0, 1, 2, 4, 0, 2, 3, 1}));
    ASSERT_EQ(2, s.m_aFaces.length());
    const CGeomPoint3d* V = s.m_aPoints.asArrayPtr();
    EXPECT_EQ(1, s.m_aFaces[0].m_cOpaque);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), asVector(s.m_aFaces[0].m_aLoop));
    expectNear((V[0] - V[1]).crossProduct(V[2] - V[1]), s.m_aFaces[0].m_vNormal);
    EXPECT_EQ(1, s.m_aFaces[1].m_cOpaque);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 1}), asVector(s.m_aFaces[1].m_aLoop));
    expectNear((V[0] - V[2]).crossProduct(V[3] - V[2]), s.m_aFaces[1].m_vNormal);

    struct Case
    {
        std::vector<int> list;
        std::vector<std::vector<int>> loops;  // per face: outer loop, then each hole
    };
    const Case cases[] = {
        {{5, 0, 1}, {}},                       // outer count past the end
        {{3, 0, 1, 2, 5, 0, 1}, {{0, 1, 2}}},  // the second face is dropped
        {{3, 0, 1, 2, -3, 1, 2, 3, 2, 1, 3}, {{0, 1, 2, 1, 2, 3}, {1, 3}}},
        // A hole past the end ends its face; what follows it starts the next one.
        {{3, 0, 1, 2, -4, 1, 2}, {{0, 1, 2}, {2}}},
        {{3, 0, 1, 2, -3, 1, 2, 3, -3, 0, 2}, {{0, 1, 2, 1, 2, 3}, {}}},
        {{3, 0, 1, 2, INT_MIN, 1}, {{0, 1, 2}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        AcMemArray<int> list;
        for (int v : c.list) list.append(v);
        s.Array2Faces(list);
        ASSERT_EQ(static_cast<int>(c.loops.size()), s.m_aFaces.length()) << ::testing::PrintToString(c.list);
        for (size_t i = 0; i < c.loops.size(); ++i) {
            const CGeomFace& f = s.m_aFaces[static_cast<int>(i)];
            std::vector<int> all = asVector(f.m_aLoop);
            for (int h = 0; h < f.m_aHoles.length(); ++h) {
                const std::vector<int> hole = asVector(*f.m_aHoles[h]);
                all.insert(all.end(), hole.begin(), hole.end());
            }
            EXPECT_EQ(c.loops[i], all) << ::testing::PrintToString(c.list);
        }
    }

    // An outer loop naming a vertex that does not exist keeps a zero normal.
    s.Array2Faces(ints({3, 0, 1, 7, 3, -2, 0, 1, 3, 0, 1, 2}));
    ASSERT_EQ(3, s.m_aFaces.length());
    EXPECT_TRUE(s.m_aFaces[0].m_vNormal.isZeroLength(0.0));
    EXPECT_TRUE(s.m_aFaces[1].m_vNormal.isZeroLength(0.0));
    EXPECT_FALSE(s.m_aFaces[2].m_vNormal.isZeroLength(1e-6));
}

TEST(GeomFace, CopiesAreDeep)
{
    CGeomFace a = face({0, 1, 2}, CGeomVector3d(0, 1, 0));
    a.m_cOpaque = 0;
    addHole(a, {3, 4, 5});
    CGeomFace b(a);
    (*a.m_aHoles[0])[0] = 9;
    EXPECT_EQ(0, b.m_cOpaque);
    expectNear(CGeomVector3d(0, 1, 0), b.m_vNormal);
    ASSERT_EQ(1, b.m_aHoles.length());
    EXPECT_NE(a.m_aHoles[0], b.m_aHoles[0]);
    EXPECT_EQ((std::vector<int>{3, 4, 5}), asVector(*b.m_aHoles[0]));

    b = *&b;
    ASSERT_EQ(1, b.m_aHoles.length());
    EXPECT_EQ((std::vector<int>{3, 4, 5}), asVector(*b.m_aHoles[0]));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), asVector(b.m_aLoop));

    b.ClearHoles();
    EXPECT_EQ(0, b.m_aHoles.length());
    EXPECT_EQ(3, b.m_aLoop.length());
    a.Clear();
    EXPECT_EQ(0, a.m_aHoles.length());
    EXPECT_EQ(0, a.m_aLoop.length());
}

TEST(GeomShell, SelfAssignmentChangesNothing)
{
    CGeomShell s;
    s.createRoundShape(CGeomPoint3d(1, 1, 1), CGeomVector3d(0, 0, 2), 1.0, kTestPi / 4.0, 1);
    addHole(s.m_aFaces[0], {1, 2, 3});
    const CGeomShell before(s);
    s = *&s;
    expectSameShell(before, s);

    // Assigning a frame leaves the mesh alone.
    s = CGeomAxis(CGeomPoint3d(5, 5, 5));
    expectNear(CGeomPoint3d(5, 5, 5), s.m_ptOrigin);
    EXPECT_EQ(before.m_aPoints.length(), s.m_aPoints.length());
    EXPECT_EQ(before.m_aFaces.length(), s.m_aFaces.length());
}

TEST(GeomShell, MovesTakeTheMeshWithoutCopyingIt)
{
    expectMovesKeepEverything<CGeomShell>([](int i) {
        CGeomShell s;
        s.createBox(CGeomPoint3d(i, 0, 0), CGeomVector3d(1 + i, 0, 0), CGeomVector3d(0, 0, 2), 1.0 + i);
        addHole(s.m_aFaces[0], {0, 1, 2});
        return s;
    });
}

TEST(GeomShell, TransformScalesNormalsWithoutRenormalising)
{
    CGeomShell s;
    s.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    const int nEdges = s.m_aEdges.length();
    CGeomMatrix3d m;
    m.setToScaling(2.0, CGeomPoint3d::kOrigin);
    s.transformBy(m);
    for (int i = 0; i < s.m_aFaces.length(); ++i) EXPECT_NEAR(2.0, s.m_aFaces[i].m_vNormal.length(), 1e-12);
    expectNear(CGeomPoint3d(-2, -2, 2), s.m_aPoints[0]);
    // The frame's directions stay unit.
    EXPECT_NEAR(1.0, s.m_vXDir.length(), 1e-12);
    EXPECT_NEAR(1.0, s.m_vZDir.length(), 1e-12);
    EXPECT_EQ(nEdges, s.m_aEdges.length());
}

TEST(GeomShell, RotateTurnsTheMeshWithTheFrame)
{
    CGeomShell s;
    s.createPlane(CGeomPoint3d(1, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    s.rotate(kTestPi / 2.0);
    // Turned a quarter about the frame's Z through its origin (1, 0, 0).
    expectNear(CGeomPoint3d(2, -1, 0), s.m_aPoints[0], 1e-12);
    expectNear(CGeomVector3d(0, 1, 0), s.m_vXDir, 1e-12);
}

TEST(GeomEdge, RecordFieldOrder)
{
    CGeomEdge e;
    e.m_cKind1 = 4;
    e.m_cKind2 = -2;
    e.m_nFace1 = 7;
    e.m_nFace2 = -1;
    e.m_nPoint1 = 300;
    e.m_nPoint2 = 301;
    CMemoryFiler f;
    ASSERT_TRUE(e.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Char(4), FilerTok::Char(-2), FilerTok::Short(7),
                           FilerTok::Short(-1), FilerTok::Short(300), FilerTok::Short(301)}));
    f.rewind();
    CGeomEdge r;
    ASSERT_TRUE(r.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(4, r.m_cKind1);
    EXPECT_EQ(-2, r.m_cKind2);
    EXPECT_EQ(7, r.m_nFace1);
    EXPECT_EQ(-1, r.m_nFace2);
    EXPECT_EQ(300, r.m_nPoint1);
    EXPECT_EQ(301, r.m_nPoint2);

    CMemoryFiler v1;
    v1.put(FilerTok::Char(1)).put(FilerTok::Char(4));
    EXPECT_FALSE(r.Open(&v1));

    // A record cut part-way keeps the fields read before the cut, the others as they were.
    CMemoryFiler cut;
    cut.put(FilerTok::Char(0)).put(FilerTok::Char(2)).put(FilerTok::Char(3)).put(FilerTok::Short(11));
    cut.put(FilerTok::Short(12));
    CGeomEdge c;
    EXPECT_FALSE(c.Open(&cut));
    EXPECT_EQ(2, c.m_cKind1);
    EXPECT_EQ(3, c.m_cKind2);
    EXPECT_EQ(11, c.m_nFace1);
    EXPECT_EQ(12, c.m_nFace2);
    EXPECT_EQ(-1, c.m_nPoint1);
    EXPECT_EQ(-1, c.m_nPoint2);
}

TEST(GeomFace, RecordVersions)
{
    CGeomFace src = face({0, 1, 2}, CGeomVector3d(0, 0, 3));
    src.m_cOpaque = 0;
    addHole(src, {3, 4, 5});
    addHole(src, {});
    CMemoryFiler f;
    ASSERT_TRUE(src.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(2), FilerTok::Vector3d(0, 0, 3), FilerTok::Char(0),
                           FilerTok::Short(3), FilerTok::Short(0), FilerTok::Short(1), FilerTok::Short(2),
                           FilerTok::Short(2), FilerTok::Short(3), FilerTok::Short(3), FilerTok::Short(4),
                           FilerTok::Short(5), FilerTok::Short(0)}));
    f.rewind();
    CGeomFace r = face({9, 9, 9, 9});
    addHole(r, {8});
    ASSERT_TRUE(r.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(0, r.m_cOpaque);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), asVector(r.m_aLoop));
    ASSERT_EQ(2, r.m_aHoles.length());
    EXPECT_EQ((std::vector<int>{3, 4, 5}), asVector(*r.m_aHoles[0]));
    EXPECT_EQ(0, r.m_aHoles[1]->length());

    // Version 1: int indices, and what a short index cannot hold reads as 0.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1)).put(FilerTok::Vector3d(1, 0, 0)).put(FilerTok::Char(1));
    v1.put(FilerTok::Short(3)).put(FilerTok::Int(40000)).put(FilerTok::Int(-1)).put(FilerTok::Int(32767));
    v1.put(FilerTok::Short(1)).put(FilerTok::Short(1)).put(FilerTok::Int(5));
    ASSERT_TRUE(r.Open(&v1));
    EXPECT_TRUE(v1.atEnd());
    EXPECT_EQ((std::vector<int>{0, 0, 32767}), asVector(r.m_aLoop));
    ASSERT_EQ(1, r.m_aHoles.length());
    EXPECT_EQ((std::vector<int>{5}), asVector(*r.m_aHoles[0]));

    // Version 0 files no flag: the face is opaque. A negative count reads nothing.
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0))
        .put(FilerTok::Vector3d(0, 1, 0))
        .put(FilerTok::Short(-2))
        .put(FilerTok::Short(0));
    r.m_cOpaque = 0;
    ASSERT_TRUE(r.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(1, r.m_cOpaque);
    EXPECT_EQ(0, r.m_aLoop.length());
    EXPECT_EQ(0, r.m_aHoles.length());

    CMemoryFiler v3;
    v3.put(FilerTok::Char(3)).put(FilerTok::Vector3d(0, 1, 0));
    EXPECT_FALSE(r.Open(&v3));
}

TEST(GeomFace, HoleFailingPartWayIsDropped)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(2)).put(FilerTok::Vector3d(0, 0, 1)).put(FilerTok::Char(1));
    f.put(FilerTok::Short(3)).put(FilerTok::Short(0)).put(FilerTok::Short(1)).put(FilerTok::Short(2));
    f.put(FilerTok::Short(2));
    f.put(FilerTok::Short(1)).put(FilerTok::Short(7));
    f.put(FilerTok::Short(3)).put(FilerTok::Short(8));  // the second hole breaks off
    CGeomFace r;
    EXPECT_FALSE(r.Open(&f));
    EXPECT_EQ(3, r.m_aLoop.length());
    ASSERT_EQ(1, r.m_aHoles.length());
    EXPECT_EQ((std::vector<int>{7}), asVector(*r.m_aHoles[0]));
}

// Long loops read whole, in order, in every version; a loop that breaks off keeps the indices read
// before the break, however many.
TEST(GeomFace, LongLoopsReadWholeOrUpToTheBreak)
{
    for (int nLength : {63, 64, 65, 200}) {
        SCOPED_TRACE(nLength);
        CGeomFace src;
        src.m_vNormal = CGeomVector3d(0, 0, 1);
        AcMemArray<short>* pHole = new AcMemArray<short>();
        for (int i = 0; i < nLength; ++i) {
            src.m_aLoop.append(static_cast<short>(3 * i));
            pHole->append(static_cast<short>(i + 1000));
        }
        src.m_aHoles.append(pHole);
        CMemoryFiler f;
        ASSERT_TRUE(src.Save(&f));
        f.rewind();
        CGeomFace back;
        ASSERT_TRUE(back.Open(&f));
        EXPECT_EQ(asVector(src.m_aLoop), asVector(back.m_aLoop));
        ASSERT_EQ(1, back.m_aHoles.length());
        EXPECT_EQ(asVector(*pHole), asVector(*back.m_aHoles[0]));

        // Int indices (version 1) and short ones (version 2, read in runs) alike.
        for (int nVersion : {1, 2}) {
            for (int nBreak : {1, nLength / 2, nLength - 1}) {
                CMemoryFiler cut;
                cut.put(FilerTok::Char(nVersion)).put(FilerTok::Vector3d(0, 0, 1)).put(FilerTok::Char(1));
                cut.put(FilerTok::Short(nLength));
                for (int i = 0; i < nBreak; ++i)
                    cut.put(nVersion == 1 ? FilerTok::Int(3 * i) : FilerTok::Short(3 * i));
                CGeomFace partial;
                EXPECT_FALSE(partial.Open(&cut));
                ASSERT_EQ(nBreak, partial.m_aLoop.length()) << nVersion << " " << nBreak;
                EXPECT_EQ(3 * (nBreak - 1), partial.m_aLoop[nBreak - 1]);
            }
        }
    }
}

TEST(GeomFace, SaveRefusesLoopsAShortCannotCount)
{
    CGeomFace f;
    f.m_aLoop.setLogicalLength(SHRT_MAX + 1);
    CMemoryFiler filer;
    EXPECT_FALSE(f.Save(&filer));
    f.m_aLoop.setLogicalLength(3);
    f.m_aHoles.append(new AcMemArray<short>());
    f.m_aHoles[0]->setLogicalLength(SHRT_MAX + 1);
    EXPECT_FALSE(f.Save(&filer));
    EXPECT_EQ(0, filer.tokenCount());
}

TEST(GeomShell, Version3RoundTrip)
{
    CGeomShell s;
    s.createBox(CGeomPoint3d(1, 2, 3), CGeomVector3d(0.5, 0, 0), CGeomVector3d(0, 0, 0.5), 0.5);
    addHole(s.m_aFaces[2], {0, 1, 2});
    s.m_aEdges[3].m_nFace2 = -1;
    s.m_aEdges[3].m_cKind2 = 0;
    CMemoryFiler f;
    ASSERT_TRUE(s.Save(&f));

    // Version, frame, 8 vertices, then the faces; the edges close the record in the order kind1,
    // kind2, face1, face2, point1, point2.
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(0));
    EXPECT_EQ(3, f.token(0).n);
    EXPECT_EQ(2, f.token(1).n);
    EXPECT_EQ(8, f.token(5).n);
    const int nLast = f.tokenCount() - 7;
    const CGeomEdge& e = s.m_aEdges[s.m_aEdges.length() - 1];
    std::vector<FilerTok> tail;
    for (int i = nLast; i < f.tokenCount(); ++i) tail.push_back(f.token(i));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(e.m_cKind1)).put(FilerTok::Char(e.m_cKind2));
    expected.put(FilerTok::Short(e.m_nFace1)).put(FilerTok::Short(e.m_nFace2));
    expected.put(FilerTok::Short(e.m_nPoint1)).put(FilerTok::Short(e.m_nPoint2));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(tail[static_cast<size_t>(i)].sameAs(expected.token(i))) << i;

    f.rewind();
    CGeomShell r;
    r.createSphere(CGeomPoint3d::kOrigin, CGeomVector3d(0, 0, 1), kTestPi / 4.0);
    ASSERT_TRUE(r.Open(&f));
    EXPECT_TRUE(f.atEnd());
    expectSameShell(s, r);

    // Every failing call makes Open answer 0 without harm.
    expectEveryFilerCallFailure(s);
}

TEST(GeomShell, Version3CountsReadAsUnsigned)
{
    // A count of -1 is 65,535 vertices: a record that holds fewer fails once they run out.
    CMemoryFiler f;
    f.put(FilerTok::Char(3));
    putFrame(f);
    f.put(FilerTok::Short(-1)).put(FilerTok::Point3d(1, 1, 1)).put(FilerTok::Point3d(2, 2, 2));
    CGeomShell s;
    EXPECT_FALSE(s.Open(&f));
    EXPECT_EQ(2, s.m_aPoints.length());
    expectNear(CGeomPoint3d(1, 2, 3), s.m_ptOrigin);
}

TEST(GeomShell, OlderRecords)
{
    // Version 0: int counts and a flat face list, no edges.
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0));
    putFrame(v0);
    v0.put(FilerTok::Int(3))
        .put(FilerTok::Point3d(0, 0, 0))
        .put(FilerTok::Point3d(1, 0, 0))
        .put(FilerTok::Point3d(0, 1, 0));
    v0.put(FilerTok::Int(4))
        .put(FilerTok::Int(3))
        .put(FilerTok::Int(0))
        .put(FilerTok::Int(1))
        .put(FilerTok::Int(2));
    CGeomShell s;
    s.createBox(CGeomPoint3d::kOrigin, CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    ASSERT_TRUE(s.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(3, s.m_aPoints.length());
    ASSERT_EQ(1, s.m_aFaces.length());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), asVector(s.m_aFaces[0].m_aLoop));
    expectNear(CGeomVector3d(0, 0, -1), s.m_aFaces[0].m_vNormal);
    EXPECT_EQ(0, s.m_aEdges.length());
    EXPECT_EQ(0, s.CanDrawViewPort());

    // Version 1 adds the edges.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1));
    putFrame(v1);
    v1.put(FilerTok::Int(2)).put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Point3d(1, 0, 0));
    v1.put(FilerTok::Int(0));
    v1.put(FilerTok::Int(1));
    CGeomEdge e;
    e.m_nPoint1 = 0;
    e.m_nPoint2 = 1;
    e.m_nFace1 = 0;
    e.m_cKind1 = 1;
    e.Save(&v1);
    ASSERT_TRUE(s.Open(&v1));
    EXPECT_TRUE(v1.atEnd());
    EXPECT_EQ(0, s.m_aFaces.length());
    ASSERT_EQ(1, s.m_aEdges.length());
    EXPECT_EQ(1, s.m_aEdges[0].m_nPoint2);
    EXPECT_EQ(1, s.CanDrawViewPort());

    // Version 2: int counts and face records.
    CMemoryFiler v2;
    v2.put(FilerTok::Char(2));
    putFrame(v2);
    v2.put(FilerTok::Int(1)).put(FilerTok::Point3d(5, 5, 5));
    v2.put(FilerTok::Int(1));
    face({0, 0, 0}, CGeomVector3d(0, 1, 0)).Save(&v2);
    v2.put(FilerTok::Int(-4));
    ASSERT_TRUE(s.Open(&v2));
    EXPECT_TRUE(v2.atEnd());
    ASSERT_EQ(1, s.m_aFaces.length());
    expectNear(CGeomVector3d(0, 1, 0), s.m_aFaces[0].m_vNormal);
    EXPECT_EQ(0, s.m_aEdges.length());

    CMemoryFiler v4;
    v4.put(FilerTok::Char(4));
    putFrame(v4);
    EXPECT_FALSE(s.Open(&v4));
    EXPECT_TRUE(s.isEmpty());
}

// Faces and edges are counted in before they read themselves, past the first few as well: a
// record that breaks inside the j-th keeps the j before it whole and the j-th as far as it was read.
// Vertices are read in runs: one that breaks keeps exactly the vertices before it, in any run.
enum BrokenList
{
    kPoints,
    kFaces,
    kEdges
};

struct ListBreak
{
    BrokenList list;
    int nItem, nToken;  // the token of that item that fails
};

// Opens the saved shell with a filer failing at each break in turn: every list keeps the items
// before the break (a broken face or edge stays, as far as it was read), allocated once at exactly
// the number kept.
void expectBreaksKeepTheItemsBefore(const CGeomShell& s, const std::vector<ListBreak>& breaks)
{
    CMemoryFiler f;
    ASSERT_TRUE(s.Save(&f));
    // Where each face's tokens begin: the edges (seven tokens each) close the record after their count.
    const int nEdgesAt = f.tokenCount() - 7 * s.m_aEdges.length();
    std::vector<int> faceAt(static_cast<size_t>(s.m_aFaces.length()) + 1);
    faceAt.back() = nEdgesAt - 1;
    for (int i = s.m_aFaces.length() - 1; i >= 0; --i) {
        CMemoryFiler one;
        ASSERT_TRUE(s.m_aFaces[i].Save(&one));
        faceAt[static_cast<size_t>(i)] = faceAt[static_cast<size_t>(i) + 1] - one.tokenCount();
    }
    // A vertex is one token; the faces' count lies between the vertices and the first face.
    const int nPoints = s.m_aPoints.length();
    const int nPointsAt = faceAt[0] - 1 - nPoints;
    for (const auto& b : breaks) {
        SCOPED_TRACE(testing::Message() << b.list << " " << b.nItem << " token " << b.nToken);
        const int nAt = (b.list == kPoints  ? nPointsAt + b.nItem
                         : b.list == kEdges ? nEdgesAt + 7 * b.nItem
                                            : faceAt[static_cast<size_t>(b.nItem)]) +
                        b.nToken;
        f.rewind();
        f.failAt(nAt + 1);
        CGeomShell r;
        EXPECT_FALSE(r.Open(&f));
        f.failAt(0);
        const int nPointsKept = b.list == kPoints ? b.nItem : nPoints;
        ASSERT_EQ(nPointsKept, r.m_aPoints.length());
        // Each list is allocated once, at the number of items it kept.
        EXPECT_EQ(r.m_aPoints.length(), r.m_aPoints.physicalLength());
        EXPECT_EQ(r.m_aFaces.length(), r.m_aFaces.physicalLength());
        EXPECT_EQ(r.m_aEdges.length(), r.m_aEdges.physicalLength());
        for (int i = 0; i < nPointsKept; ++i) EXPECT_TRUE(s.m_aPoints[i] == r.m_aPoints[i]) << i;
        const int nFaces = b.list == kPoints ? 0 : b.list == kEdges ? s.m_aFaces.length() : b.nItem + 1;
        ASSERT_EQ(nFaces, r.m_aFaces.length());
        for (int i = 0; i < nFaces - (b.list == kFaces ? 1 : 0); ++i)
            EXPECT_EQ(asVector(s.m_aFaces[i].m_aLoop), asVector(r.m_aFaces[i].m_aLoop)) << i;
        ASSERT_EQ(b.list == kEdges ? b.nItem + 1 : 0, r.m_aEdges.length());
        for (int i = 0; b.list == kEdges && i < b.nItem; ++i) {
            EXPECT_EQ(s.m_aEdges[i].m_nFace1, r.m_aEdges[i].m_nFace1) << i;
            EXPECT_EQ(s.m_aEdges[i].m_nPoint2, r.m_aEdges[i].m_nPoint2) << i;
        }
        // The broken edge keeps the fields before the break: its version, then kind1 (token 1)...
        if (b.list == kEdges && b.nToken > 3) {
            EXPECT_EQ(s.m_aEdges[b.nItem].m_nFace1, r.m_aEdges[b.nItem].m_nFace1);
        }
    }
}

TEST(GeomShell, ListsBrokenPartWayKeepTheItemsBeforeTheBreak)
{
    // Long enough for every list to pass more than one of the reader's chunks (64 faces, 128
    // vertices, 256 edges), so that breaks fall on both sides of a chunk's end.
    CGeomShell s;
    s.createSphere(CGeomPoint3d::kOrigin, CGeomVector3d(0, 0, 1), kTestPi / 16.0);
    ASSERT_GT(s.m_aPoints.length(), 260);
    ASSERT_GT(s.m_aFaces.length(), 100);
    ASSERT_GT(s.m_aEdges.length(), 260);
    const int nPoints = s.m_aPoints.length();
    expectBreaksKeepTheItemsBefore(
        s, {{kPoints, 0, 0},   {kPoints, 1, 0},   {kPoints, 31, 0},  {kPoints, 32, 0},
            {kPoints, 33, 0},  {kPoints, 64, 0},  {kPoints, 95, 0},  {kPoints, 127, 0},
            {kPoints, 128, 0}, {kPoints, 129, 0}, {kPoints, 256, 0}, {kPoints, nPoints - 1, 0},
            {kFaces, 0, 0},    {kFaces, 31, 0},   {kFaces, 32, 0},   {kFaces, 33, 2},
            {kFaces, 40, 4},   {kFaces, 63, 2},   {kFaces, 64, 0},   {kFaces, 65, 1},
            {kFaces, 70, 1},   {kFaces, 97, 3},   {kEdges, 0, 0},    {kEdges, 31, 6},
            {kEdges, 32, 0},   {kEdges, 33, 3},   {kEdges, 80, 5},   {kEdges, 127, 6},
            {kEdges, 128, 0},  {kEdges, 129, 2},  {kEdges, 255, 6},  {kEdges, 256, 4},
            {kEdges, 257, 1}});
}

TEST(GeomShell, ShortListsBrokenPartWayKeepTheItemsBeforeTheBreak)
{
    // A box: every list shorter than a chunk, so each is read where its items stay.
    CGeomShell s;
    s.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 2, 3));
    const int nPoints = s.m_aPoints.length(), nFaces = s.m_aFaces.length(), nEdges = s.m_aEdges.length();
    ASSERT_GT(nPoints, 2);
    ASSERT_GT(nFaces, 2);
    ASSERT_GT(nEdges, 2);
    expectBreaksKeepTheItemsBefore(s, {{kPoints, 0, 0},
                                       {kPoints, 1, 0},
                                       {kPoints, nPoints - 1, 0},
                                       {kFaces, 0, 0},
                                       {kFaces, 1, 2},
                                       {kFaces, nFaces - 1, 4},
                                       {kEdges, 0, 0},
                                       {kEdges, 1, 5},
                                       {kEdges, nEdges - 1, 6}});
}

TEST(GeomShell, OlderCountsDoNotSizeAllocations)
{
    // Huge int counts with hardly any data behind them: the reader stops where the data ends.
    for (int version = 0; version <= 2; ++version) {
        CMemoryFiler f;
        f.put(FilerTok::Char(version));
        putFrame(f);
        f.put(FilerTok::Int(INT_MAX)).put(FilerTok::Point3d(1, 1, 1));
        CGeomShell s;
        EXPECT_FALSE(s.Open(&f)) << version;
        EXPECT_EQ(1, s.m_aPoints.length()) << version;

        CMemoryFiler g;
        g.put(FilerTok::Char(version));
        putFrame(g);
        g.put(FilerTok::Int(0)).put(FilerTok::Int(INT_MAX - 1));
        EXPECT_FALSE(s.Open(&g)) << version;
    }
}

TEST(GeomShell, SaveRefusesMoreThanAShortCanCount)
{
    CGeomShell s;
    s.m_aPoints.setLogicalLength(SHRT_MAX + 1);
    CMemoryFiler f;
    EXPECT_FALSE(s.Save(&f));
    s.m_aPoints.setLogicalLength(SHRT_MAX);
    ASSERT_TRUE(s.Save(&f));

    CGeomShell faces;
    faces.m_aFaces.setLogicalLength(SHRT_MAX + 1);
    EXPECT_FALSE(faces.Save(&f));
    CGeomShell edges;
    edges.m_aEdges.setLogicalLength(SHRT_MAX + 1);
    EXPECT_FALSE(edges.Save(&f));
}
