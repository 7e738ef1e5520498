// Layout lines: the start held by the frame origin, the line queries of the outside application,
// drawing, the wire, elevations at each reference, copies and the internal block.

#include <gtest/gtest.h>

#include "ent/EntTestUtil.h"
#include "GeomEntLayout.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "RecordingWorld.h"
#include "StateGuard.h"

namespace {

CGeomEntLayout layout(const CGeomPoint3d& start, const CGeomPoint3d& finish)
{
    // Both ends go through the setters, since the start has no member of its own: it is the origin
    // of the shell's frame.
    CGeomEntLayout l;
    l.setStart(start);
    l.setFinish(finish);
    return l;
}

}  // namespace

TEST(GeomEntLayout, StartIsTheFrameOriginAndMovesNothingElse)
{
    CGeomEntLayout l;
    EXPECT_EQ(kObjectLayout, l.getType());
    *l.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    // A stored point and the mesh box stand in for geometry that already exists. Neither may
    // follow when the start is set.
    l.m_aPoints.append(CGeomPoint3d(1, 1, 1));
    l.setStart(CGeomPoint3d(5, 6, 7));
    expectNear(CGeomPoint3d(5, 6, 7), l.m_pShell->m_ptOrigin);
    // The hold point is the start, read from the same frame origin.
    expectNear(CGeomPoint3d(5, 6, 7), l.pointHold());
    CGeomPoint3d lo, hi;
    l.m_pShell->MinMaxBox(lo, hi);
    expectNear(CGeomPoint3d(0, 0, 0), lo);
    expectNear(CGeomPoint3d(1, 1, 1), l.m_aPoints[0]);

    l.setFinish(CGeomPoint3d(5, 10, 7));
    // The vector runs from start to finish: (5,10,7) - (5,6,7) = (0,4,0), which gives length 4 and
    // the centre at y = 8.
    expectNear(CGeomVector3d(0, 4, 0), l.getVector());
    EXPECT_DOUBLE_EQ(4.0, l.getLength());
    expectNear(CGeomPoint3d(5, 8, 7), l.getCenter());
}

TEST(GeomEntLayout, NearestPointAndDistances)
{
    const CGeomEntLayout l = layout(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0));
    const struct
    {
        CGeomPoint3d p;
        CGeomPoint3d q;
        double d;
    } cases[] = {
        {CGeomPoint3d(5, 3, 0), CGeomPoint3d(5, 0, 0), 3.0},
        {CGeomPoint3d(-4, 3, 0), CGeomPoint3d(0, 0, 0), 5.0},   // before the start
        {CGeomPoint3d(13, 0, 4), CGeomPoint3d(10, 0, 0), 5.0},  // past the finish
        {CGeomPoint3d(10, 0, 0), CGeomPoint3d(10, 0, 0), 0.0},
    };
    for (const auto& c : cases) {
        // The output point begins far from any expected answer, so a call that fails to write it
        // is noticed.
        CGeomPoint3d q(99, 99, 99);
        // The distance is the return value and the point comes back through q. Beyond an end the
        // point is held to that end: from (-4,3,0) the nearest is the start, at sqrt(16 + 9) = 5.
        EXPECT_NEAR(c.d, l.GetNearestPoint(c.p, q), 1e-12);
        expectNear(c.q, q);
    }

    // This distance is travelled along the line and then straight off it. From the start to
    // (10,5,0) it is 10 along plus 5 across, 15 in all, where the direct distance would be about
    // 11.2.
    EXPECT_DOUBLE_EQ(5.0, l.GetDistanceToPoint(CGeomPoint3d(0, 0, 0), CGeomPoint3d(5, 0, 0)));
    EXPECT_DOUBLE_EQ(15.0, l.GetDistanceToPoint(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 5, 0)));
    // From the finish: back along the line and on from the start.
    EXPECT_DOUBLE_EQ(13.0, l.GetDistanceToPoint(CGeomPoint3d(10, 0, 0), CGeomPoint3d(0, 3, 0)));

    // The answer is 1 or 0. A point fails when it lies past an end, as 11 does, or off to the
    // side, as 0.1 does.
    EXPECT_EQ(1, l.PointOnLayout(CGeomPoint3d(7, 0, 0)));
    EXPECT_EQ(0, l.PointOnLayout(CGeomPoint3d(11, 0, 0)));
    EXPECT_EQ(0, l.PointOnLayout(CGeomPoint3d(5, 0.1, 0)));
}

TEST(GeomEntLayout, NearestPointOfALineWithoutLengthIsItsMiddle)
{
    // Both ends coincide, so there is no direction to project on. The query must still answer,
    // with the shared point and the plain distance: 3 and 4 across give 5.
    const CGeomEntLayout l = layout(CGeomPoint3d(2, 2, 0), CGeomPoint3d(2, 2, 0));
    CGeomPoint3d q;
    EXPECT_DOUBLE_EQ(5.0, l.GetNearestPoint(CGeomPoint3d(5, 6, 0), q));
    expectNear(CGeomPoint3d(2, 2, 0), q);
}

TEST(GeomEntLayout, EndsAndDirections)
{
    const CGeomEntLayout l = layout(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 0, 4));
    expectNear(CGeomPoint3d(0, 0, 4), l.GetOtherEnd(CGeomPoint3d(0, 0, 0)));
    expectNear(CGeomPoint3d(0, 0, 0), l.GetOtherEnd(CGeomPoint3d(0, 0, 4)));
    // A point that matches neither end is no error here, and the call still returns a point.
    expectNear(CGeomPoint3d(0, 0, 2), l.GetOtherEnd(CGeomPoint3d(0, 0, 2)));

    // The direction has length 1 and points from the given end into the line, so the two ends give
    // opposite signs.
    CGeomVector3d dir(7, 7, 7);
    ASSERT_EQ(1, l.GetDirectionFromPoint(CGeomPoint3d(0, 0, 0), dir));
    expectNear(CGeomVector3d(0, 0, 1), dir);
    ASSERT_EQ(1, l.GetDirectionFromPoint(CGeomPoint3d(0, 0, 4), dir));
    expectNear(CGeomVector3d(0, 0, -1), dir);
    // Reset before the failing call: a point that is not an end returns 0 and must leave the
    // caller's vector as it was.
    dir.set(7, 7, 7);
    EXPECT_EQ(0, l.GetDirectionFromPoint(CGeomPoint3d(0, 0, 2), dir));
    expectNear(CGeomVector3d(7, 7, 7), dir);
}

TEST(GeomEntLayout, DrawsOneLineWithoutAColourAndHoldsItInTheWire)
{
    CGeomEntLayout l = layout(CGeomPoint3d(1, 0, 0), CGeomPoint3d(4, 0, 0));
    CRecordingWorld w;
    // The drawing sets no colour itself, so the polyline carries whatever colour the world had
    // before. That is why the list of colour calls must stay empty.
    w.setInitialColor(0x123456);
    EXPECT_TRUE(l.worldDraw(&w));
    ASSERT_EQ(1u, w.primitives().size());
    const CRecordingWorld::Primitive& p = w.primitives()[0];
    EXPECT_EQ(CRecordingWorld::kPolyline, p.kind);
    EXPECT_EQ(0x123456u, p.color);
    EXPECT_TRUE(w.setColorCalls().empty());
    ASSERT_EQ(2u, p.points.size());
    expectNear(CGeomPoint3d(1, 0, 0), p.points[0]);
    expectNear(CGeomPoint3d(4, 0, 0), p.points[1]);
    // The polyline's answer is the drawing's.
    w.setPolylineResult(false);
    EXPECT_FALSE(l.worldDraw(&w));
    EXPECT_FALSE(l.isDrawEmpty());

    // The wire starts with an item of its own. One item afterwards, with the line's ends, shows
    // that the call replaces the contents and does not add to them.
    CGeomWire wire = entWire(CGeomPoint3d(9, 9, 9), CGeomPoint3d(8, 8, 8));
    l.CreateFullWire(wire);
    ASSERT_EQ(1, wire.m_aItems.length());
    expectNear(CGeomPoint3d(1, 0, 0), wire.m_aItems[0]->GetStart());
    expectNear(CGeomPoint3d(4, 0, 0), wire.m_aItems[0]->GetFinish());

    // With the finish moved onto the start the line has no length, and that is what counts as an
    // empty drawing.
    l.setFinish(CGeomPoint3d(1, 0, 0));
    EXPECT_TRUE(l.isDrawEmpty());
}

TEST(GeomEntLayout, ElevationOfEachReference)
{
    MeasureGuard units;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    const double s = 25.4;
    const CGeomEntLayout rising = layout(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 2 * s));
    // Top is the higher end, bottom the lower one and centre their mean, in inches: ends at 0 and
    // 50.8 mm give 2, 0 and 1. An unknown reference gives 0.
    EXPECT_NEAR(2.0, rising.GetElevation(kElevationTop), 1e-12);
    EXPECT_NEAR(1.0, rising.GetElevation(kElevationCentre), 1e-12);
    EXPECT_NEAR(0.0, rising.GetElevation(kElevationBottom), 1e-12);
    EXPECT_EQ(0.0, rising.GetElevation(static_cast<_ELEVATIONTYPE>(5)));

    const struct
    {
        int nType;
        double zStart, zFinish;      // before
        // Top and bottom move just the end that defines them, so the slope changes. Centre moves
        // both ends by one shift: the middle goes from 1 to 10, so 0 and 2 become 9 and 11.
        double zStartTo, zFinishTo;  // after SetElevation(type, 10)
    } cases[] = {
        {kElevationTop, 0, 2 * s, 0, 10 * s},         // only the higher end: the finish
        {kElevationTop, 2 * s, 0, 10 * s, 0},         // the start when it is higher
        {kElevationTop, s, s, 10 * s, 10 * s},        // a level line moves whole
        {kElevationBottom, 0, 2 * s, 10 * s, 2 * s},  // only the lower end: the start
        {kElevationBottom, 2 * s, 0, 2 * s, 10 * s},
        {kElevationBottom, s, s, 10 * s, 10 * s},
        {kElevationCentre, 0, 2 * s, 9 * s, 11 * s},  // the middle to 10
        {7, 0, 2 * s, 0, 2 * s},                      // no such reference: nothing
    };
    for (const auto& c : cases) {
        CGeomEntLayout l = layout(CGeomPoint3d(1, 2, c.zStart), CGeomPoint3d(5, 6, c.zFinish));
        *l.m_pShell = entBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
        // Assigning a whole shell replaces its frame as well, and with it the start that layout()
        // had set. The start has to be set again after the mesh is in place.
        l.setStart(CGeomPoint3d(1, 2, c.zStart));
        l.SetElevation(static_cast<_ELEVATIONTYPE>(c.nType), 10);
        expectNear(CGeomPoint3d(1, 2, c.zStartTo), l.getStart(), 1e-9);
        expectNear(CGeomPoint3d(5, 6, c.zFinishTo), l.getFinish(), 1e-9);
        // Written straight into the ends: the mesh stays.
        CGeomPoint3d lo, hi;
        l.m_pShell->MinMaxBox(lo, hi);
        expectNear(CGeomPoint3d(0, 0, 0), lo);
    }
}

TEST(GeomEntLayout, MovingCopyingAndClearing)
{
    CGeomEntLayout l = layout(CGeomPoint3d(1, 0, 0), CGeomPoint3d(4, 0, 0));
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 10, 0));
    // One transform must carry both ends, although the start lives in the shell and the finish in
    // the line itself.
    l.transformBy(m);
    expectNear(CGeomPoint3d(1, 10, 0), l.getStart());
    expectNear(CGeomPoint3d(4, 10, 0), l.getFinish());

    CGeomEntity* pClone = l.clone();
    ASSERT_NE(nullptr, CGeomEntLayout::cast(pClone));
    expectNear(CGeomPoint3d(4, 10, 0), CGeomEntLayout::cast(pClone)->getFinish());
    CGeomEntLayout c;
    // Copying through a base pointer works when the source really is a layout line, and then
    // brings over both ends.
    c.copy(pClone);
    expectNear(CGeomPoint3d(1, 10, 0), c.getStart());
    expectNear(CGeomPoint3d(4, 10, 0), c.getFinish());
    delete pClone;
    CGeomEntity other;
    c.copy(&other);  // another class: nothing
    expectNear(CGeomPoint3d(4, 10, 0), c.getFinish());
    EXPECT_EQ(nullptr, CGeomEntLayout::cast(&other));

    // Unlike a flexible duct, a cleared line does reset its finish, to the origin.
    c.clear();
    expectNear(CGeomPoint3d(0, 0, 0), c.getFinish());
}

TEST(GeomEntLayout, InternalBlockOfVersionZero)
{
    const CGeomEntLayout l = layout(CGeomPoint3d(1, 0, 0), CGeomPoint3d(4, 5, 6));
    CMemoryFiler f;
    ASSERT_EQ(1, l.SaveInternal(&f));
    // The internal block holds the version and the finish and no start. A reader of this block
    // alone gets no start from it.
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Point3d(4, 5, 6)}));
    f.rewind();
    CGeomEntLayout back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    expectNear(CGeomPoint3d(4, 5, 6), back.getFinish());

    CMemoryFiler g;
    // Version 0 is the one known version. The next one is refused even though its contents have
    // the same form.
    g.put(FilerTok::Char(1)).put(FilerTok::Point3d(4, 5, 6));
    EXPECT_EQ(0, back.OpenInternal(&g));
    expectEveryFilerCallFailure(l);

    // The whole record keeps the start in the public block.
    CMemoryFiler h;
    ASSERT_EQ(1, l.Save(&h));
    h.rewind();
    CGeomEntLayout whole;
    ASSERT_EQ(1, whole.Open(&h));
    expectNear(CGeomPoint3d(1, 0, 0), whole.getStart());
    expectNear(CGeomPoint3d(4, 5, 6), whole.getFinish());
}
