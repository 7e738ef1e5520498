// Connector name compatibility: the fallback rules with empty tables, the table of the end's own
// shape, compatible and complement names, and the pipe joint rules.

#include <gtest/gtest.h>

#include "GeomConnDuct.h"
#include "GeomConnPipe.h"
#include "GeomConnTestUtil.h"
#include "GeomNodeType.h"

namespace {

CGeomConnDuct named(int nShape, const wchar_t* pszName)
{
    CGeomConnDuct c = makeConn(nShape, 20, 10);
    c.m_strName[0] = pszName;
    return c;
}

CGeomConnPipe pipeNamed(const wchar_t* pszName, _PIPEJOINTTYPE nType = kPipeJointDefault)
{
    CGeomConnPipe p(nType);
    p.m_strName = pszName;
    return p;
}

}  // namespace

TEST(GeomConnCompat, EmptyTablesFitEqualNamesAndTheExactNoCheckWord)
{
    ConnTablesGuard guard;
    struct Case
    {
        int nShape;
        const wchar_t* pszOwn;
        const wchar_t* pszOther;
        int nExpected;
    };
    const Case cases[] = {
        {kGeomNodeRect, L"A", L"a", 1},
        {kGeomNodeRect, L"A", L"B", 0},
        {kGeomNodeRound, L"A", L"DoNotCheckName", 1},
        {kGeomNodeRound, L"A", L"donotcheckname", 0},
        {kGeomNodeOval, L"DoNotCheckName", L"X", 1},
        {kGeomNodeOval, L"", L"", 1},
        {kGeomNodeRect, L"", L"A", 0},
        // No table for an unknown shape: even equal names do not fit.
        {kGeomNodeNone, L"A", L"A", 0},
        {kGeomNodeNone, L"A", L"DoNotCheckName", 1},
        {7, L"DoNotCheckName", L"A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nShape << " " << c.pszOwn << " / " << c.pszOther);
        EXPECT_EQ(c.nExpected, named(c.nShape, c.pszOwn).CheckCompatible(c.pszOther, 0));
    }
}

TEST(GeomConnCompat, TheCellOfTheEndsOwnShapeDecides)
{
    ConnTablesGuard guard;
    setTableKeys(CGeomConnDuct::g_matConnectRect, {L"A", L"B", L"C"}, fitCell(0));
    CGeomConnDuct::g_matConnectRect.SetCell(L"a", L"B", fitCell(3));
    CGeomConnDuct::g_matConnectRect.SetCell(L"A", L"A", fitCell(0));

    EXPECT_EQ(3, named(kGeomNodeRect, L"A").CheckCompatible(L"b", 0));
    EXPECT_EQ(3, named(kGeomNodeRect, L"B").CheckCompatible(L"A", 0));
    EXPECT_EQ(0, named(kGeomNodeRect, L"A").CheckCompatible(L"C", 0));
    // A cell without a link still lets equal names fit.
    EXPECT_EQ(1, named(kGeomNodeRect, L"A").CheckCompatible(L"a", 0));
    // A round end does not read the rectangular table.
    EXPECT_EQ(0, named(kGeomNodeRound, L"A").CheckCompatible(L"B", 0));

    // The wall chooses the name; an index out of range reads as the inner wall.
    CGeomConnDuct c = named(kGeomNodeRect, L"C");
    c.m_strName[1] = L"A";
    EXPECT_EQ(3, c.CheckCompatible(L"B", 1));
    EXPECT_EQ(0, c.CheckCompatible(L"B", 0));
    EXPECT_EQ(0, c.CheckCompatible(L"B", 5));
}

TEST(GeomConnCompat, CompatibleNamePrefersTheLastPreferredPartner)
{
    ConnTablesGuard guard;
    CGeomFitConnMatrix& t = CGeomConnDuct::g_matConnectRound;
    const CGeomConnDuct k0 = named(kGeomNodeRound, L"k0");

    setTableKeys(t, {L"K0", L"K1", L"K2"}, fitCell(0));
    t.SetCell(L"K0", L"K1", fitCell(1, 1));
    t.SetCell(L"K0", L"K2", fitCell(1, 1));
    t.SetCell(L"K0", L"K0", fitCell(1));
    EXPECT_EQ(L"K2", k0.CompatibleName(0));

    t.SetCell(L"K0", L"K1", fitCell(1));
    t.SetCell(L"K0", L"K2", fitCell(1));
    EXPECT_EQ(L"K0", k0.CompatibleName(0));  // the key itself, first in table order
    t.SetCell(L"K0", L"K0", fitCell(0));
    EXPECT_EQ(L"K1", k0.CompatibleName(0));

    // A name the table does not know, or a key without partners, stays as it is.
    EXPECT_EQ(L"Z", named(kGeomNodeRound, L"Z").CompatibleName(0));
    t.SetCell(L"K0", L"K1", fitCell(0));
    t.SetCell(L"K0", L"K2", fitCell(0));
    EXPECT_EQ(L"k0", k0.CompatibleName(0));
}

TEST(GeomConnCompat, ComplementNameComesFromTheComplementTableForRectangularEndsOnly)
{
    ConnTablesGuard guard;
    tagPOINT none = {0, 0};
    setTableKeys(CGeomConnDuct::g_matComplementRect, {L"S", L"T", L"U"}, none);
    CGeomConnDuct::g_matComplementRect.SetCell(L"S", L"U", tagPOINT{1, 0});
    CGeomConnDuct::g_matComplementRect.SetCell(L"S", L"T", tagPOINT{0, 5});  // y is not read
    setTableKeys(CGeomConnDuct::g_matConnectRound, {L"S", L"R"}, fitCell(0));
    CGeomConnDuct::g_matConnectRound.SetCell(L"S", L"R", fitCell(1));

    EXPECT_EQ(L"U", named(kGeomNodeRect, L"s").ComplementName(0));
    EXPECT_EQ(L"S", named(kGeomNodeRect, L"U").ComplementName(0));
    EXPECT_EQ(L"T", named(kGeomNodeRect, L"T").ComplementName(0));
    EXPECT_EQ(L"Q", named(kGeomNodeRect, L"Q").ComplementName(0));

    // A round end presents its compatible name.
    const CGeomConnDuct round = named(kGeomNodeRound, L"S");
    EXPECT_EQ(L"R", round.ComplementName(0));
    EXPECT_EQ(round.CompatibleName(0), round.ComplementName(0));
    // Shape 0: its own name from both.
    EXPECT_EQ(L"S", named(kGeomNodeNone, L"S").CompatibleName(0));
    EXPECT_EQ(L"S", named(kGeomNodeNone, L"S").ComplementName(0));
}

TEST(GeomConnCompat, SwapToComplementRenamesBothWalls)
{
    ConnTablesGuard guard;
    setTableKeys(CGeomConnDuct::g_matComplementRect, {L"S", L"U", L"V", L"W"}, tagPOINT{0, 0});
    CGeomConnDuct::g_matComplementRect.SetCell(L"S", L"U", tagPOINT{1, 0});
    CGeomConnDuct::g_matComplementRect.SetCell(L"V", L"W", tagPOINT{1, 0});
    CGeomConnDuct c = named(kGeomNodeRect, L"S");
    c.m_strName[1] = L"W";
    EXPECT_EQ(1, c.swapToComplement());
    EXPECT_EQ(10.0, c.m_fDimensionX);
    EXPECT_EQ(L"U", c.m_strName[0]);
    EXPECT_EQ(L"V", c.m_strName[1]);
}

TEST(GeomConnCompat, PipeJointsFitOnlyAsTheTableSaysExceptByNameJoints)
{
    ConnTablesGuard guard;
    EXPECT_EQ(0, pipeNamed(L"X").CheckCompatible(L"X"));
    EXPECT_EQ(0, pipeNamed(L"", kPipeJointByName).CheckCompatible(L""));
    EXPECT_EQ(1, pipeNamed(L"X", kPipeJointByName).CheckCompatible(L"x"));

    setTableKeys(CGeomConnPipe::g_matConnect, {L"X", L"Y"}, pipeCell(0));
    CGeomConnPipe::g_matConnect.SetCell(L"X", L"Y", pipeCell(2));
    EXPECT_EQ(2, pipeNamed(L"x").CheckCompatible(L"Y"));
    EXPECT_EQ(0, pipeNamed(L"X").CheckCompatible(L"X"));  // a cell without a link
    EXPECT_EQ(0, pipeNamed(L"X", kPipeJointByName).CheckCompatible(L"Y"));
}

TEST(GeomConnCompat, GetCompatiblesListsThePreferredNameThenLinksThenOnRequest)
{
    ConnTablesGuard guard;
    CGeomPipeJointMatrix& t = CGeomConnPipe::g_matConnect;
    setTableKeys(t, {L"A", L"B", L"C", L"D", L"E", L"F"}, pipeCell(0));
    t.SetCell(L"A", L"B", pipeCell(2));
    t.SetCell(L"A", L"C", pipeCell(1));
    t.SetCell(L"A", L"D", pipeCell(1, 1));
    t.SetCell(L"A", L"E", pipeCell(1));
    t.SetCell(L"A", L"F", pipeCell(2, 1));  // preferred but only on request

    CStringArray out;
    EXPECT_EQ(1, CGeomConnPipe::GetCompatibles(L"a", out, 0));
    ASSERT_EQ(3, out.GetSize());
    EXPECT_EQ(L"D", out[0]);
    EXPECT_EQ(L"C", out[1]);
    EXPECT_EQ(L"E", out[2]);

    out.RemoveAll();
    EXPECT_EQ(1, pipeNamed(L"A").GetCompatibles(out, 1));
    ASSERT_EQ(4, out.GetSize());
    EXPECT_EQ(L"F", out[0]);  // the later preferred cell replaces D, which is dropped
    EXPECT_EQ(L"C", out[1]);
    EXPECT_EQ(L"E", out[2]);
    EXPECT_EQ(L"B", out[3]);

    // An unknown name leaves the array as it was; a known one without partners answers by what
    // the array holds.
    out.RemoveAll();
    out.Add(L"kept");
    EXPECT_EQ(0, CGeomConnPipe::GetCompatibles(L"Q", out, 1));
    EXPECT_EQ(1, out.GetSize());
    EXPECT_EQ(1, CGeomConnPipe::GetCompatibles(L"B", out, 0));
    out.RemoveAll();
    EXPECT_EQ(0, CGeomConnPipe::GetCompatibles(L"B", out, 0));
    EXPECT_EQ(0, CGeomConnPipe::GetCompatibles(nullptr, out, 1));

    // A by-name joint offers its own name whatever the table holds.
    out.RemoveAll();
    EXPECT_EQ(1, pipeNamed(L"Q", kPipeJointByName).GetCompatibles(out, 0));
    ASSERT_EQ(1, out.GetSize());
    EXPECT_EQ(L"Q", out[0]);
}
