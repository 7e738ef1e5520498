// Curves of the host's geometry library.
#include <cmath>

#include "host/gecurve.h"

namespace {
// Evaluates lines, segments and arcs, and finds the parameter and point nearest to a given
// position or curve. The base class builds its point queries from two methods of the derived
// classes: paramOf turns a position into the nearest parameter, kept within the curve, and
// evalPoint turns a parameter into a position. Lines are measured in multiples of their vector and
// arcs in radians from a reference direction. Two linear curves are solved directly, and pairs
// with an arc by sampling the arc.
const double kPi = 3.14159265358979323846;
}

AcGeCurve3d::~AcGeCurve3d() = default;

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    // paramOf does the limiting: for a segment or an arc a position beyond the end gives the end
    // itself.
    return evalPoint(paramOf(p, tol));
}

bool AcGeCurve3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return closestPointTo(p, tol).isEqualTo(p, tol);
}

void AcGeCurve3d::getClosestPointTo(const AcGeCurve3d& other, AcGePointOnCurve3d& onThis,
                                    AcGePointOnCurve3d& onOther, const AcGeTol& tol) const
{
    const AcGeLinearEnt3d* a = dynamic_cast<const AcGeLinearEnt3d*>(this);
    const AcGeLinearEnt3d* b = dynamic_cast<const AcGeLinearEnt3d*>(&other);
    if (a && b) {
        // Closest points of the two carrying lines, then each kept on its own curve.
        const AcGeVector3d u = a->mVector, v = b->mVector, w = a->mPoint - b->mPoint;
        // These are the terms of the least-squares problem for two lines. For the x axis and a
        // line along y through (3, 0, 1), d is -3, e is 0 and den is 1, so s is 3: the point (3,
        // 0, 0).
        const double aa = u.dotProduct(u), bb = u.dotProduct(v), cc = v.dotProduct(v);
        const double d = u.dotProduct(w), e = v.dotProduct(w), den = aa * cc - bb * bb;
        double s = 0.0;
        // Parallel lines have no single closest pair and den goes to zero, so s stays 0 and the
        // search starts from the base point of this line.
        if (!a->isParallelTo(*b, tol) && den > 0.0) s = (bb * e - cc * d) / den;
        double t0 = paramOf(a->evalPoint(s), tol);  // clamps a segment
        AcGePoint3d p = evalPoint(t0);
        // The partner is found from the limited point, not from the crossing of the endless lines,
        // so both results lie on their curves.
        double t1 = other.paramOf(p, tol);
        AcGePoint3d q = other.evalPoint(t1);
        t0 = paramOf(q, tol);  // the clamped side may move the other way
        onThis.set(evalPoint(t0), t0);
        onOther.set(q, t1);
        return;
    }
    // An arc on either side: the nearest of points one degree apart on the
    // first non-linear curve, against the closest point of the other.
    const AcGeCurve3d& arcSide = a ? other : *this;
    const AcGeCurve3d& rest = a ? *this : other;
    const AcGeCircArc3d* arc = dynamic_cast<const AcGeCircArc3d*>(&arcSide);
    double bestParam = 0.0, bestDist = HUGE_VAL;
    if (arc) {
        double sweep = arc->endAng() - arc->startAng();
        // Steps are at most one degree, and at least one step is made, so an arc of zero sweep
        // does not divide by zero below.
        int n = std::max(1, int(std::ceil(std::fabs(sweep) * 180.0 / kPi)));
        for (int i = 0; i <= n; ++i) {
            double t = arc->startAng() + sweep * i / n;
            AcGePoint3d p = arc->evalPoint(t);
            double dist = p.distanceTo(rest.closestPointTo(p, tol));
            // The strict comparison keeps the first of equally near samples. The parameter found
            // is one of the samples and is not refined further.
            if (dist < bestDist) bestDist = dist, bestParam = t;
        }
    }
    AcGePoint3d p = arcSide.evalPoint(bestParam);
    AcGePoint3d q = rest.closestPointTo(p, tol);
    // Hands the two points back in the caller's order, whichever curve was sampled.
    if (a) {
        onThis.set(q, rest.paramOf(q, tol));
        onOther.set(p, bestParam);
    } else {
        onThis.set(p, bestParam);
        onOther.set(q, rest.paramOf(q, tol));
    }
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGeCurve3d& other, AcGePoint3d& onOtherPoint,
                                        const AcGeTol& tol) const
{
    AcGePointOnCurve3d a, b;
    getClosestPointTo(other, a, b, tol);
    onOtherPoint = b.point();
    return a.point();
}

// --- lines ------------------------------------------------------------------

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const
{
    return mVector.isParallelTo(line.mVector, tol);
}
double AcGeLinearEnt3d::lineParam(const AcGePoint3d& p) const
{
    const double len2 = mVector.lengthSqrd();
    // Projects p on the line and gives the position as a fraction of the vector, without limits.
    // With the vector (4, 0, 0) from the origin, p = (1, 7, 0) gives 4 / 16 = 0.25. A line without
    // length gives 0.
    return len2 > 0.0 ? (p - mPoint).dotProduct(mVector) / len2 : 0.0;
}
AcGeCurve3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& m)
{
    // The end is transformed before mPoint is overwritten, because it is built from the old base
    // point. Both ends go through the point product, and their difference is the new vector.
    AcGePoint3d end = m * (mPoint + mVector);
    mPoint = m * mPoint;
    mVector = end - mPoint;
    return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& vect)
{
    mPoint = point;
    mVector = vect;
    return *this;
}
AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    return set(p1, p2 - p1);
}
double AcGeLine3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    return lineParam(p);
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    mPoint = p1;
    mVector = p2 - p1;
    return *this;
}
double AcGeLineSeg3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    double t = lineParam(p);
    // Holds the parameter between the two ends: 1.3 becomes 1, the end point.
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// --- arcs -------------------------------------------------------------------

AcGeCircArc3d::AcGeCircArc3d()
    : mNormal(AcGeVector3d::kZAxis), mRef(AcGeVector3d::kXAxis), mRadius(0.0), mStart(0.0), mEnd(2 * kPi)
{}
// A full circle. The perpendicular need not be of unit length, as the constructor it goes to
// normalizes the reference.
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, double r)
    : AcGeCircArc3d(c, n, n.perpVector(), r, 0.0, 2 * kPi)
{}
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                             double s, double e)
    : mCenter(c), mRadius(std::fabs(r)), mStart(s), mEnd(e)
{
    mNormal = n.isZeroLength() ? AcGeVector3d::kZAxis : n.normal();
    // Removes the part of ref along the normal, so that angle 0 lies in the arc's plane: with
    // normal z, (1, 0, 5) becomes (1, 0, 0). mNormal has to be set first. A ref along the normal
    // leaves nothing, and a perpendicular is taken.
    AcGeVector3d x = ref - mNormal * ref.dotProduct(mNormal);
    mRef = x.isZeroLength() ? mNormal.perpVector().normal() : x.normal();
}
AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
    : AcGeCircArc3d()
{
    set(p1, p2, p3);
}
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    const AcGeVector3d ab = p2 - p1, ad = p3 - p1, n = ab.crossProduct(ad);
    const double nn = n.lengthSqrd();
    // The length of n is twice the triangle's area, so points on one line or on top of each other
    // end here, as a zero-radius arc at p1. The negated comparison also catches a NaN.
    if (!(nn > 1e-24) || !std::isfinite(nn)) {
        *this = AcGeCircArc3d(p1, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 0.0, 0.0, 0.0);
        return *this;
    }
    // The circumcentre, as an offset from p1. For (1, 0, 0), (0, 1, 0) and (-1, 0, 0) n is (0, 0,
    // 2), the offset (-1, 0, 0) and the centre the origin.
    mCenter = p1 + (n.crossProduct(ab) * ad.lengthSqrd() + ad.crossProduct(n) * ab.lengthSqrd()) / (2.0 * nn);
    mNormal = n.normal();
    mRadius = (p1 - mCenter).length();
    mRef = (p1 - mCenter).normal();
    const AcGeVector3d e = (p3 - mCenter).normal();
    double sweep = std::atan2(mNormal.dotProduct(mRef.crossProduct(e)), mRef.dotProduct(e));
    // The normal comes from the order of the points, so the run from p1 passes p2 before p3 when
    // counted upwards; a negative angle is the long way round, -pi/2 becoming 3pi/2.
    if (sweep <= 0.0) sweep += 2 * kPi;
    mStart = 0.0;
    mEnd = sweep;
    return *this;
}
AcGePoint3d AcGeCircArc3d::evalPoint(double angle) const
{
    AcGeVector3d r = mRef;
    // The angle is measured from mRef about mNormal and not limited to the arc's run; paramOf does
    // that.
    r.rotateBy(angle, mNormal);
    return mCenter + r * mRadius;
}
double AcGeCircArc3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    const AcGeVector3d d = p - mCenter, y = mNormal.crossProduct(mRef);
    double a = std::atan2(d.dotProduct(y), d.dotProduct(mRef));
    // The centre is equally far from the whole arc and has no direction, so it gets the start.
    if (d.isZeroLength()) a = mStart;
    // Into the arc's run; outside it, the nearer end.
    while (a < mStart) a += 2 * kPi;
    while (a > mStart + 2 * kPi) a -= 2 * kPi;
    if (a <= mEnd) return a;
    // The gap is measured both ways round. On an arc from 0 to 90 degrees, a point at 200 is 110
    // past the end and 160 before the start, and gets the end; one at 300 gets the start.
    const double past = a - mEnd, before = mStart + 2 * kPi - a;
    return past < before ? mEnd : mStart;
}
AcGeCurve3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m)
{
    AcGeVector3d ref = m * mRef, n = m * mNormal;
    // The stretch of the reference direction serves as the factor for the radius, so it is read
    // before mRef is normalized. This fits transforms that scale the arc's plane equally.
    const double scale = ref.length();
    mCenter = m * mCenter;
    if (m.det() < 0.0) n.negate();  // a mirror keeps the run's sense about the new normal
    mNormal = n.isZeroLength() ? mNormal : n.normal();
    mRef = ref.isZeroLength() ? mRef : ref.normal();
    mRadius *= scale;
    return *this;
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& c, double r, double s, double e, const AcGeVector2d& ref,
                             bool cw)
    : mCenter(c),
      mRadius(std::fabs(r)),
      mStart(s),
      mEnd(e),
      mRef(ref.isZeroLength() ? AcGeVector2d::kXAxis : ref.normal()),
      mbClockwise(cw)
{}
AcGePoint2d AcGeCircArc2d::pointAt(double angle) const
{
    AcGeVector2d r = mRef;
    // A clockwise arc counts its angles the other way: from (1, 0), an angle of pi/2 leads to (0,
    // -1).
    r.rotateBy(mbClockwise ? -angle : angle);
    return mCenter + r * mRadius;
}
