/*
 * Joins a wall's region and height to the base entity and hands elevations and filing to shared
 * helpers. Both elevation calls pass true where an upright test could stand, so the height counts
 * for top and bottom however the frame is tilted.
 */
#include "GeomEntWall.h"

#include "GeomEntElevation.h"
#include "GeomEntRegionFiling.h"

CGeomEntWall::CGeomEntWall() : m_fHeight(0.0) {}

void CGeomEntWall::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_cutset.transformBy(m);
}

void CGeomEntWall::clear()
{
    CGeomEntity::clear();
    m_fHeight = 0.0;
    m_cutset.clear();
}

double CGeomEntWall::GetElevation(_ELEVATIONTYPE nType) const
{
    return GeomEntElevation::aboutMiddle(*this, m_fHeight, nType, true);
}

void CGeomEntWall::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    GeomEntElevation::setAboutMiddle(*this, m_fHeight, nType, fValue, true);
}

int CGeomEntWall::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenRegionSize(pFiler, m_cutset, m_fHeight);
}

int CGeomEntWall::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveRegionSize(pFiler, m_cutset, m_fHeight);
}
