// Cutting a mesh: clipping it to a box (the cut-away view of a cross-section) and trimming one
// face where it enters another mesh. Both close the cut with kind-5 edges so that view drawing
// shows the cut lines. Vertices are never removed and faces are never removed.

#include "GeomShell.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomPlane.h"
#include "GeomRay3d.h"

#include <vector>

namespace {

// A straight piece of a face loop.
struct Piece
{
    CGeomPoint3d ptStart;
    CGeomPoint3d ptFinish;
};

// Where the infinite line through two points meets the plane.
bool meetPlane(const CGeomPlane& plane, const CGeomPoint3d& a, const CGeomPoint3d& b, CGeomPoint3d& pt)
{
    return plane.intersectWith(CGeomLine3d(a, b), pt, CGeomFunc3d::g_fTolerance);
}

int findIn(const AcMemArray<short>& a, short n)
{
    for (int i = 0; i < a.length(); ++i) {
        if (a[i] == n) return i;
    }
    return -1;
}

}  // namespace

void CGeomShell::cutByPlane(const CGeomPlane& plane)
{
    const double tol = CGeomFunc3d::g_fTolerance;

    for (int i = m_aEdges.length() - 1; i >= 0; --i) {
        CGeomEdge& e = m_aEdges[i];
        if (!validPoint(e.m_nPoint1) || !validPoint(e.m_nPoint2)) {
            m_aEdges.removeAt(i);
            continue;
        }
        const CGeomPoint3d a = m_aPoints[e.m_nPoint1];
        const CGeomPoint3d b = m_aPoints[e.m_nPoint2];
        const bool bKeepA = plane.signedDistanceTo(a) > 0.0;
        const bool bKeepB = plane.signedDistanceTo(b) > 0.0;
        if (bKeepA && bKeepB) continue;
        CGeomPoint3d pt;
        if (bKeepA == bKeepB || !meetPlane(plane, a, b, pt)) {
            m_aEdges.removeAt(i);
            continue;
        }
        const short n = addPoint(pt, 0);
        // addPoint may grow the vertex array, not the edges: e stays valid.
        if (bKeepA)
            e.m_nPoint2 = n;
        else
            e.m_nPoint1 = n;
    }
    // Edges were removed and rewritten in place: the cut edges below must see them as they are.
    invalidateIndex();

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
                if (validPoint(a) && validPoint(b)) aPieces.push_back(Piece{m_aPoints[a], m_aPoints[b]});
            }
            for (int k = static_cast<int>(aPieces.size()) - 1; k >= 0; --k) {
                Piece& p = aPieces[static_cast<size_t>(k)];
                const bool bKeepA = plane.signedDistanceTo(p.ptStart) > 0.0;
                const bool bKeepB = plane.signedDistanceTo(p.ptFinish) > 0.0;
                if (bKeepA && bKeepB) continue;
                CGeomPoint3d pt;
                if (bKeepA == bKeepB || !meetPlane(plane, p.ptStart, p.ptFinish, pt)) {
                    aPieces.erase(aPieces.begin() + k);
                    continue;
                }
                if (bKeepA)
                    p.ptFinish = pt;
                else
                    p.ptStart = pt;
            }
            loop.setLogicalLength(0);
            const size_t nPieces = aPieces.size();
            for (size_t k = 0; k < nPieces; ++k) {
                const Piece& p = aPieces[k];
                const Piece& next = aPieces[(k + 1) % nPieces];
                loop.append(addPoint(p.ptStart, 0));
                if (!p.ptFinish.isEqualTo(next.ptStart, tol)) {
                    const short nFinish = addPoint(p.ptFinish, 0);
                    loop.append(nFinish);
                    addEdge(kEdgeCut, static_cast<short>(f), nFinish, addPoint(next.ptStart, 0));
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
            for (int i = m_aEdges.length() - 1; i >= 0; --i) {
                CGeomEdge& e = m_aEdges[i];
                if ((e.m_nFace1 != f && e.m_nFace2 != f) || e.m_nPoint1 < 0 || e.m_nPoint2 < 0) continue;
                const bool b1 = noted(e.m_nPoint1), b2 = noted(e.m_nPoint2);
                if (b1 && b2) {
                    m_aEdges.removeAt(i);
                } else if (b2) {
                    const int nPos = findIn(outer, e.m_nPoint1);
                    if (nPos >= 0) e.m_nPoint2 = following(nPos);
                } else if (b1) {
                    const int nPos = findIn(outer, e.m_nPoint2);
                    if (nPos >= 0) e.m_nPoint1 = following(nPos);
                }
            }
        }
    }
}

bool CGeomShell::makeCrossSection(const CGeomAxis& axis, double w, double h, double d)
{
    const CGeomPoint3d O = axis.m_ptOrigin;
    const CGeomVector3d X = axis.m_vXDir, Z = axis.m_vZDir, Y = axis.vYDir();
    cutByPlane(CGeomPlane(O, Z));
    if (w >= GeomConst::kFixedEps) {
        cutByPlane(CGeomPlane(O + X * (w / 2.0), -X));
        cutByPlane(CGeomPlane(O - X * (w / 2.0), X));
    }
    if (h >= GeomConst::kFixedEps) {
        cutByPlane(CGeomPlane(O + Y * (h / 2.0), -Y));
        cutByPlane(CGeomPlane(O - Y * (h / 2.0), Y));
    }
    if (d >= GeomConst::kFixedEps) cutByPlane(CGeomPlane(O + Z * d, -Z));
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
