#pragma once

// The pick window: a rectangle between two corners, drawn in the plane z = 0.

#include "GeomDrawable.h"
#include "wintypes.h"

class ZOLTGEOM_API CGeomPick : public CGeomDrawable
{
public:
    CGeomPick();
    CGeomPick(CGeomPoint3d ptFirst, CGeomPoint3d ptSecond);
    // Only the corners are copied; the drawable part of a copy starts fresh.
    CGeomPick(const CGeomPick& other);
    CGeomPick& operator=(const CGeomPick& other);
    ~CGeomPick() override;

    bool worldDraw(CGeomWorld* pWorld) override;

    CGeomPoint3d m_ptFirst;
    CGeomPoint3d m_ptSecond;
    char m_bFlag;      // set at construction only
    __int64 m_nExtra;  // set at construction only
};
