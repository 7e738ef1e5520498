/*
 * Extends an object reference with a type and a connector index, and files the three together.
 * Save writes version, type, index and then the inherited id, and Open must read them in that same
 * order. Both stop at the first filer call that fails.
 */
#include "GeomConnId.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

namespace {

const char kVersion = 1;
const int kNoConn = 255;

}  // namespace

CGeomConnId::CGeomConnId() : CGeomObjId(), m_nType(0), m_nConn(kNoConn) {}

CGeomConnId::CGeomConnId(const CGeomObjId& id) : CGeomObjId(id), m_nType(0), m_nConn(kNoConn) {}

CGeomConnId::CGeomConnId(const __int64& nValue) : CGeomObjId(nValue), m_nType(0), m_nConn(kNoConn) {}

CGeomConnId& CGeomConnId::operator=(const CGeomObjId& id)
{
    CGeomObjId::operator=(id);
    return *this;
}

CGeomConnId& CGeomConnId::operator=(const __int64& nValue)
{
    CGeomObjId::operator=(nValue);
    return *this;
}

CGeomConnId::~CGeomConnId() {}

void CGeomConnId::transformBy(const CGeomMatrix3d& m)
{
    m_neck.transformBy(m);
}

void CGeomConnId::clear()
{
    m_nConn = kNoConn;
    m_nType = 0;
    setNull();
    m_neck.reset();
}

int CGeomConnId::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && GeomSetByte(pFiler, m_nType) && GeomSetByte(pFiler, m_nConn) &&
                   pFiler->set(static_cast<const CGeomObjId&>(*this))
               ? 1
               : 0;
}

int CGeomConnId::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler || !pFiler->get(&cVersion)) return 0;
    // Reset before the version is judged, so a record of an unknown version leaves no old type or
    // index behind. The inherited id keeps its former value until the last read.
    m_nType = 0;
    m_nConn = kNoConn;
    if (cVersion != 0 && cVersion != kVersion) return 0;
    if (!GeomGetLowByte(pFiler, m_nType) || !GeomGetLowByte(pFiler, m_nConn)) return 0;
    // The first records kept the reference in the old form, without its flag.
    return (cVersion == 0 ? pFiler->getAdesk(this) : pFiler->get(static_cast<CGeomObjId*>(this))) ? 1 : 0;
}
