// Multi-connectors and taps: the list record with an untrusted count, the tap record of every
// version with the side conversion of the first ones, and the tap kinds that file as plain taps.

#include <gtest/gtest.h>

#include "GeomConnMulti.h"
#include "GeomConnTap.h"
#include "GeomConnTapNode.h"
#include "GeomConnTapTrim.h"
#include "GeomConnTestUtil.h"
#include "GeomNodeType.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

#include <climits>

namespace {

// Checks that multi-connectors and taps survive copying, assignment and filing, and that records
// of older versions read into the current fields. The helpers build connectors or write old
// records token by token into a memory filer; a test then opens the record, checks that every
// token was consumed and compares the fields. Tests that read back what they saved must rewind the
// filer in between. The last test covers the tap kinds with extra members, whose records must
// equal that of a plain tap.
CGeomConnMulti twoEnds()
{
    CGeomConnMulti m;
    m.m_aConn.append(makeConn(kGeomNodeRect, 20, 10));
    m.m_aConn.append(makeConn(kGeomNodeRound, 8, 0));
    m.m_aConn[1].m_ptOrigin = CGeomPoint3d(0, 0, 5);
    return m;
}

// A tap record of version 0, 1 or 2: axis with X along +X, old reference, side, four parameters,
// then what the version adds.
void putFirstTap(CMemoryFiler& f, int nVersion, const wchar_t* pszSide, double fP3)
{
    // Only four parameters are written, so the fifth, m_fTapParam[4], must keep its default of 90
    // after reading. The third one varies because the side conversion changes it.
    f.put(FilerTok::Char(nVersion));
    putAxis(f, CGeomPoint3d(1, 2, 3));
    f.put(FilerTok::HostRef(42)).put(FilerTok::String(pszSide));
    f.put(FilerTok::Double(1)).put(FilerTok::Double(2)).put(FilerTok::Double(fP3)).put(FilerTok::Double(4));
}

// A tap record of version 3 to 10 after its version byte: connector, reference, side, parameters
// (four up to version 4) and mount.
void putConnTap(CMemoryFiler& f, int nVersion, const wchar_t* pszSide, double fP3)
{
    f.put(FilerTok::Char(nVersion));
    CGeomConnDuct conn = makeConn(kGeomNodeRect, 20, 10);
    // ASSERT_EQ returns only from this helper, not from the test that called it. After a failure
    // here the caller goes on with a record that stops short.
    ASSERT_EQ(1, conn.Save(&f));
    f.put(FilerTok::HostRef(42)).put(FilerTok::String(pszSide));
    f.put(FilerTok::Double(1)).put(FilerTok::Double(2)).put(FilerTok::Double(fP3)).put(FilerTok::Double(4));
    // Up to version 4 the mount follows the fourth parameter directly. Writing a fifth there would
    // put a number where the reader expects the mount string.
    if (nVersion >= 5) f.put(FilerTok::Double(5));
    f.put(FilerTok::String(L"Field"));
}

}  // namespace

// The valid indexes run from 0 to length - 1. With two ends, -1 and 2 both give null, and so does
// index 0 of an empty list, so callers must test the pointer before using it.
TEST(GeomConnMulti, ConnectorByIndex)
{
    const CGeomConnMulti empty;
    EXPECT_EQ(nullptr, empty.Connector(0));
    const CGeomConnMulti m = twoEnds();
    EXPECT_EQ(nullptr, m.Connector(-1));
    EXPECT_EQ(nullptr, m.Connector(2));
    ASSERT_NE(nullptr, m.Connector(1));
    EXPECT_EQ(kGeomNodeRound, m.Connector(1)->m_nShape);
}

TEST(GeomConnMulti, CopiesResetAndTransform)
{
    CGeomConnMulti m = twoEnds();
    CGeomConnMulti copy(m);
    // Changing the source after the copy shows that the two lists share no elements: the copy
    // still holds 20.
    m.m_aConn[0].m_fDimensionX = 99;
    EXPECT_EQ(20.0, copy.m_aConn[0].m_fDimensionX);
    CGeomConnMulti& alias = copy;
    // Self-assignment goes through a reference. An operator that emptied its list before copying
    // would leave 0 ends here instead of 2.
    copy = alias;
    ASSERT_EQ(2, copy.m_aConn.length());
    copy = CGeomConnMulti();
    EXPECT_EQ(0, copy.m_aConn.length());

    m.transformBy(CGeomMatrix3d::translation(CGeomVector3d(1, 0, 0)));
    expectNear(CGeomPoint3d(1, 0, 5), m.m_aConn[1].m_ptOrigin);
    m.reset();
    EXPECT_EQ(0, m.m_aConn.length());
    EXPECT_EQ(nullptr, m.Connector(0));
}

TEST(GeomConnMulti, RecordRoundTripAndFailures)
{
    const CGeomConnMulti m = twoEnds();
    CMemoryFiler f;
    ASSERT_EQ(1, m.Save(&f));
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(0));
    // Token 0 is the version byte and token 1 the number of ends; the connector records follow.
    EXPECT_EQ(2, f.token(1).n);
    f.rewind();
    CGeomConnMulti back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(2, back.m_aConn.length());
    EXPECT_EQ(8.0, back.m_aConn[1].m_fDimensionX);
    expectNear(CGeomPoint3d(0, 0, 5), back.m_aConn[1].m_ptOrigin);
    expectEveryFilerCallFailure(m);

    CMemoryFiler v1;
    // The record is otherwise complete, a count of 0 with no ends to follow, so the version byte 1
    // alone makes Open fail.
    v1.put(FilerTok::Char(1)).put(FilerTok::Int(0));
    EXPECT_EQ(0, back.Open(&v1));
}

TEST(GeomConnMulti, TheCountDoesNotSizeTheList)
{
    // A count far beyond the record: the one end present is read, then the read fails.
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::Int(INT_MAX));
    ASSERT_EQ(1, makeConn(kGeomNodeRect, 20, 10).Save(&f));
    CGeomConnMulti m = twoEnds();
    EXPECT_EQ(0, m.Open(&f));
    EXPECT_LE(m.m_aConn.length(), 1);
    // The allocated size is checked as well as the length. Reserving room for INT_MAX ends up
    // front would fail this even though only one end was read.
    EXPECT_LE(m.m_aConn.physicalLength(), 16);

    CMemoryFiler negative;
    negative.put(FilerTok::Char(0)).put(FilerTok::Int(-5));
    m = twoEnds();
    // A negative count reads as an empty list and is no failure. The two ends the object held
    // before are dropped.
    EXPECT_EQ(1, m.Open(&negative));
    EXPECT_EQ(0, m.m_aConn.length());
}

TEST(GeomConnTap, DefaultsAndConstruction)
{
    const CGeomConnTap t;
    const double expected[5] = {0, 12, 0, 90, 90};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], t.m_fTapParam[i]);
    EXPECT_EQ(L"Shop", t.m_strMount);
    EXPECT_TRUE(t.m_strSide.IsEmpty());
    EXPECT_TRUE(t.m_idBranch.m_bHost);
    EXPECT_EQ(0, t.m_bStartEnd);

    CGeomConnDuct conn = makeConn(kGeomNodeOval, 30, 10);
    // The start/end flag travels with a duct connector, whereas a tap made from a neck has it at
    // 0. The tap's own parameters start from their defaults in the duct case too.
    conn.m_bStartEnd = 1;
    const CGeomConnTap fromConn(conn);
    EXPECT_EQ(kGeomNodeOval, fromConn.m_nShape);
    EXPECT_EQ(L"W0", fromConn.m_strName[0]);
    EXPECT_EQ(1, fromConn.m_bStartEnd);
    EXPECT_EQ(90.0, fromConn.m_fTapParam[4]);

    CGeomConnNeck neck;
    neck.m_nShape = kGeomNodeRound;
    const CGeomConnTap fromNeck(neck);
    EXPECT_EQ(kGeomNodeRound, fromNeck.m_nShape);
    EXPECT_EQ(0, fromNeck.m_bStartEnd);

    CGeomConnTap tap = fromConn;
    tap.m_strSide = L"Left";
    tap = conn;  // the duct part only
    EXPECT_EQ(L"Left", tap.m_strSide);
    // Assigning a neck replaces the shape but leaves the wall names, so "W0" from the earlier duct
    // is still there.
    tap = neck;
    EXPECT_EQ(kGeomNodeRound, tap.m_nShape);
    EXPECT_EQ(L"W0", tap.m_strName[0]);
}

// Dimensions and the branch reference may differ and the taps still count as identical. Strings
// are compared with case, so "shop" differs from "Shop", and parameters are compared without a
// tolerance: a difference of 1e-10 is enough.
TEST(GeomConnTap, IsIdenticalComparesSideParametersAndMountOnly)
{
    CGeomConnTap a;
    a.m_strSide = L"In";
    CGeomConnTap b(a);
    b.m_fDimensionX = 40;
    b.m_idBranch = CGeomObjId(9);
    EXPECT_EQ(1, a.IsIdentical(b));
    b.m_strMount = L"shop";
    EXPECT_EQ(0, a.IsIdentical(b));
    b = a;
    b.m_strSide = L"in";
    EXPECT_EQ(0, a.IsIdentical(b));
    b = a;
    b.m_fTapParam[4] = 90.0000000001;
    EXPECT_EQ(0, a.IsIdentical(b));
}

TEST(GeomConnTap, RecordRoundTripAndFailures)
{
    CGeomConnTap t(makeConn(kGeomNodeRect, 20, 10));
    t.m_idBranch = CGeomObjId(7);
    t.m_strSide = L"Out";
    // The parameters become 1, 11, 21, 31 and 41, all different, so two values swapped in the
    // record would show.
    for (int i = 0; i < 5; ++i) t.m_fTapParam[i] = 10.0 * i + 1;
    t.m_strMount = L"Field";
    CMemoryFiler f;
    ASSERT_EQ(1, t.Save(&f));
    EXPECT_EQ(11, f.token(0).n);
    f.rewind();
    CGeomConnTap back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.IsIdentical(t));
    // IsIdentical ignores the branch and the duct part, so these need checks of their own.
    EXPECT_EQ(7, back.m_idBranch.get());
    EXPECT_EQ(20.0, back.m_fDimensionX);
    expectNear(CGeomVector3d::kXAxis, back.m_vXDir);  // no conversion for the current version
    expectEveryFilerCallFailure(t);
}

// For a side other than "In", in whatever case, versions 0 to 2 turn the X direction round and add
// 180 to the third parameter. Whole turns are then taken off or added until the value lies in 0 to
// 360, both ends allowed: 270 gives 450, then 90; 180 gives 360 and stays; -200 gives -20, then
// 340; 1000 gives 1180, then 100. An "In" side leaves both the direction and the parameter alone.
TEST(GeomConnTap, FirstVersionsConvertTheSide)
{
    struct Case
    {
        const wchar_t* pszSide;
        double fP3;
        double fExpected;
        bool bTurned;
    };
    const Case cases[] = {
        {L"Out", 270, 90, true},   {L"in", 270, 270, false},   {L"IN", 10, 10, false},
        {L"", 180, 360, true},     {L"Left", -200, 340, true}, {L"Left", -180, 0, true},
        {L"Left", 900, 360, true}, {L"Left", 1000, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszSide << " " << c.fP3);
        CMemoryFiler f;
        putFirstTap(f, 2, c.pszSide, c.fP3);
        f.put(FilerTok::String(L"Field"));
        CGeomConnTap t;
        ASSERT_EQ(1, t.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(c.fExpected, t.m_fTapParam[2]);
        expectNear(c.bTurned ? -CGeomVector3d::kXAxis : CGeomVector3d::kXAxis, t.m_vXDir);
        // Only X is reversed. Z and the origin stay as filed.
        expectNear(CGeomVector3d::kZAxis, t.m_vZDir);
        expectNear(CGeomPoint3d(1, 2, 3), t.m_ptOrigin);
        EXPECT_EQ(c.pszSide, t.m_strSide);  // the side itself stays as read
        EXPECT_EQ(42, t.m_idBranch.get());
        EXPECT_EQ(L"Field", t.m_strMount);
        EXPECT_EQ(90.0, t.m_fTapParam[4]);
    }
}

// Version 1 files the mount as a byte, where 0 means "Shop" and 7 reads as "Field". Version 0
// files no mount, and a new tap then ends with "Shop".
TEST(GeomConnTap, VersionsZeroAndOneMount)
{
    for (int nByte : {7, 0}) {
        CMemoryFiler f;
        putFirstTap(f, 1, L"In", 5);
        f.put(FilerTok::Char(nByte));
        CGeomConnTap t;
        // Starting from a mount that is neither result shows that the byte 0 really sets "Shop"
        // and does not just leave the default in place.
        t.m_strMount = L"x";
        ASSERT_EQ(1, t.Open(&f));
        EXPECT_EQ(nByte ? L"Field" : L"Shop", t.m_strMount);
    }
    CMemoryFiler f;
    putFirstTap(f, 0, L"In", 5);
    CGeomConnTap t;
    ASSERT_EQ(1, t.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(L"Shop", t.m_strMount);
    EXPECT_EQ(4.0, t.m_fTapParam[3]);
}

TEST(GeomConnTap, LaterVersionsAndTheirTrailingValues)
{
    struct Case
    {
        int nVersion;
        int nTrailing;
        bool bTurned;
    };
    // Version 3 is the last one that converts the side. Versions 6, 7 and 9 carry one or two
    // numbers after the mount, which must be read past without reaching a field; otherwise atEnd
    // fails or 99 shows up.
    const Case cases[] = {{3, 0, true},  {4, 0, false}, {5, 0, false}, {6, 1, false},
                          {7, 2, false}, {8, 0, false}, {9, 2, false}, {10, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CMemoryFiler f;
        putConnTap(f, c.nVersion, L"Out", 270);
        for (int i = 0; i < c.nTrailing; ++i) f.put(FilerTok::Double(99));
        CGeomConnTap t;
        ASSERT_EQ(1, t.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(20.0, t.m_fDimensionX);
        EXPECT_EQ(c.bTurned ? 90.0 : 270.0, t.m_fTapParam[2]);
        expectNear(c.bTurned ? -CGeomVector3d::kXAxis : CGeomVector3d::kXAxis, t.m_vXDir);
        // Versions 3 and 4 hold four parameters, so the fifth keeps its default of 90.
        EXPECT_EQ(c.nVersion >= 5 ? 5.0 : 90.0, t.m_fTapParam[4]);
        EXPECT_EQ(L"Field", t.m_strMount);
        EXPECT_EQ(42, t.m_idBranch.get());
    }

    // Version 10 with a reference that is not the host's reads a plain value.
    CMemoryFiler f;
    f.put(FilerTok::Char(10));
    ASSERT_EQ(1, makeConn(kGeomNodeRect, 20, 10).Save(&f));
    f.put(FilerTok::Int64(31)).put(FilerTok::String(L"In"));
    for (int i = 0; i < 5; ++i) f.put(FilerTok::Double(i));
    f.put(FilerTok::String(L"Shop"));
    CGeomConnTap t;
    // The flag has to be cleared before Open, since a new tap expects a host reference and this
    // record holds a 64-bit integer in that place.
    t.m_idBranch.m_bHost = false;
    ASSERT_EQ(1, t.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(31, t.m_idBranch.get());

    // 12 is the first number past the current version 11, and -1 lies below the first version.
    for (int nVersion : {12, 200, -1}) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler bad;
        bad.put(FilerTok::Char(nVersion));
        EXPECT_EQ(0, t.Open(&bad));
    }
}

TEST(GeomConnTap, NodeAndTrimFileAsPlainTaps)
{
    CGeomConnTap tap(makeConn(kGeomNodeRect, 20, 10));
    tap.m_strSide = L"In";
    CGeomConnTapTrim trim(tap);
    EXPECT_EQ(L"In", trim.m_strSide);
    EXPECT_EQ(0, trim.m_nTrim);
    ASSERT_NE(nullptr, trim.m_pTrimVars);
    // These trim values are set so that the comparison below means something: none of them may
    // reach the record.
    trim.m_fTrim[1] = 3;
    trim.m_nTrim = 2;
    trim.m_pTrimVars->AddVariable(CGeomVariable(L"Cut", 1.5));

    CMemoryFiler asTap, asTrim;
    ASSERT_EQ(1, tap.Save(&asTap));
    ASSERT_EQ(1, trim.Save(&asTrim));
    EXPECT_TRUE(asTrim.matches(asTap));
    asTrim.rewind();
    CGeomConnTap back;
    ASSERT_EQ(1, back.Open(&asTrim));
    EXPECT_EQ(1, back.IsIdentical(tap));

    // Copies keep their own scope.
    CGeomConnTapTrim copy(trim);
    // Remembering the pointer lets the test tell assignment from construction. Assigning must
    // refill the scope the copy already has, not exchange it for another.
    CGeomVarScope* pOwn = copy.m_pTrimVars;
    EXPECT_EQ(1, copy.m_pTrimVars->Size());
    EXPECT_NE(trim.m_pTrimVars, copy.m_pTrimVars);
    CGeomConnTapTrim other;
    copy = other;
    EXPECT_EQ(pOwn, copy.m_pTrimVars);
    EXPECT_EQ(0, copy.m_pTrimVars->Size());
    EXPECT_EQ(0.0, copy.m_fTrim[1]);
    copy = trim;
    // The cast selects the assignment from a plain tap. The trim count of 2 and the variables
    // taken over from trim in the line before therefore stay.
    copy = static_cast<const CGeomConnTap&>(other);  // the tap part only
    EXPECT_EQ(2, copy.m_nTrim);
    CGeomConnTapTrim& alias = copy;
    copy = alias;
    // The one variable must survive self-assignment; clearing the scope before copying into it
    // would leave 0.
    EXPECT_EQ(1, copy.m_pTrimVars->Size());

    CGeomConnTapNode node(tap);
    node.m_idNode = CGeomObjId(5);
    CGeomConnTapNode nodeCopy(node);
    EXPECT_EQ(5, nodeCopy.m_idNode.get());
    // A plain tap has no node id to give, so the 5 stays.
    nodeCopy = tap;
    EXPECT_EQ(5, nodeCopy.m_idNode.get());
    CMemoryFiler asNode;
    ASSERT_EQ(1, node.Save(&asNode));
    asTap.rewind();
    EXPECT_TRUE(asNode.matches(asTap));
}
