#pragma once

// The search index of CGeomShell::addPoint and CGeomShell::addEdge (internal to ZoltGeom), and the
// growth rule of the mesh's own arrays.
//
// Vertices sit in a grid of cubic cells a few tolerances wide. A vertex equal to a point (every
// component closer than the tolerance) lies in a cell the point's tolerance box touches, so a
// search looks at those cells only (one or two per axis), and within a cell at the vertices
// chained from the highest index down: the first equal one is the cell's answer. Edges are
// chained the same way under their unordered vertex pair. Every candidate is checked against the
// stored vertex or edge itself, so an entry made stale by a change of the arrays can only be
// skipped, never answered. The index covers the first nPoints vertices and nEdges edges; items
// appended since are added on the next search, and a shortened array or a rewritten last item
// starts the index over. An item rewritten in place before the last stays under its old cell or
// pair, where no search looks for its new value, and only a pass over every item could see the
// change: that would make building quadratic, so such edits call CGeomShell::invalidateIndex()
// instead.

#include "GeomEdge.h"
#include "GeomPoint3d.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// The heads of the chains: a hash table from a cell or pair key to the highest index under it,
// with open addressing, so that an entry costs no allocation of its own.
template <class K>
class CGeomChainHeads
{
public:
    // The head under the key, or -1.
    int find(K key) const
    {
        if (m_aSlots.empty()) return -1;
        for (size_t i = slotOf(key);; i = (i + 1) & (m_aSlots.size() - 1)) {
            const Slot& slot = m_aSlots[i];
            if (slot.nHead < 0) return -1;
            if (slot.key == key) return slot.nHead;
        }
    }

    // Makes n the head under the key; answers the former head, or -1 for a new key.
    int push(K key, int n)
    {
        if (2 * (m_nUsed + 1) > m_aSlots.size()) grow();
        for (size_t i = slotOf(key);; i = (i + 1) & (m_aSlots.size() - 1)) {
            Slot& slot = m_aSlots[i];
            if (slot.nHead < 0) {
                slot.key = key;
                slot.nHead = n;
                ++m_nUsed;
                return -1;
            }
            if (slot.key == key) {
                const int nFormer = slot.nHead;
                slot.nHead = n;
                return nFormer;
            }
        }
    }

    void clear()
    {
        m_aSlots.clear();
        m_nUsed = 0;
    }

    // Room for n keys in all, so that pushing them never grows the table again.
    void reserve(size_t n)
    {
        size_t nSize = m_aSlots.empty() ? 64 : m_aSlots.size();
        while (nSize < 2 * n) nSize *= 2;
        if (nSize > m_aSlots.size()) grow(nSize);
    }

private:
    struct Slot
    {
        K key;
        int nHead;  // -1: empty
    };

    size_t slotOf(K key) const
    {
        const std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & (m_aSlots.size() - 1);
    }

    void grow() { grow(m_aSlots.empty() ? 64 : 2 * m_aSlots.size()); }

    void grow(size_t nSize)
    {
        // An empty table (a cleared index made again) is only refilled, in the block it has.
        if (m_nUsed == 0) {
            m_aSlots.assign(nSize, Slot{K(), -1});
            return;
        }
        std::vector<Slot> aOld;
        aOld.swap(m_aSlots);
        m_aSlots.assign(nSize, Slot{K(), -1});
        m_nUsed = 0;
        for (const Slot& slot : aOld) {
            if (slot.nHead >= 0) push(slot.key, slot.nHead);
        }
    }

    std::vector<Slot> m_aSlots;  // a power of two in size, at most half used
    size_t m_nUsed = 0;
};

struct CGeomShellIndex
{
    // Vertices: the highest vertex of each cell, and for each vertex the next lower one of its
    // cell (-1 ends the chain).
    double fTol = 0.0;
    double fCell = 0.0;
    int nPoints = 0;
    CGeomPoint3d ptLast;
    CGeomChainHeads<std::uint64_t> cells;
    std::vector<int> nextPoint;

    // Edges: the highest edge of each vertex pair, and for each edge the next lower one of its pair.
    int nEdges = 0;
    CGeomEdge edgeLast;
    CGeomChainHeads<std::uint32_t> pairs;
    std::vector<int> nextEdge;

    void clearPoints()
    {
        nPoints = 0;
        cells.clear();
        nextPoint.clear();
    }
    void clearEdges()
    {
        nEdges = 0;
        pairs.clear();
        nextEdge.clear();
    }
    void clear()
    {
        clearPoints();
        clearEdges();
    }
};

// Room for nMore more items in one of the mesh's arrays. The array template caps a growth step
// at 64 KB, so a large list of faces (each owning its loops) would be copied whole every few
// hundred appends; past that size the mesh's builders and readers double the block instead. The
// block never holds more than twice the items really added.
template <class A>
void GrowMeshArray(A& a, int nMore = 1)
{
    const long long n = a.length();
    if (n + nMore <= a.physicalLength()) return;
    if (n * static_cast<long long>(sizeof(*a.asArrayPtr())) <= 65536) return;
    long long nTarget = 2LL * n;
    if (nTarget < n + nMore) nTarget = n + nMore;
    a.setPhysicalLength(nTarget > INT_MAX ? INT_MAX : static_cast<int>(nTarget));
}
