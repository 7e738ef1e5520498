/*
 * Supplies the 3D vector operations that need angles, tolerances, matrices or planes. Angles come
 * from one clamped arc cosine, and the signed form adds a reference direction to widen the range
 * from half a turn to a full one; snapping and measuring on a plane build on that form. Rotations
 * go through a matrix, and transforming a vector uses just the 3 x 3 part. Parallel and
 * perpendicular tests work on raw products, so their tolerance scales with the lengths of the
 * vectors.
 */
#include "GeomVector3d.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

#include <algorithm>
#include <cmath>

namespace {
using GeomConst::kPi;
using GeomConst::kTwoPi;
constexpr double kPiOver16 = kPi / 16.0;
constexpr double kPiOver8 = kPi / 8.0;
const double kPerpLimit = 1.0 / 64.0;
}  // namespace

const CGeomVector3d CGeomVector3d::kXAxis(1.0, 0.0, 0.0);
const CGeomVector3d CGeomVector3d::kYAxis(0.0, 1.0, 0.0);
const CGeomVector3d CGeomVector3d::kZAxis(0.0, 0.0, 1.0);
const CGeomVector3d CGeomVector3d::kZero(0.0, 0.0, 0.0);

bool CGeomVector3d::operator==(const CGeomVector3d& v) const
{
    return isEqualTo(v, CGeomFunc3d::g_fTolerance);
}

bool CGeomVector3d::operator!=(const CGeomVector3d& v) const
{
    return !isEqualTo(v, CGeomFunc3d::g_fTolerance);
}

CGeomVector3d CGeomVector3d::perpVector() const
{
    // Close to the Z axis, (-y, x, 0) would nearly vanish, so the vector is crossed with Y instead
    // of Z: (0, 0, 1) gives (1, 0, 0). The result is not normalised.
    if (std::fabs(x) < kPerpLimit && std::fabs(y) < kPerpLimit) return CGeomVector3d(z, 0.0, -x);
    return CGeomVector3d(-y, x, 0.0);
}

CGeomVector3d& CGeomVector3d::rotateBy(double angle, const CGeomVector3d& axis)
{
    // The rotation about a line through the origin; a vector ignores the
    // translation part anyway.
    return transformBy(CGeomMatrix3d::rotation(angle, axis, CGeomPoint3d::kOrigin));
}

double CGeomVector3d::angleTo(const CGeomVector3d& v) const
{
    return angleTo(v, length(), v.length());
}

// For callers that already know both lengths; wrong lengths give a wrong angle without notice.
double CGeomVector3d::angleTo(const CGeomVector3d& v, double l1, double l2) const
{
    // A vector with no usable length has no direction, so the angle counts as 0 and the division
    // is avoided.
    if (l1 < CGeomFunc3d::g_fTolerance || l2 < CGeomFunc3d::g_fTolerance) return 0.0;
    return std::acos(std::clamp(dotProduct(v) / (l1 * l2), -1.0, 1.0));
}

double CGeomVector3d::angleTo(const CGeomVector3d& v, const CGeomVector3d& reference) const
{
    const double a = angleTo(v);
    // The side of the reference on which the cross product falls picks the sense of turning. From
    // +X to +Y the angle is pi / 2 seen along +Z, but 2 pi - pi / 2 = 3 pi / 2 with -Z as
    // reference.
    if (crossProduct(v).dotProduct(reference) >= 0.0) return a;
    return kTwoPi - a;
}

bool CGeomVector3d::isParallelTo(const CGeomVector3d& v, double tol) const
{
    // Opposite vectors count as parallel too, and so does a zero vector under a positive
    // tolerance.
    return crossProduct(v).isEqualTo(kZero, tol);
}

bool CGeomVector3d::isCodirectionalTo(const CGeomVector3d& v, double tol) const
{
    // The sign of the dot product rules out the opposite direction.
    return isParallelTo(v, tol) && dotProduct(v) >= 0.0;
}

bool CGeomVector3d::isPerpendicularTo(const CGeomVector3d& v, double tol) const
{
    const double d = dotProduct(v);
    return -tol < d && d < tol;
}

CGeomVector3d CGeomVector3d::orthoProject(const CGeomVector3d& n) const
{
    // n must have unit length. With n = (0, 0, 2), the vector (0, 0, 1) would become (0, 0, -3)
    // instead of zero.
    return *this - n * dotProduct(n);
}

CGeomVector3d CGeomVector3d::project(const CGeomVector3d& n, const CGeomVector3d& w) const
{
    const CGeomVector3d d = *this + w;
    const double m = d.dotProduct(n);
    if (-CGeomFunc3d::g_fTolerance < m && m < CGeomFunc3d::g_fTolerance) return CGeomVector3d();
    return *this - d * (dotProduct(n) / m);
}

CGeomVector3d CGeomVector3d::snapAngle(const CGeomVector3d& reference) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomVector3d n = crossProduct(reference);
    // Parallel vectors define no plane of rotation, so Z stands in as the axis.
    if (n.isZeroLength(tol)) n = kZAxis;
    CGeomVector3d result(*this);
    // If the reference lies along the axis as well, no angle can be measured about it and the
    // vector is returned unchanged.
    if (n.crossProduct(reference).isZeroLength(tol)) return result;
    // Measured from the reference to this vector, so that turning this vector
    // by delta about n brings it onto the snapped angle.
    const double x = reference.angleTo(*this, n);
    // Rounds to the nearest multiple of pi / 16, about 0.19635. A vector 0.2 away from the
    // reference measures x = 2 pi - 0.2 = 6.0832 about n, which is 30.98 steps; 31 steps give
    // 6.0868, so delta is about 0.0037 and the remaining angle becomes 0.19635.
    const double s = std::round(x / kPiOver16) * kPi * 0.0625;
    const double delta = s - x;
    if (-kPiOver8 <= delta && delta <= kPiOver8) result.rotateBy(delta, n);
    return result;
}

CGeomVector3d& CGeomVector3d::transformBy(const CGeomMatrix3d& mat)
{
    const auto& m = mat.m;
    // Column 3 is left out, as a displacement does not change when everything is shifted.
    return set(m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
               m[2][0] * x + m[2][1] * y + m[2][2] * z);
}

CGeomVector3d operator*(const CGeomMatrix3d& m, const CGeomVector3d& v)
{
    CGeomVector3d r(v);
    return r.transformBy(m);
}

double CGeomVector3d::angleOnPlane(const CGeomPlane& plane) const
{
    const CGeomVector3d n = plane.normal();
    const CGeomVector3d arm1 = plane.m_ptArm1End - plane.m_ptOrigin;
    // Runs from 0 up to a full turn, counter-clockwise about the normal from arm 1. On the XY
    // plane (0, 1, 5) flattens to (0, 1, 0) and gives pi / 2; a vector along the normal flattens
    // to zero and gives 0.
    return arm1.angleTo(orthoProject(n), n);
}

CGeomMatrix3d CGeomVector3d::rotateTo(const CGeomVector3d& v) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomMatrix3d r;
    // No direction to turn from or to.
    if (isZeroLength(tol) || v.isZeroLength(tol)) return r;

    // Taken as v x this, the reverse of the usual axis, and matched by the signs of the sine terms
    // below; changing one without the other would turn the wrong way.
    CGeomVector3d k = v.crossProduct(*this);
    double c = std::clamp(dotProduct(v) / (length() * v.length()), -1.0, 1.0);
    if (!k.isZeroLength(tol)) {
        k.normalize(tol);
    } else if (-tol < z && z < tol && -tol < v.z && v.z < tol) {
        // Parallel in the XY plane: the same or the opposite direction, exactly.
        k = kZAxis;
        // An exact 1 or -1 makes s exactly 0, so the matrix becomes a clean identity or half turn
        // about Z.
        c = c < 0.0 ? -1.0 : 1.0;
    } else if (dotProduct(v) >= 0.0) {
        // Already pointing the same way, so the identity will do.
        return r;
    } else if (-tol < y && y < tol) {
        // Half turn about Y: exact for vectors in the XZ plane.
        r.m[0][0] = -1.0;
        r.m[2][2] = -1.0;
        // The entry for y stays 1, so x and z change sign while y is kept.
        return r;
    } else {
        // Any half turn about an axis across this vector reverses it.
        k = perpVector().normal(tol);
        // With c = -1 the sine is 0 and t is 2, which makes the formula below a half turn about k.
        c = -1.0;
    }

    // The angle between two vectors lies in 0 to pi, so its sine is never negative and the
    // positive root is right.
    const double s = std::clamp(std::sqrt(1.0 - c * c), -1.0, 1.0);
    const double t = 1.0 - c;
    const double kx = k.x, ky = k.y, kz = k.z;
    // Axis-angle rotation with unit axis k. From +X to +Y, k is (0, 0, -1), c = 0 and s = 1, so
    // m[0][1] = -1 and m[1][0] = 1, which takes (1, 0, 0) to (0, 1, 0). Directions are matched and
    // lengths kept, so the turned vector equals v only if both are equally long.
    r.m[0][0] = (1.0 - kx * kx) * c + kx * kx;
    r.m[1][1] = (1.0 - ky * ky) * c + ky * ky;
    r.m[2][2] = (1.0 - kz * kz) * c + kz * kz;
    r.m[0][1] = kx * ky * t + kz * s;
    r.m[1][0] = kx * ky * t - kz * s;
    r.m[0][2] = kx * kz * t - ky * s;
    r.m[2][0] = kx * kz * t + ky * s;
    r.m[1][2] = ky * kz * t + kx * s;
    r.m[2][1] = ky * kz * t - kx * s;
    return r;
}

CGeomVector3d::operator CGeomMatrix3d() const
{
    // The matrix shifts points by this vector; other vectors pass through it unchanged, since
    // their transformBy skips column 3.
    return CGeomMatrix3d::translation(*this);
}
