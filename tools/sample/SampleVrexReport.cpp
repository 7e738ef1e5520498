// The report's sample object: a table south of the plant room listing the run's fittings on its first
// page, with a title over all its columns, and the run's accessories on a second page below it.

#include "GeomEntReport.h"
#include "SampleBuild.h"
#include "SampleBuilding.h"
#include "SampleVrexReport.h"
#include "VrexReport.h"

using namespace SampleBuilding;

namespace SampleReport {

CGeomAccReportHead Head(std::initializer_list<short> aWidths)
{
    CGeomAccReportHead head;
    head.m_font.m_strFace = L"Arial";
    head.m_font.m_fHeight = CSampleSite::Length(kTextHeight);
    head.m_nAlign = kLeft;
    head.m_fUnit = CSampleSite::Length(kUnit);
    for (short w : aWidths) head.m_aColWidth.append(w);
    return head;
}

CGeomSketchFieldRep Cell(int nLeft, int nTop, int nRight, int nBottom, const wchar_t* szText,
                         unsigned char cAlign)
{
    CGeomSketchFieldRep cell;
    cell.m_rcCell = RECT{nLeft, nTop, nRight, nBottom};
    cell.SetBorders(0x01010101);
    cell.m_text.m_strText = szText;
    cell.m_text.m_font.m_strFace = L"Arial";
    cell.m_text.m_font.m_fHeight = CSampleSite::Length(kTextHeight);
    cell.m_cAlign = cAlign;
    return cell;
}

}  // namespace SampleReport

using namespace SampleReport;

namespace {

const double kX = 0, kY = -2200;  // the table's top-left corner, on the floor
const double kSecondPage = -650;  // the second page's place below the first
const short kRowHeight = 2;       // units a row

void Rows(CGeomAccReportPage& page, int nRows)
{
    for (int i = 0; i < nRows; ++i) page.m_aRowHeight.append(kRowHeight);
}

}  // namespace

void SampleVrexReport(CSampleSite& site)
{
    CVrexReport* p = new CVrexReport();
    CGeomEntReport* pReport = p->setGeom();
    pReport->m_pShell->m_ptOrigin = site.Pt(kX, kY, kFloor);
    pReport->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pReport->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pReport->m_head = Head({4, 12, 9});

    CGeomAccReportPage fittings;
    Rows(fittings, 5);
    fittings.m_aCell.append(Cell(0, 0, 2, 0, L"Fittings of the run", kCentre));
    fittings.m_aCell.append(Cell(0, 1, 0, 1, L"No.", kCentre));
    fittings.m_aCell.append(Cell(1, 1, 1, 1, L"Fitting"));
    fittings.m_aCell.append(Cell(2, 1, 2, 1, L"Size", kCentre));
    const wchar_t* aRows[3][2] = {{L"Straight", L"400x300"}, {L"Tee", L"400/300"}, {L"Elbow", L"400x300"}};
    for (int i = 0; i < 3; ++i) {
        CString strNo;
        strNo.Format(L"%d", i + 1);
        fittings.m_aCell.append(Cell(0, i + 2, 0, i + 2, strNo, kCentre));
        fittings.m_aCell.append(Cell(1, i + 2, 1, i + 2, aRows[i][0]));
        fittings.m_aCell.append(Cell(2, i + 2, 2, i + 2, aRows[i][1], kCentre));
    }
    pReport->m_aPage.append(fittings);

    CGeomAccReportPage parts;
    Rows(parts, 3);
    parts.m_vOffset = CGeomVector3d(0, CSampleSite::Length(kSecondPage), 0);
    parts.m_aCell.append(Cell(0, 0, 2, 0, L"Accessories", kCentre));
    parts.m_aCell.append(Cell(0, 1, 0, 1, L"3", kCentre));
    parts.m_aCell.append(Cell(1, 1, 2, 1, L"Damper on the elbow"));
    parts.m_aCell.append(Cell(0, 2, 0, 2, L"3", kCentre));
    parts.m_aCell.append(Cell(1, 2, 2, 2, L"Collar on the elbow"));
    pReport->m_aPage.append(parts);
    p->AddPropString(L"Name", L"Fitting list");
    // Its title names it.
    site.Add(p, site.Pt(kX, kY, kFloor), L"");
}
