#pragma once

// The geometry of a wall: a region in drawing coordinates (its footprint, holes for openings) and
// the wall's height in drawing units. The insertion point is the middle of the height, so the
// top and bottom lie half the height above and below it.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomCutset.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntWall : public CGeomEntityOf<CGeomEntWall, kObjectWall>
{
public:
    CGeomEntWall();

    // The entity part, then the region.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, height 0, no region.
    void clear() override;
    // Top and bottom half the height above and below the insertion point, in inches.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomCutset m_cutset;
    double m_fHeight;  // drawing units
};
