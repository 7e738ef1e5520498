/*
 * Checks the curve geometry and the grip data against results worked out by hand. The curve tests
 * build lines, segments and arcs from literal coordinates and ask for closest points, ends, angles
 * and membership. The arc test moves its first arc in place near the end, so the checks on the
 * unmoved arc have to come before. The grip test stores two local callbacks in a grip and calls
 * them through it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/gecurve.h"
#include "host/grip.h"

namespace {
const double kPi = 3.14159265358979323846;
}

TEST(HostGeCurve, ClosestPointsOfLinesAndSegments)
{
    struct Case
    {
        const char* what;
        AcGeLine3d a, b;
        AcGePoint3d onA, onB;
    };
    // In the skew case the second line starts at y = 7 with direction (0, 2, 0) and reaches the
    // closest point, y = 0, at -3.5 times that direction. The answer therefore needs a line
    // unbounded both ways and a direction of any length.
    const Case cases[] = {
        {"skew", AcGeLine3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)),
         AcGeLine3d(AcGePoint3d(3, 7, 5), AcGeVector3d(0, 2, 0)), AcGePoint3d(3, 0, 0), AcGePoint3d(3, 0, 5)},
        // Parallel: this line's base point, whatever the rounding would pick.
        {"parallel", AcGeLine3d(AcGePoint3d(1, 2, 0), AcGeVector3d(1, 0, 0)),
         AcGeLine3d(AcGePoint3d(0, 5, 0), AcGeVector3d(-3, 0, 0)), AcGePoint3d(1, 2, 0),
         AcGePoint3d(1, 5, 0)},
        {"crossing", AcGeLine3d(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)),
         AcGeLine3d(AcGePoint3d(0, 2, 0), AcGePoint3d(2, 0, 0)), AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0)},
    };
    for (const Case& c : cases) {
        AcGePointOnCurve3d p, q;
        c.a.getClosestPointTo(c.b, p, q);
        EXPECT_TRUE(p.point().isEqualTo(c.onA)) << c.what;
        EXPECT_TRUE(q.point().isEqualTo(c.onB)) << c.what;
        AcGePoint3d other;
        EXPECT_TRUE(c.a.closestPointTo(c.b, other).isEqualTo(c.onA)) << c.what;
    }
    // A segment keeps its answer on itself.
    AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // On an unbounded x axis the point nearest to this upright line would be (5, 0, 0). The
    // segment ends at x = 1, so the answer stops there, and q is the point of the line nearest to
    // that end.
    AcGeLine3d far(AcGePoint3d(5, 1, 0), AcGeVector3d(0, 1, 0));
    AcGePointOnCurve3d p, q;
    seg.getClosestPointTo(far, p, q);
    EXPECT_EQ(AcGePoint3d(1, 0, 0), p.point());
    EXPECT_DOUBLE_EQ(1.0, p.parameter());
    EXPECT_EQ(AcGePoint3d(5, 0, 0), q.point());
    EXPECT_EQ(AcGePoint3d(0.5, 0, 0), seg.midPoint());
    EXPECT_TRUE(seg.isOn(AcGePoint3d(0.25, 0, 0)));
    EXPECT_FALSE(seg.isOn(AcGePoint3d(1.25, 0, 0)));
    EXPECT_TRUE(far.isOn(AcGePoint3d(5, -40, 0)));
    EXPECT_TRUE(far.direction().isEqualTo(AcGeVector3d::kYAxis));
}

TEST(HostGeCurve, ArcThroughThreePoints)
{
    AcGeCircArc3d ccw(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0));
    EXPECT_TRUE(ccw.center().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_TRUE(ccw.normal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_NEAR(1.0, ccw.radius(), 1e-12);
    EXPECT_TRUE(ccw.refVec().isEqualTo(AcGeVector3d::kXAxis));
    EXPECT_DOUBLE_EQ(0.0, ccw.startAng());
    // The reference vector points from the centre to the first point, so angles start at 0 and the
    // end angle is the sweep itself.
    EXPECT_NEAR(kPi, ccw.endAng(), 1e-12);
    // Run the other way round: the normal turns over and the sweep is the same.
    AcGeCircArc3d cw(AcGePoint3d(-1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 0, 0));
    EXPECT_TRUE(cw.normal().isEqualTo(-AcGeVector3d::kZAxis));
    EXPECT_TRUE(cw.endPoint().isEqualTo(AcGePoint3d(1, 0, 0), AcGeTol()));
    // A long way round: three quarters.
    AcGeCircArc3d big(AcGePoint3d(2, 0, 5), AcGePoint3d(0, -2, 5), AcGePoint3d(0, 2, 5));
    // From 0 through -90 degrees and on to 90 degrees the run is clockwise and covers 270 degrees.
    // The gap is the first quadrant, where the point tested at 45 degrees has the right radius but
    // is not on the arc.
    EXPECT_NEAR(1.5 * kPi, big.endAng(), 1e-12);
    EXPECT_TRUE(big.center().isEqualTo(AcGePoint3d(0, 0, 5)));
    EXPECT_TRUE(big.isOn(AcGePoint3d(-2, 0, 5)));
    EXPECT_FALSE(big.isOn(AcGePoint3d(std::sqrt(2.0), std::sqrt(2.0), 5)));  // in the gap
    // Points on a line: no circle.
    AcGeCircArc3d flat(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
    EXPECT_DOUBLE_EQ(0.0, flat.radius());
    // A mirror keeps the end points where the mirror puts them.
    AcGeMatrix3d mirror;
    mirror.entry[0][0] = -1;
    // The right-hand factor acts first: (1, 0, 0) goes to (-1, 0, 0), then to (-1, 0, 3). A mirror
    // turns the sense of rotation over, and unless the normal follows, evalPoint(kPi / 2) would
    // land at (0, -1, 3).
    ccw.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 3)) * mirror);
    EXPECT_TRUE(ccw.startPoint().isEqualTo(AcGePoint3d(-1, 0, 3), AcGeTol()));
    EXPECT_TRUE(ccw.evalPoint(kPi / 2).isEqualTo(AcGePoint3d(0, 1, 3), AcGeTol()));
    EXPECT_TRUE(ccw.endPoint().isEqualTo(AcGePoint3d(1, 0, 3), AcGeTol()));
}

TEST(HostGeCurve, PlaneLinesAndArcs)
{
    AcGeLineSeg2d seg(AcGePoint2d(0, 0), AcGePoint2d(4, 2));
    EXPECT_EQ(AcGePoint2d(2, 1), seg.midPoint());
    EXPECT_DOUBLE_EQ(std::sqrt(20.0), seg.length());
    AcGeCircArc2d arc(AcGePoint2d(1, 1), 2, 0, kPi / 2);
    EXPECT_TRUE(arc.startPoint().isEqualTo(AcGePoint2d(3, 1)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(AcGePoint2d(1, 3), AcGeTol()));
    // The last argument makes the arc clockwise, so the same angles run from (1, 0) down to (0,
    // -1) and not up to (0, 1).
    AcGeCircArc2d cw(AcGePoint2d(0, 0), 1, 0, kPi / 2, AcGeVector2d::kXAxis, true);
    EXPECT_TRUE(cw.endPoint().isEqualTo(AcGePoint2d(0, -1), AcGeTol()));
    EXPECT_TRUE(cw.isClockWise());
}

namespace {
AcDbGripOperations::ReturnValue hot(AcDbGripData*, const AcDbObjectId&, int)
{
    return AcDbGripOperations::eGripHotToWarm;
}
// Gives eOk for exactly one grip, so that status shows the array reached the callback with its
// element.
AcDbGripOperations::ReturnValue rightClick(AcDbGripDataArray& grips, const AcDbObjectIdArray&, ACHAR*&,
                                           HMENU&, ContextMenuItemIndexPtr&)
{
    return grips.length() == 1 ? AcDbGripOperations::eOk : AcDbGripOperations::eGripHotToWarm;
}
}  // namespace

TEST(HostGrip, GripDataKeepsPointDataCallbacksAndFlags)
{
    int data = 7;
    AcDbGripData grip(AcGePoint3d(1, 2, 3), &data, hot);
    EXPECT_EQ(AcGePoint3d(1, 2, 3), grip.gripPoint());
    EXPECT_EQ(&data, grip.appData());
    EXPECT_EQ(0u, grip.bitFlags());
    EXPECT_EQ(nullptr, grip.viewportDraw());
    EXPECT_EQ(nullptr, grip.rtClk());
    // Bit 0x1 stays from here, the new-style bit is cleared again by its own setter, and the 0x40
    // in 0x41 comes from setMapGripHotToRtClk. A setter has to leave the other bits alone.
    grip.setBitFlags(AcDbGripOperations::kGripRightClickIsNewStyle | 0x1);
    grip.setMapGripHotToRtClk(true);
    grip.setGripRightClickIsNewStyle(false);
    EXPECT_EQ(0x41u, grip.bitFlags());
    grip.setRtClk(rightClick);
    EXPECT_EQ(3, int(grip.hotGripFunc()(&grip, AcDbObjectId::kNull, 0)));
    AcDbGripDataArray hotGrips;
    hotGrips.append(grip);
    AcDbObjectIdArray ids;
    ACHAR* name = nullptr;
    HMENU menu = nullptr;
    ContextMenuItemIndexPtr cb = nullptr;
    EXPECT_EQ(AcDbGripOperations::eOk, hotGrips[0].rtClk()(hotGrips, ids, name, menu, cb));
    EXPECT_EQ(&data, hotGrips[0].appData());
}
