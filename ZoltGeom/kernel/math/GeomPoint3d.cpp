/*
 * Moves, turns and projects 3D points. Matrix transformation and rotation change the point in
 * place, while the projections return a new point and leave the original alone. The projections
 * take the plane's unit normal and origin, measure the signed distance of the point and step back
 * by it, either along the normal or along a chosen direction.
 */
#include "GeomPoint3d.h"

#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

#include <algorithm>
#include <cmath>

const CGeomPoint3d CGeomPoint3d::kOrigin(0.0, 0.0, 0.0);

bool CGeomPoint3d::operator==(const CGeomPoint3d& p) const
{
    return isEqualTo(p, CGeomFunc3d::g_fTolerance);
}

bool CGeomPoint3d::operator!=(const CGeomPoint3d& p) const
{
    return !isEqualTo(p, CGeomFunc3d::g_fTolerance);
}

CGeomPoint3d& CGeomPoint3d::setToMax(const CGeomPoint3d& p)
{
    return set(std::max(x, p.x), std::max(y, p.y), std::max(z, p.z));
}

CGeomPoint3d& CGeomPoint3d::setToMin(const CGeomPoint3d& p)
{
    return set(std::min(x, p.x), std::min(y, p.y), std::min(z, p.z));
}

namespace {

// Turns (a, b) by the angle whose cosine and sine are given.
void turn(double& a, double& b, double c, double s)
{
    const double na = a * c - b * s;
    const double nb = a * s + b * c;
    a = na;
    b = nb;
}

}  // namespace

CGeomPoint3d& CGeomPoint3d::rotateBy(double angle, const CGeomVector3d& axis, const CGeomPoint3d& centre)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    // The steps below need a unit axis; a longer or shorter one would scale
    // the point instead of turning it.
    CGeomVector3d a(axis);
    a.normalize(tol);

    CGeomVector3d p = *this - centre;
    const double ca = std::cos(angle);
    const double sa = std::sin(angle);
    const double f = std::sqrt(a.y * a.y + a.z * a.z);
    // An axis almost along X needs no alignment, and dividing by so small an f would be
    // unreliable, so that case is handled apart below.
    if (f > tol) {
        const double cx = a.z / f, sx = a.y / f;  // about X: axis into the XZ plane
        const double cy = f, sy = -a.x;           // about Y: axis onto +Z
        // The first two turns carry the axis onto +Z, the third is the wanted rotation, and the
        // last two undo the first two in reverse order; any other order would leave the point
        // misplaced. About +Z, a quarter turn takes (1, 0, 0) to (0, 1, 0).
        turn(p.y, p.z, cx, sx);
        turn(p.z, p.x, cy, sy);
        turn(p.x, p.y, ca, sa);
        turn(p.z, p.x, cy, -sy);
        turn(p.y, p.z, cx, -sx);
    } else if (a.x > tol) {
        turn(p.y, p.z, ca, sa);
    } else if (a.x < -tol) {
        // Turning about -X is turning about +X by the opposite angle, hence the negated sine.
        turn(p.y, p.z, ca, -sa);
    } else {
        // Neither part of the axis exceeds the tolerance, so there is no direction to turn about
        // and the point stays put.
        return *this;
    }
    *this = centre + p;
    return *this;
}

CGeomPoint3d& CGeomPoint3d::transformBy(const CGeomMatrix3d& mat)
{
    const auto& m = mat.m;
    // All three arguments are worked out before set stores them, so each row sees the old x, y and
    // z.
    return set((m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3]) * m[3][3],
               (m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]) * m[3][3],
               (m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]) * m[3][3]);
}

CGeomPoint3d operator*(const CGeomMatrix3d& m, const CGeomPoint3d& p)
{
    CGeomPoint3d r(p);
    return r.transformBy(m);
}

CGeomPoint3d CGeomPoint3d::orthoProject(const CGeomPlane& plane) const
{
    const CGeomVector3d n = plane.normal();
    // The bracket is the signed distance to the plane, valid because n has unit length.
    return *this - n * (n.dotProduct(asVector()) - n.dotProduct(plane.m_ptOrigin.asVector()));
}

CGeomPoint3d CGeomPoint3d::project(const CGeomPlane& plane, const CGeomVector3d& dir) const
{
    const CGeomVector3d n = plane.normal();
    const double c = n.dotProduct(dir);
    // A direction along the plane never reaches it, so the point comes back unprojected and the
    // caller gets no other sign of that.
    if (-CGeomFunc3d::g_fTolerance < c && c < CGeomFunc3d::g_fTolerance) return *this;
    // Dividing by c makes the length and sign of dir cancel out. Projecting (1, 2, 4) onto the XY
    // plane along (0, 1, -2) gives c = -2 and a factor of 4 / -2 = -2, hence (1, 4, 0).
    return *this - dir * ((n.dotProduct(asVector()) - n.dotProduct(plane.m_ptOrigin.asVector())) / c);
}
