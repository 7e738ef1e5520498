/*
 * Files a single mesh edge; reading goes through the shared record reader, and saving writes the
 * fields in the order that reader expects, stopping at the first failure.
 */
#include "GeomEdge.h"

#include "GeomFiler.h"
#include "GeomMeshRead.h"

int CGeomEdge::Open(IGeomFiler* pFiler)
{
    return GeomMeshRead::openEdge(pFiler, *this);
}

int CGeomEdge::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // openEdge refuses any version but 0.
    const char cVersion = 0;
    const char cKind1 = static_cast<char>(m_cKind1);
    const char cKind2 = static_cast<char>(m_cKind2);
    return pFiler->set(cVersion) && pFiler->set(cKind1) && pFiler->set(cKind2) && pFiler->set(m_nFace1) &&
                   pFiler->set(m_nFace2) && pFiler->set(m_nPoint1) && pFiler->set(m_nPoint2)
               ? 1
               : 0;
}
