#pragma once

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"

class CGeomLine3d;

// Holder of the kernel's one geometric tolerance and of its static geometric
// functions. It has no data of its own.
//
// Profile outlines: a profile has a centre c, a unit normal n and a unit direction
// d in its plane; u = n x d. A rectangle has its width along u and its height along
// d. The outline builders answer the number of points they appended (0 when the
// input is rejected).
//
// Polygons are given as contiguous points and a count, closed implicitly.
class ZOLTGEOM_API CGeomFunc3d
{
public:
    CGeomFunc3d() {}
    CGeomFunc3d(const CGeomFunc3d&) {}
    CGeomFunc3d& operator=(const CGeomFunc3d&) { return *this; }
    virtual ~CGeomFunc3d();

    // The tolerance every caller passes where an operation asks for one.
    // Writable, but nothing in the system writes it.
    static double g_fTolerance;

    // Side 0 (+d), 1 (+u), 2 (-d) or 3 (-u) of a w x h rectangle, running clockwise
    // seen from +n: the start corner when withStart, count - 2 inner points, the end
    // corner when withEnd. Any other side: the array is emptied and filled with the
    // closed outline (its last point repeats the first).
    static int GetRectSidePoints(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d,
                                 double w, double h, int side, int count, int withStart, int withEnd,
                                 AcMemArray<CGeomPoint3d>& out);
    // The arc of radius r from angle a0 to a1 (raised by whole turns until it is not
    // below a0), angles turning right-handed about n from d. Non-finite angles
    // append nothing.
    static int GetRoundSidePoints(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d,
                                  double r, double a0, double a1, int count, int withStart, int withEnd,
                                  AcMemArray<CGeomPoint3d>& out);
    // A flat oval of w x h (w >= h): sides 0 and 2 are the straight sides at +d and
    // -d, sides 1 and 3 the half circles at +u and -u, each of 9 points. Any other
    // side: the array is emptied and filled with the closed outline.
    static int GetOvalSidePoints(const CGeomPoint3d& c, const CGeomVector3d& n, const CGeomVector3d& d,
                                 double w, double h, int side, int count, int withStart, int withEnd,
                                 AcMemArray<CGeomPoint3d>& out);

    // Centre of the bounding box; the origin for no points.
    static CGeomPoint3d GetCentreGeom(const AcMemArray<CGeomPoint3d>& points);
    // Mean of the points; the origin for no points.
    static CGeomPoint3d GetCentreMass(const AcMemArray<CGeomPoint3d>& points);

    // 0, 1 or 2 meeting points of two circles in the XY plane (z of the outputs 0).
    static int circle_circle_intersect(const CGeomPoint3d& c1, double r1, const CGeomPoint3d& c2, double r2,
                                       CGeomPoint3d& out1, CGeomPoint3d& out2);
    // Real roots of a x^2 + b x + c = 0: 0, 1 (x1 = x2) or 2.
    static int sol_sqr_equation(double a, double b, double c, double& x1, double& x2);
    // Index of the nearest point (the last of equally near ones); -1 for none.
    static int get_nearestpoint_index(const CGeomPoint3d* points, int n, const CGeomPoint3d& p);
    // 1 when the two angles (radians) give the same direction; 0 for non-finite angles.
    static int is_equal_angles(double a, double b);
    // 1 when p lies inside the polygon; a point on an edge counts unless
    // excludeBoundary. The normal only gives the sense of turning.
    static int is_inside(const CGeomPoint3d* points, int n, const CGeomVector3d& normal,
                         const CGeomPoint3d& p, int excludeBoundary);
    // is_inside's answer for a point on the plane of a flat polygon whose normal points toward +z
    // (a face seen from the front in eye space), without trigonometry: the angles there add up
    // to a full turn exactly when the polygon, seen along z, winds once around the point.
    static int is_inside_facing_z(const CGeomPoint3d* points, int n, const CGeomPoint3d& p,
                                  int excludeBoundary);
    // 1 when p lies on an edge of the closed polygon; tol 0 means g_fTolerance.
    static int is_onbound(const CGeomPoint3d* points, int n, CGeomPoint3d& p, double tol);
    static int is_point_on_segment(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& p);
    // 1 when the line (a segment or ray given as the line must reach the point)
    // meets segment a-b; out is the meeting point.
    static int line_interval_intersect(const CGeomLine3d& line, const CGeomPoint3d& a, const CGeomPoint3d& b,
                                       CGeomPoint3d& out);
};
