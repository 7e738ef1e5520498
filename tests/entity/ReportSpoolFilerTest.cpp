// A report and a spool sheet with a face of every kind, as a drawing keeps them: written through
// the host's DWG and DXF filers and read back.

#include <gtest/gtest.h>

#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "GeomEntReport.h"
#include "GeomEntSpool.h"
#include "VrexFiler.h"
#include "host/filer.h"

namespace {

// Shared by the report's first page and the sheet's report face, so a change here affects the
// checks of both.
CGeomAccReportPage filledPage()
{
    CGeomAccReportPage page;
    CGeomSketchFieldRep cell;
    cell.m_text.m_strText = L"\u00d8 200";
    // RECT takes left, top, right, bottom: this cell runs from column 1 to 2 and stays in row 0.
    cell.m_rcCell = RECT{1, 0, 2, 0};
    cell.m_cReport = 2;
    page.m_aCell.append(cell);
    page.m_aRowHeight.append(3);
    page.m_vOffset = CGeomVector3d(0, -40, 0);
    return page;
}

CGeomAccReportHead filledHead()
{
    CGeomAccReportHead head;
    // Only the style is set. The face name is left as constructed, and expectReportSurvives
    // expects it to come back as "txt".
    head.m_font.m_strStyle = L"Notes";
    head.m_fUnit = 1.5;
    head.m_nAlign = 1;
    // Two different widths, 12 and then 30, let the checks see both the count and the order.
    head.m_aColWidth.append(12);
    head.m_aColWidth.append(30);
    return head;
}

// Appends the faces in the order report, image, picture. expectSheetSurvives picks each face by
// its index and casts it to the matching type, so the order here and there must stay the same.
CGeomEntSpool filledSheet()
{
    CGeomEntSpool sheet;
    sheet.m_fCell = 6.0;
    sheet.m_aObjId.append(CGeomObjId(31));
    // The sheet's list holds pointers, which lets faces of different types share it; each face is
    // therefore made with new and filled before the next one.
    CGeomAccSpoolFaceReport* pReport = new CGeomAccSpoolFaceReport();
    // The three face rectangles tile a 12 by 9 area without overlap: the report covers 0 to 5
    // across and 0 to 3 down, the picture lies below it down to 9, and the image takes 5 to 12
    // over the full height.
    pReport->m_rcCell = RECT{0, 0, 5, 3};
    pReport->m_bBorder = 1;
    pReport->m_head = filledHead();
    pReport->m_page = filledPage();
    sheet.m_aFace.append(pReport);
    CGeomAccSpoolFaceImage* pImage = new CGeomAccSpoolFaceImage();
    pImage->m_rcCell = RECT{5, 0, 12, 9};
    CGeomAccSpoolObj item;
    // The same id as in the sheet's own object list, 31, but stored separately; the checks look at
    // both places.
    item.m_id = 31;
    CGeomConnPipe joint;
    joint.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    item.m_aConnPipe.append(joint);
    pImage->m_aObj.append(item);
    pImage->m_vView = CGeomVector3d(0, -1, 0);
    // Perpendicular to the view direction set above, so the two together fix an orientation.
    pImage->m_vUp = CGeomVector3d(0, 0, 1);
    pImage->m_ptBase = CGeomPoint3d(7, 8, 9);
    // 0.125 is 1/8, exact in binary, which suits the exact comparison after reading.
    pImage->m_fScale = 0.125;
    sheet.m_aFace.append(pImage);
    CGeomAccSpoolFacePicture* pPicture = new CGeomAccSpoolFacePicture();
    pPicture->m_rcCell = RECT{0, 3, 5, 9};
    pPicture->m_nOrient = 3;
    pPicture->m_bReverse = 1;
    // Four different values, so that lost or reordered pixels show when the first and the last are
    // compared.
    unsigned long px[4] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};
    pPicture->m_pImage->setImage(2, 2, px);
    sheet.m_aFace.append(pPicture);
    return sheet;
}

// Saves a report of two pages and one object id. Both helpers in this file work alike: write,
// rewind, read into a new object, then compare with literals.
template <class HostFiler>
void expectReportSurvives()
{
    CGeomEntReport report;
    report.m_head = filledHead();
    report.m_aPage.append(filledPage());
    // An empty page after a filled one: it must still be counted, so the reader has to accept a
    // page without cells or rows.
    report.m_aPage.append(CGeomAccReportPage());
    report.m_aObjId.append(CGeomObjId(77));
    HostFiler host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, report.SaveInternal(&out));
    host.rewind();
    CVrexFiler in(&host);
    CGeomEntReport back;
    ASSERT_EQ(1, back.OpenInternal(&in));
    EXPECT_EQ(CString(L"Notes"), back.m_head.m_font.m_strStyle);
    EXPECT_EQ(CString(L"txt"), back.m_head.m_font.m_strFace);
    EXPECT_EQ(1.5, back.m_head.m_fUnit);
    EXPECT_EQ(1, back.m_head.m_nAlign);
    ASSERT_EQ(2, back.m_head.m_aColWidth.length());
    EXPECT_EQ(30, back.m_head.m_aColWidth[1]);
    ASSERT_EQ(2, back.m_aPage.length());
    ASSERT_EQ(1, back.m_aPage[0].m_aCell.length());
    EXPECT_EQ(CString(L"\u00d8 200"), back.m_aPage[0].m_aCell[0].m_text.m_strText);
    EXPECT_EQ(2, back.m_aPage[0].m_aCell[0].m_cReport);
    EXPECT_EQ(CGeomVector3d(0, -40, 0), back.m_aPage[0].m_vOffset);
    ASSERT_EQ(1, back.m_aObjId.length());
    EXPECT_EQ(77, back.m_aObjId[0].get());
}

template <class HostFiler>
void expectSheetSurvives()
{
    const CGeomEntSpool sheet = filledSheet();
    HostFiler host;
    CVrexFiler out(&host);
    ASSERT_EQ(1, sheet.SaveInternal(&out));
    host.rewind();
    CVrexFiler in(&host);
    CGeomEntSpool back;
    ASSERT_EQ(1, back.OpenInternal(&in));
    EXPECT_EQ(6.0, back.m_fCell);
    ASSERT_EQ(1, back.m_aObjId.length());
    EXPECT_EQ(31, back.m_aObjId[0].get());
    // Guards the three indexed accesses that follow.
    ASSERT_EQ(3, back.m_aFace.length());

    // static_cast does not check the type at run time, so the kind is asserted first; a wrong one
    // leaves the helper before the cast. The same goes for the other two faces.
    ASSERT_EQ(kSketchFaceReport, back.m_aFace[0]->getType());
    const CGeomAccSpoolFaceReport& report = *static_cast<const CGeomAccSpoolFaceReport*>(back.m_aFace[0]);
    EXPECT_EQ(5, report.m_rcCell.right);
    EXPECT_EQ(1, report.m_bBorder);
    EXPECT_EQ(12, report.m_head.m_aColWidth[0]);
    EXPECT_EQ(3, report.m_page.m_aRowHeight[0]);

    ASSERT_EQ(kSketchFaceImage, back.m_aFace[1]->getType());
    const CGeomAccSpoolFaceImage& image = *static_cast<const CGeomAccSpoolFaceImage*>(back.m_aFace[1]);
    EXPECT_EQ(9, image.m_rcCell.bottom);
    // Goes down through two nested lists, object and then pipe joint, asserting each length before
    // its element is read.
    ASSERT_EQ(1, image.m_aObj.length());
    EXPECT_EQ(31, image.m_aObj[0].m_id.get());
    ASSERT_EQ(1, image.m_aObj[0].m_aConnPipe.length());
    EXPECT_EQ(CGeomPoint3d(1, 2, 3), image.m_aObj[0].m_aConnPipe[0].m_ptOrigin);
    EXPECT_EQ(CGeomVector3d(0, -1, 0), image.m_vView);
    EXPECT_EQ(CGeomVector3d(0, 0, 1), image.m_vUp);
    EXPECT_EQ(CGeomPoint3d(7, 8, 9), image.m_ptBase);
    EXPECT_EQ(0.125, image.m_fScale);

    ASSERT_EQ(kSketchFacePicture, back.m_aFace[2]->getType());
    const CGeomAccSpoolFacePicture& picture = *static_cast<const CGeomAccSpoolFacePicture*>(back.m_aFace[2]);
    EXPECT_EQ(3, picture.m_nOrient);
    EXPECT_EQ(1, picture.m_bReverse);
    // Width and height come first because index 3 below is the last of 2 x 2 = 4 pixels and exists
    // only if both sizes were restored.
    ASSERT_EQ(2, picture.m_pImage->m_nPixelWidth);
    ASSERT_EQ(2, picture.m_pImage->m_nPixelHeight);
    EXPECT_EQ(0xFFFFFFu, picture.m_pImage->m_pPixels[0]);
    EXPECT_EQ(0xFF0000u, picture.m_pImage->m_pPixels[3]);
}

}  // namespace

// The report and the sheet use separate host filers, so neither record depends on where the other
// ended.
TEST(ReportSpoolFiler, SurvivesDwg)
{
    expectReportSurvives<HostDwgFiler>();
    expectSheetSurvives<HostDwgFiler>();
}

// The DXF filer must give back the same values from the same two records, including the pixels and
// the nested objects.
TEST(ReportSpoolFiler, SurvivesDxf)
{
    expectReportSurvives<HostDxfFiler>();
    expectSheetSurvives<HostDxfFiler>();
}
