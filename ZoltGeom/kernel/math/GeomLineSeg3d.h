#pragma once

#include "GeomLine3d.h"

// The bounded segment from start to end.
class ZOLTGEOM_API CGeomLineSeg3d : public CGeomLine3d
{
public:
    CGeomLineSeg3d() {}
    CGeomLineSeg3d(const CGeomPoint3d& p1, const CGeomPoint3d& p2) : CGeomLine3d(p1, p2) {}
    CGeomLineSeg3d(const CGeomPoint3d& p, const CGeomVector3d& v) : CGeomLine3d(p, v) {}
    CGeomLineSeg3d(const CGeomLineSeg3d&) = default;
    CGeomLineSeg3d& operator=(const CGeomLineSeg3d&) = default;

    CGeomLineSeg3d& set(const CGeomPoint3d& p1, const CGeomPoint3d& p2);
    CGeomLineSeg3d& set(const CGeomPoint3d& p, const CGeomVector3d& v);

    bool isOn(const CGeomPoint3d& p, const double& tol) const override;
    CGeomPoint3d closestPointTo(const CGeomPoint3d& p, const double& tol) const override;

    double length() const;
    // Either orientation counts.
    bool isEqualTo(const CGeomLineSeg3d& other, const double& tol) const;
    // True only when intersectWith of the two segments cannot answer a point: a cheap test of
    // their boxes that lets a caller skip most of the pairs that are far apart.
    bool isApartFrom(const CGeomLineSeg3d& other, const double& tol) const;
    // For a caller that tests segments against many others: the reach isApartFrom gives this
    // segment at a tolerance (NaN for a tolerance below 0, which makes no pair apart), and
    // isApartFrom with the two reaches worked out before at one tolerance.
    double apartReach(const double& tol) const;
    bool isApartFrom(const CGeomLineSeg3d& other, double fReach, double fOtherReach) const;
};
