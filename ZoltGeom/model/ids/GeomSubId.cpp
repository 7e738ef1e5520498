/*
 * Files an owner id together with a sub-object id behind a version char, and clears either the
 * sub-object or both.
 */
#include "GeomSubId.h"

#include "GeomFiler.h"

CGeomSubId::CGeomSubId() {}

CGeomSubId::CGeomSubId(const CGeomObjId& owner) : CGeomObjId(owner) {}

CGeomSubId& CGeomSubId::operator=(const CGeomObjId& owner)
{
    CGeomObjId::operator=(owner);
    return *this;
}

CGeomSubId::~CGeomSubId() {}

void CGeomSubId::clearSub()
{
    m_idSub.setNull();
}

void CGeomSubId::clearAll()
{
    setNull();
    // The call is virtual: on a CGeomTagId it also resets the index and empties both texts.
    clearSub();
}

// Version 0: char version, owner, sub-object.
int CGeomSubId::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    // Any version but 0 is refused before either id is touched.
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    if (!pFiler->get(static_cast<CGeomObjId*>(this)) || !pFiler->get(&m_idSub)) return 0;
    return 1;
}

int CGeomSubId::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion) || !pFiler->set(static_cast<const CGeomObjId&>(*this)) ||
        !pFiler->set(m_idSub))
        return 0;
    return 1;
}
