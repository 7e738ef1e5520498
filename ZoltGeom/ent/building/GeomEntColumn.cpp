/*
 * Holds a column's sizes and answers or sets its elevations from the foot, which is the insertion
 * point. Heights are kept in drawing units and elevations pass in inches, so ScaleLength converts
 * between them.
 */
#include "GeomEntColumn.h"

#include "GeomEntElevation.h"
#include "GeomEntSizeFiling.h"

CGeomEntColumn::CGeomEntColumn() : m_fSize1(0.0), m_fSize2(0.0), m_fSize3(0.0), m_fSize4(0.0), m_fHeight(0.0)
{}

void CGeomEntColumn::clear()
{
    CGeomEntity::clear();
    m_fSize1 = m_fSize2 = m_fSize3 = m_fSize4 = m_fHeight = 0.0;
}

double CGeomEntColumn::GetElevation(_ELEVATIONTYPE nType) const
{
    const double s = CGeomMeasure::ScaleLength();
    const double z = m_pShell->m_ptOrigin.z / s;
    if (nType == kElevationTop) return z + m_fHeight / s;
    if (nType == kElevationCentre) return z + m_fHeight / (2.0 * s);
    // Bottom and any other type answer the foot.
    return z;
}

void CGeomEntColumn::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    // Converted first, so that the height is subtracted in drawing units: a top wanted at 120
    // units with height 100 puts the foot at 20. An unlisted type moves nothing.
    const double f = fValue * CGeomMeasure::ScaleLength();
    if (nType == kElevationTop)
        GeomEntElevation::moveToZ(*this, f - m_fHeight);
    else if (nType == kElevationCentre)
        GeomEntElevation::moveToZ(*this, f - m_fHeight / 2.0);
    else if (nType == kElevationBottom)
        GeomEntElevation::moveToZ(*this, f);
}

int CGeomEntColumn::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenSizes(pFiler, {&m_fSize1, &m_fSize2, &m_fSize3, &m_fSize4, &m_fHeight});
}

int CGeomEntColumn::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveSizes(pFiler, {m_fSize1, m_fSize2, m_fSize3, m_fSize4, m_fHeight});
}
