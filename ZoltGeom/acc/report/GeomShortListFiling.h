#pragma once

// Lists filed with a short count: column widths and row heights, object ids and element records.
// Readers empty the list first and append each element only once it is read, so a damaged count
// allocates nothing; a negative count reads as an empty list. Writers answer 0, writing nothing,
// for a list longer than a short can count. Internal to ZoltGeom.

#include <climits>

#include "GeomArray.h"
#include "GeomFiler.h"
#include "GeomObjId.h"
#include "GeomVarFiling.h"

// The values of a short-counted list, each taken by get(value).
template <class T, class Get>
int GeomOpenShortValues(IGeomFiler* pFiler, AcMemArray<T>& a, Get get)
{
    a.setLogicalLength(0);
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        T value;
        if (!get(value)) return 0;
        a.append(value);
    }
    return 1;
}

template <class T>
int GeomSaveShortValues(IGeomFiler* pFiler, const AcMemArray<T>& a)
{
    if (a.length() > SHRT_MAX) return 0;
    if (!pFiler->set(static_cast<short>(a.length()))) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!pFiler->set(a[i])) return 0;
    }
    return 1;
}

inline int GeomOpenShorts(IGeomFiler* pFiler, AcMemArray<short>& a)
{
    return GeomOpenShortValues(pFiler, a, [pFiler](short& n) { return pFiler->get(&n); });
}

inline int GeomSaveShorts(IGeomFiler* pFiler, const AcMemArray<short>& a)
{
    return GeomSaveShortValues(pFiler, a);
}

// Old records keep their ids in the host's own form (getAdesk).
inline int GeomOpenObjIds(IGeomFiler* pFiler, AcMemArray<CGeomObjId>& a, bool bOldForm)
{
    return GeomOpenShortValues(pFiler, a, [pFiler, bOldForm](CGeomObjId& id) {
        return bOldForm ? pFiler->getAdesk(&id) : pFiler->get(&id);
    });
}

inline int GeomSaveObjIds(IGeomFiler* pFiler, const AcMemArray<CGeomObjId>& a)
{
    return GeomSaveShortValues(pFiler, a);
}

template <class T>
int GeomOpenShortRecords(IGeomFiler* pFiler, AcObjArray<T>& a)
{
    a.setLogicalLength(0);
    short nCount = 0;
    return pFiler->get(&nCount) && GeomOpenElements(pFiler, a, nCount) ? 1 : 0;
}

template <class T>
int GeomSaveShortRecords(IGeomFiler* pFiler, const AcObjArray<T>& a)
{
    if (a.length() > SHRT_MAX) return 0;
    return pFiler->set(static_cast<short>(a.length())) && GeomSaveElements(pFiler, a, a.length()) ? 1 : 0;
}
