/*
 * Joins a slab's region and thickness to the base entity, so that moving or clearing the entity
 * does the same to the region. The elevation arithmetic and the record layout are left to shared
 * helpers. Both elevation calls pass the same thickness and upright test, which keeps reading and
 * setting consistent.
 */
#include "GeomEntSlab.h"

#include "GeomEntElevation.h"
#include "GeomEntRegionFiling.h"

CGeomEntSlab::CGeomEntSlab() : m_fThickness(0.0) {}

void CGeomEntSlab::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_cutset.transformBy(m);
}

void CGeomEntSlab::clear()
{
    CGeomEntity::clear();
    m_fThickness = 0.0;
    m_cutset.clear();
}

double CGeomEntSlab::GetElevation(_ELEVATIONTYPE nType) const
{
    return GeomEntElevation::aboutMiddle(*this, m_fThickness, nType, GeomEntElevation::isUpright(*m_pShell));
}

void CGeomEntSlab::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    GeomEntElevation::setAboutMiddle(*this, m_fThickness, nType, fValue,
                                     GeomEntElevation::isUpright(*m_pShell));
}

int CGeomEntSlab::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenRegionSize(pFiler, m_cutset, m_fThickness);
}

int CGeomEntSlab::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveRegionSize(pFiler, m_cutset, m_fThickness);
}
