// Appending combined side-panel pieces to a mesh.

#include "GeomShell.h"

#include "GeomCombine.h"
#include "GeomFunc3d.h"
#include "GeomPlane.h"

#include <vector>

namespace {

// A piece's kind is the kind of the edges made from it.
GeomEdgeKind edgeKind(const CGeomBound& bound)
{
    return static_cast<GeomEdgeKind>(bound.m_nType);
}

// Keeps the first occurrence of every index.
void removeRepeats(AcMemArray<short>& aLoop)
{
    for (int i = 0; i < aLoop.length(); ++i) {
        for (int k = aLoop.length() - 1; k > i; --k) {
            if (aLoop[k] == aLoop[i]) aLoop.removeAt(k);
        }
    }
}

}  // namespace

int CGeomShell::AppendToShell(CGeomCombine& combine, int bScale)
{
    CGeomFace face;
    face.m_cOpaque = 1;
    face.m_vNormal = combine.m_vNormal;
    const short nFace = addFace(face);

    // Every point is put on the plane of the first one, so that the face is flat.
    bool bPlane = false;
    CGeomPlane plane;
    auto addVertex = [&](const CGeomPoint3d& pt) {
        if (!bPlane) {
            plane = CGeomPlane(pt, combine.m_vNormal);
            bPlane = true;
            return addPoint(pt, bScale);
        }
        return addPoint(plane.closestPointTo(pt), bScale);
    };
    // The bound's points from the last to the first, with an edge between each two that differ.
    auto addBound = [&](const CGeomBound& bound, AcMemArray<short>& aLoop) {
        const GeomEdgeKind nKind = edgeKind(bound);
        short nPrev = -1;
        for (int p = bound.length() - 1; p >= 0; --p) {
            const short n = addVertex(bound[p]);
            aLoop.append(n);
            if (p < bound.length() - 1 && n != nPrev) addEdge(nKind, nFace, nPrev, n);
            nPrev = n;
        }
    };

    AcMemArray<short> aLoop;
    for (int b = combine.BoundSize() - 1; b >= 0; --b) {
        CGeomBound bound(combine.Bound(b));
        bound.MakeLines();
        addBound(bound, aLoop);
    }
    removeRepeats(aLoop);

    std::vector<AcMemArray<short>> aHoles;
    for (int h = combine.m_aHoles.length() - 1; h >= 0; --h) {
        const CGeomBound& hole = combine.m_aHoles[h];
        if (hole.length() == 0) continue;
        AcMemArray<short> aHole;
        addBound(hole, aHole);
        // A hole outline kept without its first point repeated still has its closing side.
        const int n = aHole.length();
        if (n >= 3 && !hole.first().isEqualTo(hole.last(), CGeomFunc3d::g_fTolerance) &&
            aHole[n - 1] != aHole[0])
            addEdge(edgeKind(hole), nFace, aHole[n - 1], aHole[0]);
        if (n >= 2) removeRepeats(aHole);
        aHoles.push_back(aHole);
    }

    CGeomFace& target = m_aFaces[m_aFaces.length() - 1];
    target.m_aLoop = aLoop;
    for (const AcMemArray<short>& aHole : aHoles) target.m_aHoles.append(new AcMemArray<short>(aHole));
    return 1;
}
