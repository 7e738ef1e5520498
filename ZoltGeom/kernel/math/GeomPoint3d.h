/*
 * Defines the 3D position that planes, lines and matrices work on, with displacements kept as a
 * separate vector type. Simple arithmetic is inline and goes component by component; whatever
 * needs the inside of a matrix or a plane is only declared here. Methods returning a reference
 * change the point itself and can be chained, while const ones return a new value.
 */
#pragma once

#include "GeomVector3d.h"

// Declarations are enough for reference parameters, and including the two headers would be
// circular because both include this one.
class CGeomMatrix3d;
class CGeomPlane;

// A 3D point of doubles; a plain value of exactly three components, so that
// arrays of points are contiguous runs of doubles.
class ZOLTGEOM_API CGeomPoint3d
{
public:
    constexpr CGeomPoint3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr CGeomPoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    CGeomPoint3d(const CGeomPoint3d&) = default;
    CGeomPoint3d& operator=(const CGeomPoint3d&) = default;

    static const CGeomPoint3d kOrigin;

    CGeomPoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    // 0 is x, 1 is y and any other index reaches z, so an out-of-range index goes unnoticed.
    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Uses the shared tolerance on each component, so equality is not transitive and does not suit
    // hashing or sorted keys.
    bool operator==(const CGeomPoint3d& p) const;
    bool operator!=(const CGeomPoint3d& p) const;
    bool isEqualTo(const CGeomPoint3d& p, const double& tol) const
    {
        return asVector().isEqualTo(p.asVector(), tol);
    }

    CGeomPoint3d operator*(double s) const { return CGeomPoint3d(x * s, y * s, z * s); }
    // s is not checked and must not be zero.
    CGeomPoint3d operator/(double s) const { return CGeomPoint3d(x / s, y / s, z / s); }
    CGeomPoint3d operator+(const CGeomVector3d& v) const { return CGeomPoint3d(x + v.x, y + v.y, z + v.z); }
    CGeomPoint3d operator-(const CGeomVector3d& v) const { return CGeomPoint3d(x - v.x, y - v.y, z - v.z); }
    // The result points from p to this point, so swapping the operands reverses it.
    CGeomVector3d operator-(const CGeomPoint3d& p) const { return CGeomVector3d(x - p.x, y - p.y, z - p.z); }
    CGeomPoint3d& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    CGeomPoint3d& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    CGeomPoint3d& operator+=(const CGeomVector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    CGeomPoint3d& operator-=(const CGeomVector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    CGeomVector3d asVector() const { return CGeomVector3d(x, y, z); }
    double distanceTo(const CGeomPoint3d& p) const { return (*this - p).length(); }
    static CGeomPoint3d middle(const CGeomPoint3d& p1, const CGeomPoint3d& p2)
    {
        return CGeomPoint3d((p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5, (p1.z + p2.z) * 0.5);
    }
    // Grow a bounding box corner by corner.
    CGeomPoint3d& setToMax(const CGeomPoint3d& p);
    // Both corners should start from a real point of the set. Starting from the default (0, 0, 0)
    // and adding just (2, 3, 4) would leave the lower corner at the origin.
    CGeomPoint3d& setToMin(const CGeomPoint3d& p);
    // The angle is in radians and follows the right-hand rule about axis, whose length does not
    // need to be 1.
    CGeomPoint3d& rotateBy(double angle, const CGeomVector3d& axis, const CGeomPoint3d& centre);

    // Members that take a matrix or a plane.
    CGeomPoint3d& transformBy(const CGeomMatrix3d& m);
    // Drops the point at right angles onto the plane.
    CGeomPoint3d orthoProject(const CGeomPlane& plane) const;
    // Slides the point along dir, in either sense, until it meets the plane.
    CGeomPoint3d project(const CGeomPlane& plane, const CGeomVector3d& dir) const;

    double x;
    double y;
    double z;
};

// The matrix stands on the left, as points are columns; p itself is not changed.
ZOLTGEOM_API CGeomPoint3d operator*(const CGeomMatrix3d& m, const CGeomPoint3d& p);
