// Building a mesh: vertices merged on insertion, edges completed by the second face that names
// them, faces attached to coplanar neighbours, shells appended to one another.

#include "GeomShell.h"

#include "GeomFunc3d.h"
#include "GeomShellIndex.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Cells are this many tolerances wide: a point's tolerance box touches one cell per axis, or two
// near a cell's side, and vertices that are not equal to one another are few to a cell however
// dense the mesh.
const double kCellTolerances = 8.0;
// Cells a search may look at; beyond (coordinates so large that a tolerance is below their
// rounding step) the search scans the vertices.
const std::int64_t kMaxProbes = 27;
// Up to this many vertices, and while the index covers none of them yet, a search scans them: for
// the small meshes most builds merge (connector ends, a duct's body) that costs less than indexing
// each new vertex, and the index is not even made.
const int kScanPoints = 32;
// Beyond this a cell number is clamped; clamping keeps neighbouring cells neighbours.
const double kCellLimit = 4503599627370496.0;  // 2^52

// Cell sides lie a quarter cell off the multiples of the cell width. Coordinates on a round grid
// (whole hundredths, or any multiple of half a cell) then sit a quarter cell inside their cell, so
// their tolerance box (an eighth of a cell each way) touches that cell only; on the multiples
// themselves every search would look at two cells per axis, eight in all.
std::int64_t cellOf(double v, double fCell)
{
    double c = std::floor(v / fCell + 0.25);
    if (c > kCellLimit)
        c = kCellLimit;
    else if (c < -kCellLimit)
        c = -kCellLimit;
    return static_cast<std::int64_t>(c);
}

std::uint64_t cellKey(std::int64_t x, std::int64_t y, std::int64_t z)
{
    // Different cells may share a key: candidates are checked against the vertices anyway.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

bool finitePoint(const CGeomPoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool sameBits(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return std::memcmp(&a, &b, sizeof(CGeomPoint3d)) == 0;
}

bool sameEdge(const CGeomEdge& a, const CGeomEdge& b)
{
    return a.m_nPoint1 == b.m_nPoint1 && a.m_nPoint2 == b.m_nPoint2 && a.m_nFace1 == b.m_nFace1 &&
           a.m_nFace2 == b.m_nFace2 && a.m_cKind1 == b.m_cKind1 && a.m_cKind2 == b.m_cKind2;
}

std::uint32_t pairKey(short a, short b)
{
    if (b < a) {
        const short t = a;
        a = b;
        b = t;
    }
    return (static_cast<std::uint32_t>(static_cast<unsigned short>(a)) << 16) |
           static_cast<unsigned short>(b);
}

bool namesPair(const CGeomEdge& e, short a, short b)
{
    return (e.m_nPoint1 == a && e.m_nPoint2 == b) || (e.m_nPoint1 == b && e.m_nPoint2 == a);
}

// Puts edge n at the head of its pair's chain.
void indexEdge(CGeomShellIndex& idx, int n, short a, short b)
{
    const size_t nSize = idx.nextEdge.size();
    if (nSize == static_cast<size_t>(n))
        idx.nextEdge.push_back(-1);
    else if (nSize < static_cast<size_t>(n))
        idx.nextEdge.resize(static_cast<size_t>(n) + 1, -1);
    idx.nextEdge[static_cast<size_t>(n)] = idx.pairs.push(pairKey(a, b), n);
}

int cyc(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

}  // namespace

// The highest index of a stored vertex equal to pt, or -1: the answer of a backward linear scan,
// found through the grid when the tolerance allows one.
int CGeomShell::findPoint(const CGeomPoint3d& pt)
{
    const double tol = CGeomFunc3d::g_fTolerance;
    const int nPoints = m_aPoints.length();
    auto scan = [&]() {
        for (int i = nPoints - 1; i >= 0; --i) {
            if (m_aPoints[i].isEqualTo(pt, tol)) return i;
        }
        return -1;
    };
    // No grid fits such a tolerance, and a point that is not finite equals nothing; the scan gives
    // the answer either way.
    if (!(tol > 0.0) || !std::isfinite(tol * kCellTolerances) || !finitePoint(pt)) return scan();
    if (nPoints <= kScanPoints && (!m_pIndex || m_pIndex->nPoints == 0)) return scan();

    try {
        if (!m_pIndex) m_pIndex = new CGeomShellIndex();
        CGeomShellIndex& idx = *m_pIndex;
        if (idx.fTol != tol || idx.nPoints > nPoints ||
            (idx.nPoints > 0 && !sameBits(m_aPoints[idx.nPoints - 1], idx.ptLast))) {
            idx.clearPoints();
            idx.fTol = tol;
            idx.fCell = tol * kCellTolerances;
        }
        // One link per indexed vertex: the list grows with the index (by one as vertices are added
        // one by one), not resized on every search.
        for (; idx.nPoints < nPoints; ++idx.nPoints) {
            const CGeomPoint3d& p = m_aPoints[idx.nPoints];
            // A vertex that is not finite equals no point: it needs no cell.
            idx.nextPoint.push_back(
                finitePoint(p) ? idx.cells.push(cellKey(cellOf(p.x, idx.fCell), cellOf(p.y, idx.fCell),
                                                        cellOf(p.z, idx.fCell)),
                                                idx.nPoints)
                               : -1);
        }
        if (nPoints > 0) idx.ptLast = m_aPoints[nPoints - 1];

        // An equal vertex v has |v - pt| < tol on every axis, so its cell lies between the cells of
        // pt - tol and pt + tol; the bounds are moved out by more than their rounding.
        std::int64_t lo[3], hi[3];
        const double c[3] = {pt.x, pt.y, pt.z};
        std::int64_t nProbes = 1;
        for (int a = 0; a < 3; ++a) {
            const double fReach = tol + (std::fabs(c[a]) + tol) * 1e-15;
            lo[a] = cellOf(c[a] - fReach, idx.fCell);
            hi[a] = cellOf(c[a] + fReach, idx.fCell);
            nProbes *= hi[a] - lo[a] + 1;
            if (nProbes > kMaxProbes) return scan();
        }
        int best = -1;
        for (std::int64_t x = lo[0]; x <= hi[0]; ++x) {
            for (std::int64_t y = lo[1]; y <= hi[1]; ++y) {
                for (std::int64_t z = lo[2]; z <= hi[2]; ++z) {
                    for (int k = idx.cells.find(cellKey(x, y, z)); k > best;
                         k = idx.nextPoint[static_cast<size_t>(k)]) {
                        if (k < nPoints && m_aPoints[k].isEqualTo(pt, tol)) {
                            best = k;
                            break;
                        }
                    }
                }
            }
        }
        return best;
    } catch (const std::bad_alloc&) {
        invalidateIndex();
        return scan();
    }
}

short CGeomShell::addPoint(const CGeomPoint3d& pt, int bScale)
{
    const CGeomPoint3d p = bScale ? scalePoint(pt) : pt;
    int n = findPoint(p);
    if (n < 0) {
        GrowMeshArray(m_aPoints);
        m_aPoints.append(p);
        n = m_aPoints.length() - 1;
    }
    // A vertex beyond what a short index can name answers 0, also when it is found again.
    return n <= SHRT_MAX ? static_cast<short>(n) : short(0);
}

short CGeomShell::addFace(const CGeomFace& face)
{
    GrowMeshArray(m_aFaces);
    m_aFaces.append(face);
    const int n = m_aFaces.length() - 1;
    return n <= SHRT_MAX ? static_cast<short>(n) : short(0);
}

// The first edge naming the pair in either order, or -1: the answer of a forward linear scan.
int CGeomShell::findEdge(short nPoint1, short nPoint2)
{
    const int nEdges = m_aEdges.length();
    try {
        // Brought up to date also for the pairs the scan answers below: addEdge extends the
        // index by the edge it appends, which is right only for an index that covers the rest.
        if (!m_pIndex) m_pIndex = new CGeomShellIndex();
        CGeomShellIndex& idx = *m_pIndex;
        if (idx.nEdges > nEdges || (idx.nEdges > 0 && !sameEdge(m_aEdges[idx.nEdges - 1], idx.edgeLast)))
            idx.clearEdges();
        if (idx.nEdges == 0 && nEdges > 0) {
            // Indexed from the start: sized at once for all the edges the array has room for.
            const size_t nRoom = static_cast<size_t>(m_aEdges.physicalLength());
            idx.nextEdge.reserve(nRoom);
            idx.pairs.reserve(nRoom);
        }
        for (; idx.nEdges < nEdges; ++idx.nEdges) {
            const CGeomEdge& e = m_aEdges[idx.nEdges];
            if (e.m_nPoint1 >= 0 && e.m_nPoint2 >= 0) indexEdge(idx, idx.nEdges, e.m_nPoint1, e.m_nPoint2);
        }
        if (nEdges > 0) idx.edgeLast = m_aEdges[nEdges - 1];

        // Disabled edges all name -1: those pairs are rare, and the scan answers them.
        if (nPoint1 < 0 || nPoint2 < 0) {
            for (int i = 0; i < nEdges; ++i) {
                if (namesPair(m_aEdges[i], nPoint1, nPoint2)) return i;
            }
            return -1;
        }

        // The chain runs from the highest edge down: the last match is the first edge.
        int nFirst = -1;
        for (int k = idx.pairs.find(pairKey(nPoint1, nPoint2)); k >= 0;
             k = idx.nextEdge[static_cast<size_t>(k)]) {
            if (k < nEdges && namesPair(m_aEdges[k], nPoint1, nPoint2)) nFirst = k;
        }
        return nFirst;
    } catch (const std::bad_alloc&) {
        invalidateIndex();
        for (int i = 0; i < nEdges; ++i) {
            if (namesPair(m_aEdges[i], nPoint1, nPoint2)) return i;
        }
        return -1;
    }
}

// Keeps the index's copy of its last edge current when addEdge changes that edge.
void CGeomShell::edgeChanged(int nEdge)
{
    if (m_pIndex && nEdge == m_pIndex->nEdges - 1) m_pIndex->edgeLast = m_aEdges[nEdge];
}

short CGeomShell::addEdge(char cKind, short nFace, short nPoint1, short nPoint2)
{
    const signed char kind = static_cast<signed char>(cKind);
    const int nFound = findEdge(nPoint1, nPoint2);
    if (nFound >= 0) {
        CGeomEdge& e = m_aEdges[nFound];
        if (e.m_cKind2 == kEdgeNone) {
            e.m_cKind2 = kind;
            e.m_nFace2 = nFace;
            const int nFaces = m_aFaces.length();
            // Between two coplanar faces of the same kind the edge is no line at all.
            if (e.m_cKind1 == kind && e.m_nFace1 >= 0 && e.m_nFace1 < nFaces && e.m_nFace2 >= 0 &&
                e.m_nFace2 < nFaces &&
                m_aFaces[e.m_nFace1].m_vNormal.isEqualTo(m_aFaces[e.m_nFace2].m_vNormal,
                                                         CGeomFunc3d::g_fTolerance)) {
                e.m_nPoint1 = -1;
                e.m_nPoint2 = -1;
            }
            edgeChanged(nFound);
        }
        return nFound <= SHRT_MAX ? static_cast<short>(nFound) : short(0);
    }
    CGeomEdge e;
    e.m_nPoint1 = nPoint1;
    e.m_nPoint2 = nPoint2;
    e.m_nFace1 = nFace;
    e.m_nFace2 = -1;
    e.m_cKind1 = kind;
    e.m_cKind2 = kEdgeNone;
    GrowMeshArray(m_aEdges);
    m_aEdges.append(e);
    const int n = m_aEdges.length() - 1;
    if (m_pIndex && m_pIndex->nEdges == n) {
        try {
            if (nPoint1 >= 0 && nPoint2 >= 0) indexEdge(*m_pIndex, n, nPoint1, nPoint2);
            m_pIndex->nEdges = n + 1;
            m_pIndex->edgeLast = e;
        } catch (const std::bad_alloc&) {
            invalidateIndex();
        }
    }
    return n <= SHRT_MAX ? static_cast<short>(n) : short(0);
}

short CGeomShell::attachFace(const CGeomFace& face)
{
    const AcMemArray<short>& F = face.m_aLoop;
    const int nF = F.length();
    if (nF <= 2) return -1;
    const double tol = CGeomFunc3d::g_fTolerance;
    // A corner lies on the line through its neighbours; a vertex that does not exist lies nowhere.
    auto onSegment = [this](int a, int b, int p) {
        return validPoint(a) && validPoint(b) && validPoint(p) &&
               CGeomFunc3d::is_point_on_segment(m_aPoints[a], m_aPoints[b], m_aPoints[p]) != 0;
    };

    for (int e = 0; e < m_aFaces.length(); ++e) {
        CGeomFace& target = m_aFaces[e];
        AcMemArray<short>& E = target.m_aLoop;
        const int nE = E.length();
        if (nE <= 2 || !target.m_vNormal.isEqualTo(face.m_vNormal, tol)) continue;
        for (int j = 0; j < nE; ++j) {
            for (int k = 0; k < nF; ++k) {
                if (E[j] != F[cyc(k + 1, nF)] || E[cyc(j + 1, nE)] != F[k]) continue;
                // Both tests look at the loops as they were before any change.
                const bool bBefore = onSegment(E[cyc(j - 1, nE)], F[cyc(k + 2, nF)], E[j]);
                const bool bAfter = onSegment(E[cyc(j + 2, nE)], F[cyc(k - 1, nF)], E[cyc(j + 1, nE)]);
                int nAt = j + 1;
                if (bBefore) {
                    E.removeAt(j);
                    --nAt;
                }
                for (int m = 2; m < nF; ++m) E.insertAt(nAt++, F[cyc(k + m, nF)]);
                if (bAfter) E.removeAt(nAt < E.length() ? nAt : 0);
                for (int h = 0; h < face.m_aHoles.length(); ++h) {
                    const AcMemArray<short>* pHole = face.m_aHoles[h];
                    target.m_aHoles.append(pHole ? new AcMemArray<short>(*pHole) : new AcMemArray<short>());
                }
                return static_cast<short>(e);
            }
        }
    }
    return -1;
}

void CGeomShell::CombineShells(const CGeomShell& other)
{
    if (&other == this) {
        // Appending a shell to itself reads from the arrays it grows: work from a copy.
        const CGeomShell copy(other);
        CombineShells(copy);
        return;
    }
    const int nOtherPoints = other.m_aPoints.length();
    std::vector<short> aPointMap(static_cast<size_t>(nOtherPoints));
    for (int i = 0; i < nOtherPoints; ++i)
        aPointMap[static_cast<size_t>(i)] = addPoint(other.m_aPoints[i], 0);
    auto mapPoint = [&](short n) {
        return n >= 0 && n < nOtherPoints ? aPointMap[static_cast<size_t>(n)] : short(-1);
    };
    auto mapLoop = [&](AcMemArray<short>& a) {
        for (int i = 0; i < a.length(); ++i) a[i] = mapPoint(a[i]);
    };

    const int nOtherFaces = other.m_aFaces.length();
    std::vector<short> aFaceMap(static_cast<size_t>(nOtherFaces));
    for (int i = 0; i < nOtherFaces; ++i) {
        CGeomFace face(other.m_aFaces[i]);
        mapLoop(face.m_aLoop);
        for (int h = 0; h < face.m_aHoles.length(); ++h) {
            if (face.m_aHoles[h]) mapLoop(*face.m_aHoles[h]);
        }
        aFaceMap[static_cast<size_t>(i)] = addFace(face);
    }
    auto mapFace = [&](short n) {
        return n >= 0 && n < nOtherFaces ? aFaceMap[static_cast<size_t>(n)] : short(-1);
    };

    for (int i = 0; i < other.m_aEdges.length(); ++i) {
        CGeomEdge e(other.m_aEdges[i]);
        e.m_nPoint1 = mapPoint(e.m_nPoint1);
        e.m_nPoint2 = mapPoint(e.m_nPoint2);
        e.m_nFace1 = mapFace(e.m_nFace1);
        e.m_nFace2 = mapFace(e.m_nFace2);
        if (e.m_cKind2 != 0) {
            GrowMeshArray(m_aEdges);
            m_aEdges.append(e);
        } else {
            addEdge(static_cast<char>(e.m_cKind1), e.m_nFace1, e.m_nPoint1, e.m_nPoint2);
        }
    }
}
