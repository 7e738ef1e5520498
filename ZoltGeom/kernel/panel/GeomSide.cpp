/*
 * Turns a side panel's outline into planar draw sides and answers questions about its named edges,
 * area and crossings; the side type decides how the points are read. PrepareDrawSides fills
 * m_aDrawSides from m_poly and m_aHoles and has to run before ConstructDrawSides,
 * ConstructIntersection and the tap hole calls, which loop over that list and do nothing while it
 * is empty. GetBound, GetArea and both intersectWith methods read m_poly directly and need no draw
 * sides. A changed outline, type, use mode or hole reaches the draw sides only at the next
 * PrepareDrawSides, while transformBy moves outline, draw sides and holes together.
 */
#include "GeomSide.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomMatrix3d.h"
#include "GeomPanelUtil.h"
#include "GeomPlane.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using GeomConst::kFixedEps;
using GeomPanel::same;
using GeomPanel::triangle;

// Heron's rule; slivers whose squared area term is within the fixed threshold add nothing.
double heronArea(const CGeomPoint3d& p0, const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    const double a = p0.distanceTo(p1);
    const double b = p1.distanceTo(p2);
    const double c = p2.distanceTo(p0);
    const double s = (a + b + c) / 2.0;
    // Sides 3, 4 and 5 give s = 6 and q = 6 * 3 * 2 * 1 = 36, so the area is 6. Rounding can push
    // q just below zero for points on one line; the test below keeps such a value out of the
    // square root.
    const double q = s * (s - a) * (s - b) * (s - c);
    return q > kFixedEps ? std::sqrt(q) : 0.0;
}

}  // namespace

CGeomSide::CGeomSide() : m_nUseMode(1), m_nSideType(kSideFlat) {}

// The point count is not checked against the side type here, so the methods that read the outline
// carry their own tests.
CGeomSide::CGeomSide(const wchar_t* szName, _SIDETYPE nSideType, const AcMemArray<CGeomPoint3d>& aPoints,
                     int nUseMode)
    : m_poly(aPoints), m_nUseMode(nUseMode), m_strName(szName), m_nSideType(nSideType)
{}

CGeomSide::~CGeomSide() {}

void CGeomSide::setName(const wchar_t* szName)
{
    // The argument may be our own name.
    const CString strName(szName);
    m_strName = strName;
}

void CGeomSide::AddHole(const tagGEOMHOLE& hole)
{
    // Among the side types only kSideFlat passes these holes on to a draw side; the others just
    // store and transform them.
    m_aHoles.append(hole);
}

void CGeomSide::ClearHoles()
{
    m_aHoles.setPhysicalLength(0);
}

// Starts from an empty list, so whatever was added to the old draw sides, such as hole bounds, is
// dropped. Each piece goes through add as four corners, and a triangle repeats one of its points
// to fill the fourth.
void CGeomSide::PrepareDrawSides(int bUse)
{
    m_aDrawSides.setPhysicalLength(0);
    const int bInUse = m_nUseMode == kUseNever ? 0 : (m_nUseMode == kUseAsTold ? bUse : 1);
    const CGeomPoly& p = m_poly;
    const int n = p.length();
    // With n = 6 rail A is points 0, 1, 2 and rail B is 5, 4, 3, so equal k gives the two points
    // facing each other.
    auto rail = [&](bool bA, int k) -> const CGeomPoint3d& { return bA ? p[k] : p[n - 1 - k]; };
    auto add = [&](const CGeomPoint3d& c0, const CGeomPoint3d& c1, const CGeomPoint3d& c2,
                   const CGeomPoint3d& c3, _DRAWSIDETYPE nType) {
        CGeomDrawSide side(nType);
        side.m_bInUse = bInUse;
        // A piece whose geometry is refused is left out, and the loops below carry on with the
        // next one.
        if (!side.SetGeometry(c0, c1, c2, c3)) return false;
        m_aDrawSides.append(side);
        return true;
    };

    switch (m_nSideType) {
        case kSideFlat:
            // The holes are added only after add succeeds: only then is the last entry of the list
            // this panel's piece, and after a failure the list would be empty and the index -1.
            if (n == 4 && add(p[0], p[1], p[2], p[3], kDrawSideFlat)) {
                CGeomDrawSide& side = m_aDrawSides[m_aDrawSides.length() - 1];
                for (int h = 0; h < m_aHoles.length(); ++h) {
                    CGeomPoly outline;
                    m_aHoles[h].GetOutline(outline);
                    side.AddHoleBound(outline);
                }
            }
            break;
        case kSideFan:
            // Five points give the triangles 1-2-0, 2-3-0 and 3-4-0; fewer than three points give
            // none.
            for (int j = 0; j + 2 < n; ++j) add(p[j + 1], p[j + 2], p[0], p[0], kDrawSideTriangle);
            break;
        case kSideStrip:
        case kSideCylinder: {
            const _DRAWSIDETYPE nType = m_nSideType == kSideStrip ? kDrawSideStrip : kDrawSideCurved;
            // Six points give two quadrilaterals, 0-1-4-5 and 1-2-3-4, each running forward on
            // rail A and back on rail B.
            for (int j = 0; j + 2 <= n / 2; ++j)
                add(rail(true, j), rail(true, j + 1), rail(false, j + 1), rail(false, j), nType);
            break;
        }
        case kSideConeTop:
            // The apex fills the last two corners, so the base edge is always the first edge of
            // the piece. Three points make a single triangle, which is typed flat instead of
            // curved.
            for (int j = 0; j + 2 < n; ++j)
                add(p[j + 1], p[j + 2], p[0], p[0], n == 3 ? kDrawSideFlat : kDrawSideCurved);
            break;
        case kSideConeBottom:
            // The mirror of the cone above: the apex fills the first two corners and the base edge
            // comes last.
            for (int j = 0; j + 2 < n; ++j)
                add(p[0], p[0], p[j + 1], p[j + 2], n == 3 ? kDrawSideFlat : kDrawSideCurved);
            break;
        case kSideSleeve:
            // Makes n - 2 triangles that alternate between a base on rail A (even j) and a base on
            // rail B (odd j). Six points give 0-1-5, 1-4-5, 1-2-4 and 2-3-4, the odd ones with
            // their rail A point doubled in front.
            for (int j = 0; j + 2 < n; ++j) {
                const int f = j / 2;
                if (j % 2 == 0)
                    add(rail(true, f), rail(true, f + 1), rail(false, f), rail(false, f), kDrawSideCurved);
                else
                    add(rail(true, f + 1), rail(true, f + 1), rail(false, f + 1), rail(false, f),
                        kDrawSideCurved);
            }
            break;
        case kSideTriangleTop:
            // The doubled point decides which edge leads: here edge 0-1 comes first, while the
            // bottom triangle below doubles point 0 so that edge 1-2 comes last.
            if (n == 3) add(p[0], p[1], p[2], p[2], kDrawSideFlat);
            break;
        case kSideTriangleBottom:
            if (n == 3) add(p[0], p[0], p[1], p[2], kDrawSideFlat);
            break;
        case kSideQuad:
            if (n == 4) add(p[0], p[1], p[2], p[3], kDrawSideQuad);
            break;
        case kSidePolygon: {
            AcObjArray<CGeomPoly> aTriangles;
            // When the triangulation fails the panel ends up with no draw sides.
            if (n < 3 || !p.Triangulate(aTriangles)) break;
            for (int t = 0; t < aTriangles.length(); ++t) {
                const CGeomPoly& tri = aTriangles[t];
                if (tri.length() == 3) add(tri[1], tri[2], tri[0], tri[0], kDrawSideTriangle);
            }
            break;
        }
        default:
            break;
    }
}

void CGeomSide::ConstructDrawSides(AcObjArray<CGeomDrawSide>& aSides)
{
    // Collected apart first: the output may be our own list of draw sides.
    AcObjArray<CGeomDrawSide> aFound;
    for (int i = 0; i < m_aDrawSides.length(); ++i) m_aDrawSides[i].ConstructDrawSides(aFound);
    // Appends to what the caller's array already holds; nothing in it is replaced.
    for (int i = 0; i < aFound.length(); ++i) aSides.append(aFound[i]);
}

void CGeomSide::ConstructIntersection(CGeomSide* pOther)
{
    if (!pOther) return;
    // Two own draw sides against three of the other panel make six calls. The other panel's draw
    // sides are handed over as writable pointers, so both panels have to be prepared beforehand.
    for (int i = 0; i < m_aDrawSides.length(); ++i) {
        for (int j = 0; j < pOther->m_aDrawSides.length(); ++j)
            m_aDrawSides[i].ConstructIntersection(&pOther->m_aDrawSides[j]);
    }
}

void CGeomSide::ExtractTapExtraHoleBounds(AcObjArray<CGeomPoly>& aBounds)
{
    for (int i = 0; i < m_aDrawSides.length(); ++i) m_aDrawSides[i].ExtractTapExtraHoleBounds(aBounds);
}

void CGeomSide::DeleteTapExtraHoleBounds(const AcObjArray<CGeomPoly>& aBounds)
{
    // Every draw side gets the whole list, so a bound extracted from one draw side is also offered
    // to the others.
    for (int i = 0; i < m_aDrawSides.length(); ++i) m_aDrawSides[i].DeleteTapExtraHoleBounds(aBounds);
}

int CGeomSide::edgeIndex(const wchar_t* szEdge)
{
    // The position of a word is its edge number, used as case label in GetRailBound, as nEdge in
    // coneBound and as row of the kEnds tables; reordering the words would break all of them. The
    // whole word has to match, so "TOP" gives 2 but "left" gives -1.
    static const wchar_t* const kWords[] = {L"lef", L"rig", L"top", L"bot"};
    const CString strEdge(szEdge);
    for (int i = 0; i < 4; ++i) {
        if (strEdge.CompareNoCase(kWords[i]) == 0) return i;
    }
    return -1;
}

void CGeomSide::appendRun(int i0, int i1, CGeomPoly& poly) const
{
    // Both ends are included and no index is tested; GetRailBound has checked the point count
    // before it calls this.
    for (int i = i0; i <= i1; ++i) poly.append(m_poly[i]);
}

// Splits the text at its first dot, so the name part cannot contain one itself. For "side1.top"
// nDot is 5 and the first five characters of the panel name are compared, which accepts both
// "Side1" and "Side12"; an empty name part, as in ".top", matches any panel. Fan, strip, quad and
// polygon panels have no named edges and return 0.
int CGeomSide::GetBound(const wchar_t* szText, CGeomPoly& poly) const
{
    if (!szText) return 0;
    const CString strText(szText);
    const int nDot = strText.Find(L'.');
    if (nDot < 0 || nDot > m_strName.GetLength()) return 0;
    if (m_strName.Left(nDot).CompareNoCase(strText.Left(nDot)) != 0) return 0;
    const CString strEdge = strText.Mid(nDot + 1);
    switch (m_nSideType) {
        case kSideFlat:
            return GetFlatBound(strEdge, poly);
        case kSideSleeve:
            return GetSleeveBound(strEdge, poly);
        case kSideCylinder:
            return GetCylinderBound(strEdge, poly);
        case kSideConeTop:
            return GetConeTBound(strEdge, poly);
        case kSideConeBottom:
            return GetConeBBound(strEdge, poly);
        case kSideTriangleTop:
            return GetTriangleTBound(strEdge, poly);
        case kSideTriangleBottom:
            return GetTriangleBBound(strEdge, poly);
        default:
            return 0;
    }
}

// The edges follow the outline's direction, so top, rig, bot and lef chain end to end. With six
// points top is 0-1-2, rig 2-3, bot 3-4-5 and lef 5-0; lef wraps past the end of the array, which
// is why it is appended point by point. An odd count is refused because the rails would differ in
// length.
int CGeomSide::GetRailBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    const int n = m_poly.length();
    if (n < 4 || n % 2 != 0) return 0;
    const int m = n / 2;
    switch (edgeIndex(szEdge)) {
        case 0:
            poly.append(m_poly[n - 1]);
            poly.append(m_poly[0]);
            return 1;
        case 1:
            appendRun(m - 1, m, poly);
            return 1;
        case 2:
            appendRun(0, m - 1, poly);
            return 1;
        case 3:
            appendRun(m, n - 1, poly);
            return 1;
        default:
            return 0;
    }
}

int CGeomSide::GetFlatBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    return GetRailBound(szEdge, poly);
}

int CGeomSide::GetSleeveBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    return GetRailBound(szEdge, poly);
}

int CGeomSide::GetCylinderBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    return GetRailBound(szEdge, poly);
}

namespace {

// The bounds of a cone: its two sides from the apex and its base, on the side that has it.
int coneBound(const CGeomPoly& p, int nEdge, int nBase, CGeomPoly& poly)
{
    // With five points lef is 0-1, the base 1-2-3-4 and rig 4-0, once round the outline. nBase is
    // 2 for a base on top and 3 for one at the bottom; the opposite word is refused, as only the
    // apex lies there, and so is the -1 of an unknown word.
    const int n = p.length();
    if (n < 3) return 0;
    if (nEdge == 0) {
        poly.append(p[0]);
        poly.append(p[1]);
        return 1;
    }
    if (nEdge == 1) {
        poly.append(p[n - 1]);
        poly.append(p[0]);
        return 1;
    }
    if (nEdge != nBase) return 0;
    for (int i = 1; i < n; ++i) poly.append(p[i]);
    return 1;
}

// The bounds of a triangle: per edge word the indices of its two points, -1 where refused.
int triangleBound(const CGeomPoly& p, int nEdge, const int (&aEnds)[4][2], CGeomPoly& poly)
{
    // The test for a negative edge has to come before the table is read, since an unknown word
    // arrives as -1.
    if (p.length() != 3 || nEdge < 0 || aEnds[nEdge][0] < 0) return 0;
    poly.append(p[aEnds[nEdge][0]]);
    poly.append(p[aEnds[nEdge][1]]);
    return 1;
}

}  // namespace

int CGeomSide::GetConeTBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    return coneBound(m_poly, edgeIndex(szEdge), 2, poly);
}

int CGeomSide::GetConeBBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    return coneBound(m_poly, edgeIndex(szEdge), 3, poly);
}

int CGeomSide::GetTriangleTBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    // Rows are in edge number order: lef, rig, top, bot. This triangle has only a point at the
    // bottom, so bot is refused.
    static const int kEnds[4][2] = {{2, 0}, {1, 2}, {0, 1}, {-1, -1}};
    return triangleBound(m_poly, edgeIndex(szEdge), kEnds, poly);
}

int CGeomSide::GetTriangleBBound(const wchar_t* szEdge, CGeomPoly& poly) const
{
    // Here point 0 is at the top, so top is refused and rig becomes edge 0-1.
    static const int kEnds[4][2] = {{2, 0}, {0, 1}, {-1, -1}, {1, 2}};
    return triangleBound(m_poly, edgeIndex(szEdge), kEnds, poly);
}

// Appends triangles that together cover the outline once, each with exactly three points, as
// GetArea reads indices 0 to 2 untested. False means that the point count does not suit the type
// or the triangulation failed; a fan or cone of fewer than three points returns true with no
// triangles.
bool CGeomSide::areaTriangles(AcObjArray<CGeomPoly>& aTriangles) const
{
    const CGeomPoly& p = m_poly;
    const int n = p.length();
    switch (m_nSideType) {
        case kSideFlat:
        case kSideQuad:
            if (n != 4) return false;
            aTriangles.append(triangle(p[0], p[1], p[2]));
            aTriangles.append(triangle(p[0], p[2], p[3]));
            return true;
        case kSideFan:
        case kSideConeTop:
        case kSideConeBottom:
            for (int k = 1; k + 1 < n; ++k) aTriangles.append(triangle(p[0], p[k], p[k + 1]));
            return true;
        case kSideStrip:
        case kSideSleeve:
        case kSideCylinder:
            if (n % 2 != 0 || n / 2 < 2) return false;
            // Six points give 0-1-5, 1-4-5, 1-2-4 and 2-3-4, the same cut that PrepareDrawSides
            // makes for a sleeve.
            for (int k = 1; k < n / 2; ++k) {
                aTriangles.append(triangle(p[k - 1], p[k], p[n - k]));
                aTriangles.append(triangle(p[k], p[n - 1 - k], p[n - k]));
            }
            return true;
        case kSideTriangleTop:
        case kSideTriangleBottom:
            if (n != 3) return false;
            aTriangles.append(triangle(p[0], p[1], p[2]));
            return true;
        case kSidePolygon: {
            AcObjArray<CGeomPoly> aFound;
            if (!p.Triangulate(aFound)) return false;
            for (int t = 0; t < aFound.length(); ++t) {
                if (aFound[t].length() == 3) aTriangles.append(aFound[t]);
            }
            return true;
        }
        default:
            return false;
    }
}

// Heron areas carry no sign, so overlapping triangles would add up instead of cancelling. A result
// of 0 also stands for an outline that could not be cut.
double CGeomSide::GetArea() const
{
    AcObjArray<CGeomPoly> aTriangles;
    if (!areaTriangles(aTriangles)) return 0.0;
    double fArea = 0.0;
    for (int t = 0; t < aTriangles.length(); ++t)
        fArea += heronArea(aTriangles[t][0], aTriangles[t][1], aTriangles[t][2]);
    return fArea;
}

int CGeomSide::intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const
{
    const CGeomPoly& p = m_poly;
    const int n = p.length();
    std::vector<std::pair<int, int>> lines;
    auto closedOutline = [&] {
        // The modulo adds the closing segment from the last point back to point 0.
        for (int i = 0; i < n; ++i) lines.emplace_back(i, (i + 1) % n);
    };
    const bool bRails = n >= 4 && n % 2 == 0;
    switch (m_nSideType) {
        case kSideFlat:
        case kSideFan:
        case kSidePolygon:
            if (n > 2) closedOutline();
            break;
        case kSideTriangleTop:
        case kSideTriangleBottom:
            // Only a triangle has the three sides to test.
            if (n == 3) closedOutline();
            break;
        case kSideConeTop:
        case kSideConeBottom:
            if (n < 3) break;
            closedOutline();
            // Lines from the apex to points 1 and n - 1 are already part of the outline, so only
            // the points between them are joined; with six points these are 2, 3 and 4.
            for (int i = 2; i < n - 1; ++i) lines.emplace_back(0, i);
            break;
        case kSideStrip:
        case kSideCylinder:
        case kSideSleeve:
            if (!bRails) break;
            closedOutline();
            for (int i = 2; i < n / 2 - 1; ++i) {
                lines.emplace_back(i, n - 1 - i);
                if (m_nSideType == kSideSleeve) lines.emplace_back(i, n - i);
            }
            break;
        default:
            break;
    }

    const double& tol = CGeomFunc3d::g_fTolerance;
    for (const auto& line : lines) {
        const CGeomPoint3d& a = p[line.first];
        const CGeomPoint3d& b = p[line.second];
        CGeomPoint3d hit;
        // The line runs on past a and b, so the plane may meet it outside them. With a at 0, b at
        // 10 and a hit at 4, the two vectors point opposite ways and the angle is pi; a hit at 12
        // sees both points on the same side, gives angle 0 and is dropped.
        if (!plane.intersectWith(CGeomLine3d(a, b), hit, tol)) continue;
        // Strictly between the two points: seen from the hit they lie in opposite directions.
        if (!GeomConst::nearZero((hit - a).angleTo(hit - b) - GeomConst::kPi)) continue;
        // The search covers points that were in the array before the call, so one array can gather
        // hits from several panels without repeats.
        bool bKnown = false;
        for (int k = 0; k < aPoints.length() && !bKnown; ++k) bKnown = same(aPoints[k], hit);
        if (!bKnown) aPoints.append(hit);
    }
    return 0;
}

// Cuts the outline into triangles and tests the line against each. The line extends both ways from
// pt, so hits behind it count too. pOut needs room for two points; a null pointer or a direction
// of almost no length returns 0.
int CGeomSide::intersectWith(const CGeomPoint3d& pt, const CGeomVector3d& vDir, CGeomPoint3d* pOut) const
{
    if (!pOut || vDir.length() < kFixedEps) return 0;
    const CGeomPoly& p = m_poly;
    const int n = p.length();
    auto rail = [&](bool bA, int k) -> const CGeomPoint3d& { return bA ? p[k] : p[n - 1 - k]; };
    AcObjArray<CGeomPoly> aTriangles;
    const bool bRails = n >= 4 && n % 2 == 0;
    switch (m_nSideType) {
        case kSideFlat:
        case kSideFan:
        case kSideConeTop:
        case kSideConeBottom:
        case kSidePolygon:
            for (int j = 1; j + 1 < n; ++j) aTriangles.append(triangle(p[0], p[j], p[j + 1]));
            break;
        case kSideStrip:
        case kSideCylinder:
        case kSideQuad:
            if (!bRails) break;
            // Each quadrilateral is halved from its rail A start to its rail B end: six points
            // give 0-1-4 with 0-4-5, then 1-2-3 with 1-3-4.
            for (int d = 0; d < (n - 2) / 2; ++d) {
                aTriangles.append(triangle(rail(true, d), rail(true, d + 1), rail(false, d + 1)));
                aTriangles.append(triangle(rail(true, d), rail(false, d + 1), rail(false, d)));
            }
            break;
        case kSideSleeve:
            if (!bRails) break;
            for (int j = 0; j + 2 < n; ++j) {
                const int f = j / 2;
                if (j % 2 == 0)
                    aTriangles.append(triangle(rail(true, f), rail(true, f + 1), rail(false, f)));
                else
                    aTriangles.append(triangle(rail(true, f + 1), rail(false, f + 1), rail(false, f)));
            }
            break;
        case kSideTriangleTop:
        case kSideTriangleBottom:
            // Only a triangle is read; any other count has no piece to hit.
            if (n == 3) aTriangles.append(triangle(p[0], p[1], p[2]));
            break;
        default:
            break;
    }

    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomLine3d line(pt, vDir);
    const bool bOneTriangle = m_nSideType == kSideTriangleTop || m_nSideType == kSideTriangleBottom;
    int nCount = 0;
    for (int t = 0; t < aTriangles.length(); ++t) {
        const CGeomPoly& tri = aTriangles[t];
        // The same corners are tested twice, with point 0 and then point 1 leading, and both tests
        // have to report a hit. The point from the second test is the one kept.
        CGeomPoint3d hit1, hit;
        if (!CGeomPlaneBnd(tri[0], tri[1], tri[2]).intersectWith(line, hit1, tol) ||
            !CGeomPlaneBnd(tri[1], tri[0], tri[2]).intersectWith(line, hit, tol))
            continue;
        if (bOneTriangle || nCount == 0) {
            pOut[0] = hit;
            nCount = 1;
            continue;
        }
        // Take pt at 0 on the line and the kept hit at 4. A new hit at 3 has d = 3 and e = 1 and
        // replaces it; one at -3 has d = 3 and e = 7, is nearer to pt than to the kept hit, and
        // becomes the second point, which ends the search. A hit on an edge shared by two
        // triangles comes back with e = 0 and is not counted again.
        const double l = pOut[0].distanceTo(pt);
        const double d = hit.distanceTo(pt);
        const double e = hit.distanceTo(pOut[0]);
        if (d >= e && l > d) {
            pOut[0] = hit;
        } else if (d < e) {
            pOut[1] = hit;
            return 2;
        }
    }
    return nCount;
}

// Moving the finished draw sides along with the outline saves a rebuild and keeps what was added
// to them. The holes have to follow as well, or the next PrepareDrawSides would cut them at the
// old place.
void CGeomSide::transformBy(const CGeomMatrix3d& m)
{
    m_poly.transformBy(m);
    for (int i = 0; i < m_aDrawSides.length(); ++i) m_aDrawSides[i].transformBy(m);
    for (int i = 0; i < m_aHoles.length(); ++i) {
        m_aHoles[i].m_ptCentre.transformBy(m);
        m_aHoles[i].m_vDir1.transformBy(m);
        m_aHoles[i].m_vDir2.transformBy(m);
    }
}
