// The internal block of a tag, versions 0 to 4.

#include "GeomAccTagFrame.h"
#include "GeomAccTagInfo.h"
#include "GeomAccTagLead.h"
#include "GeomEntTag.h"
#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomListFiling.h"
#include "GeomPoint2d.h"
#include "GeomTagId.h"

namespace {

// Saving writes this version and opening accepts 0 up to it. A new item in the record needs a
// higher number here and its own version test in OpenInternal.
const char kVersion = 4;

int openSize(IGeomFiler* pFiler, tagDOUBLE2& size)
{
    return pFiler->get(&size.cx) && pFiler->get(&size.cy) ? 1 : 0;
}

int saveSize(IGeomFiler* pFiler, const tagDOUBLE2& size)
{
    return pFiler->set(size.cx) && pFiler->set(size.cy) ? 1 : 0;
}

}  // namespace

int CGeomEntTag::openFields(IGeomFiler* pFiler)
{
    m_aFields.setLogicalLength(0);
    short nCount = 0;
    // A count of 0 or less runs no pass of the loop and gives an empty list with success.
    if (!pFiler->get(&nCount)) return 0;
    // One cell at a time, so that a damaged count allocates nothing.
    for (int i = 0; i < nCount; ++i) {
        CGeomSketchFieldTag field;
        if (!field.Open(pFiler)) return 0;
        m_aFields.append(field);
    }
    return 1;
}

int CGeomEntTag::saveFields(IGeomFiler* pFiler) const
{
    // The count is filed as a short, so a longer list is refused before its count is written.
    if (!GeomListFits<short>(m_aFields)) return 0;
    if (!pFiler->set(static_cast<short>(m_aFields.length()))) return 0;
    for (int i = 0; i < m_aFields.length(); ++i) {
        if (!m_aFields[i].Save(pFiler)) return 0;
    }
    return 1;
}

int CGeomEntTag::openParts(IGeomFiler* pFiler)
{
    // The order is that of the record and must stay the same as in saveParts; the first failure
    // stops the reading.
    return m_pLeader->Open(pFiler) && m_pFrame->Open(pFiler) && m_pTagId->Open(pFiler) &&
                   m_font.Open(pFiler) && pFiler->get(&m_strFrameType)
               ? 1
               : 0;
}

int CGeomEntTag::saveParts(IGeomFiler* pFiler) const
{
    return m_pLeader->Save(pFiler) && m_pFrame->Save(pFiler) && m_pTagId->Save(pFiler) &&
                   m_font.Save(pFiler) && pFiler->set(m_strFrameType)
               ? 1
               : 0;
}

int CGeomEntTag::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_aFields.setLogicalLength(0);
    m_aColumns.setLogicalLength(0);
    m_aRows.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // The old content and option go before the version is judged, so a refused record does not
    // leave them behind.
    replaceInfo(nullptr, kTagNone);
    m_nOption = 0;
    if (cVersion < 0 || cVersion > kVersion) return 0;

    char cType = 0;
    if (!pFiler->get(&cType)) return 0;
    // An unknown kind has no record to read: the tag goes on without content.
    if (CGeomAccTagInfo* pInfo = newInfo(cType)) {
        // The tag takes the new content before it is read, so the failing return below has nothing
        // to release.
        replaceInfo(pInfo, cType);
        if (!pInfo->Open(pFiler)) return 0;
    }

    // Records of versions 0 to 2 have no option byte; the 0 set above stands for them.
    if (cVersion >= 3 && !GeomGetLowByte(pFiler, m_nOption)) return 0;
    if (!openFields(pFiler)) return 0;
    // Version 0 filed the layout size as a 2D point, later versions as two separate doubles.
    if (cVersion == 0) {
        CGeomPoint2d pt;
        if (!pFiler->get(&pt)) return 0;
        m_sizeLayout = {pt.x, pt.y};
    } else if (!openSize(pFiler, m_sizeLayout)) {
        return 0;
    }
    if (cVersion >= 4 && !openSize(pFiler, m_sizeReal)) return 0;
    if (!GeomOpenValues<short>(pFiler, m_aColumns, GeomListStart::kClearFirst, GeomListFailed::kDropped) ||
        !GeomOpenValues<short>(pFiler, m_aRows, GeomListStart::kClearFirst, GeomListFailed::kDropped))
        return 0;
    // A version 1 record ends here with success, without a call of openParts.
    return cVersion < 2 || openParts(pFiler) ? 1 : 0;
}

int CGeomEntTag::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // A kind outside the known range is filed as kTagNone, which has no content record. A known
    // kind without content is refused before the first byte is written.
    const int nType = m_nTagType >= kTagNone && m_nTagType <= kTagArea ? m_nTagType : kTagNone;
    if (nType != kTagNone && !m_pTagInfo) return 0;
    if (!pFiler->set(kVersion) || !GeomSetByte(pFiler, nType)) return 0;
    if (nType != kTagNone && !m_pTagInfo->Save(pFiler)) return 0;
    // The order mirrors what OpenInternal reads for version 4, so a change in one needs the same
    // change in the other.
    return GeomSetByte(pFiler, m_nOption) && saveFields(pFiler) && saveSize(pFiler, m_sizeLayout) &&
                   saveSize(pFiler, m_sizeReal) && GeomSaveValues<short>(pFiler, m_aColumns) &&
                   GeomSaveValues<short>(pFiler, m_aRows) && saveParts(pFiler)
               ? 1
               : 0;
}
