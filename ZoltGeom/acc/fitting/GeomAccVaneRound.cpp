#include "GeomAccVaneRound.h"

CGeomAccVaneRound::CGeomAccVaneRound() {}

CGeomAccVaneRound::CGeomAccVaneRound(const CGeomAccVaneRound& other) : CGeomAccFitBase(other) {}

CGeomAccVaneRound& CGeomAccVaneRound::operator=(const CGeomAccVaneRound& other)
{
    CGeomAccFitBase::operator=(other);
    return *this;
}

CGeomAccVaneRound::~CGeomAccVaneRound() {}

_OBJECTTYPE CGeomAccVaneRound::getType() const
{
    return kObjectRoundVane;
}

int CGeomAccVaneRound::Open(IGeomFiler* pFiler)
{
    return OpenPlain(pFiler);
}

int CGeomAccVaneRound::Save(IGeomFiler* pFiler) const
{
    return SavePlain(pFiler);
}
