#pragma once

// The internal blocks of the entities that hold sizes only (columns, steel members, bar joists):
// a version byte 0, then the sizes in order as doubles.

#include "GeomFiler.h"

#include <initializer_list>

const char kGeomSizeVersion = 0;

// 0 unless the version byte reads as 0; the sizes read before a failure keep their new values.
inline int GeomOpenSizes(IGeomFiler* pFiler, std::initializer_list<double*> aSizes)
{
    char cVersion = 0;
    if (!pFiler || !pFiler->get(&cVersion) || cVersion != kGeomSizeVersion) return 0;
    for (double* pSize : aSizes) {
        if (!pFiler->get(pSize)) return 0;
    }
    return 1;
}

inline int GeomSaveSizes(IGeomFiler* pFiler, std::initializer_list<double> aSizes)
{
    if (!pFiler || !pFiler->set(kGeomSizeVersion)) return 0;
    for (const double& fSize : aSizes) {
        if (!pFiler->set(fSize)) return 0;
    }
    return 1;
}
