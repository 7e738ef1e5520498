/*
 * Manages an ordered list of owned lines and arcs and can fill it with ready-made wireframes:
 * arrow, cone, cylinder, grid and sphere. Each create method clears the wire first, then appends
 * new items, so shapes do not add up across calls. Drawing, approximating, dividing and reversing
 * all walk the same list through the items' common interface, and their results depend on its
 * order. Open and Save use one plain record, while OpenDrawType reads four other layouts that end
 * in a separate list of points.
 */
#include "GeomWire.h"

#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomConst.h"
#include "GeomCurveUtil.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomWorld.h"

using GeomConst::kFixedEps;
using GeomConst::kPi;
using GeomConst::kTwoPi;
using GeomConst::nearZero;

namespace {

// The count is filed as a short. Without this limit 40000 items would be written as -25536.
const int kMaxFiled = 32767;

// The number of segments of a full turn at the step angle.
int segmentCount(double fStep)
{
    // Fractions are dropped: a step of 1.0 gives 6.28, so 6 segments. Callers then space them
    // evenly at a sixth of a turn rather than at the step itself. The step must not be zero.
    return GeomCurve::TruncToInt(kTwoPi / fStep);
}

// Reads m points into the array, one at a time.
int openPoints(IGeomFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints)
{
    // A zero or negative count reads no points and still succeeds.
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomPoint3d pt;
        if (!pFiler->get(&pt)) return 0;
        aPoints.append(pt);
    }
    return 1;
}

}  // namespace

CGeomWire::CGeomWire() {}

CGeomWire::CGeomWire(const CGeomWire& other)
{
    *this = other;
}

CGeomWire& CGeomWire::operator=(const CGeomWire& other)
{
    if (&other == this) return *this;
    // The destructor deletes the items, so each wire needs its own clones.
    GeomCurve::AssignCopies(m_aItems, other.m_aItems);
    return *this;
}

CGeomWire::~CGeomWire()
{
    m_aItems.deleteAll();
}

int CGeomWire::Open(IGeomFiler* pFiler)
{
    m_aItems.deleteAll();
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion != 0) return 0;
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    return GeomCurve::OpenItems(pFiler, nCount, m_aItems);
}

int CGeomWire::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion)) return 0;
    const short nCount = static_cast<short>(m_aItems.length() > kMaxFiled ? kMaxFiled : m_aItems.length());
    if (!pFiler->set(nCount)) return 0;
    return GeomCurve::SaveItems(pFiler, m_aItems, nCount);
}

void CGeomWire::transformBy(const CGeomMatrix3d& mat)
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->transformBy(mat);
}

bool CGeomWire::worldDraw(CGeomWorld* pWorld) const
{
    if (m_aItems.length() == 0 || pWorld == nullptr) return false;
    for (int i = 0; i < m_aItems.length(); ++i) {
        const CGeomLine* pItem = m_aItems[i];
        if (pItem->IsArc()) {
            const CGeomArc* pArc = static_cast<const CGeomArc*>(pItem);
            pWorld->arc(pArc->GetStart(), pArc->GetPoint(), pArc->GetFinish());
        } else {
            const CGeomPoint3d aPoints[2] = {pItem->GetStart(), pItem->GetFinish()};
            pWorld->polyline(2, aPoints);
        }
    }
    return true;
}

// The wire owns the item from here on and deletes it in clear, Open or the destructor, so it must
// come from new.
int CGeomWire::appendLine(CGeomLine* pItem)
{
    m_aItems.append(pItem);
    return m_aItems.length() - 1;
}

void CGeomWire::clear()
{
    m_aItems.deleteAll();
}

bool CGeomWire::isEmpty() const
{
    return m_aItems.length() == 0;
}

// Takes a null wire as empty, which spares callers a separate test.
bool CGeomWire::isEmpty(const CGeomWire* pWire)
{
    return pWire == nullptr || pWire->isEmpty();
}

// Both steps are needed to travel the wire backwards. From A-B, B-C the items become B-A, C-B, and
// turning the list round gives C-B, B-A, which joins up again.
void CGeomWire::reverse()
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->Reverse();
    m_aItems.reverse();
}

int CGeomWire::Approximate(AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    AcMemArray<CGeomPoint3d> aItem;
    for (int i = 0; i < m_aItems.length(); ++i) {
        m_aItems[i]->Approximate(aItem);
        int k = 0;
        // Where an item starts at the last point written, that point is skipped, so two joined
        // lines give 3 points and not 4. Across a gap both points are kept.
        if (aPoints.length() > 0 && aItem.length() > 0 &&
            aItem[0].isEqualTo(aPoints[aPoints.length() - 1], CGeomFunc3d::g_fTolerance))
            k = 1;
        for (; k < aItem.length(); ++k) aPoints.append(aItem[k]);
    }
    return aPoints.length();
}

// Splits every item that passes through the point, not just the first. Items that start or finish
// there are skipped, since splitting them would leave a piece without length.
void CGeomWire::Divide(const CGeomPoint3d& pt)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    for (int i = 0; i < m_aItems.length(); ++i) {
        CGeomLine* pItem = m_aItems[i];
        if (!pItem->isOn(pt) || pItem->GetStart().isEqualTo(pt, tol) || pItem->GetFinish().isEqualTo(pt, tol))
            continue;
        // Divide returns the part before the point and shortens pItem to the part after it.
        // Inserting the new part at i pushes pItem to i + 1, which keeps the direction of travel.
        m_aItems.insertAt(i, pItem->Divide(pt));
        ++i;  // past the new first piece
    }
}

// Only item ends count, so an arc adds its start and finish but not its bulge. An empty wire gives
// 0 and leaves both outputs untouched.
int CGeomWire::MinMaxBox(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const
{
    if (m_aItems.length() == 0) return 0;
    CGeomPoint3d lo = m_aItems[0]->GetStart();
    CGeomPoint3d hi = lo;
    for (int i = 0; i < m_aItems.length(); ++i) {
        lo.setToMin(m_aItems[i]->GetStart()).setToMin(m_aItems[i]->GetFinish());
        hi.setToMax(m_aItems[i]->GetStart()).setToMax(m_aItems[i]->GetFinish());
    }
    ptMin = lo;
    ptMax = hi;
    return 1;
}

int CGeomWire::MinMaxBox(const CGeomWire* pWire, CGeomPoint3d& ptMin, CGeomPoint3d& ptMax)
{
    return pWire == nullptr ? 0 : pWire->MinMaxBox(ptMin, ptMax);
}

// An empty wire gives the starting value kBoxStart in all three coordinates; use MinMaxBox where
// emptiness has to be told apart.
CGeomPoint3d CGeomWire::Minimum() const
{
    CGeomPoint3d pt(GeomConst::kBoxStart, GeomConst::kBoxStart, GeomConst::kBoxStart);
    for (int i = 0; i < m_aItems.length(); ++i)
        pt.setToMin(m_aItems[i]->GetStart()).setToMin(m_aItems[i]->GetFinish());
    return pt;
}

CGeomPoint3d CGeomWire::Maximum() const
{
    CGeomPoint3d pt(-GeomConst::kBoxStart, -GeomConst::kBoxStart, -GeomConst::kBoxStart);
    for (int i = 0; i < m_aItems.length(); ++i)
        pt.setToMax(m_aItems[i]->GetStart()).setToMax(m_aItems[i]->GetFinish());
    return pt;
}

// The head is a cone with its apex at the tip, opening backwards, with height and base radius both
// fSize. From (0,0,0) along (10,0,0) with size 2 the apex is (10,0,0) and the base centre (8,0,0).
void CGeomWire::createArrow(const CGeomPoint3d& ptStart, const CGeomVector3d& vToTip, double fSize)
{
    clear();
    const CGeomVector3d vDir = vToTip.normal(CGeomFunc3d::g_fTolerance);
    if (vDir.isZeroLength(CGeomFunc3d::g_fTolerance) || nearZero(fSize)) return;
    const CGeomPoint3d ptTip = ptStart + vToTip;
    // Must come before the shaft is appended, because createCone clears the wire.
    createCone(ptTip, vDir * -fSize, fSize, kPi / 3.0);
    appendLine(new CGeomLine(ptStart, ptTip));
}

// The length of vAxis is the height: the base circle is centred at ptApex + vAxis. A zero axis,
// radius or step leaves the wire empty.
void CGeomWire::createCone(const CGeomPoint3d& ptApex, const CGeomVector3d& vAxis, double fRadius,
                           double fStep)
{
    clear();
    const CGeomVector3d vPerp = vAxis.perpVector().normal(CGeomFunc3d::g_fTolerance);
    if (vPerp.isZeroLength(CGeomFunc3d::g_fTolerance) || nearZero(fRadius) || nearZero(fStep)) return;
    const int n = segmentCount(fStep);
    AcMemArray<CGeomPoint3d> aBase;
    for (int i = 0; i < n; ++i) {
        CGeomVector3d r = vPerp * fRadius;
        r.rotateBy(i * (kTwoPi / n), vAxis);
        aBase.append(ptApex + vAxis + r);
        appendLine(new CGeomLine(ptApex, aBase[i]));
    }
    // The base circle is drawn as two arcs, since one arc through three distinct points cannot
    // close on itself. With n = 6 they run through points 0, 1, 3 and 3, 4, 0. For n of 3 or less
    // n / 4 is 0, so start and middle point would coincide, and only the side lines are drawn.
    if (n <= 3) return;
    const int q = n / 4;
    const int h = n / 2;
    const int t = 3 * n / 4;
    if (q != h) appendLine(new CGeomArc(aBase[0], aBase[q], aBase[h]));
    if (t != 0 && t != h) appendLine(new CGeomArc(aBase[h], aBase[t], aBase[0]));
}

// Built like the cone, but with two circles: ptBase is the centre of one end, ptBase + vAxis that
// of the other, and each side line joins points of equal index.
void CGeomWire::createCylinder(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius,
                               double fStep)
{
    clear();
    const CGeomVector3d vPerp = vAxis.perpVector().normal(CGeomFunc3d::g_fTolerance);
    if (vPerp.isZeroLength(CGeomFunc3d::g_fTolerance) || nearZero(fRadius) || nearZero(fStep)) return;
    const int n = segmentCount(fStep);
    AcMemArray<CGeomPoint3d> aTop;
    AcMemArray<CGeomPoint3d> aBottom;
    for (int i = 0; i < n; ++i) {
        CGeomVector3d r = vPerp * fRadius;
        r.rotateBy(i * (kTwoPi / n), vAxis);
        aTop.append(ptBase + vAxis + r);
        aBottom.append(ptBase + r);
        appendLine(new CGeomLine(aTop[i], aBottom[i]));
    }
    if (n <= 3) return;
    const int q = n / 4;
    const int h = n / 2;
    const int t = 3 * n / 4;
    if (q != 0 && h != 0 && q != h) {
        appendLine(new CGeomArc(aTop[0], aTop[q], aTop[h]));
        appendLine(new CGeomArc(aBottom[0], aBottom[q], aBottom[h]));
    }
    if (h != 0 && t != 0 && t != h) {
        appendLine(new CGeomArc(aTop[h], aTop[t], aTop[0]));
        appendLine(new CGeomArc(aBottom[h], aBottom[t], aBottom[0]));
    }
}

void CGeomWire::createPlane(const CGeomAxis& axis, double fStep, double fSize)
{
    clear();
    // Demands that half the size exceeds the step, so at least one line fits on either side of the
    // centre.
    if (fStep < kFixedEps || fSize / 2.0 - fStep < kFixedEps) return;
    const CGeomPoint3d o = axis.m_ptOrigin;
    const CGeomVector3d vx = axis.m_vXDir.normal(CGeomFunc3d::g_fTolerance);
    const CGeomVector3d vy = axis.vYDir().normal(CGeomFunc3d::g_fTolerance);
    // The grid is cut to whole steps so that its lines end on the outermost cross lines. Size 10
    // with step 2 gives n = 2 and m = 4: offsets 0, 2 and 4 to both sides, 10 lines in all.
    const int n = GeomCurve::TruncToInt(fSize / 2.0 / fStep);
    const double m = n * fStep;
    for (int i = 0; i <= n; ++i) {
        const double f = i * fStep;
        appendLine(new CGeomLine(o + vx * f + vy * m, o + vx * f - vy * m));
        appendLine(new CGeomLine(o + vy * f + vx * m, o + vy * f - vx * m));
        // At offset 0 the mirrored lines would repeat the two centre lines.
        if (i == 0) continue;
        appendLine(new CGeomLine(o - vx * f + vy * m, o - vx * f - vy * m));
        appendLine(new CGeomLine(o - vy * f + vx * m, o - vy * f - vx * m));
    }
}

// The length of vPole is the radius, and its direction sets the axis through the poles.
void CGeomWire::createSphere(const CGeomPoint3d& ptCenter, const CGeomVector3d& vPole, double fStep)
{
    clear();
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d z = vPole.normal(tol);
    const CGeomVector3d x = vPole.perpVector().normal(tol);
    const CGeomVector3d y = z.crossProduct(x);
    if (y.isZeroLength(tol) || nearZero(fStep)) return;
    const int nSegments = segmentCount(fStep);
    // A quarter of the segment count would be 0 below 4, so few segments still get one ring, the
    // equator. 12 segments give 3 rings, at 45, 90 and 135 degrees from the pole.
    const int nRings = nSegments < 8 ? 1 : nSegments / 4;
    for (int i = 0; i < nRings; ++i) {
        CGeomVector3d r = vPole;
        r.rotateBy(-(i + 1) * kPi / (nRings + 1), y);
        const CGeomPoint3d ptS = ptCenter + r;
        // Quarter turns about the pole axis keep the height of the ring, so the four points lie on
        // one circle, drawn as two half arcs.
        r.rotateBy(kPi / 2.0, z);
        const CGeomPoint3d ptM1 = ptCenter + r;
        r.rotateBy(kPi / 2.0, z);
        const CGeomPoint3d ptE = ptCenter + r;
        appendLine(new CGeomArc(ptS, ptM1, ptE));
        r.rotateBy(kPi / 2.0, z);
        appendLine(new CGeomArc(ptE, ptCenter + r, ptS));
    }
    // Each meridian is a half circle from pole to pole through a point on the equator; 12 segments
    // put them 30 degrees apart.
    for (int i = 0; i < nSegments; ++i) {
        CGeomVector3d r = vPole;
        r.rotateBy(kPi / 2.0, y);
        r.rotateBy(i * (kTwoPi / nSegments), z);
        appendLine(new CGeomArc(ptCenter + vPole, ptCenter + r, ptCenter - vPole));
    }
}

// A 0 can mean a failed read or a draw type of 0; the overload with the output parameter tells
// them apart.
char CGeomWire::OpenDrawType(IGeomFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints)
{
    char cDrawType = 0;
    return OpenDrawType(pFiler, aPoints, cDrawType) ? cDrawType : 0;
}

// Versions 0 to 2 leave the draw type at 0; version 3 files it in place of the leading double. On
// failure the wire keeps the items appended so far, and cDrawType may already be set, so check the
// result first.
int CGeomWire::OpenDrawType(IGeomFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints, char& cDrawType)
{
    m_aItems.deleteAll();
    aPoints.setLogicalLength(0);
    cDrawType = 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    double fUnused = 0.0;
    int nCount = 0;
    switch (cVersion) {
        case 0: {
            // The double is read only to move the filer on to the count.
            if (!pFiler->get(&fUnused) || !pFiler->get(&nCount)) return 0;
            // A polyline: each point after the first adds a line from the one before.
            CGeomPoint3d ptPrev;
            for (int i = 0; i < nCount; ++i) {
                CGeomPoint3d pt;
                if (!pFiler->get(&pt)) return 0;
                if (i > 0) appendLine(new CGeomLine(ptPrev, pt));
                ptPrev = pt;
            }
            break;
        }
        case 1:
            if (!pFiler->get(&fUnused) || !pFiler->get(&nCount)) return 0;
            for (int i = 0; i < nCount; ++i) {
                CGeomLine* pLine = new CGeomLine();
                if (!pLine->Open(pFiler)) {
                    // The line is not yet in the wire, so nothing else would delete it.
                    delete pLine;
                    return 0;
                }
                appendLine(pLine);
            }
            // The lines are followed by a second count for the arcs, so in this layout all arcs
            // come after all lines.
            if (!pFiler->get(&nCount)) return 0;
            for (int i = 0; i < nCount; ++i) {
                CGeomArc* pArc = new CGeomArc();
                if (!pArc->Open(pFiler)) {
                    delete pArc;
                    return 0;
                }
                appendLine(pArc);
            }
            break;
        case 2:
            if (!pFiler->get(&fUnused) || !pFiler->get(&nCount)) return 0;
            if (!GeomCurve::OpenItems(pFiler, nCount, m_aItems)) return 0;
            break;
        case 3:
            if (!pFiler->get(&cDrawType) || !pFiler->get(&nCount)) return 0;
            if (!GeomCurve::OpenItems(pFiler, nCount, m_aItems)) return 0;
            break;
        default:
            return 0;
    }
    // The point list follows the items in every version, which is why the cases break instead of
    // returning.
    return openPoints(pFiler, aPoints) ? 1 : 0;
}
