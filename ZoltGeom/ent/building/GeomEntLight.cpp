/*
 * Moves, clears, measures and files a light fixture's height and outline on top of what the base
 * entity does for its own part. Elevation calls divide by the scale length on the way out and
 * multiply by it on the way in, because the height and the insertion point are kept in drawing
 * units.
 */
#include "GeomEntLight.h"

#include "GeomEntElevation.h"
#include "GeomEntPolylines.h"

namespace {

const char kInternalVersion = 0;

}  // namespace

CGeomEntLight::CGeomEntLight() : m_fHeight(0.0) {}

void CGeomEntLight::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    GeomTransformPolylines(m_aOutline, m);
}

void CGeomEntLight::clear()
{
    CGeomEntity::clear();
    m_fHeight = 0.0;
    m_aOutline.setPhysicalLength(0);
}

double CGeomEntLight::GetElevation(_ELEVATIONTYPE nType) const
{
    const double s = CGeomMeasure::ScaleLength();
    const double z = m_pShell->m_ptOrigin.z / s;
    if (nType == kElevationTop && GeomEntElevation::isUpright(*m_pShell)) return z + m_fHeight / s;
    return z;
}

void CGeomEntLight::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double f = fValue * CGeomMeasure::ScaleLength();
    // At scale 1 and height 4, a top of 10 puts the insertion point at 6.
    if (nType == kElevationTop)
        GeomEntElevation::moveToZ(*this, f - m_fHeight);
    else if (nType == kElevationCentre || nType == kElevationBottom)
        GeomEntElevation::moveToZ(*this, f);
}

int CGeomEntLight::OpenInternal(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler || !pFiler->get(&cVersion) || cVersion != kInternalVersion) return 0;
    return pFiler->get(&m_fHeight) && GeomOpenPolylines(pFiler, m_aOutline) ? 1 : 0;
}

int CGeomEntLight::SaveInternal(IGeomFiler* pFiler) const
{
    // Oversized outlines are refused before the version byte is written.
    if (!pFiler || !GeomFitsShortCounts(m_aOutline)) return 0;
    return pFiler->set(kInternalVersion) && pFiler->set(m_fHeight) && GeomSavePolylines(pFiler, m_aOutline)
               ? 1
               : 0;
}
