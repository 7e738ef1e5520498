#include "GeomLineSeg3d.h"

CGeomLineSeg3d& CGeomLineSeg3d::set(const CGeomPoint3d& p1, const CGeomPoint3d& p2)
{
    CGeomLine3d::set(p1, p2);
    return *this;
}

CGeomLineSeg3d& CGeomLineSeg3d::set(const CGeomPoint3d& p, const CGeomVector3d& v)
{
    CGeomLine3d::set(p, v);
    return *this;
}

bool CGeomLineSeg3d::isOn(const CGeomPoint3d& p, const double& tol) const
{
    if (!CGeomLine3d::isOn(p, tol)) return false;
    const double slack = length() - p.distanceTo(m_ptStart) - p.distanceTo(m_ptEnd);
    return -tol < slack && slack < tol;
}

CGeomPoint3d CGeomLineSeg3d::closestPointTo(const CGeomPoint3d& p, const double& tol) const
{
    const CGeomPoint3d q = CGeomLine3d::closestPointTo(p, tol);
    if ((m_ptEnd - m_ptStart).dotProduct(q - m_ptStart) < tol) return m_ptStart;
    if ((m_ptStart - m_ptEnd).dotProduct(q - m_ptEnd) < tol) return m_ptEnd;
    return q;
}

double CGeomLineSeg3d::length() const
{
    return m_ptStart.distanceTo(m_ptEnd);
}

bool CGeomLineSeg3d::isEqualTo(const CGeomLineSeg3d& other, const double& tol) const
{
    return (m_ptStart.isEqualTo(other.m_ptStart, tol) && m_ptEnd.isEqualTo(other.m_ptEnd, tol)) ||
           (m_ptStart.isEqualTo(other.m_ptEnd, tol) && m_ptEnd.isEqualTo(other.m_ptStart, tol));
}
