#pragma once

// The snap marker: a small square (end-point snap) or triangle (mid-point snap)
// around a point, drawn in the plane z = 0.

#include "GeomDrawable.h"
#include "wintypes.h"

class ZOLTGEOM_API CGeomSnapPoint : public CGeomDrawable
{
public:
    CGeomSnapPoint();
    CGeomSnapPoint(_GEOMOSNAPMODE nMode, CGeomPoint3d ptPoint);
    // Only point and mode are copied; the drawable part of a copy starts fresh.
    CGeomSnapPoint(const CGeomSnapPoint& other);
    CGeomSnapPoint& operator=(const CGeomSnapPoint& other);
    ~CGeomSnapPoint() override;

    bool worldDraw(CGeomWorld* pWorld) override;

    CGeomPoint3d m_ptPoint;
    int m_nMode;       // _GEOMOSNAPMODE
    char m_bFlag;      // set at construction only
    __int64 m_nExtra;  // set at construction only
};
