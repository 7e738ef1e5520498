#pragma once

// The internal blocks of the building entities that hold a region: a version byte 0, the region's
// record, then the wall's height or the slab's thickness.

#include "GeomCutset.h"
#include "GeomFiler.h"

const char kGeomRegionVersion = 0;

// 0 unless the version byte reads as 0. What was read before a failure stays.
inline int GeomOpenRegionHead(IGeomFiler* pFiler, CGeomCutset& region)
{
    char cVersion = 0;
    if (!pFiler || !pFiler->get(&cVersion) || cVersion != kGeomRegionVersion) return 0;
    return region.Open(pFiler);
}

inline int GeomSaveRegionHead(IGeomFiler* pFiler, const CGeomCutset& region)
{
    return pFiler && pFiler->set(kGeomRegionVersion) && region.Save(pFiler) ? 1 : 0;
}

inline int GeomOpenRegionSize(IGeomFiler* pFiler, CGeomCutset& region, double& fSize)
{
    return GeomOpenRegionHead(pFiler, region) && pFiler->get(&fSize) ? 1 : 0;
}

inline int GeomSaveRegionSize(IGeomFiler* pFiler, const CGeomCutset& region, double fSize)
{
    return GeomSaveRegionHead(pFiler, region) && pFiler->set(fSize) ? 1 : 0;
}
