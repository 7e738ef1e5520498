#pragma once

// A map from a 64-bit key (an object's id or handle) to a small value, kept in one flat array.
//
// A drawing of many thousand objects puts every object into several such maps as it is read; a map
// with a node per entry costs an allocation, a free and a division per object and map. Here an
// entry is a slot of the array: open addressing, probing the slots after the key's own, with the
// array at most half full; an entry taken out moves the entries after it back, so no slot is ever
// marked deleted. The array only grows. Order of iteration is the array's (no order promised).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/types.h"

namespace zhost {

template <class V>
class HandleTable
{
public:
    size_t size() const { return mnSize; }
    bool empty() const { return mnSize == 0; }

    // The value of key, or null when the table has none.
    V* find(Adesk::Int64 key)
    {
        if (key == kFree) return mbFreeKeyHeld ? &mFreeKeyValue : nullptr;
        if (mSlots.empty()) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mMask) {
            Slot& s = mSlots[i];
            if (s.key == key) return &s.value;
            if (s.key == kFree) return nullptr;
        }
    }
    const V* find(Adesk::Int64 key) const { return const_cast<HandleTable*>(this)->find(key); }
    bool contains(Adesk::Int64 key) const { return find(key) != nullptr; }

    // The value of key, made (value-initialised) when the table has none.
    V& operator[](Adesk::Int64 key) { return *put(key).first; }
    // Puts key with its value unless the table has key already; answers its value and whether put.
    std::pair<V*, bool> insert(Adesk::Int64 key, const V& value)
    {
        std::pair<V*, bool> r = put(key);
        if (r.second) *r.first = value;
        return r;
    }

    // Takes key out; false when the table had none.
    bool erase(Adesk::Int64 key)
    {
        if (key == kFree) {
            if (!mbFreeKeyHeld) return false;
            mbFreeKeyHeld = false;
            mFreeKeyValue = V();
            --mnSize;
            return true;
        }
        if (mSlots.empty()) return false;
        size_t i = home(key);
        for (;; i = (i + 1) & mMask) {
            if (mSlots[i].key == key) break;
            if (mSlots[i].key == kFree) return false;
        }
        // Each entry after the hole that would no longer be found past it moves into it.
        for (size_t j = i;;) {
            j = (j + 1) & mMask;
            if (mSlots[j].key == kFree) break;
            const size_t k = home(mSlots[j].key);
            // j's entry stays where its own slot k lies cyclically in (i, j].
            if (i <= j ? (i < k && k <= j) : (i < k || k <= j)) continue;
            mSlots[i] = std::move(mSlots[j]);
            i = j;
        }
        mSlots[i] = Slot();
        --mnSize;
        return true;
    }

    // Room for n entries without growing.
    void reserve(size_t n)
    {
        size_t want = 16;
        while (want / 2 < n) want *= 2;
        if (want > mSlots.size()) rehash(want);
    }

    // Calls f(key, value) for every entry.
    template <class F>
    void forEach(F f) const
    {
        if (mbFreeKeyHeld) f(kFree, mFreeKeyValue);
        for (const Slot& s : mSlots)
            if (s.key != kFree) f(s.key, s.value);
    }

private:
    // The key no slot holds: an empty slot has it. The rare entry of this very key is kept apart.
    static constexpr Adesk::Int64 kFree = INT64_MIN;
    struct Slot
    {
        Adesk::Int64 key = kFree;
        V value = V();
    };

    // Keys are mostly consecutive numbers, looked up in the order they were given: each run of eight
    // keys goes to eight slots side by side (two cache lines), the runs spread over the array by
    // their number multiplied out over the whole word, whose top bits index.
    static constexpr size_t kRun = 8;
    size_t home(Adesk::Int64 key) const
    {
        const size_t run = size_t(((uint64_t(key) / kRun) * 0x9E3779B97F4A7C15ull) >> mShift);
        return (run & ~(kRun - 1)) | (size_t(uint64_t(key)) & (kRun - 1));
    }

    std::pair<V*, bool> put(Adesk::Int64 key)
    {
        if (key == kFree) {
            const bool fresh = !mbFreeKeyHeld;
            if (fresh) {
                mbFreeKeyHeld = true;
                ++mnSize;
            }
            return std::make_pair(&mFreeKeyValue, fresh);
        }
        if ((mnSize + 1) * 2 > mSlots.size()) rehash(mSlots.empty() ? 16 : mSlots.size() * 2);
        for (size_t i = home(key);; i = (i + 1) & mMask) {
            Slot& s = mSlots[i];
            if (s.key == key) return std::make_pair(&s.value, false);
            if (s.key == kFree) {
                s.key = key;
                ++mnSize;
                return std::make_pair(&s.value, true);
            }
        }
    }

    void rehash(size_t n)  // n a power of two
    {
        std::vector<Slot> old(n);
        old.swap(mSlots);
        mMask = n - 1;
        mShift = 64;
        for (size_t m = n; m > 1; m >>= 1) --mShift;
        for (Slot& s : old) {
            if (s.key == kFree) continue;
            size_t i = home(s.key);
            while (mSlots[i].key != kFree) i = (i + 1) & mMask;
            mSlots[i] = std::move(s);
        }
    }

    std::vector<Slot> mSlots;
    size_t mMask = 0;
    unsigned mShift = 64;
    size_t mnSize = 0;
    bool mbFreeKeyHeld = false;
    V mFreeKeyValue = V();
};

}  // namespace zhost
