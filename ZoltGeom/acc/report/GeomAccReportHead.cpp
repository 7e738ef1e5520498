/*
 * Files the format shared by a report's pages and sets its starting values. Open empties the
 * widths and the unit before it looks at the version, so a refused record leaves neither behind,
 * while the font and the alignment change only as they are read.
 */
#include "GeomAccReportHead.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

namespace {

const char kVersion = 2;

}  // namespace

CGeomAccReportHead::CGeomAccReportHead() : m_nAlign(0), m_fUnit(0.0)
{
    m_font.m_strFace = L"txt";
    m_font.m_fHeight = 5.0;
}

CGeomAccReportHead::~CGeomAccReportHead() {}

void CGeomAccReportHead::clear()
{
    m_nAlign = 0;
    m_fUnit = 0.0;
    m_aColWidth.setLogicalLength(0);
}

int CGeomAccReportHead::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_aColWidth.setLogicalLength(0);
    m_fUnit = 0.0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!GeomOpenValues<short>(pFiler, m_aColWidth, GeomListStart::kClearFirst, GeomListFailed::kDropped) ||
        !pFiler->get(&m_fUnit))
        return 0;
    // The newest layout has the alignment ahead of a full font record; the older ones have a bare
    // height and face name, with the alignment last.
    if (cVersion == kVersion) return pFiler->get(&m_nAlign) && m_font.Open(pFiler) ? 1 : 0;
    double fDropped = 0.0;
    // Version 0 has one more double here, read only to reach the font height behind it.
    if (cVersion == 0 && !pFiler->get(&fDropped)) return 0;
    return pFiler->get(&m_font.m_fHeight) && pFiler->get(&m_font.m_strFace) && pFiler->get(&m_nAlign) ? 1 : 0;
}

int CGeomAccReportHead::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || !GeomListFits<short>(m_aColWidth)) return 0;
    return pFiler->set(kVersion) && GeomSaveValues<short>(pFiler, m_aColWidth) && pFiler->set(m_fUnit) &&
                   pFiler->set(m_nAlign) && m_font.Save(pFiler)
               ? 1
               : 0;
}
