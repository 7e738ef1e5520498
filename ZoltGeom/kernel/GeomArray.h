#pragma once

// The kernel's growable arrays and the pair item of segment lists.
//
//   AcMemArray<T>   plain values (points, ids, numbers, pointers, pairs of plain values);
//                   items are copied and moved bitwise.
//   AcObjArray<T>   classes with their own constructor, assignment and destructor; items are
//                   copied with T's assignment, and every slot of the block is a constructed T
//                   from allocation until the block is freed.
//   AcTwoObject<T>  two T, `first` and `second`.
//
// Both arrays hold exactly four members in this order: the data pointer, the physical length,
// the logical length and the grow length. They appear in exported signatures, so every library
// that links against ZoltGeom shares this layout.
//
// Growing to n items allocates max(n, physical + max(grow, min(physical, 65536 / sizeof(T)))):
// a list grown one item at a time doubles its block until a step would pass 64 KB.
// Items whose move cannot throw (the arrays themselves, faces, variables) are moved, not copied,
// when the block grows or items shift; the slots they leave stay constructed.
// Bad indexes are not errors: insertAt and removeAt ignore them, and a negative length is 0.
// Element access makes no bound test. A new block is filled before the array takes it, so an
// allocation, construction or copy that throws while the array grows leaves it as it was.

#include <climits>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

template <class T, class A, bool kObjects>
class AcArrayBase
{
public:
    int length() const { return m_nLogical; }
    int logicalLength() const { return m_nLogical; }
    int physicalLength() const { return m_nPhysical; }
    int growLength() const { return m_nGrow; }
    bool isEmpty() const { return m_nLogical == 0; }

    T* asArrayPtr() { return m_pData; }
    const T* asArrayPtr() const { return m_pData; }

    T& operator[](int i) { return m_pData[i]; }
    const T& operator[](int i) const { return m_pData[i]; }
    T& at(int i) { return m_pData[i]; }
    const T& at(int i) const { return m_pData[i]; }

    A& setLogicalLength(int n)
    {
        if (n < 0) n = 0;
        if (n > m_nPhysical) {
            long long step = m_nPhysical;
            const long long limit = static_cast<long long>(65536 / sizeof(T));
            if (step > limit) step = limit;
            if (step < m_nGrow) step = m_nGrow;
            long long target = static_cast<long long>(m_nPhysical) + step;
            if (target < n) target = n;
            if (target > INT_MAX) target = INT_MAX;
            setPhysicalLength(static_cast<int>(target));
        }
        m_nLogical = n;
        return self();
    }

    A& setPhysicalLength(int n)
    {
        if (n == m_nPhysical || n < 0) return self();
        const int nKeep = m_nLogical < n ? m_nLogical : n;
        std::unique_ptr<T[]> pNew;
        if (n > 0) {
            // Object slots are made as T() makes them (appendDefault takes one as its item).
            if constexpr (kObjects)
                pNew.reset(new T[n]());
            else
                pNew.reset(new T[n]);
            shiftItems(pNew.get(), m_pData, nKeep);
        }
        // delete[] destroys every slot of the old block, used or not.
        delete[] m_pData;
        m_pData = pNew.release();
        m_nPhysical = n;
        m_nLogical = nKeep;
        return self();
    }

    A& insertAt(int i, const T& v)
    {
        if (i < 0 || i > m_nLogical || m_nLogical == INT_MAX) return self();
        if (i == m_nLogical && m_nLogical < m_nPhysical) {
            copyItems(m_pData + m_nLogical, &v, 1);
            ++m_nLogical;
            return self();
        }
        // v may be an item of this array, which the growth below may move.
        T copy(v);
        const int nOld = m_nLogical;
        setLogicalLength(nOld + 1);
        moveUp(i, nOld);
        copyItems(m_pData + i, &copy, 1);
        return self();
    }

    // An item given as a temporary moves in (where T moves) instead of being copied.
    A& insertAt(int i, T&& v)
    {
        if (i < 0 || i > m_nLogical || m_nLogical == INT_MAX) return self();
        if (i == m_nLogical && m_nLogical < m_nPhysical) {
            m_pData[m_nLogical] = std::move(v);
            ++m_nLogical;
            return self();
        }
        // v may be an item of this array, which the growth below may move.
        T item(std::move(v));
        const int nOld = m_nLogical;
        setLogicalLength(nOld + 1);
        moveUp(i, nOld);
        m_pData[i] = std::move(item);
        return self();
    }

    A& append(const T& v) { return insertAt(m_nLogical, v); }
    A& append(T&& v) { return insertAt(m_nLogical, std::move(v)); }

    // Appends a default item, as append(T()) does. Where the block has to grow, the new block's
    // slot is taken as it was made (an object item is then neither made twice nor copied).
    A& appendDefault()
    {
        if (m_nLogical == INT_MAX) return self();
        if constexpr (kObjects) {
            if (m_nLogical == m_nPhysical) return setLogicalLength(m_nLogical + 1);
        }
        return insertAt(m_nLogical, T());
    }

    A& append(const A& other)
    {
        // Taken before growing: other may be this array.
        const int nOther = other.m_nLogical;
        const int n = m_nLogical;
        if (nOther > INT_MAX - n) return self();
        setLogicalLength(n + nOther);
        copyItems(m_pData + n, other.m_pData, nOther);
        return self();
    }

    A& removeAt(int i)
    {
        if (m_nLogical == 0 || i < 0 || i >= m_nLogical) return self();
        moveDown(i, m_nLogical);
        --m_nLogical;
        return self();
    }

    A& reverse()
    {
        for (int i = 0; i < m_nLogical / 2; ++i) {
            T tmp(m_pData[i]);
            copyItems(m_pData + i, m_pData + m_nLogical - 1 - i, 1);
            copyItems(m_pData + m_nLogical - 1 - i, &tmp, 1);
        }
        return self();
    }

protected:
    AcArrayBase() : m_pData(nullptr), m_nPhysical(0), m_nLogical(0), m_nGrow(1) {}
    ~AcArrayBase() { setPhysicalLength(0); }
    AcArrayBase(const AcArrayBase&) = delete;
    AcArrayBase& operator=(const AcArrayBase&) = delete;

    void assign(const A& other)
    {
        if (&other == &self()) return;
        setLogicalLength(other.m_nLogical);
        copyItems(m_pData, other.m_pData, other.m_nLogical);
    }

    // Exchanges the blocks, lengths and grow lengths of the two arrays.
    void swapWith(AcArrayBase& other) noexcept
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_nPhysical, other.m_nPhysical);
        std::swap(m_nLogical, other.m_nLogical);
        std::swap(m_nGrow, other.m_nGrow);
    }

    T* m_pData;
    int m_nPhysical;
    int m_nLogical;
    int m_nGrow;

private:
    A& self() { return static_cast<A&>(*this); }

    static void copyItems(T* dst, const T* src, int n)
    {
        if (n <= 0) return;
        if constexpr (kObjects) {
            for (int k = 0; k < n; ++k) dst[k] = src[k];
        } else {
            std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src),
                        sizeof(T) * static_cast<size_t>(n));
        }
    }

    static constexpr bool kMoves = kObjects && std::is_nothrow_move_assignable<T>::value;

    // Items taken over from a slot that will not be read again: moved where that cannot throw.
    static void shiftItems(T* dst, T* src, int n)
    {
        if constexpr (kMoves) {
            for (int k = 0; k < n; ++k) dst[k] = std::move(src[k]);
        } else {
            copyItems(dst, src, n);
        }
    }

    // Items i .. last-1 move one slot up, starting from the top.
    void moveUp(int i, int last)
    {
        if (last <= i) return;
        if constexpr (kObjects) {
            for (int k = last; k > i; --k) shiftItems(m_pData + k, m_pData + k - 1, 1);
        } else {
            std::memmove(static_cast<void*>(m_pData + i + 1), static_cast<const void*>(m_pData + i),
                         sizeof(T) * static_cast<size_t>(last - i));
        }
    }

    // Items i+1 .. last-1 move one slot down over item i.
    void moveDown(int i, int last)
    {
        if (last - i <= 1) return;
        if constexpr (kObjects) {
            for (int k = i; k < last - 1; ++k) shiftItems(m_pData + k, m_pData + k + 1, 1);
        } else {
            std::memmove(static_cast<void*>(m_pData + i), static_cast<const void*>(m_pData + i + 1),
                         sizeof(T) * static_cast<size_t>(last - 1 - i));
        }
    }
};

// The item types an AcMemArray may hold: those the language lets copy bitwise, and the few
// classes that say so for themselves (plain values whose only other part is the table pointer of
// a virtual destructor, the same in every object of the class).
template <class T>
struct AcBitwiseItem : std::is_trivially_copyable<T>
{};

template <class T>
class AcMemArray : public AcArrayBase<T, AcMemArray<T>, false>
{
    typedef AcArrayBase<T, AcMemArray<T>, false> Base;
    static_assert(AcBitwiseItem<T>::value, "AcMemArray copies its items bitwise; use AcObjArray");

public:
    AcMemArray() {}
    AcMemArray(const AcMemArray& other) : Base() { this->assign(other); }
    AcMemArray(AcMemArray&& other) noexcept : Base() { this->swapWith(other); }
    AcMemArray& operator=(const AcMemArray& other)
    {
        this->assign(other);
        return *this;
    }
    // Takes the other's items; the other keeps this array's former ones.
    AcMemArray& operator=(AcMemArray&& other) noexcept
    {
        this->swapWith(other);
        return *this;
    }

    // For arrays of owned pointers: deletes every item, then empties the array.
    AcMemArray& deleteAll()
    {
        static_assert(std::is_pointer<T>::value, "deleteAll needs an array of pointers");
        for (int i = 0; i < this->m_nLogical; ++i) delete this->m_pData[i];
        this->setPhysicalLength(0);
        return *this;
    }
};

template <class T>
class AcObjArray : public AcArrayBase<T, AcObjArray<T>, true>
{
    typedef AcArrayBase<T, AcObjArray<T>, true> Base;

public:
    AcObjArray() {}
    AcObjArray(const AcObjArray& other) : Base() { this->assign(other); }
    AcObjArray(AcObjArray&& other) noexcept : Base() { this->swapWith(other); }
    AcObjArray& operator=(const AcObjArray& other)
    {
        this->assign(other);
        return *this;
    }
    // Takes the other's items; the other keeps this array's former ones.
    AcObjArray& operator=(AcObjArray&& other) noexcept
    {
        this->swapWith(other);
        return *this;
    }
};

template <class T>
class AcTwoObject
{
public:
    AcTwoObject() : first(), second() {}
    AcTwoObject(const T& a, const T& b) : first(a), second(b) {}

    T first;
    T second;
};
