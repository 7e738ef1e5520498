#include "GeomFace.h"

#include <utility>

#include "GeomFiler.h"
#include "GeomMatrix3d.h"

#include <climits>
#include <cstring>

namespace {

const short kMaxIndex = SHRT_MAX;

// Indices of the two older records are filed as ints; what a short index cannot hold reads as 0.
short narrowOldIndex(int n)
{
    return (n < 0 || n > kMaxIndex) ? short(0) : static_cast<short>(n);
}

// Reads a count and then that many indices, so that a count from the file never sizes an
// allocation: the indices gather in a small buffer and join the array a buffer at a time, sized
// by what was read. A negative count reads nothing; a failed read keeps the indices before it.
int readIndices(IGeomFiler* pFiler, bool bIntIndices, AcMemArray<short>& aOut)
{
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    const int kBuffer = 64;
    short aRead[kBuffer];
    for (int nDone = 0; nDone < nCount;) {
        const int nRun = nCount - nDone < kBuffer ? nCount - nDone : kBuffer;
        int nRead = 0;
        if (bIntIndices) {
            int n = 0;
            while (nRead < nRun && pFiler->get(&n)) aRead[nRead++] = narrowOldIndex(n);
        } else {
            nRead = pFiler->getShorts(aRead, nRun);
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

int writeIndices(IGeomFiler* pFiler, const AcMemArray<short>& a)
{
    const short nCount = static_cast<short>(a.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!pFiler->set(a[i])) return 0;
    }
    return 1;
}

}  // namespace

CGeomFace::CGeomFace(const CGeomFace& other) : CGeomFace()
{
    *this = other;
}

CGeomFace& CGeomFace::operator=(const CGeomFace& other)
{
    if (&other == this) return *this;
    m_cOpaque = other.m_cOpaque;
    m_vNormal = other.m_vNormal;
    m_aLoop = other.m_aLoop;
    ClearHoles();
    for (int i = 0; i < other.m_aHoles.length(); ++i) {
        const AcMemArray<short>* pHole = other.m_aHoles[i];
        m_aHoles.append(pHole ? new AcMemArray<short>(*pHole) : new AcMemArray<short>());
    }
    return *this;
}

CGeomFace::CGeomFace(CGeomFace&& other) noexcept : CGeomFace()
{
    *this = std::move(other);
}

CGeomFace& CGeomFace::operator=(CGeomFace&& other) noexcept
{
    m_cOpaque = other.m_cOpaque;
    m_vNormal = other.m_vNormal;
    m_aLoop = std::move(other.m_aLoop);
    m_aHoles = std::move(other.m_aHoles);
    return *this;
}

CGeomFace::~CGeomFace()
{
    // The outer loop frees itself.
    ClearHoles();
}

void CGeomFace::ClearHoles()
{
    m_aHoles.deleteAll();
}

void CGeomFace::Clear()
{
    ClearHoles();
    m_aLoop.setPhysicalLength(0);
}

void CGeomFace::transformBy(const CGeomMatrix3d& m)
{
    m_vNormal.transformBy(m);
}

int CGeomFace::Open(IGeomFiler* pFiler)
{
    m_aLoop.setLogicalLength(0);
    if (m_aHoles.physicalLength() != 0) ClearHoles();
    m_cOpaque = 0;
    if (!pFiler) return 0;

    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 2) return 0;
    if (!pFiler->get(&m_vNormal)) return 0;
    if (cVersion == 0) {
        m_cOpaque = 1;
    } else if (!pFiler->get(&m_cOpaque)) {
        return 0;
    }

    const bool bIntIndices = cVersion < 2;
    if (!readIndices(pFiler, bIntIndices, m_aLoop)) return 0;
    short nHoles = 0;
    if (!pFiler->get(&nHoles)) return 0;
    for (int i = 0; i < nHoles; ++i) {
        AcMemArray<short>* pHole = new AcMemArray<short>();
        if (!readIndices(pFiler, bIntIndices, *pHole)) {
            delete pHole;
            return 0;
        }
        m_aHoles.append(pHole);
    }
    return 1;
}

int CGeomFace::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Counts are filed as shorts: a list they cannot hold is refused, not cut.
    if (m_aLoop.length() > kMaxIndex || m_aHoles.length() > kMaxIndex) return 0;
    for (int i = 0; i < m_aHoles.length(); ++i) {
        if (m_aHoles[i] && m_aHoles[i]->length() > kMaxIndex) return 0;
    }

    const char cVersion = 2;
    if (!pFiler->set(cVersion) || !pFiler->set(m_vNormal) || !pFiler->set(m_cOpaque)) return 0;
    if (!writeIndices(pFiler, m_aLoop)) return 0;
    const short nHoles = static_cast<short>(m_aHoles.length());
    if (!pFiler->set(nHoles)) return 0;
    const AcMemArray<short> aEmpty;
    for (int i = 0; i < m_aHoles.length(); ++i) {
        if (!writeIndices(pFiler, m_aHoles[i] ? *m_aHoles[i] : aEmpty)) return 0;
    }
    return 1;
}
