/*
 * Turns a mesh face into an eye-space polygon with its box, edges and plane. CreateCover checks
 * the face and its loop first, then fills everything in one pass; m_bBuilt becomes 1 only at the
 * end, so it tells whether the other members belong to a finished cover.
 */
#include "GeomCover.h"

#include "GeomFace.h"

CGeomCover::CGeomCover()
    : m_fMaxX(0.0), m_fMaxY(0.0), m_fMaxZ(0.0), m_fMinX(0.0), m_fMinY(0.0), m_fMinZ(0.0), m_bBuilt(0)
{}

CGeomCover::CGeomCover(const CGeomCover& other) : CGeomCover()
{
    *this = other;
}

CGeomCover& CGeomCover::operator=(const CGeomCover& other)
{
    CGeomPlane::operator=(other);
    m_bBuilt = other.m_bBuilt;
    m_fMaxX = other.m_fMaxX;
    m_fMaxY = other.m_fMaxY;
    m_fMaxZ = other.m_fMaxZ;
    m_fMinX = other.m_fMinX;
    m_fMinY = other.m_fMinY;
    m_fMinZ = other.m_fMinZ;
    m_vNormal = other.m_vNormal;
    m_aPoints = other.m_aPoints;  // the arrays ignore assignment to themselves
    m_aEdges = other.m_aEdges;
    return *this;
}

CGeomCover::~CGeomCover() {}

void CGeomCover::Clear()
{
    m_aPoints.setPhysicalLength(0);
    m_aEdges.setPhysicalLength(0);
}

void CGeomCover::CreateCover(const CGeomFace* pFace, const CGeomPoint3d* pEyeVertices, int nVertices)
{
    m_bBuilt = 0;
    // Tested before Clear, so a rejected face keeps the old points and edges while the flag
    // already says unbuilt.
    if (!Hides(pFace, m_vNormal)) return;
    Clear();
    const AcMemArray<short>& aLoop = pFace->m_aLoop;
    const int n = aLoop.length();
    if (n < 3 || !pEyeVertices) return;
    // The loop may come from a stored mesh: a cover naming a missing vertex is left empty.
    for (int i = 0; i < n; ++i)
        if (aLoop[i] < 0 || aLoop[i] >= nVertices) return;
    m_aPoints.setPhysicalLength(n);
    m_aEdges.setPhysicalLength(n);
    for (int i = 0; i < n; ++i) {
        const CGeomPoint3d& pt = pEyeVertices[aLoop[i]];
        m_aPoints.append(pt);
        // The index wraps at the end: with n = 4, point 3 joins point 0 and closes the boundary.
        m_aEdges.append(CGeomLineSeg3d(pt, pEyeVertices[aLoop[i + 1 < n ? i + 1 : 0]]));
        // The first point seeds both ends of the box; comparing with the old limits instead would
        // stretch it over an earlier cover.
        if (i == 0) {
            m_fMaxX = m_fMinX = pt.x;
            m_fMaxY = m_fMinY = pt.y;
            m_fMaxZ = m_fMinZ = pt.z;
            continue;
        }
        if (pt.x > m_fMaxX) m_fMaxX = pt.x;
        if (pt.y > m_fMaxY) m_fMaxY = pt.y;
        if (pt.z > m_fMaxZ) m_fMaxZ = pt.z;
        if (pt.x < m_fMinX) m_fMinX = pt.x;
        if (pt.y < m_fMinY) m_fMinY = pt.y;
        if (pt.z < m_fMinZ) m_fMinZ = pt.z;
    }
    CGeomPlane::set(m_aPoints[0], m_vNormal);
    m_bBuilt = 1;
}
