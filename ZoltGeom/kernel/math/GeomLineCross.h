#pragma once

#include <cmath>
#include <type_traits>

#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomRay3d.h"

// CGeomLine3d::intersectWith, for a caller that knows the kinds of both lines: their isOn is then
// asked of those kinds directly, which lets a loop over many pairs have it inlined. Line and
// Other must be the lines' own kinds (CGeomLine3d asks isOn through the line's virtual table).
template <class Line>
inline bool isOnAs(const Line& line, const CGeomPoint3d& p, const double& tol)
{
    if constexpr (std::is_same_v<Line, CGeomLine3d>)
        return line.isOn(p, tol);
    else
        return line.Line::isOn(p, tol);
}

// Flattened: with both kinds known, their isOn and the vector helpers are inlined into one body
// (the same operations on the same operands, so the same bits).
template <class Line, class Other>
[[gnu::flatten]] inline bool lineCrossing(const Line& line, const Other& other, CGeomPoint3d& out,
                                          const double& tol)
{
    // A shared end point answers at once, so that touching collinear segments meet.
    if (line.m_ptStart.isEqualTo(other.m_ptStart, tol) || line.m_ptStart.isEqualTo(other.m_ptEnd, tol)) {
        out = line.m_ptStart;
        return true;
    }
    if (line.m_ptEnd.isEqualTo(other.m_ptStart, tol) || line.m_ptEnd.isEqualTo(other.m_ptEnd, tol)) {
        out = line.m_ptEnd;
        return true;
    }

    // The normal of the plane holding both lines.
    const CGeomVector3d d = line.m_ptEnd - line.m_ptStart;
    CGeomPoint3d origin = line.m_ptStart;
    CGeomVector3d n = (other.m_ptStart - line.m_ptStart).crossProduct(d);
    if (n.isZeroLength(tol)) {
        origin = line.m_ptEnd;
        n = (other.m_ptStart - line.m_ptEnd).crossProduct(other.m_ptEnd - line.m_ptEnd);
    }
    if (n.isZeroLength(tol)) {
        origin = line.m_ptStart;
        n = (other.m_ptStart - line.m_ptStart).crossProduct(other.m_ptEnd - line.m_ptStart);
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
    return -tol < fOnCut && fOnCut < tol && isOnAs(other, out, tol) && isOnAs(line, out, tol);
}

// The ray from a point down along -z, as CGeomRay3d(p, -CGeomVector3d::kZAxis) holds it, for
// lineCrossing: isOn answers as CGeomRay3d::isOn does. Where the point asked has the ray's x and y
// and every coordinate is finite, the offsets from the start to the point and to the end are
// (0, 0, w) and (0, 0, d) to the bit (a difference of equal values is zero): each length the
// line's test squares is the square of its z alone, the cross product of the two directions
// (normalized or not, each still along z) has only zero terms, and the dot product of the ray's
// own test has d w as its only term that is not zero. Elsewhere CGeomRay3d answers.
struct CGeomRayDownZ
{
    explicit CGeomRayDownZ(const CGeomPoint3d& p) : m_ptStart(p), m_ptEnd(p + (-CGeomVector3d::kZAxis)) {}

    bool isOn(const CGeomPoint3d& p, const double& tol) const
    {
        if (p.x == m_ptStart.x && p.y == m_ptStart.y && m_ptEnd.x == m_ptStart.x &&
            m_ptEnd.y == m_ptStart.y && std::isfinite(m_ptStart.x) && std::isfinite(m_ptStart.y) &&
            std::isfinite(m_ptStart.z) && std::isfinite(m_ptEnd.z) && std::isfinite(p.z)) {
            const double w = p.z - m_ptStart.z, d = m_ptEnd.z - m_ptStart.z;
            const double tol2 = tol * tol;
            // As CGeomLine3d::isOn: on at the start, off for an end at the start, else by the
            // cross product's length (zero).
            const bool bOnLine = w * w <= tol2 || (!(d * d <= tol2) && 0.0 <= tol2);
            return bOnLine && d * w >= 0.0;
        }
        return CGeomRay3d(m_ptStart, m_ptEnd).CGeomRay3d::isOn(p, tol);
    }

    CGeomPoint3d m_ptStart;
    CGeomPoint3d m_ptEnd;
};
