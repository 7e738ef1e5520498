#include "GeomCutset.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomLineSeg3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

namespace {

// The vertical plane through the line; its positive side is left of the line seen from above.
CGeomPlane cuttingPlane(const CGeomLine3d& line)
{
    CGeomVector3d dir = line.direction();
    dir.normalize(CGeomFunc3d::g_fTolerance);
    return CGeomPlane(line.m_ptStart, CGeomVector3d::kZAxis.crossProduct(dir));
}

// Cuts every item of the contour as its chord. An item crossed strictly inside becomes two lines
// meeting at the crossing; every crossing found is passed to onCross with whether it split.
template <class F>
void splitContour(CGeomCut& cut, const CGeomPlane& plane, F onCross)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    for (int i = 0; i < cut.length(); ++i) {
        const CGeomPoint3d ptStart = cut[i]->GetStart();
        const CGeomPoint3d ptFinish = cut[i]->GetFinish();
        CGeomPoint3d pt;
        if (!CGeomLineSeg3d(ptStart, ptFinish).intersectWith(plane, pt, tol)) continue;
        const bool bSplit = !pt.isEqualTo(ptStart, tol) && !pt.isEqualTo(ptFinish, tol);
        onCross(pt, bSplit);
        if (!bSplit) continue;
        cut.removeAt(i);
        cut.insertAt(i, new CGeomLine(pt, ptFinish));
        cut.insertAt(i, new CGeomLine(ptStart, pt));
        ++i;  // past both pieces
    }
}

bool onPositiveSide(const CGeomPlane& plane, const CGeomLine* pItem)
{
    return plane.signedDistanceTo(pItem->GetMidPoint()) > 0.0;
}

}  // namespace

CGeomCutset::CGeomCutset() {}

CGeomCutset::CGeomCutset(const CGeomCutset& other) : m_cut(other.m_cut), m_aHoles(other.m_aHoles) {}

CGeomCutset& CGeomCutset::operator=(const CGeomCutset& other)
{
    if (&other != this) {
        m_cut = other.m_cut;
        m_aHoles = other.m_aHoles;
    }
    return *this;
}

CGeomCutset::~CGeomCutset() {}

int CGeomCutset::Open(IGeomFiler* pFiler)
{
    m_aHoles.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion != 0) return 0;
    if (!m_cut.Open(pFiler)) return 0;
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // One hole at a time: the count is not trusted to size anything.
    for (int i = 0; i < nCount; ++i) {
        m_aHoles.append(CGeomCut());
        if (!m_aHoles[m_aHoles.length() - 1].Open(pFiler)) return 0;
    }
    return 1;
}

int CGeomCutset::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion)) return 0;
    if (!m_cut.Save(pFiler)) return 0;
    // The count is a short: a region cannot file more holes than it holds.
    if (m_aHoles.length() > 32767) return 0;
    const short nCount = static_cast<short>(m_aHoles.length());
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        if (!m_aHoles[i].Save(pFiler)) return 0;
    }
    return 1;
}

void CGeomCutset::transformBy(const CGeomMatrix3d& mat)
{
    m_cut.transformBy(mat);
    for (int i = 0; i < m_aHoles.length(); ++i) m_aHoles[i].transformBy(mat);
}

void CGeomCutset::clear()
{
    m_cut.clear();
    m_aHoles.setLogicalLength(0);
}

void CGeomCutset::FromPoints(const AcMemArray<CGeomPoint3d>& aOuter,
                             const AcObjArray<AcMemArray<CGeomPoint3d>>& aHoles)
{
    m_cut.FromPoints(aOuter);
    AcObjArray<CGeomCut> aNew;
    for (int i = 0; i < aHoles.length(); ++i) {
        aNew.append(CGeomCut());
        aNew[i].FromPoints(aHoles[i]);
    }
    m_aHoles = aNew;
}

void CGeomCutset::ToPoints(AcMemArray<CGeomPoint3d>& aOuter,
                           AcObjArray<AcMemArray<CGeomPoint3d>>& aHoles) const
{
    m_cut.ToPoints(aOuter);
    aHoles.setLogicalLength(0);
    for (int i = 0; i < m_aHoles.length(); ++i) {
        aHoles.append(AcMemArray<CGeomPoint3d>());
        m_aHoles[i].ToPoints(aHoles[i]);
    }
}

int CGeomCutset::GetTileLines(const CGeomLine3d& line, AcMemArray<CGeomLine*>& aLines) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomPlane plane = cuttingPlane(line);
    const CGeomPoint3d& ptFrom = line.m_ptStart;
    AcMemArray<CGeomPoint3d> aAll;
    auto collect = [&](const CGeomCut& contour) {
        CGeomCut work(contour);
        AcMemArray<CGeomPoint3d> aCross;
        splitContour(work, plane, [&](const CGeomPoint3d& pt, bool) { aCross.append(pt); });
        for (int i = aCross.length() - 1; i >= 1; --i) {
            for (int k = 0; k < i; ++k) {
                if (aCross[i].isEqualTo(aCross[k], tol)) {
                    aCross.removeAt(i);
                    break;
                }
            }
        }
        // An odd count is a touching crossing: the contour adds nothing.
        if (aCross.length() == 0 || aCross.length() % 2 != 0) return;
        for (int i = 0; i < aCross.length(); ++i) {
            const double d = ptFrom.distanceTo(aCross[i]);
            int k = 0;
            while (k < aAll.length() && !(ptFrom.distanceTo(aAll[k]) > d)) ++k;
            aAll.insertAt(k, aCross[i]);
        }
    };
    collect(m_cut);
    for (int i = 0; i < m_aHoles.length(); ++i) collect(m_aHoles[i]);
    if (aAll.length() < 2) return 0;
    for (int k = 0; 2 * k + 1 < aAll.length(); ++k)
        aLines.append(new CGeomLine(aAll[2 * k], aAll[2 * k + 1]));
    return 1;
}

int CGeomCutset::Segment(const CGeomLine3d& line, AcObjArray<CGeomCutset>& aPositive,
                         AcObjArray<CGeomCutset>& aOther) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    aPositive.setPhysicalLength(0);
    aOther.setPhysicalLength(0);
    const CGeomPlane plane = cuttingPlane(line);
    const CGeomPoint3d& ptFrom = line.m_ptStart;

    // Crossings of split items only, ordered along the line, each distance once.
    AcMemArray<CGeomPoint3d> aCross;
    auto record = [&](const CGeomPoint3d& pt, bool bSplit) {
        if (!bSplit) return;
        const double d = ptFrom.distanceTo(pt);
        int k = 0;
        for (; k < aCross.length(); ++k) {
            const double e = ptFrom.distanceTo(aCross[k]) - d;
            if (GeomConst::nearZero(e)) return;
            if (e > 0.0) break;
        }
        aCross.insertAt(k, pt);
    };
    CGeomCut outer(m_cut);
    AcObjArray<CGeomCut> holes(m_aHoles);
    splitContour(outer, plane, record);
    for (int i = 0; i < holes.length(); ++i) splitContour(holes[i], plane, record);
    if (aCross.length() == 0) return 0;

    auto findCross = [&](const CGeomPoint3d& pt) -> int {
        for (int k = 0; k < aCross.length(); ++k) {
            if (aCross[k].isEqualTo(pt, tol)) return k;
        }
        return -1;
    };
    // Takes out of the contour the first item on the side that continues the chain: one that
    // starts at its end, else one that finishes at its start.
    auto takeFrom = [&](CGeomCut& contour, bool bPositive, const CGeomPoint3d& pt,
                        bool bByStart) -> CGeomLine* {
        for (int k = 0; k < contour.length(); ++k) {
            const CGeomLine* pItem = contour[k];
            if (onPositiveSide(plane, pItem) != bPositive) continue;
            const CGeomPoint3d ptEnd = bByStart ? pItem->GetStart() : pItem->GetFinish();
            if (ptEnd.isEqualTo(pt, tol)) return contour.extractAt(k);
        }
        return nullptr;
    };
    auto takeAny = [&](bool bPositive, const CGeomPoint3d& pt, bool bByStart) -> CGeomLine* {
        CGeomLine* pItem = takeFrom(outer, bPositive, pt, bByStart);
        for (int i = 0; pItem == nullptr && i < holes.length(); ++i)
            pItem = takeFrom(holes[i], bPositive, pt, bByStart);
        return pItem;
    };

    while (outer.length() > 0) {
        CGeomCut chain;
        chain.append(outer.extractAt(0));
        const bool bPositive = onPositiveSide(plane, chain[0]);
        bool bClosed = true;
        while (!chain.isClosed()) {
            const CGeomPoint3d ptF = chain.first()->GetStart();
            const CGeomPoint3d ptE = chain.last()->GetFinish();
            if (CGeomLine* pItem = takeAny(bPositive, ptE, true)) {
                chain.append(pItem);
                continue;
            }
            if (CGeomLine* pItem = takeAny(bPositive, ptF, false)) {
                chain.insertAt(0, pItem);
                continue;
            }
            // Closed along the cutting line, to the neighbouring crossing.
            const int k = findCross(ptE);
            const int nPartner = k < 0 ? -1 : (bPositive ? k - 1 : k + 1);
            if (k < 0 || nPartner < 0 || nPartner >= aCross.length() ||
                aCross[nPartner].isEqualTo(ptE, tol)) {
                bClosed = false;
                break;
            }
            chain.append(new CGeomLine(ptE, aCross[nPartner]));
        }
        if (!bClosed) continue;  // the abandoned chain deletes its items
        CGeomCutset piece;
        piece.m_cut = chain;
        (bPositive ? aPositive : aOther).append(piece);
    }

    if (aPositive.length() == 0 || aOther.length() == 0) return 0;

    // Holes the plane did not cross go to the piece that holds them.
    for (int i = holes.length() - 1; i >= 0; --i) {
        const CGeomCut& hole = holes[i];
        if (hole.length() == 0) continue;
        CGeomVector3d vSum;
        for (int k = 0; k < hole.length(); ++k) vSum += hole[k]->GetMidPoint().asVector();
        // At the region's own height, so that the test against the pieces' outlines holds
        // for a region above z = 0 as well.
        const CGeomPoint3d ptCentre = CGeomPoint3d::kOrigin + vSum / hole.length();
        AcObjArray<CGeomCutset>& aSide = plane.signedDistanceTo(ptCentre) > 0.0 ? aPositive : aOther;
        for (int k = 0; k < aSide.length(); ++k) {
            AcMemArray<CGeomPoint3d> aPoints;
            aSide[k].m_cut.ToPoints(aPoints);
            if (CGeomFunc3d::is_inside(aPoints.asArrayPtr(), aPoints.length(), CGeomVector3d::kZAxis,
                                       ptCentre, 0)) {
                aSide[k].m_aHoles.append(hole);
                break;
            }
        }
    }
    return 1;
}
