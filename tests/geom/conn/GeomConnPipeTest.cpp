// Pipe joints and outlets: the attach test with the pipe angle tolerance, elevations, snap points,
// reverse, the snap axis and the records of every version.

#include <gtest/gtest.h>

#include "GeomConnOlet.h"
#include "GeomConnPipe.h"
#include "GeomConnTestUtil.h"
#include "GeomConst.h"
#include "GeomSetting.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

#include <cmath>

namespace {

// Multiplying by this turns degrees into radians; dividing by it turns radians into degrees.
const double kDeg = GeomConst::kPi / 180.0;

// A joint at the origin pointing along +X (a level pipe), X across along +Y.
CGeomConnPipe levelJoint(const wchar_t* pszName, double fDiameter, _PIPEJOINTTYPE nType = kPipeJointDefault)
{
    // The length stays 0, so the end of the joint coincides with its origin until a test sets one.
    CGeomConnPipe p(nType);
    p.m_vZDir = CGeomVector3d::kXAxis;
    p.m_vXDir = CGeomVector3d::kYAxis;
    p.m_strName = pszName;
    p.m_fDiameter = fDiameter;
    return p;
}

// Its mate, facing it, its Z turned from exactly opposite by the angle given (degrees) about Z.
CGeomConnPipe mateOf(const CGeomConnPipe& p, double fOffDegrees = 0.0)
{
    // Copying first gives the mate the same name, sizes and origin, so an unchanged mate differs
    // in direction and type alone.
    CGeomConnPipe m(p);
    // The type is reset so that the special type of a case sits on the calling joint and not on
    // both.
    m.m_nType = kPipeJointDefault;
    m.m_vZDir = -p.m_vZDir;
    m.m_vZDir.rotateBy(fOffDegrees * kDeg, CGeomVector3d::kZAxis);
    return m;
}

// The two pipe switches of the settings record; a copy of the whole record would alter it.
class SettingGuard
{
public:
    // Create it before a test writes either switch, because the values to restore are taken at
    // construction.
    SettingGuard()
        : m_tol(CGeomSetting::GetSetting()->m_fPipeAngleTol),
          m_second(CGeomSetting::GetSetting()->m_bPipeElevSecondDiameter)
    {}

private:
    StateGuard<double> m_tol;
    StateGuard<int> m_second;
};

// A pipe joint record of version 0 or 1 up to its type.
void putOldPipe(CMemoryFiler& f, int nVersion, int nType, double fSize)
{
    // The tokens must follow the reading order of the old layouts: version, frame, name, size or
    // sizes, length, type. The extra values of a type come after these and are added by the
    // caller.
    f.put(FilerTok::Char(nVersion));
    putAxis(f);
    f.put(FilerTok::String(L"J")).put(FilerTok::Double(fSize));
    // Version 1 alone stores a second size. It is one larger than the first, so a reader that
    // mixes them up is noticed.
    if (nVersion == 1) f.put(FilerTok::Double(fSize + 1));
    // The length is 7 in both old versions, and the type is a short here, where the current record
    // stores a char.
    f.put(FilerTok::Double(7)).put(FilerTok::Short(nType));
}

}  // namespace

TEST(GeomConnPipe, ConstructionAndAssignment)
{
    const CGeomConnPipe p(kPipeJointType5);
    EXPECT_EQ(kPipeJointType5, p.m_nType);
    EXPECT_TRUE(p.m_strName.IsEmpty());
    EXPECT_EQ(0.0, p.m_fDiameter + p.m_fDiameter2 + p.m_fLength + p.m_fDepth);

    CGeomConnPipe q = levelJoint(L"A", 4, kPipeJointType3);
    q.m_fDepth = 2;
    const CGeomAxis axis(CGeomPoint3d(1, 2, 3));
    // The name and depth checked below must survive this.
    q = axis;  // the frame only
    expectNear(CGeomPoint3d(1, 2, 3), q.m_ptOrigin);
    EXPECT_EQ(L"A", q.m_strName);
    EXPECT_EQ(2.0, q.m_fDepth);
    const CGeomConnPipe fromAxis(axis);
    EXPECT_EQ(0, fromAxis.m_nType);
    expectNear(CGeomPoint3d(1, 2, 3), fromAxis.m_ptOrigin);

    // Going through a reference makes this a true self-assignment. The name must not be lost while
    // the object copies onto itself.
    CGeomConnPipe& alias = q;
    q = alias;
    EXPECT_EQ(L"A", q.m_strName);
    // Unlike assignment from an axis, reset clears the pipe data and the frame together.
    q.reset();
    EXPECT_TRUE(q.m_strName.IsEmpty());
    EXPECT_EQ(0, q.m_nType);
    EXPECT_EQ(0.0, q.m_fDepth);
    expectNear(CGeomPoint3d::kOrigin, q.m_ptOrigin);
}

// The mate always has the same name, so the results show how the type judges names. A joint of
// type kPipeJointByName accepts equal names, while the default type reports a name mismatch as
// long as the connect table has no entry. A different diameter is reported on top of that.
TEST(GeomConnPipe, AttachSizesAndNames)
{
    ConnTablesGuard tables;
    SettingGuard setting;
    // With no angle allowance from the settings, the results depend on sizes and names alone.
    CGeomSetting::GetSetting()->m_fPipeAngleTol = 0.0;
    struct Case
    {
        _PIPEJOINTTYPE nType;
        double fOther;
        int nExpected;
    };
    const Case cases[] = {
        {kPipeJointDefault, 4, kNodeAttachName},
        {kPipeJointByName, 4, kNodeAttachOk},
        {kPipeJointDefault, 5, kNodeAttachSizeName},
        {kPipeJointByName, 5, kNodeAttachSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nType << " " << c.fOther);
        const CGeomConnPipe p = levelJoint(L"A", 4, c.nType);
        CGeomConnPipe m = mateOf(p);
        m.m_fDiameter = c.fOther;
        EXPECT_EQ(c.nExpected, p.TryAttach(m));
    }
    // Once the connect table holds a cell for this name, the default type attaches as well. The
    // earlier refusal came from the table and not from comparing the names.
    setTableKeys(CGeomConnPipe::g_matConnect, {L"A"}, pipeCell(1));
    EXPECT_EQ(kNodeAttachOk, levelJoint(L"A", 4).TryAttach(mateOf(levelJoint(L"A", 4))));
}

TEST(GeomConnPipe, AttachAngleToleranceFromTheSettings)
{
    ConnTablesGuard tables;
    SettingGuard setting;
    const CGeomConnPipe p = levelJoint(L"A", 4, kPipeJointByName);
    struct Case
    {
        double fTolDegrees, fOffDegrees;
        int nExpected;
    };
    // A positive setting is the limit in degrees: with 2.0 an offset of 1.5 attaches and 2.5 does
    // not. With 0 a fixed limit remains, somewhere between 0.5e-6 and 2e-6 radians. The division
    // by kDeg turns these radians into the degrees that mateOf expects.
    const Case cases[] = {
        {2.0, 1.5, kNodeAttachOk},
        {2.0, 2.5, kNodeAttachDirection},
        {0.0, 1.5, kNodeAttachDirection},
        {0.0, 0.5e-6 / kDeg, kNodeAttachOk},
        {0.0, 2e-6 / kDeg, kNodeAttachDirection},
        // A negative setting allows no less than the fixed tolerance.
        {-3.0, 0.5e-6 / kDeg, kNodeAttachOk},
        {-3.0, 1.0, kNodeAttachDirection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fTolDegrees << " " << c.fOffDegrees);
        // The same joint is used throughout, so a change of the setting has to take effect at the
        // next TryAttach.
        CGeomSetting::GetSetting()->m_fPipeAngleTol = c.fTolDegrees;
        EXPECT_EQ(c.nExpected, p.TryAttach(mateOf(p, c.fOffDegrees)));
    }
}

TEST(GeomConnPipe, AttachDistanceInDrawingUnitsWhateverTheScale)
{
    ConnTablesGuard tables;
    MeasureGuard measure;
    const CGeomConnPipe p = levelJoint(L"A", 4, kPipeJointByName);
    for (VrexDb::LengthValue nUnit :
         {VrexDb::kLengthInches, VrexDb::kLengthMillimeters, VrexDb::kLengthFeet}) {
        SCOPED_TRACE(nUnit);
        // Each unit is pushed and popped within its own pass, so the part after the loop runs in
        // the unit the test started with.
        CGeomMeasure::PushLength(nUnit);
        CGeomConnPipe m = mateOf(p);
        // A gap of 1e-5 is too wide and 5e-7 is close enough in every unit. Converting first would
        // break this: 1e-5 millimetres is about 3.9e-7 inches, less than the gap that attaches.
        m.m_ptOrigin = CGeomPoint3d(0, 1e-5, 0);
        EXPECT_EQ(kNodeAttachApart, p.TryAttach(m));
        m.m_ptOrigin = CGeomPoint3d(0, 5e-7, 0);
        EXPECT_EQ(kNodeAttachOk, p.TryAttach(m));
        CGeomMeasure::PopLength();
    }
    // The end points meet, not the origins.
    CGeomConnPipe q = p;
    // This end lies at 0 + 2 = 2 along X. The mate starts at 4 and points back by 2, so its end is
    // at 2 as well, although the origins are 4 apart.
    q.m_fLength = 2;
    CGeomConnPipe m = mateOf(p);
    m.m_ptOrigin = CGeomPoint3d(4, 0, 0);
    m.m_fLength = 2;
    EXPECT_EQ(kNodeAttachOk, q.TryAttach(m));
}

// Top and bottom lie half a diameter from the centre line, and they exist only while the pipe is
// level within the angle tolerance.
TEST(GeomConnPipe, ElevationsOfALevelPipe)
{
    SettingGuard setting;
    MeasureGuard measure;
    CGeomSetting::GetSetting()->m_fPipeAngleTol = 1.0;
    // With the switch off the first diameter counts: 10 + 4 / 2 = 12 and 10 - 4 / 2 = 8.
    CGeomSetting::GetSetting()->m_bPipeElevSecondDiameter = 0;
    CGeomConnPipe p = levelJoint(L"A", 4);
    p.m_fDiameter2 = 6;
    p.m_ptOrigin = CGeomPoint3d(0, 0, 10);
    double f = -1;
    EXPECT_EQ(1, p.getElevation(kElevationTop, f));
    EXPECT_DOUBLE_EQ(12.0, f);
    EXPECT_EQ(1, p.getElevation(kElevationBottom, f));
    EXPECT_DOUBLE_EQ(8.0, f);
    EXPECT_EQ(1, p.getElevation(kElevationCentre, f));
    EXPECT_DOUBLE_EQ(10.0, f);
    // With the switch on the second diameter counts instead: 10 + 6 / 2 = 13.
    CGeomSetting::GetSetting()->m_bPipeElevSecondDiameter = 1;
    EXPECT_EQ(1, p.getElevation(kElevationTop, f));
    EXPECT_DOUBLE_EQ(13.0, f);

    // Drawing coordinates come back in the internal unit.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // 254 millimetres are 10 in the internal unit, the height used before.
    p.m_ptOrigin = CGeomPoint3d(0, 0, 254);
    EXPECT_EQ(1, p.getElevation(kElevationCentre, f));
    EXPECT_DOUBLE_EQ(10.0, f);
    CGeomMeasure::PopLength();

    // Tilted within the tolerance still has a top; beyond it, or vertical, none.
    p.m_vZDir = CGeomVector3d(std::cos(0.5 * kDeg), 0, std::sin(0.5 * kDeg));
    EXPECT_EQ(1, p.getElevation(kElevationTop, f));
    // The output is reset so that the refusals that follow can be seen to leave it alone.
    f = -1;
    // 1.5 degrees exceeds the tolerance of 1.0 set at the start, while the 0.5 degrees above
    // stayed within it.
    p.m_vZDir = CGeomVector3d(std::cos(1.5 * kDeg), 0, std::sin(1.5 * kDeg));
    EXPECT_EQ(0, p.getElevation(kElevationBottom, f));
    p.m_vZDir = CGeomVector3d::kZAxis;
    EXPECT_EQ(0, p.getElevation(kElevationTop, f));
    EXPECT_EQ(-1.0, f);
    EXPECT_EQ(0, p.getElevation(static_cast<_ELEVATIONTYPE>(5), f));
    EXPECT_EQ(-1.0, f);
}

// In the default frame a hold point sits half a diameter from the axis along X and Y. The last
// argument asks for the move back along Z by the depth, which types 3, 5 and 7 alone carry out.
TEST(GeomConnPipe, SnapPointsMoveBackByTheDepthForTypesThreeFiveAndSeven)
{
    MeasureGuard measure;
    const int types[] = {3, 4, 5, 6, 7, 12};
    for (int nType : types) {
        SCOPED_TRACE(nType);
        // Every type gets the same depth of 3, so a zero in the result means that the depth was
        // ignored and not that it was missing.
        CGeomConnPipe p(static_cast<_PIPEJOINTTYPE>(nType));
        p.m_fDiameter = 4;
        p.m_fDepth = 3;
        p.m_fLength = 10;  // snap points start at the origin, not the end
        const bool bDeep = nType == 3 || nType == 5 || nType == 7;
        expectNear(CGeomPoint3d(-2, 2, bDeep ? -3 : 0), p.getSnapPoint(kHoldHMinus, kHoldVPlus, 1));
        // With the last argument 0, even the deep types stay in the plane of the origin.
        expectNear(CGeomPoint3d(2, -2, 0), p.getSnapPoint(kHoldHPlus, kHoldVMinus, 0));
        expectNear(CGeomPoint3d(0, 0, 0), p.getSnapPoint(kHoldHCentre, kHoldVCentre, 0));
    }
    CGeomConnPipe p(kPipeJointType3);
    p.m_fDiameter = 4;
    p.m_fDepth = 3;
    // Half the diameter and the depth are converted to drawing units: 2 · 25.4 = 50.8 and 3 · 25.4
    // = 76.2.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    expectNear(CGeomPoint3d(50.8, 0, -76.2), p.getSnapPoint(kHoldHPlus, kHoldVCentre, 1), 1e-9);
}

TEST(GeomConnPipe, ReverseKeepsTheEndAndRotateTurnsAboutIt)
{
    CGeomConnPipe p = levelJoint(L"A", 4);
    p.m_fLength = 3;
    // The end is kept before reversing, since it is the fixed point that both operations are
    // measured against.
    const CGeomPoint3d end = p.getEnd();
    expectNear(CGeomPoint3d(3, 0, 0), end);
    p.reverse();
    expectNear(end, p.getEnd());
    // The origin moves to the other side of the end: from 0, past the end at 3, to 6. Z and X both
    // change sign, so the frame makes a half turn and stays right-handed.
    expectNear(CGeomPoint3d(6, 0, 0), p.m_ptOrigin);
    expectNear(-CGeomVector3d::kXAxis, p.m_vZDir);
    expectNear(-CGeomVector3d::kYAxis, p.m_vXDir);

    // The turn is about the joint's own Z, now -X, on which both origin and end lie, so neither
    // moves. X goes from -Y to +Z in a quarter turn.
    p.rotate(GeomConst::kPi / 2.0);
    expectNear(end, p.getEnd(), 1e-12);
    expectNear(CGeomPoint3d(6, 0, 0), p.m_ptOrigin, 1e-12);
    expectNear(CGeomVector3d::kZAxis, p.m_vXDir, 1e-12);
}

// The two matrices differ in how the joints finish: AlignMatrix leaves both Z directions equal,
// ConnectMatrix leaves them opposed, as a mate must be.
TEST(GeomConnPipe, AlignAndConnectMatrices)
{
    CGeomConnPipe a = levelJoint(L"A", 4);
    a.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    // The length moves the end of this joint to (2, 2, 3), so a matrix that matched origins
    // instead of ends would fail.
    a.m_fLength = 1;
    CGeomConnPipe b(kPipeJointDefault);
    b.m_ptOrigin = CGeomPoint3d(10, 0, 0);
    b.m_vZDir = CGeomVector3d::kYAxis;
    b.m_vXDir = CGeomVector3d::kZAxis;

    CGeomConnPipe moved = a;
    moved.transformBy(a.AlignMatrix(b));
    expectNear(b.getEnd(), moved.getEnd(), 1e-12);
    expectNear(b.m_vZDir, moved.m_vZDir, 1e-12);

    // An axis in the end frame of b: its origin 2 along b's Z, turned as b itself.
    const CGeomAxis local(CGeomPoint3d(0, 0, 2));
    // The copy starts again from the unmoved joint, because transformBy changed it and the matrix
    // is computed for the original position.
    moved = a;
    moved.transformBy(a.ConnectMatrix(b, local));
    // The end of b is its origin (10, 0, 0), as its length is 0. Two along its Z, which is +Y,
    // gives (10, 2, 0).
    expectNear(b.getEnd() + b.m_vZDir * 2.0, moved.getEnd(), 1e-12);
    expectNear(-b.m_vZDir, moved.m_vZDir, 1e-12);
    expectNear(-b.m_vXDir, moved.m_vXDir, 1e-12);
}

TEST(GeomConnPipe, AxisForSnapTurnsTheWorldFrameTowardsTheDirection)
{
    CGeomConnPipe p(kPipeJointDefault);
    // The length of the direction does not matter: (0, 0, 3) already points along Z, so the world
    // frame comes back unturned.
    const CGeomAxis same = p.GetAxisForSnap(CGeomVector3d(0, 0, 3));
    EXPECT_TRUE(same == CGeomAxis());
    // The exactly opposite direction also returns the world frame unturned, so here the Z of the
    // result does not follow the direction.
    EXPECT_TRUE(p.GetAxisForSnap(CGeomVector3d(0, 0, -1)) == CGeomAxis());

    // In the default end frame the axis turns its Z onto the direction.
    expectNear(CGeomVector3d::kXAxis, p.GetAxisForSnap(CGeomVector3d::kXAxis).m_vZDir, 1e-12);
    // (1, 2, 2) has length 3, so v is (1/3, 2/3, 2/3), a direction lying along none of the axes.
    const CGeomVector3d v = CGeomVector3d(1, 2, 2).normal(1e-12);
    const CGeomAxis turned = p.GetAxisForSnap(v);
    expectNear(v, turned.m_vZDir, 1e-12);
    expectNear(CGeomPoint3d::kOrigin, turned.m_ptOrigin);

    // A placed end: the direction taken in world coordinates comes out in the end's own frame.
    CGeomConnPipe q = levelJoint(L"A", 4);
    q.m_ptOrigin = CGeomPoint3d(5, 5, 5);
    // World +Y is this joint's own X, so the result points along +X of the local frame. Its
    // position at (5, 5, 5) plays no part in the direction.
    const CGeomAxis a = q.GetAxisForSnap(CGeomVector3d::kYAxis);  // the end's X
    expectNear(CGeomVector3d::kXAxis, a.m_vZDir, 1e-12);
}

TEST(GeomConnPipe, RecordRoundTripAndLayout)
{
    CGeomConnPipe p = levelJoint(L"Weld", 4.5, kPipeJointType7);
    p.m_fDiameter2 = 5;
    p.m_fLength = 2;
    p.m_fDepth = 0.75;
    CMemoryFiler f;
    ASSERT_EQ(1, p.Save(&f));
    // The token order is the stored layout, which existing records depend on. The pipe version
    // comes first and the frame version second, then origin, X before Z, name, both diameters,
    // length, depth and the type as a char.
    EXPECT_TRUE(f.matches({FilerTok::Char(2), FilerTok::Char(2), FilerTok::Point3d(0, 0, 0),
                           FilerTok::Vector3d(0, 1, 0), FilerTok::Vector3d(1, 0, 0),
                           FilerTok::String(L"Weld"), FilerTok::Double(4.5), FilerTok::Double(5),
                           FilerTok::Double(2), FilerTok::Double(0.75), FilerTok::Char(7)}));
    f.rewind();
    // Starting from a different type shows that the stored 7 replaces it.
    CGeomConnPipe back(kPipeJointType3);
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(L"Weld", back.m_strName);
    EXPECT_EQ(4.5, back.m_fDiameter);
    EXPECT_EQ(5.0, back.m_fDiameter2);
    EXPECT_EQ(2.0, back.m_fLength);
    EXPECT_EQ(0.75, back.m_fDepth);
    EXPECT_EQ(7, back.m_nType);
    expectNear(CGeomVector3d::kXAxis, back.m_vZDir);
    expectEveryFilerCallFailure(p);
}

TEST(GeomConnPipe, OldRecordsReadTheExtraValuesOfTheirType)
{
    struct Case
    {
        int nVersion, nType;
        int nDoubles;  // extra doubles after the type; type 2 has an int among them
        double fDepth;
    };
    // The depth is found among the extra values that follow the type. Types without any, such as 0
    // and 12, end with depth 0.
    const Case cases[] = {
        {0, 0, 0, 0.0}, {0, 3, 1, 9.0}, {1, 4, 1, 9.0},  {1, 5, 1, 9.0}, {1, 6, 2, 9.0},
        {0, 7, 2, 9.0}, {1, 8, 2, 9.0}, {1, 10, 2, 9.0}, {1, 2, 5, 9.0}, {1, 12, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.nVersion << " type " << c.nType);
        CMemoryFiler f;
        putOldPipe(f, c.nVersion, c.nType, 2);
        // Type 2 is written apart because its depth is the second double and an int stands between
        // the third and the fourth. In the other types the depth comes first.
        if (c.nType == 2) {
            f.put(FilerTok::Double(1))
                .put(FilerTok::Double(9))
                .put(FilerTok::Double(1))
                .put(FilerTok::Int(4));
            f.put(FilerTok::Double(1)).put(FilerTok::Double(1));
        } else {
            // The 9 marks the value that must arrive as the depth; the ones are fillers that must
            // be read but not taken for it.
            for (int i = 0; i < c.nDoubles; ++i) f.put(FilerTok::Double(i == 0 ? 9 : 1));
        }
        // The object starts with another type, so the type compared below has to come from the
        // record.
        CGeomConnPipe p(kPipeJointType5);
        ASSERT_EQ(1, p.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(c.nType, p.m_nType);
        EXPECT_EQ(c.fDepth, p.m_fDepth);
        EXPECT_EQ(7.0, p.m_fLength);
        // Version 0 keeps a radius.
        EXPECT_EQ(c.nVersion == 0 ? 4.0 : 2.0, p.m_fDiameter);
        // Version 0 has no second size, so the 4 serves for both; version 1 brings its own, 2 + 1
        // = 3.
        EXPECT_EQ(c.nVersion == 0 ? 4.0 : 3.0, p.m_fDiameter2);
    }

    // A truncated extra block fails; an unknown version is refused.
    CMemoryFiler f;
    putOldPipe(f, 1, 2, 2);
    // The block stops just before the int that type 2 needs, after the depth has already been
    // passed.
    f.put(FilerTok::Double(1)).put(FilerTok::Double(9)).put(FilerTok::Double(1));
    CGeomConnPipe p;
    EXPECT_EQ(0, p.Open(&f));
    for (int nVersion : {3, -1}) {
        CMemoryFiler g;
        g.put(FilerTok::Char(nVersion));
        putAxis(g);
        EXPECT_EQ(0, p.Open(&g));
    }
}

TEST(GeomConnOlet, DefaultsAndCopies)
{
    const CGeomConnOlet o;
    EXPECT_EQ(-1, o.m_nPathConn);
    EXPECT_EQ(12.0, o.m_fPathPosition);
    EXPECT_EQ(0.0, o.m_fSettlerRotation);
    EXPECT_EQ(90.0, o.m_fOrientation);
    EXPECT_EQ(L"Shop", o.m_strMount);
    // A new outlet refers to no branch, yet the reference is already marked as a host one.
    EXPECT_TRUE(o.m_idBranch.m_bHost);
    EXPECT_TRUE(o.m_idBranch.isNull());
    EXPECT_EQ(0, o.m_nType);

    const CGeomConnPipe pipe = levelJoint(L"A", 4, kPipeJointType3);
    // Building from a pipe takes the pipe part and gives the outlet's own fields their defaults.
    CGeomConnOlet fromPipe(pipe);
    EXPECT_EQ(L"A", fromPipe.m_strName);
    EXPECT_EQ(3, fromPipe.m_nType);
    EXPECT_EQ(L"Shop", fromPipe.m_strMount);
    EXPECT_EQ(-1, fromPipe.m_nPathConn);

    fromPipe.m_strMount = L"Field";
    fromPipe.m_nPathConn = 2;
    CGeomConnOlet copy(fromPipe);
    EXPECT_EQ(L"Field", copy.m_strMount);
    // The mount and path connection set above must survive, because the source has no such fields.
    copy = CGeomConnPipe(kPipeJointType5);  // the pipe part only
    EXPECT_EQ(5, copy.m_nType);
    EXPECT_EQ(L"Field", copy.m_strMount);
    EXPECT_EQ(2, copy.m_nPathConn);

    // The count is asserted first, so a shorter table ends the test before index 10 is read.
    ASSERT_EQ(11, CGeomConnOlet::g_nVarName);
    EXPECT_STREQ(L"Mount", CGeomConnOlet::g_strVarName[0]);
    EXPECT_STREQ(L"TapSettlerRotation", CGeomConnOlet::g_strVarName[2]);
    EXPECT_STREQ(L"TapSettlerOutOutsetCenter", CGeomConnOlet::g_strVarName[10]);
}

TEST(GeomConnOlet, RecordsOfBothVersions)
{
    CGeomConnOlet o(levelJoint(L"A", 4, kPipeJointType3));
    o.m_idBranch = CGeomObjId(77);
    // A negative value other than the default -1 shows that the sign survives storage and that the
    // field was really read.
    o.m_nPathConn = -3;
    o.m_fPathPosition = 40;
    o.m_fSettlerRotation = 15;
    o.m_fOrientation = 45;
    o.m_strMount = L"Field";
    CMemoryFiler f;
    ASSERT_EQ(1, o.Save(&f));
    f.rewind();
    CGeomConnOlet back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(L"A", back.m_strName);
    EXPECT_EQ(77, back.m_idBranch.get());
    EXPECT_EQ(-3, back.m_nPathConn);
    EXPECT_EQ(40.0, back.m_fPathPosition);
    EXPECT_EQ(15.0, back.m_fSettlerRotation);
    EXPECT_EQ(45.0, back.m_fOrientation);
    EXPECT_EQ(L"Field", back.m_strMount);
    expectEveryFilerCallFailure(o);

    // Version 0 keeps the branch as an old object reference.
    CMemoryFiler old;
    old.put(FilerTok::Char(0));
    // The outlet record nests a complete pipe record after its own version, so Save can write that
    // part in the current pipe layout even inside an old outlet record.
    ASSERT_EQ(1, CGeomConnPipe(kPipeJointType4).Save(&old));
    // Reading must start at the outlet version again; the values put afterwards still land behind
    // the pipe record.
    old.rewind();
    // After the branch come the path connection, position 3, settler rotation 4, orientation 5 and
    // mount. The orientation of 5 checked below confirms that the doubles were taken in this
    // order.
    old.put(FilerTok::HostRef(12)).put(FilerTok::Char(1)).put(FilerTok::Double(3));
    old.put(FilerTok::Double(4)).put(FilerTok::Double(5)).put(FilerTok::String(L"Shop"));
    CGeomConnOlet fromOld;
    ASSERT_EQ(1, fromOld.Open(&old));
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(4, fromOld.m_nType);
    EXPECT_EQ(12, fromOld.m_idBranch.get());
    EXPECT_EQ(1, fromOld.m_nPathConn);
    EXPECT_EQ(5.0, fromOld.m_fOrientation);

    CMemoryFiler v2;
    v2.put(FilerTok::Char(2));
    EXPECT_EQ(0, fromOld.Open(&v2));
}
