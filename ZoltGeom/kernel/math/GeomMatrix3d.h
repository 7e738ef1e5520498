/*
 * Holds the linear part and the translation of a transformation in one 4 x 4 array that other
 * classes read directly: the transformBy methods of points and vectors index m instead of calling
 * an accessor. A point picks up column 3 and a vector does not, so one matrix serves both. The
 * default value is the identity, which lets CGeomVector3d::rotateTo return it unchanged or
 * overwrite just the 3 x 3 part.
 */
#pragma once

#include "GeomPoint3d.h"

// A 4 x 4 transformation, row-major; points are column vectors (M p) and the
// translation is column 3. A plain value of exactly sixteen doubles.
class ZOLTGEOM_API CGeomMatrix3d
{
public:
    // Being constexpr, this lets a matrix with static storage be set up before any dynamic
    // initialisation runs.
    constexpr CGeomMatrix3d()
        : m{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}
    {}
    CGeomMatrix3d(const CGeomMatrix3d&) = default;
    // The parameter is really a pointer to rows of four doubles, so the compiler does not check
    // that four rows are there; explicit keeps a bare array from turning into a matrix unasked.
    explicit CGeomMatrix3d(const double v[4][4]);
    CGeomMatrix3d& operator=(const CGeomMatrix3d&) = default;

    static const CGeomMatrix3d kIdentity;

    // i is the row and j the column, both 0 to 3 and not range-checked; (0, 3) is the x
    // translation.
    double& operator()(unsigned int i, unsigned int j) { return m[i][j]; }
    double operator()(unsigned int i, unsigned int j) const { return m[i][j]; }

    bool operator==(const CGeomMatrix3d& other) const;
    bool operator!=(const CGeomMatrix3d& other) const;
    bool isEqualTo(const CGeomMatrix3d& other, const double& tol) const;

    CGeomMatrix3d operator*(const CGeomMatrix3d& other) const;
    CGeomMatrix3d& operator*=(const CGeomMatrix3d& other);
    CGeomMatrix3d& postMultBy(const CGeomMatrix3d& other);
    CGeomMatrix3d& preMultBy(const CGeomMatrix3d& other);
    CGeomMatrix3d& setToProduct(const CGeomMatrix3d& a, const CGeomMatrix3d& b);

    double det() const;  // of the upper-left 3 x 3 part

    CGeomMatrix3d& setToIdentity();
    CGeomMatrix3d& setToTranslation(const CGeomVector3d& v);
    static CGeomMatrix3d translation(const CGeomVector3d& v);
    CGeomMatrix3d& setTranslation(const CGeomVector3d& v);
    CGeomVector3d translation() const;
    CGeomMatrix3d transpose() const;
    CGeomMatrix3d& transposeIt();
    CGeomMatrix3d& setToScaling(double s, const CGeomPoint3d& p);
    CGeomMatrix3d& setToRotation(double angle, const CGeomVector3d& axis, const CGeomPoint3d& p);
    static CGeomMatrix3d rotation(double angle, const CGeomVector3d& axis, const CGeomPoint3d& p);
    CGeomMatrix3d& setToAlignCoordSys(const CGeomPoint3d& o1, const CGeomVector3d& x1,
                                      const CGeomVector3d& y1, const CGeomVector3d& z1,
                                      const CGeomPoint3d& o2, const CGeomVector3d& x2,
                                      const CGeomVector3d& y2, const CGeomVector3d& z2);
    static CGeomMatrix3d alignCoordSys(const CGeomPoint3d& o1, const CGeomVector3d& x1,
                                       const CGeomVector3d& y1, const CGeomVector3d& z1,
                                       const CGeomPoint3d& o2, const CGeomVector3d& x2,
                                       const CGeomVector3d& y2, const CGeomVector3d& z2);

    double m[4][4];
};
