/*
 * Copies, moves and files a mesh face, whose hole loops are heap arrays that the face itself owns.
 * Copying therefore duplicates each hole and moving hands the pointers over. Reading is left to
 * the shared record reader, and Save writes the layout that reader expects.
 */
#include "GeomFace.h"

#include <utility>

#include "GeomFiler.h"
#include "GeomMatrix3d.h"
#include "GeomMeshRead.h"

#include <climits>
#include <cstring>

namespace {

const short kMaxIndex = SHRT_MAX;

int writeIndices(IGeomFiler* pFiler, const AcMemArray<short>& a)
{
    // The cast loses nothing because Save has already refused longer lists.
    const short nCount = static_cast<short>(a.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (!pFiler->set(a[i])) return 0;
    }
    return 1;
}

}  // namespace

// Delegating first completes the object, so if a later copy throws, the destructor still frees the
// holes already appended.
CGeomFace::CGeomFace(const CGeomFace& other) : CGeomFace()
{
    *this = other;
}

CGeomFace& CGeomFace::operator=(const CGeomFace& other)
{
    // Without this test a self-assignment would delete the holes before copying them.
    if (&other == this) return *this;
    m_cOpaque = other.m_cOpaque;
    m_vNormal = other.m_vNormal;
    m_aLoop = other.m_aLoop;
    ClearHoles();
    for (int i = 0; i < other.m_aHoles.length(); ++i) {
        const AcMemArray<short>* pHole = other.m_aHoles[i];
        // A null entry becomes an empty loop, so the hole count and positions match the source.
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
    return GeomMeshRead::openFace(pFiler, *this);
}

int CGeomFace::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Counts are filed as shorts: a list they cannot hold is refused, not cut.
    if (m_aLoop.length() > kMaxIndex || m_aHoles.length() > kMaxIndex) return 0;
    for (int i = 0; i < m_aHoles.length(); ++i) {
        if (m_aHoles[i] && m_aHoles[i]->length() > kMaxIndex) return 0;
    }

    // Version 2 tells openFace to read the indices as shorts; for lower versions it reads ints.
    const char cVersion = 2;
    if (!pFiler->set(cVersion) || !pFiler->set(m_vNormal) || !pFiler->set(m_cOpaque)) return 0;
    if (!writeIndices(pFiler, m_aLoop)) return 0;
    const short nHoles = static_cast<short>(m_aHoles.length());
    if (!pFiler->set(nHoles)) return 0;
    // Stands in for null holes, which are written with a count of zero so that the records still
    // number nHoles.
    const AcMemArray<short> aEmpty;
    for (int i = 0; i < m_aHoles.length(); ++i) {
        if (!writeIndices(pFiler, m_aHoles[i] ? *m_aHoles[i] : aEmpty)) return 0;
    }
    return 1;
}
