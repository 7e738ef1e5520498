#pragma once

// The lists of an entity's internal block: a count of one signed byte, then each element's own
// record. A list longer than the byte can count is not written at all, since its count would read
// back as another number.

#include "GeomArray.h"
#include "GeomFiler.h"
#include "GeomMatrix3d.h"
#include "GeomPoint3d.h"

const int kGeomMaxByteList = 127;
const int kGeomMaxShortList = 32767;

template <class T>
int GeomSaveByteList(IGeomFiler* pFiler, const AcObjArray<T>& a)
{
    if (a.length() > kGeomMaxByteList) return 0;
    const char cCount = static_cast<char>(a.length());
    if (!pFiler->set(cCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!a[i].Save(pFiler)) return 0;
    }
    return 1;
}

// Elements already in the list are read over in place, further ones are appended one by one as
// they are read, so the count never sizes anything by itself; a negative count reads as an empty
// list. A failed element ends the list before it.
template <class T>
int GeomOpenByteList(IGeomFiler* pFiler, AcObjArray<T>& a)
{
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    const int n = cCount < 0 ? 0 : cCount;
    for (int i = 0; i < n; ++i) {
        if (i >= a.length()) a.append(T());
        if (!a[i].Open(pFiler)) {
            a.setLogicalLength(i);
            return 0;
        }
    }
    a.setLogicalLength(n);
    return 1;
}

// A point list counted by a signed short, then the points. A list longer than the short can count
// is not written at all.
inline int GeomSavePointList(IGeomFiler* pFiler, const AcMemArray<CGeomPoint3d>& a)
{
    if (a.length() > kGeomMaxShortList) return 0;
    const short nCount = static_cast<short>(a.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!pFiler->set(a[i])) return 0;
    }
    return 1;
}

// Replaces the list by the points of the record, appended one by one as they are read; a negative
// count reads as no point. The points read before a failure stay.
inline int GeomOpenPointList(IGeomFiler* pFiler, AcMemArray<CGeomPoint3d>& a)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    a.setLogicalLength(0);
    for (int i = 0; i < nCount; ++i) {
        CGeomPoint3d pt;
        if (!pFiler->get(&pt)) return 0;
        a.append(pt);
    }
    return 1;
}

// Outline polylines (grilles, lights): a short count of polylines, then each one's point list.
typedef AcObjArray<AcMemArray<CGeomPoint3d>> GeomPolylines;

// Every count of the polylines fits the record's shorts. Checked before anything is written, so
// that a refused list leaves no half record.
inline bool GeomFitsShortCounts(const GeomPolylines& a)
{
    if (a.length() > kGeomMaxShortList) return false;
    for (int i = 0; i < a.length(); ++i) {
        if (a[i].length() > kGeomMaxShortList) return false;
    }
    return true;
}

inline int GeomSavePolylines(IGeomFiler* pFiler, const GeomPolylines& a)
{
    if (!GeomFitsShortCounts(a)) return 0;
    const short nCount = static_cast<short>(a.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!GeomSavePointList(pFiler, a[i])) return 0;
    }
    return 1;
}

// Replaces the polylines by those of the record, appended one by one as they are read; a negative
// count reads as none. What was read before a failure stays.
inline int GeomOpenPolylines(IGeomFiler* pFiler, GeomPolylines& a)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    a.setLogicalLength(0);
    for (int i = 0; i < nCount; ++i) {
        a.append(AcMemArray<CGeomPoint3d>());
        if (!GeomOpenPointList(pFiler, a[i])) return 0;
    }
    return 1;
}

inline void GeomTransformPolylines(GeomPolylines& a, const CGeomMatrix3d& m)
{
    for (int i = 0; i < a.length(); ++i) {
        for (int k = 0; k < a[i].length(); ++k) a[i][k].transformBy(m);
    }
}
