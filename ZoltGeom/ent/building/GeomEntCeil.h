#pragma once

// The geometry of a ceiling: a region in drawing coordinates and the points that node snapping
// offers on it (grid intersections, fixtures). Its elevation is the insertion point's, as for any
// entity.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomCutset.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntCeil : public CGeomEntityOf<CGeomEntCeil, kObjectCeiling>
{
public:
    CGeomEntCeil();

    // The entity part, the region, then every snap point.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, no snap points, no region.
    void clear() override;
    // Version 0 only. 0 on saving more snap points than the record's short count can hold.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomCutset m_cutset;
    AcMemArray<CGeomPoint3d> m_aSnapPoints;  // drawing coordinates
};
