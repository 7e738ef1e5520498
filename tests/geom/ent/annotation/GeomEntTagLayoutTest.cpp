// The tag grid: cells built from each content kind, the grid sized from measured texts, and the
// drawn extent.

#include <gtest/gtest.h>

#include <cmath>

#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagElev.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomEntTag.h"
#include "TagTestUtil.h"

namespace {

// The rectangle holds column and row indices, and right and bottom are inclusive: (1, 0, 1, 0) is
// the single cell in column 1 of row 0, and (0, 8, 1, 8) covers both columns of row 8.
void expectRect(const CGeomSketchFieldTag& field, int l, int t, int r, int b)
{
    EXPECT_EQ(l, field.m_rcCell.left);
    EXPECT_EQ(t, field.m_rcCell.top);
    EXPECT_EQ(r, field.m_rcCell.right);
    EXPECT_EQ(b, field.m_rcCell.bottom);
}

// The numbers are relative units, not lengths; recalcLayout() scales them to the measured texts.
// The length check is fatal so that the loop can't index past the shorter list, but it leaves only
// this helper, and the calling test carries on.
void expectUnits(const AcMemArray<short>& aUnits, std::vector<short> expected)
{
    ASSERT_EQ(static_cast<int>(expected.size()), aUnits.length());
    for (int i = 0; i < aUnits.length(); ++i) EXPECT_EQ(expected[i], aUnits[i]) << i;
}

// The expected texts are wrapped in CString so that contents are compared and not pointers. A
// literal and a value differ only in m_nKind, so it is checked along with both strings.
void expectCmd(const CGeomSketchCmd& cmd, int nKind, const wchar_t* pszName, const wchar_t* pszText)
{
    EXPECT_EQ(nKind, cmd.m_nKind);
    EXPECT_EQ(CString(pszName), cmd.m_strName);
    EXPECT_EQ(CString(pszText), cmd.m_strText);
}

CGeomAccTagGenRow genRow(const wchar_t* pszName, const wchar_t* pszLabel, const wchar_t* pszText, int bShow,
                         int bLabel)
{
    CGeomAccTagGenRow row;
    row.m_strName = pszName;
    row.m_strLabel = pszLabel;
    row.m_strText = pszText;
    row.m_bShow = bShow;
    row.m_bLabel = bLabel;
    return row;
}

const int kLit = CGeomSketchCmd::kLiteral;
const int kVal = CGeomSketchCmd::kValue;

}  // namespace

// The label goes to column 0 and the value to column 1. Of the three rows, NA gives two cells, NB
// is hidden and gives none, and NC has no label and gives one: three cells on two grid rows.
TEST(GeomEntTagLayout, GeneralRowsShownWithAndWithoutLabels)
{
    CGeomAccTagGen gen;
    gen.m_aRows.append(genRow(L"NA", L"LA", L"vA", 1, 1));
    gen.m_aRows.append(genRow(L"NB", L"LB", L"vB", 0, 1));
    gen.m_aRows.append(genRow(L"NC", L"LC", L"vC", 1, 0));
    CGeomEntTag tag;
    tag.SetTagInfo(gen);
    EXPECT_EQ(1, tag.CreateInfoLayout());
    expectUnits(tag.m_aColumns, {100, 100});
    expectUnits(tag.m_aRows, {25, 25});
    ASSERT_EQ(3, tag.m_aFields.length());
    const CGeomSketchFieldTag& label = tag.m_aFields[0];
    expectRect(label, 0, 0, 0, 0);
    EXPECT_EQ(CString(L"LA"), label.m_text.m_strText);
    ASSERT_EQ(1, label.CommandSize());
    expectCmd(label.Command(0), kLit, L"", L"LA");
    expectRect(tag.m_aFields[1], 1, 0, 1, 0);
    EXPECT_EQ(CString(L"vA"), tag.m_aFields[1].m_text.m_strText);
    ASSERT_EQ(1, tag.m_aFields[1].CommandSize());
    expectCmd(tag.m_aFields[1].Command(0), kVal, L"NA", L"LA");
    // NC is the third entry but lands on grid row 1, because the hidden NB takes up no row. Its
    // value stays in column 1 even though no label stands beside it.
    expectRect(tag.m_aFields[2], 1, 1, 1, 1);
    expectCmd(tag.m_aFields[2].Command(0), kVal, L"NC", L"LC");
    EXPECT_EQ(255, tag.m_aFields[2].m_cAlign);

    // A label's literal keeps the value name of the row shown before it.
    gen.m_aRows[2].m_bLabel = 1;
    tag.SetTagInfo(gen);
    tag.CreateInfoLayout();
    // With NC's label switched on the cells are label and value of NA, then label and value of NC.
    // Index 2, NC's value before, is now its label in column 0.
    ASSERT_EQ(4, tag.m_aFields.length());
    expectRect(tag.m_aFields[2], 0, 1, 0, 1);
    expectCmd(tag.m_aFields[2].Command(0), kLit, L"NA", L"LC");

    // No row shown: no grid, and still a success.
    for (int i = 0; i < gen.m_aRows.length(); ++i) gen.m_aRows[i].m_bShow = 0;
    tag.SetTagInfo(gen);
    EXPECT_EQ(1, tag.CreateInfoLayout());
    // The tag still held four cells from the previous build, so an empty list here means that the
    // old grid was dropped and not merely left unextended.
    EXPECT_EQ(0, tag.m_aFields.length());
    EXPECT_EQ(0, tag.m_aColumns.length());
}

// The mask may have several bits set, yet only one record makes the cell: 5 takes the first
// record, 6 the third and 2 the second. A mask of 0 takes none.
TEST(GeomEntTagLayout, SizeRecordChosenByShapeMask)
{
    CGeomAccTagSize size;
    typedef CGeomAccTagSizeRec R;
    const wchar_t* const names[3] = {L"R", L"D", L"O"};
    // Each record's prefix and value names start with its own letter, while the measured texts 12
    // and 8 are the same in all three. The letter is therefore what tells which record was used.
    for (int s = 0; s < CGeomAccTagSize::kShapeCount; ++s) {
        CString* t = size.m_aRec[s].m_aText;
        t[R::kPrefix] = CString(names[s]) + L":";
        t[R::kSuffix] = L"in";
        t[R::kName1] = CString(names[s]) + L"1";
        t[R::kName2] = CString(names[s]) + L"2";
        t[R::kText1] = L"12";
        t[R::kText2] = L"8";
        t[R::kSeparator] = L"x";
    }
    size.m_aRec[CGeomAccTagSize::kRound].m_aText[R::kPrefix] = L"";  // an empty literal is left out
    struct Case
    {
        int nMask;
        const wchar_t* pszText;  // null: no cell
        int nCommands;
        const wchar_t* pszName1;
    };
    const Case cases[] = {
        {5, L"R:12x8in", 5, L"R1"},
        {6, L"O:12x8in", 5, L"O1"},
        {2, L"12in", 2, L"D1"},
        {0, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        size.m_nShape = c.nMask;
        CGeomEntTag tag;
        tag.SetTagInfo(size);
        EXPECT_EQ(c.pszText ? 1 : 0, tag.CreateInfoLayout()) << c.nMask;
        // The single column and row are there for a mask of 0 as well, although that call returns
        // 0 and adds no cell. A failed build can thus leave units without fields.
        expectUnits(tag.m_aColumns, {100});
        expectUnits(tag.m_aRows, {25});
        if (!c.pszText) {
            EXPECT_EQ(0, tag.m_aFields.length());
            continue;
        }
        ASSERT_EQ(1, tag.m_aFields.length()) << c.nMask;
        const CGeomSketchFieldTag& field = tag.m_aFields[0];
        expectRect(field, 0, 0, 0, 0);
        EXPECT_EQ(CString(c.pszText), field.m_text.m_strText) << c.nMask;
        // Five commands are prefix, first value, separator, second value and suffix. The round
        // record gives two, first value and suffix: its prefix is empty, and neither the separator
        // nor the second value is used. The check is fatal because the commands are indexed next.
        ASSERT_EQ(c.nCommands, field.CommandSize()) << c.nMask;
        if (c.nCommands == 5) {
            expectCmd(field.Command(1), kVal, c.pszName1, L"");
            expectCmd(field.Command(2), kLit, L"", L"x");
        } else {
            expectCmd(field.Command(0), kVal, c.pszName1, L"");
            expectCmd(field.Command(1), kLit, L"", L"in");
        }
    }
}

// The cell's text joins prefix and value, L= and 12 giving L=12, while the commands keep them
// apart. The value command carries the property's name and an empty text, unlike a general row's
// value command, which carries the row's label there.
TEST(GeomEntTagLayout, PropertyCell)
{
    CGeomAccTagProp prop;
    prop.m_strPrefix = L"L=";
    prop.m_strName = L"Length";
    prop.m_strText = L"12";
    CGeomEntTag tag;
    tag.SetTagInfo(prop);
    EXPECT_EQ(1, tag.CreateInfoLayout());
    expectUnits(tag.m_aColumns, {100});
    ASSERT_EQ(1, tag.m_aFields.length());
    EXPECT_EQ(CString(L"L=12"), tag.m_aFields[0].m_text.m_strText);
    ASSERT_EQ(2, tag.m_aFields[0].CommandSize());
    expectCmd(tag.m_aFields[0].Command(0), kLit, L"", L"L=");
    expectCmd(tag.m_aFields[0].Command(1), kVal, L"Length", L"");
}

// Each of the three blocks gives four points, and the one footer makes 13 cells, one per row: the
// kAbs points on rows 0 to 3, the kUp points on 4 to 7, the footer on 8 and the kDown points on 9
// to 12.
TEST(GeomEntTagLayout, ElevationWithOnlyAFooter)
{
    CGeomAccTagElev elev;
    elev.m_aBlock[CGeomAccTagElev::kUp].m_strFoot = L"F";
    elev.m_aBlock[CGeomAccTagElev::kAbs].m_aPoint[0].m_strPrefix = L"T=";
    elev.m_aBlock[CGeomAccTagElev::kAbs].m_aPoint[0].m_strText = L"10";
    CGeomEntTag tag;
    tag.SetTagInfo(elev);
    EXPECT_EQ(1, tag.CreateInfoLayout());
    // A footer in any shown block adds a narrow column on the right for the whole grid. Points
    // keep to the wide column, and the footer spans both.
    expectUnits(tag.m_aColumns, {100, 25});
    ASSERT_EQ(13, tag.m_aFields.length());
    EXPECT_EQ(13, tag.m_aRows.length());
    expectRect(tag.m_aFields[0], 0, 0, 0, 0);
    EXPECT_EQ(CString(L"T=10"), tag.m_aFields[0].m_text.m_strText);
    expectCmd(tag.m_aFields[0].Command(0), kLit, L"", L"T=");
    expectCmd(tag.m_aFields[0].Command(1), kVal, L"TopAbs", L"");
    // Index 5 is the second point of the second block: four kAbs cells come first, then the top
    // point of kUp, then its centre.
    expectCmd(tag.m_aFields[5].Command(0), kVal, L"CenterUp", L"");
    expectRect(tag.m_aFields[8], 0, 8, 1, 8);
    expectCmd(tag.m_aFields[8].Command(0), kLit, L"", L"F");
    expectRect(tag.m_aFields[12], 0, 12, 0, 12);
    expectCmd(tag.m_aFields[12].Command(0), kVal, L"TagLeaderDown", L"");
}

// What is left is the kAbs block alone: heading, three points and footer, five cells. The kUp
// block is hidden itself, whereas kDown is shown but all its points are hidden and it has no
// heading or footer, so it adds nothing either.
TEST(GeomEntTagLayout, ElevationWithHeadingsAndFooters)
{
    CGeomAccTagElev elev;
    CGeomAccTagElevBlock& abs = elev.m_aBlock[CGeomAccTagElev::kAbs];
    abs.m_strHead = L"H";
    abs.m_strFoot = L"F";
    abs.m_aPoint[CGeomAccTagElevBlock::kCenter].m_bShow = 0;
    elev.m_aBlock[CGeomAccTagElev::kUp].m_bShow = 0;
    for (CGeomAccTagElevPoint& pt : elev.m_aBlock[CGeomAccTagElev::kDown].m_aPoint) pt.m_bShow = 0;
    CGeomEntTag tag;
    tag.SetTagInfo(elev);
    EXPECT_EQ(1, tag.CreateInfoLayout());
    // A heading adds a narrow column on the left, which moves the points from column 0 to column
    // 1. The heading then spans columns 0 and 1 and the footer columns 1 and 2, so each sticks out
    // on its own side.
    expectUnits(tag.m_aColumns, {25, 100, 25});
    ASSERT_EQ(5, tag.m_aFields.length());
    expectRect(tag.m_aFields[0], 0, 0, 1, 0);
    expectCmd(tag.m_aFields[0].Command(0), kLit, L"", L"H");
    expectRect(tag.m_aFields[1], 1, 1, 1, 1);
    // With the centre point hidden, the bottom point follows the top one directly and takes index
    // 2.
    expectCmd(tag.m_aFields[2].Command(0), kVal, L"BottomAbs", L"");
    expectRect(tag.m_aFields[3], 1, 3, 1, 3);
    expectRect(tag.m_aFields[4], 1, 4, 2, 4);

    // Headings of hidden blocks add no column.
    CGeomAccTagElev hidden;
    hidden.m_aBlock[CGeomAccTagElev::kUp].m_bShow = 0;
    hidden.m_aBlock[CGeomAccTagElev::kUp].m_strHead = L"H";
    tag.SetTagInfo(hidden);
    tag.CreateInfoLayout();
    expectUnits(tag.m_aColumns, {100});
}

// Without content the call returns 0 and touches nothing, so cells and columns already in the tag
// survive. A symbol is content: the call succeeds and replaces the grid with an empty one.
TEST(GeomEntTagLayout, CreateInfoLayoutWithoutContentKeepsTheGrid)
{
    CGeomEntTag tag;
    tag.m_aFields.append(tagCell(0, 0, 0, 0, L"old"));
    tag.m_aColumns.append(100);
    EXPECT_EQ(0, tag.CreateInfoLayout());
    EXPECT_EQ(1, tag.m_aFields.length());
    EXPECT_EQ(1, tag.m_aColumns.length());

    // The symbols build no grid, and empty the old one.
    tag.SetTagInfo(CGeomAccTagArrow());
    EXPECT_EQ(1, tag.CreateInfoLayout());
    EXPECT_EQ(0, tag.m_aFields.length());
    EXPECT_EQ(0, tag.m_aColumns.length());
}

TEST(GeomEntTagLayout, UnitsFromTheWidestTextPerUnit)
{
    // The measurer isn't handed to the tag. The numbers below follow from its 10 per character and
    // 5 per line: abc is 30 wide and 5 high.
    CCellMeasurer measure(10.0, 5.0);
    CGeomEntTag tag;
    tag.m_aColumns.append(100).append(100);
    tag.m_aRows.append(25).append(25);
    tag.m_aFields.append(tagCell(0, 0, 1, 0, L"abc"));  // 30 over 200 units: 0.15
    tag.m_aFields.append(tagCell(1, 1, 1, 1, L"a"));    // 10 over 100: 0.1
    tag.recalcLayout(1);
    // Column unit 1.2 x 0.15 = 0.18, row unit 1.2 x 5 / 25 = 0.24.
    const CGeomSketchFieldTag& wide = tag.m_aFields[0];
    EXPECT_NEAR(0, wide.m_ptFirst.x, 1e-12);
    EXPECT_NEAR(0, wide.m_ptFirst.y, 1e-12);
    // The first cell spans both columns, 200 units x 0.18 = 36, and one row, 25 x 0.24 = 6. Rows
    // run downwards, so y is negative in the cell corners while the layout size stays positive.
    EXPECT_NEAR(36, wide.m_ptSecond.x, 1e-12);
    EXPECT_NEAR(-6, wide.m_ptSecond.y, 1e-12);
    EXPECT_NEAR(3, wide.m_ptText.x, 1e-12);  // centred: (36 - 30) / 2
    // The height is centred too: (6 - 5) / 2 = 0.5 below the top of the cell.
    EXPECT_NEAR(-0.5, wide.m_ptText.y, 1e-12);
    const CGeomSketchFieldTag& small = tag.m_aFields[1];
    // The second cell starts where column 0 and row 0 end, at 100 x 0.18 = 18 and 25 x 0.24 = 6
    // down.
    EXPECT_NEAR(18, small.m_ptFirst.x, 1e-12);
    EXPECT_NEAR(-6, small.m_ptFirst.y, 1e-12);
    EXPECT_NEAR(36, small.m_ptSecond.x, 1e-12);
    EXPECT_NEAR(-12, small.m_ptSecond.y, 1e-12);
    EXPECT_NEAR(36, tag.m_sizeLayout.cx, 1e-12);
    EXPECT_NEAR(12, tag.m_sizeLayout.cy, 1e-12);
}

TEST(GeomEntTagLayout, InvalidCellsAreSkippedAndKeepTheirTextPosition)
{
    CCellMeasurer measure(10.0, 5.0);
    CGeomEntTag tag;
    tag.m_aColumns.append(100);
    tag.m_aRows.append(25);
    tag.m_aFields.append(tagCell(0, 0, 0, 0, L"ab"));
    // On a grid of one column and one row these are, in turn, a right edge left of the left one, a
    // column past the last, a negative row and a row past the last.
    const RECT rects[] = {{0, 0, -1, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}};
    for (const RECT& rc : rects) {
        CGeomSketchFieldTag bad = tagCell(rc.left, rc.top, rc.right, rc.bottom, L"a very long text");
        // The corners get a value of their own so that the zeros expected below must come from
        // recalcLayout(). The text position is set as well, and that one has to survive.
        bad.m_ptFirst.set(3, 3);
        bad.m_ptText.set(7, -7);
        tag.m_aFields.append(bad);
    }
    CGeomSketchFieldTag empty = tagCell(0, 0, 0, 0, L"");  // no text: invalid as well
    empty.m_ptText.set(1, 1);
    tag.m_aFields.append(empty);
    tag.recalcLayout(0);
    // Only the first cell sizes the grid: 1.2 x 20 / 100.
    EXPECT_NEAR(24, tag.m_sizeLayout.cx, 1e-12);
    for (int i = 1; i < tag.m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& f = tag.m_aFields[i];
        EXPECT_EQ(CGeomPoint2d(0, 0), f.m_ptFirst) << i;
        EXPECT_EQ(CGeomPoint2d(0, 0), f.m_ptSecond) << i;
        // Fields 1 to 4 are the bad rectangles, and field 5 is the one without text.
        EXPECT_EQ(i < 5 ? CGeomPoint2d(7, -7) : CGeomPoint2d(1, 1), f.m_ptText) << i;
    }
}

TEST(GeomEntTagLayout, UnitsOverZeroWidthsStayFinite)
{
    CCellMeasurer measure(10.0, 5.0);
    CGeomEntTag tag;
    tag.m_aColumns.append(0).append(0).append(100);
    tag.m_aRows.append(0);
    // This text is 120 wide over columns that add up to 0 units. Dividing by that sum would give
    // infinity and spread it to every cell, so the cell must not take part in choosing the column
    // unit.
    tag.m_aFields.append(tagCell(0, 0, 1, 0, L"over nothing"));
    tag.m_aFields.append(tagCell(2, 0, 2, 0, L"ab"));
    tag.recalcLayout(0);
    for (int i = 0; i < tag.m_aFields.length(); ++i) {
        const CGeomSketchFieldTag& f = tag.m_aFields[i];
        for (double d :
             {f.m_ptFirst.x, f.m_ptFirst.y, f.m_ptSecond.x, f.m_ptSecond.y, f.m_ptText.x, f.m_ptText.y})
            EXPECT_TRUE(std::isfinite(d)) << i;
    }
    // The column unit comes from the second cell alone: 1.2 x 20 / 100.
    EXPECT_NEAR(0, tag.m_aFields[0].m_ptSecond.x, 1e-12);
    EXPECT_NEAR(24, tag.m_aFields[1].m_ptSecond.x, 1e-12);
    EXPECT_NEAR(24, tag.m_sizeLayout.cx, 1e-12);
    // The only row has 0 units, so no cell can give a row unit, and the height comes out as
    // exactly 0.
    EXPECT_EQ(0.0, tag.m_sizeLayout.cy);

    // Widths that cancel out count as none as well.
    tag.m_aColumns[0] = -5;
    tag.m_aColumns[1] = 5;
    tag.recalcLayout(0);
    EXPECT_NEAR(24, tag.m_sizeLayout.cx, 1e-12);
}

// A symbol's size comes from its own length and width, and the cell in the list has no say. The
// arrow's layout is enlarged by 1.2, 10 x 4 to 12 x 4.8, while its real size is not; the area
// symbol keeps 7 x 3 in both.
TEST(GeomEntTagLayout, SymbolsTakeTheirSizes)
{
    CGeomEntTag tag;
    tag.m_aFields.append(tagCell(0, 0, 0, 0, L"ignored"));
    tag.SetTagInfo([] {
        CGeomAccTagArrow arrow;
        arrow.m_fLength = 10;
        arrow.m_fWidth = 4;
        return arrow;
    }());
    tag.recalcLayout(0);
    tag.CalcRealSize();
    EXPECT_NEAR(12, tag.m_sizeLayout.cx, 1e-12);
    EXPECT_NEAR(4.8, tag.m_sizeLayout.cy, 1e-12);
    EXPECT_EQ(10.0, tag.m_sizeReal.cx);
    EXPECT_EQ(4.0, tag.m_sizeReal.cy);

    CGeomAccTagArea area;
    area.m_fLength = 7;
    area.m_fWidth = 3;
    tag.SetTagInfo(area);
    tag.recalcLayout(0);
    tag.CalcRealSize();
    EXPECT_EQ(7.0, tag.m_sizeLayout.cx);
    EXPECT_EQ(3.0, tag.m_sizeLayout.cy);
    EXPECT_EQ(7.0, tag.m_sizeReal.cx);
    EXPECT_EQ(3.0, tag.m_sizeReal.cy);
}

TEST(GeomEntTagLayout, RealSizeOfTextsBordersAndOutline)
{
    CCellMeasurer measure(1.0, 2.0);
    CGeomEntTag tag;
    // A stale size is put in first to show that an empty tag resets it to zero.
    tag.m_sizeReal = {5, 5};
    tag.CalcRealSize();
    EXPECT_EQ(0.0, tag.m_sizeReal.cx);  // no cell, no outline
    EXPECT_EQ(0.0, tag.m_sizeReal.cy);

    CGeomSketchFieldTag a = tagCell(0, 0, 0, 0, L"abcd");  // (1, -1) to (5, -3)
    a.m_ptText.set(1, -1);
    tag.m_aFields.append(a);
    // Its text runs from (10, -10) to (11, -12). It sets the right and lower limits although
    // recalcLayout() would skip a cell with such a rectangle.
    CGeomSketchFieldTag outside = tagCell(-1, 0, -1, -1, L"x");  // counted whatever its rectangle
    outside.m_ptText.set(10, -10);
    tag.m_aFields.append(outside);
    CGeomSketchFieldTag bordered = tagCell(0, 0, 0, 0, L"y");
    // With a border the cell's rectangle counts along with its text, and it sets the left limit -2
    // and the upper limit 1.
    bordered.m_ptFirst.set(-2, 1);
    bordered.m_ptSecond.set(3, -1);
    bordered.m_cTopBorder = 1;
    tag.m_aFields.append(bordered);
    tag.CalcRealSize();
    EXPECT_EQ(13.0, tag.m_sizeReal.cx);  // -2 .. 11
    EXPECT_EQ(13.0, tag.m_sizeReal.cy);  // 1 .. -12

    // The outline hangs from the origin to (20, -15), so it pushes the right and lower limits out,
    // while the bordered cell still sets the other two.
    tag.m_strFrameType = L"Rectangular";
    tag.m_pFrame->m_fWidth = 20;
    tag.m_pFrame->m_fHeight = 15;
    tag.CalcRealSize();
    EXPECT_EQ(22.0, tag.m_sizeReal.cx);  // -2 .. 20
    EXPECT_EQ(16.0, tag.m_sizeReal.cy);  // 1 .. -15

    // A bubble without width has no outline to measure.
    CGeomEntTag bubble;
    bubble.m_strFrameType = L"Bubble";
    bubble.m_sizeLayout = {0, 4};
    bubble.CalcRealSize();
    EXPECT_EQ(0.0, bubble.m_sizeReal.cx);
    EXPECT_EQ(0.0, bubble.m_sizeReal.cy);
}
