/*
 * Narrows the line operations to the piece between the two end points and offers a cheap box test
 * for pairs too far apart to meet. The closest point starts from the unbounded line's answer and
 * is then clamped to an end. The box test widens the gap it demands by both segments' reaches,
 * which a caller may work out beforehand.
 */
#include "GeomLineSeg3d.h"

#include <cmath>

namespace {

// One segment's coordinates on an axis lie more than r below the other's.
bool below(double a1, double a2, double b1, double b2, double r)
{
    // All four differences must exceed r because the ends come in no particular order.
    return b1 - a1 > r && b1 - a2 > r && b2 - a1 > r && b2 - a2 > r;
}

}  // namespace

CGeomLineSeg3d& CGeomLineSeg3d::set(const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    // Redeclared so that a chained call keeps the segment type.
    CGeomLine3d::set(p1, p2);
    return *this;
}

CGeomLineSeg3d& CGeomLineSeg3d::set(const CGeomPoint3d& p, const CGeomVector3d& v)
{
    CGeomLine3d::set(p, v);
    return *this;
}

CGeomPoint3d CGeomLineSeg3d::closestPointTo(const CGeomPoint3d& p, const double& tol) const
{
    const CGeomPoint3d q = CGeomLine3d::closestPointTo(p, tol);
    // The product is negative when q falls before the start; the next line does the same from the
    // end. For (0,0,0) to (10,0,0) and p = (12,5,0), q is (12,0,0): 120 passes here, then -20
    // answers the end.
    if ((m_ptEnd - m_ptStart).dotProduct(q - m_ptStart) < tol) return m_ptStart;
    if ((m_ptStart - m_ptEnd).dotProduct(q - m_ptEnd) < tol) return m_ptEnd;
    return q;
}

double CGeomLineSeg3d::length() const
{
    return m_ptStart.distanceTo(m_ptEnd);
}

bool CGeomLineSeg3d::isEqualTo(const CGeomLineSeg3d& other, const double& tol) const
{
    return (m_ptStart.isEqualTo(other.m_ptStart, tol) && m_ptEnd.isEqualTo(other.m_ptEnd, tol)) ||
           (m_ptStart.isEqualTo(other.m_ptEnd, tol) && m_ptEnd.isEqualTo(other.m_ptStart, tol));
}

bool CGeomLineSeg3d::isApartFrom(const CGeomLineSeg3d& other, const double& tol) const
{
    return isApartFrom(other, apartReach(tol), other.apartReach(tol));
}

bool CGeomLineSeg3d::isApartFrom(const CGeomLineSeg3d& other, double fReach, double fOtherReach) const
{
    // Comparisons with a reach that is not finite, or NaN, are all false: such segments are never
    // apart.
    const double r = fReach + fOtherReach;
    const CGeomPoint3d &a1 = m_ptStart, &a2 = m_ptEnd, &b1 = other.m_ptStart, &b2 = other.m_ptEnd;
    // A gap on one axis is enough, tried in both orders. With x ranges 0 to 1 and 3 to 4 and r =
    // 0.5, the smallest difference is 2, so they are apart.
    return below(a1.x, a2.x, b1.x, b2.x, r) || below(b1.x, b2.x, a1.x, a2.x, r) ||
           below(a1.y, a2.y, b1.y, b2.y, r) || below(b1.y, b2.y, a1.y, a2.y, r) ||
           below(a1.z, a2.z, b1.z, b2.z, r) || below(b1.z, b2.z, a1.z, a2.z, r);
}
