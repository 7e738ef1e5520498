/*
 * Supplies the 2D vector operations that need the shared tolerance or the maths library. Lengths
 * are compared in squared form where that saves a square root, and lengths too small to give a
 * direction are caught before any division.
 */
#include "GeomVector2d.h"

#include "GeomFunc3d.h"

#include <algorithm>
#include <cmath>

const CGeomVector2d CGeomVector2d::kXAxis(1.0, 0.0);
const CGeomVector2d CGeomVector2d::kYAxis(0.0, 1.0);
const CGeomVector2d CGeomVector2d::kIdentity(0.0, 0.0);

bool CGeomVector2d::operator==(const CGeomVector2d& v) const
{
    return isEqualTo(v, CGeomFunc3d::g_fTolerance);
}

bool CGeomVector2d::operator!=(const CGeomVector2d& v) const
{
    return !isEqualTo(v, CGeomFunc3d::g_fTolerance);
}

bool CGeomVector2d::isEqualTo(const CGeomVector2d& v, const double& tol) const
{
    const double dx = x - v.x;
    const double dy = y - v.y;
    // Tests each component rather than the distance, with strict bounds, so a tolerance of zero
    // makes even identical vectors unequal.
    return -tol < dx && dx < tol && -tol < dy && dy < tol;
}

double CGeomVector2d::length() const
{
    return std::sqrt(lengthSqrd());
}

bool CGeomVector2d::isZeroLength(const double& tol) const
{
    // Inclusive, unlike isEqualTo, so a zero tolerance still accepts the exact zero vector.
    return lengthSqrd() <= tol * tol;
}

CGeomVector2d CGeomVector2d::normal(const double& tol) const
{
    const double sq = lengthSqrd();
    // A zero vector stays zero even with a zero tolerance.
    if (sq >= tol * tol && sq > 0.0) return *this / std::sqrt(sq);
    return CGeomVector2d();
}

CGeomVector2d& CGeomVector2d::normalize(const double& tol)
{
    const double len = length();
    // A vector that is too short keeps its value here, whereas normal returns zero for it; callers
    // cannot assume unit length afterwards.
    if (len >= tol && len > 0.0) *this /= len;
    return *this;
}

CGeomVector2d& CGeomVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Counter-clockwise, in radians: a quarter turn takes (1, 0) to (0, 1). Both arguments use the
    // old x and y.
    return set(x * c - y * s, x * s + y * c);
}

double CGeomVector2d::angleTo(const CGeomVector2d& v) const
{
    const double l1 = length();
    const double l2 = v.length();
    if (l1 < CGeomFunc3d::g_fTolerance || l2 < CGeomFunc3d::g_fTolerance) return 0.0;
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN, hence the clamp. The
    // result lies in 0 to pi and does not tell which way to turn.
    return std::acos(std::clamp(dotProduct(v) / (l1 * l2), -1.0, 1.0));
}
