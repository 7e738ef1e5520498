#pragma once

// Curves of the host's geometry library: infinite lines, line segments and
// circular arcs in 3D and 2D. Plain values, freely copied.

#include "host/ge.h"

typedef AcArray<void*, AcArrayMemCopyReallocator<void*>> AcGeVoidPointerArray;

class AcGeCurve3d;

// A point of a curve and its parameter there.
class PLATFORM_API AcGePointOnCurve3d
{
public:
    AcGePointOnCurve3d() : mParam(0.0) {}
    AcGePoint3d point() const { return mPoint; }
    double parameter() const { return mParam; }
    void set(const AcGePoint3d& p, double param)
    {
        mPoint = p;
        mParam = param;
    }

private:
    AcGePoint3d mPoint;
    double mParam;
};

class PLATFORM_API AcGeCurve3d
{
public:
    virtual ~AcGeCurve3d();
    virtual AcGePoint3d evalPoint(double param) const = 0;
    // The parameter of the curve's point closest to p.
    virtual double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // The pair of closest points of two curves. For two parallel lines the
    // point of this one is its base point (parameter 0), so the answer does not
    // depend on rounding. Curves other than lines and segments are compared at
    // points one degree apart.
    void getClosestPointTo(const AcGeCurve3d& other, AcGePointOnCurve3d& pntOnThisCrv,
                           AcGePointOnCurve3d& pntOnOtherCrv, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d closestPointTo(const AcGeCurve3d& other, AcGePoint3d& pntOnOtherCrv,
                               const AcGeTol& tol = AcGeContext::gTol) const;
    virtual AcGeCurve3d& transformBy(const AcGeMatrix3d& m) = 0;

protected:
    AcGeCurve3d() = default;
    AcGeCurve3d(const AcGeCurve3d&) = default;
    AcGeCurve3d& operator=(const AcGeCurve3d&) = default;
};

// A straight curve: the point at parameter t is pointOnLine() + t x the
// defining vector (for a segment, from its start to its end).
class PLATFORM_API AcGeLinearEnt3d : public AcGeCurve3d
{
public:
    AcGePoint3d pointOnLine() const { return mPoint; }
    AcGeVector3d direction() const { return mVector.normal(); }  // unit
    bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d evalPoint(double param) const override { return mPoint + mVector * param; }
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

protected:
    AcGeLinearEnt3d() : mVector(AcGeVector3d::kXAxis) {}
    AcGeLinearEnt3d(const AcGePoint3d& p, const AcGeVector3d& v) : mPoint(p), mVector(v) {}
    double lineParam(const AcGePoint3d& p) const;  // unbounded
    friend class AcGeCurve3d;
    AcGePoint3d mPoint;
    AcGeVector3d mVector;
};

class PLATFORM_API AcGeLine3d : public AcGeLinearEnt3d
{
public:
    AcGeLine3d() = default;
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vect) : AcGeLinearEnt3d(point, vect) {}
    AcGeLine3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}
    AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& vect);
    AcGeLine3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);
    double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
};

class PLATFORM_API AcGeLineSeg3d : public AcGeLinearEnt3d
{
public:
    AcGeLineSeg3d() = default;
    AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) : AcGeLinearEnt3d(pnt1, pnt2 - pnt1) {}
    AcGeLineSeg3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);
    AcGePoint3d startPoint() const { return mPoint; }
    AcGePoint3d endPoint() const { return mPoint + mVector; }
    AcGePoint3d midPoint() const { return mPoint + mVector * 0.5; }
    double length() const { return mVector.length(); }
    double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;  // 0 to 1
};

// A circular arc: centre, unit normal, radius, and the angles from the unit
// reference vector counter-clockwise about the normal.
class PLATFORM_API AcGeCircArc3d : public AcGeCurve3d
{
public:
    AcGeCircArc3d();
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);  // a full circle
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    // The arc from the first point through the second to the third: the
    // reference vector points at the first, the start angle is 0 and the
    // normal makes the run counter-clockwise. Three points on a line give an
    // arc of radius 0 at the first point.
    AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);
    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt, const AcGePoint3d& endPoint);

    AcGePoint3d center() const { return mCenter; }
    AcGeVector3d normal() const { return mNormal; }
    AcGeVector3d refVec() const { return mRef; }
    double radius() const { return mRadius; }
    double startAng() const { return mStart; }
    double endAng() const { return mEnd; }
    AcGePoint3d startPoint() const { return evalPoint(mStart); }
    AcGePoint3d endPoint() const { return evalPoint(mEnd); }
    AcGePoint3d evalPoint(double angle) const override;
    double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;

private:
    AcGePoint3d mCenter;
    AcGeVector3d mNormal, mRef;
    double mRadius, mStart, mEnd;
};

class PLATFORM_API AcGeLineSeg2d
{
public:
    AcGeLineSeg2d() = default;
    AcGeLineSeg2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) : mStart(pnt1), mEnd(pnt2) {}
    AcGeLineSeg2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2)
    {
        mStart = pnt1;
        mEnd = pnt2;
        return *this;
    }
    AcGePoint2d startPoint() const { return mStart; }
    AcGePoint2d endPoint() const { return mEnd; }
    AcGePoint2d midPoint() const { return AcGePoint2d((mStart.x + mEnd.x) / 2, (mStart.y + mEnd.y) / 2); }
    double length() const { return mStart.distanceTo(mEnd); }

private:
    AcGePoint2d mStart, mEnd;
};

// A 2D circular arc: angles from the reference vector, counter-clockwise
// unless the arc is clockwise.
class PLATFORM_API AcGeCircArc2d
{
public:
    AcGeCircArc2d() : mRadius(0.0), mStart(0.0), mEnd(0.0), mRef(AcGeVector2d::kXAxis), mbClockwise(false) {}
    AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                  const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    AcGePoint2d center() const { return mCenter; }
    double radius() const { return mRadius; }
    double startAng() const { return mStart; }
    double endAng() const { return mEnd; }
    AcGeVector2d refVec() const { return mRef; }
    bool isClockWise() const { return mbClockwise; }
    AcGePoint2d startPoint() const { return pointAt(mStart); }
    AcGePoint2d endPoint() const { return pointAt(mEnd); }
    AcGePoint2d pointAt(double angle) const;

private:
    AcGePoint2d mCenter;
    double mRadius, mStart, mEnd;
    AcGeVector2d mRef;
    bool mbClockwise;
};
