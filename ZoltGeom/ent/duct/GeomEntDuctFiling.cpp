// The internal block of a duct fitting: its ends, identity, accessory lists, tag points, extra
// meshes and thickness. Every list is filed as a signed-byte count and its elements' records.

#include "GeomEntDuct.h"
#include "GeomFiler.h"
#include "GeomListFiling.h"

namespace {

const char kVersion = 4;
}  // namespace

int CGeomEntDuct::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // A longer list would be filed with a count that reads back as something else.
    bool bFits = GeomListFits<char>(m_aConn) && GeomListFits<char>(m_aMulti) && GeomListFits<char>(m_aTap) &&
                 GeomListFits<char>(m_aTagPoint);
    visitAccessories(*this, [&](_OBJECTTYPE, const auto& a) { bFits = bFits && GeomListFits<char>(a); });
    if (!bFits) return 0;

    const char cMarker = 1;
    return pFiler->set(kVersion) && m_connHold.Save(pFiler) && GeomSaveRecords<char>(pFiler, m_aConn) &&
                   GeomSaveRecords<char>(pFiler, m_aMulti) && m_subId.Save(pFiler) && pFiler->set(cMarker) &&
                   GeomSaveRecords<char>(pFiler, m_aTap) && GeomSaveRecords<char>(pFiler, m_aRod) &&
                   GeomSaveRecords<char>(pFiler, m_aCollar) && GeomSaveRecords<char>(pFiler, m_aDuctGrill) &&
                   GeomSaveRecords<char>(pFiler, m_aAccessDoor) &&
                   GeomSaveRecords<char>(pFiler, m_aVaneTurn) && GeomSaveRecords<char>(pFiler, m_aVaneRad) &&
                   GeomSaveRecords<char>(pFiler, m_aVaneRound) && GeomSaveRecords<char>(pFiler, m_aDamper) &&
                   GeomSaveRecords<char>(pFiler, m_aTagPoint) && GeomSaveRecords<char>(pFiler, m_aStifInt) &&
                   GeomSaveRecords<char>(pFiler, m_aStifExt) && m_shellInner.Save(pFiler) &&
                   pFiler->set(m_fInnerThickness) && m_shellGap.Save(pFiler)
               ? 1
               : 0;
}

int CGeomEntDuct::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    // Every list is read over the one in place; a failed element ends it.
    auto openList = [pFiler](auto& a) {
        return GeomOpenRecords<char>(pFiler, a, GeomListStart::kReadOver, GeomListFailed::kDropped);
    };
    if (!m_connHold.Open(pFiler) || !openList(m_aConn)) return 0;
    if (cVersion >= 4 && !openList(m_aMulti)) return 0;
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
    if (!openList(m_aTap) || !openList(m_aRod) || !openList(m_aCollar)) return 0;
    if (cVersion >= 1 && (!openList(m_aDuctGrill) || !openList(m_aAccessDoor))) return 0;
    return openList(m_aVaneTurn) && openList(m_aVaneRad) && openList(m_aVaneRound) && openList(m_aDamper) &&
                   openList(m_aTagPoint) && openList(m_aStifInt) && openList(m_aStifExt) &&
                   m_shellInner.Open(pFiler) && pFiler->get(&m_fInnerThickness) && m_shellGap.Open(pFiler)
               ? 1
               : 0;
}
