#include "GeomAccVaneTurn.h"

CGeomAccVaneTurn::CGeomAccVaneTurn() {}

CGeomAccVaneTurn::CGeomAccVaneTurn(const CGeomAccVaneTurn& other) : CGeomAccFitBase(other) {}

CGeomAccVaneTurn& CGeomAccVaneTurn::operator=(const CGeomAccVaneTurn& other)
{
    CGeomAccFitBase::operator=(other);
    return *this;
}

CGeomAccVaneTurn::~CGeomAccVaneTurn() {}

_OBJECTTYPE CGeomAccVaneTurn::getType() const
{
    return kObjectTurningVane;
}

int CGeomAccVaneTurn::Open(IGeomFiler* pFiler)
{
    return OpenPlain(pFiler);
}

int CGeomAccVaneTurn::Save(IGeomFiler* pFiler) const
{
    return SavePlain(pFiler);
}
