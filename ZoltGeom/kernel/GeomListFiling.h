#pragma once

// Lists filed as a count, then each element. The count has the record's own width, the first
// template argument: `char` (one signed byte, up to 127), `short` or `int`. Internal to ZoltGeom.
//
// Writing: a list longer than its count can hold writes nothing and answers 0, since its count
// would read back as another number. A record with several lists checks them all with
// GeomListFits before it writes anything, so that a refused list leaves no half record.
//
// Reading: the count comes from the file and is untrusted. It never sizes anything: elements join
// the list one by one as they are read, the read stops at the first element that fails, and a
// negative count reads as an empty list. What the list holds before and after the read is each
// record's own rule, which every call names (GeomListStart, GeomListFailed).

#include <climits>
#include <type_traits>
#include <utility>

#include "GeomFiler.h"

// Where a read starts from.
enum class GeomListStart
{
    kClearFirst,    // the list is emptied before the count is read, even when that read fails
    kClearOnCount,  // the list is emptied once the count is read
    kAppend,        // the elements read join those already in the list
    kReadOver,      // elements already in the list are read over in place, further ones appended;
                    // the list ends at the count
};

// What becomes of the element whose read fails.
enum class GeomListFailed
{
    kDropped,  // the list keeps only the elements read whole
    kKept,     // the failing element stays as far as it was read, as in a presized list
};

template <class Count>
struct GeomListCount;

template <>
struct GeomListCount<char>
{
    static const int kMax = SCHAR_MAX;
    // The byte is signed whatever the compiler's char.
    static int value(char c) { return static_cast<signed char>(c); }
};

template <>
struct GeomListCount<short>
{
    static const int kMax = SHRT_MAX;
    static int value(short n) { return n; }
};

template <>
struct GeomListCount<int>
{
    static const int kMax = INT_MAX;
    static int value(int n) { return n; }
};

template <class Count>
bool GeomListFits(int nLength)
{
    return nLength <= GeomListCount<Count>::kMax;
}

template <class Count, class Array>
bool GeomListFits(const Array& a)
{
    return GeomListFits<Count>(a.length());
}

// The first nCount elements through writeOne(element), without a count.
template <class Array, class Write>
int GeomSaveElements(const Array& a, int nCount, Write writeOne)
{
    for (int i = 0; i < nCount; ++i) {
        if (!writeOne(a[i])) return 0;
    }
    return 1;
}

// The count, then every element through writeOne(element).
template <class Count, class Array, class Write>
int GeomSaveList(IGeomFiler* pFiler, const Array& a, Write writeOne)
{
    if (!GeomListFits<Count>(a)) return 0;
    const Count count = static_cast<Count>(a.length());
    return pFiler->set(count) && GeomSaveElements(a, a.length(), writeOne) ? 1 : 0;
}

// For the few records that keep no more than their count can hold: the count of what is kept,
// then the first elements up to it.
template <class Count, class Array, class Write>
int GeomSaveListCut(IGeomFiler* pFiler, const Array& a, Write writeOne)
{
    const int n = GeomListFits<Count>(a) ? a.length() : GeomListCount<Count>::kMax;
    const Count count = static_cast<Count>(n);
    return pFiler->set(count) && GeomSaveElements(a, n, writeOne) ? 1 : 0;
}

// The count, then each element through readOne(element), which answers nonzero when it read it.
template <class Count, class Array, class Read>
int GeomOpenList(IGeomFiler* pFiler, Array& a, GeomListStart start, GeomListFailed failed, Read readOne)
{
    typedef typename std::decay<decltype(a[0])>::type T;
    if (start == GeomListStart::kClearFirst) a.setLogicalLength(0);
    Count count = 0;
    if (!pFiler->get(&count)) return 0;
    const int n = GeomListCount<Count>::value(count);
    if (start == GeomListStart::kClearOnCount) a.setLogicalLength(0);

    if (start == GeomListStart::kReadOver) {
        for (int i = 0; i < n; ++i) {
            if (i >= a.length()) a.appendDefault();
            if (!readOne(a[i])) {
                a.setLogicalLength(failed == GeomListFailed::kKept ? i + 1 : i);
                return 0;
            }
        }
        a.setLogicalLength(n);
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        if (failed == GeomListFailed::kKept) {
            a.appendDefault();
            if (!readOne(a[a.length() - 1])) return 0;
        } else {
            T item;
            if (!readOne(item)) return 0;
            a.append(std::move(item));
        }
    }
    return 1;
}

// Lists of records, each filed by its own Open and Save.
template <class Count, class Array>
int GeomSaveRecords(IGeomFiler* pFiler, const Array& a)
{
    return GeomSaveList<Count>(pFiler, a, [pFiler](const auto& item) { return item.Save(pFiler); });
}

template <class Count, class Array>
int GeomOpenRecords(IGeomFiler* pFiler, Array& a, GeomListStart start, GeomListFailed failed)
{
    return GeomOpenList<Count>(pFiler, a, start, failed, [pFiler](auto& item) { return item.Open(pFiler); });
}

// Lists of values the filer writes and reads itself (numbers, points, ids).
template <class Count, class Array>
int GeomSaveValues(IGeomFiler* pFiler, const Array& a)
{
    return GeomSaveList<Count>(pFiler, a, [pFiler](const auto& value) { return pFiler->set(value); });
}

template <class Count, class Array>
int GeomOpenValues(IGeomFiler* pFiler, Array& a, GeomListStart start, GeomListFailed failed)
{
    return GeomOpenList<Count>(pFiler, a, start, failed,
                               [pFiler](auto& value) { return pFiler->get(&value); });
}
