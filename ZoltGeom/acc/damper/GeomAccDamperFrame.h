#pragma once

// The frame of a damper. Its mesh comes from outside, like the damper's own body; the style is kept,
// copied and filed for the outside application.

#include "GeomAccDamperBase.h"

class ZOLTGEOM_API CGeomAccDamperFrame : public CGeomAccDamperBase
{
public:
    CGeomAccDamperFrame();

    // Version 0 only.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    int m_nStyle;
};
