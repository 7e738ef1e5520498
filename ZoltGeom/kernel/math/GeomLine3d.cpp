/*
 * Holds a line as two points and works out the rest from them on demand, so moving the points is
 * enough to move the line. Direction is the unit vector from start to end, and projection onto it
 * gives the closest point and the distance. Crossings of two lines go to lineCrossing, and the
 * crossing along a view direction is built from those.
 */
#include "GeomLine3d.h"

#include "GeomFunc3d.h"
#include "GeomLineCross.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"

CGeomLine3d& CGeomLine3d::set(const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    m_ptStart = p1;
    m_ptEnd = p2;
    return *this;
}

CGeomLine3d& CGeomLine3d::set(const CGeomPoint3d& p, const CGeomVector3d& v)
{
    return set(p, p + v);
}

CGeomLine3d& CGeomLine3d::transformBy(const CGeomMatrix3d& m)
{
    m_ptStart.transformBy(m);
    m_ptEnd.transformBy(m);
    return *this;
}

CGeomPoint3d CGeomLine3d::closestPointTo(const CGeomPoint3d& p, const double&) const
{
    // Since d has unit length, the dot product is the distance along the line: from (0,0,0) to
    // (10,0,0), the point (3,4,0) gives 3 and so (3,0,0).
    const CGeomVector3d d = direction();
    return m_ptStart + d * (p - m_ptStart).dotProduct(d);
}

CGeomVector3d CGeomLine3d::direction() const
{
    return (m_ptEnd - m_ptStart).normalize(CGeomFunc3d::g_fTolerance);
}

double CGeomLine3d::distanceTo(const CGeomPoint3d& p, const double& tol) const
{
    // Virtual call: for a segment the distance is measured to the bounded piece.
    return p.distanceTo(closestPointTo(p, tol));
}

bool CGeomLine3d::isColinearTo(const CGeomLine3d& other, const double& tol) const
{
    return direction().isParallelTo(other.direction(), tol);
}

bool CGeomLine3d::intersectWith(const CGeomLine3d& other, CGeomPoint3d& out, const double& tol) const
{
    return lineCrossing(*this, other, out, tol);
}

bool CGeomLine3d::intersectWith(const CGeomPlane& plane, CGeomPoint3d& out, const double& tol) const
{
    return plane.intersectWith(*this, out, tol);
}

bool CGeomLine3d::projIntersectWith(const CGeomLine3d& other, const CGeomVector3d& dir, CGeomPoint3d& out1,
                                    CGeomPoint3d& out2, const double& tol) const
{
    // Both lines are flattened along dir onto a plane through the origin. The flattened copies are
    // unbounded lines, so a segment's extent counts only in the last step, where the sight line
    // through x is crossed with the originals.
    const CGeomPlane screen(CGeomPoint3d::kOrigin, dir);
    const CGeomLine3d a(m_ptStart.orthoProject(screen), m_ptEnd.orthoProject(screen));
    const CGeomLine3d b(other.m_ptStart.orthoProject(screen), other.m_ptEnd.orthoProject(screen));
    CGeomPoint3d x;
    if (!a.intersectWith(b, x, tol)) return false;
    const CGeomLine3d sight(x, dir);
    const double& gtol = CGeomFunc3d::g_fTolerance;
    return intersectWith(sight, out1, gtol) && other.intersectWith(sight, out2, gtol);
}
