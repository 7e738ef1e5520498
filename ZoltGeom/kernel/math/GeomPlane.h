#pragma once

#include "GeomPoint3d.h"

class CGeomLine3d;

// An unbounded plane given by its origin and the ends of two arms; the normal
// is (arm1 x arm2) normalised. A value type: no virtual destructor, so that
// the plane constants need no run-time construction or destruction.
class ZOLTGEOM_API CGeomPlane
{
public:
    constexpr CGeomPlane() : m_ptOrigin(), m_ptArm1End(), m_ptArm2End() {}
    CGeomPlane(const CGeomPlane&) = default;
    // The origin is the middle argument.
    constexpr CGeomPlane(const CGeomPoint3d& arm1End, const CGeomPoint3d& origin, const CGeomPoint3d& arm2End)
        : m_ptOrigin(origin), m_ptArm1End(arm1End), m_ptArm2End(arm2End)
    {}
    CGeomPlane(const CGeomPoint3d& origin, const CGeomVector3d& arm1, const CGeomVector3d& arm2);
    // Unit arms: perpVector (normal) and normal x that.
    CGeomPlane(const CGeomPoint3d& origin, const CGeomVector3d& normal);
    CGeomPlane& operator=(const CGeomPlane&) = default;

    static const CGeomPlane kXYPlane;
    static const CGeomPlane kYZPlane;
    static const CGeomPlane kZXPlane;

    CGeomPlane& set(const CGeomPoint3d& arm1End, const CGeomPoint3d& origin, const CGeomPoint3d& arm2End);
    CGeomPlane& set(const CGeomPoint3d& origin, const CGeomVector3d& arm1, const CGeomVector3d& arm2);
    // Arms as perpVector (normal) and normal x that, not normalised.
    CGeomPlane& set(const CGeomPoint3d& origin, const CGeomVector3d& normal);

    CGeomVector3d normal() const;
    double signedDistanceTo(const CGeomPoint3d& p) const;
    double distanceTo(const CGeomPoint3d& p) const;
    CGeomPoint3d closestPointTo(const CGeomPoint3d& p) const;
    bool intersectWith(const CGeomPlane& other, CGeomLine3d& out, const double& tol) const;

    virtual bool intersectWith(const CGeomLine3d& line, CGeomPoint3d& out, const double& tol) const;
    virtual bool isOn(const CGeomPoint3d& p, const double& tol) const;

    CGeomPoint3d m_ptOrigin;
    CGeomPoint3d m_ptArm1End;
    CGeomPoint3d m_ptArm2End;
};

// A plane limited to the unbounded wedge between its two arms.
class ZOLTGEOM_API CGeomPlaneBnd : public CGeomPlane
{
public:
    constexpr CGeomPlaneBnd() : CGeomPlane() {}
    CGeomPlaneBnd(const CGeomPlaneBnd&) = default;
    constexpr CGeomPlaneBnd(const CGeomPoint3d& arm1End, const CGeomPoint3d& origin,
                            const CGeomPoint3d& arm2End)
        : CGeomPlane(arm1End, origin, arm2End)
    {}
    CGeomPlaneBnd& operator=(const CGeomPlaneBnd&) = default;

    CGeomPlaneBnd& set(const CGeomPoint3d& arm1End, const CGeomPoint3d& origin, const CGeomPoint3d& arm2End);

    bool isOn(const CGeomPoint3d& p, const double& tol) const override;
};
