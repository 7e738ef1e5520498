// The duct connector: sizes per wall, end and snap points, elevation, plan side, reverse and its
// record of every version.

#include <gtest/gtest.h>

#include "GeomConnDuct.h"
#include "GeomConnTestUtil.h"
#include "GeomLayerInfo.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"
#include "mesh/ShellMoves.h"

#include <cmath>
#include <string>

namespace {

// A horizontal end: Z along world X, X given.
CGeomConnDuct horizontalEnd(const CGeomVector3d& x)
{
    // Only the two axes are replaced, so the section stays rectangular, 20 by 10. The X passed in
    // must be perpendicular to world X for the frame to stay orthogonal; the callers keep to
    // vectors with a zero x component.
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_vZDir = CGeomVector3d::kXAxis;
    c.m_vXDir = x;
    return c;
}

// Ties the guard to the shared plan side tolerance. Declare it before a test writes its own value,
// because the setting belongs to the whole process and not to one connector.
class PlanSideTolGuard : public StateGuard<double>
{
public:
    PlanSideTolGuard() : StateGuard<double>(CGeomSetting::GetSetting()->m_fPlanSideAngleTol) {}
};

}  // namespace

TEST(GeomConnDuct, ConstructorDefaults)
{
    // The argument is the start/end flag and nothing else. Draw, option and has-data begin at 1,
    // so a new connector counts as one with data even though its sizes and mesh are empty.
    const CGeomConnDuct c(0);
    EXPECT_EQ(0, c.m_bStartEnd);
    EXPECT_EQ(0, c.m_bDoubleWall);
    EXPECT_EQ(1, c.m_bDraw);
    EXPECT_EQ(1, c.m_bOption);
    EXPECT_EQ(1, c.m_bHasData);
    EXPECT_EQ(0, c.m_nShape);
    EXPECT_EQ(0.0, c.m_fInsulationGap);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(c.m_strName[k].IsEmpty());
        EXPECT_EQ(0.0, c.m_fInset[k]);
        EXPECT_EQ(0.0, c.m_fLength[k]);
        EXPECT_EQ(0.0, c.m_fProfileA[k]);
        EXPECT_EQ(0.0, c.m_fProfileB[k]);
        EXPECT_EQ(0, c.m_nProfile[k]);
        EXPECT_TRUE(c.m_aAcc[k].isEmpty());
        EXPECT_TRUE(c.m_aLink[k].isEmpty());
    }
    EXPECT_TRUE(c.isEmpty());

    CGeomConnNeck neck;
    neck.m_nShape = kGeomNodeOval;
    neck.m_fDimensionX = 30;
    neck.m_ptOrigin = CGeomPoint3d(1, 1, 1);
    // A neck has no start/end flag, walls or draw flag of its own, so those come from the
    // connector's defaults: start/end is 1 and draw is 1.
    const CGeomConnDuct fromNeck(neck);
    EXPECT_EQ(1, fromNeck.m_bStartEnd);
    EXPECT_EQ(kGeomNodeOval, fromNeck.m_nShape);
    EXPECT_EQ(30.0, fromNeck.m_fDimensionX);
    expectNear(CGeomPoint3d(1, 1, 1), fromNeck.m_ptOrigin);
    EXPECT_EQ(1, fromNeck.m_bDraw);
}

TEST(GeomConnDuct, CopyAndAssignmentTakeEveryListDeeply)
{
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    c.m_aAcc[1].append(makeFrame(2));
    c.m_aLink[0].append(makeSleeve(0.25, 2, 0.1));
    c.m_fInset[1] = 0.5;
    CGeomConnDuct copy(c);
    EXPECT_EQ(1, copy.m_aAcc[1].length());
    EXPECT_EQ(1, copy.m_aLink[0].length());
    EXPECT_EQ(0.5, copy.m_fInset[1]);
    // Changing the source after the copy shows that the lists are not shared: the copied sleeve
    // keeps its length of 2.
    c.m_aLink[0][0].m_fLength = 9;
    EXPECT_EQ(2.0, copy.m_aLink[0][0].m_fLength);

    const CGeomConnDuct& self = copy;
    // Self-assignment must leave the lists alone. An assignment that emptied its target before
    // copying would lose the accessory here.
    copy = self;
    EXPECT_EQ(1, copy.m_aAcc[1].length());

    // From a neck: the neck part only.
    CGeomConnNeck neck;
    neck.m_nShape = kGeomNodeRect;
    neck.m_fDimensionX = 40;
    // Walls have no counterpart in a neck, so the accessories and the names of the connector
    // survive this assignment.
    copy = neck;
    EXPECT_EQ(kGeomNodeRect, copy.m_nShape);
    EXPECT_EQ(40.0, copy.m_fDimensionX);
    EXPECT_EQ(1, copy.m_aAcc[1].length());
    EXPECT_EQ(L"W0", copy.m_strName[0]);
}

// Connectors and their accessories, as the lists of a fitting hold them.
TEST(GeomConnDuct, MovesTakeMeshNamesAndListsWithoutCopying)
{
    // Everything the factory sets depends on i, so an element that ends up with a neighbour's
    // mesh, layer or sizes can be told from the right one.
    expectMovesKeepEverything<CGeomConnAcc>([](int i) {
        CGeomConnAcc acc = makeFrame(1 + i);
        acc.createBox(CGeomPoint3d(0, 0, i), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 2, 0), 0.5);
        CGeomLayerInfo layer;
        layer.m_nColor = i;
        acc.setLayer(&layer);
        return acc;
    });
    // Mesh, name, accessory, coupling and inset all vary with i, which covers the inherited shell
    // as well as the members kept per wall.
    expectMovesKeepEverything<CGeomConnDuct>([](int i) {
        CGeomConnDuct c = makeConn(kGeomNodeRect, 20 + i, 10);
        c.createBox(CGeomPoint3d(0, 0, i), CGeomVector3d(20 + i, 0, 0), CGeomVector3d(0, 10, 0), 1.0);
        c.m_strName[1] = CString(L"N") + CString(std::to_wstring(i).c_str());
        c.m_aAcc[1].append(makeFrame(2 + i));
        c.m_aLink[0].append(makeSleeve(0.25, 2 + i, 0.1));
        c.m_fInset[1] = 0.5 * i;
        return c;
    });
}

TEST(GeomConnDuct, OutputAndConnectorSizesPerWall)
{
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    c.setInsulationGap(1.5);
    c.m_fInset[0] = 0.5;
    c.m_fInset[1] = 1;
    // Wall 0 is the bare dimension. Wall 1 adds the gap on both sides: 10 + 2 * 1.5 = 13.
    EXPECT_EQ(10.0, c.GetOutputX(0));
    EXPECT_EQ(13.0, c.GetOutputX(1));
    // No height: the width for both walls.
    EXPECT_EQ(10.0, c.GetOutputY(0));
    EXPECT_EQ(13.0, c.GetOutputY(1));
    // The connector size takes the wall's own inset off both sides of the output size: 10 - 2 *
    // 0.5 = 9 for wall 0 and 13 - 2 * 1 = 11 for wall 1. The Y size of wall 1 starts from the
    // width, as there is no height.
    EXPECT_EQ(9.0, c.GetConnectorX(0));
    EXPECT_EQ(11.0, c.GetConnectorY(1));

    // With a height given, Y no longer falls back to the width: 6 for wall 0 and 6 + 2 * 1.5 = 9
    // for wall 1.
    c.m_fDimensionY = 6;
    EXPECT_EQ(6.0, c.GetOutputY(0));
    EXPECT_EQ(9.0, c.GetOutputY(1));
}

TEST(GeomConnDuct, PerimeterByShapeIncludesTheGap)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.setInsulationGap(1);
    // The gap of 1 widens each dimension by 2, so 20 by 10 is measured as 22 by 12 and the result
    // is 68. The gap counts although the connector was not made double-walled here.
    EXPECT_DOUBLE_EQ(2 * (22 + 12), c.getPerimeter());
    c.m_nShape = kGeomNodeRound;
    EXPECT_DOUBLE_EQ(kTestPi * 22, c.getPerimeter());
    c.m_nShape = kGeomNodeOval;
    // A flat oval is two half circles of diameter 12 and two straight runs of 22 - 12 = 10. That
    // makes pi * 12 + 20, the same as 2 * 22 + (pi - 2) * 12.
    EXPECT_DOUBLE_EQ(2 * 22 + (kTestPi - 2) * 12, c.getPerimeter());
    c.m_nShape = kGeomNodeNone;
    EXPECT_EQ(0.0, c.getPerimeter());
}

TEST(GeomConnDuct, EndPointFollowsTheCurrentWallAndTheScale)
{
    MeasureGuard guard;
    // Sizes are kept in inches while points are in drawing units, so with millimetres each length
    // is multiplied by 25.4. The origin is already a point and is not scaled.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    c.m_ptOrigin = CGeomPoint3d(100, 0, 0);
    c.m_fLength[0] = 1;
    c.m_fLength[1] = 3;
    expectNear(CGeomPoint3d(100, 0, 25.4), c.getEnd(), 1e-9);
    // The distance is taken from the end point, not the origin. The world origin lies 25.4 behind
    // the end along Z, hence the minus sign; measured from the connector's origin it would be 0.
    EXPECT_NEAR(-25.4, c.signedZDistanceTo(CGeomPoint3d(0, 0, 0)), 1e-9);
    // The flag alone switches the end point from the length of wall 0 to that of wall 1, so the
    // end moves from 25.4 to 76.2 with no other change.
    c.m_bDoubleWall = 1;
    expectNear(CGeomPoint3d(100, 0, 3 * 25.4), c.getEnd(), 1e-9);
}

TEST(GeomConnDuct, ReverseTurnsAboutTheEndPointAndTwiceRestores)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_ptOrigin = CGeomPoint3d(5, 6, 7);
    c.m_fLength[0] = 1;
    c.m_fLength[1] = 2;
    c.m_bDoubleWall = 1;
    c.m_fProfileA[1] = 0;
    c.m_fProfileB[1] = 1;
    c.m_nProfile[1] = 1;
    c.m_strName[1] = L"W1";
    c.m_aAcc[1].append(makeFrame(1));
    // Both meshes have to exist before the turn. The accessory builds its own from the connector
    // and the wall index, and the point checks below would otherwise index empty lists.
    ASSERT_EQ(1, c.CreateShell());
    ASSERT_EQ(1, c.m_aAcc[1][0].ConstructShellRect(&c, 1));
    const CGeomConnDuct before(c);
    const CGeomPoint3d end = c.getEnd();
    expectNear(CGeomPoint3d(5, 6, 9), end);

    // This is a half turn about the Y direction through the end point. The origin goes from z = 7
    // to 2 * 9 - 7 = 11, X and Z change sign and Y stays. Going 2 along the new Z from 11 leads
    // back to the end at 9.
    c.reverse();
    EXPECT_EQ(0, c.m_bStartEnd == before.m_bStartEnd);
    expectNear(end, c.getEnd(), 1e-9);
    expectNear(CGeomPoint3d(5, 6, 11), c.m_ptOrigin, 1e-9);
    expectNear(CGeomVector3d(-1, 0, 0), c.m_vXDir, 1e-12);
    expectNear(CGeomVector3d(0, 0, -1), c.m_vZDir, 1e-12);
    // The body and the accessories went with it.
    expectNear(CGeomPoint3d(15, 11, 11), c.m_aPoints[0], 1e-9);
    EXPECT_NEAR(11.0, c.m_aAcc[1][0].m_aPoints[0].z, 1e-9);

    c.reverse();
    EXPECT_EQ(before.m_bStartEnd, c.m_bStartEnd);
    EXPECT_TRUE(static_cast<const CGeomAxis&>(before) == static_cast<const CGeomAxis&>(c));
    // Equal lengths are required first, because the loop indexes both meshes by the same i.
    ASSERT_EQ(before.m_aPoints.length(), c.m_aPoints.length());
    for (int i = 0; i < c.m_aPoints.length(); ++i) expectNear(before.m_aPoints[i], c.m_aPoints[i], 1e-9);
    for (int i = 0; i < c.m_aAcc[1][0].m_aPoints.length(); ++i)
        expectNear(before.m_aAcc[1][0].m_aPoints[i], c.m_aAcc[1][0].m_aPoints[i], 1e-9);
}

TEST(GeomConnDuct, RotateTurnsAboutTheAxisThroughTheEndPoint)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_vZDir = CGeomVector3d::kXAxis;
    c.m_vXDir = CGeomVector3d::kYAxis;
    c.m_fLength[0] = 2;
    // A positive quarter turn about Z, here world X, takes the X direction from world Y to world
    // Z. Origin and end point both lie on that axis, so neither moves.
    c.rotate(kTestPi / 2);
    expectNear(CGeomPoint3d(0, 0, 0), c.m_ptOrigin, 1e-12);
    expectNear(CGeomVector3d::kZAxis, c.m_vXDir, 1e-12);
    expectNear(CGeomPoint3d(2, 0, 0), c.getEnd(), 1e-12);
}

TEST(GeomConnDuct, SnapPointsStartAtTheOriginAndScale)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomConnDuct c = makeConn(kGeomNodeRect, 10, 4);
    c.setInsulationGap(1);
    c.m_ptOrigin = CGeomPoint3d(0, 0, 50);
    c.m_fLength[0] = 3;
    expectNear(c.m_ptOrigin, c.getSnapPoint(kHoldHCentre, kHoldVCentre));
    // Half the width with the gap on both sides: (10 + 2 * 1) / 2 = 6 inches. The vertical half is
    // (4 + 2) / 2 = 3. The length of 3 plays no part, so z stays at 50.
    expectNear(CGeomPoint3d(-6 * 25.4, 0, 50), c.getSnapPoint(kHoldHMinus, kHoldVCentre), 1e-9);
    expectNear(CGeomPoint3d(6 * 25.4, 3 * 25.4, 50), c.getSnapPoint(kHoldHPlus, kHoldVPlus), 1e-9);

    // A round end stored without a height snaps round its width, not on the centre line.
    CGeomConnDuct r = makeConn(kGeomNodeRound, 10, 0);
    expectNear(CGeomPoint3d(0, 5 * 25.4, 0), r.getSnapPoint(kHoldHCentre, kHoldVPlus), 1e-9);
    expectNear(CGeomPoint3d(0, -5 * 25.4, 0), r.getSnapPoint(kHoldHCentre, kHoldVMinus), 1e-9);
}

TEST(GeomConnDuct, ElevationOfAnyOrientationIncludesTheGap)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // Horizontal rectangular end turned 45 degrees about its axis: the half diagonal.
    const double s = std::sqrt(0.5);
    CGeomConnDuct c = horizontalEnd(CGeomVector3d(0, s, s));
    c.setInsulationGap(1);
    c.m_ptOrigin = CGeomPoint3d(0, 0, 254);
    c.m_fLength[0] = 2;
    double top = 0, bottom = 0, centre = 0;
    // Elevations are answered in inches: the origin's z of 254 divided by 25.4 gives 10. The
    // length runs along world X and does not change it.
    ASSERT_EQ(1, c.getElevation(kElevationCentre, centre));
    EXPECT_NEAR(10.0, centre, 1e-9);
    ASSERT_EQ(1, c.getElevation(kElevationTop, top));
    ASSERT_EQ(1, c.getElevation(kElevationBottom, bottom));
    // The half sizes with the gap are 22 / 2 = 11 and 12 / 2 = 6. Both section axes rise at 45
    // degrees, so each contributes its half size times s, about 12.02 together.
    const double b = (11 + 6) * s;  // the half diagonal's vertical part
    EXPECT_NEAR(10 + b, top, 1e-9);
    EXPECT_NEAR(10 - b, bottom, 1e-9);

    double out = -1;
    // An unknown type answers 0 but still writes the centre elevation, so the caller's -1 is
    // overwritten. Go by the return value, not by whether the output changed.
    EXPECT_EQ(0, c.getElevation(static_cast<_ELEVATIONTYPE>(3), out));
    EXPECT_NEAR(10.0, out, 1e-9);

    // Round, tilted 30 degrees from the vertical: |sin 30| of the half width.
    CGeomConnDuct r = makeConn(kGeomNodeRound, 10, 0);
    r.m_vZDir = CGeomVector3d(std::sin(kTestPi / 6), 0, std::cos(kTestPi / 6));
    r.m_vXDir = CGeomVector3d(std::cos(kTestPi / 6), 0, -std::sin(kTestPi / 6));
    // Only the X direction has a vertical part, -sin 30, and its size is what counts: 5 * 0.5 =
    // 2.5. The other section axis is horizontal and adds nothing.
    ASSERT_EQ(1, r.getElevation(kElevationTop, top));
    EXPECT_NEAR(2.5, top, 1e-9);
}

TEST(GeomConnDuct, PlanSideNameByTheTurnOfX)
{
    PlanSideTolGuard guard;
    // The tolerance is in degrees while the test vectors are built from radians. With 5 set,
    // directions 10 degrees off get no name and those 3 degrees off do.
    CGeomSetting::GetSetting()->m_fPlanSideAngleTol = 5.0;
    const double a = 10 * kTestPi / 180;
    struct Case
    {
        CGeomVector3d x;
        const wchar_t* pszName;
    };
    const Case cases[] = {
        {CGeomVector3d(0, 0, 1), L"Far"},
        {CGeomVector3d(0, 1, 0), L"Bottom"},
        {CGeomVector3d(0, 0, -1), L"Near"},
        {CGeomVector3d(0, -1, 0), L"Top"},
        {CGeomVector3d(0, std::sin(a), std::cos(a)), nullptr},   // 10 degrees off Far
        {CGeomVector3d(0, std::cos(a), -std::sin(a)), nullptr},  // 10 degrees off Bottom
    };
    for (const Case& c : cases) {
        // The connector is a temporary that is gone after this statement, so the returned name
        // must live in storage that outlasts it. A null result means that X matches none of the
        // four sides.
        const wchar_t* pszName = horizontalEnd(c.x).GetPlanSideName();
        if (c.pszName)
            EXPECT_STREQ(c.pszName, pszName);
        else
            EXPECT_EQ(nullptr, pszName);
    }
    // 3 degrees off is within the 5-degree tolerance.
    const double b = 3 * kTestPi / 180;
    EXPECT_STREQ(L"Far", horizontalEnd(CGeomVector3d(0, std::sin(b), std::cos(b))).GetPlanSideName());

    CGeomConnDuct up = makeConn(kGeomNodeRect, 20, 10);
    // A vertical end has no plan side, whether Z points up or down.
    EXPECT_EQ(nullptr, up.GetPlanSideName());
    up.m_vZDir = CGeomVector3d(0, 0, -1);
    EXPECT_EQ(nullptr, up.GetPlanSideName());
}

TEST(GeomConnDuct, ResetKeepsInsetsFlagsAndMesh)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_fInset[0] = 0.5;
    c.m_fLength[1] = 2;
    c.m_nProfile[0] = 1;
    c.m_fProfileB[0] = 1;
    c.m_bDraw = 0;
    c.setInsulationGap(1);
    c.m_aLink[1].append(makeSleeve(0, 1, 0));
    c.m_ptOrigin = CGeomPoint3d(3, 3, 3);
    ASSERT_EQ(1, c.CreateShell());
    const int nPoints = c.m_aPoints.length();
    // The data goes but the mesh stays, so afterwards the points still describe the old 20 by 10
    // section. Insets and the draw flag also survive, whereas gap, lengths, profiles, names and
    // lists return to their defaults.
    c.reset();
    expectNear(CGeomPoint3d::kOrigin, c.m_ptOrigin);
    EXPECT_EQ(nPoints, c.m_aPoints.length());
    EXPECT_EQ(0.5, c.m_fInset[0]);
    EXPECT_EQ(0, c.m_bDraw);
    EXPECT_EQ(0, c.m_nShape);
    EXPECT_EQ(0.0, c.m_fDimensionX);
    EXPECT_EQ(0.0, c.getInsulationGap());
    EXPECT_EQ(0.0, c.m_fLength[1]);
    EXPECT_EQ(0, c.m_nProfile[0]);
    EXPECT_TRUE(c.m_strName[0].IsEmpty());
    EXPECT_TRUE(c.m_aLink[1].isEmpty());
}

TEST(GeomConnDuct, SwapToComplementAnswersOneForEveryShape)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    // The rectangle exchanges width and height, and its name stays. A round end has nothing to
    // exchange and still answers 1, so the result does not tell whether anything changed.
    EXPECT_EQ(1, c.swapToComplement());
    EXPECT_EQ(10.0, c.m_fDimensionX);
    EXPECT_EQ(L"W0", c.m_strName[0]);
    CGeomConnDuct r = makeConn(kGeomNodeRound, 10, 0);
    EXPECT_EQ(1, r.swapToComplement());
    EXPECT_EQ(10.0, r.m_fDimensionX);
}

TEST(GeomConnDuct, RecordRoundTripsEveryField)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    c.m_bDoubleWall = 1;
    c.m_bDraw = 0;
    c.m_bOption = 0;
    c.setInsulationGap(0.75);
    c.m_strName[1] = L"W1";
    c.m_fLength[1] = 2;
    c.m_fProfileA[0] = 0.25;
    c.m_fProfileB[0] = 1.5;
    c.m_fInset[1] = 0.125;
    c.m_nProfile[0] = 1;
    c.m_nProfile[1] = 11;
    c.m_aAcc[0].append(makeFrame(2, L"M"));
    c.m_aLink[1].append(makeSleeve(0.25, 2, 0.1));
    c.m_aLink[1].append(makeFrame(1));
    ASSERT_EQ(1, c.CreateShell());

    CMemoryFiler f;
    ASSERT_EQ(1, c.Save(&f));
    EXPECT_EQ(13, f.token(0).n);
    // Draw and option were cleared above, so their bits 1 and 2 are missing and the byte is 12.
    EXPECT_EQ(4 | 8, f.token(1).n);  // has data, double wall
    f.rewind();
    // Built with the start/end flag at 1, so that the check after Open can show that reading
    // leaves the flag alone.
    CGeomConnDuct back(1);
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.m_bStartEnd);  // never filed
    EXPECT_EQ(1, back.m_bDoubleWall);
    EXPECT_EQ(0, back.m_bDraw);
    EXPECT_EQ(0, back.m_bOption);
    EXPECT_EQ(1, back.m_bHasData);
    EXPECT_EQ(kGeomNodeRect, back.m_nShape);
    EXPECT_EQ(0.75, back.getInsulationGap());
    EXPECT_EQ(L"W1", back.m_strName[1]);
    EXPECT_EQ(2.0, back.m_fLength[1]);
    EXPECT_EQ(0.25, back.m_fProfileA[0]);
    EXPECT_EQ(1.5, back.m_fProfileB[0]);
    EXPECT_EQ(0.125, back.m_fInset[1]);
    EXPECT_EQ(11, back.m_nProfile[1]);
    ASSERT_EQ(1, back.m_aAcc[0].length());
    EXPECT_EQ(L"M", back.m_aAcc[0][0].m_strMateName);
    ASSERT_EQ(2, back.m_aLink[1].length());
    // The real length is more than the sleeve's own length of 2, so this also shows that its other
    // sizes came back.
    EXPECT_EQ(2.5, back.m_aLink[1][0].realLength());
    EXPECT_EQ(c.m_aPoints.length(), back.m_aPoints.length());
    EXPECT_EQ(c.m_aEdges.length(), back.m_aEdges.length());

    expectEveryFilerCallFailure(c);
}

TEST(GeomConnDuct, AnEndWithoutDataFilesItsFlagsAlone)
{
    CGeomConnDuct c = makeConn(kGeomNodeRect, 20, 10);
    c.m_bHasData = 0;
    c.m_bDoubleWall = 1;
    CMemoryFiler f;
    ASSERT_EQ(1, c.Save(&f));
    // Without the has-data bit, 4, the record ends after the version and flag bytes. The flags are
    // draw, option and double wall, 1 + 2 + 8 = 11. The rectangle is not written, which is why the
    // shape reads back as 0.
    EXPECT_TRUE(f.matches({FilerTok::Char(13), FilerTok::Char(1 | 2 | 8)}));
    f.rewind();
    CGeomConnDuct back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(0, back.m_bHasData);
    EXPECT_EQ(1, back.m_bDoubleWall);
    EXPECT_EQ(0, back.m_nShape);
    EXPECT_TRUE(back.isEmpty());
}

TEST(GeomConnDuct, SaveRefusesListsTheCountByteCannotHold)
{
    CGeomConnDuct c = makeConn(kGeomNodeRound, 10, 0);
    // The count is filed as a signed byte, so 127 is the largest list it can hold. A count of 128
    // would wrap to -128, and a negative count reads as an empty list, so Save has to refuse it.
    for (int i = 0; i < 127; ++i) c.m_aAcc[1].append(makeFrame(1));
    CMemoryFiler f;
    EXPECT_EQ(1, c.Save(&f));
    c.m_aAcc[1].append(makeFrame(1));
    CMemoryFiler g;
    EXPECT_EQ(0, c.Save(&g));
    // The accessories are emptied so that the refusal below can come only from the 128 couplings.
    c.m_aAcc[1].setLogicalLength(0);
    for (int i = 0; i < 128; ++i) c.m_aLink[0].append(makeSleeve(0, 1, 0));
    CMemoryFiler h;
    EXPECT_EQ(0, c.Save(&h));

    // An item without a record fails the connector.
    CGeomConnDuct u = makeConn(kGeomNodeRound, 10, 0);
    CGeomConnAcc odd;
    odd.m_nKind = 768;
    u.m_aLink[1].append(odd);
    CMemoryFiler k;
    EXPECT_EQ(0, u.Save(&k));
}

TEST(GeomConnDuct, OldRecordsOfVersionsZeroToTwo)
{
    // These versions know one wall: a length, two profile sizes and a name. The shape is a short
    // here, not a byte as in later records, and version 1 appends an int after the name.
    auto putCommon = [](CMemoryFiler& f, int nVersion) {
        f.put(FilerTok::Char(nVersion));
        putAxis(f, CGeomPoint3d(1, 2, 3));
        f.put(FilerTok::Double(1.5)).put(FilerTok::Double(0)).put(FilerTok::Double(1));  // L0, A0, B0
        f.put(FilerTok::Short(kGeomNodeRound)).put(FilerTok::Double(10)).put(FilerTok::Double(0));
        f.put(FilerTok::String(L"Old"));
        if (nVersion >= 1) f.put(FilerTok::Int(77));
    };
    for (int v : {0, 1}) {
        CMemoryFiler f;
        putCommon(f, v);
        CGeomConnDuct c;
        ASSERT_EQ(1, c.Open(&f)) << "version " << v;
        EXPECT_TRUE(f.atEnd());
        EXPECT_TRUE(c.isEmpty());
        EXPECT_EQ(kGeomNodeRound, c.m_nShape);
        EXPECT_EQ(1.5, c.m_fLength[0]);
        EXPECT_EQ(L"Old", c.m_strName[0]);
        expectNear(CGeomPoint3d(1, 2, 3), c.m_ptOrigin);
    }

    // Version 2: three lists read and dropped, the body built from the data.
    CMemoryFiler f;
    putCommon(f, 2);
    // After the profile come three lists, each a count followed by its items: two points, one int
    // and none. Every item must be consumed, or the reader would not finish at the end of the
    // record.
    f.put(FilerTok::Int(1));  // P0
    f.put(FilerTok::Int(2)).put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Point3d(1, 1, 1));
    f.put(FilerTok::Int(1)).put(FilerTok::Int(5));
    f.put(FilerTok::Int(0));
    CGeomConnDuct c;
    ASSERT_EQ(1, c.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, c.m_nProfile[0]);
    EXPECT_EQ(24, c.m_aFaces.length());
    // The record held just two points, so 48 can come only from a rebuilt body: two rings of 24
    // points with 24 faces between them.
    EXPECT_EQ(48, c.m_aPoints.length());
}

TEST(GeomConnDuct, VersionFourTakesTheDoubleWallFromTheGap)
{
    // Version 4 has no double wall flag, so Open derives it: a gap of 0 means a single wall, any
    // other value tried here a double one.
    for (double gap : {0.0, 0.5}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(4));
        putEmptyShell(f);
        for (double d : {1.0, 0.0, 1.0, 0.0, 2.0}) f.put(FilerTok::Double(d));  // L0, A0, B0, A1, B1
        f.put(FilerTok::Short(kGeomNodeRect)).put(FilerTok::Double(20)).put(FilerTok::Double(10));
        f.put(FilerTok::Double(gap)).put(FilerTok::String(L"A")).put(FilerTok::String(L"B"));
        f.put(FilerTok::Int(0)).put(FilerTok::Int(1)).put(FilerTok::Int(2));
        CGeomConnDuct c;
        ASSERT_EQ(1, c.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(gap == 0.0 ? 0 : 1, c.m_bDoubleWall) << "gap " << gap;
        EXPECT_EQ(2.0, c.m_fProfileB[1]);
        EXPECT_EQ(2, c.m_nProfile[1]);
        EXPECT_EQ(L"B", c.m_strName[1]);
    }
}

TEST(GeomConnDuct, OldBodiesOfVersionsThreeToFiveNeverHide)
{
    CGeomConnDuct src = makeConn(kGeomNodeRect, 20, 10);
    src.m_nProfile[0] = 1;
    src.m_fProfileB[0] = 1;
    ASSERT_EQ(1, src.CreateShell());
    // Version 6 has the same layout and serves as the counterpart. The same opaque faces are filed
    // in both, and Open clears the flag for version 5 but keeps it for version 6.
    for (int v : {5, 6}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(v));
        // The qualified call writes the shell part alone. A plain Save would put a whole current
        // record in the middle of the old one.
        ASSERT_EQ(1, src.CGeomShell::Save(&f));
        f.put(FilerTok::Char(kGeomNodeRect)).put(FilerTok::Char(1));
        f.put(FilerTok::Double(20)).put(FilerTok::Double(10)).put(FilerTok::Double(1));
        f.put(FilerTok::String(L"A")).put(FilerTok::String(L"B"));
        f.put(FilerTok::Double(1)).put(FilerTok::Double(2));
        // Saving into the filer leaves it to be rewound before reading. Records made with put
        // alone are opened without this.
        f.rewind();
        CGeomConnDuct c;
        ASSERT_EQ(1, c.Open(&f)) << "version " << v;
        EXPECT_TRUE(f.atEnd());
        ASSERT_EQ(4, c.m_aFaces.length());
        EXPECT_EQ(v == 5 ? 0 : 1, c.m_aFaces[0].m_cOpaque) << "version " << v;
        EXPECT_EQ(1, c.m_bDoubleWall);
        EXPECT_EQ(2.0, c.m_fLength[1]);
    }
}

TEST(GeomConnDuct, AccessoryCountsOfEveryWidth)
{
    // Version 7: int counts after the lengths; a negative count is an empty list.
    CMemoryFiler f;
    f.put(FilerTok::Char(7));
    putEmptyShell(f);
    f.put(FilerTok::Char(kGeomNodeRound)).put(FilerTok::Char(0));
    f.put(FilerTok::Double(10)).put(FilerTok::Double(0)).put(FilerTok::Double(0));
    f.put(FilerTok::String(L"A"))
        .put(FilerTok::String(L""))
        .put(FilerTok::Double(1))
        .put(FilerTok::Double(0));
    // The negative count has no items behind it, so the next int is already the count of wall 1,
    // and the one frame record belongs to that wall.
    f.put(FilerTok::Int(-5)).put(FilerTok::Int(1));
    putFrameAcc(f, 2, L"X");
    CGeomConnDuct c;
    // A frame is put in beforehand to show that Open empties the list instead of adding to it.
    c.m_aAcc[0].append(makeFrame(9));
    ASSERT_EQ(1, c.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_TRUE(c.m_aAcc[0].isEmpty());
    ASSERT_EQ(1, c.m_aAcc[1].length());
    EXPECT_EQ(2.0, c.m_aAcc[1][0].m_fWidth);

    // Version 8: a huge int count followed by one record fails at the missing second item
    // without reserving room for the count.
    CMemoryFiler g;
    g.put(FilerTok::Char(8));
    putEmptyShell(g);
    g.put(FilerTok::Char(kGeomNodeRound)).put(FilerTok::Char(0));
    g.put(FilerTok::Double(10)).put(FilerTok::Double(0)).put(FilerTok::Double(0));
    g.put(FilerTok::String(L"A"))
        .put(FilerTok::Double(1))
        .put(FilerTok::Int(2))
        .put(FilerTok::Int(2000000000));
    putFrameAcc(g, 3, L"Y");
    CGeomConnDuct d;
    EXPECT_EQ(0, d.Open(&g));
    EXPECT_EQ(2, d.m_nProfile[0]);
    // A failed Open does not roll back: the profile and the first accessory stay in the connector.
    // The capacity limit shows that the list grows with the items read, not with the count of two
    // billion.
    EXPECT_LE(d.m_aAcc[0].length(), 2);
    EXPECT_LE(d.m_aAcc[0].physicalLength(), 16);
    EXPECT_EQ(3.0, d.m_aAcc[0][0].m_fWidth);

    // Version 12: signed-byte counts and couplings; a count byte of -1 is an empty list.
    CMemoryFiler h;
    h.put(FilerTok::Char(12));
    CGeomConnNeck neck;
    neck.m_nShape = kGeomNodeRect;
    ASSERT_EQ(1, neck.Save(&h));
    h.put(FilerTok::Char(0)).put(FilerTok::Double(0));
    for (int k = 0; k < 2; ++k) {
        h.put(FilerTok::String(k ? L"B" : L"A"));
        // The four doubles of a wall are 0, 1, 2 and 3, and the last is the inset, which is why 3
        // is expected below.
        for (int i = 0; i < 4; ++i) h.put(FilerTok::Double(i));
        h.put(FilerTok::Char(k + 1));
        // Wall 0 files one accessory and no coupling. Wall 1 files -1 accessories, with no record
        // behind the count, and then one coupling. A reader that took -1 as 255 would run past the
        // end.
        h.put(FilerTok::Char(k ? -1 : 1));
        if (!k) putFrameAcc(h, 4, L"Z");
        h.put(FilerTok::Char(k ? 1 : 0));
        if (k) putFrameAcc(h, 5, L"L");
    }
    h.put(FilerTok::Char(0));
    h.rewind();
    CGeomConnDuct e;
    ASSERT_EQ(1, e.Open(&h));
    EXPECT_TRUE(h.atEnd());
    EXPECT_EQ(kGeomNodeRect, e.m_nShape);
    EXPECT_EQ(0, e.m_bDraw);
    EXPECT_EQ(1, e.m_aAcc[0].length());
    EXPECT_TRUE(e.m_aAcc[1].isEmpty());
    ASSERT_EQ(1, e.m_aLink[1].length());
    EXPECT_EQ(5.0, e.m_aLink[1][0].m_fWidth);
    EXPECT_EQ(2, e.m_nProfile[1]);
    EXPECT_EQ(3.0, e.m_fInset[1]);
}

TEST(GeomConnDuct, UnknownVersionsAreRefused)
{
    // 14 is one past the version that Save writes, and -1 checks that a negative version byte is
    // not taken for an old record.
    for (int v : {14, 100, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(v));
        CGeomConnDuct c;
        EXPECT_EQ(0, c.Open(&f)) << "version " << v;
    }
    CMemoryFiler empty;
    CGeomConnDuct c;
    // With nothing to read, the version byte itself fails, and Open answers 0 just as for an
    // unknown version.
    EXPECT_EQ(0, c.Open(&empty));
}
