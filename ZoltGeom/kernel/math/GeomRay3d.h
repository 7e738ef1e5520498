/*
 * Narrows a line to the part from its start onwards by overriding the membership and closest-point
 * tests, so code holding a CGeomLine3d reference, such as the plane intersection, respects the
 * limit.
 */
#pragma once

#include "GeomLine3d.h"

// The half-line from start through end.
class ZOLTGEOM_API CGeomRay3d : public CGeomLine3d
{
public:
    CGeomRay3d() {}
    CGeomRay3d(const CGeomPoint3d& p1, const CGeomPoint3d& p2) : CGeomLine3d(p1, p2) {}
    CGeomRay3d(const CGeomPoint3d& p, const CGeomVector3d& v) : CGeomLine3d(p, v) {}
    CGeomRay3d(const CGeomRay3d&) = default;
    CGeomRay3d& operator=(const CGeomRay3d&) = default;

    CGeomRay3d& set(const CGeomPoint3d& p1, const CGeomPoint3d& p2);
    CGeomRay3d& set(const CGeomPoint3d& p, const CGeomVector3d& v);

    bool isOn(const CGeomPoint3d& p, const double& tol) const override
    {
        // A point beyond the end still passes, as does the start itself, where the product is 0.
        return CGeomLine3d::isOn(p, tol) && (m_ptEnd - m_ptStart).dotProduct(p - m_ptStart) >= 0.0;
    }
    CGeomPoint3d closestPointTo(const CGeomPoint3d& p, const double& tol) const override;
};
