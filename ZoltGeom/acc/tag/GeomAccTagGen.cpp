/*
 * Files the rows of a general tag as a version byte, the base record, a short count and then the
 * rows. Nothing in the record marks its fields, so Open and Save must keep to one order. Open
 * empties the list first and appends each row as it is read, so a failure midway leaves the rows
 * read so far.
 */
#include "GeomAccTagGen.h"

#include <climits>

#include "GeomFiler.h"
#include "GeomFilerField.h"

namespace {
const char kVersion = 1;

int openRow(IGeomFiler* pFiler, CGeomAccTagGenRow& row)
{
    row.m_bShow = 0;
    row.m_bLabel = 0;
    return GeomGetLowByte(pFiler, row.m_bShow) && GeomGetLowByte(pFiler, row.m_bLabel) &&
                   pFiler->get(&row.m_strName) && pFiler->get(&row.m_strText) && pFiler->get(&row.m_strLabel)
               ? 1
               : 0;
}

int saveRow(IGeomFiler* pFiler, const CGeomAccTagGenRow& row)
{
    return GeomSetByte(pFiler, row.m_bShow) && GeomSetByte(pFiler, row.m_bLabel) &&
                   pFiler->set(row.m_strName) && pFiler->set(row.m_strText) && pFiler->set(row.m_strLabel)
               ? 1
               : 0;
}
}  // namespace

CGeomAccTagGen::~CGeomAccTagGen() {}

int CGeomAccTagGen::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_aRows.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != kVersion)) return 0;
    if (!CGeomAccTagInfo::Open(pFiler)) return 0;
    // Version 0 has one more byte between the base record and the count; it is read only to get
    // past it.
    if (cVersion == 0) {
        char cDropped = 0;
        if (!pFiler->get(&cDropped)) return 0;
    }
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // A negative count runs no turn and gives an empty list.
    for (int i = 0; i < nCount; ++i) {
        CGeomAccTagGenRow row;
        if (!openRow(pFiler, row)) return 0;
        m_aRows.append(row);
    }
    return 1;
}

int CGeomAccTagGen::Save(IGeomFiler* pFiler) const
{
    // The count is filed as a short, so 32768 rows are refused before a byte is written.
    if (!pFiler || m_aRows.length() > SHRT_MAX) return 0;
    const short nCount = static_cast<short>(m_aRows.length());
    if (!pFiler->set(kVersion) || !CGeomAccTagInfo::Save(pFiler) || !pFiler->set(nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!saveRow(pFiler, m_aRows[i])) return 0;
    }
    return 1;
}
