/*
 * Keeps a list of duct ends and hands moving, resetting and filing on to each end in list order. A
 * record is a version, a count and then each end's own record, so Open has to follow Save exactly.
 */
#include "GeomConnMulti.h"

#include "GeomFiler.h"

CGeomConnMulti::CGeomConnMulti() {}

CGeomConnMulti::CGeomConnMulti(const CGeomConnMulti& other)
{
    m_aConn = other.m_aConn;
}

CGeomConnMulti& CGeomConnMulti::operator=(const CGeomConnMulti& other)
{
    if (&other != this) m_aConn = other.m_aConn;
    return *this;
}

CGeomConnMulti::~CGeomConnMulti() {}

// The pointer leads into the list's own storage, so it must not be kept across an append, a reset
// or an Open.
const CGeomConnDuct* CGeomConnMulti::Connector(int i) const
{
    if (i < 0 || i >= m_aConn.length()) return nullptr;
    return &m_aConn[i];
}

void CGeomConnMulti::reset()
{
    for (int i = 0; i < m_aConn.length(); ++i) m_aConn[i].reset();
    m_aConn.setPhysicalLength(0);
}

void CGeomConnMulti::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aConn.length(); ++i) m_aConn[i].transformBy(m);
}

int CGeomConnMulti::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = 0;
    const int n = m_aConn.length();
    if (!pFiler->set(cVersion) || !pFiler->set(n)) return 0;
    for (int i = 0; i < n; ++i) {
        if (!m_aConn[i].Save(pFiler)) return 0;
    }
    return 1;
}

int CGeomConnMulti::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    int n = 0;
    if (!pFiler->get(&n)) return 0;
    // The count is untrusted: the ends are appended as they are read, never allocated from it.
    m_aConn.setPhysicalLength(0);
    for (int i = 0; i < n; ++i) {
        CGeomConnDuct conn;
        // A failure here keeps the ends already read, while a bad version or count leaves the
        // former list untouched.
        if (!conn.Open(pFiler)) return 0;
        m_aConn.append(conn);
    }
    return 1;
}
