#pragma once

// Outline polylines (grilles, lights): a short count of polylines, then each one's point list,
// itself a short count and the points. A record that holds more than a short can count is not
// written at all.

#include "GeomArray.h"
#include "GeomListFiling.h"
#include "GeomMatrix3d.h"
#include "GeomPoint3d.h"

typedef AcObjArray<AcMemArray<CGeomPoint3d>> GeomPolylines;

// Every count of the polylines fits the record's shorts. Checked before anything is written, so
// that a refused list leaves no half record.
inline bool GeomFitsShortCounts(const GeomPolylines& a)
{
    if (!GeomListFits<short>(a)) return false;
    for (int i = 0; i < a.length(); ++i) {
        if (!GeomListFits<short>(a[i])) return false;
    }
    return true;
}

inline int GeomSavePolylines(IGeomFiler* pFiler, const GeomPolylines& a)
{
    if (!GeomFitsShortCounts(a)) return 0;
    return GeomSaveList<short>(pFiler, a, [pFiler](const AcMemArray<CGeomPoint3d>& aPoints) {
        return GeomSaveValues<short>(pFiler, aPoints);
    });
}

// Replaces the polylines by those of the record; a negative count reads as none. What was read
// before a failure stays, the failing polyline with the points read before its failure.
inline int GeomOpenPolylines(IGeomFiler* pFiler, GeomPolylines& a)
{
    return GeomOpenList<short>(pFiler, a, GeomListStart::kClearOnCount, GeomListFailed::kKept,
                               [pFiler](AcMemArray<CGeomPoint3d>& aPoints) {
                                   return GeomOpenValues<short>(pFiler, aPoints, GeomListStart::kClearOnCount,
                                                                GeomListFailed::kDropped);
                               });
}

inline void GeomTransformPolylines(GeomPolylines& a, const CGeomMatrix3d& m)
{
    for (int i = 0; i < a.length(); ++i) {
        for (int k = 0; k < a[i].length(); ++k) a[i][k].transformBy(m);
    }
}
