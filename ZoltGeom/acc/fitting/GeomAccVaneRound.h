#pragma once

// Round vanes inside a duct fitting: a base accessory and nothing more, compared by type and key.

#include "GeomAccFitBase.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccVaneRound : public CGeomTypeOf<CGeomAccFitBase, kObjectRoundVane>
{
public:
    CGeomAccVaneRound();

    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;
};
