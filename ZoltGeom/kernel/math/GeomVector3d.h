/*
 * Carries a direction or displacement as three doubles, with the arithmetic, measures and
 * tolerance tests that go with it. The componentwise operations, products and length tests are
 * inline, while the angle, projection and matrix members are only declared here. Inline methods
 * that return a vector reference change the object in place and return it for chaining; those that
 * return a vector by value leave it alone. No tolerance is stored, so the caller passes one to
 * each test that needs it.
 */
#pragma once

#include <cmath>

#include "ZoltGeomExport.h"

// Naming the matrix is enough even for the members that return one by value; code that calls those
// needs its full definition.
class CGeomMatrix3d;
class CGeomPlane;

// A 3D vector of doubles; a plain value of exactly three components, so that
// arrays of vectors are contiguous runs of doubles.
class ZOLTGEOM_API CGeomVector3d
{
public:
    constexpr CGeomVector3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr CGeomVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    // Defaulted copies keep the type trivially copyable, which a hand-written copy would end.
    CGeomVector3d(const CGeomVector3d&) = default;
    CGeomVector3d& operator=(const CGeomVector3d&) = default;

    static const CGeomVector3d kXAxis;
    static const CGeomVector3d kYAxis;
    static const CGeomVector3d kZAxis;
    static const CGeomVector3d kZero;

    CGeomVector3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    // Indices are not checked: 0 is x, 1 is y and every other value lands on z.
    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    bool operator==(const CGeomVector3d& v) const;
    bool operator!=(const CGeomVector3d& v) const;
    // A box test per component, both bounds strict.
    bool isEqualTo(const CGeomVector3d& v, const double& tol) const
    {
        const double dx = x - v.x;
        const double dy = y - v.y;
        const double dz = z - v.z;
        // Because the bounds are strict, a tolerance of zero makes even identical vectors unequal:
        // 0 < 0 fails. A NaN component also answers false.
        return -tol < dx && dx < tol && -tol < dy && dy < tol && -tol < dz && dz < tol;
    }

    CGeomVector3d operator*(double s) const { return CGeomVector3d(x * s, y * s, z * s); }
    // The divisor is not tested; zero gives infinities or NaNs instead of an error.
    CGeomVector3d operator/(double s) const { return CGeomVector3d(x / s, y / s, z / s); }
    CGeomVector3d operator+(const CGeomVector3d& v) const { return CGeomVector3d(x + v.x, y + v.y, z + v.z); }
    CGeomVector3d operator-(const CGeomVector3d& v) const { return CGeomVector3d(x - v.x, y - v.y, z - v.z); }
    CGeomVector3d operator-() const { return CGeomVector3d(-x, -y, -z); }
    CGeomVector3d& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    CGeomVector3d& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    CGeomVector3d& operator+=(const CGeomVector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    CGeomVector3d& operator-=(const CGeomVector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    double dotProduct(const CGeomVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    CGeomVector3d crossProduct(const CGeomVector3d& v) const
    {
        // Right-handed: (1,0,0) by (0,1,0) gives (0,0,1), and swapping the operands flips the
        // sign. Parallel vectors give zero.
        return CGeomVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // The small measures are inline: the hidden-line and drawing loops call them millions of times.
    double length() const { return std::sqrt(lengthSqrd()); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    // Compares squares to spare the square root. The bound is inclusive, so with a zero tolerance
    // an exact zero vector still passes.
    bool isZeroLength(const double& tol) const { return lengthSqrd() <= tol * tol; }
    CGeomVector3d normal(const double& tol) const
    {
        const double sq = lengthSqrd();
        // A zero vector stays zero even with a zero tolerance.
        if (sq >= tol * tol && sq > 0.0) return *this / std::sqrt(sq);
        // Too short to have a direction: the caller gets the zero vector, so the result is not
        // always of unit length.
        return CGeomVector3d();
    }
    CGeomVector3d& normalize(const double& tol)
    {
        const double len = length();
        // Unlike normal(), a vector shorter than tol keeps its value here instead of becoming
        // zero. With a small tolerance (3,0,4) has length 5 and becomes (0.6,0,0.8).
        if (len >= tol && len > 0.0) *this /= len;
        return *this;
    }
    CGeomVector3d& negate()
    {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    CGeomVector3d& setToProduct(const CGeomVector3d& v, double s)
    {
        // Each component reads only its own counterpart, so v may be this same vector.
        x = s * v.x;
        y = s * v.y;
        z = s * v.z;
        return *this;
    }
    CGeomVector3d& setToSum(const CGeomVector3d& a, const CGeomVector3d& b)
    {
        x = a.x + b.x;
        y = a.y + b.y;
        z = a.z + b.z;
        return *this;
    }
    CGeomVector3d perpVector() const;
    CGeomVector3d& rotateBy(double angle, const CGeomVector3d& axis);
    double angleTo(const CGeomVector3d& v) const;
    // angleTo for a caller that already has both lengths (length() of this and of v).
    double angleTo(const CGeomVector3d& v, double fLength, double fLengthV) const;
    double angleTo(const CGeomVector3d& v, const CGeomVector3d& reference) const;
    bool isParallelTo(const CGeomVector3d& v, double tol) const;
    bool isCodirectionalTo(const CGeomVector3d& v, double tol) const;
    bool isPerpendicularTo(const CGeomVector3d& v, double tol) const;
    CGeomVector3d orthoProject(const CGeomVector3d& n) const;
    CGeomVector3d project(const CGeomVector3d& n, const CGeomVector3d& w) const;
    CGeomVector3d snapAngle(const CGeomVector3d& reference) const;

    // Members that take a matrix or a plane.
    CGeomVector3d& transformBy(const CGeomMatrix3d& m);
    double angleOnPlane(const CGeomPlane& plane) const;
    CGeomMatrix3d rotateTo(const CGeomVector3d& v) const;
    // Not explicit, so a vector passed where a matrix is expected converts silently.
    operator CGeomMatrix3d() const;  // the translation by this vector

    // A virtual function or a further member would break the layout that arrays of vectors rely
    // on.
    double x;
    double y;
    double z;
};

inline CGeomVector3d operator*(double s, const CGeomVector3d& v)
{
    return v * s;
}
// Applies the 3 x 3 part of the matrix only.
ZOLTGEOM_API CGeomVector3d operator*(const CGeomMatrix3d& m, const CGeomVector3d& v);
