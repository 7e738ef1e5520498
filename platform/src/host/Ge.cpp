// Geometry values of the host stand-in.
#include <cmath>
#include <utility>

#include "host/ge.h"

// Does the arithmetic of points, vectors, 4x4 matrices and planes in double precision. Points are
// translated by a matrix and vectors are not. Matrices act on column vectors: the axes stand in
// the first three columns and the translation in the fourth, so in a product the right factor acts
// first. Comparisons take a tolerance, equalPoint for distances and equalVector for vectors and
// matrix entries. Bad input raises no error: a vector too short to normalize stays as it is, and a
// matrix without an inverse gives a default-constructed one.
AcGeTol AcGeContext::gTol;

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);
const AcGeMatrix3d AcGeMatrix3d::kIdentity;
const AcGePlane AcGePlane::kXYPlane;

// --- 2d ---------------------------------------------------------------------

AcGePoint2d AcGePoint2d::operator+(const AcGeVector2d& v) const
{
    return AcGePoint2d(x + v.x, y + v.y);
}
AcGePoint2d AcGePoint2d::operator-(const AcGeVector2d& v) const
{
    return AcGePoint2d(x - v.x, y - v.y);
}
AcGeVector2d AcGePoint2d::operator-(const AcGePoint2d& p) const
{
    return AcGeVector2d(x - p.x, y - p.y);
}
AcGePoint2d& AcGePoint2d::operator+=(const AcGeVector2d& v)
{
    x += v.x;
    y += v.y;
    return *this;
}
AcGePoint2d& AcGePoint2d::operator-=(const AcGeVector2d& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}
AcGeVector2d AcGePoint2d::asVector() const
{
    return AcGeVector2d(x, y);
}
double AcGePoint2d::distanceTo(const AcGePoint2d& p) const
{
    return (*this - p).length();
}
// Compares the distance, not the coordinates one by one, so the points that count as equal fill a
// disc around p, its rim included.
bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGeVector2d& AcGeVector2d::operator+=(const AcGeVector2d& v)
{
    x += v.x;
    y += v.y;
    return *this;
}
AcGeVector2d& AcGeVector2d::operator-=(const AcGeVector2d& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}
AcGeVector2d& AcGeVector2d::operator*=(double s)
{
    x *= s;
    y *= s;
    return *this;
}
double AcGeVector2d::length() const
{
    return std::sqrt(lengthSqrd());
}
double AcGeVector2d::angle() const
{
    double a = std::atan2(y, x);
    // atan2 answers from -pi to pi, and a negative angle is moved up by a full turn: (0, -1) gives
    // -pi/2, returned as 3pi/2. A zero vector gives 0.
    return a < 0.0 ? a + 2.0 * 3.14159265358979323846 : a;
}
AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const
{
    // Works on a copy, so this vector stays as it is; one too short to normalize comes back
    // unchanged, not as a unit vector.
    AcGeVector2d v(*this);
    return v.normalize(tol);
}
AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol)
{
    double l = length();
    // The test is the exact opposite of isZeroLength for the same tolerance: a vector is either of
    // zero length or divided here, which also keeps a zero length out of the division.
    if (l > tol.equalVector()) {
        x /= l;
        y /= l;
    }
    return *this;
}
AcGeVector2d& AcGeVector2d::negate()
{
    x = -x;
    y = -y;
    return *this;
}
AcGeVector2d& AcGeVector2d::rotateBy(double a)
{
    double c = std::cos(a), s = std::sin(a);
    // The new x waits in nx because the line for y still needs the old x. A quarter turn of (1, 0)
    // has c = 0 and s = 1, which gives nx = 0 and y = 1.
    double nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    return *this;
}
bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const
{
    return length() <= tol.equalVector();
}
bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

// --- 3d ---------------------------------------------------------------------

AcGeVector3d& AcGeVector3d::operator+=(const AcGeVector3d& v)
{
    // The compound operators go through the plain ones, whose result is complete before it is
    // assigned, so v may be this same vector.
    return *this = *this + v;
}
AcGeVector3d& AcGeVector3d::operator-=(const AcGeVector3d& v)
{
    return *this = *this - v;
}
AcGeVector3d& AcGeVector3d::operator*=(double s)
{
    return *this = *this * s;
}
AcGeVector3d& AcGeVector3d::operator/=(double s)
{
    return *this = *this / s;
}
double AcGeVector3d::length() const
{
    return std::sqrt(lengthSqrd());
}
AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const
{
    // Right-handed: the x axis crossed with the y axis gives the z axis. Swapping the operands
    // turns the result round, which the callers that build a third axis depend on.
    return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}
double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    // The length of the cross product is not negative, so the angle lies between 0 and pi and has
    // no sense of rotation. Neither vector needs unit length, as both arguments grow by the same
    // factor, and unlike an arc cosine this stays accurate near 0 and pi.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}
AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    AcGeVector3d v(*this);
    return v.normalize(tol);
}
AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol)
{
    double l = length();
    if (l > tol.equalVector()) *this /= l;
    return *this;
}
AcGeVector3d& AcGeVector3d::negate()
{
    return *this = -*this;
}
// The result is perpendicular but not of unit length, so callers normalize it. For the z axis it
// is y cross z, the x axis; for the x axis it is z cross x, the y axis. A zero vector gives a zero
// vector.
AcGeVector3d AcGeVector3d::perpVector() const
{
    // The arbitrary-axis rule: near the z axis the y axis is crossed, else the z axis.
    if (std::fabs(x) < 1.0 / 64.0 && std::fabs(y) < 1.0 / 64.0) return kYAxis.crossProduct(*this);
    return kZAxis.crossProduct(*this);
}
AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    AcGeVector3d k = axis.normal();
    // An axis without a direction leaves the vector unrotated; setToRotation then comes out as the
    // identity.
    if (k.isZeroLength()) return *this;
    double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues: v cos + (k x v) sin + k (k.v)(1 - cos)
    *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this;
}
AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    // Takes the vector product of the matrix, so the translation has no effect here, unlike in the
    // point's transformBy.
    return *this = m * *this;
}
bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const
{
    return length() <= tol.equalVector();
}
bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}
bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}
bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    // Both are brought to unit length first, so the tolerance bounds the sine of the angle and
    // does not depend on how long the vectors are. Opposite directions count as parallel: (2, 0,
    // 0) and (-3, 0, 0) have a zero cross product.
    AcGeVector3d a = normal(tol), b = v.normal(tol);
    // A vector without a direction is parallel to nothing, and by the same test below
    // perpendicular to nothing.
    if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
    return a.crossProduct(b).length() <= tol.equalVector();
}
bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    AcGeVector3d a = normal(tol), b = v.normal(tol);
    if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
    // For unit vectors the dot product is the cosine of the angle, near zero at a right angle on
    // either side.
    return std::fabs(a.dotProduct(b)) <= tol.equalVector();
}

AcGePoint3d& AcGePoint3d::operator+=(const AcGeVector3d& v)
{
    return *this = *this + v;
}
AcGePoint3d& AcGePoint3d::operator-=(const AcGeVector3d& v)
{
    return *this = *this - v;
}
double AcGePoint3d::distanceTo(const AcGePoint3d& p) const
{
    return (*this - p).length();
}
bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}
AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    return *this = m * *this;
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p)
{
    const double(*e)[4] = m.entry;
    // The fourth row gives the homogeneous weight. It is 1 for a matrix made of rotations,
    // scalings and translations, and the division below is then skipped.
    double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    AcGePoint3d r(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
                  e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
                  e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]);
    // A weight of 0 has no finite point to divide down to, so the undivided coordinates are
    // returned.
    if (w != 1.0 && w != 0.0) r.set(r.x / w, r.y / w, r.z / w);
    return r;
}

AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v)
{
    const double(*e)[4] = m.entry;
    // The fourth column and the fourth row are left out: a direction has no position to translate
    // and no weight to divide by.
    return AcGeVector3d(e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z,
                        e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
                        e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z);
}

// --- matrix -----------------------------------------------------------------

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    return *this = AcGeMatrix3d();
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    // The product is collected in a separate matrix because the factors are read until the last
    // entry; that lets the compound forms pass this matrix as a factor.
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}
AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m)
{
    return *this = *this * m;
}
AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b)
{
    // The product is finished before the assignment, so a or b may be this matrix.
    return *this = a * b;
}
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left)
{
    // The left factor acts last on a point: this transform runs first, then left. postMultBy does
    // the reverse, and right acts before what was here.
    return *this = left * *this;
}
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right)
{
    return *this = *this * right;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    // The same absolute tolerance applies to the rotation part and to the translation, so it is
    // not a distance test for the translation.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
    return true;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    setToIdentity();
    AcGeVector3d cols[3] = {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis};
    for (int c = 0; c < 3; ++c) {
        // The columns of a rotation are the images of the axes, so turning the three unit axes
        // gives the matrix. A quarter turn about z sends x to y, which makes the first column (0,
        // 1, 0).
        cols[c].rotateBy(angle, axis);
        entry[0][c] = cols[c].x;
        entry[1][c] = cols[c].y;
        entry[2][c] = cols[c].z;
    }
    // Keep the centre in place: t = c - R c.
    AcGeVector3d rc = *this * center.asVector();
    // With that quarter turn and the centre (1, 0, 0), R c is (0, 1, 0) and the translation (1,
    // -1, 0); the centre then maps to itself.
    entry[0][3] = center.x - rc.x;
    entry[1][3] = center.y - rc.y;
    entry[2][3] = center.z - rc.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double s, const AcGePoint3d& center)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i) entry[i][i] = s;
    // Keeps the centre in place: at s = 2 and center.x = 3 the translation is -3, and 3 * 2 - 3 is
    // 3 again.
    entry[0][3] = center.x * (1.0 - s);
    entry[1][3] = center.y * (1.0 - s);
    entry[2][3] = center.z * (1.0 - s);
    return *this;
}

// The matrix takes coordinates in the given system to the outer one: the origin goes to o and (1,
// 0, 0) to o + xa. The axes are stored as given, neither normalized nor checked for right angles,
// and getCoordSystem reads them back.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& o, const AcGeVector3d& xa,
                                           const AcGeVector3d& ya, const AcGeVector3d& za)
{
    setToIdentity();
    const AcGeVector3d* cols[3] = {&xa, &ya, &za};
    for (int c = 0; c < 3; ++c) {
        entry[0][c] = cols[c]->x;
        entry[1][c] = cols[c]->y;
        entry[2][c] = cols[c]->z;
    }
    entry[0][3] = o.x;
    entry[1][3] = o.y;
    entry[2][3] = o.z;
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& o, AcGeVector3d& xa, AcGeVector3d& ya, AcGeVector3d& za) const
{
    xa.set(entry[0][0], entry[1][0], entry[2][0]);
    ya.set(entry[0][1], entry[1][1], entry[2][1]);
    za.set(entry[0][2], entry[1][2], entry[2][2]);
    o.set(entry[0][3], entry[1][3], entry[2][3]);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx,
                                               const AcGeVector3d& fy, const AcGeVector3d& fz,
                                               const AcGePoint3d& to, const AcGeVector3d& tx,
                                               const AcGeVector3d& ty, const AcGeVector3d& tz)
{
    AcGeMatrix3d from, into;
    from.setCoordSystem(fo, fx, fy, fz);
    into.setCoordSystem(to, tx, ty, tz);
    // The inverse of the first system turns a point into coordinates within it, and the second
    // system places those. So fo becomes the origin and lands on to. Where the first axes have no
    // inverse, inverse() returns a default matrix and the result is the second system alone.
    return *this = into * from.inverse();
}

double AcGeMatrix3d::det() const
{
    // Laplace expansion over 2x2 minors of the first two and last two rows.
    const double(*m)[4] = entry;
    // The s values are minors of the upper two rows and the c values those of the lower two. Their
    // numbers add up to 5 in each product below, which pairs the columns of one minor with the two
    // columns the other leaves out.
    double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1], s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3], s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3], s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3], c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2], c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2], c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    // A negative result means the transform mirrors, which the arc's transformBy tests.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const
{
    // The limit is absolute while the determinant grows with the cube of a uniform scale: scaling
    // by 0.001 gives 1e-9. inverse() does not ask this method and has its own, far smaller limit.
    return std::fabs(det()) <= tol.equalPoint();
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    // Gauss-Jordan with partial pivoting.
    double a[4][8];
    // The left half holds the matrix and the right half the identity. The row steps that turn the
    // left half into the identity turn the right half into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? entry[r][c] : (c - 4 == r ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        // Even the largest entry left in the column is practically zero, so no inverse exists. The
        // caller gets a default matrix with no sign of failure and has to test isSingular itself
        // if that matters.
        if (std::fabs(a[p][c]) < 1e-300) return AcGeMatrix3d();
        if (p != c)
            for (int k = 0; k < 8; ++k) std::swap(a[p][k], a[c][k]);
        // The pivot is copied because the loop overwrites a[c][c] with 1 on its way along the row;
        // dividing by the entry itself would leave the later columns unscaled.
        double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied for the same reason: the subtraction clears a[r][c] while the factor is still
            // needed.
            double f = a[r][c];
            if (f == 0.0) continue;
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    AcGeMatrix3d inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv.entry[r][c] = a[r][c + 4];
    return inv;
}
AcGeMatrix3d& AcGeMatrix3d::invert()
{
    return *this = inverse();
}

AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    AcGeMatrix3d t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.entry[r][c] = entry[c][r];
    return t;
}
AcGeMatrix3d& AcGeMatrix3d::transposeIt()
{
    // Goes through a full copy, since writing entries in place would overwrite some before they
    // were read.
    return *this = transpose();
}
AcGeVector3d AcGeMatrix3d::translation() const
{
    return AcGeVector3d(entry[0][3], entry[1][3], entry[2][3]);
}
double AcGeMatrix3d::scale() const
{
    double s = 0.0;
    for (int c = 0; c < 3; ++c) {
        // The length of a column is the factor by which the transform stretches that axis. The
        // largest wins: factors of 2, 3 and 1 give 3.
        double l = AcGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length();
        if (l > s) s = l;
    }
    return s;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v)
{
    // The setter returns a reference to the temporary, which is copied into the return value
    // before the temporary ends.
    return AcGeMatrix3d().setToTranslation(v);
}
AcGeMatrix3d AcGeMatrix3d::rotation(double a, const AcGeVector3d& axis, const AcGePoint3d& c)
{
    return AcGeMatrix3d().setToRotation(a, axis, c);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& c)
{
    return AcGeMatrix3d().setToScaling(s, c);
}
AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx,
                                         const AcGeVector3d& fy, const AcGeVector3d& fz,
                                         const AcGePoint3d& to, const AcGeVector3d& tx,
                                         const AcGeVector3d& ty, const AcGeVector3d& tz)
{
    return AcGeMatrix3d().setToAlignCoordSys(fo, fx, fy, fz, to, tx, ty, tz);
}

// A normal already of unit length is kept as given: a plane filed and read again is the same, bit
// for bit.
AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal)
    : mOrigin(origin), mNormal(normal.isUnitLength() ? normal : normal.normal())
{}
