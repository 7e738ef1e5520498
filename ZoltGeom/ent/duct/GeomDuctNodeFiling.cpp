// The node record: version 5 written, versions 0 to 5 read. Every read and write is checked, since a
// record that went wrong part-way would otherwise be taken for a whole one.

#include <algorithm>

#include "GeomDuctNode.h"
#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomFiler.h"
#include "GeomImage.h"
#include "GeomVarScope.h"

namespace {

const char kNodeVersion = 5;

// Presence flags of the node record.
const char kFlagScopeName = 0x01;  // versions 1 to 3
const char kFlagNodeDuct = 0x02;
const char kFlagLink1 = 0x04;
const char kFlagLink2 = 0x08;  // version 5; an image in version 1
const char kFlagImage = 0x08;

const int kMaxByteCount = 127;
const int kMaxShortCount = 32767;

}  // namespace

int CGeomDuctNode::Open(IGeomFiler* pFiler)
{
    return openNode(pFiler, 1);
}

int CGeomDuctNode::Save(IGeomFiler* pFiler) const
{
    return pFiler && canSave(1) && saveNode(pFiler) ? 1 : 0;
}

int CGeomDuctNode::openNode(IGeomFiler* pFiler, int nDepth)
{
    // Children and taps nest by recursion: a record deeper than any drawing holds would
    // otherwise run the stack out.
    if (!pFiler || nDepth > kMaxDepth) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    clearContents();
    if (cVersion < 0 || cVersion > kNodeVersion) return 0;

    CString strScopeName;
    int bScopeName = 0;
    if (!openHead(pFiler, cVersion, strScopeName, bScopeName) || !openBody(pFiler, cVersion)) return 0;
    // Older records named the size scope apart from it.
    if (bScopeName) m_pVars->setName(strScopeName);

    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    for (int i = 0; i < cCount; ++i) {
        if (!addNodeLine(new CGeomDuctNode(this))->openNode(pFiler, nDepth + 1)) return 0;
    }
    if (!pFiler->get(&cCount)) return 0;
    for (int i = 0; i < cCount; ++i) {
        if (!addNodeTap(new CGeomDuctTap(this))->openTap(pFiler, nDepth + 1)) return 0;
    }
    return 1;
}

int CGeomDuctNode::openHead(IGeomFiler* pFiler, char cVersion, CString& strScopeName, int& bScopeName)
{
    char cFlags = 0;
    if (!pFiler->get(&cFlags)) return 0;
    // Version 0 has one byte that only tells whether a node fitting follows.
    const bool bNodeDuct = cVersion == 0 ? cFlags != 0 : (cFlags & kFlagNodeDuct) != 0;
    if (cVersion >= 1 && cVersion <= 3 && (cFlags & kFlagScopeName)) {
        if (!pFiler->get(&strScopeName)) return 0;
        bScopeName = 1;
    }
    if (cVersion == 4) {
        __int64 nId = 0;
        if (!pFiler->get(&nId)) return 0;
        m_nValue = nId;
        m_bHost = false;
    } else if (cVersion == 5) {
        if (!pFiler->get(static_cast<CGeomObjId*>(this))) return 0;
    }
    const RefForm nForm = cVersion <= 2 ? kRefAdesk : (cVersion <= 4 ? kRefPlain : kRefObjId);
    if (bNodeDuct) {
        m_pNodeDuct = new CGeomEntDuct;
        if (!openPiece(pFiler, nForm, *m_pNodeDuct)) return 0;
    }
    if (cVersion >= 1 && (cFlags & kFlagLink1) && !openLink(pFiler, m_pLink1)) return 0;
    if (cVersion == 1 && (cFlags & kFlagImage)) {
        CGeomImage image;  // no longer kept
        if (!image.Open(pFiler)) return 0;
    }
    if (cVersion == 5 && (cFlags & kFlagLink2) && !openLink(pFiler, m_pLink2)) return 0;
    return 1;
}

int CGeomDuctNode::openBody(IGeomFiler* pFiler, char cVersion)
{
    const RefForm nForm = cVersion <= 2 ? kRefAdesk : (cVersion <= 4 ? kRefPlain : kRefObjId);
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomEntDuct* pDuct = new CGeomEntDuct;
        m_aDuct.append(pDuct);
        if (!openPiece(pFiler, nForm, *pDuct)) return 0;
    }
    if (!openScopes(pFiler, m_aScopeList1) || !openScopes(pFiler, m_aScopeList2)) return 0;
    char cKind = 0;
    if (!pFiler->get(&cKind)) return 0;
    m_nKind = cKind;
    return pFiler->get(&m_ptNode) && m_pVars->Open(pFiler) ? 1 : 0;
}

int CGeomDuctNode::openScopes(IGeomFiler* pFiler, AcMemArray<CGeomVarScope*>& aScope)
{
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    for (int i = 0; i < cCount; ++i) {
        CGeomVarScope* pScope = new CGeomVarScope;
        aScope.append(pScope);
        if (!pScope->Open(pFiler)) return 0;
    }
    return 1;
}

int CGeomDuctNode::saveScopes(IGeomFiler* pFiler, const AcMemArray<CGeomVarScope*>& aScope)
{
    // The record keeps the first 127 scopes of a longer list.
    const int n = std::min(aScope.length(), kMaxByteCount);
    if (!pFiler->set(static_cast<char>(n))) return 0;
    for (int i = 0; i < n; ++i) {
        if (!aScope[i]->Save(pFiler)) return 0;
    }
    return 1;
}

int CGeomDuctNode::openPiece(IGeomFiler* pFiler, RefForm nForm, CGeomEntDuct& duct)
{
    int bRef = 0;
    switch (nForm) {
        case kRefAdesk:
            bRef = pFiler->getAdesk(duct.m_pId);
            break;
        case kRefPlain: {
            __int64 nRef = 0;
            bRef = pFiler->get(&nRef);
            if (bRef) {
                duct.m_pId->m_nValue = nRef;
                duct.m_pId->m_bHost = false;
            }
            break;
        }
        default:
            bRef = pFiler->get(duct.m_pId);
            break;
    }
    return bRef && duct.Open(pFiler) ? 1 : 0;
}

int CGeomDuctNode::savePiece(IGeomFiler* pFiler, const CGeomEntDuct& duct)
{
    return pFiler->set(*duct.m_pId) && duct.Save(pFiler) ? 1 : 0;
}

int CGeomDuctNode::openLink(IGeomFiler* pFiler, tagDUCTNODELINK*& pLink)
{
    delete pLink;
    pLink = new tagDUCTNODELINK();
    return pFiler->get(&pLink->guidFirst) && pFiler->get(&pLink->guidSecond) && pFiler->get(&pLink->nValue)
               ? 1
               : 0;
}

int CGeomDuctNode::saveLink(IGeomFiler* pFiler, const tagDUCTNODELINK& link)
{
    return pFiler->set(link.guidFirst) && pFiler->set(link.guidSecond) && pFiler->set(link.nValue) ? 1 : 0;
}

int CGeomDuctNode::canSave(int nDepth) const
{
    // Counts the record cannot carry would read back as other numbers, and a tree deeper than the
    // reader accepts would not read back at all.
    if (nDepth > kMaxDepth || m_aNodeLine.length() > kMaxByteCount || m_aNodeTap.length() > kMaxByteCount ||
        m_aDuct.length() > kMaxShortCount)
        return 0;
    for (int i = 0; i < m_aNodeLine.length(); ++i) {
        if (!m_aNodeLine[i]->canSave(nDepth + 1)) return 0;
    }
    for (int i = 0; i < m_aNodeTap.length(); ++i) {
        if (!m_aNodeTap[i]->canSave(nDepth + 1)) return 0;
    }
    return 1;
}

int CGeomDuctNode::saveNode(IGeomFiler* pFiler) const
{
    // A saved node keeps a plain-number identifier, as the record files it.
    const_cast<CGeomDuctNode*>(this)->m_bHost = false;
    const char cFlags = static_cast<char>((m_pNodeDuct ? kFlagNodeDuct : 0) | (m_pLink1 ? kFlagLink1 : 0) |
                                          (m_pLink2 ? kFlagLink2 : 0));
    if (!pFiler->set(kNodeVersion) || !pFiler->set(cFlags) ||
        !pFiler->set(static_cast<const CGeomObjId&>(*this)))
        return 0;
    if (m_pNodeDuct && !savePiece(pFiler, *m_pNodeDuct)) return 0;
    if (m_pLink1 && !saveLink(pFiler, *m_pLink1)) return 0;
    if (m_pLink2 && !saveLink(pFiler, *m_pLink2)) return 0;

    // An empty slot has no record: the record holds the ducts there are.
    int nDucts = 0;
    for (int i = 0; i < m_aDuct.length(); ++i) nDucts += m_aDuct[i] ? 1 : 0;
    if (!pFiler->set(static_cast<short>(nDucts))) return 0;
    for (int i = 0; i < m_aDuct.length(); ++i) {
        if (m_aDuct[i] && !savePiece(pFiler, *m_aDuct[i])) return 0;
    }
    if (!saveScopes(pFiler, m_aScopeList1) || !saveScopes(pFiler, m_aScopeList2)) return 0;
    if (!pFiler->set(static_cast<char>(m_nKind)) || !pFiler->set(m_ptNode) || !m_pVars->Save(pFiler))
        return 0;

    if (!pFiler->set(static_cast<char>(m_aNodeLine.length()))) return 0;
    for (int i = 0; i < m_aNodeLine.length(); ++i) {
        if (!m_aNodeLine[i]->saveNode(pFiler)) return 0;
    }
    if (!pFiler->set(static_cast<char>(m_aNodeTap.length()))) return 0;
    for (int i = 0; i < m_aNodeTap.length(); ++i) {
        if (!m_aNodeTap[i]->saveTap(pFiler)) return 0;
    }
    return 1;
}
