#pragma once

// The geometry of a floor slab: a region in drawing coordinates (its outline, holes for shafts)
// and the slab's thickness in drawing units. The insertion point is the middle of the thickness;
// the thickness counts for top and bottom only while the slab lies flat (its frame's Z up).
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomCutset.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntSlab : public CGeomEntityOf<CGeomEntSlab, kObjectSlab>
{
public:
    CGeomEntSlab();

    // The entity part, then the region.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, thickness 0, no region.
    void clear() override;
    // Top and bottom half the thickness above and below the insertion point, in inches, when the
    // slab is upright; the insertion point's elevation otherwise.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // The centre always moves the slab; top and bottom only when it is upright.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomCutset m_cutset;
    double m_fThickness;  // drawing units
};
