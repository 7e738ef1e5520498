/*
 * Files one boolean operation as a version, the target name, the tool name and an operation code,
 * in the order Open reads them back. The names are only stored here, not looked up.
 */
#include "GeomSolidOper.h"

#include "GeomFiler.h"

CGeomSolidOper::CGeomSolidOper() : m_nOper(GEOMSOLIDOPER_UNITE) {}

CGeomSolidOper::CGeomSolidOper(const CString& strTarget, const CString& strTool, _GEOMSOLIDOPER nOper)
    : m_strTarget(strTarget), m_strTool(strTool), m_nOper(nOper)
{}

CGeomSolidOper::~CGeomSolidOper() {}

int CGeomSolidOper::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion != 0) return 0;
    if (!pFiler->get(&m_strTarget)) return 0;
    if (!pFiler->get(&m_strTool)) return 0;
    short nOper = 0;
    if (!pFiler->get(&nOper)) return 0;
    // A number outside the enum is kept as it is, so Save writes the same one back.
    m_nOper = static_cast<_GEOMSOLIDOPER>(nOper);
    return 1;
}

int CGeomSolidOper::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion)) return 0;
    if (!pFiler->set(m_strTarget)) return 0;
    if (!pFiler->set(m_strTool)) return 0;
    const short nOper = static_cast<short>(m_nOper);
    return pFiler->set(nOper);
}
