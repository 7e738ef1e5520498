/*
 * Loads and saves through OpenPlain and SavePlain, with no further fields.
 */
#include "GeomAccVaneTurn.h"

CGeomAccVaneTurn::CGeomAccVaneTurn() {}

int CGeomAccVaneTurn::Open(IGeomFiler* pFiler)
{
    return OpenPlain(pFiler);
}

int CGeomAccVaneTurn::Save(IGeomFiler* pFiler) const
{
    return SavePlain(pFiler);
}
