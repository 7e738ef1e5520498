// Building meshes: merging vertices, completing edges, attaching faces and combining shells.

#include <gtest/gtest.h>

#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "StateGuard.h"

#include <climits>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<int> asVector(const AcMemArray<short>& a)
{
    return std::vector<int>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

CGeomFace face(std::initializer_list<int> loop, const CGeomVector3d& normal = CGeomVector3d::kZAxis)
{
    CGeomFace f;
    for (int n : loop) f.m_aLoop.append(static_cast<short>(n));
    f.m_vNormal = normal;
    return f;
}

// What addPoint must answer: the highest index of an equal vertex, by a plain backward scan.
int scanForPoint(const CGeomShell& s, const CGeomPoint3d& p)
{
    for (int i = s.m_aPoints.length() - 1; i >= 0; --i) {
        if (s.m_aPoints[i].isEqualTo(p, 1e-6)) return i;
    }
    return -1;
}

// Adds p and checks the answer against the scan.
void addAndCheck(CGeomShell& s, const CGeomPoint3d& p)
{
    const int nBefore = s.m_aPoints.length();
    const int nExpected = scanForPoint(s, p);
    const short n = s.addPoint(p, 0);
    if (nExpected >= 0) {
        ASSERT_EQ(nExpected, n);
        ASSERT_EQ(nBefore, s.m_aPoints.length());
    } else {
        ASSERT_EQ(nBefore, n);
        ASSERT_EQ(nBefore + 1, s.m_aPoints.length());
    }
}

}  // namespace

TEST(GeomShellBuild, AddPointAnswersTheHighestEqualVertex)
{
    CGeomShell s;
    EXPECT_EQ(0, s.addPoint(CGeomPoint3d(1, 2, 3), 0));
    EXPECT_EQ(1, s.addPoint(CGeomPoint3d(4, 5, 6), 0));
    // Stored twice without the search, as the primitives do.
    s.m_aPoints.append(CGeomPoint3d(1, 2, 3));
    EXPECT_EQ(2, s.addPoint(CGeomPoint3d(1, 2, 3), 0));
    // Every component strictly closer than the tolerance.
    EXPECT_EQ(2, s.addPoint(CGeomPoint3d(1 + 0.9e-6, 2 - 0.9e-6, 3), 0));
    EXPECT_EQ(1, s.addPoint(CGeomPoint3d(4, 5, 6 + 0.5e-6), 0));
    EXPECT_EQ(3, s.m_aPoints.length());
    EXPECT_EQ(3, s.addPoint(CGeomPoint3d(1, 2, 3 + 1.5e-6), 0));
    EXPECT_EQ(4, s.m_aPoints.length());
}

TEST(GeomShellBuild, AddPointScalesAboutTheFrameOrigin)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomShell s;
    s.m_ptOrigin.set(1, 0, 0);
    EXPECT_EQ(0, s.addPoint(CGeomPoint3d(2, 1, 0), 1));
    expectNear(CGeomPoint3d(26.4, 25.4, 0), s.m_aPoints[0], 1e-12);
    // The scaled point is what is searched for.
    EXPECT_EQ(0, s.addPoint(CGeomPoint3d(26.4, 25.4, 0), 0));
    EXPECT_EQ(1, s.addPoint(CGeomPoint3d(2, 1, 0), 0));
}

TEST(GeomShellBuild, AddPointBeyondWhatAShortCanName)
{
    CGeomShell s;
    for (int i = 0; i < SHRT_MAX + 1; ++i) s.m_aPoints.append(CGeomPoint3d(i, 0, 0));
    EXPECT_EQ(SHRT_MAX, s.addPoint(CGeomPoint3d(SHRT_MAX, 0, 0), 0));
    EXPECT_EQ(SHRT_MAX + 1, s.m_aPoints.length());
    // The 32,769th vertex is stored but answers 0, also when it is met again.
    EXPECT_EQ(0, s.addPoint(CGeomPoint3d(-1, -1, -1), 0));
    EXPECT_EQ(SHRT_MAX + 2, s.m_aPoints.length());
    expectNear(CGeomPoint3d(-1, -1, -1), s.m_aPoints[SHRT_MAX + 1]);
    EXPECT_EQ(0, s.addPoint(CGeomPoint3d(-1, -1, -1), 0));
    EXPECT_EQ(SHRT_MAX + 2, s.m_aPoints.length());
}

TEST(GeomShellBuild, AddPointAgreesWithTheScan)
{
    // Points on a coarse lattice with jitter of about the tolerance, so that some meet a stored
    // vertex, some miss it narrowly and some lie across a cell border of the index.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> cell(-3, 3);
    std::uniform_real_distribution<double> jitter(-1.5e-6, 1.5e-6);
    // Steps whose multiples fall on the index's cell sides, a quarter cell off the multiples of
    // eight tolerances (6e-6), on those multiples (1.024e-3, a hundredth) and between.
    const double kSteps[] = {1.0, 1.024e-3, 0.5e-6, 6e-6, 0.01};
    auto randomPoint = [&]() {
        const double step = kSteps[rng() % 5];
        return CGeomPoint3d(cell(rng) * step + jitter(rng), cell(rng) * step + jitter(rng),
                            cell(rng) * step + jitter(rng));
    };

    CGeomShell s;
    for (int round = 0; round < 16; ++round) {
        for (int i = 0; i < 400; ++i) ASSERT_NO_FATAL_FAILURE(addAndCheck(s, randomPoint()));

        // Every way the vertices change behind the search's back.
        switch (round % 8) {
            case 0: {
                s.m_aPoints.append(CGeomPoint3d(7, 7, 7));
                s.m_aPoints.append(s.m_aPoints[0]);
                break;
            }
            case 1:
                s.m_aPoints[s.m_aPoints.length() - 1] = randomPoint();
                break;
            case 2:
                s.m_aPoints.setLogicalLength(s.m_aPoints.length() / 2);
                break;
            case 3: {
                CGeomMatrix3d m;
                m.setToTranslation(CGeomVector3d(1.0, 0.0, 0.0));
                s.transformBy(m);
                break;
            }
            case 4: {
                CGeomShell copy;
                copy.m_aPoints.append(CGeomPoint3d(3, 3, 3));
                copy.addPoint(CGeomPoint3d(3, 3, 3), 0);
                copy = s;
                s = copy;
                s.m_aPoints[s.m_aPoints.length() / 3] = CGeomPoint3d(2, 2, 2);
                s.invalidateIndex();
                break;
            }
            case 5: {
                CMemoryFiler f;
                ASSERT_TRUE(s.Save(&f));
                f.rewind();
                ASSERT_TRUE(s.Open(&f));
                break;
            }
            case 6:
                // A turn through the frame, and a shell combined with itself.
                s.rotate(0.5);
                s.CombineShells(s);
                break;
            case 7: {
                // A primitive stores its poles without the search; reset drops everything.
                CGeomShell keep(s);
                s.createSphere(CGeomPoint3d(2, 2, 2), CGeomVector3d(0, 0, 1), 1.0);
                ASSERT_NO_FATAL_FAILURE(addAndCheck(s, CGeomPoint3d(2, 2, 3)));
                s.reset();
                ASSERT_NO_FATAL_FAILURE(addAndCheck(s, CGeomPoint3d(2, 2, 3)));
                s = keep;
                break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(addAndCheck(s, CGeomPoint3d(2, 2, 2)));
        ASSERT_NO_FATAL_FAILURE(addAndCheck(s, CGeomPoint3d(8, 7, 7)));
    }
    s.clear();
    ASSERT_NO_FATAL_FAILURE(addAndCheck(s, CGeomPoint3d(1, 1, 1)));
    EXPECT_EQ(1, s.m_aPoints.length());
}

// Dense vertices, points across the borders of the search cells (a few tolerances wide), far
// from the origin where a tolerance is near the rounding step or below it, and other tolerances:
// the search answers what the scan answers every time.
TEST(GeomShellBuild, AddPointAgreesWithTheScanAtEveryScale)
{
    StateGuard<double> tolerance(CGeomFunc3d::g_fTolerance);
    struct Case
    {
        double fTol;
        double fOrigin;  // where the lattice lies on every axis
        double fStep;    // lattice step
    } cases[] = {
        {1e-6, 0.0, 1e-6}, {1e-6, 0.0, 8e-6}, {1e-6, -3.7, 1.1e-6},
        {1e-6, 0.0, 1e-5}, {1e-6, 1e9, 2e-6}, {1e-6, -1e12, 1e-3},
        {1e-3, 5.0, 8e-3}, {0.25, -2.0, 0.3}, {1e-9, 0.001, 1.3e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tol " << c.fTol << " at " << c.fOrigin << " step " << c.fStep);
        CGeomFunc3d::g_fTolerance = c.fTol;
        std::mt19937 rng(777);
        std::uniform_int_distribution<int> node(-4, 4);
        std::uniform_real_distribution<double> jitter(-1.2, 1.2);
        auto coord = [&]() { return c.fOrigin + node(rng) * c.fStep + jitter(rng) * c.fTol; };
        CGeomShell s;
        for (int i = 0; i < 3000; ++i) {
            const CGeomPoint3d p(coord(), coord(), coord());
            const int nBefore = s.m_aPoints.length();
            int nExpected = -1;
            for (int k = nBefore - 1; k >= 0 && nExpected < 0; --k) {
                if (s.m_aPoints[k].isEqualTo(p, c.fTol)) nExpected = k;
            }
            const short n = s.addPoint(p, 0);
            ASSERT_EQ(nExpected >= 0 ? nExpected : nBefore, n) << "point " << i;
        }
    }
}

// A few vertices are searched without the index. A mesh indexed once, cut back to a few vertices
// and grown again behind the search's back must still not be searched through the old index,
// even where the last vertex that index saw is back in its place.
TEST(GeomShellBuild, AddPointAfterTheMeshIsCutBackToAFew)
{
    auto p = [](int i) { return CGeomPoint3d(i, 0.5 * i, 0.0); };
    auto q = [](int i) { return CGeomPoint3d(i, -1.0, 2.0); };
    CGeomShell s;
    for (int i = 0; i < 40; ++i) ASSERT_NO_FATAL_FAILURE(addAndCheck(s, p(i)));
    s.m_aPoints.setLogicalLength(10);
    ASSERT_NO_FATAL_FAILURE(addAndCheck(s, p(3)));
    for (int i = 10; i < 40; ++i) s.m_aPoints.append(i == 38 ? p(38) : q(i));
    for (int i : {20, 11, 39}) ASSERT_NO_FATAL_FAILURE(addAndCheck(s, q(i)));
    ASSERT_NO_FATAL_FAILURE(addAndCheck(s, p(38)));
    ASSERT_NO_FATAL_FAILURE(addAndCheck(s, p(20)));
}

TEST(GeomShellBuild, AddPointOfPointsThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CGeomShell s;
    s.addPoint(CGeomPoint3d(1, 1, 1), 0);
    EXPECT_EQ(1, s.addPoint(CGeomPoint3d(inf, 0, 0), 0));
    EXPECT_EQ(2, s.addPoint(CGeomPoint3d(inf, 0, 0), 0));
    EXPECT_EQ(3, s.addPoint(CGeomPoint3d(nan, 0, 0), 0));
    EXPECT_EQ(4, s.addPoint(CGeomPoint3d(1e300, -1e300, 0), 0));
    EXPECT_EQ(4, s.addPoint(CGeomPoint3d(1e300, -1e300, 0), 0));
    EXPECT_EQ(0, s.addPoint(CGeomPoint3d(1, 1, 1), 0));
}

TEST(GeomShellBuild, AddEdgeDisablesOrKeepsTheSharedEdge)
{
    struct Case
    {
        CGeomVector3d normal1;
        bool bDisabled;
    };
    const Case cases[] = {{CGeomVector3d(0, 0, 1), true}, {CGeomVector3d(0, 1, 0), false}};
    for (const Case& c : cases) {
        CGeomShell s;
        s.addFace(face({3, 5, 6}, c.normal1));
        s.addFace(face({5, 3, 7}, CGeomVector3d(0, 0, 1)));
        EXPECT_EQ(0, s.addEdge(1, 0, 3, 5));
        EXPECT_EQ(1, s.addEdge(1, 0, 5, 6));
        EXPECT_EQ(0, s.addEdge(1, 1, 5, 3));
        ASSERT_EQ(2, s.m_aEdges.length());
        const CGeomEdge& e = s.m_aEdges[0];
        EXPECT_EQ(0, e.m_nFace1);
        EXPECT_EQ(1, e.m_nFace2);
        EXPECT_EQ(1, e.m_cKind1);
        EXPECT_EQ(1, e.m_cKind2);
        if (c.bDisabled) {
            EXPECT_EQ(-1, e.m_nPoint1);
            EXPECT_EQ(-1, e.m_nPoint2);
            // The pair is gone: naming it again starts a new edge.
            EXPECT_EQ(2, s.addEdge(1, 1, 3, 5));
        } else {
            EXPECT_EQ(3, e.m_nPoint1);
            EXPECT_EQ(5, e.m_nPoint2);
            // A third naming changes nothing.
            EXPECT_EQ(0, s.addEdge(4, 1, 3, 5));
            EXPECT_EQ(1, s.m_aEdges[0].m_cKind2);
            EXPECT_EQ(2, s.m_aEdges.length());
        }
    }
}

TEST(GeomShellBuild, AddEdgeKeepsKindsAndChecksFaces)
{
    CGeomShell s;
    s.addFace(face({0, 1, 2}));
    s.addFace(face({1, 0, 3}));
    // Different kinds keep both for view drawing.
    s.addEdge(4, 0, 0, 1);
    s.addEdge(2, 1, 1, 0);
    EXPECT_EQ(0, s.m_aEdges[0].m_nPoint1);
    EXPECT_EQ(2, s.m_aEdges[0].m_cKind2);
    // A face that does not exist disables nothing.
    s.addEdge(1, 0, 1, 2);
    s.addEdge(1, 5, 2, 1);
    EXPECT_EQ(1, s.m_aEdges[1].m_nPoint1);
    EXPECT_EQ(5, s.m_aEdges[1].m_nFace2);

    // Edges rewritten in place are found by their new pair once the index is told.
    s.m_aEdges[1].m_nPoint1 = 8;
    s.m_aEdges[1].m_cKind2 = 0;
    s.invalidateIndex();
    EXPECT_EQ(1, s.addEdge(1, 1, 2, 8));
    EXPECT_EQ(2, s.m_aEdges.length());

    // The last edge rewritten in place needs no telling, also when an edge naming no vertex is
    // appended behind it before the pair is looked for.
    s.m_aEdges[1].m_nPoint1 = 8;
    s.m_aEdges[1].m_nPoint2 = 9;
    s.m_aEdges[1].m_cKind2 = 0;
    EXPECT_EQ(2, s.addEdge(1, 0, -1, 4));
    EXPECT_EQ(1, s.addEdge(1, 1, 9, 8));
    EXPECT_EQ(3, s.m_aEdges.length());
}

TEST(GeomShellBuild, AddEdgeFindsWhatAForwardScanFinds)
{
    // Few vertices and faces, so that pairs meet again often, edges are completed and disabled,
    // and a disabled pair is named anew; in between, the edges change in every way the search
    // follows by itself.
    std::mt19937 rng(777);
    const CGeomVector3d kNormals[] = {CGeomVector3d(0, 0, 1), CGeomVector3d(0, 0, 1), CGeomVector3d(0, 1, 0),
                                      CGeomVector3d(1, 0, 0)};
    CGeomShell s;
    for (const CGeomVector3d& n : kNormals) s.addFace(face({0, 1, 2}, n));
    auto scan = [&s](short a, short b) {
        for (int i = 0; i < s.m_aEdges.length(); ++i) {
            const CGeomEdge& e = s.m_aEdges[i];
            if ((e.m_nPoint1 == a && e.m_nPoint2 == b) || (e.m_nPoint1 == b && e.m_nPoint2 == a)) return i;
        }
        return -1;
    };
    int nFound = 0, nDisabled = 0;
    for (int step = 0; step < 6000; ++step) {
        const short a = static_cast<short>(static_cast<int>(rng() % 13) - 1);
        const short b = static_cast<short>(static_cast<int>(rng() % 13) - 1);
        const int nExpected = scan(a, b);
        const int nBefore = s.m_aEdges.length();
        const short n = s.addEdge(static_cast<char>(1 + rng() % 2), static_cast<short>(rng() % 4), a, b);
        if (nExpected >= 0) {
            ASSERT_EQ(nExpected, n) << step;
            ASSERT_EQ(nBefore, s.m_aEdges.length()) << step;
            ++nFound;
            nDisabled += s.m_aEdges[n].m_nPoint1 < 0 ? 1 : 0;
        } else {
            ASSERT_EQ(nBefore, n) << step;
            ASSERT_EQ(nBefore + 1, s.m_aEdges.length()) << step;
        }

        switch (rng() % 40) {
            case 0:  // appended directly, as CombineShells does with complete edges
                s.m_aEdges.append(s.m_aEdges[static_cast<int>(rng() % s.m_aEdges.length())]);
                break;
            case 1:  // the last edge rewritten in place
                s.m_aEdges[s.m_aEdges.length() - 1].m_nPoint2 = static_cast<short>(rng() % 12);
                break;
            case 2:  // an edge taken out of the middle
                s.m_aEdges.removeAt(static_cast<int>(rng() % s.m_aEdges.length()));
                break;
            case 3:  // every edge rewritten, as a cut does, and the search told
                for (int i = 0; i < s.m_aEdges.length(); ++i)
                    s.m_aEdges[i].m_nPoint1 = static_cast<short>((s.m_aEdges[i].m_nPoint1 + 5) % 12);
                s.invalidateIndex();
                break;
            case 4: {
                CGeomShell copy(s);
                s.clear();
                for (const CGeomVector3d& v : kNormals) s.addFace(face({0, 1, 2}, v));
                s.CombineShells(copy);
                break;
            }
            case 5:
                if (s.m_aEdges.length() > 200) s.m_aEdges.setLogicalLength(s.m_aEdges.length() / 4);
                break;
            default:
                break;
        }
    }
    // The walk met every kind of answer.
    EXPECT_GT(nFound, 1000);
    EXPECT_GT(nDisabled, 100);
}

TEST(GeomShellBuild, AttachFaceMergesCoplanarSquares)
{
    CGeomShell s;
    s.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(1, 1, 0));
    s.m_aPoints.append(CGeomPoint3d(0, 1, 0));
    s.m_aPoints.append(CGeomPoint3d(2, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(2, 1, 0));
    s.addFace(face({0, 1, 2, 3}, CGeomVector3d(0, 1, 0)));
    s.addFace(face({0, 1, 2, 3}));

    CGeomFace right = face({1, 4, 5, 2});
    right.m_aHoles.append(new AcMemArray<short>());
    right.m_aHoles[0]->append(4);
    // Both corners of the shared side lie on the new outline: both leave the loop.
    EXPECT_EQ(1, s.attachFace(right));
    EXPECT_EQ((std::vector<int>{0, 4, 5, 3}), asVector(s.m_aFaces[1].m_aLoop));
    ASSERT_EQ(1, s.m_aFaces[1].m_aHoles.length());
    EXPECT_NE(right.m_aHoles[0], s.m_aFaces[1].m_aHoles[0]);
    EXPECT_EQ((std::vector<int>{4}), asVector(*s.m_aFaces[1].m_aHoles[0]));
    EXPECT_EQ(2, s.m_aFaces.length());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));

    // The shared side closing the loop: the run goes to the end and the corner after it is the
    // loop's first.
    CGeomShell w;
    w.m_aPoints = s.m_aPoints;
    w.addFace(face({2, 3, 0, 1}));
    EXPECT_EQ(0, w.attachFace(face({1, 4, 5, 2})));
    EXPECT_EQ((std::vector<int>{3, 0, 4, 5}), asVector(w.m_aFaces[0].m_aLoop));
}

TEST(GeomShellBuild, AttachFaceKeepsCornersOffTheLine)
{
    CGeomShell s;
    s.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    s.m_aPoints.append(CGeomPoint3d(1, 1, 0));
    s.m_aPoints.append(CGeomPoint3d(0, 1, 0));
    s.m_aPoints.append(CGeomPoint3d(2, 0.5, 0));
    s.addFace(face({0, 1, 2, 3}));
    // A triangle on the side 1-2: neither corner lies on a straight run, so both stay.
    EXPECT_EQ(0, s.attachFace(face({4, 2, 1})));
    EXPECT_EQ((std::vector<int>{0, 1, 4, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));

    // No face with the same normal, or a face too short to have sides: nothing changes.
    EXPECT_EQ(-1, s.attachFace(face({2, 1, 4}, CGeomVector3d(0, 0, -1))));
    EXPECT_EQ(-1, s.attachFace(face({2, 1})));
    // Sharing a side that runs the same way is no match.
    EXPECT_EQ(-1, s.attachFace(face({1, 4, 5})));
    EXPECT_EQ((std::vector<int>{0, 1, 4, 2, 3}), asVector(s.m_aFaces[0].m_aLoop));
}

TEST(GeomShellBuild, CombineShellsMergesSharedVerticesAndEdges)
{
    // Two rectangles side by side: the shared side's single-faced edges meet and, being coplanar
    // and of the same kind, disable each other.
    CGeomShell a, b;
    a.createPlane(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    b.createPlane(CGeomPoint3d(2, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
    a.CombineShells(b);
    EXPECT_EQ(6, a.m_aPoints.length());
    ASSERT_EQ(2, a.m_aFaces.length());
    // b's loop 0,1,2,3 maps through the shared corners 1 and 2 of a.
    EXPECT_EQ((std::vector<int>{1, 4, 5, 2}), asVector(a.m_aFaces[1].m_aLoop));
    ASSERT_EQ(7, a.m_aEdges.length());
    const CGeomEdge& shared = a.m_aEdges[1];
    EXPECT_EQ(-1, shared.m_nPoint1);
    EXPECT_EQ(0, shared.m_nFace1);
    EXPECT_EQ(1, shared.m_nFace2);

    // Edges that already have two faces are appended as they are, mapped.
    CGeomShell box, c;
    box.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    c.m_aPoints.append(CGeomPoint3d(9, 9, 9));
    c.addFace(face({0, 0, 0}));
    c.CombineShells(box);
    EXPECT_EQ(9, c.m_aPoints.length());
    EXPECT_EQ(7, c.m_aFaces.length());
    ASSERT_EQ(12, c.m_aEdges.length());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(box.m_aEdges[i].m_nPoint1 + 1, c.m_aEdges[i].m_nPoint1);
        EXPECT_EQ(box.m_aEdges[i].m_nFace2 + 1, c.m_aEdges[i].m_nFace2);
    }

    // Indices naming nothing map to -1; combining a shell with itself doubles its faces.
    CGeomShell d;
    d.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    d.addFace(face({0, 7, -3}));
    CGeomEdge e;
    e.m_nPoint1 = 0;
    e.m_nPoint2 = 40;
    e.m_nFace1 = 9;
    e.m_cKind1 = 1;
    e.m_cKind2 = 1;
    d.m_aEdges.append(e);
    CGeomShell target;
    target.CombineShells(d);
    EXPECT_EQ((std::vector<int>{0, -1, -1}), asVector(target.m_aFaces[0].m_aLoop));
    EXPECT_EQ(-1, target.m_aEdges[0].m_nPoint2);
    EXPECT_EQ(-1, target.m_aEdges[0].m_nFace1);
    target.CombineShells(target);
    EXPECT_EQ(1, target.m_aPoints.length());
    EXPECT_EQ(2, target.m_aFaces.length());
    EXPECT_EQ(2, target.m_aEdges.length());
}
