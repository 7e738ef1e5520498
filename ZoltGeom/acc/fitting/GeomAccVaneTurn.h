#pragma once

// Turning vanes inside a duct fitting: a base accessory and nothing more, compared by type and key.

#include "GeomAccFitBase.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccVaneTurn : public CGeomTypeOf<CGeomAccFitBase, kObjectTurningVane>
{
public:
    CGeomAccVaneTurn();

    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
};
