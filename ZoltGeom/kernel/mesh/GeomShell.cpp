#include "GeomShell.h"

#include "GeomFiler.h"
#include "GeomMatrix3d.h"
#include "GeomShellIndex.h"

#include <algorithm>
#include <climits>
#include <new>
#include <type_traits>
#include <utility>

namespace {

const int kMaxFiled = SHRT_MAX;

// Reads nCount vertices (a negative count reads none). The count is untrusted and never sizes an
// allocation: vertices are read in runs of 32 and each run joins the array at once, so the array
// grows only by what was read, a small list is allocated once at its size, and a long one grows by
// the same steps as one appended vertex at a time. A read that fails ends the list after the
// vertices before it.
int readPoints(IGeomFiler* pFiler, int nCount, AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nCount <= 0) return 1;
    const int kRun = 32;
    CGeomPoint3d aRun[kRun];
    for (int i = 0; i < nCount;) {
        const int nWant = nCount - i < kRun ? nCount - i : kRun;
        const int nRead = pFiler->getPoints(aRun, nWant);
        if (nRead > 0) {
            GrowMeshArray(aPoints, nRead);
            const int nHeld = aPoints.length();
            aPoints.setLogicalLength(nHeld + nRead);
            std::copy(aRun, aRun + nRead, aPoints.asArrayPtr() + nHeld);
        }
        if (nRead < nWant) return 0;
        i += nRead;
    }
    return 1;
}

// Up to kCount items read in turn, constructed only as they are reached. A mesh's faces and
// edges gather here and join their array a chunk at a time, sized by what was read: most meshes
// fit one chunk, and their array is allocated once instead of once per doubling.
template <class T, int kCount>
class ReadChunk
{
public:
    ReadChunk() : m_nUsed(0) {}
    ~ReadChunk() { clear(); }
    ReadChunk(const ReadChunk&) = delete;
    ReadChunk& operator=(const ReadChunk&) = delete;

    bool isFull() const { return m_nUsed == kCount; }
    // Counted once made: an item whose construction throws is not destroyed again.
    T& add()
    {
        T* p = new (m_aRoom + sizeof(T) * static_cast<size_t>(m_nUsed)) T();
        ++m_nUsed;
        return *p;
    }
    // Appends the items to the array (moving them where that cannot throw) and empties the chunk.
    void flushTo(AcObjArray<T>& aItems)
    {
        if (m_nUsed == 0) return;
        GrowMeshArray(aItems, m_nUsed);
        const int nHeld = aItems.length();
        aItems.setLogicalLength(nHeld + m_nUsed);
        for (int k = 0; k < m_nUsed; ++k) {
            if constexpr (std::is_nothrow_move_assignable<T>::value)
                aItems[nHeld + k] = std::move(item(k));
            else
                aItems[nHeld + k] = item(k);
        }
        clear();
    }

private:
    T& item(int k)
    {
        return *std::launder(reinterpret_cast<T*>(m_aRoom + sizeof(T) * static_cast<size_t>(k)));
    }
    void clear()
    {
        for (int k = 0; k < m_nUsed; ++k) item(k).~T();
        m_nUsed = 0;
    }

    alignas(T) unsigned char m_aRoom[sizeof(T) * kCount];
    int m_nUsed;
};

// Items are counted in before they read themselves, so a record that fails part-way leaves the
// failing item in the array, as a presized array would. Each is exactly a T (the qualified call
// skips the table). The first chunk's worth gathers in a chunk, so that a small list is allocated
// once, at its size; past it the array has grown as far as it would by chunks, and the rest are
// read straight into its next slot (a fresh T, as the block's unused slots are), growing it by the
// same steps.
template <class T>
int readObjects(IGeomFiler* pFiler, int nCount, AcObjArray<T>& aItems)
{
    int i = 0;
    {
        ReadChunk<T, 32> chunk;
        for (; i < nCount && !chunk.isFull(); ++i) {
            if (!chunk.add().T::Open(pFiler)) {
                chunk.flushTo(aItems);
                return 0;
            }
        }
        chunk.flushTo(aItems);
    }
    for (; i < nCount; ++i) {
        GrowMeshArray(aItems);
        const int n = aItems.length();
        aItems.setLogicalLength(n + 1);
        if (!aItems[n].T::Open(pFiler)) return 0;
    }
    return 1;
}

template <class T>
int writeObjects(IGeomFiler* pFiler, const AcObjArray<T>& aItems)
{
    const short nCount = static_cast<short>(aItems.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < aItems.length(); ++i) {
        if (!aItems[i].Save(pFiler)) return 0;
    }
    return 1;
}

bool loopInRange(const AcMemArray<short>& aLoop, int nPoints)
{
    for (int i = 0; i < aLoop.length(); ++i) {
        if (aLoop[i] < 0 || aLoop[i] >= nPoints) return false;
    }
    return true;
}

void appendLoop(AcMemArray<int>& aList, const AcMemArray<short>& aLoop, bool bHole)
{
    aList.append(bHole ? -aLoop.length() : aLoop.length());
    for (int i = 0; i < aLoop.length(); ++i) aList.append(aLoop[i]);
}

}  // namespace

CGeomShell::CGeomShell()
    : CGeomAxis(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kZAxis), m_pIndex(nullptr)
{}

CGeomShell::CGeomShell(const CGeomShell& other) : CGeomShell()
{
    *this = other;
}

CGeomShell& CGeomShell::operator=(const CGeomShell& other)
{
    CGeomAxis::operator=(other);
    if (&other == this) return *this;
    m_aFaces = other.m_aFaces;
    m_aPoints = other.m_aPoints;
    m_aEdges = other.m_aEdges;
    invalidateIndex();
    return *this;
}

CGeomShell::CGeomShell(CGeomShell&& other) noexcept : CGeomShell()
{
    *this = std::move(other);
}

CGeomShell& CGeomShell::operator=(CGeomShell&& other) noexcept
{
    CGeomAxis::operator=(other);
    if (&other == this) return *this;
    m_aPoints = std::move(other.m_aPoints);
    m_aFaces = std::move(other.m_aFaces);
    m_aEdges = std::move(other.m_aEdges);
    invalidateIndex();
    other.invalidateIndex();
    return *this;
}

CGeomShell& CGeomShell::operator=(const CGeomAxis& axis)
{
    CGeomAxis::operator=(axis);
    return *this;
}

CGeomShell::~CGeomShell()
{
    clearMesh();
    delete m_pIndex;
}

void CGeomShell::clearMesh()
{
    m_aEdges.setPhysicalLength(0);
    m_aFaces.setPhysicalLength(0);
    m_aPoints.setPhysicalLength(0);
    invalidateIndex();
}

void CGeomShell::invalidateIndex()
{
    if (m_pIndex) m_pIndex->clear();
}

void CGeomShell::clear()
{
    clearMesh();
}

void CGeomShell::reset()
{
    CGeomAxis::reset();
    clearMesh();
}

void CGeomShell::transformBy(const CGeomMatrix3d& m)
{
    CGeomAxis::transformBy(m);
    for (int i = 0; i < m_aPoints.length(); ++i) m_aPoints[i].transformBy(m);
    for (int i = 0; i < m_aFaces.length(); ++i) m_aFaces[i].transformBy(m);
    invalidateIndex();
}

int CGeomShell::MinMaxBox(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const
{
    if (m_aPoints.isEmpty()) {
        ptMin = m_ptOrigin;
        ptMax = m_ptOrigin;
        return 0;
    }
    ptMin = m_aPoints[0];
    ptMax = m_aPoints[0];
    for (int i = 1; i < m_aPoints.length(); ++i) {
        ptMin.setToMin(m_aPoints[i]);
        ptMax.setToMax(m_aPoints[i]);
    }
    return 1;
}

CGeomPoint3d CGeomShell::Center() const
{
    CGeomPoint3d ptMin, ptMax;
    MinMaxBox(ptMin, ptMax);
    return CGeomPoint3d::middle(ptMin, ptMax);
}

void CGeomShell::Faces2Array(AcMemArray<int>& aList) const
{
    const int nPoints = m_aPoints.length();
    for (int i = 0; i < m_aFaces.length(); ++i) {
        const CGeomFace& face = m_aFaces[i];
        // A face naming a vertex that does not exist would make the drawing read beyond the
        // vertices: it is left out like a degenerate one, and so is such a hole.
        if (face.m_aLoop.length() <= 2 || !loopInRange(face.m_aLoop, nPoints)) continue;
        appendLoop(aList, face.m_aLoop, false);
        for (int j = 0; j < face.m_aHoles.length(); ++j) {
            const AcMemArray<short>* pHole = face.m_aHoles[j];
            if (pHole && pHole->length() > 2 && loopInRange(*pHole, nPoints)) appendLoop(aList, *pHole, true);
        }
    }
}

void CGeomShell::Array2Faces(const AcMemArray<int>& aList)
{
    m_aFaces.setPhysicalLength(0);
    const int nItems = aList.length();
    const int nPoints = m_aPoints.length();
    int i = 0;
    while (i < nItems) {
        CGeomFace face;
        const int n = aList[i++];
        if (n > nItems - i) break;
        for (int k = 0; k < n; ++k) face.m_aLoop.append(static_cast<short>(aList[i++]));
        while (i < nItems && aList[i] < 0) {
            // Negated as a wider type: INT_MIN has no int negation.
            const long long m = -static_cast<long long>(aList[i]);
            ++i;
            if (m > nItems - i) break;
            AcMemArray<short>* pHole = new AcMemArray<short>();
            for (long long k = 0; k < m; ++k) pHole->append(static_cast<short>(aList[i++]));
            face.m_aHoles.append(pHole);
        }
        if (face.m_aLoop.length() > 2) {
            const int a = face.m_aLoop[0], b = face.m_aLoop[1], c = face.m_aLoop[2];
            // Indices from a stored list are untrusted: without three real vertices the normal
            // stays zero.
            if (a >= 0 && a < nPoints && b >= 0 && b < nPoints && c >= 0 && c < nPoints)
                face.m_vNormal = (m_aPoints[a] - m_aPoints[b]).crossProduct(m_aPoints[c] - m_aPoints[b]);
        }
        GrowMeshArray(m_aFaces);
        m_aFaces.append(face);
    }
}

int CGeomShell::Open(IGeomFiler* pFiler)
{
    clearMesh();
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 3) return 0;
    if (!CGeomAxis::Open(pFiler)) return 0;

    if (cVersion == 3) {
        // Counts are shorts read as unsigned 16-bit numbers.
        short nCount = 0;
        if (!pFiler->get(&nCount) || !readPoints(pFiler, static_cast<unsigned short>(nCount), m_aPoints))
            return 0;
        if (!pFiler->get(&nCount) || !readObjects(pFiler, static_cast<unsigned short>(nCount), m_aFaces))
            return 0;
        if (!pFiler->get(&nCount) || !readObjects(pFiler, static_cast<unsigned short>(nCount), m_aEdges))
            return 0;
        return 1;
    }

    int nCount = 0;
    if (!pFiler->get(&nCount) || !readPoints(pFiler, nCount, m_aPoints)) return 0;
    if (cVersion == 2) {
        if (!pFiler->get(&nCount) || !readObjects(pFiler, nCount, m_aFaces)) return 0;
    } else {
        // Versions 0 and 1 keep the faces as a flat face list.
        if (!pFiler->get(&nCount)) return 0;
        AcMemArray<int> aList;
        for (int i = 0; i < nCount; ++i) {
            int n = 0;
            if (!pFiler->get(&n)) return 0;
            GrowMeshArray(aList);
            aList.append(n);
        }
        Array2Faces(aList);
        if (cVersion == 0) return 1;
    }
    if (!pFiler->get(&nCount) || !readObjects(pFiler, nCount, m_aEdges)) return 0;
    return 1;
}

int CGeomShell::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // The record counts in shorts: a shell it cannot hold is refused rather than cut.
    if (m_aPoints.length() > kMaxFiled || m_aFaces.length() > kMaxFiled || m_aEdges.length() > kMaxFiled)
        return 0;
    const char cVersion = 3;
    if (!pFiler->set(cVersion) || !CGeomAxis::Save(pFiler)) return 0;
    const short nPoints = static_cast<short>(m_aPoints.length());
    if (!pFiler->set(nPoints)) return 0;
    for (int i = 0; i < m_aPoints.length(); ++i) {
        if (!pFiler->set(m_aPoints[i])) return 0;
    }
    return writeObjects(pFiler, m_aFaces) && writeObjects(pFiler, m_aEdges) ? 1 : 0;
}
