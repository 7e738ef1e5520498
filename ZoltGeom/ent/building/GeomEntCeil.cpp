/*
 * Carries a ceiling's region and snap points through moving, clearing and filing. Both follow each
 * transform along with the entity part, so the points stay on the region, and the record holds the
 * region first, then the points.
 */
#include "GeomEntCeil.h"

#include "GeomEntRegionFiling.h"
#include "GeomListFiling.h"

CGeomEntCeil::CGeomEntCeil() {}

void CGeomEntCeil::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_cutset.transformBy(m);
    for (int i = 0; i < m_aSnapPoints.length(); ++i) m_aSnapPoints[i].transformBy(m);
}

void CGeomEntCeil::clear()
{
    CGeomEntity::clear();
    // Physical length 0 gives up the array's storage too, not just its contents.
    m_aSnapPoints.setPhysicalLength(0);
    m_cutset.clear();
}

int CGeomEntCeil::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenRegionHead(pFiler, m_cutset) &&
                   GeomOpenValues<short>(pFiler, m_aSnapPoints, GeomListStart::kClearOnCount,
                                         GeomListFailed::kDropped)
               ? 1
               : 0;
}

int CGeomEntCeil::SaveInternal(IGeomFiler* pFiler) const
{
    // Checked before anything is written, so that a refused list leaves no half record.
    if (!GeomListFits<short>(m_aSnapPoints)) return 0;
    return GeomSaveRegionHead(pFiler, m_cutset) && GeomSaveValues<short>(pFiler, m_aSnapPoints) ? 1 : 0;
}
