#pragma once

// The shaft of a damper, across it along the damper X from side 0 to side 1. Styles: 0 none,
// 1 ball, 2 one cylinder, 3 three-piece cylinder.

#include "GeomAccDamperBase.h"

class ZOLTGEOM_API CGeomAccDamperRod : public CGeomAccDamperBase
{
public:
    CGeomAccDamperRod();

    // Version 0 only.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Builds the shaft from the damper's width and shaft diameter; 0, with no mesh, when either
    // is below 1e-6 in drawing units.
    int CreateShell(CGeomAccDamper* pDamper);

    int m_nStyle;
};
