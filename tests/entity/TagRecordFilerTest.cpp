// Tag cells and tag contents as a drawing keeps them: written through the host's DWG and DXF
// filers and read back.

#include <gtest/gtest.h>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagGen.h"
#include "GeomSketchFieldRep.h"
#include "GeomSketchFieldTag.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Saves the record into the host filer, reads it back into a new object and answers it.
template <class T, class HostFiler>
T throughHost(const T& record)
{
    HostFiler host;
    CVrexFiler out(&host);
    // EXPECT is used here because gtest's fatal ASSERT checks need a function that returns void,
    // and this one returns the record. A failed save is therefore reported and the read still
    // runs.
    EXPECT_EQ(1, record.Save(&out));
    // The same host filer is written and then read, so it has to go back to its start before the
    // second CVrexFiler reads from it.
    host.rewind();
    CVrexFiler in(&host);
    T back;
    EXPECT_EQ(1, back.Open(&in));
    return back;
}

CGeomSketchCmd cmd(int kind, const wchar_t* name, const wchar_t* text)
{
    CGeomSketchCmd c;
    c.m_nKind = kind;
    c.m_strName = name;
    c.m_strText = text;
    return c;
}

// Only the filer type differs between the two tests, so DWG and DXF must keep exactly the same
// values. The length checks are fatal because the lines after them index into the lists.
template <class HostFiler>
void expectTagRecordsSurvive()
{
    CGeomSketchFieldTag cell;
    cell.m_text.m_strText = L"\u0416 120";
    cell.m_text.m_font.m_strFace = L"Arial";
    cell.m_rcCell = {0, 2, 1, 3};
    // Bits are set in both the highest and the lowest byte, so a value cut to fewer than four
    // bytes would not compare equal.
    cell.SetBorders(0x01000001);
    cell.m_cAlign = 2;
    cell.m_ptSecond.set(10, -4);
    cell.m_ptText.set(1, -1);
    // 200 does not fit a signed byte, which would give it back as -56.
    cell.m_cByteB = 200;
    cell.m_nFlag1 = 1;
    cell.AddCommand(cmd(CGeomSketchCmd::kLiteral, L"", L"Q: "));
    cell.AddCommand(cmd(CGeomSketchCmd::kValue, L"Flow", L""));
    // -2.5 is exact in binary, so the check after reading can ask for equality without a
    // tolerance.
    CGeomSketchCmd number = CGeomSketchCmd::Number(-2.5, 1);
    number.m_nParam[3] = 255;
    cell.AddCommand(number);
    const CGeomSketchFieldTag cellBack = throughHost<CGeomSketchFieldTag, HostFiler>(cell);
    EXPECT_EQ(cell.m_text.m_strText, cellBack.m_text.m_strText);
    EXPECT_EQ(CString(L"Arial"), cellBack.m_text.m_font.m_strFace);
    EXPECT_EQ(3, cellBack.m_rcCell.bottom);
    EXPECT_EQ(0x01000001, cellBack.GetBorders());
    EXPECT_EQ(2, cellBack.m_cAlign);
    EXPECT_EQ(-1.0, cellBack.m_ptText.y);
    EXPECT_EQ(200, cellBack.m_cByteB);
    ASSERT_EQ(3, cellBack.CommandSize());
    EXPECT_EQ(CString(L"Q: "), cellBack.Command(0).m_strText);
    EXPECT_EQ(CString(L"Flow"), cellBack.Command(1).m_strName);
    EXPECT_EQ(-2.5, cellBack.Command(2).m_fNumber);
    EXPECT_EQ(255, cellBack.Command(2).m_nParam[3]);

    CGeomSketchFieldRep rep;
    rep.m_text.m_strText = L"cell";
    rep.m_cReport = 9;
    const CGeomSketchFieldRep repBack = throughHost<CGeomSketchFieldRep, HostFiler>(rep);
    EXPECT_EQ(CString(L"cell"), repBack.m_text.m_strText);
    // The alignment is not set above: 255 is what a new record starts with.
    EXPECT_EQ(255, repBack.m_cAlign);
    EXPECT_EQ(9, repBack.m_cReport);

    CGeomAccTagGen gen;
    CGeomAccTagGenRow row;
    row.m_strName = L"Flow";
    row.m_strLabel = L"Q";
    row.m_bLabel = 0;
    gen.m_aRows.append(row);
    const CGeomAccTagGen genBack = throughHost<CGeomAccTagGen, HostFiler>(gen);
    ASSERT_EQ(1, genBack.m_aRows.length());
    EXPECT_EQ(CString(L"Q"), genBack.m_aRows[0].m_strLabel);
    EXPECT_EQ(0, genBack.m_aRows[0].m_bLabel);

    CGeomAccTagArrow arrow;
    arrow.m_nStyle = 5;
    arrow.m_dReverse = 1;
    arrow.m_aLength.append(cmd(CGeomSketchCmd::kValue, L"Length", L""));
    const CGeomAccTagArrow arrowBack = throughHost<CGeomAccTagArrow, HostFiler>(arrow);
    EXPECT_EQ(5, arrowBack.m_nStyle);
    EXPECT_EQ(1.0, arrowBack.m_dReverse);
    ASSERT_EQ(1, arrowBack.m_aAngle.length());
    // The angle list is not filled here, so its one command of 90 comes from the class itself. A
    // reader that appended to a list already holding that command would give a length of 2.
    EXPECT_EQ(90.0, arrowBack.m_aAngle[0].m_fNumber);
    ASSERT_EQ(1, arrowBack.m_aLength.length());

    CGeomAccTagArea area;
    area.m_fHeight = 2;
    area.m_strPattern = L"ANSI31";
    area.m_fPatternAngle = 45;
    const CGeomAccTagArea areaBack = throughHost<CGeomAccTagArea, HostFiler>(area);
    EXPECT_EQ(2.0, areaBack.m_fHeight);
    EXPECT_EQ(CString(L"ANSI31"), areaBack.m_strPattern);
    // The pattern type is also left as the class sets it; only the pattern's name, angle and
    // height are given above.
    EXPECT_EQ(CString(L"Custom"), areaBack.m_strPatternType);
    EXPECT_EQ(45.0, areaBack.m_fPatternAngle);
}

}  // namespace

TEST(TagRecordFiler, CellsAndContentsRoundTripThroughDwg)
{
    expectTagRecordsSurvive<HostDwgFiler>();
}

TEST(TagRecordFiler, CellsAndContentsRoundTripThroughDxf)
{
    expectTagRecordsSurvive<HostDxfFiler>();
}
