// The internal block of a duct fitting: its ends, identity, accessory lists, tag points, extra
// meshes and thickness. Every list is filed as a signed-byte count and its elements' records.

#include "GeomEntDuct.h"
#include "GeomFiler.h"

namespace {

const char kVersion = 4;
// What a signed-byte count describes.
const int kMaxList = 127;

template <class T>
int saveList(IGeomFiler* pFiler, const AcObjArray<T>& a)
{
    const char cCount = static_cast<char>(a.length());
    if (!pFiler->set(cCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!a[i].Save(pFiler)) return 0;
    }
    return 1;
}

// Elements already in the list are read over in place, further ones are appended one by one;
// a negative count reads as an empty list. A failed element ends the list before it.
template <class T>
int openList(IGeomFiler* pFiler, AcObjArray<T>& a)
{
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    const int n = cCount < 0 ? 0 : cCount;
    for (int i = 0; i < n; ++i) {
        if (i >= a.length()) a.append(T());
        if (!a[i].Open(pFiler)) {
            a.setLogicalLength(i);
            return 0;
        }
    }
    a.setLogicalLength(n);
    return 1;
}

}  // namespace

int CGeomEntDuct::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // A longer list would be filed with a count that reads back as something else.
    bool bFits = m_aConn.length() <= kMaxList && m_aMulti.length() <= kMaxList &&
                 m_aTap.length() <= kMaxList && m_aTagPoint.length() <= kMaxList;
    visitAccessories(*this, [&](_OBJECTTYPE, const auto& a) { bFits = bFits && a.length() <= kMaxList; });
    if (!bFits) return 0;

    const char cMarker = 1;
    return pFiler->set(kVersion) && m_connHold.Save(pFiler) && saveList(pFiler, m_aConn) &&
                   saveList(pFiler, m_aMulti) && m_subId.Save(pFiler) && pFiler->set(cMarker) &&
                   saveList(pFiler, m_aTap) && saveList(pFiler, m_aRod) && saveList(pFiler, m_aCollar) &&
                   saveList(pFiler, m_aDuctGrill) && saveList(pFiler, m_aAccessDoor) &&
                   saveList(pFiler, m_aVaneTurn) && saveList(pFiler, m_aVaneRad) &&
                   saveList(pFiler, m_aVaneRound) && saveList(pFiler, m_aDamper) &&
                   saveList(pFiler, m_aTagPoint) && saveList(pFiler, m_aStifInt) &&
                   saveList(pFiler, m_aStifExt) && m_shellInner.Save(pFiler) &&
                   pFiler->set(m_fInnerThickness) && m_shellGap.Save(pFiler)
               ? 1
               : 0;
}

int CGeomEntDuct::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!m_connHold.Open(pFiler) || !openList(pFiler, m_aConn)) return 0;
    if (cVersion >= 4 && !openList(pFiler, m_aMulti)) return 0;
    // The identity: whole from version 3; before it only the owner, in the forms of its time.
    CGeomObjId& owner = m_subId;
    int bOk = 0;
    if (cVersion >= 3)
        bOk = m_subId.Open(pFiler);
    else if (cVersion == 2)
        bOk = pFiler->get(&owner);
    else if (cVersion == 1 && !owner.m_bHost)
        bOk = pFiler->get(&owner.m_nValue);
    else
        bOk = pFiler->getAdesk(&owner);
    char cMarker = 0;
    if (!bOk || !pFiler->get(&cMarker)) return 0;
    if (!openList(pFiler, m_aTap) || !openList(pFiler, m_aRod) || !openList(pFiler, m_aCollar)) return 0;
    if (cVersion >= 1 && (!openList(pFiler, m_aDuctGrill) || !openList(pFiler, m_aAccessDoor))) return 0;
    return openList(pFiler, m_aVaneTurn) && openList(pFiler, m_aVaneRad) && openList(pFiler, m_aVaneRound) &&
                   openList(pFiler, m_aDamper) && openList(pFiler, m_aTagPoint) &&
                   openList(pFiler, m_aStifInt) && openList(pFiler, m_aStifExt) &&
                   m_shellInner.Open(pFiler) && pFiler->get(&m_fInnerThickness) && m_shellGap.Open(pFiler)
               ? 1
               : 0;
}
