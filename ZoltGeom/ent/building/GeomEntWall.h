#pragma once

// The geometry of a wall: a region in drawing coordinates (its footprint, holes for openings) and
// the wall's height in drawing units. The insertion point is the middle of the height, so the
// top and bottom lie half the height above and below it.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomCutset.h"
#include "GeomEntity.h"

class ZOLTGEOM_API CGeomEntWall : public CGeomEntity
{
public:
    CGeomEntWall();
    CGeomEntWall(const CGeomEntWall& other);
    CGeomEntWall& operator=(const CGeomEntWall& other);

    ~CGeomEntWall() override;
    // The entity part, then the region.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, height 0, no region.
    void clear() override;
    _OBJECTTYPE getType() const override;
    CGeomEntity* clone() const override;
    void copy(const CGeomEntity* pOther) override;
    // Top and bottom half the height above and below the insertion point, in inches.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    static CGeomEntWall* cast(CGeomEntity* pEntity);
    static const CGeomEntWall* cast(const CGeomEntity* pEntity);

    CGeomCutset m_cutset;
    double m_fHeight;  // drawing units
};
