#include "GeomEdge.h"

#include "GeomFiler.h"

int CGeomEdge::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char c = 0;
    if (!pFiler->get(&c) || c != 0) return 0;
    // A mesh has many edges: their values are read as two runs. A run that fails part-way keeps
    // the values read before the failure, as reading them one by one would.
    char aKinds[2] = {static_cast<char>(m_cKind1), static_cast<char>(m_cKind2)};
    const bool bKinds = pFiler->getChars(aKinds, 2) == 2;
    m_cKind1 = static_cast<signed char>(aKinds[0]);
    m_cKind2 = static_cast<signed char>(aKinds[1]);
    if (!bKinds) return 0;
    short aIndices[4] = {m_nFace1, m_nFace2, m_nPoint1, m_nPoint2};
    const bool bIndices = pFiler->getShorts(aIndices, 4) == 4;
    m_nFace1 = aIndices[0];
    m_nFace2 = aIndices[1];
    m_nPoint1 = aIndices[2];
    m_nPoint2 = aIndices[3];
    return bIndices ? 1 : 0;
}

int CGeomEdge::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = 0;
    const char cKind1 = static_cast<char>(m_cKind1);
    const char cKind2 = static_cast<char>(m_cKind2);
    return pFiler->set(cVersion) && pFiler->set(cKind1) && pFiler->set(cKind2) && pFiler->set(m_nFace1) &&
                   pFiler->set(m_nFace2) && pFiler->set(m_nPoint1) && pFiler->set(m_nPoint2)
               ? 1
               : 0;
}
