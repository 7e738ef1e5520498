#include "GeomArc.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomPlane.h"

#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const CGeomPoint3d kS(1, 0, 0);
const CGeomPoint3d kP(0, 1, 0);
const CGeomPoint3d kE(-1, 0, 0);
const CGeomPoint3d kBelow(0, -1, 0);

// An arc of the unit circle about the origin in the XY plane, from (1,0,0) counter-clockwise
// (seen from +Z) by the given angle.
CGeomArc unitArc(double fDegrees)
{
    const double a = fDegrees * kTestPi / 180.0;
    return CGeomArc(kS, CGeomPoint3d(std::cos(a / 2), std::sin(a / 2), 0),
                    CGeomPoint3d(std::cos(a), std::sin(a), 0));
}

}  // namespace

// The semicircle (1,0,0) through (0,1,0) to (-1,0,0) with both flags.
TEST(GeomArc, SemicircleByFlag)
{
    struct Case
    {
        int flag;
        CGeomVector3d normal;
        double bulge;
        CGeomPoint3d walked;  // the middle of the sweep walked from the start
    } cases[] = {
        {1, CGeomVector3d(0, 0, -1), -1.0, kP},
        {0, CGeomVector3d(0, 0, 1), 1.0, kBelow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        CGeomArc arc(kS, kP, kE, c.flag);
        expectNear(c.normal, arc.GetNormal());
        expectNear(CGeomPoint3d(0, 0, 0), arc.GetCenter());
        EXPECT_NEAR(1.0, arc.GetRadius(), 1e-12);
        EXPECT_NEAR(kTestPi, arc.GetLength(), 1e-12);
        EXPECT_NEAR(c.bulge, arc.GetBulge(), 1e-12);
        // isOn always takes the part that holds the point on the arc, both ends included.
        EXPECT_TRUE(arc.isOn(kP));
        EXPECT_FALSE(arc.isOn(kBelow));
        EXPECT_TRUE(arc.isOn(kS));
        EXPECT_TRUE(arc.isOn(kE));
        // The walk from the start follows the normal.
        expectNear(c.walked, arc.getPointAtLength(kTestPi / 2), 1e-9);
        AcMemArray<CGeomPoint3d> pts;
        ASSERT_EQ(13, arc.Approximate(pts));
        ASSERT_EQ(13, pts.length());
        expectNear(kS, pts[0]);
        expectNear(c.walked, pts[6], 1e-9);
        expectNear(kE, pts[12]);
    }
}

TEST(GeomArc, StartOfFlagZeroArcIsOnIt)
{
    // A flag-0 arc has its point on the arc beyond the finish; its start still belongs to it.
    CGeomArc arc(kS, kP, kE, 0);
    ASSERT_TRUE(arc.isOn(kS));
    EXPECT_FALSE(arc.Tangent(kS).isZeroLength(1e-9));
    // A point just before the start, on the other side of it, is not on the arc.
    EXPECT_FALSE(arc.isOn(CGeomPoint3d(std::cos(-0.01), std::sin(-0.01), 0)));
}

TEST(GeomArc, ApproximatePointCounts)
{
    struct Case
    {
        double degrees;
        int points;
    } cases[] = {{100, 7}, {40, 3}, {20, 2}, {29, 2}, {31, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const CGeomArc arc = unitArc(c.degrees);
        AcMemArray<CGeomPoint3d> pts;
        pts.append(CGeomPoint3d(9, 9, 9));  // emptied first
        EXPECT_EQ(c.points, arc.Approximate(pts));
        ASSERT_EQ(c.points, pts.length());
        expectNear(arc.GetStart(), pts[0]);
        expectNear(arc.GetFinish(), pts[c.points - 1]);
        // Every piece spans the same angle.
        const double fStep = (c.degrees * kTestPi / 180.0) / (c.points - 1);
        for (int i = 1; i < c.points; ++i)
            EXPECT_NEAR(2 * std::sin(fStep / 2), pts[i].distanceTo(pts[i - 1]), 1e-9);
    }
}

TEST(GeomArc, DegenerateArcs)
{
    // Collinear points: the chord for the approximation, half a circle for the length.
    const CGeomArc arc(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0), CGeomPoint3d(4, 0, 0));
    AcMemArray<CGeomPoint3d> pts;
    EXPECT_EQ(2, arc.Approximate(pts));
    expectNear(CGeomPoint3d(2, 0, 0), arc.GetCenter());
    EXPECT_NEAR(kTestPi * 4 / 2, arc.GetLength(), 1e-12);
    expectNear(CGeomPoint3d(4, 0, 0), arc.getMaxPoint());
    expectNear(CGeomPoint3d(0, 0, 0), arc.getMinPoint());
}

TEST(GeomArc, PointAtLengthBeyondTheEnds)
{
    const CGeomLine line(CGeomPoint3d(0, 0, 0), CGeomPoint3d(3, 4, 0));
    const CGeomArc arc(kS, kP, kE);
    const CGeomLine* items[] = {&line, &arc};
    for (const CGeomLine* p : items) {
        expectNear(p->GetStart(), p->getPointAtLength(-1));
        expectNear(p->GetFinish(), p->getPointAtLength(p->GetLength() + 1));
    }
    expectNear(CGeomPoint3d(0.6, 0.8, 0), line.getPointAtLength(1));
}

TEST(GeomArc, ReverseKeepsPointsAndNegatesNormal)
{
    CGeomArc arc(kS, kP, kE);
    const CGeomVector3d n = arc.GetNormal();
    arc.Reverse();
    expectNear(-n, arc.GetNormal());
    expectNear(kE, arc.GetStart());
    for (double a = 0; a < 2 * kTestPi; a += kTestPi / 7) {
        const CGeomPoint3d q(std::cos(a), std::sin(a), 0);
        EXPECT_EQ(CGeomArc(kS, kP, kE).isOn(q), arc.isOn(q)) << a;
    }
}

TEST(GeomArc, IntersectWithPlane)
{
    const CGeomArc arc(kS, kP, kE);
    AcMemArray<CGeomPoint3d> pts;
    // A plane touching the top of the arc yields the point twice.
    EXPECT_TRUE(arc.intersectWith(CGeomPlane(CGeomPoint3d(0, 1, 0), CGeomVector3d::kYAxis), pts));
    ASSERT_EQ(2, pts.length());
    expectNear(kP, pts[0], 1e-9);
    expectNear(kP, pts[1], 1e-9);
    // Parallel to the arc: nothing.
    EXPECT_FALSE(arc.intersectWith(CGeomPlane(CGeomPoint3d(0, 0, 5), CGeomVector3d::kZAxis), pts));
    // Crossing the circle twice, once on the arc: the array is appended to, not emptied.
    EXPECT_TRUE(arc.intersectWith(CGeomPlane(CGeomPoint3d(0.5, 0, 0), CGeomVector3d::kXAxis), pts));
    ASSERT_EQ(3, pts.length());
    expectNear(CGeomPoint3d(0.5, std::sqrt(0.75), 0), pts[2], 1e-9);
    // Beyond the circle.
    EXPECT_FALSE(arc.intersectWith(CGeomPlane(CGeomPoint3d(2, 0, 0), CGeomVector3d::kXAxis), pts));
    EXPECT_EQ(3, pts.length());
}

TEST(GeomArc, ExtentsIncludeQuadrantPoints)
{
    const CGeomArc arc(kS, kP, kE);
    expectNear(CGeomPoint3d(1, 1, 0), arc.getMaxPoint(), 1e-9);
    expectNear(CGeomPoint3d(-1, 0, 0), arc.getMinPoint(), 1e-9);
}

TEST(GeomArc, ClosestPoint)
{
    const CGeomArc arc(kS, kP, kE);
    expectNear(CGeomPoint3d(0, 1, 0), arc.closestPointTo(CGeomPoint3d(0, 3, 7)), 1e-9);
    // Off the arc: the nearer end.
    expectNear(kS, arc.closestPointTo(CGeomPoint3d(0.5, -2, 0)));
    expectNear(kE, arc.closestPointTo(CGeomPoint3d(-0.5, -2, 0)));
}

TEST(GeomArc, DivideAtAngularMiddles)
{
    CGeomArc arc = unitArc(120);
    const CGeomPoint3d q(std::cos(kTestPi / 6), std::sin(kTestPi / 6), 0);
    std::unique_ptr<CGeomLine> first(arc.Divide(q));
    ASSERT_TRUE(first->IsArc());
    const CGeomArc& a = static_cast<const CGeomArc&>(*first);
    expectNear(kS, a.GetStart(), 1e-9);
    expectNear(q, a.GetFinish(), 1e-9);
    expectNear(CGeomPoint3d(std::cos(kTestPi / 12), std::sin(kTestPi / 12), 0), a.GetPoint(), 1e-9);
    expectNear(q, arc.GetStart(), 1e-9);
    expectNear(CGeomPoint3d(std::cos(5 * kTestPi / 12), std::sin(5 * kTestPi / 12), 0), arc.GetPoint(), 1e-9);
    EXPECT_NEAR(kTestPi / 6, a.GetLength(), 1e-9);
    EXPECT_NEAR(kTestPi / 2, arc.GetLength(), 1e-9);
}

TEST(GeomArc, Tangent)
{
    CGeomArc arc(kS, kP, kE);
    expectNear(CGeomVector3d(0, 1, 0), arc.Tangent(kS), 1e-9);
    expectNear(CGeomVector3d(-1, 0, 0), arc.Tangent(kP), 1e-9);
    expectNear(CGeomVector3d::kZero, arc.Tangent(kBelow));
    CGeomLine line(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0));
    expectNear(CGeomVector3d(1, 0, 0), line.Tangent(CGeomPoint3d(1, 0, 0)));
    expectNear(CGeomVector3d::kZero, line.Tangent(CGeomPoint3d(1, 1e-2, 0)));
}

TEST(GeomCurveItem, IsEqualTo)
{
    CGeomLine line(kS, kE);
    CGeomLine back(kE, kS);
    CGeomArc arc(kS, kP, kE);
    CGeomArc arcBack(kE, kP, kS, 0);
    EXPECT_EQ(0, line.IsEqualTo(&arc, 1));
    EXPECT_EQ(0, arc.IsEqualTo(&line, 1));
    EXPECT_EQ(0, line.IsEqualTo(&back, 0));
    EXPECT_EQ(1, line.IsEqualTo(&back, 1));
    EXPECT_EQ(0, arc.IsEqualTo(&arcBack, 0));
    EXPECT_EQ(1, arc.IsEqualTo(&arcBack, 1));  // flags are not compared
    CGeomArc other(kS, kBelow, kE);
    EXPECT_EQ(0, arc.IsEqualTo(&other, 1));
}

TEST(GeomCurveItem, MakeCopyKeepsKindAndFlag)
{
    const CGeomArc arc(kS, kP, kE, 0);
    std::unique_ptr<CGeomLine> copy(arc.MakeCopy());
    ASSERT_EQ(1, copy->IsArc());
    EXPECT_EQ(0, static_cast<CGeomArc&>(*copy).IsCW());
    EXPECT_EQ(1, copy->IsEqualTo(const_cast<CGeomArc*>(&arc), 0));
    std::unique_ptr<CGeomLine> lineCopy(CGeomLine(kS, kE).MakeCopy());
    EXPECT_EQ(0, lineCopy->IsArc());
}

TEST(GeomCurveItem, TransformProjectAndScale)
{
    CGeomArc arc(CGeomPoint3d(1, 0, 2), CGeomPoint3d(0, 1, 3), CGeomPoint3d(-1, 0, 4));
    arc.projectToPlane(CGeomPlane::kXYPlane);
    expectNear(CGeomPoint3d(0, 1, 0), arc.GetPoint());
    expectNear(CGeomPoint3d(-1, 0, 0), arc.GetFinish());
    arc.transformBy(CGeomMatrix3d::translation(CGeomVector3d(0, 0, 5)));
    expectNear(CGeomPoint3d(0, 1, 5), arc.GetPoint());
    expectNear(CGeomPoint3d(1, 0, 5), arc.GetStart());

    const double f = CGeomMeasure::ScaleLength();
    const CGeomPoint3d base(1, 1, 1);
    CGeomArc scaled(arc);
    scaled.Scale(base);
    expectNear(base + (arc.GetPoint() - base) * f, scaled.GetPoint());
    expectNear(base + (arc.GetFinish() - base) * f, scaled.GetFinish());
    scaled.UnScale(base);
    EXPECT_EQ(1, scaled.IsEqualTo(&arc, 0));
}

TEST(GeomCurveItem, RecordsRoundTrip)
{
    CGeomArc arc(kS, kP, kE, 0);
    CMemoryFiler f;
    ASSERT_TRUE(arc.Save(&f));
    // The arc record holds the complete line record.
    EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::Char(0), FilerTok::Point3d(kS), FilerTok::Point3d(kE),
                           FilerTok::Point3d(kP)}));
    f.rewind();
    CGeomArc back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.IsEqualTo(&arc, 0));
    EXPECT_EQ(1, back.IsCW());  // the flag is not filed

    CGeomLine line(kS, kE);
    f.clear();
    ASSERT_TRUE(line.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Point3d(kS), FilerTok::Point3d(kE)}));
    f.rewind();
    CGeomLine lineBack;
    ASSERT_TRUE(lineBack.Open(&f));
    EXPECT_EQ(1, lineBack.IsEqualTo(&line, 0));
}

TEST(GeomCurveItem, OldAndBadRecords)
{
    // Version 0 of the arc: start, point on the arc, finish.
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Point3d(kS)).put(FilerTok::Point3d(kP)).put(FilerTok::Point3d(kE));
    CGeomArc arc;
    ASSERT_TRUE(arc.Open(&f));
    expectNear(kS, arc.GetStart());
    expectNear(kP, arc.GetPoint());
    expectNear(kE, arc.GetFinish());

    // Unknown versions, and an arc whose inner line record is not version 0.
    CMemoryFiler bad;
    bad.put(FilerTok::Char(2));
    EXPECT_FALSE(CGeomArc().Open(&bad));
    bad.clear();
    bad.put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::Point3d(kS)).put(FilerTok::Point3d(kE));
    EXPECT_FALSE(CGeomArc().Open(&bad));
    bad.clear();
    bad.put(FilerTok::Char(1));
    EXPECT_FALSE(CGeomLine().Open(&bad));
}

TEST(GeomCurveItem, FilingStopsAtEveryFailure)
{
    const CGeomArc arc(kS, kP, kE);
    CMemoryFiler f;
    ASSERT_TRUE(arc.Save(&f));
    ASSERT_EQ(5, f.calls());
    // A failed call stops the write: nothing after it is written.
    expectEveryWriteFailure([&](CMemoryFiler& w, int n) {
        const int nOk = arc.Save(&w);
        if (n > 0) {
            EXPECT_EQ(n - 1, w.tokenCount());
        }
        return nOk;
    });
    expectEveryFilerCallFailure(arc);
}
