// Report tables: the head's defaults and records of every version, the page's records and its
// measured size.

#include <gtest/gtest.h>

#include "GeomAccReportHead.h"
#include "GeomAccReportPage.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// All fields differ from their defaults, so one that a copy or a record leaves out is noticed. The
// column widths are whole numbers that m_fUnit scales to a size.
CGeomAccReportHead filledHead()
{
    CGeomAccReportHead head;
    head.m_font.m_strStyle = L"Notes";
    head.m_font.m_strFace = L"Arial";
    head.m_font.m_fHeight = 2.5;
    head.m_nAlign = 2;
    head.m_fUnit = 0.5;
    for (short w : {10, 20, 30}) head.m_aColWidth.append(w);
    return head;
}

CGeomAccReportPage filledPage()
{
    CGeomAccReportPage page;
    CGeomSketchFieldRep cell;
    cell.m_text.m_strText = L"Qty";
    cell.m_rcCell.right = 2;
    cell.m_cReport = 1;
    page.m_aCell.append(cell);
    // The same local cell is appended again, so the second entry keeps the rectangle and the
    // report value of the first and differs only in its text.
    cell.m_text.m_strText = L"Size";
    page.m_aCell.append(cell);
    page.m_aRowHeight.append(4);
    page.m_aRowHeight.append(4);
    // Neither the head nor the row heights know of this offset; the measured size below must not
    // include it.
    page.m_vOffset = CGeomVector3d(0, -100, 0);
    return page;
}

void expectSameHead(const CGeomAccReportHead& a, const CGeomAccReportHead& b)
{
    EXPECT_EQ(a.m_font.m_strStyle, b.m_font.m_strStyle);
    EXPECT_EQ(a.m_font.m_strFace, b.m_font.m_strFace);
    EXPECT_EQ(a.m_font.m_fHeight, b.m_font.m_fHeight);
    EXPECT_EQ(a.m_nAlign, b.m_nAlign);
    EXPECT_EQ(a.m_fUnit, b.m_fUnit);
    // The lengths are asserted first because the loop indexes both lists by the length of one. A
    // failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(a.m_aColWidth.length(), b.m_aColWidth.length());
    for (int i = 0; i < a.m_aColWidth.length(); ++i) EXPECT_EQ(a.m_aColWidth[i], b.m_aColWidth[i]);
}

// Of each cell only the text, the right edge and the report value are compared, which are the
// members that filledPage sets.
void expectSamePage(const CGeomAccReportPage& a, const CGeomAccReportPage& b)
{
    ASSERT_EQ(a.m_aCell.length(), b.m_aCell.length());
    for (int i = 0; i < a.m_aCell.length(); ++i) {
        EXPECT_EQ(a.m_aCell[i].m_text.m_strText, b.m_aCell[i].m_text.m_strText);
        EXPECT_EQ(a.m_aCell[i].m_rcCell.right, b.m_aCell[i].m_rcCell.right);
        EXPECT_EQ(a.m_aCell[i].m_cReport, b.m_aCell[i].m_cReport);
    }
    ASSERT_EQ(a.m_aRowHeight.length(), b.m_aRowHeight.length());
    for (int i = 0; i < a.m_aRowHeight.length(); ++i) EXPECT_EQ(a.m_aRowHeight[i], b.m_aRowHeight[i]);
    EXPECT_EQ(a.m_vOffset, b.m_vOffset);
}

}  // namespace

TEST(GeomAccReport, DefaultsClearAndPageDimension)
{
    CGeomAccReportHead head;
    EXPECT_EQ(CString(L"txt"), head.m_font.m_strFace);
    EXPECT_EQ(5.0, head.m_font.m_fHeight);
    EXPECT_TRUE(head.m_font.m_strStyle.IsEmpty());
    EXPECT_EQ(0, head.m_nAlign);
    EXPECT_EQ(0.0, head.m_fUnit);
    EXPECT_EQ(0, head.m_aColWidth.length());
    // Without rows and columns the sums are empty and the size is zero in both directions.
    const tagDOUBLE2 empty = CGeomAccReportPage().GetPageDimension(&head);
    EXPECT_EQ(0.0, empty.cx);
    EXPECT_EQ(0.0, empty.cy);

    const CGeomAccReportHead filled = filledHead();
    const tagDOUBLE2 size = filledPage().GetPageDimension(&filled);
    // The width comes from the head: (10 + 20 + 30) * 0.5 = 30. The height comes from the page's
    // rows and the same unit: (4 + 4) * 0.5 = 4.
    EXPECT_DOUBLE_EQ(30.0, size.cx);
    EXPECT_DOUBLE_EQ(4.0, size.cy);

    CGeomAccReportHead cleared = filled;
    // Clearing resets the table data, that is the alignment, the unit and the columns. Code that
    // wants the default font back has to set it separately.
    cleared.clear();
    EXPECT_EQ(0, cleared.m_nAlign);
    EXPECT_EQ(0.0, cleared.m_fUnit);
    EXPECT_EQ(0, cleared.m_aColWidth.length());
    EXPECT_EQ(CString(L"Arial"), cleared.m_font.m_strFace);  // the font stays
    EXPECT_EQ(CString(L"Notes"), cleared.m_font.m_strStyle);
}

TEST(GeomAccReport, CopiesAreDeep)
{
    CGeomAccReportPage page = filledPage();
    const CGeomAccReportPage copy(page);
    // The source is changed after the copy, once inside a cell and once in the row list, so shared
    // storage of either list would show.
    page.m_aCell[0].m_text.m_strText = L"changed";
    page.m_aRowHeight[0] = 9;
    EXPECT_EQ(CString(L"Qty"), copy.m_aCell[0].m_text.m_strText);
    EXPECT_EQ(4, copy.m_aRowHeight[0]);
    CGeomAccReportHead head;
    // Assignment is tried on a head built with defaults, so every compared field has to be
    // overwritten.
    head = filledHead();
    expectSameHead(filledHead(), head);
}

TEST(GeomAccReport, HeadAndPageRoundTrip)
{
    CMemoryFiler f;
    ASSERT_EQ(1, filledHead().Save(&f));
    // The page goes into the same filer right behind the head. Reading must follow the same order,
    // and the head must consume exactly its own tokens for the page to start at its version byte.
    ASSERT_EQ(1, filledPage().Save(&f));
    EXPECT_TRUE(f.token(0).sameAs(FilerTok::Char(2)));
    f.rewind();
    CGeomAccReportHead head;
    // Left-over entries here and in the page below would stay in front of the new ones if Open
    // appended without emptying the lists first.
    head.m_aColWidth.append(99);
    CGeomAccReportPage page;
    page.m_aRowHeight.append(99);
    page.m_aCell.append(CGeomSketchFieldRep());
    ASSERT_EQ(1, head.Open(&f));
    ASSERT_EQ(1, page.Open(&f));
    EXPECT_TRUE(f.atEnd());
    expectSameHead(filledHead(), head);
    expectSamePage(filledPage(), page);
}

TEST(GeomAccReport, OldHeadsKeepTheStyleName)
{
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        // Both old versions file the column count, the widths, the unit, the text height, the face
        // and the alignment. Version 0 has one more double after the unit, which must be read
        // past, or it would be taken for the height.
        f.put(FilerTok::Char(version))
            .put(FilerTok::Short(2))
            .put(FilerTok::Short(3))
            .put(FilerTok::Short(5));
        f.put(FilerTok::Double(0.25));
        if (version == 0) f.put(FilerTok::Double(77));  // dropped
        f.put(FilerTok::Double(3.5)).put(FilerTok::String(L"Romans")).put(FilerTok::Int(1));
        CGeomAccReportHead head;
        // An old record has no style name, so what the head held before must survive the read and
        // not be blanked.
        head.m_font.m_strStyle = L"Kept";
        ASSERT_EQ(1, head.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(CString(L"Kept"), head.m_font.m_strStyle);
        EXPECT_EQ(CString(L"Romans"), head.m_font.m_strFace);
        EXPECT_EQ(3.5, head.m_font.m_fHeight);
        EXPECT_EQ(0.25, head.m_fUnit);
        EXPECT_EQ(1, head.m_nAlign);
        ASSERT_EQ(2, head.m_aColWidth.length());
        EXPECT_EQ(5, head.m_aColWidth[1]);
    }
}

TEST(GeomAccReport, UnknownVersionsAndDamagedCountsAreRefused)
{
    // 3 and -1 lie just outside the known versions 0 to 2.
    for (int version : {3, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(version)).put(FilerTok::Short(0)).put(FilerTok::Double(1));
        CGeomAccReportHead head;
        EXPECT_EQ(0, head.Open(&f)) << version;
    }
    CMemoryFiler page1;
    // Apart from its version the record is complete: no cells, no rows and an offset. So the
    // version is the only reason to refuse it.
    page1.put(FilerTok::Char(1))
        .put(FilerTok::Short(0))
        .put(FilerTok::Short(0))
        .put(FilerTok::Vector3d(0, 0, 0));
    CGeomAccReportPage page;
    EXPECT_EQ(0, page.Open(&page1));

    // A huge count with few elements behind it ends the read at the first missing one.
    CMemoryFiler truncated;
    // The record holds no cells and announces 32000 rows, but only the height 4 follows.
    truncated.put(FilerTok::Char(0))
        .put(FilerTok::Short(0))
        .put(FilerTok::Short(32000))
        .put(FilerTok::Short(4));
    EXPECT_EQ(0, page.Open(&truncated));
    // The row that was read stays in the page after the failure, so the content of a page is
    // meaningful only when Open returns 1.
    EXPECT_EQ(1, page.m_aRowHeight.length());

    // A negative count reads as no cells.
    CMemoryFiler negative;
    // The row count follows the cell count at once. The count is signed here, unlike that of a
    // radius vane, where a negative short stands for a large number.
    negative.put(FilerTok::Char(0))
        .put(FilerTok::Short(-3))
        .put(FilerTok::Short(0))
        .put(FilerTok::Vector3d(1, 2, 3));
    ASSERT_EQ(1, page.Open(&negative));
    EXPECT_EQ(0, page.m_aCell.length());
    // The right offset shows that the read kept its place in the record after the negative count.
    EXPECT_EQ(CGeomVector3d(1, 2, 3), page.m_vOffset);
}

TEST(GeomAccReport, TooManyColumnsAreNotWritten)
{
    CGeomAccReportHead head;
    // 32768 is one more than a signed short can hold and would be filed as -32768.
    for (int i = 0; i < 32768; ++i) head.m_aColWidth.append(1);
    CMemoryFiler f;
    EXPECT_EQ(0, head.Save(&f));
    // The refusal comes before the version byte, so nothing has to be undone in the filer.
    EXPECT_EQ(0, f.tokenCount());
}

TEST(GeomAccReport, EveryFilerCallCanFail)
{
    // The filled objects are used so that the calls for widths, cells and rows take part too;
    // empty lists would have no elements to write.
    expectEveryFilerCallFailure(filledHead());
    expectEveryFilerCallFailure(filledPage());
}
