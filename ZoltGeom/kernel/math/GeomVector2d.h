/*
 * Defines the 2D displacement that points are moved by and measured with. Operators and const
 * methods return new values, while the named setters and the compound operators change the vector
 * in place and return it for chaining. Methods that judge whether a vector is zero or equal take
 * the tolerance from the caller, and just == and != fall back on the shared one.
 */
#pragma once

#include "ZoltGeomExport.h"

// A 2D vector of doubles; a plain value of exactly two components.
class ZOLTGEOM_API CGeomVector2d
{
public:
    // The constexpr constructors let constants such as kXAxis be ready before any dynamic
    // initialisation, so other static objects can use them.
    constexpr CGeomVector2d() : x(0.0), y(0.0) {}
    constexpr CGeomVector2d(double xx, double yy) : x(xx), y(yy) {}
    CGeomVector2d(const CGeomVector2d&) = default;
    CGeomVector2d& operator=(const CGeomVector2d&) = default;

    static const CGeomVector2d kXAxis;
    static const CGeomVector2d kYAxis;
    static const CGeomVector2d kIdentity;  // the zero vector

    CGeomVector2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    // Any index other than 0 reaches y, so an out-of-range index goes unnoticed.
    double& operator[](unsigned int i) { return i == 0 ? x : y; }
    double operator[](unsigned int i) const { return i == 0 ? x : y; }

    bool operator==(const CGeomVector2d& v) const;
    bool operator!=(const CGeomVector2d& v) const;
    bool isEqualTo(const CGeomVector2d& v, const double& tol) const;

    CGeomVector2d operator*(double s) const { return CGeomVector2d(x * s, y * s); }
    // s is not checked and must not be zero; normal and normalize test the length before they
    // divide.
    CGeomVector2d operator/(double s) const { return CGeomVector2d(x / s, y / s); }
    CGeomVector2d operator+(const CGeomVector2d& v) const { return CGeomVector2d(x + v.x, y + v.y); }
    CGeomVector2d operator-(const CGeomVector2d& v) const { return CGeomVector2d(x - v.x, y - v.y); }
    CGeomVector2d operator-() const { return CGeomVector2d(-x, -y); }
    CGeomVector2d& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    CGeomVector2d& operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    CGeomVector2d& operator+=(const CGeomVector2d& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    CGeomVector2d& operator-=(const CGeomVector2d& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    double dotProduct(const CGeomVector2d& v) const { return x * v.x + y * v.y; }
    double length() const;
    // Avoids the square root, so compare it with a squared tolerance.
    double lengthSqrd() const { return x * x + y * y; }
    bool isZeroLength(const double& tol) const;
    CGeomVector2d normal(const double& tol) const;
    CGeomVector2d& normalize(const double& tol);
    CGeomVector2d& negate()
    {
        x = -x;
        y = -y;
        return *this;
    }
    // v may be this same vector, since each component depends on its own counterpart alone; the
    // same holds for setToSum.
    CGeomVector2d& setToProduct(const CGeomVector2d& v, double s)
    {
        x = s * v.x;
        y = s * v.y;
        return *this;
    }
    CGeomVector2d& setToSum(const CGeomVector2d& a, const CGeomVector2d& b)
    {
        x = a.x + b.x;
        y = a.y + b.y;
        return *this;
    }
    // A quarter turn counter-clockwise that keeps the length: (3, 1) gives (-1, 3), and their dot
    // product is 0.
    CGeomVector2d perpVector() const { return CGeomVector2d(-y, x); }
    CGeomVector2d& rotateBy(double angle);
    double angleTo(const CGeomVector2d& v) const;

    double x;
    double y;
};

// Allows the factor on the left as well.
inline CGeomVector2d operator*(double s, const CGeomVector2d& v)
{
    return v * s;
}
