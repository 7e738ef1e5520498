#include "GeomShell.h"

#include "GeomFiler.h"
#include "GeomMatrix3d.h"
#include "GeomShellIndex.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const int kMaxFiled = SHRT_MAX;
// Items a reading chunk holds: a few kilobytes each, the first chunk on the stack.
const int kFaceChunk = 64;
const int kEdgeChunk = 256;

// Vertices as they are read, in runs of kRun: the first run's room on the stack, the rest from
// the heap, each taken only once the one before it is full. Only the slots a read asks for are
// made.
class PointRuns
{
public:
    static constexpr int kRun = 128;

    PointRuns() : m_pRun(first()), m_nRead(0) {}
    PointRuns(const PointRuns&) = delete;
    PointRuns& operator=(const PointRuns&) = delete;

    int count() const { return m_nRead; }
    // Reads up to nWant more vertices, at most to the end of the current run; false when a read
    // failed (the vertices before it are kept).
    bool read(IGeomFiler* pFiler, int nWant)
    {
        const int nInRun = m_nRead % kRun;
        if (m_nRead > 0 && nInRun == 0) {
            m_aMore.push_back(std::unique_ptr<Room>(new Room));
            m_pRun = m_aMore.back()->points();
        }
        if (nWant > kRun - nInRun) nWant = kRun - nInRun;
        std::uninitialized_default_construct_n(m_pRun + nInRun, nWant);
        const int nGot = pFiler->getPoints(m_pRun + nInRun, nWant);
        m_nRead += nGot;
        return nGot == nWant;
    }
    // Copies the vertices read to the slots from pTo on.
    void copyTo(CGeomPoint3d* pTo) const
    {
        for (int nDone = 0, nRun = 0; nDone < m_nRead; nDone += kRun, ++nRun) {
            const CGeomPoint3d* pFrom =
                nRun == 0 ? m_first.points() : m_aMore[static_cast<size_t>(nRun - 1)]->points();
            pTo = std::copy(pFrom, pFrom + std::min(kRun, m_nRead - nDone), pTo);
        }
    }

private:
    static_assert(std::is_trivially_destructible<CGeomPoint3d>::value, "runs are freed unmade");
    struct Room
    {
        alignas(CGeomPoint3d) unsigned char m_aBytes[sizeof(CGeomPoint3d) * kRun];
        CGeomPoint3d* points() { return reinterpret_cast<CGeomPoint3d*>(m_aBytes); }
        const CGeomPoint3d* points() const { return reinterpret_cast<const CGeomPoint3d*>(m_aBytes); }
    };
    CGeomPoint3d* first() { return m_first.points(); }

    Room m_first;
    std::vector<std::unique_ptr<Room>> m_aMore;
    CGeomPoint3d* m_pRun;
    int m_nRead;
};

// Reads nCount vertices (a negative count reads none). The count is untrusted and never sizes an
// allocation: the vertices gather in runs and join the array once the list ends, so the array is
// allocated once, at exactly the number read. A read that fails ends the list after the vertices
// before it.
int readPoints(IGeomFiler* pFiler, int nCount, AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nCount <= 0) return 1;
    if (nCount <= PointRuns::kRun && aPoints.physicalLength() == 0) {
        // A list no longer than a run, into an empty array: read where the vertices stay, the
        // array kept at exactly the vertices read.
        aPoints.setLogicalLength(nCount);
        const int nRead = std::clamp(pFiler->getPoints(aPoints.asArrayPtr(), nCount), 0, nCount);
        if (nRead == nCount) return 1;
        aPoints.setPhysicalLength(nRead);
        return 0;
    }
    PointRuns runs;
    int nOk = 1;
    while (runs.count() < nCount) {
        if (!runs.read(pFiler, nCount - runs.count())) {
            nOk = 0;
            break;
        }
    }
    const int nRead = runs.count();
    if (nRead == 0) return nOk;
    GrowMeshArray(aPoints, nRead);
    const int nHeld = aPoints.length();
    aPoints.setLogicalLength(nHeld + nRead);
    runs.copyTo(aPoints.asArrayPtr() + nHeld);
    return nOk;
}

// Up to kCount items, made a run at a time just before the run reads them.
template <class T, int kCount>
class ReadChunk
{
public:
    ReadChunk() : m_nUsed(0) {}
    ~ReadChunk() { clear(); }
    ReadChunk(const ReadChunk&) = delete;
    ReadChunk& operator=(const ReadChunk&) = delete;

    int count() const { return m_nUsed; }
    bool isFull() const { return m_nUsed == kCount; }
    int room() const { return kCount - m_nUsed; }
    // Makes the next n items and answers the first. Each is counted once made: an item whose
    // construction throws is not destroyed again.
    T* add(int n)
    {
        const int nFirst = m_nUsed;
        for (int k = 0; k < n; ++k) {
            new (slot(m_nUsed)) T();
            ++m_nUsed;
        }
        return n > 0 ? &item(nFirst) : nullptr;
    }
    // Destroys the last n items made.
    void dropLast(int n)
    {
        for (; n > 0; --n) item(--m_nUsed).T::~T();
    }
    // Hands the items on to the slots from pTo on (moving them where that cannot throw), empties
    // the chunk and answers the slot after the last one filled.
    T* moveTo(T* pTo)
    {
        for (int k = 0; k < m_nUsed; ++k, ++pTo) {
            if constexpr (std::is_nothrow_move_assignable<T>::value)
                *pTo = std::move(item(k));
            else
                *pTo = item(k);
        }
        clear();
        return pTo;
    }

private:
    T* slot(int k) { return reinterpret_cast<T*>(m_aRoom + sizeof(T) * static_cast<size_t>(k)); }
    T& item(int k) { return *std::launder(slot(k)); }
    // Each item is exactly a T: it is destroyed without a call through the table.
    void clear()
    {
        for (int k = 0; k < m_nUsed; ++k) item(k).T::~T();
        m_nUsed = 0;
    }

    alignas(T) unsigned char m_aRoom[sizeof(T) * kCount];
    int m_nUsed;
};

// A run of faces or edges through the filer's run reads (a filer may read them without a call
// through its interface per value).
int readRun(IGeomFiler* pFiler, CGeomFace* pItems, int n)
{
    return pFiler->getFaces(pItems, n);
}

int readRun(IGeomFiler* pFiler, CGeomEdge* pItems, int n)
{
    return pFiler->getEdges(pItems, n);
}

// Reads a mesh's faces or edges (a negative count reads none). Items are made before they read
// themselves, so a record that fails part-way leaves the failing item in the array, as a presized
// array would; each is exactly a T. They gather in chunks, the first on the stack and the rest
// from the heap (each taken only once the one before it is full), and join the array at once when
// the list ends: the array is allocated once, at exactly the number read, instead of once per
// doubling with every slot made and moved again at each step. The chunks are all of one size, so
// the heap hands the same few blocks back from one mesh to the next. A chunk's items are read as
// one run: at most a chunk is made ahead of what the file holds.
template <class T, int kCount>
int readObjects(IGeomFiler* pFiler, int nCount, AcObjArray<T>& aItems)
{
    if (nCount <= 0) return 1;
    if (nCount <= kCount && aItems.physicalLength() == 0) {
        // A list no longer than a chunk, into an empty array: the items are made where they stay
        // (no more ahead of the file than a chunk would make) and read there, and the array ends
        // as the chunks would leave it: the items read and the one that failed, at exactly that
        // room.
        aItems.setLogicalLength(nCount);
        const int nRead = std::clamp(readRun(pFiler, aItems.asArrayPtr(), nCount), 0, nCount);
        if (nRead == nCount) return 1;
        aItems.setPhysicalLength(nRead + 1);
        return 0;
    }
    typedef ReadChunk<T, kCount> Chunk;
    Chunk first;
    std::vector<std::unique_ptr<Chunk>> aMore;
    Chunk* pLast = &first;
    int nOk = 1;
    for (int i = 0; i < nCount;) {
        if (pLast->isFull()) {
            aMore.push_back(std::make_unique<Chunk>());
            pLast = aMore.back().get();
        }
        const int nWant = std::min(pLast->room(), nCount - i);
        const int nRead = std::clamp(readRun(pFiler, pLast->add(nWant), nWant), 0, nWant);
        if (nRead < nWant) {
            // The item whose read failed stays; those after it were never reached.
            pLast->dropLast(nWant - nRead - 1);
            nOk = 0;
            break;
        }
        i += nRead;
    }

    int nItems = first.count();
    for (const auto& pChunk : aMore) nItems += pChunk->count();
    if (nItems == 0) return nOk;
    GrowMeshArray(aItems, nItems);
    const int nHeld = aItems.length();
    aItems.setLogicalLength(nHeld + nItems);
    T* pTo = first.moveTo(aItems.asArrayPtr() + nHeld);
    for (const auto& pChunk : aMore) pTo = pChunk->moveTo(pTo);
    return nOk;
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
        if (!pFiler->get(&nCount) ||
            !readObjects<CGeomFace, kFaceChunk>(pFiler, static_cast<unsigned short>(nCount), m_aFaces))
            return 0;
        if (!pFiler->get(&nCount) ||
            !readObjects<CGeomEdge, kEdgeChunk>(pFiler, static_cast<unsigned short>(nCount), m_aEdges))
            return 0;
        return 1;
    }

    int nCount = 0;
    if (!pFiler->get(&nCount) || !readPoints(pFiler, nCount, m_aPoints)) return 0;
    if (cVersion == 2) {
        if (!pFiler->get(&nCount) || !readObjects<CGeomFace, kFaceChunk>(pFiler, nCount, m_aFaces)) return 0;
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
    if (!pFiler->get(&nCount) || !readObjects<CGeomEdge, kEdgeChunk>(pFiler, nCount, m_aEdges)) return 0;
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
