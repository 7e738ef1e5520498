#include "GeomViewShell.h"

#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomMatrix3d.h"
#include "GeomRay3d.h"
#include "GeomShell.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

typedef AcTwoObject<CGeomPoint3d> Pair;

// One cover as the hiding tests use it: its test plane through its first three points, its
// polygon and that polygon's shadow on z = 0.
struct TestCover
{
    CGeomPlane plane;
    CGeomVector3d normal;
    const AcMemArray<CGeomPoint3d>* pPolygon;
    std::vector<CGeomPoint3d> shadow;
    // The shadow's box, widened by what the inside test takes for the boundary: a point or piece
    // whose own box misses it can neither cross nor lie under the cover, so most pieces skip most
    // covers at once.
    double minX, minY, maxX, maxY;

    bool missesBox(double x0, double y0, double x1, double y1) const
    {
        return x1 < minX || x0 > maxX || y1 < minY || y0 > maxY;
    }
    bool missesBox(const CGeomPoint3d& a, const CGeomPoint3d& b) const
    {
        return missesBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }

    bool isInside(const CGeomPoint3d& pt) const
    {
        return CGeomFunc3d::is_inside(pPolygon->asArrayPtr(), pPolygon->length(), normal, pt, 0) != 0;
    }

    // The ray from the point along +z meets the cover somewhere else than at the point itself.
    bool covers(const CGeomPoint3d& pt) const
    {
        const double& tol = CGeomFunc3d::g_fTolerance;
        if (missesBox(pt, pt)) return false;
        CGeomPoint3d hit;
        return plane.intersectWith(CGeomRay3d(pt, CGeomVector3d::kZAxis), hit, tol) &&
               !hit.isEqualTo(pt, tol) && isInside(hit);
    }

    // On the test plane, within the polygon (its boundary included).
    bool holds(const CGeomPoint3d& pt) const
    {
        return plane.isOn(pt, CGeomFunc3d::g_fTolerance) && isInside(pt);
    }
};

std::vector<TestCover> prepare(const AcObjArray<CGeomCover>& aCovers)
{
    std::vector<TestCover> out;
    for (int j = 0; j < aCovers.length(); ++j) {
        const AcMemArray<CGeomPoint3d>& aPoints = aCovers[j].m_aPoints;
        if (aPoints.length() <= 2) continue;
        TestCover cover;
        cover.plane = CGeomPlane(aPoints[0], aPoints[1], aPoints[2]);
        cover.normal = cover.plane.normal();
        cover.pPolygon = &aPoints;
        CGeomPoint3d ptMin = aPoints[0], ptMax = aPoints[0];
        for (int m = 0; m < aPoints.length(); ++m) {
            cover.shadow.push_back(CGeomPoint3d(aPoints[m].x, aPoints[m].y, 0.0));
            ptMin.setToMin(aPoints[m]);
            ptMax.setToMax(aPoints[m]);
        }
        // The inside test takes a point for one on a side of length L when the detour through it
        // is shorter than the tolerance: up to sqrt(tol * L / 2) off the side.
        const double& tol = CGeomFunc3d::g_fTolerance;
        const double margin = tol + std::sqrt(tol * ptMin.distanceTo(ptMax));
        cover.minX = ptMin.x - margin;
        cover.minY = ptMin.y - margin;
        cover.maxX = ptMax.x + margin;
        cover.maxY = ptMax.y + margin;
        out.push_back(cover);
    }
    return out;
}

// Kept ordered by distance from the start: a new point goes before the first one farther away,
// so equal distances keep the order of insertion.
void insertByDistance(std::vector<CGeomPoint3d>& aSplits, const CGeomPoint3d& ptFrom, const CGeomPoint3d& pt)
{
    const double d = pt.distanceTo(ptFrom);
    auto it = aSplits.begin();
    while (it != aSplits.end() && !(it->distanceTo(ptFrom) > d)) ++it;
    aSplits.insert(it, pt);
}

std::vector<CGeomPoint3d> splitPoints(const std::vector<TestCover>& covers, const Pair& pair)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomPoint3d& P = pair.first;
    const CGeomPoint3d& Q = pair.second;
    const CGeomLineSeg3d seg(P, Q);
    std::vector<CGeomPoint3d> aSplits;
    std::vector<const TestCover*> near;
    for (const TestCover& cover : covers)
        if (!cover.missesBox(P, Q)) near.push_back(&cover);
    for (const TestCover* pCover : near) {
        const TestCover& cover = *pCover;
        CGeomPoint3d T;
        if (cover.plane.intersectWith(seg, T, tol) && cover.isInside(T)) insertByDistance(aSplits, P, T);
    }
    const CGeomLineSeg3d flat(CGeomPoint3d(P.x, P.y, 0.0), CGeomPoint3d(Q.x, Q.y, 0.0));
    for (const TestCover* pCover : near) {
        const TestCover& cover = *pCover;
        const size_t n = cover.shadow.size();
        for (size_t m = 0; m < n; ++m) {
            const CGeomLineSeg3d side(cover.shadow[m], cover.shadow[m + 1 < n ? m + 1 : 0]);
            CGeomPoint3d C, T;
            if (!flat.intersectWith(side, C, tol)) continue;
            if (CGeomLine3d(C, CGeomVector3d::kZAxis).intersectWith(seg, T, tol))
                insertByDistance(aSplits, P, T);
        }
    }
    return aSplits;
}

// A piece is hidden when both its ends are covered. A piece ending where it pierces a cover has
// that end on the cover itself, which the ray test never counts: within one cover, such an end
// counts as covered when the other end is covered by the same cover, or a segment passing through
// a wall would show through it. A piece lying in the cover's plane stays visible.
bool isHidden(const std::vector<TestCover>& covers, const Pair& piece)
{
    bool bCovered[2] = {false, false};
    const CGeomPoint3d* ends[2] = {&piece.first, &piece.second};
    for (const TestCover& cover : covers) {
        if (bCovered[0] && bCovered[1]) break;
        bool bByThis[2] = {false, false};
        for (int e = 0; e < 2; ++e) bByThis[e] = cover.covers(*ends[e]);
        for (int e = 0; e < 2; ++e) {
            if (bCovered[e]) continue;
            if (bByThis[e] || (bByThis[1 - e] && cover.holds(*ends[e]))) bCovered[e] = true;
        }
    }
    return bCovered[0] && bCovered[1];
}

}  // namespace

CGeomViewShell::CGeomViewShell() : m_nType(0) {}

CGeomViewShell::CGeomViewShell(const CGeomViewShell& other) : CGeomViewShell()
{
    *this = other;
}

CGeomViewShell& CGeomViewShell::operator=(const CGeomViewShell& other)
{
    m_nType = other.m_nType;
    m_aHideRecords = other.m_aHideRecords;  // the arrays ignore assignment to themselves
    m_aCovers = other.m_aCovers;
    m_aEyePoints = other.m_aEyePoints;
    return *this;
}

CGeomViewShell::~CGeomViewShell() {}

int CGeomViewShell::CreateViewShell(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                    CGeomShell& mesh)
{
    const CGeomMatrix3d eye =
        CGeomMatrix3d::alignCoordSys(ptOrigin, vUp.crossProduct(vNormal), vUp, vNormal, CGeomPoint3d::kOrigin,
                                     CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    m_aCovers.setPhysicalLength(0);
    m_aEyePoints.setPhysicalLength(0);
    mesh.getViewportEyeVerts(eye, m_aEyePoints);
    mesh.getViewportEyeCovers(eye, m_aEyePoints, m_aCovers);
    return 1;
}

const CGeomLayerParam* CGeomViewShell::FindHideRecord(_OBJECTTYPE nType) const
{
    for (int i = 0; i < m_aHideRecords.length(); ++i)
        if (m_aHideRecords[i].m_nType == static_cast<char>(nType)) return &m_aHideRecords[i];
    return nullptr;
}

int CGeomViewShell::HideLines(CGeomPointPairs& aVisible, CGeomPointPairs& aHidden) const
{
    const std::vector<TestCover> covers = prepare(m_aCovers);
    if (covers.empty()) return 1;
    const double& tol = CGeomFunc3d::g_fTolerance;
    int i = 0;
    while (i < aVisible.length()) {
        const Pair pair = aVisible[i];
        std::vector<CGeomPoint3d> ends = splitPoints(covers, pair);
        ends.insert(ends.begin(), pair.first);
        ends.push_back(pair.second);
        std::vector<Pair> pieces;
        for (size_t k = 0; k + 1 < ends.size(); ++k)
            if (!ends[k].isEqualTo(ends[k + 1], tol)) pieces.push_back(Pair(ends[k], ends[k + 1]));

        bool bAnyHidden = false;
        for (auto it = pieces.begin(); it != pieces.end();) {
            if (isHidden(covers, *it)) {
                aHidden.append(*it);
                it = pieces.erase(it);
                bAnyHidden = true;
            } else {
                ++it;
            }
        }
        if (!bAnyHidden) {
            ++i;
            continue;
        }
        aVisible.removeAt(i);
        for (const Pair& piece : pieces) aVisible.insertAt(i++, piece);
    }
    return 1;
}

int CGeomViewShell::HideTexts(AcObjArray<CGeomText>& aVisible, AcObjArray<CGeomText>& aHidden) const
{
    const std::vector<TestCover> covers = prepare(m_aCovers);
    if (covers.empty()) return 1;
    int i = 0;
    while (i < aVisible.length()) {
        const CGeomPoint3d& pt = aVisible[i].m_ptOrigin;
        bool bHidden = false;
        for (const TestCover& cover : covers) {
            if (cover.covers(pt)) {
                bHidden = true;
                break;
            }
        }
        if (!bHidden) {
            ++i;
            continue;
        }
        aHidden.append(aVisible[i]);
        aVisible.removeAt(i);
    }
    return 1;
}
