/*
 * Files the vanes through OpenPlain and SavePlain, adding no data of its own.
 */
#include "GeomAccVaneRound.h"

CGeomAccVaneRound::CGeomAccVaneRound() {}

int CGeomAccVaneRound::Open(IGeomFiler* pFiler)
{
    return OpenPlain(pFiler);
}

int CGeomAccVaneRound::Save(IGeomFiler* pFiler) const
{
    return SavePlain(pFiler);
}
