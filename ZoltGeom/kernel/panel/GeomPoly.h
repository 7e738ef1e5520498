#pragma once

// An ordered list of 3D points: the working type of side-panel meshing. Most operations read it as
// an open polyline (segment i joins point i and point i+1); the ones named Closed, Triangulate and
// the polygon tests of the panels read it as a closed polygon whose closing segment runs from the
// last point back to the first, which is not repeated.
//
// Points compare with CGeomFunc3d::g_fTolerance. Int results are 1 for success or true, else 0.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomPoint3d.h"

class CGeomMatrix3d;

class ZOLTGEOM_API CGeomPoly
{
public:
    CGeomPoly();
    CGeomPoly(const CGeomPoly&) = default;
    explicit CGeomPoly(const AcMemArray<CGeomPoint3d>& aPoints);
    CGeomPoly(const CGeomPoint3d& pt1, const CGeomPoint3d& pt2);
    virtual ~CGeomPoly();

    CGeomPoly& operator=(const CGeomPoly&) = default;
    CGeomPoly& operator=(const AcMemArray<CGeomPoint3d>& aPoints);

    // No index test: callers check length first.
    CGeomPoint3d& operator[](int i) { return m_aPoints[i]; }
    const CGeomPoint3d& operator[](int i) const { return m_aPoints[i]; }
    CGeomPoint3d& first() { return m_aPoints[0]; }
    const CGeomPoint3d& first() const { return m_aPoints[0]; }
    CGeomPoint3d& last() { return m_aPoints[m_aPoints.length() - 1]; }
    const CGeomPoint3d& last() const { return m_aPoints[m_aPoints.length() - 1]; }

    int length() const { return m_aPoints.length(); }
    // The index of the appended point.
    int append(const CGeomPoint3d& pt);
    AcMemArray<CGeomPoint3d>& append(const CGeomPoly& other);
    AcMemArray<CGeomPoint3d>& append(const AcMemArray<CGeomPoint3d>& aPoints);
    AcMemArray<CGeomPoint3d>& insertAt(int i, const CGeomPoint3d& pt);
    AcMemArray<CGeomPoint3d>& removeAt(int i);
    AcMemArray<CGeomPoint3d>& reverse();

    // The first and last point; the origin when empty.
    CGeomPoint3d Start() const;
    CGeomPoint3d Finish() const;
    void ClearPoints();
    void transformBy(const CGeomMatrix3d& m);
    void offset(const CGeomVector3d& v);

    double GetLength() const;
    // Path length from point 0 to a point on the polyline; the whole length when it is on none.
    double GetDistanceToPoint(CGeomPoint3d pt) const;
    double GetDistanceToPointClosed(CGeomPoint3d pt) const;
    // The point at a percentage of the length; the origin beyond the end.
    CGeomPoint3d GetPercentPoint(unsigned char nPercent) const;
    int IsNode(const CGeomPoint3d& pt) const;
    // The first closed segment that holds the point, or -1.
    int FindPointClosed(const CGeomPoint3d& pt) const;
    int IsEqual(const CGeomPoly& other, int bReversed) const;
    // Every point lies on the segment from the first to the last.
    int IsLine() const;
    // The other polyline is this one reversed.
    int CanCombine(const CGeomPoly* pOther) const;
    // The two polylines close each other: after cancelling the segments they share, what is left
    // chains into closed loops, appended to aLoops.
    int CanCombine(const CGeomPoly* pOther, AcObjArray<CGeomPoly>& aLoops) const;

    // Joins another polyline after the last point or before the first, reversed too when allowed.
    int AddBound(const CGeomPoly& other, int bReversed);
    // Inserts a point into the segment that holds it; 1 also when it is already a node.
    int Divide(const CGeomPoint3d& pt);
    // Cuts out the segment between two neighbouring points: the parts before and after it.
    int ExtractSegment(const CGeomPoint3d& pt1, const CGeomPoint3d& pt2, CGeomPoly& before,
                       CGeomPoly& after) const;
    int TruncateAtNode(const CGeomPoint3d& pt, int bKeepStart);
    // Removes points nFrom..nTo, wrapping past the end when nTo < nFrom.
    void Remove(int nFrom, int nTo);
    // Drops the points that lie straight between their neighbours.
    void MakeLines();
    // Cuts the closed polygon into triangles; each runs along (p1 - p0) x (p2 - p1) of the input.
    int Triangulate(AcObjArray<CGeomPoly>& aTriangles) const;

    AcMemArray<CGeomPoint3d> m_aPoints;
};
