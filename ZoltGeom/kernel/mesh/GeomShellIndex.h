#pragma once

// The search index of CGeomShell::addPoint and CGeomShell::addEdge (internal to ZoltGeom).
//
// Vertices sit in a grid of cubic cells at least as wide as the tolerance, so a vertex equal to a
// point (every component closer than the tolerance) lies in the point's cell or a neighbouring
// one. Edges sit in buckets keyed by their unordered vertex pair. Buckets hold indices in rising
// order, and every candidate is checked against the stored vertex or edge itself, so an entry made
// stale by a change of the arrays can only be skipped, never answered. The index covers the first
// nPoints vertices and nEdges edges; items appended since are added on the next search, and a
// shortened array or a rewritten last item starts the index over. An item rewritten in place
// before the last stays under its old cell or pair, where no search looks for its new value, and
// only a pass over every item could see the change: that would make building quadratic, so such
// edits call CGeomShell::invalidateIndex() instead.

#include "GeomEdge.h"
#include "GeomPoint3d.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct CGeomShellIndex
{
    // Vertices.
    double fTol = 0.0;
    double fCell = 0.0;
    int nPoints = 0;
    CGeomPoint3d ptLast;
    std::unordered_map<std::uint64_t, std::vector<int>> cells;

    // Edges.
    int nEdges = 0;
    CGeomEdge edgeLast;
    std::unordered_map<std::uint32_t, std::vector<int>> pairs;

    void clear()
    {
        nPoints = 0;
        cells.clear();
        nEdges = 0;
        pairs.clear();
    }
};
