/*
 * Cleans up the line pieces of one display record, moves them to world coordinates and files them.
 * CreateViewportLines first combines the pieces in eye space and then applies the matrix.
 * Combining works on two parallel lists, the stored pieces and their projections on the view
 * plane: the tests read the projections, and each change is made to both.
 */
#include "GeomViewSet.h"

#include "GeomFilerField.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

#include <climits>

namespace {

typedef AcTwoObject<CGeomPoint3d> Pair;

bool same(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.isEqualTo(b, CGeomFunc3d::g_fTolerance);
}

CGeomVector3d dir(const Pair& p)
{
    return p.second - p.first;
}

bool parallel(const Pair& a, const Pair& b)
{
    return dir(a).isParallelTo(dir(b), CGeomFunc3d::g_fTolerance);
}

// Both lists lose pair k together, so that indices keep naming the same piece in each.
void removeBoth(CGeomPointPairs& aLines, CGeomPointPairs& aProj, int k)
{
    aLines.removeAt(k);
    aProj.removeAt(k);
}

// Direction does not matter: (0,0)-(4,0) and (4,0)-(0,0) are duplicates.
bool isDuplicate(const Pair& k, const Pair& j)
{
    return (same(k.first, j.first) && same(k.second, j.second)) ||
           (same(k.first, j.second) && same(k.second, j.first));
}

// Pair j takes over the far end of pair k when k continues it in either direction; false when k
// does not continue j.
bool joinInto(CGeomPointPairs& aLines, CGeomPointPairs& aProj, int j, int k)
{
    // Ends are compared on the projections, but the stored piece takes over the stored end of the
    // other, with its own depth.
    const Pair& pk = aProj[k];
    const Pair& pj = aProj[j];
    // The caller has already found the two parallel, so not the same way means opposite ways. The
    // branches accept only pieces that lie on both sides of the shared end: 0-4 with 4-9, or with
    // 9-4, becomes 0-9. For 0-4 with 0-9 none applies, and the pair is left to the overlap pass.
    const bool bSameWay = dir(pk).isCodirectionalTo(dir(pj), CGeomFunc3d::g_fTolerance);
    if (!bSameWay && same(pk.first, pj.first)) {
        aLines[j].first = aLines[k].second;
        aProj[j].first = aProj[k].second;
    } else if (!bSameWay && same(pk.second, pj.second)) {
        aLines[j].second = aLines[k].first;
        aProj[j].second = aProj[k].first;
    } else if (bSameWay && same(pk.first, pj.second)) {
        aLines[j].second = aLines[k].second;
        aProj[j].second = aProj[k].second;
    } else if (bSameWay && same(pk.second, pj.first)) {
        aLines[j].first = aLines[k].first;
        aProj[j].first = aProj[k].first;
    } else {
        return false;
    }
    return true;
}

bool sharesEnd(const Pair& k, const Pair& j)
{
    return same(k.first, j.second) || same(k.second, j.first) || same(k.first, j.first) ||
           same(k.second, j.second);
}

}  // namespace

CGeomViewSet::CGeomViewSet() {}

CGeomViewSet::CGeomViewSet(const CGeomViewSet& other) : CGeomLayerParam(other), m_aLines(other.m_aLines) {}

CGeomViewSet::CGeomViewSet(const CGeomLayerParam& record) : CGeomLayerParam(record) {}

CGeomViewSet::~CGeomViewSet() {}

CGeomViewSet& CGeomViewSet::operator=(const CGeomViewSet& other)
{
    CGeomLayerParam::operator=(other);
    m_aLines = other.m_aLines;  // the array ignores assignment to itself
    return *this;
}

CGeomViewSet& CGeomViewSet::operator=(const CGeomLayerParam& record)
{
    CGeomLayerParam::operator=(record);
    return *this;
}

int CGeomViewSet::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // Cleared before the version is judged, so an unknown version leaves no lines while the record
    // fields stay as they were.
    m_aLines.setPhysicalLength(0);
    if (nVersion != 0) return 0;
    if (!CGeomLayerParam::Open(pFiler)) return 0;
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        Pair pair;
        // A pair joins the list only when both points were read, so a failure keeps whole pairs
        // only.
        if (!pFiler->get(&pair.first) || !pFiler->get(&pair.second)) return 0;
        m_aLines.append(pair);
    }
    return 1;
}

int CGeomViewSet::Save(IGeomFiler* pFiler) const
{
    // Tested before anything is written: 32767 pairs are filed, 32768 return 0 with no output.
    if (m_aLines.length() > SHRT_MAX) return 0;
    if (!GeomSetByte(pFiler, 0) || !CGeomLayerParam::Save(pFiler)) return 0;
    if (!GeomSetShort(pFiler, m_aLines.length())) return 0;
    for (int i = 0; i < m_aLines.length(); ++i) {
        if (!pFiler->set(m_aLines[i].first) || !pFiler->set(m_aLines[i].second)) return 0;
    }
    return 1;
}

int CGeomViewSet::CombineLinesOnPlane(CGeomPoint3d ptOrigin, CGeomVector3d vNormal)
{
    const CGeomPlane plane(ptOrigin, vNormal);
    CGeomPointPairs aProj;
    for (int i = 0; i < m_aLines.length(); ++i)
        aProj.append(Pair(m_aLines[i].first.orthoProject(plane), m_aLines[i].second.orthoProject(plane)));

    // The passes run from the end because removing k then shifts only pieces already handled. Of
    // two duplicates the earlier stays with its own depth: pieces at z = 1 and z = 7 that project
    // alike leave the one with the lower index.
    for (int k = aProj.length() - 1; k >= 1; --k) {
        for (int j = k - 1; j >= 0; --j) {
            if (isDuplicate(aProj[k], aProj[j])) {
                removeBoth(m_aLines, aProj, k);
                break;
            }
        }
    }

    // Chains close up step by step: with 0-2, 2-5 and 5-9, the last joins the second to 2-9, which
    // then joins the first to 0-9.
    for (int k = aProj.length() - 1; k >= 1; --k) {
        for (int j = k - 1; j >= 0; --j) {
            if (parallel(aProj[k], aProj[j]) && joinInto(m_aLines, aProj, j, k)) {
                removeBoth(m_aLines, aProj, k);
                break;
            }
        }
    }

    for (int k = aProj.length() - 1; k >= 1; --k) {
        for (int j = k - 1; j >= 0; --j) {
            if (!parallel(aProj[k], aProj[j]) || !sharesEnd(aProj[k], aProj[j])) continue;
            // Lengths are measured as seen on the plane, and a tie drops k. When j goes instead,
            // piece k moves down to k - 1, where the next round tests it against the remaining
            // pieces.
            const bool bDropK = dir(aProj[k]).length() <= dir(aProj[j]).length();
            removeBoth(m_aLines, aProj, bDropK ? k : j);
            break;
        }
    }
    return 1;
}

int CGeomViewSet::CreateViewportLines(const CGeomMatrix3d& m)
{
    // This must come before the transform: z = 0 is the view plane only while the pieces are in
    // eye space.
    CombineLinesOnPlane(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis);
    transformBy(m);
    return 1;
}

int CGeomViewSet::CreateViewportLines(const CGeomMatrix3d& m, const CGeomPointPairs& aPairs)
{
    m_aLines = aPairs;
    return CreateViewportLines(m);
}

void CGeomViewSet::transformBy(const CGeomMatrix3d& m)
{
    for (int i = 0; i < m_aLines.length(); ++i) {
        m_aLines[i].first.transformBy(m);
        m_aLines[i].second.transformBy(m);
    }
}
