#pragma once

// Internal helpers of the curve containers (contours, solid paths, wires): each item is filed as a
// kind byte (1 arc, 0 line) followed by its own record, and recreated by that byte.

#include <cmath>
#include <climits>

#include "GeomArc.h"
#include "GeomFiler.h"

namespace GeomCurve {

// A new default item of the kind the byte names.
inline CGeomLine* NewItem(char cKind)
{
    if (cKind != 0) return new CGeomArc();
    return new CGeomLine();
}

inline int SaveItem(IGeomFiler* pFiler, const CGeomLine& item)
{
    const char cKind = item.IsArc() ? 1 : 0;
    if (!pFiler->set(cKind)) return 0;
    return item.Save(pFiler);
}

// Reads the kind byte and creates the item; null when the byte cannot be read.
inline CGeomLine* ReadKind(IGeomFiler* pFiler)
{
    char cKind = 0;
    if (!pFiler->get(&cKind)) return nullptr;
    return NewItem(cKind);
}

// Reads nCount items, each appended only after it read; a failed item is deleted. Once the first
// item has read, an empty list takes room for up to kShortList items at once (most lists are
// that short) instead of growing 1, 2, 4...; no more than that is made ahead of what was read.
inline int OpenItems(IGeomFiler* pFiler, int nCount, AcMemArray<CGeomLine*>& aItems)
{
    const int kShortList = 8;
    for (int i = 0; i < nCount; ++i) {
        CGeomLine* pItem = ReadKind(pFiler);
        if (pItem == nullptr) return 0;
        if (!pItem->Open(pFiler)) {
            delete pItem;
            return 0;
        }
        if (aItems.physicalLength() == 0)
            aItems.setPhysicalLength(nCount - i < kShortList ? nCount - i : kShortList);
        aItems.append(pItem);
    }
    return 1;
}

// Writes the first nCount items.
inline int SaveItems(IGeomFiler* pFiler, const AcMemArray<CGeomLine*>& aItems, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (!SaveItem(pFiler, *aItems[i])) return 0;
    }
    return 1;
}

// Replaces the owned items by copies of the other list's; the copies are made first, so the
// other list may be this one.
inline void AssignCopies(AcMemArray<CGeomLine*>& aItems, const AcMemArray<CGeomLine*>& aFrom)
{
    AcMemArray<CGeomLine*> aCopies;
    for (int i = 0; i < aFrom.length(); ++i) aCopies.append(aFrom[i]->MakeCopy());
    aItems.deleteAll();
    aItems = aCopies;
}

// Truncation towards zero, clamped to the int range; NaN gives 0.
inline int TruncToInt(double f)
{
    if (!(f == f)) return 0;
    if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace GeomCurve
