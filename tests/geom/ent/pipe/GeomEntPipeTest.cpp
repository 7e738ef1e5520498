// Pipes: joint indexes, tap variables measured along the air path, centre point, axis symmetry,
// elevation at the hold joint, moving, copies and the internal block of every version.

#include <gtest/gtest.h>

#include "GeomEntPipe.h"
#include "GeomMeasure.h"
#include "GeomSetting.h"
#include "GeomTestUtil.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

// This value ties an outlet to its branch: straightRun() stores it in the outlet, and Branch takes
// it as its own id unless told otherwise.
const __int64 kBranch = 77;

// A joint at p whose Z (out of the pipe) is z; X is any direction across it.
CGeomConnPipe joint(const CGeomPoint3d& p, const CGeomVector3d& z, double fDiameter = 2.0)
{
    // Z has to point out of the pipe because the centre point and symmetry tests follow the line
    // back inward from each joint. With Z reversed that line would leave the pipe.
    CGeomConnPipe c;
    c.m_ptOrigin = p;
    c.m_vZDir = z;
    c.m_vXDir = z.perpVector();
    c.m_strName = L"J";
    c.m_fDiameter = fDiameter;
    return c;
}

// A straight run along X from 0 to fLength (drawing units) with an outlet of branch kBranch at
// position 12, branch size 4, measured to joint 1.
CGeomEntPipe straightRun(double fLength)
{
    // Joint 0 faces -X and joint 1 faces +X, so both point outward and lie on one line.
    CGeomEntPipe pipe;
    pipe.m_aConn.append(joint(CGeomPoint3d(0, 0, 0), -CGeomVector3d::kXAxis));
    pipe.m_aConn.append(joint(CGeomPoint3d(fLength, 0, 0), CGeomVector3d::kXAxis));
    // The outlet's own origin is left at zero. Its place on the run is given by the path position,
    // which stays 12 inches whatever fLength is, so a scaled drawing lengthens the run and not
    // this number.
    CGeomConnOlet outlet;
    outlet.m_idBranch = kBranch;
    outlet.m_nPathConn = 1;
    outlet.m_fPathPosition = 12.0;
    outlet.m_fDiameter2 = 4.0;
    outlet.m_fSettlerRotation = 15.0;
    outlet.m_strMount = L"Field";
    pipe.m_aOutlet.append(outlet);
    return pipe;
}

// A branch object: any entity with that host id.
struct Branch : CGeomEntity
{
    // Outlets are found by comparing the id's value, so this number is all that a branch needs for
    // the tap functions.
    explicit Branch(__int64 nId = kBranch) { m_pId->m_nValue = nId; }
};

// The hold joint index of pipes in the settings record, put back afterwards.
class HoldGuard
{
public:
    // The guard is built from the current index before the body overwrites it. The index may be
    // negative or past the last joint, as the tests use it.
    explicit HoldGuard(int nConnector) : m_guard(CGeomSetting::GetSetting()->m_aHold[kObjectPipe].nConnector)
    {
        CGeomSetting::GetSetting()->m_aHold[kObjectPipe].nConnector = nConnector;
    }

private:
    StateGuard<int> m_guard;
};

void expectTapValues(const CGeomEntPipe& pipe, const CGeomEntity& branch)
{
    // With a path of 30, a position of 12 and a branch radius of 2, one side measures 12 to the
    // centre and 12 - 2 = 10 to the edge. The other measures 30 - 12 = 18 and 18 - 2 = 16. The In
    // and Out names give the same pairs the other way round.
    const struct
    {
        const wchar_t* szName;
        double fValue;
    } cases[] = {
        {L"Orientation", 90.0},         {L"TapSettlerRotation", 15.0},
        {L"TapSettlerInInset", 10.0},   {L"TapSettlerInInsetCenter", 12.0},
        {L"TapSettlerInOutset", 16.0},  {L"TapSettlerInOutsetCenter", 18.0},
        {L"TapSettlerOutInset", 16.0},  {L"TapSettlerOutInsetCenter", 18.0},
        {L"TapSettlerOutOutset", 10.0}, {L"TapSettlerOutOutsetCenter", 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.szName).GetString());
        // The variable carries the name in and the result out; the call sets both its type and its
        // value.
        CGeomVariable var(c.szName);
        ASSERT_EQ(1, pipe.CalcTapVariable(&branch, var));
        EXPECT_EQ(kMathDouble, var.getType());
        EXPECT_NEAR(c.fValue, var.getDouble(), 1e-9);
    }

    AcObjArray<CGeomVariable> aAll;
    // An entry is put in first to show that the list form appends. The length becomes 1 kept + 1
    // mount + 10 values = 12.
    aAll.append(CGeomVariable(L"Kept", 1));
    ASSERT_EQ(1, pipe.CalcTapVariable(&branch, aAll));
    ASSERT_EQ(12, aAll.length());
    EXPECT_STREQ(L"Field", aAll[1].getString().GetString());
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // The values follow in the order of the table, after the kept entry and the mount, hence
        // the offset of 2.
        const CGeomVariable& var = aAll[static_cast<int>(i) + 2];
        EXPECT_STREQ(cases[i].szName, var.getName());
        EXPECT_NEAR(cases[i].fValue, var.getDouble(), 1e-9) << i;
    }
}

}  // namespace

TEST(GeomEntPipe, JointIndexesWrapAndHoldJointFollowsSettings)
{
    CGeomEntPipe pipe;
    EXPECT_EQ(kObjectPipe, pipe.getType());
    // A pipe without joints answers null for any joint and 0 for its elevation, so callers must
    // check the pointer before using it.
    EXPECT_EQ(nullptr, pipe.Connector(0));
    EXPECT_EQ(nullptr, pipe.ConnectorHold());
    EXPECT_EQ(0.0, pipe.GetElevation(kElevationCentre));
    pipe.SetElevation(kElevationCentre, 100.0);  // nothing to move by
    expectNear(CGeomPoint3d::kOrigin, pipe.m_pShell->m_ptOrigin);

    for (int i = 0; i < 3; ++i) pipe.m_aConn.append(joint(CGeomPoint3d(i, 0, 0), CGeomVector3d::kXAxis));
    EXPECT_EQ(3, pipe.ConnectorSize());
    // The index does not wrap below zero: a negative one gives the first joint, so -2 is joint 0
    // and not joint 1. Past the end it does wrap, 4 % 3 = 1.
    EXPECT_EQ(&pipe.m_aConn[0], pipe.Connector(-2));
    EXPECT_EQ(&pipe.m_aConn[1], pipe.Connector(4));
    EXPECT_EQ(&pipe.m_aConn[2], pipe.Connector(2));

    {
        // The index from the settings follows the same rule: 5 % 3 = 2 is the last joint, and -1
        // gives the first.
        HoldGuard hold(5);
        EXPECT_EQ(&pipe.m_aConn[2], pipe.ConnectorHold());
    }
    {
        HoldGuard hold(-1);
        EXPECT_EQ(&pipe.m_aConn[0], pipe.ConnectorHold());
    }
}

TEST(GeomEntPipe, TapVariablesAlongAStraightPath)
{
    const CGeomEntPipe pipe = straightRun(30.0);
    const Branch branch;
    expectTapValues(pipe, branch);

    // The mount is the one tap variable here that comes back as a string, so it is checked apart
    // from the table of doubles.
    CGeomVariable mount(L"mount");
    ASSERT_EQ(1, pipe.CalcTapVariable(&branch, mount));
    EXPECT_EQ(kMathString, mount.getType());
    EXPECT_STREQ(L"Field", mount.getString().GetString());
}

TEST(GeomEntPipe, TapVariablesAreInchesAtAnyScale)
{
    MeasureGuard guard;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // The run's length below is written with 25.4, so the factor has to be confirmed before the
    // results mean anything.
    ASSERT_DOUBLE_EQ(25.4, CGeomMeasure::ScaleLength());
    // The run is 762 drawing units long, while the position 12 and the size 4 remain in inches.
    // The path must be divided by the scale before they are subtracted: 762 / 25.4 - 12 - 2 = 16.
    expectTapValues(straightRun(30.0 * 25.4), Branch());
}

TEST(GeomEntPipe, TapVariablesFailWithoutAValue)
{
    const CGeomEntPipe pipe = straightRun(30.0);
    const Branch branch;
    const Branch stranger(5);

    // The variable starts with a value so that the failed call has something to clear. A caller
    // that ignores the return value then finds type none and not an old number.
    CGeomVariable var(L"Orientation", 3.0);
    EXPECT_EQ(0, pipe.CalcTapVariable(nullptr, var));
    EXPECT_EQ(kMathNone, var.getType());
    // The value is set again because the first failure has already cleared it.
    var.setDouble(3.0);
    EXPECT_EQ(0, pipe.CalcTapVariable(&stranger, var));
    EXPECT_EQ(kMathNone, var.getType());
    // The branch has an outlet, but Width is not a tap variable, so the name alone makes this
    // fail.
    CGeomVariable width(L"Width", 3.0);
    EXPECT_EQ(0, pipe.CalcTapVariable(&branch, width));
    EXPECT_EQ(kMathNone, width.getType());

    // Index byte 255 measures from joint 0 to joint 0: there is no path, only the stored values.
    CGeomEntPipe none = pipe;
    none.m_aOutlet[0].m_nPathConn = -1;
    // The inset is measured along the path and so fails without one, while the orientation just
    // below is stored with the outlet and still succeeds.
    CGeomVariable inset(L"TapSettlerInInset", 3.0);
    EXPECT_EQ(0, none.CalcTapVariable(&branch, inset));
    EXPECT_EQ(kMathNone, inset.getType());
    CGeomVariable orientation(L"Orientation");
    EXPECT_EQ(1, none.CalcTapVariable(&branch, orientation));
    EXPECT_DOUBLE_EQ(90.0, orientation.getDouble());

    AcObjArray<CGeomVariable> aAll;
    aAll.append(CGeomVariable(L"Kept", 1));
    // The list form is all or nothing. The orientation could still be had here, but since the
    // measured values fail, nothing is appended and the kept entry stays alone.
    EXPECT_EQ(0, none.CalcTapVariable(&branch, aAll));
    EXPECT_EQ(0, pipe.CalcTapVariable(&stranger, aAll));
    EXPECT_EQ(0, pipe.CalcTapVariable(nullptr, aAll));
    EXPECT_EQ(1, aAll.length());

    // The same outlet on a pipe with one joint.
    CGeomEntPipe single = pipe;
    // With joint 1 gone the path has no second end to measure to, so the outlet is found but the
    // inset is not.
    single.m_aConn.removeAt(1);
    EXPECT_EQ(0, single.CalcTapVariable(&branch, inset));
}

TEST(GeomEntPipe, FindOutletByBranch)
{
    CGeomEntPipe pipe = straightRun(30.0);
    CGeomConnOlet second;
    second.m_idBranch = 9;
    // Two outlets share the id 9, and the search must return the first of them, at index 1.
    pipe.m_aOutlet.append(second);
    pipe.m_aOutlet.append(second);
    EXPECT_EQ(&pipe.m_aOutlet[1], pipe.FindOutlet(CGeomObjId(9)));
    CGeomObjId plain(kBranch);
    plain.m_bHost = false;  // only the value counts
    // The const reference selects the const form of FindOutlet, which has to find the same outlet
    // as the other one.
    const CGeomEntPipe& constPipe = pipe;
    EXPECT_EQ(&pipe.m_aOutlet[0], constPipe.FindOutlet(plain));
    EXPECT_EQ(nullptr, pipe.FindOutlet(CGeomObjId(10)));
}

TEST(GeomEntPipe, CentrePoint)
{
    CGeomEntPipe pipe;
    pipe.m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 6, 8));
    pipe.m_pShell->m_ptOrigin = CGeomPoint3d(1, 1, 1);
    // With no joints the centre is the shell's origin. As soon as there is a single joint it is
    // the shell's own centre, and the joint's position at (9, 9, 9) plays no part.
    expectNear(CGeomPoint3d(1, 1, 1), pipe.getCenterPoint());
    pipe.m_aConn.append(joint(CGeomPoint3d(9, 9, 9), CGeomVector3d::kXAxis));
    expectNear(pipe.m_pShell->Center(), pipe.getCenterPoint());

    // A tee: the run's rays lie on one line and are passed over; the branch meets the run.
    CGeomEntPipe tee;
    // The branch's inward line meets the run at the origin. The mean of the three joints would be
    // (0, 10 / 3, 0), so the result shows that the meeting point is preferred.
    tee.m_aConn.append(joint(CGeomPoint3d(-10, 0, 0), -CGeomVector3d::kXAxis));
    tee.m_aConn.append(joint(CGeomPoint3d(10, 0, 0), CGeomVector3d::kXAxis));
    tee.m_aConn.append(joint(CGeomPoint3d(0, 10, 0), CGeomVector3d::kYAxis));
    expectNear(CGeomPoint3d(0, 0, 0), tee.getCenterPoint(), 1e-9);

    // Parallel offset joints never meet: the mean of the origins.
    CGeomEntPipe offset;
    // The two lines run parallel, 6 apart, so the mean of the origins is taken: (0 + 30) / 2 = 15
    // and (0 + 6) / 2 = 3.
    offset.m_aConn.append(joint(CGeomPoint3d(0, 0, 0), -CGeomVector3d::kXAxis));
    offset.m_aConn.append(joint(CGeomPoint3d(30, 6, 0), CGeomVector3d::kXAxis));
    expectNear(CGeomPoint3d(15, 3, 0), offset.getCenterPoint(), 1e-9);

    // Two branches meeting the first ray at different points: the mean as well.
    CGeomEntPipe cross;
    // The branches cross the first joint's line at x = 0 and at x = 5. As these disagree, neither
    // is used and the mean gives x = (-10 + 0 + 5) / 3 and y = (0 + 10 - 10) / 3 = 0.
    cross.m_aConn.append(joint(CGeomPoint3d(-10, 0, 0), -CGeomVector3d::kXAxis));
    cross.m_aConn.append(joint(CGeomPoint3d(0, 10, 0), CGeomVector3d::kYAxis));
    cross.m_aConn.append(joint(CGeomPoint3d(5, -10, 0), -CGeomVector3d::kYAxis));
    expectNear(CGeomPoint3d(-5.0 / 3.0, 0, 0), cross.getCenterPoint(), 1e-9);
}

TEST(GeomEntPipe, AxisSymmetry)
{
    CGeomEntPipe pipe = straightRun(30.0);
    EXPECT_EQ(1, pipe.IsAxisSymmetrical());
    // This one bit rules symmetry out even though the joints still line up. The next value sets
    // the other fifteen low bits to show that none of them has that effect.
    pipe.m_dwKind = 0x4000;
    EXPECT_EQ(0, pipe.IsAxisSymmetrical());
    pipe.m_dwKind = 0xBFFF;  // every other bit
    EXPECT_EQ(1, pipe.IsAxisSymmetrical());

    CGeomEntPipe offset = straightRun(30.0);
    // The second joint is moved 1 unit sideways. The directions still oppose each other, but the
    // joints no longer share a line.
    offset.m_aConn[1].m_ptOrigin = CGeomPoint3d(30, 1, 0);
    EXPECT_EQ(0, offset.IsAxisSymmetrical());
    CGeomEntPipe three = straightRun(30.0);
    // The third joint repeats the second, so the lines still agree and only the number of joints
    // can make this fail. Symmetry needs exactly two.
    three.m_aConn.append(three.m_aConn[1]);
    EXPECT_EQ(0, three.IsAxisSymmetrical());
    // Both joints facing the same way: each lies behind the other's inward ray only once.
    CGeomEntPipe sameWay = straightRun(30.0);
    sameWay.m_aConn[0].m_vZDir = CGeomVector3d::kXAxis;
    EXPECT_EQ(0, sameWay.IsAxisSymmetrical());
}

TEST(GeomEntPipe, ElevationAtTheHoldJoint)
{
    MeasureGuard measure;
    // Elevation is read at joint 1. The diameter setting is switched off as well, so that
    // m_fDiameter is the size used for top and bottom whatever the settings held before.
    HoldGuard hold(1);
    StateGuard<int> second(CGeomSetting::GetSetting()->m_bPipeElevSecondDiameter);
    CGeomSetting::GetSetting()->m_bPipeElevSecondDiameter = 0;
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);

    CGeomEntPipe pipe = straightRun(100.0);
    CGeomMatrix3d up;
    // 254 units are 10 inches at this scale.
    up.setToTranslation(CGeomVector3d(0, 0, 254));
    pipe.transformBy(up);
    // Only the hold joint gets the diameter 4. The top is then 10 + 2 = 12; taken from joint 0
    // with its diameter of 2 it would be 11.
    pipe.m_aConn[1].m_fDiameter = 4.0;
    EXPECT_NEAR(10.0, pipe.GetElevation(kElevationCentre), 1e-9);
    EXPECT_NEAR(12.0, pipe.GetElevation(kElevationTop), 1e-9);
    EXPECT_NEAR(8.0, pipe.GetElevation(kElevationBottom), 1e-9);

    // The top goes from 12 to 22, so the whole pipe rises by 10 inches. Joint 0 and the outlet
    // have to follow, although the elevation was measured at joint 1.
    pipe.SetElevation(kElevationTop, 22.0);
    EXPECT_NEAR(20.0 * 25.4, pipe.m_aConn[0].m_ptOrigin.z, 1e-9);
    EXPECT_NEAR(20.0 * 25.4, pipe.m_aOutlet[0].m_ptOrigin.z, 1e-9);
    EXPECT_NEAR(20.0, pipe.GetElevation(kElevationCentre), 1e-9);

    // A vertical hold joint has no top: its end's height answers, and setting the top does nothing.
    CGeomEntPipe riser;
    riser.m_aConn.append(joint(CGeomPoint3d(0, 0, 0), -CGeomVector3d::kZAxis));
    riser.m_aConn.append(joint(CGeomPoint3d(0, 0, 254), CGeomVector3d::kZAxis));
    // The joint's origin is at 10 inches and its length of 2 carries its end to 12, which is the
    // height reported.
    riser.m_aConn[1].m_fLength = 2.0;
    EXPECT_NEAR(12.0, riser.GetElevation(kElevationTop), 1e-9);
    riser.SetElevation(kElevationTop, 50.0);
    EXPECT_NEAR(254.0, riser.m_aConn[1].m_ptOrigin.z, 1e-9);
    // The centre is measured at the joint's end too. To bring the end to 50 the pipe rises by 38,
    // which puts the origin 2 inches lower, at 48.
    riser.SetElevation(kElevationCentre, 50.0);
    EXPECT_NEAR(48.0 * 25.4, riser.m_aConn[1].m_ptOrigin.z, 1e-9);
}

TEST(GeomEntPipe, TransformMovesJointsOutletsAndExtraMesh)
{
    CGeomEntPipe pipe = straightRun(30.0);
    // The extra mesh is held apart from the entity's shell, so the transform has to move it
    // separately; its lowest y must go from 0 to 5.
    pipe.m_shellGap.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 5, 0));
    pipe.transformBy(m);
    expectNear(CGeomPoint3d(30, 5, 0), pipe.m_aConn[1].m_ptOrigin);
    expectNear(CGeomPoint3d(0, 5, 0), pipe.m_aOutlet[0].m_ptOrigin);
    expectNear(CGeomPoint3d(0, 5, 0), pipe.m_pShell->m_ptOrigin);
    CGeomPoint3d lo, hi;
    ASSERT_TRUE(pipe.m_shellGap.MinMaxBox(lo, hi));
    EXPECT_NEAR(5.0, lo.y, 1e-12);
}

TEST(GeomEntPipe, CopiesAndClear)
{
    CGeomEntPipe pipe = straightRun(30.0);
    pipe.m_subId = CGeomObjId(40);
    // The sub id, the outlets and the extra mesh are filled so that a member left out of the copy
    // would show.
    pipe.m_subId.m_idSub = 41;
    pipe.m_shellGap.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));

    // The caller owns the clone and deletes it after the checks.
    CGeomEntity* pClone = pipe.clone();
    const CGeomEntPipe* pPipe = CGeomEntPipe::cast(pClone);
    ASSERT_NE(nullptr, pPipe);
    EXPECT_EQ(2, pPipe->ConnectorSize());
    EXPECT_EQ(1, pPipe->m_aOutlet.length());
    EXPECT_EQ(41, pPipe->m_subId.m_idSub.get());
    EXPECT_FALSE(pPipe->m_shellGap.isEmpty());
    delete pClone;

    CGeomEntity base;
    EXPECT_EQ(nullptr, CGeomEntPipe::cast(&base));
    CGeomEntPipe other;
    // The target is still empty here, so this shows that a foreign class is accepted without harm
    // before the real copy fills it.
    other.copy(&base);  // another class: nothing
    other.copy(&pipe);
    EXPECT_EQ(2, other.ConnectorSize());
    // The reference makes the next assignment one of the object to itself. An assignment that
    // emptied its target first would lose the joints and the outlet.
    const CGeomEntPipe& alias = other;
    other = alias;
    EXPECT_EQ(2, other.ConnectorSize());
    EXPECT_EQ(1, other.m_aOutlet.length());

    // The flag is changed before clearing because clear() resets the id and sub id but must leave
    // this flag as it was.
    other.m_subId.m_bHost = false;
    other.clear();
    EXPECT_EQ(0, other.ConnectorSize());
    EXPECT_EQ(0, other.m_aOutlet.length());
    EXPECT_TRUE(other.m_subId.isNull());
    EXPECT_TRUE(other.m_subId.m_idSub.isNull());
    EXPECT_FALSE(other.m_subId.m_bHost);
    EXPECT_TRUE(other.m_shellGap.isEmpty());
}

TEST(GeomEntPipe, InternalBlockRoundTrip)
{
    CGeomEntPipe pipe = straightRun(30.0);
    // The depth is not set by the helper, so reading 1.5 back shows that the joint's own record is
    // filed in full and at the right index.
    pipe.m_aConn[1].m_fDepth = 1.5;
    pipe.m_subId = CGeomObjId(40);
    pipe.m_subId.m_idSub = 41;
    pipe.m_shellGap.createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 1));

    CMemoryFiler f;
    ASSERT_EQ(1, pipe.SaveInternal(&f));
    // The first token is the version and the second the number of joints. Both are 2 here, and the
    // count is filed as a single char.
    EXPECT_EQ(FilerTok::Char(2).n, f.token(0).n);
    EXPECT_EQ(FilerTok::Char(2).n, f.token(1).n);
    f.rewind();
    CGeomEntPipe back;
    back.m_aConn.append(joint(CGeomPoint3d(), CGeomVector3d::kZAxis));  // replaced, not kept
    ASSERT_EQ(1, back.OpenInternal(&f));
    // The read has to stop exactly where the block ends, so that data filed after it stays in
    // step.
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(2, back.ConnectorSize());
    EXPECT_DOUBLE_EQ(1.5, back.m_aConn[1].m_fDepth);
    expectNear(CGeomPoint3d(30, 0, 0), back.m_aConn[1].m_ptOrigin);
    ASSERT_EQ(1, back.m_aOutlet.length());
    EXPECT_EQ(kBranch, back.m_aOutlet[0].m_idBranch.get());
    EXPECT_STREQ(L"Field", back.m_aOutlet[0].m_strMount.GetString());
    EXPECT_EQ(40, back.m_subId.get());
    EXPECT_EQ(41, back.m_subId.m_idSub.get());
    EXPECT_FALSE(back.m_shellGap.isEmpty());

    expectEveryWriteFailure([&](CMemoryFiler& w) { return pipe.SaveInternal(&w); });
    // A new pipe for each call keeps the result of one broken read from affecting the next.
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomEntPipe p;
        return p.OpenInternal(&r);
    });
}

TEST(GeomEntPipe, OlderInternalBlocks)
{
    const CGeomConnPipe j = joint(CGeomPoint3d(1, 2, 3), CGeomVector3d::kZAxis);
    CGeomConnOlet outlet;
    outlet.m_idBranch = kBranch;
    // An empty mesh is filed as well: the block ends with the extra mesh in both old versions,
    // whether or not it holds anything.
    const CGeomShell gap;
    for (int nVersion = 0; nVersion <= 1; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler f;
        // The order is version, joint count, joints, id, outlet count, outlets and mesh. Version 0
        // files the id as a host reference and version 1 as an id, which is the one difference
        // between them.
        f.set(char(nVersion));
        f.set(char(1));
        ASSERT_TRUE(j.Save(&f));
        if (nVersion == 0)
            f.put(FilerTok::HostRef(40));
        else
            f.putObjId(CGeomObjId(40));
        f.set(char(1));
        ASSERT_TRUE(outlet.Save(&f));
        ASSERT_TRUE(gap.Save(&f));
        f.rewind();

        CGeomEntPipe back;
        back.m_subId.m_idSub = 41;
        ASSERT_EQ(1, back.OpenInternal(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(1, back.ConnectorSize());
        expectNear(CGeomPoint3d(1, 2, 3), back.m_aConn[0].m_ptOrigin);
        EXPECT_EQ(40, back.m_subId.get());
        EXPECT_EQ(1, back.m_aOutlet.length());
        EXPECT_EQ(kBranch, back.m_aOutlet[0].m_idBranch.get());
    }

    CMemoryFiler bad;
    // Version 3 is one past the newest, so the read must return 0.
    bad.set(char(3));
    bad.rewind();
    CGeomEntPipe back;
    EXPECT_EQ(0, back.OpenInternal(&bad));
}

TEST(GeomEntPipe, InternalBlockCounts)
{
    // A negative count reads as an empty list.
    CMemoryFiler f;
    // This is a version 2 block built by hand with a joint count of -3. No joints follow it, so
    // the id must be read next; treating the count as unsigned would take what follows for joints.
    f.set(char(2));
    f.set(char(-3));
    ASSERT_TRUE(CGeomSubId().Save(&f));
    f.set(char(0));
    ASSERT_TRUE(CGeomShell().Save(&f));
    f.rewind();
    // The target starts with two joints and an outlet, so the empty lists must come from the read.
    CGeomEntPipe back = straightRun(30.0);
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_EQ(0, back.ConnectorSize());
    EXPECT_EQ(0, back.m_aOutlet.length());

    // 127 joints are filed; 128 joints or outlets cannot be, and nothing is written.
    CGeomEntPipe many;
    // The counts are filed as a signed char, whose largest value is 127. This is the longest list
    // that can be read back.
    for (int i = 0; i < 127; ++i) many.m_aConn.append(joint(CGeomPoint3d(i, 0, 0), CGeomVector3d::kXAxis));
    CMemoryFiler w;
    ASSERT_EQ(1, many.SaveInternal(&w));
    w.rewind();
    CGeomEntPipe read;
    ASSERT_EQ(1, read.OpenInternal(&w));
    EXPECT_EQ(127, read.ConnectorSize());

    many.m_aConn.append(joint(CGeomPoint3d(), CGeomVector3d::kXAxis));
    CMemoryFiler w2;
    EXPECT_EQ(0, many.SaveInternal(&w2));
    // The count is checked before the version goes out, so a refused save leaves the filer
    // untouched and it can be used again below.
    EXPECT_EQ(0, w2.tokenCount());
    // The joints are cut back to one so that the 128 outlets alone cause the second refusal.
    many.m_aConn.setLogicalLength(1);
    for (int i = 0; i < 128; ++i) many.m_aOutlet.append(CGeomConnOlet());
    EXPECT_EQ(0, many.SaveInternal(&w2));
    EXPECT_EQ(0, w2.tokenCount());
}
