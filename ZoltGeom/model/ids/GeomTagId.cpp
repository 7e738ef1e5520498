/*
 * Extends the owner and sub-object reference with a kind, an index and two texts, and files them
 * all. Reading first brings the two ids in from whichever layout the version names, then reads the
 * remaining fields, which are the same in all four versions.
 */
#include "GeomTagId.h"

#include "GeomFiler.h"

CGeomTagId::CGeomTagId() : m_nIndex(-1), m_cKind(0) {}

CGeomTagId::CGeomTagId(const CGeomObjId& owner) : CGeomSubId(owner), m_nIndex(-1), m_cKind(0) {}

// Index and kind start at -1 and 0 whichever constructor runs; the assignments from an id leave
// them as they are.
CGeomTagId::CGeomTagId(const CGeomSubId& sub) : CGeomSubId(sub), m_nIndex(-1), m_cKind(0) {}

CGeomTagId& CGeomTagId::operator=(const CGeomObjId& owner)
{
    CGeomSubId::operator=(owner);
    return *this;
}

CGeomTagId& CGeomTagId::operator=(const CGeomSubId& sub)
{
    CGeomSubId::operator=(sub);
    return *this;
}

CGeomTagId::~CGeomTagId() {}

void CGeomTagId::clearSub()
{
    CGeomSubId::clearSub();
    m_nIndex = -1;
    m_strFirst.Empty();
    m_strSecond.Empty();
}

// Version 3: char version, the owner and sub-object record, char kind, int index, both texts.
// Older versions differ only in how owner and sub-object are held.
int CGeomTagId::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    switch (cVersion) {
        case 0:
            if (!pFiler->getAdesk(this) || !pFiler->getAdesk(&m_idSub)) return 0;
            break;
        case 1: {
            // The sub-object was then a plain number.
            __int64 nSub = 0;
            if (!pFiler->getAdesk(this) || !pFiler->get(&nSub)) return 0;
            // The number came without a flag, so the flag is reset here; otherwise one from an
            // earlier use of this object would stay.
            m_idSub.m_bHost = false;
            m_idSub.m_nValue = nSub;
            break;
        }
        case 2:
            if (!pFiler->get(static_cast<CGeomObjId*>(this)) || !pFiler->get(&m_idSub)) return 0;
            break;
        case 3:
            // The nested record carries its own version, so a version 3 record starts with two
            // version chars, 3 and then 0.
            if (!CGeomSubId::Open(pFiler)) return 0;
            break;
        default:
            return 0;
    }
    if (!pFiler->get(&m_cKind) || !pFiler->get(&m_nIndex) || !pFiler->get(&m_strFirst) ||
        !pFiler->get(&m_strSecond))
        return 0;
    return 1;
}

int CGeomTagId::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 3;
    if (!pFiler->set(cVersion) || !CGeomSubId::Save(pFiler)) return 0;
    if (!pFiler->set(m_cKind) || !pFiler->set(m_nIndex) || !pFiler->set(m_strFirst) ||
        !pFiler->set(m_strSecond))
        return 0;
    return 1;
}
