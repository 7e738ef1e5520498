/*
 * Measures, splits, clips, moves and files circular arcs. Queries mostly take one path: GetCenter
 * and GetNormal rebuild the circle from the three points, angleOf turns a position into an angle
 * from the start, and the answer comes from comparing or rotating by such angles. isOn is the
 * membership test behind Tangent, intersectWith and closestPointTo, and intersectWith supplies
 * boxCorner with its extreme points. Operations that move the arc let CGeomLine handle the two
 * ends and then treat the point on the arc alike, since leaving it behind would change the circle.
 */
#include "GeomArc.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomCurveUtil.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomPlane.h"

using GeomConst::kTwoPi;

namespace {

const double kStepAngle = 0.2617993877991494;  // 15 degrees: the finest piece of an approximation

// A full turn within the tolerance counts as no turn.
double foldFullTurn(double a)
{
    const double d = a - kTwoPi;
    return GeomConst::nearZero(d) ? 0.0 : a;
}

}  // namespace

CGeomArc::CGeomArc() : CGeomLine(), m_ptPoint(CGeomPoint3d::kOrigin), m_bCW(1) {}

// With the flag at 1 the sweep from start to finish passes through ptOnArc.
CGeomArc::CGeomArc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptFinish)
    : CGeomLine(ptStart, ptFinish), m_ptPoint(ptOnArc), m_bCW(1)
{}

CGeomArc::CGeomArc(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptOnArc, const CGeomPoint3d& ptFinish,
                   int bCW)
    : CGeomLine(ptStart, ptFinish), m_ptPoint(ptOnArc), m_bCW(bCW)
{}

CGeomArc::~CGeomArc() {}

// IsEqualTo casts to CGeomArc on the strength of this answer, so a class that answers nonzero must
// derive from CGeomArc.
int CGeomArc::IsArc() const
{
    return 1;
}

// The points on the arc must coincide too, so two arcs along the same curve that store different
// middle points count as different. The direction flag is not compared.
int CGeomArc::IsEqualTo(CGeomLine* pOther, int reversedOk)
{
    if (pOther == nullptr || !pOther->IsArc()) return 0;
    const CGeomArc* pArc = static_cast<const CGeomArc*>(pOther);
    const double& tol = CGeomFunc3d::g_fTolerance;
    if (!m_ptPoint.isEqualTo(pArc->m_ptPoint, tol)) return 0;
    if (m_ptStart.isEqualTo(pArc->m_ptStart, tol) && m_ptFinish.isEqualTo(pArc->m_ptFinish, tol)) return 1;
    if (reversedOk && m_ptStart.isEqualTo(pArc->m_ptFinish, tol) &&
        m_ptFinish.isEqualTo(pArc->m_ptStart, tol))
        return 1;
    return 0;
}

// Points read before a failure stay in the arc, so after a 0 answer its contents are a mix of old
// and new.
int CGeomArc::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion == 0) {
        // The old layout: the three points in the order start, point on the arc, finish.
        if (!pFiler->get(&m_ptStart)) return 0;
        if (!pFiler->get(&m_ptPoint)) return 0;
        if (!pFiler->get(&m_ptFinish)) return 0;
        return 1;
    }
    if (cVersion != 1) return 0;
    if (!CGeomLine::Open(pFiler)) return 0;
    if (!pFiler->get(&m_ptPoint)) return 0;
    return 1;
}

int CGeomArc::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 1;
    if (!pFiler->set(cVersion)) return 0;
    if (!CGeomLine::Save(pFiler)) return 0;
    if (!pFiler->set(m_ptPoint)) return 0;
    return 1;
}

// The caller owns the copy, which keeps the direction flag, unlike an arc passed through Save and
// Open.
CGeomLine* CGeomArc::MakeCopy() const
{
    return new CGeomArc(*this);
}

// For S (1,0), P (0,1), F (-1,0) the cross product points along -Z, and turning clockwise about -Z
// leads from S through P to F. Three points in a line give no direction, which callers test as a
// zero-length normal.
CGeomVector3d CGeomArc::GetNormal() const
{
    CGeomVector3d n = (m_ptFinish - m_ptStart).crossProduct(m_ptPoint - m_ptStart);
    n.normalize(CGeomFunc3d::g_fTolerance);
    if (m_bCW == 0) n.negate();
    return n;
}

CGeomPoint3d CGeomArc::GetCenter() const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomPoint3d ptMid = CGeomPoint3d::middle(m_ptStart, m_ptFinish);
    const CGeomVector3d u = (m_ptPoint - m_ptStart) * 0.5;
    const CGeomVector3d v = (m_ptPoint - m_ptFinish) * 0.5;
    const CGeomVector3d w = u.crossProduct(v);
    // Points in a line have no circle, so the middle of the ends stands in for the centre and the
    // radius becomes half the chord.
    if (w.isZeroLength(tol)) return ptMid;
    // The perpendicular bisectors of S-P and E-P in the plane of the three points.
    const CGeomLine3d line1(m_ptStart + u, u.crossProduct(w));
    const CGeomLine3d line2(m_ptFinish + v, v.crossProduct(w));
    CGeomPoint3d ptCenter;
    if (!line1.intersectWith(line2, ptCenter, tol)) return ptMid;
    return ptCenter;
}

double CGeomArc::GetRadius() const
{
    return (m_ptStart - GetCenter()).length();
}

int CGeomArc::IsCW() const
{
    return m_bCW;
}

// Asking for the angle from pt to the start, not from the start to pt, is what makes the result
// grow clockwise along the sweep.
double CGeomArc::angleOf(const CGeomPoint3d& pt, const CGeomPoint3d& ptCenter,
                         const CGeomVector3d& vNormal) const
{
    return (pt - ptCenter).angleTo(m_ptStart - ptCenter, vNormal);
}

int CGeomArc::Approximate(AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    const CGeomVector3d n = GetNormal();
    if (n.isZeroLength(CGeomFunc3d::g_fTolerance)) return CGeomLine::Approximate(aPoints);
    const CGeomPoint3d c = GetCenter();
    const double fSweep = angleOf(m_ptFinish, c, n);
    // Truncating keeps each step at 15 degrees or more: a 100 degree sweep gives k = 6, steps of
    // about 16.7 degrees and 7 points. Below 30 degrees only the two ends are used.
    const int k = GeomCurve::TruncToInt(fSweep / kStepAngle);
    aPoints.append(m_ptStart);
    if (k > 1) {
        const double fStep = fSweep / k;
        CGeomVector3d v = m_ptStart - c;
        for (int i = 1; i < k; ++i) {
            v.rotateBy(-fStep, n);
            aPoints.append(c + v);
        }
    }
    // The stored finish is used instead of a last rotation, so rounding in the steps cannot shift
    // the end.
    aPoints.append(m_ptFinish);
    return k <= 1 ? 2 : k + 1;
}

// The result is the circle through the three projected points, not the ellipse a tilted circle
// would project to.
void CGeomArc::projectToPlane(const CGeomPlane& plane)
{
    CGeomLine::projectToPlane(plane);
    m_ptPoint = plane.closestPointTo(m_ptPoint);
}

double CGeomArc::GetLength() const
{
    const CGeomPoint3d c = GetCenter();
    return angleOf(m_ptFinish, c, GetNormal()) * (m_ptStart - c).length();
}

// Lengths outside the arc are clamped to its ends. Inside, length over radius is the turn: radius
// 2 and length pi give 90 degrees.
CGeomPoint3d CGeomArc::getPointAtLength(double fLength) const
{
    if (fLength < 0.0) return m_ptStart;
    const CGeomPoint3d c = GetCenter();
    const CGeomVector3d n = GetNormal();
    const double r = (m_ptStart - c).length();
    if (fLength > angleOf(m_ptFinish, c, n) * r) return m_ptFinish;
    // With a zero radius only length 0 gets this far, and the division below would have no result.
    if (r <= 0.0) return m_ptStart;
    CGeomVector3d v = m_ptStart - c;
    v.rotateBy(-fLength / r, n);
    return c + v;
}

// Cuts at the direction of pt from the centre; the new first part goes to the caller, who owns it,
// and this arc becomes the rest. pt must lie within the sweep, because fBeta runs forward from pt
// to the finish and would otherwise wrap round the circle.
CGeomLine* CGeomArc::Divide(const CGeomPoint3d& pt)
{
    CGeomArc* pFirst = new CGeomArc();
    const CGeomPoint3d c = GetCenter();
    const CGeomVector3d n = GetNormal();
    const double fAlpha = angleOf(pt, c, n);
    const double fBeta = (m_ptFinish - c).angleTo(pt - c, n);
    // One vector is turned through all five positions. A half circle cut at its middle has both
    // angles at 90 degrees, so the points fall at 0, 45, 90, 135 and 180 degrees.
    CGeomVector3d v = m_ptStart - c;
    pFirst->m_ptStart = c + v;
    v.rotateBy(-fAlpha / 2.0, n);
    pFirst->m_ptPoint = c + v;
    v.rotateBy(-fAlpha / 2.0, n);
    pFirst->m_ptFinish = c + v;
    m_ptStart = c + v;
    v.rotateBy(-fBeta / 2.0, n);
    m_ptPoint = c + v;
    v.rotateBy(-fBeta / 2.0, n);
    m_ptFinish = c + v;
    return pFirst;
}

// The unit vector points along the sweep; a point off the arc gets the zero vector, which callers
// must expect.
CGeomVector3d CGeomArc::Tangent(const CGeomPoint3d& pt)
{
    if (!isOn(pt)) return CGeomVector3d::kZero;
    CGeomVector3d t = (pt - GetCenter()).crossProduct(GetNormal());
    return t.normalize(CGeomFunc3d::g_fTolerance);
}

void CGeomArc::Scale(const CGeomPoint3d& ptBase)
{
    CGeomLine::Scale(ptBase);
    m_ptPoint = ptBase + (m_ptPoint - ptBase) * CGeomMeasure::ScaleLength();
}

void CGeomArc::UnScale(const CGeomPoint3d& ptBase)
{
    CGeomLine::UnScale(ptBase);
    m_ptPoint = ptBase + (m_ptPoint - ptBase) / CGeomMeasure::ScaleLength();
}

bool CGeomArc::isOn(const CGeomPoint3d& pt) const
{
    const CGeomPoint3d c = GetCenter();
    const double d = (m_ptStart - c).length() - (pt - c).length();
    if (!GeomConst::nearZero(d)) return false;
    const CGeomVector3d n = GetNormal();
    // Rounding can put a point at the start just short of a full turn; folding brings it back to 0
    // before the comparisons.
    const double aE = foldFullTurn(angleOf(m_ptFinish, c, n));
    const double aQ = foldFullTurn(angleOf(pt, c, n));
    const double aP = foldFullTurn(angleOf(m_ptPoint, c, n));
    // The start belongs to the arc whichever way the sweep runs.
    if (GeomConst::nearZero(aQ)) return true;
    // If the point on the arc comes after the finish, the arc is the part from the finish round to
    // the start. With the finish at 270 degrees and that point at 315, angles from 270 up are on
    // it.
    if (aP - aE > -GeomConst::kFixedEps) return aQ - aE > -GeomConst::kFixedEps;
    return aQ - aE < GeomConst::kFixedEps;
}

// Appends to aPoints without emptying it, which boxCorner relies on. True means the plane meets
// the circle, even if no crossing lies on the arc; a touching plane gives the same point twice.
bool CGeomArc::intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomPoint3d c = GetCenter();
    const CGeomPlane arcPlane(c, GetNormal());
    CGeomLine3d common;
    if (!arcPlane.intersectWith(plane, common, tol)) return false;
    const CGeomVector3d d = arcPlane.normal().crossProduct(plane.normal()).normal(tol);
    // The foot of the centre on the common line lies midway between the crossings: radius 5 and
    // distance 3 put them 4 to either side.
    const CGeomPoint3d ptFoot = common.m_ptStart + d * (c - common.m_ptStart).dotProduct(d);
    const double h = (ptFoot - c).length();
    const double r = (m_ptStart - c).length();
    CGeomPoint3d pt1 = ptFoot;
    CGeomPoint3d pt2 = ptFoot;
    const double e = h - r;
    if (!GeomConst::nearZero(e)) {
        if (h > r) return false;
        const double t = std::sqrt(r * r - h * h);
        pt1 = ptFoot + d * t;
        pt2 = ptFoot - d * t;
    }
    if (isOn(pt1)) aPoints.append(pt1);
    if (isOn(pt2)) aPoints.append(pt2);
    return true;
}

CGeomPoint3d CGeomArc::closestPointTo(const CGeomPoint3d& pt) const
{
    const CGeomPoint3d c = GetCenter();
    const CGeomPlane arcPlane(c, GetNormal());
    const CGeomPoint3d ptProj = pt.orthoProject(arcPlane);
    const CGeomPoint3d x = c + (ptProj - c).normal(CGeomFunc3d::g_fTolerance) * (m_ptStart - c).length();
    if (isOn(x)) return x;
    // Off the arc the nearer end wins, and a tie goes to the start.
    if (m_ptStart.distanceTo(x) > m_ptFinish.distanceTo(x)) return m_ptFinish;
    return m_ptStart;
}

void CGeomArc::transformBy(const CGeomMatrix3d& mat)
{
    CGeomLine::transformBy(mat);
    m_ptPoint.transformBy(mat);
}

CGeomPoint3d CGeomArc::boxCorner(bool bMax) const
{
    CGeomPoint3d corner = bMax ? CGeomLine::getMaxPoint() : CGeomLine::getMinPoint();
    const CGeomVector3d n = GetNormal();
    if (n.isZeroLength(CGeomFunc3d::g_fTolerance)) return corner;
    const CGeomPoint3d c = GetCenter();
    AcMemArray<CGeomPoint3d> aPoints;
    // In a flat XY arc the X plane finds the top and bottom, the Y plane the left and right, and
    // the parallel Z plane nothing. The half circle (1,0), (0,1), (-1,0) gains (0,1), raising its
    // maximum from (1,0) to (1,1).
    intersectWith(CGeomPlane(c, CGeomVector3d::kXAxis), aPoints);
    intersectWith(CGeomPlane(c, CGeomVector3d::kYAxis), aPoints);
    intersectWith(CGeomPlane(c, CGeomVector3d::kZAxis), aPoints);
    for (int i = 0; i < aPoints.length(); ++i) {
        if (bMax)
            corner.setToMax(aPoints[i]);
        else
            corner.setToMin(aPoints[i]);
    }
    return corner;
}

CGeomPoint3d CGeomArc::getMaxPoint() const
{
    return boxCorner(true);
}

CGeomPoint3d CGeomArc::getMinPoint() const
{
    return boxCorner(false);
}

// Angles grow along the sweep from an axis chosen by perpVector, so they have meaning only within
// this arc's own frame.
double CGeomArc::frameAngle(const CGeomPoint3d& pt) const
{
    const CGeomPoint3d c = GetCenter();
    const CGeomVector3d z = GetNormal();
    const CGeomVector3d x = z.perpVector();
    const CGeomVector3d y = z.crossProduct(x);
    const CGeomMatrix3d toWorld =
        CGeomMatrix3d::alignCoordSys(c, x, y, z, CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis,
                                     CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    CGeomVector3d v = pt - c;
    v.transformBy(toWorld);
    return v.angleTo(CGeomVector3d::kXAxis, CGeomVector3d::kZAxis);
}

double CGeomArc::GetStartAngle() const
{
    return frameAngle(m_ptStart);
}

double CGeomArc::GetEndAngle() const
{
    return frameAngle(m_ptFinish);
}

double CGeomArc::GetBulge() const
{
    const CGeomPoint3d c = GetCenter();
    const CGeomVector3d n = GetNormal();
    double l = angleOf(m_ptFinish, c, n);
    const double m = angleOf(m_ptPoint, c, n);
    // When the point on the arc lies past the finish, the other part is meant, run backwards. A
    // 270 degree sweep becomes -90 and the bulge about 0.414, while a plain half circle gives -1.
    if (m - l > GeomConst::kFixedEps) l -= kTwoPi;
    return -std::tan(l / 4.0);
}
