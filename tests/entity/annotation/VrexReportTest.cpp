// The report: its renderer's page layout (cell rectangles, the height limit), the cell texts cut to
// their cells, outlines for a report in no drawing; the entity's records of every version, its
// grips and its explode.

#include <memory>

#include "EntityFixture.h"
#include "GeomCell.h"
#include "GripList.h"
#include "OldRecord.h"
#include "VrexAccReport.h"
#include "VrexReport.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

const double kEps = 1e-9;

class VrexReportTest : public CEntityFixture
{};

// A report of unit 1 with the column widths given and one page of the row heights given.
void Grid(CGeomEntReport& report, std::initializer_list<short> aWidths, std::initializer_list<short> aHeights)
{
    report.m_head.m_fUnit = 1.0;
    report.m_head.m_aColWidth.setLogicalLength(0);
    for (short w : aWidths) report.m_head.m_aColWidth.append(w);
    CGeomAccReportPage page;
    for (short h : aHeights) page.m_aRowHeight.append(h);
    report.m_aPage.append(page);
}

CGeomSketchFieldRep Cell(int l, int t, int r, int b, const wchar_t* szText = L"", unsigned char cAlign = 255)
{
    CGeomSketchFieldRep cell;
    cell.m_rcCell = RECT{l, t, r, b};
    cell.m_text.m_strText = szText;
    cell.m_text.m_font.m_strFace = L"Arial";
    cell.m_text.m_font.m_fHeight = 2.0;
    cell.m_cAlign = cAlign;
    return cell;
}

HostGiRecording Draw(CVrexReport& report)
{
    HostGiRecording rec;
    HostWorldDraw draw(&rec);
    EXPECT_TRUE(report.subWorldDraw(&draw));
    return rec;
}

}  // namespace

TEST_F(VrexReportTest, CellRectanglesOnTheGrid)
{
    CGeomEntReport report;
    Grid(report, {10, 20, 30}, {5, 5});
    CVrexAccReport renderer(&report);
    CVrexAccReport::tagPAGELAYOUT layout;
    renderer.layoutPage(report.m_aPage[0], CGeomMatrix3d(), 0.0, layout);
    const struct
    {
        RECT rc;
        bool bDrawn;
        double x, y, w, h;
    } aCases[] = {
        {{1, 0, 2, 1}, true, 10, -10, 50, 10}, {{0, 1, 0, 1}, true, 0, -10, 10, 5},
        {{1, 0, 3, 1}, false, 0, 0, 0, 0},   // right column equal to the column count
        {{-1, 0, 1, 1}, false, 0, 0, 0, 0},  // before the first column
        {{0, -1, 1, 1}, false, 0, 0, 0, 0},  // before the first row
        {{0, 0, 0, 2}, false, 0, 0, 0, 0},   // below the last row
        {{2, 0, 1, 1}, false, 0, 0, 0, 0},   // inverted
        {{0, 1, 0, 0}, false, 0, 0, 0, 0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message()
                     << c.rc.left << ", " << c.rc.top << ", " << c.rc.right << ", " << c.rc.bottom);
        CGeomSketchFieldRep cell;
        cell.m_rcCell = c.rc;
        CGeomAxis axis;
        ASSERT_EQ(c.bDrawn, CVrexAccReport::CellAxis(cell, layout, axis));
        if (!c.bDrawn) continue;
        EXPECT_TRUE(axis.m_ptOrigin.isEqualTo(CGeomPoint3d(c.x, c.y, 0), kEps));
        EXPECT_NEAR(c.w, axis.m_vXDir.length(), kEps);
        EXPECT_NEAR(c.h, axis.m_vZDir.crossProduct(axis.m_vXDir).length(), kEps);
        EXPECT_NEAR(0.0, axis.m_vZDir.crossProduct(axis.m_vXDir).x, kEps);
        EXPECT_GT(axis.m_vZDir.crossProduct(axis.m_vXDir).y, 0.0);
    }
}

TEST_F(VrexReportTest, HeightLimitScalesOnlyATallerPage)
{
    CGeomEntReport report;
    Grid(report, {10}, {40, 60});
    CVrexAccReport renderer(&report);
    const struct
    {
        double fLimit;
        double h0, h1;
    } aCases[] = {{0.0, 40, 60}, {150.0, 40, 60}, {100.0, 40, 60}, {50.0, 20, 30}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.fLimit);
        CVrexAccReport::tagPAGELAYOUT layout;
        renderer.layoutPage(report.m_aPage[0], CGeomMatrix3d(), c.fLimit, layout);
        ASSERT_EQ(2, layout.aHeight.length());
        EXPECT_NEAR(c.h0, layout.aHeight[0], kEps);
        EXPECT_NEAR(c.h1, layout.aHeight[1], kEps);
    }
    // The page's offset lands through the report frame.
    report.m_aPage[0].m_vOffset = CGeomVector3d(0, -7, 0);
    CVrexAccReport::tagPAGELAYOUT layout;
    renderer.layoutPage(report.m_aPage[0], CGeomMatrix3d::translation(CGeomVector3d(100, 0, 0)), 0.0, layout);
    CGeomPoint3d pt(0, 0, 0);
    EXPECT_TRUE(pt.transformBy(layout.matPage).isEqualTo(CGeomPoint3d(100, -7, 0), kEps));
}

TEST_F(VrexReportTest, TextsAreCutToTheirCellsFromTheSideTheirAlignmentKeeps)
{
    CGeomEntReport report;
    Grid(report, {6}, {4});
    const CString strFull = L"ABCDEFG";
    CVrexAccReport renderer(&report);
    CVrexAccReport::tagPAGELAYOUT layout;
    renderer.layoutPage(report.m_aPage[0], CGeomMatrix3d(), 0.0, layout);
    const struct
    {
        unsigned char cAlign;
        int nHeadAlign;
        int nExpected;
    } aCases[] = {{1, 0, 1}, {2, 0, 2}, {0, 2, 0}, {255, 0, 0}, {7, 2, 2}, {200, 0x0101, 1}, {255, 5, 5}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << int(c.cAlign) << " / " << c.nHeadAlign);
        report.m_head.m_nAlign = c.nHeadAlign;
        const CGeomSketchFieldRep cell = Cell(0, 0, 0, 0, strFull, c.cAlign);
        EXPECT_EQ(c.nExpected, renderer.alignOf(cell));
        CGeomAxis axis;
        ASSERT_TRUE(CVrexAccReport::CellAxis(cell, layout, axis));
        CGeomCell text;
        renderer.textCell(cell, axis, text);
        const CString str = text.m_strText;
        ASSERT_LT(str.GetLength(), strFull.GetLength() + 6);
        if (c.nExpected == 1) {
            // Odd lengths lose their first character, even ones their last, so what stays is
            // the middle with a mark on both sides.
            ASSERT_EQ(L"...", str.Left(3));
            ASSERT_EQ(L"...", str.Right(3));
            const CString strKept = str.Mid(3, str.GetLength() - 6);
            const int nCut = strFull.GetLength() - strKept.GetLength();
            ASSERT_GE(nCut, 2);
            EXPECT_EQ(strFull.Mid((nCut + 1) / 2, strKept.GetLength()), strKept);
        } else if (c.nExpected == 2) {
            ASSERT_EQ(L"...", str.Left(3));
            EXPECT_EQ(strFull.Right(str.GetLength() - 3), str.Mid(3));
        } else {
            ASSERT_EQ(L"...", str.Right(3));
            EXPECT_EQ(strFull.Left(str.GetLength() - 3), str.Left(str.GetLength() - 3));
        }
        // The text sits inside its cell, centred on its height.
        EXPECT_GT(text.m_ptOrigin.x, -kEps);
        EXPECT_LT(text.m_ptOrigin.x, 6.0);
    }
    // An empty string stays empty; a text that fits stays as it is.
    CGeomAxis axis;
    const CGeomSketchFieldRep empty = Cell(0, 0, 0, 0, L"", 1);
    ASSERT_TRUE(CVrexAccReport::CellAxis(empty, layout, axis));
    CGeomCell text;
    renderer.textCell(empty, axis, text);
    EXPECT_TRUE(text.m_strText.IsEmpty());
    report.m_head.m_aColWidth[0] = 200;
    renderer.layoutPage(report.m_aPage[0], CGeomMatrix3d(), 0.0, layout);
    const CGeomSketchFieldRep fits = Cell(0, 0, 0, 0, strFull, 1);
    ASSERT_TRUE(CVrexAccReport::CellAxis(fits, layout, axis));
    renderer.textCell(fits, axis, text);
    EXPECT_EQ(strFull, text.m_strText);
}

TEST_F(VrexReportTest, InADrawingTextsAndBordersElseOutlinesOnly)
{
    CVrexReport* p = new CVrexReport();
    CGeomEntReport* pReport = p->setGeom();
    Grid(*pReport, {20, 20}, {5});
    CGeomSketchFieldRep boxed = Cell(0, 0, 0, 0, L"A");
    boxed.SetBorders(0x01010101);
    pReport->m_aPage[0].m_aCell.append(boxed);
    pReport->m_aPage[0].m_aCell.append(Cell(1, 0, 1, 0, L"B"));
    pReport->m_aPage[0].m_aCell.append(Cell(2, 0, 2, 0, L"C"));  // outside the grid

    // In no drawing: one closed outline a cell on the grid, no text.
    HostGiRecording outlines = Draw(*p);
    ASSERT_EQ(2, outlines.count(HostGiPrimitive::kPolyline));
    EXPECT_EQ(0, outlines.count(HostGiPrimitive::kText));
    const std::vector<AcGePoint3d>& ring = outlines.primitives()[1].points;
    ASSERT_EQ(5u, ring.size());
    EXPECT_TRUE(ring[0].isEqualTo(AcGePoint3d(20, -5, 0)));
    EXPECT_TRUE(ring[2].isEqualTo(AcGePoint3d(40, 0, 0)));
    EXPECT_TRUE(ring[4].isEqualTo(ring[0]));

    addEntity(p);
    HostGiRecording drawn = Draw(*p);
    EXPECT_EQ(2, drawn.count(HostGiPrimitive::kText));
    // The boxed cell's four sides, left, top, right, bottom.
    std::vector<std::vector<AcGePoint3d>> aSides;
    for (const HostGiPrimitive& prim : drawn.primitives())
        if (prim.kind == HostGiPrimitive::kPolyline) aSides.push_back(prim.points);
    ASSERT_EQ(4u, aSides.size());
    const AcGePoint3d aExpected[4][2] = {{{0, -5, 0}, {0, 0, 0}},
                                         {{0, 0, 0}, {20, 0, 0}},
                                         {{20, 0, 0}, {20, -5, 0}},
                                         {{20, -5, 0}, {0, -5, 0}}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(2u, aSides[i].size());
        EXPECT_TRUE(aSides[i][0].isEqualTo(aExpected[i][0])) << i;
        EXPECT_TRUE(aSides[i][1].isEqualTo(aExpected[i][1])) << i;
    }

    // Explode: a text a cell, a line a border, with the report's properties.
    p->setColorIndex(3);
    AcDbVoidPtrArray aParts;
    ASSERT_EQ(Acad::eOk, p->explode(aParts));
    ASSERT_EQ(6, aParts.length());
    int nTexts = 0;
    int nLines = 0;
    for (int i = 0; i < aParts.length(); ++i) {
        std::unique_ptr<AcDbEntity> pPart(static_cast<AcDbEntity*>(aParts[i]));
        EXPECT_EQ(3, pPart->colorIndex());
        nTexts += AcDbMText::cast(pPart.get()) != nullptr;
        nLines += AcDbLine::cast(pPart.get()) != nullptr;
    }
    EXPECT_EQ(2, nTexts);
    EXPECT_EQ(4, nLines);
    p->close();
}

TEST_F(VrexReportTest, EachCellIsDrawnWithItsOwnStyleHeightAndString)
{
    // One draw looks each style up once, and draws a cell with the text it measured for it: cells
    // naming different styles, in turn and again, keep their own, and a string cut to its cell is
    // drawn with its mark (a cell without a style of the drawing takes "STANDARD" at its own height).
    addStyle(L"Big", 5.0);
    addStyle(L"Small", 1.0);
    const std::wstring strLong(80, L'W');  // 3 units a letter in "Big": wider than the cell
    const struct
    {
        const wchar_t* szStyle;
        const wchar_t* szFace;
        double fCellHeight;
        double fDrawn;
        const wchar_t* szText;
    } aCases[] = {
        {L"Big", L"", 2.0, 5.0, L"Duct"},
        {L"Small", L"", 2.0, 1.0, L"Duct"},
        {L"", L"Courier New", 2.0, 2.0, L"Duct"},
        {L"", L"Arial", 3.0, 3.0, L"Duct"},
        {L"Missing", L"romans.shx", 4.0, 4.0, L"Duct"},
        {L"Big", L"Arial", 2.0, 5.0, strLong.c_str()},
        {L"small", L"", 2.0, 1.0, L"Duct"},
        {L"Big", L"", 2.0, 5.0, L"Duct"},
    };
    const short nCells = short(sizeof aCases / sizeof aCases[0]);
    CVrexReport* p = new CVrexReport();
    CGeomEntReport* pReport = p->setGeom();
    Grid(*pReport, {200}, std::initializer_list<short>{});
    for (short i = 0; i < nCells; ++i) {
        pReport->m_aPage[0].m_aRowHeight.append(10);
        CGeomSketchFieldRep cell = Cell(0, i, 0, i, aCases[i].szText);
        cell.m_text.m_font.m_strStyle = aCases[i].szStyle;
        cell.m_text.m_font.m_strFace = aCases[i].szFace;
        cell.m_text.m_font.m_fHeight = aCases[i].fCellHeight;
        pReport->m_aPage[0].m_aCell.append(cell);
    }
    addEntity(p);
    const HostGiRecording drawn = Draw(*p);
    p->close();
    std::vector<const HostGiPrimitive*> aTexts;
    for (const HostGiPrimitive& prim : drawn.primitives())
        if (prim.kind == HostGiPrimitive::kText) aTexts.push_back(&prim);
    ASSERT_EQ(size_t(nCells), aTexts.size());
    for (short i = 0; i < nCells; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(aCases[i].fDrawn, aTexts[i]->height);
        if (aCases[i].szText != strLong.c_str()) {
            EXPECT_EQ(L"Duct", aTexts[i]->text);
            continue;
        }
        // Cut from the end to fit the cell less a text height, then marked.
        const std::wstring& str = aTexts[i]->text;
        ASSERT_GT(str.size(), 3u);
        EXPECT_EQ(L"...", str.substr(str.size() - 3));
        EXPECT_EQ(std::wstring(str.size() - 3, L'W'), str.substr(0, str.size() - 3));
        EXPECT_LE(3.0 * double(str.size() - 3), 200.0 - 5.0);
        EXPECT_GT(3.0 * double(str.size() - 2), 200.0 - 5.0);
    }
}

TEST_F(VrexReportTest, PagesGiveFourGripsEachAndNoPagesNothing)
{
    CVrexReport report;
    CGeomEntReport* pReport = report.setGeom();
    pReport->m_pShell->m_ptOrigin = CGeomPoint3d(100, 50, 0);
    pReport->m_head.m_fUnit = 2.0;
    pReport->m_head.m_aColWidth.append(5);
    EXPECT_TRUE(Grips(report).empty());
    EXPECT_EQ(0, Draw(report).primitives().size());
    AcDbVoidPtrArray aParts;
    EXPECT_EQ(Acad::eOk, report.explode(aParts));
    EXPECT_EQ(0, aParts.length());

    for (int i = 0; i < 3; ++i) {
        CGeomAccReportPage page;
        page.m_aRowHeight.append(3);
        page.m_vOffset = CGeomVector3d(0, -20.0 * i, 0);
        pReport->m_aPage.append(page);
    }
    const std::vector<tagGRIP> grips = Grips(report);
    ASSERT_EQ(12u, grips.size());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(kGripGeneral, grips[i].nType);
        EXPECT_EQ(i, grips[i].nIndex);
    }
    // The third page's corners: 10 wide, 6 high, 40 below the insertion point.
    EXPECT_TRUE(grips[8].pt.isEqualTo(CGeomPoint3d(100, 10, 0), kEps));
    EXPECT_TRUE(grips[10].pt.isEqualTo(CGeomPoint3d(110, 4, 0), kEps));

    CVrexReport none;
    Grips(none, Acad::eNoGeometry);
    EXPECT_EQ(Acad::eNoGeometry, none.explode(aParts));
}

TEST_F(VrexReportTest, RecordsOfEveryVersion)
{
    CVrexReport source;
    CGeomEntReport* pSource = source.setGeom();
    Grid(*pSource, {4, 6}, {2});
    pSource->m_aPage[0].m_aCell.append(Cell(0, 0, 1, 0, L"Total", 1));
    pSource->m_aObjId.append(CGeomObjId(77));
    EXPECT_EQ(kObjectReport, source.GetType());
    EXPECT_STREQ(L"VREX_REPORT", CVrexReport::desc()->dxfName());
    NewestRoundTripsAndNextIsRefused(source, L"CVrexReport", 2);

    // Version 2 replaces the ids the report held with those of its block.
    CVrexReport held;
    held.setGeom()->m_aObjId.append(CGeomObjId(5));
    held.setGeom()->m_aObjId.append(CGeomObjId(6));
    ASSERT_EQ(Acad::eOk,
              ReadOld(held, source, L"CVrexReport", 2, [&](CVrexFiler& f) { pSource->SaveInternal(&f); }));
    ASSERT_EQ(1, held.getGeom()->m_aObjId.length());
    EXPECT_EQ(77, held.getGeom()->m_aObjId[0].get());

    // Versions 0 and 1 keep their ids after the block in the host's old form: none here, so the
    // ids of the block go too.
    pSource->m_aObjId.setLogicalLength(0);
    CVrexReport v0;
    v0.setGeom()->m_aObjId.append(CGeomObjId(5));
    ASSERT_EQ(Acad::eOk, ReadOld(v0, source, L"CVrexReport", 0, [&](CVrexFiler& f) {
                  pSource->SaveInternal(&f);
                  f.set(int(0));
                  f.set(int(0));
              }));
    EXPECT_EQ(0, v0.getGeom()->m_aObjId.length());
    EXPECT_EQ(1, v0.getGeom()->m_aPage.length());

    // With a pair dropped and one reference of each old form.
    CVrexReport* pTarget = new CVrexReport();
    const AcDbObjectId idTarget = addEntity(pTarget);
    pTarget->close();
    for (int nVersion : {0, 1}) {
        SCOPED_TRACE(nVersion);
        CVrexReport old;
        ASSERT_EQ(Acad::eOk, ReadOld(old, source, L"CVrexReport", nVersion, [&](CVrexFiler& f) {
                      pSource->SaveInternal(&f);
                      if (nVersion == 0) {
                          f.set(int(1));
                          f.set(char(3));
                          f.set(CString(L"dropped"));
                      }
                      f.set(int(1));
                      f.set(idTarget);
                  }));
        ASSERT_EQ(1, old.getGeom()->m_aObjId.length());
        EXPECT_EQ(idTarget.asOldId(), old.getGeom()->m_aObjId[0].get());
    }
    // A list cut short fails the read.
    CVrexReport cut;
    EXPECT_NE(Acad::eOk, ReadOld(cut, source, L"CVrexReport", 1, [&](CVrexFiler& f) {
                  pSource->SaveInternal(&f);
                  f.set(int(2));
                  f.set(idTarget);
              }));
    // A copy keeps only the saved colour.
    source.m_nSystemColor = 4;
    const CVrexReport copy(source);
    EXPECT_EQ(nullptr, copy.getGeometry());
    EXPECT_EQ(4, copy.m_nSystemColor);
}
