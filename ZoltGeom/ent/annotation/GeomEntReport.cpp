/*
 * Empties, reads and writes a report's head, pages and object ids as one versioned record.
 * OpenInternal reads the version byte first and sends versions 0 to 3 to openOld, where the head's
 * fields follow the pages; later versions let the head read itself ahead of them. SaveInternal
 * writes the newest layout, so its order must match what OpenInternal reads for that version.
 */
#include "GeomEntReport.h"

#include "GeomAxis.h"
#include "GeomFiler.h"
#include "GeomListFiling.h"

namespace {

const char kInternalVersion = 6;

}  // namespace

CGeomEntReport::CGeomEntReport() {}

void CGeomEntReport::clear()
{
    CGeomEntity::clear();
    m_head.clear();
    m_aPage.setLogicalLength(0);
    m_aObjId.setLogicalLength(0);
}

int CGeomEntReport::openOld(IGeomFiler* pFiler, char cVersion)
{
    // Values that are no longer kept are still read, so that the filer stands at the next field.
    int nDropped = 0;
    if (cVersion == 3 && !pFiler->get(&nDropped)) return 0;
    if (!GeomOpenRecords<short>(pFiler, m_aPage, GeomListStart::kClearFirst, GeomListFailed::kDropped) ||
        !GeomOpenValues<short>(pFiler, m_head.m_aColWidth, GeomListStart::kClearFirst,
                               GeomListFailed::kDropped) ||
        !pFiler->get(&m_head.m_fUnit))
        return 0;
    double fDropped = 0.0;
    if (!pFiler->get(&fDropped)) return 0;
    // A version 0 record has no font, and the head keeps the one it had.
    if (cVersion >= 1 && (!pFiler->get(&m_head.m_font.m_fHeight) || !pFiler->get(&m_head.m_font.m_strFace)))
        return 0;
    CGeomAxis axis;
    return cVersion < 2 || axis.Open(pFiler) ? 1 : 0;
}

int CGeomEntReport::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    // Emptied before the version byte is read, so a refused version leaves no pages or ids of the
    // former content.
    m_aPage.setLogicalLength(0);
    m_aObjId.setLogicalLength(0);
    m_head.m_aColWidth.setLogicalLength(0);
    m_head.m_fUnit = 0.0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    if (cVersion <= 3) return openOld(pFiler, cVersion);
    if (!m_head.Open(pFiler) ||
        !GeomOpenRecords<short>(pFiler, m_aPage, GeomListStart::kClearFirst, GeomListFailed::kDropped))
        return 0;
    return cVersion == 4 ||
                   GeomOpenList<short>(pFiler, m_aObjId, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                                       [pFiler, cVersion](CGeomObjId& id) {
                                           return cVersion == 5 ? pFiler->getAdesk(&id) : pFiler->get(&id);
                                       })
               ? 1
               : 0;
}

int CGeomEntReport::SaveInternal(IGeomFiler* pFiler) const
{
    // All three counts are checked before the first byte, so a list that is too long leaves the
    // filer untouched.
    if (!pFiler || !GeomListFits<short>(m_aPage) || !GeomListFits<short>(m_aObjId) ||
        !GeomListFits<short>(m_head.m_aColWidth))
        return 0;
    return pFiler->set(kInternalVersion) && m_head.Save(pFiler) && GeomSaveRecords<short>(pFiler, m_aPage) &&
                   GeomSaveValues<short>(pFiler, m_aObjId)
               ? 1
               : 0;
}
