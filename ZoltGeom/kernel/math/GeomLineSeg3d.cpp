#include "GeomLineSeg3d.h"

#include <algorithm>
#include <cmath>

namespace {

// A box round a segment holding every point that the intersection test can answer on it: one
// within the tolerance of an end, or one whose distances to the ends add up to less than the
// length and the tolerance (isOn), which lies within sqrt(2 L tol + tol^2) / 2 of the segment.
// The box is wider than that by twice and by a margin for the rounding of those sums. A
// coordinate that is not finite gives a box that is apart from nothing.
struct Reach
{
    double lo[3];
    double hi[3];
};

Reach reach(const CGeomPoint3d& a, const CGeomPoint3d& b, double tol)
{
    const double fLength = a.distanceTo(b);
    const double fMagnitude = std::max(
        {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x), std::fabs(b.y), std::fabs(b.z)});
    const double r = std::sqrt(2.0 * fLength * tol + tol * tol) + 2.0 * tol + 1e-9 * (fLength + fMagnitude);
    const double ca[3] = {a.x, a.y, a.z}, cb[3] = {b.x, b.y, b.z};
    Reach box;
    for (int i = 0; i < 3; ++i) {
        box.lo[i] = std::min(ca[i], cb[i]) - r;
        box.hi[i] = std::max(ca[i], cb[i]) + r;
    }
    return box;
}

}  // namespace

CGeomLineSeg3d& CGeomLineSeg3d::set(const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    CGeomLine3d::set(p1, p2);
    return *this;
}

CGeomLineSeg3d& CGeomLineSeg3d::set(const CGeomPoint3d& p, const CGeomVector3d& v)
{
    CGeomLine3d::set(p, v);
    return *this;
}

bool CGeomLineSeg3d::isOn(const CGeomPoint3d& p, const double& tol) const
{
    if (!CGeomLine3d::isOn(p, tol)) return false;
    const double slack = length() - p.distanceTo(m_ptStart) - p.distanceTo(m_ptEnd);
    return -tol < slack && slack < tol;
}

CGeomPoint3d CGeomLineSeg3d::closestPointTo(const CGeomPoint3d& p, const double& tol) const
{
    const CGeomPoint3d q = CGeomLine3d::closestPointTo(p, tol);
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
    if (!(tol >= 0.0)) return false;
    const Reach a = reach(m_ptStart, m_ptEnd, tol), b = reach(other.m_ptStart, other.m_ptEnd, tol);
    for (int i = 0; i < 3; ++i) {
        if (a.hi[i] < b.lo[i] || b.hi[i] < a.lo[i]) return true;
    }
    return false;
}
