#pragma once

// The geometry of a building column: its section sizes (kept for the host class and the outside
// application) and its height along the frame's Z from the insertion point, the column's foot.
// Sizes are in drawing units.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntColumn : public CGeomEntityOf<CGeomEntColumn, kObjectColumn>
{
public:
    CGeomEntColumn();

    // The entity part, every size 0.
    void clear() override;
    // In inches: the foot for the bottom, the full and half height above it for top and centre.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    double m_fSize1;
    double m_fSize2;
    double m_fSize3;
    double m_fSize4;
    double m_fHeight;
};
