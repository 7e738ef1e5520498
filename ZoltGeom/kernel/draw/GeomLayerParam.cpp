/*
 * Files layer display settings together with a one-byte object type, singly or as lists. Open and
 * Save mirror each other: a version byte of 0, the base class's record, then the type, so the two
 * have to change together. SaveArray writes a count ahead of its records, while OpenArray takes
 * the count as an argument, so the caller has to read it first.
 */
#include "GeomLayerParam.h"

#include "GeomFilerField.h"

CGeomLayerParam::CGeomLayerParam() : CGeomLayerInfo(), m_nType(0) {}

CGeomLayerParam::CGeomLayerParam(const CGeomLayerInfo& info) : CGeomLayerInfo(info), m_nType(0) {}

CGeomLayerParam::CGeomLayerParam(char nType, int bVisible, int nColor, VrexDb::LineWeight nLineWeight,
                                 const wchar_t* pszLineType, double fLineTypeScale)
    : CGeomLayerInfo(bVisible, nColor, nLineWeight, pszLineType, fLineTypeScale), m_nType(nType)
{}

CGeomLayerParam::~CGeomLayerParam() {}

CGeomLayerParam& CGeomLayerParam::operator=(const CGeomLayerInfo& info)
{
    CGeomLayerInfo::operator=(info);
    return *this;
}

int CGeomLayerParam::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    // A version other than 0 is refused before any field of the record is touched.
    if (!pFiler->get(&nVersion) || nVersion != 0) return 0;
    return CGeomLayerInfo::Open(pFiler) && pFiler->get(&m_nType);
}

int CGeomLayerParam::Save(IGeomFiler* pFiler) const
{
    return GeomSetByte(pFiler, 0) && CGeomLayerInfo::Save(pFiler) && pFiler->set(m_nType);
}

int CGeomLayerParam::OpenOldRecord(IGeomFiler* pFiler, CGeomLayerParam& record)
{
    char nFormat = 0;
    if (!pFiler->get(&nFormat)) return 0;
    record.m_fLineTypeScale = 1.0;
    return record.OpenOldBody(pFiler, nFormat, &record.m_nType);
}

int CGeomLayerParam::OpenArray(IGeomFiler* pFiler, AcObjArray<CGeomLayerParam>& aRecord, int nCount,
                               PFNREAD pfnRead)
{
    // A count of zero or less leaves the array empty and answers 1.
    aRecord.setLogicalLength(0);
    // Slots of the current block are reused as they stand only when the whole
    // list fits in it; a longer list starts from default records.
    const bool bReuse = nCount <= aRecord.physicalLength();
    for (int i = 0; i < nCount; ++i) {
        int bRead = 0;
        if (bReuse) {
            // The slot must lie inside the logical length before aRecord[i] is handed to the
            // reader; a failure shrinks the list back to the i good records.
            aRecord.setLogicalLength(i + 1);
            bRead = pfnRead ? pfnRead(pFiler, aRecord[i]) : aRecord[i].Open(pFiler);
            if (!bRead) aRecord.setLogicalLength(i);
        } else {
            CGeomLayerParam record;
            bRead = pfnRead ? pfnRead(pFiler, record) : record.Open(pFiler);
            if (bRead) aRecord.append(record);
        }
        if (!bRead) return 0;
    }
    return 1;
}

int CGeomLayerParam::SaveArray(IGeomFiler* pFiler, const AcObjArray<CGeomLayerParam>& aRecord)
{
    const int nCount = aRecord.length();
    // 32767 is the largest signed short, so a list of 32768 is refused before anything is written.
    if (nCount > 32767) return 0;
    if (!GeomSetShort(pFiler, nCount)) return 0;
    for (int i = 0; i < nCount; ++i)
        if (!aRecord[i].Save(pFiler)) return 0;
    return 1;
}
