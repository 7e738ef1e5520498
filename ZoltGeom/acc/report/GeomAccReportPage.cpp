/*
 * Measures one page of a report table and files it. The page knows its row heights only as counts
 * of units; the unit's length and the column widths come from the head passed in, so a page alone
 * has no size.
 */
#include "GeomAccReportPage.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

#include <type_traits>

// A defaulted move assignment is noexcept only while that of each member is, so adding a member
// whose move may throw stops the build here.
static_assert(std::is_nothrow_move_assignable<CGeomAccReportPage>::value,
              "a report's pages move, not copy, as their list grows");

namespace {

const char kVersion = 0;

}  // namespace

CGeomAccReportPage::CGeomAccReportPage() {}

CGeomAccReportPage::~CGeomAccReportPage() {}

tagDOUBLE2 CGeomAccReportPage::GetPageDimension(const CGeomAccReportHead* pHead) const
{
    tagDOUBLE2 size = {0.0, 0.0};
    if (!pHead) return size;
    // Column widths of 20 and 30 with a unit of 2.5 give cx = 50 + 75 = 125; an empty list leaves
    // 0.
    for (int i = 0; i < pHead->m_aColWidth.length(); ++i) size.cx += pHead->m_aColWidth[i] * pHead->m_fUnit;
    for (int i = 0; i < m_aRowHeight.length(); ++i) size.cy += m_aRowHeight[i] * pHead->m_fUnit;
    return size;
}

int CGeomAccReportPage::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    // Both lists are emptied even if the version is then refused, but m_vOffset keeps its old
    // value until the last read.
    m_aCell.setLogicalLength(0);
    m_aRowHeight.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    return GeomOpenRecords<short>(pFiler, m_aCell, GeomListStart::kClearFirst, GeomListFailed::kDropped) &&
                   GeomOpenValues<short>(pFiler, m_aRowHeight, GeomListStart::kClearFirst,
                                         GeomListFailed::kDropped) &&
                   pFiler->get(&m_vOffset)
               ? 1
               : 0;
}

int CGeomAccReportPage::Save(IGeomFiler* pFiler) const
{
    // Both lists are tested up front, since a row list found too long later would leave the cells
    // already written.
    if (!pFiler || !GeomListFits<short>(m_aCell) || !GeomListFits<short>(m_aRowHeight)) return 0;
    return pFiler->set(kVersion) && GeomSaveRecords<short>(pFiler, m_aCell) &&
                   GeomSaveValues<short>(pFiler, m_aRowHeight) && pFiler->set(m_vOffset)
               ? 1
               : 0;
}
