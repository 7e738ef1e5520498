#include "GeomShellDuct.h"

#include "GeomMatrix3d.h"
#include "GeomSegm.h"
#include "GeomWorld.h"

#include <utility>
#include <vector>

namespace {

// Replaces every index of the loop through the vertex map; false when one names no vertex.
bool remapLoop(AcMemArray<short>& aLoop, const std::vector<short>& map)
{
    for (int i = 0; i < aLoop.length(); ++i) {
        const int n = aLoop[i];
        if (n < 0 || n >= static_cast<int>(map.size())) return false;
        aLoop[i] = map[static_cast<size_t>(n)];
    }
    return true;
}

short remapFace(short nFace, const std::vector<short>& map)
{
    return nFace >= 0 && nFace < static_cast<int>(map.size()) ? map[static_cast<size_t>(nFace)] : short(-1);
}

// The maps and the face being remapped of a merge, in memory kept on the thread.
struct MergeWork
{
    std::vector<short> points;
    std::vector<short> faces;
    CGeomFace face;

    // Out of line, so that the merge holds the address instead of asking for it at every use.
    [[gnu::noinline]] static MergeWork& ofThread()
    {
        thread_local MergeWork work;
        return work;
    }
};

}  // namespace

CGeomShellDuct::CGeomShellDuct() {}

CGeomShellDuct::CGeomShellDuct(const CGeomShellDuct& other)
    : CGeomShell(other), m_aConnEdges(other.m_aConnEdges), m_aConnFaces(other.m_aConnFaces)
{}

CGeomShellDuct::CGeomShellDuct(CGeomShellDuct&& other) noexcept
    : CGeomShell(std::move(other)),
      m_aConnEdges(std::move(other.m_aConnEdges)),
      m_aConnFaces(std::move(other.m_aConnFaces))
{}

CGeomShellDuct::CGeomShellDuct(const CGeomShell& shell) : CGeomShell(shell) {}

CGeomShellDuct& CGeomShellDuct::operator=(const CGeomShellDuct& other)
{
    CGeomShell::operator=(other);
    m_aConnEdges = other.m_aConnEdges;  // the arrays ignore assignment to themselves
    m_aConnFaces = other.m_aConnFaces;
    return *this;
}

CGeomShellDuct& CGeomShellDuct::operator=(const CGeomShell& shell)
{
    CGeomShell::operator=(shell);
    // Emptied in the room they have: a mesh merged again and again keeps it.
    m_aConnEdges.setLogicalLength(0);
    m_aConnFaces.setLogicalLength(0);
    return *this;
}

CGeomShellDuct::~CGeomShellDuct() {}

void CGeomShellDuct::addConnShell(const CGeomShell& conn)
{
    // Merging allocates nothing of its own once a connector as large has been merged on the
    // thread. Nothing here calls out of the merge, so one merge at a time uses the memory.
    MergeWork& work = MergeWork::ofThread();
    std::vector<short>& points = work.points;
    std::vector<short>& faces = work.faces;
    CGeomFace& face = work.face;
    points.clear();
    faces.clear();
    points.reserve(static_cast<size_t>(conn.m_aPoints.length()));
    for (int i = 0; i < conn.m_aPoints.length(); ++i) points.push_back(addPoint(conn.m_aPoints[i], 0));

    faces.reserve(static_cast<size_t>(conn.m_aFaces.length()));
    for (int i = 0; i < conn.m_aFaces.length(); ++i) {
        face = conn.m_aFaces[i];
        bool bValid = remapLoop(face.m_aLoop, points);
        for (int h = 0; h < face.m_aHoles.length() && bValid; ++h)
            bValid = face.m_aHoles[h] && remapLoop(*face.m_aHoles[h], points);
        if (!bValid) {
            faces.push_back(-1);
            continue;
        }
        short nFace = attachFace(face);
        if (nFace < 0) {
            nFace = addFace(face);
            m_aConnFaces.append(nFace);
        }
        faces.push_back(nFace);
    }

    const int nConnPoints = static_cast<int>(points.size());
    for (int i = 0; i < conn.m_aEdges.length(); ++i) {
        CGeomEdge edge(conn.m_aEdges[i]);
        if (edge.m_nPoint1 < 0 || edge.m_nPoint2 < 0 || edge.m_nPoint1 >= nConnPoints ||
            edge.m_nPoint2 >= nConnPoints)
            continue;
        edge.m_nPoint1 = points[static_cast<size_t>(edge.m_nPoint1)];
        edge.m_nPoint2 = points[static_cast<size_t>(edge.m_nPoint2)];
        edge.m_nFace1 = remapFace(edge.m_nFace1, faces);
        edge.m_nFace2 = remapFace(edge.m_nFace2, faces);
        short nEdge = -1;
        if (edge.m_cKind2 != kEdgeNone) {
            // Already between two faces: it completes nothing.
            nEdge = static_cast<short>(m_aEdges.length());
            m_aEdges.append(edge);
        } else {
            nEdge = addEdge(edge.m_cKind1, edge.m_nFace1, edge.m_nPoint1, edge.m_nPoint2);
        }
        if (nEdge >= 0) m_aConnEdges.append(nEdge);
    }
}

void CGeomShellDuct::viewportDraw(CGeomWorld* pWorld) const
{
    if (!pWorld) return;
    CGeomMatrix3d toWorld;
    AcMemArray<CGeomSegm> aSegms;
    getContextEyeSegms(pWorld, aSegms, toWorld);

    std::vector<bool> bConn(static_cast<size_t>(aSegms.length()), false);
    for (int i = 0; i < m_aConnEdges.length(); ++i)
        if (m_aConnEdges[i] >= 0 && m_aConnEdges[i] < aSegms.length())
            bConn[static_cast<size_t>(m_aConnEdges[i])] = true;
    for (int nPass = 0; nPass < 2; ++nPass) {
        const bool bConnPass = nPass == 1;
        for (int i = 0; i < aSegms.length(); ++i)
            if (aSegms[i].m_bVisible && bConn[static_cast<size_t>(i)] == bConnPass)
                drawEyeSegm(pWorld, aSegms[i], toWorld);
    }
}
