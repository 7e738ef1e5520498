// Which connector names fit each other, and which name a turned rectangular end presents.

#include "GeomConnDuct.h"
#include "GeomNodeType.h"

namespace {

// The one name that switches the check off; it must be written exactly so.
const wchar_t kNoCheckName[] = L"DoNotCheckName";

int wallIndex(int nWall)
{
    return nWall == 1 ? 1 : 0;
}

const CGeomFitConnMatrix* fitTable(int nShape)
{
    switch (nShape) {
        case kGeomNodeRect:
            return &CGeomConnDuct::g_matConnectRect;
        case kGeomNodeRound:
            return &CGeomConnDuct::g_matConnectRound;
        case kGeomNodeOval:
            return &CGeomConnDuct::g_matConnectOval;
        default:
            return nullptr;
    }
}

}  // namespace

_FITCONNLINK CGeomConnDuct::CheckCompatible(const CString& strOther, int nWall) const
{
    const CString& strOwn = m_strName[wallIndex(nWall)];
    if (strOther == kNoCheckName || strOwn == kNoCheckName) return kFitConnLink;
    const CGeomFitConnMatrix* pTable = fitTable(m_nShape);
    if (!pTable) return kFitConnNone;
    tagFITCONNLINKINFO cell;
    int nLink = pTable->GetCell(strOwn, strOther, cell) ? cell.m_nLink : 0;
    // Equal names fit even where the table knows neither of them.
    if (nLink == 0 && strOwn.CompareNoCase(strOther) == 0) nLink = kFitConnLink;
    return static_cast<_FITCONNLINK>(nLink);
}

CString CGeomConnDuct::CompatibleName(int nWall) const
{
    const CString& strOwn = m_strName[wallIndex(nWall)];
    const CGeomFitConnMatrix* pTable = fitTable(m_nShape);
    if (!pTable) return strOwn;
    const int r = pTable->FindKey(strOwn);
    if (r < 0) return strOwn;
    // The last preferred partner in table order wins; without one, the first that fits.
    int nPreferred = -1, nFirst = -1;
    for (int i = 0; i < pTable->GetCount(); ++i) {
        const tagFITCONNLINKINFO& cell = GeomConnCellAt(*pTable, r, i);
        if (cell.m_nLink == 0) continue;
        if (cell.m_bPreferred)
            nPreferred = i;
        else if (nFirst < 0)
            nFirst = i;
    }
    const int nFound = nPreferred >= 0 ? nPreferred : nFirst;
    if (nFound < 0) return strOwn;
    CString strName;
    pTable->GetKey(nFound, strName);
    return strName;
}

CString CGeomConnDuct::ComplementName(int nWall) const
{
    if (m_nShape != kGeomNodeRect) return CompatibleName(nWall);
    const CString& strOwn = m_strName[wallIndex(nWall)];
    const CGeomComplementMatrix& table = g_matComplementRect;
    const int r = table.FindKey(strOwn);
    if (r < 0) return strOwn;
    for (int i = 0; i < table.GetCount(); ++i) {
        if (GeomConnCellAt(table, r, i).x != 0) {
            CString strName;
            table.GetKey(i, strName);
            return strName;
        }
    }
    return strOwn;
}
