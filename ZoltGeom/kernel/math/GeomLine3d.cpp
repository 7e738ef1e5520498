#include "GeomLine3d.h"

#include "GeomFunc3d.h"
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
    const CGeomVector3d d = direction();
    return m_ptStart + d * (p - m_ptStart).dotProduct(d);
}

CGeomVector3d CGeomLine3d::direction() const
{
    return (m_ptEnd - m_ptStart).normalize(CGeomFunc3d::g_fTolerance);
}

double CGeomLine3d::distanceTo(const CGeomPoint3d& p, const double& tol) const
{
    return p.distanceTo(closestPointTo(p, tol));
}

bool CGeomLine3d::isColinearTo(const CGeomLine3d& other, const double& tol) const
{
    return direction().isParallelTo(other.direction(), tol);
}

bool CGeomLine3d::intersectWith(const CGeomLine3d& other, CGeomPoint3d& out, const double& tol) const
{
    // A shared end point answers at once, so that touching collinear segments meet.
    if (m_ptStart.isEqualTo(other.m_ptStart, tol) || m_ptStart.isEqualTo(other.m_ptEnd, tol)) {
        out = m_ptStart;
        return true;
    }
    if (m_ptEnd.isEqualTo(other.m_ptStart, tol) || m_ptEnd.isEqualTo(other.m_ptEnd, tol)) {
        out = m_ptEnd;
        return true;
    }

    // The normal of the plane holding both lines.
    const CGeomVector3d d = m_ptEnd - m_ptStart;
    CGeomPoint3d origin = m_ptStart;
    CGeomVector3d n = (other.m_ptStart - m_ptStart).crossProduct(d);
    if (n.isZeroLength(tol)) {
        origin = m_ptEnd;
        n = (other.m_ptStart - m_ptEnd).crossProduct(other.m_ptEnd - m_ptEnd);
    }
    if (n.isZeroLength(tol)) {
        origin = m_ptStart;
        n = (other.m_ptStart - m_ptStart).crossProduct(other.m_ptEnd - m_ptStart);
    }
    if (n.isZeroLength(tol)) return false;  // both on one line

    n.normalize(CGeomFunc3d::g_fTolerance);
    CGeomVector3d m = d.crossProduct(n);
    if (m.isZeroLength(tol)) return false;
    m.normalize(CGeomFunc3d::g_fTolerance);

    // The plane through this line upright on the plane of both, crossed with the other line as
    // CGeomPlane::intersectWith crosses them, its normal worked out once: the normal that
    // CGeomPlane(origin, m) gives back, from the ends of the arms it holds, without making the
    // plane.
    const double& gtol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d arm1 = m.perpVector().normalize(gtol);
    const CGeomVector3d arm2 = m.crossProduct(arm1).normalize(gtol);
    const CGeomVector3d nCut = ((origin + arm1) - origin).crossProduct((origin + arm2) - origin).normal(gtol);
    const CGeomVector3d dOther = other.m_ptEnd - other.m_ptStart;
    const double c = dOther.dotProduct(nCut);
    if (-tol < c && c < tol) return false;
    const double fOrigin = nCut.dotProduct(origin.asVector());
    out = other.m_ptStart - dOther * ((nCut.dotProduct(other.m_ptStart.asVector()) - fOrigin) / c);
    const double fOnCut = nCut.dotProduct(out.asVector()) - fOrigin;
    return -tol < fOnCut && fOnCut < tol && other.isOn(out, tol) && isOn(out, tol);
}

bool CGeomLine3d::intersectWith(const CGeomPlane& plane, CGeomPoint3d& out, const double& tol) const
{
    return plane.intersectWith(*this, out, tol);
}

bool CGeomLine3d::projIntersectWith(const CGeomLine3d& other, const CGeomVector3d& dir, CGeomPoint3d& out1,
                                    CGeomPoint3d& out2, const double& tol) const
{
    const CGeomPlane screen(CGeomPoint3d::kOrigin, dir);
    const CGeomLine3d a(m_ptStart.orthoProject(screen), m_ptEnd.orthoProject(screen));
    const CGeomLine3d b(other.m_ptStart.orthoProject(screen), other.m_ptEnd.orthoProject(screen));
    CGeomPoint3d x;
    if (!a.intersectWith(b, x, tol)) return false;
    const CGeomLine3d sight(x, dir);
    const double& gtol = CGeomFunc3d::g_fTolerance;
    return intersectWith(sight, out1, gtol) && other.intersectWith(sight, out2, gtol);
}
