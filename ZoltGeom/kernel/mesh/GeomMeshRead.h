#pragma once

// How a mesh face and a mesh edge read their records, written once over any reader that offers
// the filer's get, getShorts and getChars: the filer interface itself (CGeomFace::Open,
// CGeomEdge::Open), or a filer's own reader of plain values when it reads a run of items at once
// (IGeomFiler::getFaces, getEdges), which then needs no call through the interface per value.

#include <climits>
#include <cstring>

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
// allocation: the indices gather in a small buffer and join the array a buffer at a time, sized
// by what was read. A negative count reads nothing; a failed read keeps the indices before it.
template <class R>
int readIndices(R& reader, bool bIntIndices, AcMemArray<short>& aOut)
{
    short nCount = 0;
    if (!reader.get(&nCount)) return 0;
    const int kBuffer = 64;
    short aRead[kBuffer];
    for (int nDone = 0; nDone < nCount;) {
        const int nRun = nCount - nDone < kBuffer ? nCount - nDone : kBuffer;
        int nRead = 0;
        if (bIntIndices) {
            int n = 0;
            while (nRead < nRun && reader.get(&n)) aRead[nRead++] = narrowOldIndex(n);
        } else {
            nRead = reader.getShorts(aRead, nRun);
        }
        if (nRead > 0) {
            const int nHeld = aOut.length();
            aOut.setLogicalLength(nHeld + nRead);
            std::memcpy(aOut.asArrayPtr() + nHeld, aRead, sizeof(short) * static_cast<size_t>(nRead));
        }
        if (nRead < nRun) return 0;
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

// An edge's record: version 0, the two kinds, then the two faces and the two vertices. Runs that
// fail part-way keep the values read before the failure, as reading them one by one would.
template <class R>
int openEdge(R* pReader, CGeomEdge& edge)
{
    if (!pReader) return 0;
    char c = 0;
    if (!pReader->get(&c) || c != 0) return 0;
    char aKinds[2] = {static_cast<char>(edge.m_cKind1), static_cast<char>(edge.m_cKind2)};
    const bool bKinds = pReader->getChars(aKinds, 2) == 2;
    edge.m_cKind1 = static_cast<signed char>(aKinds[0]);
    edge.m_cKind2 = static_cast<signed char>(aKinds[1]);
    if (!bKinds) return 0;
    short aIndices[4] = {edge.m_nFace1, edge.m_nFace2, edge.m_nPoint1, edge.m_nPoint2};
    const bool bIndices = pReader->getShorts(aIndices, 4) == 4;
    edge.m_nFace1 = aIndices[0];
    edge.m_nFace2 = aIndices[1];
    edge.m_nPoint1 = aIndices[2];
    edge.m_nPoint2 = aIndices[3];
    return bIndices ? 1 : 0;
}

}  // namespace GeomMeshRead
