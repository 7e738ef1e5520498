#pragma once

#include "GeomFunc3d.h"
#include "GeomPoint3d.h"

class CGeomMatrix3d;
class CGeomPlane;

// The infinite line through a start and an end point. Segments and rays keep
// the same two points and narrow the virtual isOn / closestPointTo; the shared
// operations go through those, so they respect the extent of the derived kind.
class ZOLTGEOM_API CGeomLine3d
{
public:
    CGeomLine3d() {}
    CGeomLine3d(const CGeomPoint3d& p1, const CGeomPoint3d& p2) : m_ptStart(p1), m_ptEnd(p2) {}
    CGeomLine3d(const CGeomPoint3d& p, const CGeomVector3d& v) : m_ptStart(p), m_ptEnd(p + v) {}
    CGeomLine3d(const CGeomLine3d&) = default;
    CGeomLine3d& operator=(const CGeomLine3d&) = default;

    CGeomLine3d& set(const CGeomPoint3d& p1, const CGeomPoint3d& p2);
    CGeomLine3d& set(const CGeomPoint3d& p, const CGeomVector3d& v);

    virtual CGeomLine3d& transformBy(const CGeomMatrix3d& m);
    // Compares the sine of the angle to the line, not the distance. Inline: segments and rays
    // call it first in their own isOn, which every line crossing asks twice.
    virtual bool isOn(const CGeomPoint3d& p, const double& tol) const
    {
        CGeomVector3d w = p - m_ptStart;
        if (w.isZeroLength(tol)) return true;
        CGeomVector3d d = m_ptEnd - m_ptStart;
        if (d.isZeroLength(tol)) return false;
        w.normalize(CGeomFunc3d::g_fTolerance);
        d.normalize(CGeomFunc3d::g_fTolerance);
        return w.crossProduct(d).isZeroLength(tol);
    }
    virtual CGeomPoint3d closestPointTo(const CGeomPoint3d& p, const double& tol) const;
    virtual ~CGeomLine3d() = default;

    CGeomVector3d direction() const;
    double distanceTo(const CGeomPoint3d& p, const double& tol) const;
    bool isColinearTo(const CGeomLine3d& other, const double& tol) const;
    bool intersectWith(const CGeomLine3d& other, CGeomPoint3d& out, const double& tol) const;
    bool intersectWith(const CGeomPlane& plane, CGeomPoint3d& out, const double& tol) const;
    // The crossing of the two lines seen along dir: out1 on this line, out2 on the other.
    bool projIntersectWith(const CGeomLine3d& other, const CGeomVector3d& dir, CGeomPoint3d& out1,
                           CGeomPoint3d& out2, const double& tol) const;

    CGeomPoint3d m_ptStart;
    CGeomPoint3d m_ptEnd;
};
