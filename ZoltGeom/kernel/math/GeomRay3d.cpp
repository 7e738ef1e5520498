/*
 * Sets a ray through its line base and cuts the line's closest point off at the start.
 */
#include "GeomRay3d.h"

CGeomRay3d& CGeomRay3d::set(const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    CGeomLine3d::set(p1, p2);
    return *this;
}

CGeomRay3d& CGeomRay3d::set(const CGeomPoint3d& p, const CGeomVector3d& v)
{
    CGeomLine3d::set(p, v);
    return *this;
}

CGeomPoint3d CGeomRay3d::closestPointTo(const CGeomPoint3d& p, const double& tol) const
{
    // The qualified call runs the base version; a plain virtual call would recurse for ever.
    const CGeomPoint3d q = CGeomLine3d::closestPointTo(p, tol);
    // A foot behind the start gives a negative product: from (0, 0, 0) through (2, 0, 0), q = (-1,
    // 0, 0) gives -2, so the start is returned.
    if ((m_ptEnd - m_ptStart).dotProduct(q - m_ptStart) < tol) return m_ptStart;
    return q;
}
