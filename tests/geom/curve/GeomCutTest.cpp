#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomCut.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

#include "GeomTestUtil.h"
#include "MemoryFiler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const CGeomAxis kWorld;  // origin, X along +X, Z along +Z

CGeomPoint3d startOf(const CGeomCut& cut, int i)
{
    return cut[i]->GetStart();
}

// The air path's local frame for a = the world frame: +x runs along -Z, +y along X, -z along Y.
CGeomPoint3d fromLocal(double x, double y, double z)
{
    return CGeomPoint3d(y, -z, -x);
}
CGeomVector3d dirFromLocal(double x, double y, double z)
{
    return CGeomVector3d(y, -z, -x);
}

// Items chained end to start, each one's direction at its finish the next one's at its start.
void expectSmoothChain(CGeomCut& cut, const CGeomPoint3d& from, const CGeomPoint3d& to,
                       const CGeomVector3d& vStart, const CGeomVector3d& vEnd)
{
    ASSERT_GT(cut.length(), 0);
    expectNear(from, cut[0]->GetStart(), 1e-9);
    expectNear(to, cut[cut.length() - 1]->GetFinish(), 1e-9);
    expectNear(vStart, cut[0]->Tangent(cut[0]->GetStart()), 1e-9);
    expectNear(vEnd, cut[cut.length() - 1]->Tangent(cut[cut.length() - 1]->GetFinish()), 1e-9);
    for (int i = 0; i + 1 < cut.length(); ++i) {
        SCOPED_TRACE(i);
        const CGeomPoint3d joint = cut[i]->GetFinish();
        expectNear(joint, cut[i + 1]->GetStart(), 1e-9);
        expectNear(cut[i]->Tangent(joint), cut[i + 1]->Tangent(joint), 1e-9);
    }
}

}  // namespace

TEST(GeomCut, Rectangle)
{
    CGeomCut cut;
    ASSERT_EQ(1, cut.createRect(kWorld, 4, 2));
    ASSERT_EQ(4, cut.length());
    const CGeomPoint3d corners[] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(0, cut[i]->IsArc());
        expectNear(corners[i], cut[i]->GetStart());
        expectNear(corners[(i + 1) % 4], cut[i]->GetFinish());
    }
    EXPECT_EQ(1, cut.isClosed());
    expectNear(CGeomVector3d(0, 0, -1), cut.CalcNormal());

    EXPECT_EQ(0, cut.createRect(kWorld, 0, 2));
    EXPECT_EQ(0, cut.length());
    ASSERT_EQ(1, cut.createRect(kWorld, -4, 2));
    expectNear(CGeomPoint3d(2, -1, 0), startOf(cut, 0));

    // On a frame placed elsewhere, the profile lies in the frame's XY plane.
    const CGeomAxis frame(CGeomPoint3d(10, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    ASSERT_EQ(1, cut.createRect(frame, 4, 2));
    expectNear(CGeomPoint3d(10, -2, -1), startOf(cut, 0));
    expectNear(CGeomVector3d(-1, 0, 0), cut.CalcNormal());
}

TEST(GeomCut, RoundAndOval)
{
    CGeomCut cut;
    ASSERT_EQ(1, cut.createRound(kWorld, 2));
    ASSERT_EQ(2, cut.length());
    EXPECT_EQ(1, cut[0]->IsArc());
    expectNear(CGeomPoint3d(-1, 0, 0), startOf(cut, 0));
    expectNear(CGeomPoint3d(0, -1, 0), static_cast<CGeomArc*>(cut[0])->GetPoint());
    expectNear(CGeomPoint3d(0, 1, 0), static_cast<CGeomArc*>(cut[1])->GetPoint());
    EXPECT_EQ(1, cut.isClosed());
    EXPECT_NEAR(2 * kTestPi, cut.GetLength(), 1e-12);
    expectNear(CGeomVector3d(0, 0, -1), cut.CalcNormal());
    EXPECT_EQ(0, cut.createRound(kWorld, 1e-7));

    struct Case
    {
        double w, h;
        CGeomPoint3d start;
        double length;
    } cases[] = {
        {6, 2, {-2, -1, 0}, 2 * 4 + 2 * kTestPi},
        {2, 6, {-1, 2, 0}, 2 * 4 + 2 * kTestPi},
        {2, 2, {-1, 0, 0}, 2 * kTestPi},  // flat sides of no length stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        ASSERT_EQ(1, cut.createOval(kWorld, c.w, c.h));
        ASSERT_EQ(4, cut.length());
        EXPECT_EQ(0, cut[0]->IsArc());
        EXPECT_EQ(1, cut[1]->IsArc());
        expectNear(c.start, startOf(cut, 0));
        EXPECT_NEAR(c.length, cut.GetLength(), 1e-9);
        EXPECT_EQ(1, cut.isClosed());
    }
    expectNear(CGeomPoint3d(1, 1, 0), cut.getMaxPoint(), 1e-9);
}

TEST(GeomCut, ContainerOperations)
{
    CGeomCut cut;
    EXPECT_EQ(nullptr, cut.first());
    EXPECT_EQ(0, cut.removeFirst());
    EXPECT_EQ(0, cut.removeLast());
    EXPECT_EQ(0, cut.isClosed());
    expectNear(CGeomPoint3d(-2147483647.0, -2147483647.0, -2147483647.0), cut.getMaxPoint());
    expectNear(CGeomPoint3d(0, 0, 0), cut.getPointAtLength(3));

    EXPECT_EQ(0, cut.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0))));
    EXPECT_EQ(1, cut.append(new CGeomLine(CGeomPoint3d(1, 0, 0), CGeomPoint3d(1, 1, 0))));
    CGeomLine* stray = new CGeomLine();
    EXPECT_EQ(1, cut.insertAt(5, stray));  // a bad index leaves the item with the caller
    EXPECT_EQ(2, cut.length());
    delete stray;
    EXPECT_EQ(1, cut.insertAt(0, new CGeomLine(CGeomPoint3d(-1, 0, 0), CGeomPoint3d(0, 0, 0))));
    EXPECT_EQ(nullptr, cut.at(3));
    EXPECT_EQ(nullptr, cut.at(-1));
    EXPECT_EQ(1, cut.removeAt(7));
    EXPECT_EQ(3, cut.length());

    CGeomCut copy(cut);
    EXPECT_EQ(6, copy.append(copy));  // copies of its own items
    EXPECT_NE(copy[0], copy[3]);
    const CGeomCut& self = copy;
    copy = self;  // self-assignment keeps the items
    EXPECT_EQ(6, copy.length());
    copy = cut;
    ASSERT_EQ(3, copy.length());
    EXPECT_NE(cut[0], copy[0]);
    EXPECT_TRUE(copy.isEqualTo(cut, CGeomFunc3d::g_fTolerance));

    std::unique_ptr<CGeomLine> taken(copy.extractAt(0));
    ASSERT_TRUE(taken);
    EXPECT_EQ(nullptr, copy.extractAt(2));
    EXPECT_FALSE(copy.isEqualTo(cut, CGeomFunc3d::g_fTolerance));

    EXPECT_EQ(1, cut.reverse());
    expectNear(CGeomPoint3d(1, 1, 0), startOf(cut, 0));
    expectNear(CGeomPoint3d(-1, 0, 0), cut.last()->GetFinish());

    // Along the chain; past the end the last finish, before the start the first start.
    expectNear(CGeomPoint3d(1, 0.5, 0), cut.getPointAtLength(0.5));
    expectNear(CGeomPoint3d(0.5, 0, 0), cut.getPointAtLength(1.5));
    expectNear(CGeomPoint3d(-1, 0, 0), cut.getPointAtLength(cut.GetLength() + 1));
    expectNear(CGeomPoint3d(1, 1, 0), cut.getPointAtLength(-1));
    EXPECT_EQ(1, cut.removeFirst());
    EXPECT_EQ(1, cut.removeLast());
    EXPECT_EQ(1, cut.length());
}

TEST(GeomCut, PointsAndNormals)
{
    AcMemArray<CGeomPoint3d> pts;
    pts.append(CGeomPoint3d(0, 0, 0));
    pts.append(CGeomPoint3d(4, 0, 0));
    pts.append(CGeomPoint3d(0, 3, 0));
    CGeomCut cut;
    cut.FromPoints(pts);
    ASSERT_EQ(3, cut.length());
    EXPECT_EQ(1, cut.isClosed());
    AcMemArray<CGeomPoint3d> back;
    cut.ToPoints(back);
    ASSERT_EQ(3, back.length());
    for (int i = 0; i < 3; ++i) expectNear(pts[i], back[i]);
    expectNear(CGeomVector3d(0, 0, -1), cut.CalcNormal());

    // The first three distinct points are collinear: no normal.
    CGeomCut straight;
    straight.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    straight.append(new CGeomLine(CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 0, 0)));
    straight.append(new CGeomLine(CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, 5, 0)));
    expectNear(CGeomVector3d::kZero, straight.CalcNormal());

    AcMemArray<CGeomPoint3d> one;
    one.append(CGeomPoint3d(1, 2, 3));
    cut.FromPoints(one);
    ASSERT_EQ(1, cut.length());
    EXPECT_EQ(0.0, cut.GetLength());
    cut.FromPoints(AcMemArray<CGeomPoint3d>());
    EXPECT_EQ(0, cut.length());
}

TEST(GeomCut, TangentAndDivide)
{
    CGeomCut cut;
    cut.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0)));
    cut.append(new CGeomLine(CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, 2, 0)));
    expectNear(CGeomVector3d(1, 1, 0).normal(1e-9), cut.Tangent(CGeomPoint3d(2, 0, 0)), 1e-12);
    expectNear(CGeomVector3d(1, 0, 0), cut.Tangent(CGeomPoint3d(1, 0, 0)));
    expectNear(CGeomVector3d::kZero, cut.Tangent(CGeomPoint3d(5, 5, 0)));

    // At a joint nothing is split.
    EXPECT_EQ(0, cut.Divide(CGeomPoint3d(2, 0, 0)));
    EXPECT_EQ(2, cut.length());
    EXPECT_EQ(0, cut.Divide(CGeomPoint3d(3, 3, 0)));
    EXPECT_EQ(1, cut.Divide(CGeomPoint3d(2, 1.5, 0)));
    ASSERT_EQ(3, cut.length());
    expectNear(CGeomPoint3d(2, 1.5, 0), cut[1]->GetFinish());
    expectNear(CGeomPoint3d(2, 1.5, 0), cut[2]->GetStart());

    CGeomCut round;
    round.createRound(kWorld, 2);
    EXPECT_EQ(1, round.Divide(CGeomPoint3d(0, -1, 0)));
    ASSERT_EQ(3, round.length());
    EXPECT_NEAR(kTestPi / 2, round[0]->GetLength(), 1e-9);
    EXPECT_NEAR(kTestPi / 2, round[1]->GetLength(), 1e-9);
    EXPECT_EQ(1, round[0]->IsArc());
    EXPECT_EQ(1, round[1]->IsArc());

    // The start of a flag-0 arc lies on the contour.
    CGeomCut reversed;
    reversed.append(new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(0, 1, 0), CGeomPoint3d(-1, 0, 0), 0));
    EXPECT_TRUE(reversed.isOn(CGeomPoint3d(1, 0, 0)));
    EXPECT_FALSE(reversed.Tangent(CGeomPoint3d(1, 0, 0)).isZeroLength(1e-9));
}

TEST(GeomCut, ClosestPointAndChords)
{
    CGeomCut cut;
    cut.createRect(kWorld, 4, 2);
    expectNear(CGeomPoint3d(2, 0.5, 0), cut.closestPointTo(CGeomPoint3d(5, 0.5, 0)));
    CGeomCut round;
    round.createRound(kWorld, 2);
    AcMemArray<CGeomPoint3d> pts;
    // Arcs are cut as their chords: both half circles have the chord (-1,0)-(1,0).
    EXPECT_EQ(2, round.intersectWith(CGeomPlane(CGeomPoint3d(0.5, 0, 0), CGeomVector3d::kXAxis), pts));
    expectNear(CGeomPoint3d(0.5, 0, 0), pts[0]);
    EXPECT_EQ(2, cut.intersectWith(CGeomPlane(CGeomPoint3d(0.5, 0, 0), CGeomVector3d::kXAxis), pts));
}

TEST(GeomCut, Record)
{
    CGeomCut cut;
    cut.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    cut.append(new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 1, 0), CGeomPoint3d(3, 0, 0)));
    CMemoryFiler f;
    ASSERT_TRUE(cut.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Int(2), FilerTok::Char(0), FilerTok::Char(0),
                           FilerTok::Point3d(0, 0, 0), FilerTok::Point3d(1, 0, 0), FilerTok::Char(1),
                           FilerTok::Char(1), FilerTok::Char(0), FilerTok::Point3d(1, 0, 0),
                           FilerTok::Point3d(3, 0, 0), FilerTok::Point3d(2, 1, 0)}));
    f.rewind();
    CGeomCut back;
    back.createRect(kWorld, 1, 1);
    ASSERT_TRUE(back.Open(&f));
    ASSERT_EQ(2, back.length());
    EXPECT_EQ(1, back[0]->IsEqualTo(cut[0], 0));
    EXPECT_EQ(1, back[1]->IsEqualTo(cut[1], 0));

    // A failed item stays in the contour; a negative count reads as empty.
    f.rewind();
    f.failAt(f.tokenCount() - 1);
    EXPECT_FALSE(back.Open(&f));
    EXPECT_EQ(2, back.length());
    CMemoryFiler neg;
    neg.put(FilerTok::Char(0)).put(FilerTok::Int(-3));
    EXPECT_TRUE(back.Open(&neg));
    EXPECT_EQ(0, back.length());
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1)).put(FilerTok::Int(0));
    EXPECT_FALSE(back.Open(&bad));
    // A count far beyond the items held allocates nothing ahead: the read stops at the end.
    CMemoryFiler huge;
    huge.put(FilerTok::Char(0)).put(FilerTok::Int(2000000000)).put(FilerTok::Char(0)).put(FilerTok::Char(0));
    huge.put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Point3d(1, 0, 0));
    EXPECT_FALSE(back.Open(&huge));
    EXPECT_EQ(1, back.length());
}

TEST(GeomCut, AirPathStraightAndCoincident)
{
    CGeomCut cut;
    const CGeomAxis b(fromLocal(10, 0, 0), CGeomVector3d(1, 0, 0), dirFromLocal(1, 0, 0));
    EXPECT_EQ(1, cut.createAirPath(kWorld, b));
    ASSERT_EQ(1, cut.length());
    expectNear(CGeomPoint3d(0, 0, 0), startOf(cut, 0));
    expectNear(fromLocal(10, 0, 0), cut[0]->GetFinish());

    // Coincident ends: still answers 1, but the contour is empty (the path cannot be built).
    const CGeomAxis same(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), dirFromLocal(1, 0, 0));
    EXPECT_EQ(1, cut.createAirPath(kWorld, same));
    EXPECT_EQ(0, cut.length());
}

TEST(GeomCut, AirPathFillet)
{
    struct Case
    {
        double x2, y2;
        int items;
        CGeomPoint3d centre;  // local
    } cases[] = {
        {8, 5, 2, {3, 5, 0}},    // straight part, then the quarter arc
        {5, 5, 1, {0, 5, 0}},    // the quarter arc alone
        {5, 8, 2, {0, 5, 0}},    // the quarter arc, then the straight part
        {8, -5, 2, {3, -5, 0}},  // turning the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2 * 100 + c.y2);
        const double sy = c.y2 > 0 ? 1 : -1;
        const CGeomAxis b(fromLocal(c.x2, c.y2, 0), CGeomVector3d(1, 0, 0), dirFromLocal(0, sy, 0));
        CGeomCut cut;
        ASSERT_EQ(1, cut.createAirPath(kWorld, b));
        ASSERT_EQ(c.items, cut.length());
        int nArcs = 0;
        for (int i = 0; i < cut.length(); ++i) {
            if (!cut[i]->IsArc()) continue;
            ++nArcs;
            const CGeomArc* arc = static_cast<const CGeomArc*>(cut[i]);
            expectNear(fromLocal(c.centre.x, c.centre.y, c.centre.z), arc->GetCenter(), 1e-9);
            EXPECT_NEAR(5 * kTestPi / 2, arc->GetLength(), 1e-9);
        }
        EXPECT_EQ(1, nArcs);
        expectSmoothChain(cut, CGeomPoint3d(0, 0, 0), fromLocal(c.x2, c.y2, 0), dirFromLocal(1, 0, 0),
                          dirFromLocal(0, sy, 0));
    }
}

TEST(GeomCut, AirPathFilletSpreadsHeight)
{
    const CGeomAxis b(fromLocal(8, 5, 2), CGeomVector3d(1, 0, 0), dirFromLocal(0, 1, 0));
    CGeomCut cut;
    ASSERT_EQ(1, cut.createAirPath(kWorld, b));
    ASSERT_EQ(2, cut.length());
    const double s = 2 / (3 + 5 * kTestPi / 2);
    expectNear(fromLocal(3, 0, 3 * s), cut[0]->GetFinish(), 1e-9);
    expectNear(fromLocal(8, 5, 2), cut[1]->GetFinish(), 1e-9);
}

TEST(GeomCut, AirPathCornerBehindAnEnd)
{
    // b lies behind a and faces sideways: no fillet fits, the ends are joined by a line.
    const CGeomAxis b(fromLocal(-4, 3, 0), CGeomVector3d(1, 0, 0), dirFromLocal(0, 1, 0));
    CGeomCut cut;
    ASSERT_EQ(1, cut.createAirPath(kWorld, b));
    ASSERT_EQ(1, cut.length());
    EXPECT_EQ(0, cut[0]->IsArc());
    expectNear(fromLocal(-4, 3, 0), cut[0]->GetFinish());
}

// b faces straight back (a U-turn): the path ends on b's origin running along b's direction, on a
// half circle across the offset with the straight part before it (b ahead) or after it (b behind);
// with b on a's axis no U-turn exists and the contour is empty.
TEST(GeomCut, AirPathUTurn)
{
    const CGeomVector3d zb = dirFromLocal(-1, 0, 0);
    struct Case
    {
        double x2, y2;
        int items;
        double straight;      // length of the straight part
        CGeomPoint3d centre;  // local centre of the half circle
    } cases[] = {
        {10, 5, 2, 10, {10, 2.5, 0}},    // straight ahead, then the turn to the left
        {10, -5, 2, 10, {10, -2.5, 0}},  // and to the right
        {0, 6, 1, 0, {0, 3, 0}},         // the turn alone
        {-4, -6, 2, 4, {0, -3, 0}},      // b behind: the turn, then the straight part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "b at " << c.x2 << ", " << c.y2);
        const CGeomAxis b(fromLocal(c.x2, c.y2, 0), CGeomVector3d(1, 0, 0), zb);
        CGeomCut cut;
        ASSERT_EQ(1, cut.createAirPath(kWorld, b));
        ASSERT_EQ(c.items, cut.length());
        for (int i = 0; i < cut.length(); ++i) {
            if (!cut[i]->IsArc()) {
                EXPECT_NEAR(c.straight, cut[i]->GetLength(), 1e-9);
                continue;
            }
            const CGeomArc* arc = static_cast<const CGeomArc*>(cut[i]);
            expectNear(fromLocal(c.centre.x, c.centre.y, c.centre.z), arc->GetCenter(), 1e-9);
            EXPECT_NEAR(std::fabs(c.y2) / 2 * kTestPi, arc->GetLength(), 1e-9);
        }
        expectSmoothChain(cut, CGeomPoint3d(0, 0, 0), fromLocal(c.x2, c.y2, 0), dirFromLocal(1, 0, 0), zb);
    }

    // A height difference is spread over the path as in a bend; the path still ends on b.
    const CGeomAxis b(fromLocal(10, 5, 3), CGeomVector3d(1, 0, 0), zb);
    CGeomCut cut;
    ASSERT_EQ(1, cut.createAirPath(kWorld, b));
    ASSERT_EQ(2, cut.length());
    expectNear(fromLocal(10, 0, 3 * 10 / (10 + 2.5 * kTestPi)), cut[0]->GetFinish(), 1e-9);
    expectNear(fromLocal(10, 5, 3), cut[1]->GetFinish(), 1e-9);

    for (double x2 : {10.0, -10.0}) {
        const CGeomAxis onAxis(fromLocal(x2, 0, 0), CGeomVector3d(1, 0, 0), zb);
        ASSERT_EQ(1, cut.createAirPath(kWorld, onAxis));
        EXPECT_EQ(0, cut.length()) << x2;
    }
}

// Parallel ends offset sideways: an S-bend of two halves, smooth at every joint whichever way
// b's Y axis points (also with b turned about its own axis) and whichever side b lies on.
TEST(GeomCut, AirPathSBend)
{
    const CGeomVector3d zb = dirFromLocal(1, 0, 0);
    const CGeomVector3d xbs[] = {CGeomVector3d(1, 0, 0), CGeomVector3d(-1, 0, 0), CGeomVector3d(0, 1, 0),
                                 CGeomVector3d(0, -1, 0), CGeomVector3d(1, 1, 0).normal(1e-6)};
    const double offsets[] = {4, -4, 12};
    for (const CGeomVector3d& xb : xbs) {
        for (double y2 : offsets) {
            SCOPED_TRACE(testing::Message() << "xb (" << xb.x << ", " << xb.y << ") y2 " << y2);
            const CGeomAxis b(fromLocal(10, y2, 0), xb, zb);
            CGeomCut cut;
            ASSERT_EQ(1, cut.createAirPath(kWorld, b));
            ASSERT_GE(cut.length(), 2);
            expectSmoothChain(cut, CGeomPoint3d(0, 0, 0), fromLocal(10, y2, 0), dirFromLocal(1, 0, 0), zb);
            // Symmetric about the middle of the ends.
            EXPECT_NEAR(
                cut.GetLength() / 2,
                [&] {
                    double f = 0;
                    for (int i = 0; i < cut.length() / 2; ++i) f += cut[i]->GetLength();
                    return f;
                }(),
                1e-9);
        }
    }
}

// An S-bend between ends that are nearly in line halves the distance on every level until the
// ends align; the depth is bounded, so the item count stays bounded, and the chain still joins
// the ends.
TEST(GeomCut, AirPathNearlyAlignedSBendIsBounded)
{
    const CGeomVector3d zb = dirFromLocal(1, 0, 0);
    const CGeomAxis b(fromLocal(100000, 0.04, 0), CGeomVector3d(1, 0, 0), zb);
    CGeomCut cut;
    ASSERT_EQ(1, cut.createAirPath(kWorld, b));
    ASSERT_GT(cut.length(), 1);
    EXPECT_LE(cut.length(), 4096);
    expectNear(CGeomPoint3d(0, 0, 0), cut[0]->GetStart(), 1e-9);
    expectNear(fromLocal(100000, 0.04, 0), cut[cut.length() - 1]->GetFinish(), 1e-9);
    for (int i = 0; i + 1 < cut.length(); ++i) expectNear(cut[i]->GetFinish(), cut[i + 1]->GetStart(), 1e-9);
    EXPECT_NEAR(100000, cut.GetLength(), 1e-3);
}
