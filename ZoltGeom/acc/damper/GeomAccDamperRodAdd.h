#pragma once

// One shaft extension of a damper, beyond the damper's side. Styles: 0 none, 1 straight, 2 bent
// up along the damper Z, 3 diagonal at 45 degrees towards the damper Z.

#include "GeomAccDamperBase.h"

class ZOLTGEOM_API CGeomAccDamperRodAdd : public CGeomAccDamperBase
{
public:
    CGeomAccDamperRodAdd();

    // Version 0 only.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Builds the extension of side 0 (towards -X of the damper) or 1 (any nonzero side); always 1.
    int CreateShell(CGeomAccDamper* pDamper, int nSide);

    int m_nStyle;
};
