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

// Empties the list, then appends the elements one by one as they are read, so the count never
// sizes anything by itself; a negative count reads as an empty list. A failed element is dropped
// and ends the read.
template <class T>
int GeomOpenByteList(IGeomFiler* pFiler, AcObjArray<T>& a)
{
    a.setLogicalLength(0);
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    for (int i = 0; i < cCount; ++i) {
        a.append(T());
        if (!a[i].Open(pFiler)) {
            a.setLogicalLength(i);
            return 0;
        }
    }
    return 1;
}
