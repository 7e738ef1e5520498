/*
 * Files a leader's switches, style name and vertices, and moves the vertices by a matrix. Open and
 * Save walk the fields in one order: version, switches, style, vertex count, points. Version 0
 * differs only in lacking the second switch byte, so Open leaves out that one read.
 */
#include "GeomAccTagLead.h"

#include <climits>

#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomMatrix3d.h"

namespace {
const char kVersion = 1;
}  // namespace

CGeomAccTagLead::CGeomAccTagLead()
    : m_bLeader(0), m_bMLeader(0), m_bSpline(0), m_bArrow(1), m_strStyle(L"STANDARD")
{}

CGeomAccTagLead::~CGeomAccTagLead() {}

int CGeomAccTagLead::Open(IGeomFiler* pFiler)
{
    // This stands before the null check, so even a call without a filer leaves no vertices.
    m_aVertex.setPhysicalLength(0);
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    m_bLeader = 0;
    m_bSpline = 0;
    m_bArrow = 0;
    if (cVersion != 0 && cVersion != 1) return 0;
    if (!GeomGetLowByte(pFiler, m_bLeader)) return 0;
    if (cVersion == 1 && !GeomGetLowByte(pFiler, m_bMLeader)) return 0;
    short nCount = 0;
    if (!GeomGetLowByte(pFiler, m_bSpline) || !GeomGetLowByte(pFiler, m_bArrow) ||
        !pFiler->get(&m_strStyle) || !pFiler->get(&nCount))
        return 0;
    // One point at a time: the count of a damaged record sizes nothing.
    for (int i = 0; i < nCount; ++i) {
        CGeomPoint3d pt;
        if (!pFiler->get(&pt)) return 0;
        m_aVertex.append(pt);
    }
    return 1;
}

int CGeomAccTagLead::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const int nCount = m_aVertex.length();
    // Checked before the first write, so a refused leader puts nothing in the filer.
    if (nCount > SHRT_MAX) return 0;
    if (!pFiler->set(kVersion) || !GeomSetByte(pFiler, m_bLeader) || !GeomSetByte(pFiler, m_bMLeader) ||
        !GeomSetByte(pFiler, m_bSpline) || !GeomSetByte(pFiler, m_bArrow) || !pFiler->set(m_strStyle) ||
        !GeomSetShort(pFiler, nCount))
        return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!pFiler->set(m_aVertex[i])) return 0;
    }
    return 1;
}

void CGeomAccTagLead::transformBy(const CGeomMatrix3d& mat)
{
    for (int i = 0; i < m_aVertex.length(); ++i) m_aVertex[i].transformBy(mat);
}
