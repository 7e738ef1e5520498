// The internal block of a duct fitting: its ends, identity, accessory lists, tag points, extra
// meshes and thickness. Every list is filed as a signed-byte count and its elements' records.

#include "GeomEntDuct.h"
#include "GeomEntListFiling.h"
#include "GeomFiler.h"

namespace {

const char kVersion = 4;
}  // namespace

int CGeomEntDuct::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // A longer list would be filed with a count that reads back as something else.
    bool bFits = m_aConn.length() <= kGeomMaxByteList && m_aMulti.length() <= kGeomMaxByteList &&
                 m_aTap.length() <= kGeomMaxByteList && m_aTagPoint.length() <= kGeomMaxByteList;
    visitAccessories(*this,
                     [&](_OBJECTTYPE, const auto& a) { bFits = bFits && a.length() <= kGeomMaxByteList; });
    if (!bFits) return 0;

    const char cMarker = 1;
    return pFiler->set(kVersion) && m_connHold.Save(pFiler) && GeomSaveByteList(pFiler, m_aConn) &&
                   GeomSaveByteList(pFiler, m_aMulti) && m_subId.Save(pFiler) && pFiler->set(cMarker) &&
                   GeomSaveByteList(pFiler, m_aTap) && GeomSaveByteList(pFiler, m_aRod) &&
                   GeomSaveByteList(pFiler, m_aCollar) && GeomSaveByteList(pFiler, m_aDuctGrill) &&
                   GeomSaveByteList(pFiler, m_aAccessDoor) && GeomSaveByteList(pFiler, m_aVaneTurn) &&
                   GeomSaveByteList(pFiler, m_aVaneRad) && GeomSaveByteList(pFiler, m_aVaneRound) &&
                   GeomSaveByteList(pFiler, m_aDamper) && GeomSaveByteList(pFiler, m_aTagPoint) &&
                   GeomSaveByteList(pFiler, m_aStifInt) && GeomSaveByteList(pFiler, m_aStifExt) &&
                   m_shellInner.Save(pFiler) && pFiler->set(m_fInnerThickness) && m_shellGap.Save(pFiler)
               ? 1
               : 0;
}

int CGeomEntDuct::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!m_connHold.Open(pFiler) || !GeomOpenByteList(pFiler, m_aConn)) return 0;
    if (cVersion >= 4 && !GeomOpenByteList(pFiler, m_aMulti)) return 0;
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
    if (!GeomOpenByteList(pFiler, m_aTap) || !GeomOpenByteList(pFiler, m_aRod) ||
        !GeomOpenByteList(pFiler, m_aCollar))
        return 0;
    if (cVersion >= 1 &&
        (!GeomOpenByteList(pFiler, m_aDuctGrill) || !GeomOpenByteList(pFiler, m_aAccessDoor)))
        return 0;
    return GeomOpenByteList(pFiler, m_aVaneTurn) && GeomOpenByteList(pFiler, m_aVaneRad) &&
                   GeomOpenByteList(pFiler, m_aVaneRound) && GeomOpenByteList(pFiler, m_aDamper) &&
                   GeomOpenByteList(pFiler, m_aTagPoint) && GeomOpenByteList(pFiler, m_aStifInt) &&
                   GeomOpenByteList(pFiler, m_aStifExt) && m_shellInner.Open(pFiler) &&
                   pFiler->get(&m_fInnerThickness) && m_shellGap.Open(pFiler)
               ? 1
               : 0;
}
