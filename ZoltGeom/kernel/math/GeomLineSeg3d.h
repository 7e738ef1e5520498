#pragma once

#include <cmath>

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

    // Inline: every line crossing asks it twice, and the hidden-line trim crosses many.
    bool isOn(const CGeomPoint3d& p, const double& tol) const override
    {
        // CGeomLine3d::isOn, then the ends' distances, with each length worked out once: the offset
        // from the start is the one the line's test measures, and the segment's length is that of
        // its direction (a negated difference squares to the same bits).
        const double tol2 = tol * tol;
        const CGeomVector3d w = p - m_ptStart;
        const CGeomVector3d d = m_ptEnd - m_ptStart;
        const double fToStart = w.length();
        const double fLength = d.length();
        if (!(w.lengthSqrd() <= tol2)) {
            if (d.lengthSqrd() <= tol2) return false;
            const double& gtol = CGeomFunc3d::g_fTolerance;
            const CGeomVector3d wn = fToStart >= gtol && fToStart > 0.0 ? w / fToStart : w;
            const CGeomVector3d dn = fLength >= gtol && fLength > 0.0 ? d / fLength : d;
            if (!(wn.crossProduct(dn).lengthSqrd() <= tol2)) return false;
        }
        const double slack = fLength - fToStart - p.distanceTo(m_ptEnd);
        return -tol < slack && slack < tol;
    }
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
    // Inline: the hidden-line trim asks it of every boundary edge and clipped segment.
    double apartReach(const double& tol) const
    {
        return tol >= 0.0 ? reachOf(m_ptStart, m_ptEnd, tol) : std::nan("");
    }
    bool isApartFrom(const CGeomLineSeg3d& other, double fReach, double fOtherReach) const;

private:
    // How far beyond its box a segment reaches for the intersection test: a point it can answer
    // lies within the tolerance of an end, or its distances to the ends add up to less than the
    // length and the tolerance (isOn), which keeps it within sqrt(2 L tol + tol^2) / 2 of the
    // segment. The reach is twice that, with L taken as the sum of the sides (not below the
    // length), and a margin for the rounding of those sums at large coordinates. Not finite for
    // a coordinate that is not.
    static double reachOf(const CGeomPoint3d& a, const CGeomPoint3d& b, double tol)
    {
        const double fSides = std::fabs(b.x - a.x) + std::fabs(b.y - a.y) + std::fabs(b.z - a.z);
        const double fMagnitude = std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z) + fSides;
        return std::sqrt(2.0 * fSides * tol + tol * tol) + 2.0 * tol + 1e-9 * (fSides + fMagnitude);
    }
};
