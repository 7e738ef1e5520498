/*
 * Builds and combines 4 x 4 transforms that act on column vectors, with the translation in the
 * last column, so in a product the right factor applies first. Scaling about a point, rotation
 * about an axis and the mapping between two frames are composed from simpler matrices, rotation by
 * way of the frame mapping. The setTo methods replace the whole matrix, while setTranslation
 * changes only the last column's upper three entries.
 */
#include "GeomMatrix3d.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"

#include <cmath>

// Constant-initialised: the default constructor is constexpr.
const CGeomMatrix3d CGeomMatrix3d::kIdentity;

namespace {

// Determinant of the 3 x 3 matrix with the given columns.
double det3(const CGeomVector3d& a, const CGeomVector3d& b, const CGeomVector3d& c)
{
    // The triple product, which is zero when the three vectors lie in one plane.
    return a.dotProduct(b.crossProduct(c));
}

// The matrix whose 3 x 3 part has the given columns.
CGeomMatrix3d fromColumns(const CGeomVector3d& a, const CGeomVector3d& b, const CGeomVector3d& c)
{
    // Starts as the identity, so the fourth row and column add no translation.
    CGeomMatrix3d r;
    for (unsigned i = 0; i < 3; ++i) {
        r.m[i][0] = a[i];
        r.m[i][1] = b[i];
        r.m[i][2] = c[i];
    }
    return r;
}

}  // namespace

CGeomMatrix3d::CGeomMatrix3d(const double v[4][4])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = v[i][j];
}

bool CGeomMatrix3d::operator==(const CGeomMatrix3d& other) const
{
    return isEqualTo(other, CGeomFunc3d::g_fTolerance);
}

bool CGeomMatrix3d::operator!=(const CGeomMatrix3d& other) const
{
    return !isEqualTo(other, CGeomFunc3d::g_fTolerance);
}

bool CGeomMatrix3d::isEqualTo(const CGeomMatrix3d& other, const double& tol) const
{
    // Both bounds included, unlike points and vectors.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double d = m[i][j] - other.m[i][j];
            if (d < -tol || d > tol) return false;
        }
    return true;
}

CGeomMatrix3d CGeomMatrix3d::operator*(const CGeomMatrix3d& other) const
{
    // The sums go into a separate matrix, so the operands stay intact until the end; the in-place
    // forms below rely on this when an operand is the matrix itself.
    CGeomMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * other.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

CGeomMatrix3d& CGeomMatrix3d::operator*=(const CGeomMatrix3d& other)
{
    return *this = *this * other;
}

CGeomMatrix3d& CGeomMatrix3d::postMultBy(const CGeomMatrix3d& other)
{
    // The other transform comes to act before this one.
    return *this = *this * other;
}

CGeomMatrix3d& CGeomMatrix3d::preMultBy(const CGeomMatrix3d& other)
{
    // The other transform comes to act after this one.
    return *this = other * *this;
}

CGeomMatrix3d& CGeomMatrix3d::setToProduct(const CGeomMatrix3d& a, const CGeomMatrix3d& b)
{
    return *this = a * b;
}

double CGeomMatrix3d::det() const
{
    // Covers the upper left 3 x 3 part only, expanded along its first row, so translation has no
    // influence. A uniform scaling by 2 gives 8, and a mirroring gives a negative value.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

CGeomMatrix3d& CGeomMatrix3d::setToIdentity()
{
    return *this = CGeomMatrix3d();
}

CGeomMatrix3d& CGeomMatrix3d::setToTranslation(const CGeomVector3d& v)
{
    // Needed first, since setTranslation leaves the other entries as they were.
    setToIdentity();
    return setTranslation(v);
}

CGeomMatrix3d CGeomMatrix3d::translation(const CGeomVector3d& v)
{
    CGeomMatrix3d r;
    return r.setTranslation(v);
}

CGeomMatrix3d& CGeomMatrix3d::setTranslation(const CGeomVector3d& v)
{
    m[0][3] = v.x;
    m[1][3] = v.y;
    m[2][3] = v.z;
    return *this;
}

CGeomVector3d CGeomMatrix3d::translation() const
{
    return CGeomVector3d(m[0][3], m[1][3], m[2][3]);
}

CGeomMatrix3d CGeomMatrix3d::transpose() const
{
    CGeomMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

CGeomMatrix3d& CGeomMatrix3d::transposeIt()
{
    // Works through a copy, because writing entries in place would overwrite values still to be
    // read.
    return *this = transpose();
}

CGeomMatrix3d& CGeomMatrix3d::setToScaling(double s, const CGeomPoint3d& p)
{
    CGeomMatrix3d scale;
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = s;
    // Moves p to the origin, scales, and moves back, so p stays fixed. With s = 2 and p = (1,0,0),
    // the point (3,0,0) goes to (2,0,0), (4,0,0) and finally (5,0,0).
    return *this = translation(p.asVector()) * scale * translation(-p.asVector());
}

CGeomMatrix3d& CGeomMatrix3d::setToRotation(double angle, const CGeomVector3d& axis, const CGeomPoint3d& p)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d a = CGeomVector3d(axis).normalize(tol);
    // Any direction perpendicular to the axis will do, as the turn does not depend on where e1
    // points. Taking e2 as a x e1 makes e1, e2, a right-handed, so a positive angle turns
    // right-handed about the axis.
    const CGeomVector3d e1 = a.perpVector().normalize(tol);
    const CGeomVector3d e2 = a.crossProduct(e1);
    const CGeomPoint3d& o = CGeomPoint3d::kOrigin;
    // Takes the frame at p onto the world axes, where the turn is a plain one about z; fromWorld
    // is its inverse.
    const CGeomMatrix3d toWorld =
        alignCoordSys(p, e1, e2, a, o, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    const CGeomMatrix3d fromWorld =
        alignCoordSys(o, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis, p, e1, e2, a);
    CGeomMatrix3d turn;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    turn.m[0][0] = c;
    turn.m[0][1] = -s;
    turn.m[1][0] = s;
    turn.m[1][1] = c;
    // Read from right to left. A quarter turn about z through p = (1,0,0) takes (2,0,0) to (1,0,0)
    // in the world frame if e1 is x, turns it to (0,1,0), and brings it back as (1,1,0).
    return *this = fromWorld * turn * toWorld;
}

CGeomMatrix3d CGeomMatrix3d::rotation(double angle, const CGeomVector3d& axis, const CGeomPoint3d& p)
{
    CGeomMatrix3d r;
    return r.setToRotation(angle, axis, p);
}

// Maps o1 to o2 and each axis of the first frame to its counterpart in the second. The axes need
// not be unit or perpendicular, only independent.
CGeomMatrix3d& CGeomMatrix3d::setToAlignCoordSys(const CGeomPoint3d& o1, const CGeomVector3d& x1,
                                                 const CGeomVector3d& y1, const CGeomVector3d& z1,
                                                 const CGeomPoint3d& o2, const CGeomVector3d& x2,
                                                 const CGeomVector3d& y2, const CGeomVector3d& z2)
{
    // Set before the checks, so a flat frame on either side leaves the identity as the answer.
    setToIdentity();
    const double d2 = det3(x2, y2, z2);
    if (GeomConst::nearZero(d2)) return *this;
    const double d1 = det3(x1, y1, z1);
    // Also guards the divisions by d1 below.
    if (GeomConst::nearZero(d1)) return *this;

    // The inverse of A = [x1 y1 z1] has the rows (y1 x z1, z1 x x1, x1 x y1) / det A.
    const CGeomVector3d r0 = y1.crossProduct(z1) / d1;
    const CGeomVector3d r1 = z1.crossProduct(x1) / d1;
    const CGeomVector3d r2 = x1.crossProduct(y1) / d1;
    CGeomMatrix3d inv;
    for (unsigned j = 0; j < 3; ++j) {
        inv.m[0][j] = r0[j];
        inv.m[1][j] = r1[j];
        inv.m[2][j] = r2[j];
    }
    // From right to left: take o1 to the origin, read off the coordinates in the first frame,
    // rebuild the point from the second frame's axes, and shift to o2. With x1 = (2,0,0), x2 =
    // (3,0,0), the other axes alike, o1 = (1,0,0) and o2 the origin, (5,0,0) becomes (4,0,0), then
    // coordinate 2, then (6,0,0).
    return *this = translation(o2.asVector()) * fromColumns(x2, y2, z2) * inv * translation(-o1.asVector());
}

CGeomMatrix3d CGeomMatrix3d::alignCoordSys(const CGeomPoint3d& o1, const CGeomVector3d& x1,
                                           const CGeomVector3d& y1, const CGeomVector3d& z1,
                                           const CGeomPoint3d& o2, const CGeomVector3d& x2,
                                           const CGeomVector3d& y2, const CGeomVector3d& z2)
{
    CGeomMatrix3d r;
    return r.setToAlignCoordSys(o1, x1, y1, z1, o2, x2, y2, z2);
}
