/*
 * Builds a flat piece from four corners, marks where other pieces meet it and cuts it along those
 * marks. SetGeometry makes the edges and the normal the later steps rely on, so it comes first.
 * ConstructIntersection then stores the stretch two pieces share as a hole bound in both, running
 * opposite ways. ConstructDrawSides joins the hole bounds, cuts the outline with those that reach
 * it at both ends and keeps inner ones of three or more points as holes. The combine getters copy
 * edges and holes out with the piece's kind and normal.
 */
#include "GeomDrawSide.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomMatrix3d.h"
#include "GeomPanelUtil.h"
#include "GeomPlane.h"

#include <utility>
#include <vector>

namespace {

using GeomConst::kFixedEps;
using GeomPanel::same;

// The edges as one run of two-point segments, in order.
void appendSegments(const AcObjArray<CGeomPoly>& aEdges, AcObjArray<CGeomPoly>& aSegments)
{
    for (int e = 0; e < aEdges.length(); ++e) {
        // An edge of three points gives two segments. The chains in cutAlongHoleBounds need them
        // single, because a cut may meet the outline at an inner point of an edge.
        for (int i = 0; i + 1 < aEdges[e].length(); ++i)
            aSegments.append(CGeomPoly(aEdges[e][i], aEdges[e][i + 1]));
    }
}

// Where a line crosses the edges; whether some edge lies on the line.
void crossEdges(const AcObjArray<CGeomPoly>& aEdges, const CGeomLine3d& line, AcMemArray<CGeomPoint3d>& aHits,
                bool& bOnLine)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    for (int e = 0; e < aEdges.length(); ++e) {
        // Each edge counts as one straight interval from its first point to its last; points
        // between them are not looked at.
        const CGeomPoint3d a = aEdges[e].Start();
        const CGeomPoint3d b = aEdges[e].Finish();
        // An edge along the line is tested first: where the line's own defining point is one of
        // the edge's ends, the crossing test would report that end as a crossing.
        if (line.isOn(a, tol) && line.isOn(b, tol)) {
            bOnLine = true;
            continue;
        }
        CGeomPoint3d pt;
        // Hits come in edge order, not in order along the line, which is why ConstructIntersection
        // compares directions afterwards.
        if (CGeomFunc3d::line_interval_intersect(line, a, b, pt)) aHits.append(pt);
    }
}

bool sameWay(const CGeomVector3d& a, const CGeomVector3d& b)
{
    return a.angleTo(b) < kFixedEps;
}

}  // namespace

// An edge index of -1 means that this end of the bound has not been found on the outline.
tagHOLEDATA::tagHOLEDATA() : m_nStartEdge(-1), m_nEndEdge(-1), m_fStartDist(0.0), m_fEndDist(0.0) {}

tagHOLEDATA::~tagHOLEDATA() {}

CGeomDrawSide::CGeomDrawSide() : m_nType(kDrawSideNone), m_bInUse(1) {}

CGeomDrawSide::CGeomDrawSide(_DRAWSIDETYPE nType) : m_nType(nType), m_bInUse(1) {}

CGeomDrawSide::~CGeomDrawSide() {}

// The in-use flag is not reset; a cleared piece keeps the one it had.
void CGeomDrawSide::Clear()
{
    m_aEdges.setPhysicalLength(0);
    m_aHoleBounds.setPhysicalLength(0);
    m_nType = kDrawSideNone;
    m_vNormal = CGeomVector3d::kZero;
    m_pt0 = m_pt1 = m_pt2 = m_pt3 = CGeomPoint3d::kOrigin;
}

int CGeomDrawSide::SetGeometry(const CGeomPoint3d& pt0, const CGeomPoint3d& pt1, const CGeomPoint3d& pt2,
                               const CGeomPoint3d& pt3)
{
    m_pt0 = pt0;
    m_pt1 = pt1;
    m_pt2 = pt2;
    m_pt3 = pt3;
    // Two opposite sides of no length fold the piece into a line. The new corners are already
    // stored here, while edges and normal keep their former values. A single coinciding pair
    // passes and gives a triangle.
    if ((same(pt0, pt3) && same(pt1, pt2)) || (same(pt0, pt1) && same(pt3, pt2))) return 0;
    m_aEdges.setPhysicalLength(0);
    const CGeomPoint3d* corners[5] = {&m_pt0, &m_pt1, &m_pt2, &m_pt3, &m_pt0};
    for (int i = 0; i < 4; ++i) {
        if (!same(*corners[i], *corners[i + 1])) m_aEdges.append(CGeomPoly(*corners[i], *corners[i + 1]));
    }
    return CalcNormal();
}

// Takes the cross product of two sides that leave a common corner, choosing another corner where
// neighbours coincide so that a triangle keeps the same orientation. For (0,0,0), (1,0,0),
// (1,1,0), (0,1,0), u is (1,0,0), w is (0,-1,0) and the normal is (0,0,-1): seen against the
// normal, the outline runs clockwise. Sides without length or along one line give 0 and leave a
// zero normal.
int CGeomDrawSide::CalcNormal()
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    m_vNormal = CGeomVector3d::kZero;
    CGeomVector3d u, w;
    if (same(m_pt2, m_pt3)) {
        u = m_pt1 - m_pt2;
        w = m_pt0 - m_pt2;
    } else {
        u = m_pt2 - m_pt3;
        w = same(m_pt0, m_pt3) ? m_pt1 - m_pt3 : m_pt0 - m_pt3;
    }
    const CGeomVector3d n = u.crossProduct(w);
    if (u.isZeroLength(tol) || w.isZeroLength(tol) || n.isZeroLength(tol)) return 0;
    m_vNormal = n.normal(tol);
    return 1;
}

void CGeomDrawSide::AddHoleBound(const CGeomPoly& poly)
{
    if (poly.length() == 0) return;
    // The bound may be one of ours, which a join or an append may move.
    const CGeomPoly copy(poly);
    // The new bound goes into at most one existing bound. Two bounds that it brings into contact
    // stay separate until cutAlongHoleBounds joins them.
    for (int i = m_aHoleBounds.length() - 1; i >= 0; --i) {
        if (m_aHoleBounds[i].AddBound(copy, 0)) return;
    }
    m_aHoleBounds.append(copy);
}

namespace {

int appendBounds(const AcObjArray<CGeomPoly>& aPolys, int nType, const CGeomVector3d& vNormal,
                 AcObjArray<CGeomBound>& aOut)
{
    int nCount = 0;
    for (int i = 0; i < aPolys.length(); ++i) {
        // Polylines without length are left out, so the returned count can be smaller than the
        // number of polylines. What aOut already holds stays.
        if (GeomConst::nearZero(aPolys[i].GetLength())) continue;
        aOut.append(CGeomBound(static_cast<_DRAWSIDETYPE>(nType), vNormal, aPolys[i]));
        ++nCount;
    }
    return nCount;
}

}  // namespace

int CGeomDrawSide::GetCombineBounds(AcObjArray<CGeomBound>& aBounds) const
{
    return appendBounds(m_aEdges, m_nType, m_vNormal, aBounds);
}

int CGeomDrawSide::GetCombineHoles(AcObjArray<CGeomBound>& aHoles) const
{
    return appendBounds(m_aHoleBounds, m_nType, m_vNormal, aHoles);
}

// Adds up lengths along the edges until an outline point matches; a point between two outline
// points is not found and gives 0. The very first point is not compared, so on a closed unit
// square the second corner gives 1 and the first corner gives 4, met again at the end of the last
// edge.
double CGeomDrawSide::GetDistanceFromStart(const CGeomPoint3d& pt) const
{
    double fSum = 0.0;
    bool bFirst = true;
    CGeomPoint3d ptPrev;
    for (int e = 0; e < m_aEdges.length(); ++e) {
        for (int i = 0; i < m_aEdges[e].length(); ++i) {
            const CGeomPoint3d& p = m_aEdges[e][i];
            if (bFirst) {
                bFirst = false;
            } else {
                fSum += ptPrev.distanceTo(p);
                if (same(p, pt)) return fSum;
            }
            ptPrev = p;
        }
    }
    return 0.0;
}

int CGeomDrawSide::intersectWith(const CGeomLine3d& line, CGeomPoint3d& pt) const
{
    // The piece is the overlap of the angular sectors at two of its corners.
    const CGeomPoint3d &c0 = m_pt0, &c1 = m_pt1, &c2 = m_pt2, &c3 = m_pt3;
    CGeomPlaneBnd first, second;
    // Where two neighbouring corners coincide, both sectors come from the same triangle, the
    // second starting one corner later: with c0 on c1 they are c0, c2, c3 and c2, c3, c0. A
    // further corner on the doubled one leaves no area and gives 0.
    if (same(c0, c1)) {
        if (same(c1, c2) || same(c1, c3)) return 0;
        first.set(c0, c2, c3);
        second.set(c2, c3, c0);
    } else if (same(c1, c2)) {
        if (same(c2, c3) || same(c2, c0)) return 0;
        first.set(c1, c3, c0);
        second.set(c3, c0, c1);
    } else if (same(c2, c3)) {
        if (same(c3, c0) || same(c3, c1)) return 0;
        first.set(c2, c0, c1);
        second.set(c0, c1, c2);
    } else if (same(c3, c0)) {
        if (same(c0, c1) || same(c0, c2)) return 0;
        first.set(c0, c1, c2);
        second.set(c1, c2, c0);
    } else {
        first.set(c0, c1, c2);
        second.set(c2, c3, c0);
    }
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomPoint3d pt1, pt2;
    // Both sectors must be hit, and at the same point; pt is written only then.
    if (!first.intersectWith(line, pt1, tol) || !second.intersectWith(line, pt2, tol) || !same(pt1, pt2))
        return 0;
    pt = pt2;
    return 1;
}

// Returns how many hole bounds had just one end on the outline, not how many pieces were appended.
// This piece changes too: its edges may be divided or spliced and its hole bounds joined.
int CGeomDrawSide::ConstructDrawSides(AcObjArray<CGeomDrawSide>& aSides)
{
    // The output may hold this piece, and growing it would move the piece while it is being cut.
    AcObjArray<CGeomDrawSide> aFound;
    const int nResult = cutAlongHoleBounds(aFound);
    for (int i = 0; i < aFound.length(); ++i) aSides.append(aFound[i]);
    return nResult;
}

int CGeomDrawSide::cutAlongHoleBounds(AcObjArray<CGeomDrawSide>& aSides)
{
    // Hole bounds that continue one another become one.
    for (int i = m_aHoleBounds.length() - 1; i >= 0;) {
        bool bJoined = false;
        for (int j = 0; j < i && !bJoined; ++j) {
            if (!m_aHoleBounds[j].IsEqual(m_aHoleBounds[i], 1) &&
                m_aHoleBounds[j].AddBound(m_aHoleBounds[i], 1)) {
                m_aHoleBounds.removeAt(i);
                bJoined = true;
            }
        }
        // After a join the scan starts again from the last bound, since the longer bound may now
        // meet one that was already tried. Each join removes a bound, so this ends.
        i = bJoined ? m_aHoleBounds.length() - 1 : i - 1;
    }
    if (m_aHoleBounds.isEmpty()) {
        aSides.append(*this);
        return 0;
    }

    // A bound with both ends on the outline cuts the piece; one inside it is a hole.
    AcObjArray<tagHOLEDATA> aCuts;
    AcObjArray<CGeomPoly> aInner;
    int nOneEnded = 0;
    for (int h = 0; h < m_aHoleBounds.length(); ++h) {
        const CGeomPoly& bound = m_aHoleBounds[h];
        const CGeomPoint3d ptStart = bound.Start();
        const CGeomPoint3d ptFinish = bound.Finish();
        tagHOLEDATA data;
        // A closed bound is not looked for on the outline; its indices stay -1 and it is sorted
        // with the inner ones.
        if (!same(ptStart, ptFinish)) {
            // The search ends once both ends are found. Until then both are tried on every edge,
            // so a later edge that also takes an end replaces the earlier answer.
            for (int e = 0; e < m_aEdges.length() && (data.m_nStartEdge < 0 || data.m_nEndEdge < 0); ++e) {
                if (m_aEdges[e].Divide(ptStart)) {
                    data.m_nStartEdge = e;
                    data.m_fStartDist = m_aEdges[e].GetDistanceToPoint(ptStart);
                }
                if (m_aEdges[e].Divide(ptFinish)) {
                    data.m_nEndEdge = e;
                    data.m_fEndDist = m_aEdges[e].GetDistanceToPoint(ptFinish);
                }
            }
        }
        const bool bStart = data.m_nStartEdge >= 0;
        const bool bEnd = data.m_nEndEdge >= 0;
        if (bStart && bEnd) {
            data.m_poly = bound;
            aCuts.append(data);
        } else if (!bStart && !bEnd) {
            // An inner bound needs three points to enclose anything; shorter ones are dropped.
            if (bound.length() >= 3) aInner.append(bound);
        } else {
            // Only counted: the bound goes neither to the cuts nor to the holes, so no output
            // piece carries it.
            ++nOneEnded;
        }
    }
    if (aCuts.isEmpty()) {
        m_aHoleBounds = aInner;
        aSides.append(*this);
        return nOneEnded;
    }

    // Cuts in order along the outline; a cut that ends before it starts wraps past the last edge.
    const int nEdges = m_aEdges.length();
    for (int c = 0; c < aCuts.length(); ++c) {
        // With four edges, a cut from edge 3 to edge 1 gets the end index 5. Such a raised index
        // is only compared and shifted, never used to reach into m_aEdges.
        if (aCuts[c].m_nEndEdge < aCuts[c].m_nStartEdge) aCuts[c].m_nEndEdge += nEdges;
    }
    for (bool bSwapped = true; bSwapped;) {
        bSwapped = false;
        for (int l = 0; l < aCuts.length() && !bSwapped; ++l) {
            for (int d = l + 1; d < aCuts.length() && !bSwapped; ++d) {
                const tagHOLEDATA& cl = aCuts[l];
                const tagHOLEDATA& cd = aCuts[d];
                if (cd.m_nStartEdge < cl.m_nStartEdge ||
                    (cd.m_nStartEdge == cl.m_nStartEdge && cl.m_fStartDist - cd.m_fStartDist >= kFixedEps)) {
                    // The copy is needed because cl refers to the slot that the next line
                    // overwrites.
                    const tagHOLEDATA tmp(cl);
                    aCuts[l] = cd;
                    aCuts[d] = tmp;
                    bSwapped = true;
                }
            }
        }
    }

    // A cut that leaves and rejoins one edge is spliced into that edge.
    for (;;) {
        int nChoice = -1;
        // With the cuts in order, this backward scan ends on the first cut that starts and ends on
        // one edge.
        for (int c = aCuts.length() - 1; c >= 0; --c) {
            const tagHOLEDATA& cut = aCuts[c];
            if (cut.m_nStartEdge != cut.m_nEndEdge) continue;
            if (nChoice < 0 || cut.m_nStartEdge <= aCuts[nChoice].m_nStartEdge ||
                cut.m_fStartDist < aCuts[nChoice].m_fStartDist + kFixedEps)
                nChoice = c;
        }
        if (nChoice < 0) break;
        const tagHOLEDATA cut(aCuts[nChoice]);
        aCuts.removeAt(nChoice);
        const int e = cut.m_nStartEdge;
        CGeomPoly before(m_aEdges[e]);
        CGeomPoly after(m_aEdges[e]);
        // The halves are made on copies. If either cannot be made, the edge stays whole and the
        // cut is dropped; it has already left the list, so the loop still ends.
        if (!before.TruncateAtNode(cut.m_poly.Start(), 1) || !after.TruncateAtNode(cut.m_poly.Finish(), 0))
            continue;
        // The stretch between the cut's two ends leaves the outline and the cut takes its place,
        // so edge e becomes three: e, e + 1 and e + 2.
        m_aEdges[e] = before;
        m_aEdges.insertAt(e + 1, cut.m_poly);
        m_aEdges.insertAt(e + 2, after);
        // The remaining cuts must follow the new numbering. If a cut from 3 to 6 is spliced into
        // edge 1 of length 10, another that starts there at 8 now starts on edge 3 at distance 2,
        // and one that started on edge 2 starts on edge 4.
        for (int c = aCuts.length() - 1; c >= 0; --c) {
            tagHOLEDATA& r = aCuts[c];
            if (r.m_nStartEdge == e && r.m_fStartDist > cut.m_fStartDist) {
                r.m_nStartEdge = e + 2;
                r.m_fStartDist = after.GetDistanceToPoint(r.m_poly.Start());
            } else if (r.m_nStartEdge > e) {
                r.m_nStartEdge += 2;
            }
            if (r.m_nEndEdge == e && r.m_fEndDist > cut.m_fStartDist) {
                r.m_nEndEdge = e + 2;
                r.m_fEndDist = after.GetDistanceToPoint(r.m_poly.Finish());
            } else if (r.m_nEndEdge > e) {
                r.m_nEndEdge += 2;
            }
        }
    }
    // Every cut was spliced into an edge, so this piece, with its changed outline, is the result.
    if (aCuts.isEmpty()) {
        m_aHoleBounds = aInner;
        aSides.append(*this);
        return nOneEnded;
    }

    // Each new piece is a closed chain of cuts and outline segments; this piece is not output.
    AcObjArray<CGeomPoly> aFree;
    appendSegments(m_aEdges, aFree);
    // A cut is followed from its end along the outline back to its start, so only the side that
    // follows its end becomes a piece. In a unit square running (0,0), (1,0), (1,1), (0,1), a cut
    // from (0.5,0) to (0.5,1) goes on through (0,1) and (0,0) and gives the left half; the
    // segments of the right half stay unused.
    while (!aCuts.isEmpty()) {
        AcObjArray<CGeomPoly> aChain;
        aChain.append(aCuts[0].m_poly);
        const CGeomPoint3d ptStart = aCuts[0].m_poly.Start();
        CGeomPoint3d ptEnd = aCuts[0].m_poly.Finish();
        aCuts.removeAt(0);
        bool bClosed = true;
        while (!same(ptStart, ptEnd)) {
            bool bFound = false;
            // Cuts are tried before outline segments, so where both start at the same point the
            // chain turns into the cut.
            for (int c = 0; c < aCuts.length() && !bFound; ++c) {
                if (!same(aCuts[c].m_poly.Start(), ptEnd)) continue;
                aChain.append(aCuts[c].m_poly);
                ptEnd = aCuts[c].m_poly.Finish();
                aCuts.removeAt(c);
                bFound = true;
            }
            for (int s = 0; s < aFree.length() && !bFound; ++s) {
                if (!same(aFree[s].Start(), ptEnd)) continue;
                aChain.append(aFree[s]);
                ptEnd = aFree[s].Finish();
                aFree.removeAt(s);
                bFound = true;
            }
            if (!bFound) {
                bClosed = false;
                break;
            }
        }
        // An open chain gives no piece, and the cuts and segments it used are not put back.
        if (!bClosed) continue;

        CGeomDrawSide piece(static_cast<_DRAWSIDETYPE>(m_nType));
        piece.m_vNormal = m_vNormal;
        piece.m_bInUse = m_bInUse;
        // The corners stay those of the uncut piece, so intersectWith on the new piece still tests
        // the whole original area.
        piece.m_pt0 = m_pt0;
        piece.m_pt1 = m_pt1;
        piece.m_pt2 = m_pt2;
        piece.m_pt3 = m_pt3;
        piece.m_aEdges = aChain;
        std::vector<CGeomPoint3d> outline;
        for (int i = 0; i < aChain.length(); ++i) outline.push_back(aChain[i].Start());
        for (int h = aInner.length() - 1; h >= 0; --h) {
            // A hole is placed by its first point and goes to the first piece that contains it;
            // removing it keeps later pieces from taking it again. A hole that no piece contains
            // is lost.
            if (CGeomFunc3d::is_inside(outline.data(), static_cast<int>(outline.size()), m_vNormal,
                                       aInner[h].Start(), 0)) {
                piece.AddHoleBound(aInner[h]);
                aInner.removeAt(h);
            }
        }
        aSides.append(piece);
    }
    return nOneEnded;
}

int CGeomDrawSide::ConstructIntersection(CGeomDrawSide* pOther)
{
    if (!pOther || pOther == this) return 0;
    CGeomDrawSide& other = *pOther;
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomLine3d line;
    if (!CGeomPlane(m_pt0, m_vNormal).intersectWith(CGeomPlane(other.m_pt0, other.m_vNormal), line, tol))
        return 0;

    AcMemArray<CGeomPoint3d> a, b;
    bool bOnLineA = false, bOnLineB = false;
    crossEdges(m_aEdges, line, a, bOnLineA);
    crossEdges(other.m_aEdges, line, b, bOnLineB);
    // A piece with an edge along the line takes the other's crossing points.
    if (bOnLineA && a.isEmpty() && b.length() == 2)
        a = b;
    else if (bOnLineB && b.isEmpty() && a.length() == 2)
        b = a;
    // Exactly two crossings each are needed, one span of the line per piece; other counts give 0
    // and leave both pieces unchanged.
    if (a.length() != 2 || b.length() != 2) return 0;

    const CGeomPoint3d &a0 = a[0], &a1 = a[1], &b0 = b[0], &b1 = b[1];
    const double fGap = CGeomPoint3d::middle(a0, a1).distanceTo(CGeomPoint3d::middle(b0, b1));
    // Two spans on one line are apart when their middles are further apart than half their summed
    // lengths. Spans 0 to 4 and 3 to 9 have a gap of 4 against 5 and go on; 0 to 4 and 7 to 9 have
    // 6 against 3 and stop here.
    if (fGap > (a0.distanceTo(a1) + b0.distanceTo(b1)) / 2.0) return 0;

    const CGeomVector3d da = a1 - a0;
    const CGeomVector3d db = b1 - b0;
    CGeomPoint3d ptStart, ptEnd;
    // The common stretch runs from the later start to the earlier end, measured along da. For a
    // from 0 to 4 and b from 3 to 9 that is 3 to 4. If b runs from 9 to 3, its ends swap roles and
    // the result is the same.
    if (sameWay(da, db)) {
        ptStart = sameWay(a0 - b0, da) ? a0 : b0;
        ptEnd = sameWay(a1 - b1, db) ? b1 : a1;
    } else {
        ptStart = sameWay(a0 - b1, da) ? a0 : b1;
        ptEnd = sameWay(a1 - b0, db) ? a1 : b0;
    }
    CGeomPoly common(ptStart, ptEnd);
    // Fixes the direction by the two normals instead of by the order of the hits. With this normal
    // (0,0,1) and the other (1,0,0), the direction (0,1,0) gives +1 and stays, while (0,-1,0)
    // gives -1 and is reversed. The reversed copy meets the same rule seen from the other piece,
    // so it does not matter which of the two is asked.
    if (other.m_vNormal.crossProduct(ptEnd - ptStart).dotProduct(m_vNormal) < 0.0) common.reverse();
    AddHoleBound(common);
    common.reverse();
    other.AddHoleBound(common);
    return 1;
}

// Keeps the hole bound whose two ends have the smallest summed distance to the middle of the first
// edge and moves the others to aBounds, last one first. Of equal sums the earlier bound stays.
// With no edges or fewer than two bounds nothing moves and the result is 0.
int CGeomDrawSide::ExtractTapExtraHoleBounds(AcObjArray<CGeomPoly>& aBounds)
{
    if (m_aEdges.isEmpty() || m_aHoleBounds.length() < 2) return 0;
    const CGeomPoint3d ptMid = CGeomPoint3d::middle(m_aEdges[0].Start(), m_aEdges[0].Finish());
    int nKeep = -1;
    double fBest = GeomConst::kBoxStart;
    for (int i = 0; i < m_aHoleBounds.length(); ++i) {
        const double f =
            m_aHoleBounds[i].Start().distanceTo(ptMid) + m_aHoleBounds[i].Finish().distanceTo(ptMid);
        if (f < fBest) {
            fBest = f;
            nKeep = i;
        }
    }
    for (int i = m_aHoleBounds.length() - 1; i >= 0; --i) {
        if (i == nKeep) continue;
        aBounds.append(m_aHoleBounds[i]);
        m_aHoleBounds.removeAt(i);
    }
    return 1;
}

void CGeomDrawSide::DeleteTapExtraHoleBounds(const AcObjArray<CGeomPoly>& aBounds)
{
    // The list may be our own hole bounds, which change below.
    const AcObjArray<CGeomPoly> aList(aBounds);
    for (int l = aList.length() - 1; l >= 0; --l) {
        const CGeomPoly& poly = aList[l];
        const int n = poly.length();
        if (n < 2) continue;
        std::vector<std::pair<CGeomPoint3d, CGeomPoint3d>> segments;
        for (int j = 1; j < n; ++j) segments.emplace_back(poly[j - 1], poly[j]);
        if (same(poly.Start(), poly.Finish())) segments.emplace_back(poly[n - 1], poly[0]);
        for (const auto& seg : segments) {
            // Remainders are appended behind the downward scan, so they are not visited again for
            // this segment but are for the next ones.
            for (int h = m_aHoleBounds.length() - 1; h >= 0; --h) {
                CGeomPoly before, after;
                if (!m_aHoleBounds[h].ExtractSegment(seg.first, seg.second, before, after)) continue;
                m_aHoleBounds.removeAt(h);
                if (before.length() > 0) m_aHoleBounds.append(before);
                if (after.length() > 0) m_aHoleBounds.append(after);
            }
        }
    }
}

void CGeomDrawSide::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aEdges.length(); ++i) m_aEdges[i].transformBy(m);
    for (int i = 0; i < m_aHoleBounds.length(); ++i) m_aHoleBounds[i].transformBy(m);
    // The corners are stored apart from the edges and must move with them, since
    // ConstructIntersection takes its plane from m_pt0 and the normal but its crossings from the
    // edges.
    m_pt0.transformBy(m);
    m_pt1.transformBy(m);
    m_pt2.transformBy(m);
    m_pt3.transformBy(m);
    m_vNormal.transformBy(m);
}
