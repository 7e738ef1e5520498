/*
 * Keeps positions apart from displacements by type: subtracting two points gives a vector, adding
 * a vector to a point gives a point, and two points cannot be added. Where vector arithmetic is
 * wanted on a position, asVector gives the displacement from the origin. The compound operators
 * change the point in place and return it, so calls can be chained.
 */
#pragma once

#include "GeomVector2d.h"

// A 2D point of doubles; a plain value of exactly two components.
class ZOLTGEOM_API CGeomPoint2d
{
public:
    constexpr CGeomPoint2d() : x(0.0), y(0.0) {}
    constexpr CGeomPoint2d(double xx, double yy) : x(xx), y(yy) {}
    CGeomPoint2d(const CGeomPoint2d&) = default;
    CGeomPoint2d& operator=(const CGeomPoint2d&) = default;

    static const CGeomPoint2d kOrigin;

    CGeomPoint2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }

    // Any index other than 0 reaches y, so an out-of-range index goes unnoticed.
    double& operator[](unsigned int i) { return i == 0 ? x : y; }
    double operator[](unsigned int i) const { return i == 0 ? x : y; }

    // Equality within a tolerance is not transitive: a may equal b and b equal c while a and c
    // differ, so it does not suit hashing or sorted keys.
    bool operator==(const CGeomPoint2d& p) const;
    bool operator!=(const CGeomPoint2d& p) const;
    bool isEqualTo(const CGeomPoint2d& p, const double& tol) const;

    CGeomPoint2d operator*(double s) const { return CGeomPoint2d(x * s, y * s); }
    // s is not checked and must not be zero.
    CGeomPoint2d operator/(double s) const { return CGeomPoint2d(x / s, y / s); }
    CGeomPoint2d operator+(const CGeomVector2d& v) const { return CGeomPoint2d(x + v.x, y + v.y); }
    CGeomPoint2d operator-(const CGeomVector2d& v) const { return CGeomPoint2d(x - v.x, y - v.y); }
    CGeomVector2d operator-(const CGeomPoint2d& p) const { return CGeomVector2d(x - p.x, y - p.y); }
    CGeomPoint2d& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    CGeomPoint2d& operator/=(double s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    CGeomPoint2d& operator+=(const CGeomVector2d& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    CGeomPoint2d& operator-=(const CGeomVector2d& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    CGeomVector2d asVector() const { return CGeomVector2d(x, y); }
    double distanceTo(const CGeomPoint2d& p) const;

    double x;
    double y;
};
