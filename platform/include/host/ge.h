/*
 * Supplies the small value types used for geometry arithmetic: 2D and 3D points and vectors, a 4x4
 * transform, a plane, and the tolerance that comparisons take. Points and vectors are kept apart
 * by type: subtracting two points gives a vector, and adding a vector to a point gives a point.
 * Comparison operators forward to isEqualTo, whose tolerance defaults to one shared, modifiable
 * object, so a change there reaches the comparisons that name no tolerance. Matrices act from the
 * left on points and vectors, and the plane builds its distance and projection from the point and
 * vector operators. Simple arithmetic is inline here, while the longer operations are only
 * declared.
 */
#pragma once

// Geometry values the system exchanges with the CAD host: points, vectors,
// the 4x4 transform, the tolerance and a plane. Plain values, freely copied.

#include "host/array.h"
#include "host/types.h"

// Needed because the 2D point operators name AcGeVector2d, and the transformBy methods name
// AcGeMatrix3d, before those classes are defined. An incomplete type is enough to declare such a
// function, but not to write a body that builds or reads the object.
class AcGeVector2d;
class AcGeVector3d;
class AcGeMatrix3d;

// Holds two independent limits, one for points and one for vectors, both starting at 1e-10. The
// setters store what they are given without checking sign or size, so the caller must pass a
// sensible value.
class PLATFORM_API AcGeTol
{
public:
    AcGeTol() : mEqualPoint(1e-10), mEqualVector(1e-10) {}
    double equalPoint() const { return mEqualPoint; }
    double equalVector() const { return mEqualVector; }
    void setEqualPoint(double t) { mEqualPoint = t; }
    void setEqualVector(double t) { mEqualVector = t; }

private:
    double mEqualPoint;
    double mEqualVector;
};

struct PLATFORM_API AcGeContext
{
    // Default arguments bind to this object by reference at each call, so a changed limit applies
    // to later calls without recompiling or rebuilding any values. Code that needs a different
    // limit for one comparison can pass its own AcGeTol instead of altering this one for the whole
    // process.
    static AcGeTol gTol;  // the process-wide default tolerance
};

class PLATFORM_API AcGePoint2d
{
public:
    AcGePoint2d() : x(0.0), y(0.0) {}
    AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
    static const AcGePoint2d kOrigin;

    // Declared without a body because AcGeVector2d is still incomplete at this point; the 3D point
    // class comes after its vector class and can define the same operators inline.
    AcGePoint2d operator+(const AcGeVector2d& v) const;
    AcGePoint2d operator-(const AcGeVector2d& v) const;
    AcGeVector2d operator-(const AcGePoint2d& p) const;
    AcGePoint2d& operator+=(const AcGeVector2d& v);
    AcGePoint2d& operator-=(const AcGeVector2d& v);
    // Passes no tolerance, so the outcome depends on gTol at the moment of the call. != is the
    // exact negation of the same test, so the two cannot disagree under one tolerance.
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }
    double distanceTo(const AcGePoint2d& p) const;
    bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d asVector() const;
    AcGePoint2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }
    // The index is not range checked: 0 selects x and any other value selects y, so index 2 also
    // returns y.
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }

    double x, y;
};

class PLATFORM_API AcGeVector2d
{
public:
    AcGeVector2d() : x(0.0), y(0.0) {}
    AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}
    static const AcGeVector2d kIdentity;
    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    AcGeVector2d operator+(const AcGeVector2d& v) const { return AcGeVector2d(x + v.x, y + v.y); }
    AcGeVector2d operator-(const AcGeVector2d& v) const { return AcGeVector2d(x - v.x, y - v.y); }
    AcGeVector2d operator-() const { return AcGeVector2d(-x, -y); }
    AcGeVector2d operator*(double s) const { return AcGeVector2d(x * s, y * s); }
    // Divides each component without testing s, so the caller must rule out zero first. For
    // example, (3, 4) / 2 gives (1.5, 2).
    AcGeVector2d operator/(double s) const { return AcGeVector2d(x / s, y / s); }
    AcGeVector2d& operator+=(const AcGeVector2d& v);
    AcGeVector2d& operator-=(const AcGeVector2d& v);
    AcGeVector2d& operator*=(double s);
    bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
    double length() const;
    // Avoids the square root of length(), so compare it with a squared limit: (3, 4) gives 25, to
    // be tested against 5 * 5 for a limit of 5.
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    double angle() const;  // from the x axis, 0 to 2 pi
    AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    AcGeVector2d& negate();
    AcGeVector2d& rotateBy(double angle);
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d& set(double xx, double yy)
    {
        x = xx;
        y = yy;
        return *this;
    }
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }

    double x, y;
};

class PLATFORM_API AcGeVector3d
{
public:
    AcGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    AcGeVector3d operator+(const AcGeVector3d& v) const { return AcGeVector3d(x + v.x, y + v.y, z + v.z); }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return AcGeVector3d(x - v.x, y - v.y, z - v.z); }
    AcGeVector3d operator-() const { return AcGeVector3d(-x, -y, -z); }
    AcGeVector3d operator*(double s) const { return AcGeVector3d(x * s, y * s, z * s); }
    AcGeVector3d operator/(double s) const { return AcGeVector3d(x / s, y / s, z / s); }
    AcGeVector3d& operator+=(const AcGeVector3d& v);
    AcGeVector3d& operator-=(const AcGeVector3d& v);
    AcGeVector3d& operator*=(double s);
    AcGeVector3d& operator/=(double s);
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    // The sum of component products: zero for perpendicular vectors and negative when they point
    // more than a quarter turn apart. If v has unit length, the result is the signed length of
    // this vector along v, which is what AcGePlane relies on.
    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const;
    double angleTo(const AcGeVector3d& v) const;
    // Const and returned by value, so the vector itself stays as it was; normalize() is the
    // non-const counterpart for changing a vector in place.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    AcGeVector3d& negate();
    // A vector perpendicular to this one (the arbitrary-axis choice of the host).
    AcGeVector3d perpVector() const;
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // Drops z rather than projecting along some direction, so (1, 2, 3) and (1, 2, 9) both become
    // (1, 2).
    AcGeVector2d convert2d() const { return AcGeVector2d(x, y); }
    AcGeVector3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    // Unchecked like the 2D form: 0 is x, 1 is y, and every other index falls through to z.
    double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x, y, z;
};

// Lets the scalar stand on the left; it forwards to the member operator, so 2 * v and v * 2 give
// the same result.
inline AcGeVector3d operator*(double s, const AcGeVector3d& v)
{
    return v * s;
}
inline AcGeVector2d operator*(double s, const AcGeVector2d& v)
{
    return v * s;
}

class PLATFORM_API AcGePoint3d
{
public:
    AcGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    static const AcGePoint3d kOrigin;

    AcGePoint3d operator+(const AcGeVector3d& v) const { return AcGePoint3d(x + v.x, y + v.y, z + v.z); }
    AcGePoint3d operator-(const AcGeVector3d& v) const { return AcGePoint3d(x - v.x, y - v.y, z - v.z); }
    // The result runs from p to this point, so the order matters: (5, 5, 5) - (1, 2, 3) is (4, 3,
    // 2), and swapping the operands flips every sign.
    AcGeVector3d operator-(const AcGePoint3d& p) const { return AcGeVector3d(x - p.x, y - p.y, z - p.z); }
    AcGePoint3d& operator+=(const AcGeVector3d& v);
    AcGePoint3d& operator-=(const AcGeVector3d& v);
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
    double distanceTo(const AcGePoint3d& p) const;
    bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d& transformBy(const AcGeMatrix3d& m);
    // Same coordinates, read as the offset from (0, 0, 0). The change of type also changes which
    // matrix operator* overload is picked.
    AcGeVector3d asVector() const { return AcGeVector3d(x, y, z); }
    AcGePoint2d convert2d() const { return AcGePoint2d(x, y); }
    AcGePoint3d& set(double xx, double yy, double zz)
    {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

    double x, y, z;
};

// The overload follows the operand's type, so keep positions as points and directions as vectors
// when transforming them.
PLATFORM_API AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
PLATFORM_API AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);

// Row-major 4x4 transform: entry[row][column], points are column vectors.
class PLATFORM_API AcGeMatrix3d
{
public:
    // The identity; made often (every product and inverse starts from one), so written out.
    AcGeMatrix3d()
        : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}
    {}
    static const AcGeMatrix3d kIdentity;

    // With column vectors the right-hand factor acts first: (a * b) applied to p means b, then a.
    // Swapping the factors generally gives a different transform.
    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
    bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }
    bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    // Neither index is checked; both must be below 4. (0, 3) is the last entry of the first row.
    double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
    double& operator()(unsigned row, unsigned col) { return entry[row][col]; }

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
    // The side matters because matrix products do not commute: a factor on the left acts after the
    // existing transform, one on the right acts before it.
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Maps the coordinate system (fromOrigin, fromX, fromY, fromZ) onto (toOrigin, toX, toY, toZ).
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                     const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                     const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                     const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                 const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
    // Hands its results back through the four reference arguments, so whatever they held before
    // the call should not be relied on afterwards.
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                        AcGeVector3d& zAxis) const;
    AcGeMatrix3d& invert();
    AcGeMatrix3d inverse() const;  // the identity for a singular matrix
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeMatrix3d& transposeIt();
    AcGeMatrix3d transpose() const;
    double det() const;
    AcGeVector3d translation() const;
    double scale() const;  // the largest axis scale

    // The static forms return a new matrix by value, whereas the setTo forms work on an existing
    // one. This one shares its name with the const translation() above and is told apart by its
    // argument.
    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                      const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                      const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);

    // Under the column-vector convention the offset sits in column 3 of rows 0 to 2. An identity
    // whose entry[0][3] is 5 therefore takes the point (1, 2, 3) to (6, 2, 3).
    double entry[4][4];
};

// A plane through a point with a unit normal.
class PLATFORM_API AcGePlane
{
public:
    // The plane z = 0. It copies kZAxis, so that constant must already be initialised when a plane
    // with static storage is built this way.
    AcGePlane() : mOrigin(), mNormal(AcGeVector3d::kZAxis) {}
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    static const AcGePlane kXYPlane;
    AcGePoint3d pointOnPlane() const { return mOrigin; }
    AcGeVector3d normal() const { return mNormal; }
    // Positive on the side the normal points to, negative on the other, zero on the plane. It is a
    // true distance only while mNormal has unit length: for a plane at the origin with normal (0,
    // 0, 1), the point (1, 2, 5) gives 5.
    double signedDistanceTo(const AcGePoint3d& p) const { return (p - mOrigin).dotProduct(mNormal); }
    // Steps back along the normal by the signed distance, which works from either side: (1, 2, 5)
    // over the plane z = 0 becomes (1, 2, 0). The normal enters twice, so a length of 2 would move
    // the point four times too far.
    AcGePoint3d closestPointTo(const AcGePoint3d& p) const { return p - mNormal * signedDistanceTo(p); }

private:
    AcGePoint3d mOrigin;
    // Set at construction and with no setter of its own, so its unit length has to be established
    // there; both distance methods depend on it.
    AcGeVector3d mNormal;
};

// Copying raw bytes is valid for these elements because they hold only numbers and declare no copy
// operations or destructor. Giving a point or vector class a member that owns memory would make
// this reallocator the wrong choice.
typedef AcArray<AcGePoint3d, AcArrayMemCopyReallocator<AcGePoint3d>> AcGePoint3dArray;
typedef AcArray<AcGePoint2d, AcArrayMemCopyReallocator<AcGePoint2d>> AcGePoint2dArray;
typedef AcArray<AcGeVector3d, AcArrayMemCopyReallocator<AcGeVector3d>> AcGeVector3dArray;
typedef AcArray<AcGeVector2d, AcArrayMemCopyReallocator<AcGeVector2d>> AcGeVector2dArray;
typedef AcArray<double, AcArrayMemCopyReallocator<double>> AcGeDoubleArray;
typedef AcArray<int, AcArrayMemCopyReallocator<int>> AcGeIntArray;
