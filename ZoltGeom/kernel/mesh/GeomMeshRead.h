#pragma once

// How a mesh face and a mesh edge read their records, written once over any reader that offers
// the filer's get and getShorts: the filer interface itself (CGeomFace::Open,
// CGeomEdge::Open), or a filer's own reader of plain values when it reads a run of items at once
// (IGeomFiler::getFaces, getEdges), which then needs no call through the interface per value.

#include <climits>

#include "GeomEdge.h"
#include "GeomFace.h"

namespace GeomMeshRead {

// Indices of the two older face records are filed as ints; what a short index cannot hold reads
// as 0.
inline short narrowOldIndex(int n)
{
    return (n < 0 || n > SHRT_MAX) ? short(0) : static_cast<short>(n);
}

// Reads a count and then that many indices, so that a count from the file never sizes an
// allocation: the array grows by at most a run of indices ahead of what was read, the indices are
// read where they stay, and the array keeps exactly those read. A negative count reads nothing; a
// failed read keeps the indices before it.
template <class R>
int readIndices(R& reader, bool bIntIndices, AcMemArray<short>& aOut)
{
    short nCount = 0;
    if (!reader.get(&nCount)) return 0;
    const int kRun = 64;
    for (int nDone = 0; nDone < nCount;) {
        const int nRun = nCount - nDone < kRun ? nCount - nDone : kRun;
        const int nHeld = aOut.length();
        aOut.setLogicalLength(nHeld + nRun);
        short* pRun = aOut.asArrayPtr() + nHeld;
        int nRead = 0;
        if (bIntIndices) {
            int n = 0;
            while (nRead < nRun && reader.get(&n)) pRun[nRead++] = narrowOldIndex(n);
        } else {
            nRead = reader.getShorts(pRun, nRun);
        }
        if (nRead < nRun) {
            aOut.setLogicalLength(nHeld + (nRead > 0 ? nRead : 0));
            return 0;
        }
        nDone += nRun;
    }
    return 1;
}

// A face's record: version, normal, opaque flag (from version 1), the outer loop, then the holes.
// The face is emptied first; a read that fails part-way keeps what was read before it.
template <class R>
int openFace(R* pReader, CGeomFace& face)
{
    face.m_aLoop.setLogicalLength(0);
    if (face.m_aHoles.physicalLength() != 0) face.ClearHoles();
    face.m_cOpaque = 0;
    if (!pReader) return 0;

    char cVersion = 0;
    if (!pReader->get(&cVersion) || cVersion < 0 || cVersion > 2) return 0;
    if (!pReader->get(&face.m_vNormal)) return 0;
    if (cVersion == 0) {
        face.m_cOpaque = 1;
    } else if (!pReader->get(&face.m_cOpaque)) {
        return 0;
    }

    const bool bIntIndices = cVersion < 2;
    if (!readIndices(*pReader, bIntIndices, face.m_aLoop)) return 0;
    short nHoles = 0;
    if (!pReader->get(&nHoles)) return 0;
    for (int i = 0; i < nHoles; ++i) {
        AcMemArray<short>* pHole = new AcMemArray<short>();
        if (!readIndices(*pReader, bIntIndices, *pHole)) {
            delete pHole;
            return 0;
        }
        face.m_aHoles.append(pHole);
    }
    return 1;
}

// An edge's record: version 0, the two kinds, then the two faces and the two vertices. Each value
// is read straight into its member, so a read that fails part-way keeps the values before it.
// (Gathered in a small array first, the members would be copied out of it as one wide word just
// after its parts were stored one by one: a stall on every edge.)
template <class R>
int openEdge(R* pReader, CGeomEdge& edge)
{
    if (!pReader) return 0;
    char c = 0;
    if (!pReader->get(&c) || c != 0) return 0;
    return pReader->get(reinterpret_cast<char*>(&edge.m_cKind1)) &&
                   pReader->get(reinterpret_cast<char*>(&edge.m_cKind2)) && pReader->get(&edge.m_nFace1) &&
                   pReader->get(&edge.m_nFace2) && pReader->get(&edge.m_nPoint1) &&
                   pReader->get(&edge.m_nPoint2)
               ? 1
               : 0;
}

}  // namespace GeomMeshRead
