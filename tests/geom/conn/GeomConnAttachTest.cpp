// The attach test of two duct ends, the mating and aligning transforms and the rotation steps.

#include <gtest/gtest.h>

#include "GeomConnDuct.h"
#include "GeomConnTestUtil.h"
#include "GeomConst.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"
#include "GeomTestUtil.h"
#include "StateGuard.h"

#include <cmath>

namespace {

const double kDeg = GeomConst::kPi / 180.0;

// An end at the origin pointing up, X along world X.
CGeomConnDuct upEnd(int nShape, double w, double h)
{
    CGeomConnDuct c = makeConn(nShape, w, h);
    // An empty name fits any other, so tests that leave it empty see sizes, shapes and directions
    // alone.
    c.m_strName[0].Empty();
    return c;
}

// The mate of upEnd: at the origin pointing down, X as given.
CGeomConnDuct downEnd(int nShape, double w, double h, const CGeomVector3d& x = -CGeomVector3d::kXAxis)
{
    // With the default X both Z and X are opposite to upEnd, which is the straight position that
    // ConnectMatrix produces at angle 0.
    CGeomConnDuct c = upEnd(nShape, w, h);
    c.m_vZDir = -CGeomVector3d::kZAxis;
    c.m_vXDir = x;
    return c;
}

// The setting lives in one shared object that outlasts a test, so a test that writes it holds this
// guard to keep the change from reaching later ones.
class DoubleWallCompareGuard : public StateGuard<int>
{
public:
    DoubleWallCompareGuard() : StateGuard<int>(CGeomSetting::GetSetting()->m_nDoubleWallCompare) {}
};

}  // namespace

TEST(GeomConnAttach, RectangularEndsStraightAndTurned)
{
    ConnTablesGuard tables;
    const CGeomConnDuct a = upEnd(kGeomNodeRect, 400, 200);
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(downEnd(kGeomNodeRect, 400, 200), 0));
    // X along the same direction is a half turn from the default mate. Width still meets width, so
    // it counts as straight.
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(downEnd(kGeomNodeRect, 400, 200, CGeomVector3d::kXAxis), 0));
    // The ends are not turned, so 400 is compared with 200 and the swapped sizes do not help.
    EXPECT_EQ(kNodeAttachSize, a.TryAttach(downEnd(kGeomNodeRect, 200, 400), 0));
    // Turned by 90 degrees: width against height.
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(downEnd(kGeomNodeRect, 200, 400, CGeomVector3d::kYAxis), 0));
    // Equal sizes fail once turned, because width 400 now meets height 200. The result has its own
    // code, distinct from the straight size error.
    EXPECT_EQ(kNodeAttachSizeTurned, a.TryAttach(downEnd(kGeomNodeRect, 400, 200, CGeomVector3d::kYAxis), 0));
    EXPECT_EQ(kNodeAttachSizeTurned,
              a.TryAttach(downEnd(kGeomNodeRect, 400, 200, -CGeomVector3d::kYAxis), 0));
    // Turned by 45 degrees: neither.
    const CGeomVector3d diag = CGeomVector3d(1, 1, 0).normal(1e-12);
    EXPECT_EQ(kNodeAttachRotation, a.TryAttach(downEnd(kGeomNodeRect, 400, 200, diag), 0));
}

TEST(GeomConnAttach, ShapePairs)
{
    ConnTablesGuard tables;
    struct Case
    {
        int nThis, nOther;
        double w, h;  // of the other end
        int nExpected;
    };
    // Shape is judged before size: the round end of 300 against a rectangle of 400 by 200 reports
    // the shape, though the sizes differ too. A round end accepts an oval just when its two sizes
    // are equal, as with 300 by 300.
    const Case cases[] = {
        {kGeomNodeRect, kGeomNodeRound, 400, 0, kNodeAttachShape},
        {kGeomNodeRound, kGeomNodeRect, 400, 200, kNodeAttachShape},
        {kGeomNodeOval, kGeomNodeRect, 400, 200, kNodeAttachShape},
        {kGeomNodeRound, kGeomNodeOval, 300, 200, kNodeAttachUnsupported},
        {kGeomNodeRound, kGeomNodeOval, 300, 300, kNodeAttachOk},
        {kGeomNodeRound, kGeomNodeNone, 300, 0, kNodeAttachUnsupported},
        {kGeomNodeNone, kGeomNodeNone, 300, 0, kNodeAttachUnsupported},
        {kGeomNodeRect, 4, 300, 300, kNodeAttachUnsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nThis << " against " << c.nOther);
        // A round end has no height, so it gets 0; the other shapes are 300 by 300.
        const CGeomConnDuct a = upEnd(c.nThis, 300, c.nThis == kGeomNodeRound ? 0 : 300);
        EXPECT_EQ(c.nExpected, a.TryAttach(downEnd(c.nOther, c.w, c.h), 0));
    }
    // An oval that is not circular against a round end, from the oval's side.
    EXPECT_EQ(kNodeAttachUnsupported,
              upEnd(kGeomNodeOval, 300, 200).TryAttach(downEnd(kGeomNodeRound, 300, 0), 0));
    EXPECT_EQ(kNodeAttachOk, upEnd(kGeomNodeOval, 300, 300).TryAttach(downEnd(kGeomNodeRound, 300, 0), 0));
    // Two ovals must not be turned against each other.
    EXPECT_EQ(
        kNodeAttachRotation,
        upEnd(kGeomNodeOval, 300, 200).TryAttach(downEnd(kGeomNodeOval, 300, 200, CGeomVector3d::kYAxis), 0));
    // Unturned ovals compare both sizes: the widths agree and 200 against 250 fails.
    EXPECT_EQ(kNodeAttachSize, upEnd(kGeomNodeOval, 300, 200).TryAttach(downEnd(kGeomNodeOval, 300, 250), 0));
}

TEST(GeomConnAttach, DistanceLessTheCouplingOfTheMatchingMate)
{
    ConnTablesGuard tables;
    CGeomConnDuct a = upEnd(kGeomNodeRound, 200, 0);
    CGeomConnDuct b = downEnd(kGeomNodeRound, 200, 0);
    // The ends stand 0.5 apart, and no coupling bridges the gap yet.
    b.m_ptOrigin = CGeomPoint3d(0, 0, 0.5);
    b.m_strName[0] = L"M";
    a.m_strName[0] = L"M";
    EXPECT_EQ(kNodeAttachApart, a.TryAttach(b, 0));

    // With offset 0 the real length is 0.5, exactly the gap.
    CGeomConnAcc sleeve = makeSleeve(0.0, 0.5, 0.1);
    // Lower case on purpose: mate names are compared without regard to case.
    sleeve.m_strMateName = L"m";
    a.m_aLink[0].append(makeFrame(3, L"M"));  // frames never count
    a.m_aLink[0].append(sleeve);
    // The frame comes first and carries the same mate name, so a search by name alone would return
    // index 0. The result points into this end's own list.
    ASSERT_EQ(&a.m_aLink[0][1], a.findLink(b));
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(b, 0));

    // Once the mate name no longer fits, the coupling is not counted, and the full 0.5 is left as
    // distance.
    a.m_aLink[0][1].m_strMateName = L"N";
    EXPECT_EQ(nullptr, a.findLink(b));
    EXPECT_EQ(kNodeAttachApart, a.TryAttach(b, 0));

    // The coupling overlapping the ends by more than the tolerance keeps them apart too.
    a.m_aLink[0][1].m_strMateName = L"M";
    // The coupling is now 0.25 longer than the gap.
    a.m_aLink[0][1].m_fLength = 0.75;
    EXPECT_EQ(kNodeAttachApart, a.TryAttach(b, 0));
}

TEST(GeomConnAttach, DirectionsMustBeOpposite)
{
    ConnTablesGuard tables;
    const CGeomConnDuct a = upEnd(kGeomNodeRect, 400, 200);
    CGeomConnDuct same = upEnd(kGeomNodeRect, 400, 200);
    EXPECT_EQ(kNodeAttachDirection, a.TryAttach(same, 0));
    CGeomConnDuct tilted = downEnd(kGeomNodeRect, 400, 200);
    // A tilt of 0.001 radian, about 0.06 degrees, is already refused. It turns about X, so Z keeps
    // unit length and stays square to X, leaving the direction as the sole fault.
    tilted.m_vZDir = CGeomVector3d(0, std::sin(1e-3), -std::cos(1e-3));
    EXPECT_EQ(kNodeAttachDirection, a.TryAttach(tilted, 0));
}

TEST(GeomConnAttach, SizesAndNames)
{
    ConnTablesGuard tables;
    struct Case
    {
        double wThis, wOther;
        const wchar_t* pszThis;
        const wchar_t* pszOther;
        int nExpected;
    };
    // Size and name are judged separately and then combined: 250 with another name gives the joint
    // code, 250 with the same name the size alone. An empty name on one side matches whatever the
    // other has, and a difference of 0.0000005 is within tolerance.
    const Case cases[] = {
        {200, 200, L"A", L"a", kNodeAttachOk},         {200, 200, L"A", L"B", kNodeAttachName},
        {200, 200, L"", L"B", kNodeAttachOk},          {200, 250, L"A", L"B", kNodeAttachSizeName},
        {200, 250, L"", L"", kNodeAttachSize},         {200, 250, L"A", L"A", kNodeAttachSize},
        {200, 200.0000005, L"A", L"A", kNodeAttachOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wThis << " " << c.pszThis << " / " << c.wOther << " " << c.pszOther);
        CGeomConnDuct a = upEnd(kGeomNodeRound, c.wThis, 0);
        CGeomConnDuct b = downEnd(kGeomNodeRound, c.wOther, 0);
        a.m_strName[0] = c.pszThis;
        b.m_strName[0] = c.pszOther;
        EXPECT_EQ(c.nExpected, a.TryAttach(b, 0));
    }

    // The insets make the connector sizes.
    CGeomConnDuct a = upEnd(kGeomNodeRound, 200, 0);
    CGeomConnDuct b = downEnd(kGeomNodeRound, 201, 0);
    // The inset counts on both sides: 201 - 2 * 0.5 = 200.
    b.m_fInset[0] = 0.5;
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(b, 0));
}

TEST(GeomConnAttach, TurnedEndsCheckTheOthersComplementName)
{
    ConnTablesGuard tables;
    CGeomConnDuct a = upEnd(kGeomNodeRect, 400, 200);
    a.m_strName[0] = L"A";
    // Turned by 90 degrees with swapped sizes, so that just the names can disagree.
    CGeomConnDuct b = downEnd(kGeomNodeRect, 200, 400, CGeomVector3d::kYAxis);
    b.m_strName[0] = L"B";
    EXPECT_EQ(kNodeAttachNameTurned, a.TryAttach(b, 0));
    // In the turned position this width meets the other end's height of 200, so a size error joins
    // the name error.
    b.m_fDimensionX = 300;
    EXPECT_EQ(kNodeAttachSizeNameTurned, a.TryAttach(b, 0));

    // Enters both names with {0, 0} in the cells, then marks the pair A, B with {1, 0}. From here
    // the names fit when turned, and the wrong width of 300 is the one error left.
    setTableKeys(CGeomConnDuct::g_matComplementRect, {L"A", L"B"}, tagPOINT{0, 0});
    CGeomConnDuct::g_matComplementRect.SetCell(L"A", L"B", tagPOINT{1, 0});
    EXPECT_EQ(kNodeAttachSizeTurned, a.TryAttach(b, 0));
    b.m_fDimensionX = 200;
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(b, 0));
    // A straight pair does not use the complement.
    CGeomConnDuct straight = downEnd(kGeomNodeRect, 400, 200);
    // The table still holds the pair, yet a straight mate has to match by name itself.
    straight.m_strName[0] = L"B";
    EXPECT_EQ(kNodeAttachName, a.TryAttach(straight, 0));
}

TEST(GeomConnAttach, DoubleWallPairingFollowsTheSettings)
{
    ConnTablesGuard tables;
    DoubleWallCompareGuard setting;
    CGeomConnDuct dbl = upEnd(kGeomNodeRect, 400, 200);
    dbl.m_bDoubleWall = 1;
    dbl.setInsulationGap(1);
    // The double wall's outer size is 400 + 2 * 1 = 402 by 202, which is what this single wall
    // measures.
    const CGeomConnDuct single = downEnd(kGeomNodeRect, 402, 202);

    CGeomSetting::GetSetting()->m_nDoubleWallCompare = 0;
    EXPECT_EQ(kNodeAttachOk, dbl.TryAttach(single, 0));
    // Swaps the roles, so that the single wall is the one asking. Both Z directions flip while the
    // X directions stay opposite, which keeps the pair straight.
    CGeomConnDuct singleUp = single;
    singleUp.m_vZDir = CGeomVector3d::kZAxis;
    CGeomConnDuct dblDown = dbl;
    dblDown.m_vZDir = -CGeomVector3d::kZAxis;
    EXPECT_EQ(kNodeAttachOk, singleUp.TryAttach(dblDown, 0));

    // Now the plain 400 by 200 is compared with 402 by 202, without the gap, and fails from either
    // side.
    CGeomSetting::GetSetting()->m_nDoubleWallCompare = 1;
    EXPECT_EQ(kNodeAttachSize, dbl.TryAttach(single, 0));
    EXPECT_EQ(kNodeAttachSize, singleUp.TryAttach(dblDown, 0));
}

TEST(GeomConnAttach, TwoDoubleWallEndsCompareTheInnerWallsUnlessOuterOnly)
{
    ConnTablesGuard tables;
    CGeomConnDuct a = upEnd(kGeomNodeRect, 400, 200);
    a.m_bDoubleWall = 1;
    a.setInsulationGap(1);
    // Different inner walls with the same outer size: 400 + 2 * 1 and 398 + 2 * 2 both give 402.
    // The second argument of TryAttach thus decides between a match and a size error.
    CGeomConnDuct b = downEnd(kGeomNodeRect, 398, 198);
    b.m_bDoubleWall = 1;
    b.setInsulationGap(2);
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(b, 1));
    EXPECT_EQ(kNodeAttachSize, a.TryAttach(b, 0));

    // Names of both walls are checked, inner first, where both ends name the wall.
    a.m_strName[1] = L"P";
    b.m_strName[1] = L"Q";
    EXPECT_EQ(kNodeAttachName, a.TryAttach(b, 1));
    EXPECT_EQ(kNodeAttachSizeName, a.TryAttach(b, 0));
    b.m_strName[1] = L"p";
    a.m_strName[0] = L"X";
    EXPECT_EQ(kNodeAttachOk, a.TryAttach(b, 1));  // the other names no inner wall
    b.m_strName[0] = L"Y";
    // The inner names differ and are still refused with the argument 1, so it limits which sizes
    // are compared, not which names.
    EXPECT_EQ(kNodeAttachName, a.TryAttach(b, 1));
}

TEST(GeomConnAttach, DiscretAngleSnapsToTheStepsOfTheShape)
{
    struct Case
    {
        int nShape;
        double fDegrees;
        double fExpected;
    };
    // The step is 90 degrees for rectangular, 5 for round and 180 for oval ends; kGeomNodeNone is
    // not snapped. Results stay below a full turn: 359 snaps to 360 and becomes 0, -100 is 260 and
    // snaps to 270, and 400 without snapping becomes 40. The halfway case 315 goes up to 360,
    // hence 0.
    const Case cases[] = {
        {kGeomNodeRect, 44, 0},    {kGeomNodeRect, 46, 90},    {kGeomNodeRect, 359, 0},
        {kGeomNodeRect, 315, 0},   {kGeomNodeRect, -100, 270}, {kGeomNodeRound, 7, 5},
        {kGeomNodeRound, 8, 10},   {kGeomNodeRound, 725, 5},   {kGeomNodeOval, -10, 0},
        {kGeomNodeOval, 100, 180}, {kGeomNodeNone, -90, 270},  {kGeomNodeNone, 400, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nShape << ": " << c.fDegrees);
        EXPECT_NEAR(c.fExpected * kDeg, makeConn(c.nShape, 20, 10).discretAngle(c.fDegrees * kDeg), 1e-12);
    }
    // Values that are not finite give 0, with or without snapping, and so never reach a rotation.
    EXPECT_EQ(0.0, makeConn(kGeomNodeRect, 20, 10).discretAngle(std::nan("")));
    EXPECT_EQ(0.0, makeConn(kGeomNodeNone, 20, 10).discretAngle(HUGE_VAL));
}

TEST(GeomConnAttach, ConnectMatrixPutsThisEndOnTheOther)
{
    ConnTablesGuard tables;
    CGeomConnDuct a = upEnd(kGeomNodeRect, 400, 200);
    a.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    // Moves the end point away from the origin, so the checks can tell which of the two is placed
    // on the other end.
    a.m_fLength[0] = 2;
    a.m_strName[0] = L"M";
    CGeomConnDuct b = upEnd(kGeomNodeRect, 400, 200);
    b.m_ptOrigin = CGeomPoint3d(10, 20, 30);
    b.m_vZDir = CGeomVector3d::kXAxis;
    b.m_vXDir = CGeomVector3d::kYAxis;

    // The matrix is applied to a copy, since transformBy changes its object and a serves as the
    // start for the later cases.
    CGeomConnDuct moved = a;
    moved.transformBy(a.ConnectMatrix(b, 0.0));
    expectNear(b.getEnd(), moved.getEnd(), 1e-9);
    expectNear(-b.m_vZDir, moved.m_vZDir, 1e-9);
    expectNear(-b.m_vXDir, moved.m_vXDir, 1e-9);
    // Ties the matrix to the attach test: an end moved by it must be accepted by TryAttach.
    EXPECT_EQ(kNodeAttachOk, moved.TryAttach(b, 0));

    // Turned by an angle, with a coupling on the other end that fits this end's name.
    b.m_aLink[0].append(makeSleeve(0.25, 1.0, 0.0));
    b.m_aLink[0][0].m_strMateName = L"M";
    moved = a;
    moved.transformBy(a.ConnectMatrix(b, GeomConst::kPi / 2.0));
    // The coupling's real length is 1 + 2 * 0.25 = 1.5, so this end stops that far along the
    // other's axis.
    expectNear(b.getEnd() + b.m_vZDir * 1.5, moved.getEnd(), 1e-9);
    expectNear(-b.m_vZDir, moved.m_vZDir, 1e-9);
    CGeomVector3d x = -b.m_vXDir;
    // The turn is about the other end's axis and starts from the reversed X, so angle 0 would give
    // the result checked before.
    x.rotateBy(GeomConst::kPi / 2.0, b.m_vZDir);
    expectNear(x, moved.m_vXDir, 1e-9);

    CGeomAxis axis(CGeomPoint3d(5, 5, 5), CGeomVector3d::kYAxis, CGeomVector3d::kXAxis);
    moved = a;
    // An axis has no couplings, so the end lands directly on its origin, with Z and X reversed as
    // for a connector.
    moved.transformBy(a.ConnectMatrix(axis));
    expectNear(axis.m_ptOrigin, moved.getEnd(), 1e-9);
    expectNear(-axis.m_vZDir, moved.m_vZDir, 1e-9);
    expectNear(-axis.m_vXDir, moved.m_vXDir, 1e-9);

    moved = a;
    // Aligning differs from mating in two ways: Z and X end up equal to the other's instead of
    // opposite, and the coupling still held by b leaves no gap.
    moved.transformBy(a.AlignMatrix(b));
    expectNear(b.getEnd(), moved.getEnd(), 1e-9);
    expectNear(b.m_vZDir, moved.m_vZDir, 1e-9);
    expectNear(b.m_vXDir, moved.m_vXDir, 1e-9);
}
