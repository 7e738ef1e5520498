#include "GeomCut.h"

#include <algorithm>
#include <cmath>

#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomConst.h"
#include "GeomCurveUtil.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

using GeomConst::kFixedEps;
using GeomConst::kPi;
using GeomConst::kTwoPi;
using GeomConst::nearZero;

namespace {

// The frame's parts, with Y = Z x X.
struct Frame
{
    CGeomPoint3d o;
    CGeomVector3d x;
    CGeomVector3d y;
    CGeomVector3d z;
};

Frame frameOf(const CGeomAxis& axis)
{
    Frame f;
    f.o = axis.m_ptOrigin;
    f.x = axis.m_vXDir;
    f.z = axis.m_vZDir;
    f.y = f.z.crossProduct(f.x);
    return f;
}

// The matrix that maps local profile coordinates onto the frame.
CGeomMatrix3d profileMatrix(const CGeomAxis& axis)
{
    const Frame f = frameOf(axis);
    return CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                                        CGeomVector3d::kZAxis, f.o, f.x, f.y, f.z);
}

// S-bends halve the distance on every level; past this depth the ends are as good as aligned.
const int kMaxAirPathDepth = 12;

void buildAirPath(CGeomCut& cut, const CGeomAxis& a, const CGeomAxis& b, int nDepth);

}  // namespace

CGeomCut::CGeomCut() {}

CGeomCut::CGeomCut(const CGeomCut& other)
{
    copyFrom(other);
}

CGeomCut& CGeomCut::operator=(const CGeomCut& other)
{
    if (&other != this) copyFrom(other);
    return *this;
}

CGeomCut::~CGeomCut()
{
    m_aItems.deleteAll();
}

void CGeomCut::copyFrom(const CGeomCut& other)
{
    GeomCurve::AssignCopies(m_aItems, other.m_aItems);
}

int CGeomCut::Open(IGeomFiler* pFiler)
{
    m_aItems.deleteAll();
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion != 0) return 0;
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomLine* pItem = GeomCurve::ReadKind(pFiler);
        if (pItem == nullptr) return 0;
        // Appended before it reads: a failed item stays in the contour.
        m_aItems.append(pItem);
        if (!pItem->Open(pFiler)) return 0;
    }
    return 1;
}

int CGeomCut::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion)) return 0;
    const int nCount = m_aItems.length();
    if (!pFiler->set(nCount)) return 0;
    return GeomCurve::SaveItems(pFiler, m_aItems, nCount);
}

void CGeomCut::projectToPlane(const CGeomPlane& plane)
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->projectToPlane(plane);
}

void CGeomCut::transformBy(const CGeomMatrix3d& mat)
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->transformBy(mat);
}

void CGeomCut::clear()
{
    m_aItems.deleteAll();
}

CGeomLine* CGeomCut::at(int i)
{
    return (i < 0 || i >= m_aItems.length()) ? nullptr : m_aItems[i];
}

const CGeomLine* CGeomCut::at(int i) const
{
    return (i < 0 || i >= m_aItems.length()) ? nullptr : m_aItems[i];
}

CGeomLine* CGeomCut::first()
{
    return at(0);
}

const CGeomLine* CGeomCut::first() const
{
    return at(0);
}

CGeomLine* CGeomCut::last()
{
    return at(m_aItems.length() - 1);
}

const CGeomLine* CGeomCut::last() const
{
    return at(m_aItems.length() - 1);
}

int CGeomCut::append(CGeomLine* pItem)
{
    m_aItems.append(pItem);
    return m_aItems.length() - 1;
}

int CGeomCut::append(const CGeomCut& other)
{
    // Counted first: other may be this contour.
    const int n = other.m_aItems.length();
    for (int i = 0; i < n; ++i) m_aItems.append(other.m_aItems[i]->MakeCopy());
    return m_aItems.length();
}

int CGeomCut::insertAt(int i, CGeomLine* pItem)
{
    if (i >= 0 && i <= m_aItems.length()) m_aItems.insertAt(i, pItem);
    return 1;
}

CGeomLine* CGeomCut::extractAt(int i)
{
    CGeomLine* pItem = at(i);
    if (pItem != nullptr) m_aItems.removeAt(i);
    return pItem;
}

int CGeomCut::removeAt(int i)
{
    delete extractAt(i);
    return 1;
}

int CGeomCut::removeFirst()
{
    if (m_aItems.length() == 0) return 0;
    return removeAt(0);
}

int CGeomCut::removeLast()
{
    if (m_aItems.length() == 0) return 0;
    return removeAt(m_aItems.length() - 1);
}

int CGeomCut::reverse()
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->Reverse();
    m_aItems.reverse();
    return 1;
}

void CGeomCut::Scale(const CGeomPoint3d& ptBase)
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->Scale(ptBase);
}

void CGeomCut::UnScale(const CGeomPoint3d& ptBase)
{
    for (int i = 0; i < m_aItems.length(); ++i) m_aItems[i]->UnScale(ptBase);
}

double CGeomCut::GetLength() const
{
    double f = 0.0;
    for (int i = 0; i < m_aItems.length(); ++i) f += m_aItems[i]->GetLength();
    return f;
}

CGeomPoint3d CGeomCut::getPointAtLength(double fLength) const
{
    const int n = m_aItems.length();
    if (n == 0) return CGeomPoint3d::kOrigin;
    for (int i = 0; i < n; ++i) {
        const double f = m_aItems[i]->GetLength();
        if (fLength <= f) return m_aItems[i]->getPointAtLength(fLength);
        fLength -= f;
    }
    return m_aItems[n - 1]->GetFinish();
}

bool CGeomCut::isOn(const CGeomPoint3d& pt) const
{
    for (int i = 0; i < m_aItems.length(); ++i) {
        if (m_aItems[i]->isOn(pt)) return true;
    }
    return false;
}

CGeomPoint3d CGeomCut::closestPointTo(const CGeomPoint3d& pt) const
{
    double fBest = GeomConst::kBoxStart;
    CGeomPoint3d ptBest = CGeomPoint3d::kOrigin;
    for (int i = 0; i < m_aItems.length(); ++i) {
        const CGeomPoint3d c = m_aItems[i]->closestPointTo(pt);
        const double d = c.distanceTo(pt);
        if (!(d > fBest)) {
            fBest = d;
            ptBest = c;
        }
    }
    return ptBest;
}

CGeomPoint3d CGeomCut::getMaxPoint() const
{
    CGeomPoint3d pt(-GeomConst::kBoxStart, -GeomConst::kBoxStart, -GeomConst::kBoxStart);
    for (int i = 0; i < m_aItems.length(); ++i) pt.setToMax(m_aItems[i]->getMaxPoint());
    return pt;
}

CGeomPoint3d CGeomCut::getMinPoint() const
{
    CGeomPoint3d pt(GeomConst::kBoxStart, GeomConst::kBoxStart, GeomConst::kBoxStart);
    for (int i = 0; i < m_aItems.length(); ++i) pt.setToMin(m_aItems[i]->getMinPoint());
    return pt;
}

int CGeomCut::intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    for (int i = 0; i < m_aItems.length(); ++i) {
        // Arcs count as their chords here.
        const CGeomLineSeg3d seg(m_aItems[i]->GetStart(), m_aItems[i]->GetFinish());
        CGeomPoint3d pt;
        if (seg.intersectWith(plane, pt, CGeomFunc3d::g_fTolerance)) aPoints.append(pt);
    }
    return aPoints.length();
}

int CGeomCut::isClosed() const
{
    if (m_aItems.length() == 0) return 0;
    return last()->GetFinish().isEqualTo(first()->GetStart(), CGeomFunc3d::g_fTolerance) ? 1 : 0;
}

bool CGeomCut::isEqualTo(const CGeomCut& other, const double& tol) const
{
    if (m_aItems.length() != other.m_aItems.length()) return false;
    for (int i = 0; i < m_aItems.length(); ++i) {
        if (!m_aItems[i]->GetStart().isEqualTo(other.m_aItems[i]->GetStart(), tol)) return false;
    }
    return true;
}

void CGeomCut::ToPoints(AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    for (int i = 0; i < m_aItems.length(); ++i) aPoints.append(m_aItems[i]->GetStart());
}

void CGeomCut::FromPoints(const AcMemArray<CGeomPoint3d>& aPoints)
{
    // The points are copied first: they may belong to no one else but the caller.
    const AcMemArray<CGeomPoint3d> aCopy(aPoints);
    m_aItems.deleteAll();
    const int n = aCopy.length();
    for (int i = 0; i < n; ++i) m_aItems.append(new CGeomLine(aCopy[i], aCopy[(i + 1) % n]));
}

CGeomVector3d CGeomCut::Tangent(const CGeomPoint3d& pt)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const int n = m_aItems.length();
    for (int i = 0; i < n; ++i) {
        CGeomLine* pItem = m_aItems[i];
        if (!pItem->isOn(pt) || nearZero(pItem->GetLength())) continue;
        CGeomVector3d t = pItem->Tangent(pt);
        if (i + 1 < n && pItem->GetFinish().isEqualTo(pt, tol) &&
            m_aItems[i + 1]->GetStart().isEqualTo(pt, tol)) {
            // At a joint: the direction that bisects the two items.
            t += m_aItems[i + 1]->Tangent(pt);
            t.normalize(tol);
        }
        return t;
    }
    return CGeomVector3d::kZero;
}

int CGeomCut::Divide(const CGeomPoint3d& pt)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    int nResult = 0;
    for (int i = 0; i < m_aItems.length(); ++i) {
        CGeomLine* pItem = m_aItems[i];
        if (!pItem->isOn(pt) || pItem->GetStart().isEqualTo(pt, tol) || pItem->GetFinish().isEqualTo(pt, tol))
            continue;
        m_aItems.insertAt(i, pItem->Divide(pt));
        ++i;  // past the inserted first piece
        nResult = 1;
    }
    return nResult;
}

CGeomVector3d CGeomCut::CalcNormal() const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    AcMemArray<CGeomPoint3d> aPoints;
    auto gather = [&](const CGeomPoint3d& pt) -> bool {
        for (int k = 0; k < aPoints.length(); ++k) {
            if (aPoints[k].isEqualTo(pt, tol)) return false;
        }
        aPoints.append(pt);
        return aPoints.length() == 3;
    };
    for (int i = 0; i < m_aItems.length(); ++i) {
        const CGeomLine* pItem = m_aItems[i];
        bool bThree = gather(pItem->GetStart());
        if (!bThree && pItem->IsArc()) bThree = gather(static_cast<const CGeomArc*>(pItem)->GetPoint());
        if (!bThree) bThree = gather(pItem->GetFinish());
        if (bThree) {
            // Only the first three distinct points count.
            CGeomVector3d n = (aPoints[2] - aPoints[0]).crossProduct(aPoints[1] - aPoints[0]);
            if (n.isZeroLength(tol)) return CGeomVector3d::kZero;
            return n.normalize(tol);
        }
    }
    return CGeomVector3d::kZero;
}

int CGeomCut::createRect(const CGeomAxis& axis, double fWidth, double fHeight)
{
    clear();
    if (nearZero(fWidth) || nearZero(fHeight)) return 0;
    const CGeomMatrix3d mat = profileMatrix(axis);
    const double w = fWidth / 2.0;
    const double h = fHeight / 2.0;
    const CGeomPoint3d p0 = mat * CGeomPoint3d(-w, -h, 0.0);
    const CGeomPoint3d p1 = mat * CGeomPoint3d(w, -h, 0.0);
    const CGeomPoint3d p2 = mat * CGeomPoint3d(w, h, 0.0);
    const CGeomPoint3d p3 = mat * CGeomPoint3d(-w, h, 0.0);
    append(new CGeomLine(p0, p1));
    append(new CGeomLine(p1, p2));
    append(new CGeomLine(p2, p3));
    append(new CGeomLine(p3, p0));
    return 1;
}

int CGeomCut::createRound(const CGeomAxis& axis, double fDiameter)
{
    clear();
    if (nearZero(fDiameter)) return 0;
    const CGeomMatrix3d mat = profileMatrix(axis);
    const double r = fDiameter / 2.0;
    const CGeomPoint3d p0 = mat * CGeomPoint3d(-r, 0.0, 0.0);
    const CGeomPoint3d p1 = mat * CGeomPoint3d(0.0, -r, 0.0);
    const CGeomPoint3d p2 = mat * CGeomPoint3d(r, 0.0, 0.0);
    const CGeomPoint3d p3 = mat * CGeomPoint3d(0.0, r, 0.0);
    append(new CGeomArc(p0, p1, p2));
    append(new CGeomArc(p2, p3, p0));
    return 1;
}

int CGeomCut::createOval(const CGeomAxis& axis, double fWidth, double fHeight)
{
    clear();
    if (nearZero(fWidth) || nearZero(fHeight)) return 0;
    const CGeomMatrix3d mat = profileMatrix(axis);
    const double w = fWidth / 2.0;
    const double h = fHeight / 2.0;
    const double c = std::min(fWidth, fHeight) / 2.0;
    CGeomPoint3d p[6];
    if (fWidth > fHeight) {
        p[0].set(c - w, -h, 0.0);
        p[1].set(w - c, -h, 0.0);
        p[2].set(w, 0.0, 0.0);
        p[3].set(w - c, h, 0.0);
        p[4].set(c - w, h, 0.0);
        p[5].set(-w, 0.0, 0.0);
    } else {
        p[0].set(-w, h - c, 0.0);
        p[1].set(-w, c - h, 0.0);
        p[2].set(0.0, -h, 0.0);
        p[3].set(w, c - h, 0.0);
        p[4].set(w, h - c, 0.0);
        p[5].set(0.0, h, 0.0);
    }
    for (CGeomPoint3d& pt : p) pt.transformBy(mat);
    // The flat sides stay even when they have no length.
    append(new CGeomLine(p[0], p[1]));
    append(new CGeomArc(p[1], p[2], p[3]));
    append(new CGeomLine(p[3], p[4]));
    append(new CGeomArc(p[4], p[5], p[0]));
    return 1;
}

int CGeomCut::createAirPath(const CGeomAxis& a, const CGeomAxis& b)
{
    buildAirPath(*this, a, b, 0);
    return 1;
}

namespace {

// b faces straight back (theta = pi): the bend's corner lies at infinity. The path turns on a half
// circle whose diameter is the sideways offset of b, with the straight part before it when b lies
// ahead of a and after it when b lies behind, so it ends on b's origin running along b's direction.
// When b lies on the x axis no such turn exists: nothing is built. The items are appended to local,
// in L.
void buildUTurn(const CGeomPoint3d& pb, CGeomCut& local)
{
    if (nearZero(pb.y)) return;
    // r: the turn's radius, signed like the offset; the turn's centre is (l1, r).
    const double r = pb.y / 2.0;
    // l1, l2: the straight parts before and after the turn (one of them is 0).
    const double l1 = pb.x > kFixedEps ? pb.x : 0.0;
    const double l2 = pb.x < -kFixedEps ? -pb.x : 0.0;
    // fArc: the half circle's length; s: the height gained per unit of path, as in a bend.
    const double fArc = std::fabs(r) * kPi;
    const double s = pb.z / (l1 + fArc + l2);
    // t1, t2: the ends of the half circle; mid: its middle, the point farthest along +x.
    const CGeomPoint3d t1(l1, 0.0, s * l1);
    const CGeomPoint3d t2 = l2 > 0.0 ? CGeomPoint3d(0.0, pb.y, s * fArc) : pb;
    const CGeomPoint3d mid(l1 + std::fabs(r), r, s * (l1 + fArc / 2.0));
    if (l1 > 0.0) local.append(new CGeomLine(CGeomPoint3d::kOrigin, t1));
    local.append(new CGeomArc(t1, mid, t2));
    if (l2 > 0.0) local.append(new CGeomLine(t2, pb));
}

void buildAirPath(CGeomCut& cut, const CGeomAxis& a, const CGeomAxis& b, int nDepth)
{
    cut.clear();
    const Frame fa = frameOf(a);
    const Frame fb = frameOf(b);

    // The local frame: the path leaves the origin along +x (into the piece), a's X is +y and a's
    // Y is -z.
    const CGeomVector3d lx = CGeomVector3d::kYAxis;
    const CGeomVector3d ly = -CGeomVector3d::kZAxis;
    const CGeomVector3d lz = -CGeomVector3d::kXAxis;
    const CGeomMatrix3d toLocal =
        CGeomMatrix3d::alignCoordSys(fa.o, fa.x, fa.y, fa.z, CGeomPoint3d::kOrigin, lx, ly, lz);
    const CGeomMatrix3d toWorld =
        CGeomMatrix3d::alignCoordSys(CGeomPoint3d::kOrigin, lx, ly, lz, fa.o, fa.x, fa.y, fa.z);

    // b's origin and out direction in L, and the turn from +x to that direction, in [0, 2 pi).
    const CGeomPoint3d pb = toLocal * fb.o;
    const CGeomVector3d zb = toLocal * fb.z;
    double theta = CGeomVector3d::kXAxis.angleTo(zb, CGeomVector3d::kZAxis);

    auto straight = [&]() {
        if (fa.o.distanceTo(fb.o) < kFixedEps) return;
        cut.append(new CGeomLine(fa.o, fb.o));
    };
    // The items built in L, mapped back; an item without length is dropped.
    auto appendMapped = [&](const CGeomCut& local) {
        for (int i = 0; i < local.length(); ++i) {
            CGeomLine* pItem = local[i]->MakeCopy();
            pItem->transformBy(toWorld);
            if (nearZero(pItem->GetLength()))
                delete pItem;
            else
                cut.append(pItem);
        }
    };

    if (nearZero(theta) || nearZero(theta - kTwoPi)) {
        if (nearZero(pb.y) || nDepth >= kMaxAirPathDepth) {
            straight();
            return;
        }
        // An S-bend of two halves that meet in the middle of the ends.
        // phi: the slope of the line between the ends, folded into [-pi/4, pi/4]; each half bends by it.
        double phi = std::atan2(pb.y, pb.x);
        if (phi > kPi / 4.0) phi = kPi / 2.0 - phi;
        if (phi < -kPi / 4.0) phi = -kPi / 2.0 - phi;
        // d: from a's origin to b's; ptMid: where the halves meet.
        const CGeomVector3d d = fb.o - fa.o;
        const CGeomPoint3d ptMid = fa.o + d / 2.0;
        // az, ax: the middle frame before its turn, Z along d and X across the plane of a's Y and d.
        const CGeomVector3d az = d.normal(CGeomFunc3d::g_fTolerance);
        const CGeomVector3d ax = fa.y.crossProduct(d).normal(CGeomFunc3d::g_fTolerance);
        const CGeomMatrix3d turn = CGeomMatrix3d::rotation(-phi, az.crossProduct(ax), ptMid);
        CGeomAxis frameA(ptMid, ax, az);
        frameA.transformBy(turn);
        // The second half starts where the first ends, turned by the same turn and kept in the
        // plane of the first half, so that the two halves meet tangentially however b is turned
        // about its axis; b's Y only chooses which way round the middle frame's X points.
        const CGeomVector3d bx = fb.y.crossProduct(-d).dotProduct(ax) > 0.0 ? ax : -ax;
        CGeomAxis frameB(ptMid, bx, -az);
        frameB.transformBy(turn);
        CGeomCut first;
        CGeomCut second;
        buildAirPath(first, a, frameA, nDepth + 1);
        buildAirPath(second, frameB, b, nDepth + 1);
        cut.append(first);
        cut.append(second);
        return;
    }

    // A bend: a fillet between the x axis and the axis line of b.
    if (theta > kPi) theta -= kTwoPi;
    if (nearZero(theta - kPi) || nearZero(theta + kPi)) {
        CGeomCut local;
        buildUTurn(pb, local);
        appendMapped(local);
        return;
    }
    // p: along +x from a's origin to the corner where b's axis line meets the x axis.
    double p = pb.x;
    if (!nearZero(theta - kPi / 2.0) && !nearZero(theta + kPi / 2.0)) p = pb.x - pb.y / std::tan(theta);
    // q: from that corner to b's origin.
    const double q = pb.y / std::sin(theta);
    // m: the distance from the corner at which the fillet touches both lines.
    const double m = std::min(p, q);
    if (m < -kFixedEps) {
        // The corner lies behind one of the ends.
        straight();
        return;
    }
    // r: the fillet radius, signed like theta; its centre is (l1, r).
    const double r = m / std::tan(theta / 2.0);
    // l1, l2: the straight parts before and after the fillet (one of them is 0).
    const double l1 = p - m;
    const double l2 = q - m;
    // fArc: the fillet's length; fPath: the whole path's length in plan.
    const double fArc = r * theta;
    const double fPath = std::max(l1, l2) + fArc;
    // s: the height gained per unit of path, so the height difference is spread evenly.
    const double s = nearZero(fPath) ? 0.0 : pb.z / fPath;
    // l1h: the straight part that counts for the height, none when too short to be drawn.
    const double l1h = l1 > kFixedEps ? l1 : 0.0;
    // t1, t2: where the fillet touches the x axis and b's axis line; mid: the middle of the fillet.
    const CGeomPoint3d t1(l1, 0.0, s * l1h);
    const CGeomPoint3d t2(p + m * std::cos(theta), m * std::sin(theta), s * (l1h + fArc));
    const CGeomVector3d toMid = CGeomVector3d(m, -r, 0.0).normal(CGeomFunc3d::g_fTolerance) * std::fabs(r);
    const CGeomPoint3d mid(l1 + toMid.x, r + toMid.y, s * (l1h + fArc / 2.0));
    CGeomCut local;
    if (l1 > kFixedEps) {
        local.append(new CGeomLine(CGeomPoint3d::kOrigin, t1));
        local.append(new CGeomArc(t1, mid, t2));
    } else {
        local.append(new CGeomArc(t1, mid, t2));
        local.append(new CGeomLine(t2, pb));
    }
    appendMapped(local);
}

}  // namespace
