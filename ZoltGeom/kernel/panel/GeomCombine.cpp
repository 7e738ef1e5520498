#include "GeomCombine.h"

#include "GeomDrawSide.h"
#include "GeomFunc3d.h"

namespace {

void removeRange(AcObjArray<CGeomBound>& a, int nFrom, int nTo)
{
    for (int i = nFrom; i <= nTo; ++i) a.removeAt(nFrom);
}

// Bounds that enclose a region of their own, cut off by a pinch, become hole outlines: a pair of
// bounds that run back over each other splits off the run between them for the next round.
void holesFromEnclosed(AcObjArray<CGeomBound>& aEnclosed, AcObjArray<CGeomPoly>& aLoops)
{
    while (!aEnclosed.isEmpty()) {
        const int d = aEnclosed.length();
        int u = 0, v = -1;
        for (; u < d - 1 && v < 0; ++u) {
            for (int w = u + 1; w < d && v < 0; ++w) {
                if (aEnclosed[u].CanCombine(&aEnclosed[w])) v = w;
            }
        }
        CGeomPoly hole;
        if (v < 0) {
            for (int b = 0; b < d; ++b) hole.AddBound(aEnclosed[b], 0);
            aEnclosed.setPhysicalLength(0);
        } else {
            --u;
            for (int b = 0; b < u; ++b) hole.AddBound(aEnclosed[b], 0);
            for (int b = v + 1; b < d; ++b) hole.AddBound(aEnclosed[b], 0);
            removeRange(aEnclosed, v, d - 1);
            removeRange(aEnclosed, 0, u);
        }
        aLoops.append(hole);
    }
}

}  // namespace

CGeomCombine::CGeomCombine() {}

CGeomCombine::CGeomCombine(const CGeomDrawSide& side)
{
    *this = side;
}

CGeomCombine::~CGeomCombine() {}

CGeomCombine& CGeomCombine::operator=(const CGeomDrawSide& side)
{
    m_aBounds.setPhysicalLength(0);
    m_aHoles.setPhysicalLength(0);
    side.GetCombineBounds(m_aBounds);
    side.GetCombineHoles(m_aHoles);
    m_vNormal = side.m_vNormal;
    return *this;
}

void CGeomCombine::AddBound(const CGeomBound& bound)
{
    m_aBounds.append(bound);
}

void CGeomCombine::AddHole(const CGeomPoly& poly)
{
    m_aHoles.append(CGeomBound(poly));
}

int CGeomCombine::DelBound(int i)
{
    if (i < 0 || i >= m_aBounds.length()) return 0;
    m_aBounds.removeAt(i);
    return 1;
}

void CGeomCombine::Clear()
{
    m_aBounds.setPhysicalLength(0);
    m_aHoles.setPhysicalLength(0);
    m_vNormal = CGeomVector3d::kZero;
}

int CGeomCombine::AddCombine(CGeomCombine& other)
{
    if (&other == this) {
        CGeomCombine copy(other);
        return AddCombine(copy);
    }
    if (m_aBounds.isEmpty()) {
        *this = other;
        return 1;
    }
    if (!m_vNormal.isEqualTo(other.m_vNormal, CGeomFunc3d::g_fTolerance)) return 0;

    // The shared edge: a bound of each running between the same two points in opposite directions.
    AcObjArray<CGeomPoly> aLoops;
    int i = 0, j = 0;
    bool bFound = false;
    for (i = 0; i < m_aBounds.length() && !bFound; ++i) {
        for (j = 0; j < other.m_aBounds.length() && !bFound; ++j) {
            AcObjArray<CGeomPoly> aFresh;
            if (m_aBounds[i].CanCombine(&other.m_aBounds[j], aFresh)) {
                aLoops = aFresh;
                bFound = true;
            }
        }
    }
    if (!bFound) return 0;
    --i;
    --j;

    // The other's outline, from the bound after the shared one round to the one before, takes the
    // shared bound's place.
    const int nOther = other.m_aBounds.length();
    m_aBounds.removeAt(i);
    for (int s = 1; s < nOther; ++s) m_aBounds.insertAt(i + s - 1, other.m_aBounds[(j + s) % nOther]);
    const int k = i + nOther - 1;
    const int c = m_aBounds.length();

    // Where the outline now touches itself, the run between the two touching bounds is enclosed.
    AcObjArray<CGeomBound> aEnclosed;
    bool bPinched = false;
    for (int l = i; l < k && !bPinched; ++l) {
        for (int m = k; m <= i + c - 1 && !bPinched; ++m) {
            const int mm = m % c;
            if (!m_aBounds[mm].CanCombine(&m_aBounds[l], aLoops)) continue;
            bPinched = true;
            for (int e = l + 1; e < m; ++e) aEnclosed.append(m_aBounds[e % c]);
            while (aEnclosed.length() > 1 && aEnclosed[0].CanCombine(&aEnclosed[aEnclosed.length() - 1])) {
                aEnclosed.removeAt(aEnclosed.length() - 1);
                aEnclosed.removeAt(0);
            }
            if (mm > l) {
                removeRange(m_aBounds, l, mm);
            } else {
                removeRange(m_aBounds, l, c - 1);
                removeRange(m_aBounds, 0, mm);
            }
            if (m_aBounds.isEmpty()) {
                m_aBounds = aEnclosed;
                aEnclosed.setPhysicalLength(0);
            }
        }
    }
    holesFromEnclosed(aEnclosed, aLoops);

    for (int h = 0; h < aLoops.length(); ++h) m_aHoles.append(CGeomBound(aLoops[h]));
    for (int h = 0; h < other.m_aHoles.length(); ++h) m_aHoles.append(other.m_aHoles[h]);
    return 1;
}

int CGeomCombine::ContinueBounds()
{
    if (m_aBounds.isEmpty()) return 0;
    int nAbsorbed = 0;
    for (int i = 0; i < m_aBounds.length() && m_aBounds.length() > 1;) {
        const int nNext = (i + 1) % m_aBounds.length();
        if (!m_aBounds[i].Continue3dLine(m_aBounds[nNext])) {
            ++i;
            continue;
        }
        m_aBounds.removeAt(nNext);
        // Absorbing the first bound moves this one down by one.
        if (nNext < i) --i;
        ++nAbsorbed;
    }
    return nAbsorbed > 0 ? 1 : 0;
}

namespace {

// Merges combines until no pair merges; the last combine absorbs none of the others.
void mergePass(AcObjArray<CGeomCombine>& a)
{
    int n = a.length();
    for (int j = 0; j < n - 1;) {
        bool bMerged = false;
        for (int k = 0; k < n && !bMerged; ++k) {
            if (k == j || !a[j].AddCombine(a[k])) continue;
            a.removeAt(k);
            --n;
            bMerged = true;
        }
        j = bMerged ? 0 : j + 1;
    }
}

}  // namespace

void CGeomCombine::MakeCombines(const AcObjArray<CGeomDrawSide>& aSides, AcObjArray<CGeomCombine>& aCombines)
{
    for (int i = 0; i < aSides.length(); ++i) {
        if (aSides[i].m_bInUse) aCombines.append(CGeomCombine(aSides[i]));
    }
    mergePass(aCombines);
    bool bContinued = false;
    for (int i = 0; i < aCombines.length(); ++i) {
        if (aCombines[i].ContinueBounds()) bContinued = true;
    }
    if (bContinued) mergePass(aCombines);
}
