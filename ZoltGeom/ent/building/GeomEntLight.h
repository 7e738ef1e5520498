#pragma once

// The geometry of a light fixture in a ceiling: its height above the insertion point (the
// fixture's bottom), in drawing units, and its outline polylines in drawing coordinates, which
// move with it.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomArray.h"
#include "GeomEntityOf.h"
#include "GeomPoint3d.h"

class ZOLTGEOM_API CGeomEntLight : public CGeomEntityOf<CGeomEntLight, kObjectLight>
{
public:
    CGeomEntLight();

    // The entity part, then every point of every polyline.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, height 0, no polylines.
    void clear() override;
    // In inches: the top is the height above the insertion point only while the light is upright.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // The top puts the insertion point the height below the value whatever the frame; centre and
    // bottom put it at the value.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only. 0 on saving more polylines, or more points in one, than a short counts.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    double m_fHeight;  // drawing units
    AcObjArray<AcMemArray<CGeomPoint3d>> m_aOutline;
};
