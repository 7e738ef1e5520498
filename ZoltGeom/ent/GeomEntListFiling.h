#pragma once

// The lists of an entity's internal block: a count of one signed byte, then each element's own
// record. A list longer than the byte can count is not written at all, since its count would read
// back as another number.

#include "GeomArray.h"
#include "GeomFiler.h"

const int kGeomMaxByteList = 127;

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
