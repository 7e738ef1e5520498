// Cutting a mesh: clipping it to a box (the cut-away view of a cross-section) and trimming one
// face where it enters another mesh. Both close the cut with kind-5 edges so that view drawing
// shows the cut lines. Vertices are never removed and faces are never removed.

#include "GeomShell.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"
#include "GeomShellIndex.h"

#include <vector>

namespace {

// A straight piece of a face loop, with the vertices its ends still are (-1 for an end moved onto
// the plane).
struct Piece
{
    CGeomPoint3d ptStart;
    CGeomPoint3d ptFinish;
    int nStart;
    int nFinish;
};

// Where the infinite line through two points meets the plane.
bool meetPlane(const CGeomPlane& plane, const CGeomPoint3d& a, const CGeomPoint3d& b, CGeomPoint3d& pt)
{
    return plane.intersectWith(CGeomLine3d(a, b), pt, CGeomFunc3d::g_fTolerance);
}

// Drops the marked edges in one pass; the others keep their order.
void dropEdges(AcObjArray<CGeomEdge>& aEdges, const std::vector<char>& aDrop)
{
    int nKept = 0;
    for (int i = 0; i < aEdges.length(); ++i) {
        if (aDrop[static_cast<size_t>(i)]) continue;
        if (nKept != i) aEdges[nKept] = aEdges[i];
        ++nKept;
    }
    aEdges.setLogicalLength(nKept);
}

int findIn(const AcMemArray<short>& a, short n)
{
    for (int i = 0; i < a.length(); ++i) {
        if (a[i] == n) return i;
    }
    return -1;
}

}  // namespace

void CGeomShell::cutByPlane(const CGeomPlane& plane, AcMemArray<int>& aHeld)
{
    const double tol = CGeomFunc3d::g_fTolerance;
    // The side of the plane a point lies on, as signedDistanceTo finds it, with the normal made once.
    const CGeomVector3d vNormal = plane.normal();
    const double fOffset = vNormal.dotProduct(plane.m_ptOrigin.asVector());
    auto kept = [&](const CGeomPoint3d& p) { return vNormal.dotProduct(p.asVector()) - fOffset > 0.0; };

    // Edges beyond the plane are marked from the last to the first and dropped in one pass at the
    // end, the others keeping their order.
    const int nEdges = m_aEdges.length();
    std::vector<char> aDrop(static_cast<size_t>(nEdges), 0);
    for (int i = nEdges - 1; i >= 0; --i) {
        CGeomEdge& e = m_aEdges[i];
        if (!validPoint(e.m_nPoint1) || !validPoint(e.m_nPoint2)) {
            aDrop[static_cast<size_t>(i)] = 1;
            continue;
        }
        const CGeomPoint3d a = m_aPoints[e.m_nPoint1];
        const CGeomPoint3d b = m_aPoints[e.m_nPoint2];
        const bool bKeepA = kept(a);
        const bool bKeepB = kept(b);
        if (bKeepA && bKeepB) continue;
        CGeomPoint3d pt;
        if (bKeepA == bKeepB || !meetPlane(plane, a, b, pt)) {
            aDrop[static_cast<size_t>(i)] = 1;
            continue;
        }
        const short n = addPoint(pt, 0);
        // addPoint may grow the vertex array, not the edges: e stays valid.
        if (bKeepA)
            e.m_nPoint2 = n;
        else
            e.m_nPoint1 = n;
    }
    dropEdges(m_aEdges, aDrop);
    // Edges were removed and rewritten in place: the cut edges below must see them as they are.
    // Vertices are only ever appended here, so their index stays.
    if (m_pIndex) m_pIndex->clearEdges();

    // addPoint of a vertex already held answers the same index for the whole cross-section: the
    // vertices are only ever appended, and a vertex it appends is equal to no vertex held before,
    // so none of those finds it. Each such answer is asked for once.
    const int nHeld = m_aPoints.length();
    for (int n = aHeld.length(); n < nHeld; ++n) aHeld.append(-1);
    auto vertexAt = [&](const CGeomPoint3d& pt, int nVertex) {
        if (nVertex < 0 || nVertex >= nHeld) return addPoint(pt, 0);
        int& nKnown = aHeld[nVertex];
        if (nKnown >= 0) return static_cast<short>(nKnown);
        const int nBefore = m_aPoints.length();
        const short n = addPoint(pt, 0);
        // An answer that appended (a vertex equal to nothing, itself included) is not kept.
        if (m_aPoints.length() == nBefore) nKnown = n;
        return n;
    };

    std::vector<Piece> aPieces;
    for (int f = m_aFaces.length() - 1; f >= 0; --f) {
        const int nLoops = 1 + m_aFaces[f].m_aHoles.length();
        for (int l = 0; l < nLoops; ++l) {
            CGeomFace& face = m_aFaces[f];
            AcMemArray<short>* pLoop = l == 0 ? &face.m_aLoop : face.m_aHoles[l - 1];
            if (!pLoop) continue;
            AcMemArray<short>& loop = *pLoop;
            aPieces.clear();
            const int n = loop.length();
            for (int k = 0; k < n; ++k) {
                const short a = loop[k], b = loop[(k + 1) % n];
                if (validPoint(a) && validPoint(b))
                    aPieces.push_back(Piece{m_aPoints[a], m_aPoints[b], a, b});
            }
            for (int k = static_cast<int>(aPieces.size()) - 1; k >= 0; --k) {
                Piece& p = aPieces[static_cast<size_t>(k)];
                const bool bKeepA = kept(p.ptStart);
                const bool bKeepB = kept(p.ptFinish);
                if (bKeepA && bKeepB) continue;
                CGeomPoint3d pt;
                if (bKeepA == bKeepB || !meetPlane(plane, p.ptStart, p.ptFinish, pt)) {
                    aPieces.erase(aPieces.begin() + k);
                    continue;
                }
                if (bKeepA) {
                    p.ptFinish = pt;
                    p.nFinish = -1;
                } else {
                    p.ptStart = pt;
                    p.nStart = -1;
                }
            }
            loop.setLogicalLength(0);
            const size_t nPieces = aPieces.size();
            for (size_t k = 0; k < nPieces; ++k) {
                const Piece& p = aPieces[k];
                const Piece& next = aPieces[(k + 1) % nPieces];
                loop.append(vertexAt(p.ptStart, p.nStart));
                if (!p.ptFinish.isEqualTo(next.ptStart, tol)) {
                    const short nFinish = vertexAt(p.ptFinish, p.nFinish);
                    loop.append(nFinish);
                    addEdge(kEdgeCut, static_cast<short>(f), nFinish, vertexAt(next.ptStart, next.nStart));
                }
            }
        }
    }
}

void CGeomShell::mergeHoles()
{
    for (int f = m_aFaces.length() - 1; f >= 0; --f) {
        CGeomFace& face = m_aFaces[f];
        AcMemArray<short>& outer = face.m_aLoop;
        for (int h = face.m_aHoles.length() - 1; h >= 0; --h) {
            AcMemArray<short>* pHole = face.m_aHoles[h];
            if (!pHole) continue;
            const AcMemArray<short>& hole = *pHole;
            const int nHole = hole.length();
            int nStart = -1;
            for (int k = 0; k < nHole && nStart < 0; ++k) {
                if (findIn(outer, hole[k]) >= 0) nStart = k;
            }
            if (nStart < 0) continue;

            // Walking once around the hole from a shared vertex: shared vertices leave the outer
            // loop, the others take their place there.
            std::vector<short> aNoted;
            int nAt = 0;
            for (int k = 0; k < nHole; ++k) {
                const short n = hole[(nStart + k) % nHole];
                const int nPos = findIn(outer, n);
                if (nPos >= 0) {
                    outer.removeAt(nPos);
                    aNoted.push_back(n);
                    nAt = nPos;
                } else {
                    outer.insertAt(nAt, n);
                }
            }
            delete pHole;
            face.m_aHoles.removeAt(h);
            if (outer.isEmpty()) continue;

            auto noted = [&aNoted](short n) {
                for (short m : aNoted) {
                    if (m == n) return true;
                }
                return false;
            };
            // The index that follows a vertex in the outer loop, cyclically.
            auto following = [&outer](int nPos) { return outer[(nPos + 1) % outer.length()]; };
            // Edges between two noted vertices are dropped in one pass after the others moved.
            std::vector<char> aDrop(static_cast<size_t>(m_aEdges.length()), 0);
            for (int i = m_aEdges.length() - 1; i >= 0; --i) {
                CGeomEdge& e = m_aEdges[i];
                if ((e.m_nFace1 != f && e.m_nFace2 != f) || e.m_nPoint1 < 0 || e.m_nPoint2 < 0) continue;
                const bool b1 = noted(e.m_nPoint1), b2 = noted(e.m_nPoint2);
                if (b1 && b2) {
                    aDrop[static_cast<size_t>(i)] = 1;
                } else if (b2) {
                    const int nPos = findIn(outer, e.m_nPoint1);
                    if (nPos >= 0) e.m_nPoint2 = following(nPos);
                } else if (b1) {
                    const int nPos = findIn(outer, e.m_nPoint2);
                    if (nPos >= 0) e.m_nPoint1 = following(nPos);
                }
            }
            dropEdges(m_aEdges, aDrop);
        }
    }
}

bool CGeomShell::makeCrossSection(const CGeomAxis& axis, double w, double h, double d)
{
    const CGeomPoint3d O = axis.m_ptOrigin;
    const CGeomVector3d X = axis.m_vXDir, Z = axis.m_vZDir, Y = axis.vYDir();
    AcMemArray<int> aHeld;
    cutByPlane(CGeomPlane(O, Z), aHeld);
    if (w >= GeomConst::kFixedEps) {
        cutByPlane(CGeomPlane(O + X * (w / 2.0), -X), aHeld);
        cutByPlane(CGeomPlane(O - X * (w / 2.0), X), aHeld);
    }
    if (h >= GeomConst::kFixedEps) {
        cutByPlane(CGeomPlane(O + Y * (h / 2.0), -Y), aHeld);
        cutByPlane(CGeomPlane(O - Y * (h / 2.0), Y), aHeld);
    }
    if (d >= GeomConst::kFixedEps) cutByPlane(CGeomPlane(O + Z * d, -Z), aHeld);
    mergeHoles();
    // Edges were removed and rewritten in place.
    invalidateIndex();
    return true;
}

void CGeomShell::modifyFace(const CGeomShell* pOther, int nFace, AcMemArray<bool>& aCut)
{
    if (!pOther || nFace < 0 || nFace >= m_aFaces.length()) return;
    // One flag per vertex; a vertex beyond the flags is not marked.
    auto marked = [&aCut](short n) { return n < aCut.length() && aCut[n]; };
    struct Pair
    {
        short a, b;
    };
    std::vector<Pair> aPairs;
    const int nLoops = 1 + m_aFaces[nFace].m_aHoles.length();
    for (int l = 0; l < nLoops; ++l) {
        AcMemArray<short>* pLoop = l == 0 ? &m_aFaces[nFace].m_aLoop : m_aFaces[nFace].m_aHoles[l - 1];
        if (!pLoop) continue;
        AcMemArray<short>& loop = *pLoop;
        aPairs.clear();
        const int n = loop.length();
        for (int k = 0; k < n; ++k) {
            const short a = loop[k], b = loop[(k + 1) % n];
            if (validPoint(a) && validPoint(b)) aPairs.push_back(Pair{a, b});
        }
        for (int k = static_cast<int>(aPairs.size()) - 1; k >= 0; --k) {
            Pair& p = aPairs[static_cast<size_t>(k)];
            const bool bA = marked(p.a), bB = marked(p.b);
            if (!bA && !bB) continue;
            CGeomPoint3d ptHit;
            if (bA && bB) {
                aPairs.erase(aPairs.begin() + k);
            } else if (bB) {
                if (pOther->intersectWith(CGeomRay3d(m_aPoints[p.a], m_aPoints[p.b]), ptHit))
                    p.b = addPoint(ptHit, 0);
                else
                    aPairs.erase(aPairs.begin() + k);
            } else if (pOther->intersectWith(CGeomRay3d(m_aPoints[p.b], m_aPoints[p.a]), ptHit)) {
                p.a = addPoint(ptHit, 0);
            } else {
                aPairs.erase(aPairs.begin() + k);
            }
        }
        loop.setLogicalLength(0);
        const size_t nPairs = aPairs.size();
        for (size_t k = 0; k < nPairs; ++k) {
            const Pair& p = aPairs[k];
            const Pair& next = aPairs[(k + 1) % nPairs];
            loop.append(p.a);
            if (p.b != next.a) {
                loop.append(p.b);
                addEdge(kEdgeCut, static_cast<short>(nFace), p.b, next.a);
            }
        }
    }
}
