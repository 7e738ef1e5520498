/*
 * Keeps one heap block with two lengths: the logical length counts elements in use, the physical
 * length elements allocated, and the first never exceeds the second. Insertions and a raised
 * logical length go through reserve, which hands over to setPhysicalLength; that method and
 * assignment are where the block is replaced. A replaced block invalidates pointers and references
 * into the array. Removing elements only lowers the logical length, so their slots stay
 * constructed until the block is deleted or they are overwritten.
 */
#pragma once

// The host's growable array. A reallocator decides how elements move when the
// storage grows: byte copies for plain values, element copies otherwise.
// Storage is allocated with array new, so elements must be default-constructible.

#include <cstring>
#include <type_traits>

#include "host/types.h"

template <class T>
class AcArrayMemCopyReallocator
{
public:
    static void reallocateArray(T* pDest, const T* pSource, int nCount)
    {
        // An empty array passes null pointers here, which memcpy must not be given even for zero
        // bytes.
        if (nCount > 0)
            std::memcpy(static_cast<void*>(pDest), static_cast<const void*>(pSource),
                        sizeof(T) * size_t(nCount));
    }
};

template <class T>
class AcArrayObjectCopyReallocator
{
public:
    static void reallocateArray(T* pDest, const T* pSource, int nCount)
    {
        // The destination slots are already constructed by new T[], so assignment is right here
        // and T's own operator= handles whatever the element owns.
        for (int i = 0; i < nCount; ++i) pDest[i] = pSource[i];
    }
};

// bPlain is worked out from T, so trivially copyable types land here and others in the false
// specialisation below; naming R in AcArray bypasses the choice.
template <class T, bool bPlain = std::is_trivially_copyable<T>::value>
struct AcArrayDefaultReallocator
{
    typedef AcArrayMemCopyReallocator<T> type;
};
template <class T>
struct AcArrayDefaultReallocator<T, false>
{
    typedef AcArrayObjectCopyReallocator<T> type;
};

template <class T, class R = typename AcArrayDefaultReallocator<T>::type>
class AcArray
{
public:
    explicit AcArray(int physicalLength = 0, int growLength = 8)
        : mpArray(nullptr), mPhysicalLen(0), mLogicalLen(0), mGrowLen(growLength > 0 ? growLength : 1)
    {
        if (physicalLength > 0) setPhysicalLength(physicalLength);
    }
    // The null pointer and zero lengths must be set first, because the assignment reads
    // mPhysicalLen and deletes mpArray.
    AcArray(const AcArray& src) : mpArray(nullptr), mPhysicalLen(0), mLogicalLen(0), mGrowLen(src.mGrowLen)
    {
        *this = src;
    }
    ~AcArray() { delete[] mpArray; }

    AcArray& operator=(const AcArray& src)
    {
        if (this == &src) return *this;
        // A block that is large enough is reused, so assignment never shrinks storage; the target
        // also keeps its own grow length.
        if (mPhysicalLen < src.mLogicalLen) {
            // Allocating before deleting leaves the array intact if new throws.
            T* p = new T[size_t(src.mLogicalLen)];
            delete[] mpArray;
            mpArray = p;
            mPhysicalLen = src.mLogicalLen;
        }
        R::reallocateArray(mpArray, src.mpArray, src.mLogicalLen);
        mLogicalLen = src.mLogicalLen;
        return *this;
    }
    bool operator==(const AcArray& other) const
    {
        if (mLogicalLen != other.mLogicalLen) return false;
        for (int i = 0; i < mLogicalLen; ++i)
            if (!(mpArray[i] == other.mpArray[i])) return false;
        return true;
    }

    // Element access is unchecked: the index must be from 0 to length() - 1, and first and last
    // need a non-empty array.
    T& operator[](int i) { return mpArray[i]; }
    const T& operator[](int i) const { return mpArray[i]; }
    T& at(int i) { return mpArray[i]; }
    const T& at(int i) const { return mpArray[i]; }
    AcArray& setAt(int i, const T& value)
    {
        mpArray[i] = value;
        return *this;
    }
    T& first() { return mpArray[0]; }
    const T& first() const { return mpArray[0]; }
    T& last() { return mpArray[mLogicalLen - 1]; }
    const T& last() const { return mpArray[mLogicalLen - 1]; }

    int append(const T& value)
    {
        insertAt(mLogicalLen, value);
        return mLogicalLen - 1;
    }
    AcArray& append(const AcArray& other)
    {
        const int n = other.mLogicalLen;  // other may be this array
        reserve(mLogicalLen + n);
        // Reads other.mpArray after reserve, so appending an array to itself uses the new block:
        // {1, 2} has n = 2 and becomes {1, 2, 1, 2}.
        for (int i = 0; i < n; ++i) mpArray[mLogicalLen + i] = other.mpArray[i];
        mLogicalLen += n;
        return *this;
    }
    AcArray& insertAt(int index, const T& value)
    {
        // An index equal to the length is valid and appends; anything outside is ignored without a
        // report.
        if (index < 0 || index > mLogicalLen) return *this;
        const T copy = value;  // value may live in this array's storage
        reserve(mLogicalLen + 1);
        // Runs from the top down so each element is moved before its slot is overwritten: 9
        // inserted at 1 in {1, 2, 3} gives {1, 9, 2, 3}.
        for (int i = mLogicalLen; i > index; --i) mpArray[i] = mpArray[i - 1];
        mpArray[index] = copy;
        ++mLogicalLen;
        return *this;
    }
    AcArray& removeAt(int index)
    {
        if (index < 0 || index >= mLogicalLen) return *this;
        for (int i = index; i < mLogicalLen - 1; ++i) mpArray[i] = mpArray[i + 1];
        --mLogicalLen;
        return *this;
    }
    bool remove(const T& value, int start = 0)
    {
        int i = findFrom(value, start);
        if (i < 0) return false;
        removeAt(i);
        return true;
    }
    AcArray& removeFirst() { return removeAt(0); }
    AcArray& removeLast()
    {
        if (mLogicalLen > 0) --mLogicalLen;
        return *this;
    }
    AcArray& removeAll()
    {
        mLogicalLen = 0;
        return *this;
    }
    AcArray& setAll(const T& value)
    {
        for (int i = 0; i < mLogicalLen; ++i) mpArray[i] = value;
        return *this;
    }
    AcArray& reverse()
    {
        for (int i = 0, j = mLogicalLen - 1; i < j; ++i, --j) {
            T t = mpArray[i];
            mpArray[i] = mpArray[j];
            mpArray[j] = t;
        }
        return *this;
    }

    bool contains(const T& value, int start = 0) const { return findFrom(value, start) >= 0; }
    // foundAt is left untouched when nothing matches.
    bool find(const T& value, int& foundAt, int start = 0) const
    {
        int i = findFrom(value, start);
        if (i < 0) return false;
        foundAt = i;
        return true;
    }
    int find(const T& value) const { return findFrom(value, 0); }
    int findFrom(const T& value, int start) const
    {
        for (int i = start < 0 ? 0 : start; i < mLogicalLen; ++i)
            if (mpArray[i] == value) return i;
        return -1;
    }

    int length() const { return mLogicalLen; }
    int logicalLength() const { return mLogicalLen; }
    int physicalLength() const { return mPhysicalLen; }
    int growLength() const { return mGrowLen; }
    bool isEmpty() const { return mLogicalLen == 0; }
    AcArray& setGrowLength(int n)
    {
        if (n > 0) mGrowLen = n;
        return *this;
    }
    // Raising the length doesn't initialise the added elements; they show what the slots already
    // held, such as values left behind by removeAll.
    AcArray& setLogicalLength(int n)
    {
        if (n < 0) n = 0;
        reserve(n);
        mLogicalLen = n;
        return *this;
    }
    AcArray& setPhysicalLength(int n)
    {
        if (n < 0) n = 0;
        if (n == mPhysicalLen) return *this;
        T* p = n > 0 ? new T[size_t(n)] : nullptr;
        // Shrinking below the logical length cuts the tail: with 5 elements, a physical length of
        // 3 keeps the first 3, and 0 frees the block.
        const int keep = mLogicalLen < n ? mLogicalLen : n;
        R::reallocateArray(p, mpArray, keep);
        delete[] mpArray;
        mpArray = p;
        mPhysicalLen = n;
        mLogicalLen = keep;
        return *this;
    }
    T* asArrayPtr() { return mpArray; }
    const T* asArrayPtr() const { return mpArray; }

private:
    // Grows by the grow length, or straight to what is needed when that is more.
    void reserve(int n)
    {
        if (n <= mPhysicalLen) return;
        // With 8 allocated and a grow length of 8, needing 9 allocates 16, while needing 20
        // allocates exactly 20.
        int grown = mPhysicalLen + mGrowLen;
        setPhysicalLength(grown > n ? grown : n);
    }

    // Owned by this array and null while the physical length is 0.
    T* mpArray;
    int mPhysicalLen;
    int mLogicalLen;
    int mGrowLen;
};

typedef AcArray<int> AcDbIntArray;
typedef AcArray<void*> AcDbVoidPtrArray;
