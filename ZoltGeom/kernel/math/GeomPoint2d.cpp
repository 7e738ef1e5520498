/*
 * Compares points and measures distances by turning them into vectors and leaving the arithmetic
 * to CGeomVector2d; == and != use the shared tolerance, so slightly different points count as
 * equal.
 */
#include "GeomPoint2d.h"

#include "GeomFunc3d.h"

#include <cmath>

const CGeomPoint2d CGeomPoint2d::kOrigin(0.0, 0.0);

bool CGeomPoint2d::operator==(const CGeomPoint2d& p) const
{
    return isEqualTo(p, CGeomFunc3d::g_fTolerance);
}

bool CGeomPoint2d::operator!=(const CGeomPoint2d& p) const
{
    return !isEqualTo(p, CGeomFunc3d::g_fTolerance);
}

bool CGeomPoint2d::isEqualTo(const CGeomPoint2d& p, const double& tol) const
{
    return asVector().isEqualTo(p.asVector(), tol);
}

double CGeomPoint2d::distanceTo(const CGeomPoint2d& p) const
{
    return (*this - p).length();
}
