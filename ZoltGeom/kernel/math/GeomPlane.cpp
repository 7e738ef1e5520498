/*
 * Works out everything about a plane from three stored points, the origin and the two arm ends;
 * the normal is recomputed from them at each call, so it cannot fall out of step with the points.
 * Signed distance is the base for the closest point and the membership test. Intersection with a
 * line ends in that virtual test, which is where a bounded plane narrows the result. Intersection
 * of two planes uses normals and origins alone, so it treats both as unbounded.
 */
#include "GeomPlane.h"

#include "GeomConst.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"

// The arms the normal constructor gives for these normals, written out so that
// the planes are constant-initialised (arm1 end, origin, arm2 end).
const CGeomPlane CGeomPlane::kXYPlane(CGeomPoint3d(1.0, 0.0, 0.0), CGeomPoint3d(0.0, 0.0, 0.0),
                                      CGeomPoint3d(0.0, 1.0, 0.0));
const CGeomPlane CGeomPlane::kYZPlane(CGeomPoint3d(0.0, 1.0, 0.0), CGeomPoint3d(0.0, 0.0, 0.0),
                                      CGeomPoint3d(0.0, 0.0, 1.0));
// Arm 1 points to -X because arm1 x arm2 must give +Y: (-1, 0, 0) x (0, 0, 1) = (0, 1, 0). With +X
// the normal would be -Y.
const CGeomPlane CGeomPlane::kZXPlane(CGeomPoint3d(-1.0, 0.0, 0.0), CGeomPoint3d(0.0, 0.0, 0.0),
                                      CGeomPoint3d(0.0, 0.0, 1.0));

CGeomPlane::CGeomPlane(const CGeomPoint3d& origin, const CGeomVector3d& arm1, const CGeomVector3d& arm2)
{
    set(origin, arm1, arm2);
}

CGeomPlane::CGeomPlane(const CGeomPoint3d& origin, const CGeomVector3d& normal)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomVector3d arm1 = normal.perpVector().normalize(tol);
    // Taking normal x arm1 in this order makes arm1 x arm2 point along the given normal; swapping
    // the operands would flip the plane.
    const CGeomVector3d arm2 = normal.crossProduct(arm1).normalize(tol);
    set(origin, arm1, arm2);
}

CGeomPlane& CGeomPlane::set(const CGeomPoint3d& arm1End, const CGeomPoint3d& origin,
                            const CGeomPoint3d& arm2End)
{
    m_ptOrigin = origin;
    m_ptArm1End = arm1End;
    m_ptArm2End = arm2End;
    return *this;
}

CGeomPlane& CGeomPlane::set(const CGeomPoint3d& origin, const CGeomVector3d& arm1, const CGeomVector3d& arm2)
{
    return set(origin + arm1, origin, origin + arm2);
}

CGeomPlane& CGeomPlane::set(const CGeomPoint3d& origin, const CGeomVector3d& normal)
{
    // The arm lengths follow the length of the argument: (0, 0, 2) gives arms (2, 0, 0) and (0, 4,
    // 0), while normal() still yields (0, 0, 1).
    const CGeomVector3d arm1 = normal.perpVector();
    return set(origin, arm1, normal.crossProduct(arm1));
}

CGeomVector3d CGeomPlane::normal() const
{
    return (m_ptArm1End - m_ptOrigin)
        .crossProduct(m_ptArm2End - m_ptOrigin)
        .normal(CGeomFunc3d::g_fTolerance);
}

double CGeomPlane::signedDistanceTo(const CGeomPoint3d& p) const
{
    const CGeomVector3d n = normal();
    // Positive on the side the normal points to: with origin (0, 0, 3) and normal +Z, the point
    // (0, 0, 5) gives 5 - 3 = 2.
    return n.dotProduct(p.asVector()) - n.dotProduct(m_ptOrigin.asVector());
}

double CGeomPlane::distanceTo(const CGeomPoint3d& p) const
{
    const double d = signedDistanceTo(p);
    return d < 0.0 ? -d : d;
}

CGeomPoint3d CGeomPlane::closestPointTo(const CGeomPoint3d& p) const
{
    return p - normal() * signedDistanceTo(p);
}

bool CGeomPlane::isOn(const CGeomPoint3d& p, const double& tol) const
{
    const double d = signedDistanceTo(p);
    // Both bounds are strict, so a tolerance of zero rejects even a point exactly on the plane.
    return -tol < d && d < tol;
}

bool CGeomPlane::intersectWith(const CGeomLine3d& line, CGeomPoint3d& out, const double& tol) const
{
    const CGeomVector3d d = line.m_ptEnd - line.m_ptStart;
    // The normal once, as signedDistanceTo would work it out again.
    const CGeomVector3d n = normal();
    const double c = d.dotProduct(n);
    // c scales with the distance between the line's two points, so this parallel test depends on
    // more than the angle. out is untouched here, whereas a false from the final tests leaves it
    // overwritten.
    if (-tol < c && c < tol) return false;
    const double fDistance = n.dotProduct(line.m_ptStart.asVector()) - n.dotProduct(m_ptOrigin.asVector());
    // For the XY plane and a line from (0, 0, 4) to (0, 0, 2), d is (0, 0, -2), c is -2 and
    // fDistance is 4, so out = (0, 0, 4) - d * -2 = (0, 0, 0).
    out = line.m_ptStart - d * (fDistance / c);
    // Both tests are virtual: a bounded plane and a segment or ray only meet
    // within their extent.
    return isOn(out, tol) && line.isOn(out, tol);
}

bool CGeomPlane::intersectWith(const CGeomPlane& other, CGeomLine3d& out, const double& tol) const
{
    const CGeomVector3d na = normal();
    const CGeomVector3d nb = other.normal();
    const CGeomVector3d dir = na.crossProduct(nb);
    // Both normals have unit length, so the length of dir is the sine of the angle between the
    // planes.
    if (dir.isZeroLength(tol)) return false;

    const double da = na.dotProduct(m_ptOrigin.asVector());
    const double db = nb.dotProduct(other.m_ptOrigin.asVector());
    // The third row picks the point where the line crosses z = 0, else y = 0,
    // else x = 0.
    const CGeomVector3d rows[3] = {CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, CGeomVector3d::kXAxis};
    for (const CGeomVector3d& r : rows) {
        // Cramer's rule on the rows na, nb, r and the right-hand side (da, db, 0).
        const double det = na.dotProduct(nb.crossProduct(r));
        // det equals the component of dir along r, so it vanishes when the line runs parallel to
        // the plane that r stands for. For the XY and YZ planes dir is +Y: z = 0 gives det 0 and
        // is skipped, y = 0 gives det 1 and is used.
        if (GeomConst::nearZero(det)) continue;
        const CGeomVector3d c0(na.x, nb.x, r.x), c1(na.y, nb.y, r.y), c2(na.z, nb.z, r.z), rhs(da, db, 0.0);
        const CGeomPoint3d p(rhs.dotProduct(c1.crossProduct(c2)) / det,
                             c0.dotProduct(rhs.crossProduct(c2)) / det,
                             c0.dotProduct(c1.crossProduct(rhs)) / det);
        out.set(p, dir);
        return true;
    }
    return false;
}

CGeomPlaneBnd& CGeomPlaneBnd::set(const CGeomPoint3d& arm1End, const CGeomPoint3d& origin,
                                  const CGeomPoint3d& arm2End)
{
    CGeomPlane::set(arm1End, origin, arm2End);
    return *this;
}

bool CGeomPlaneBnd::isOn(const CGeomPoint3d& p, const double& tol) const
{
    if (!CGeomPlane::isOn(p, tol)) return false;
    const CGeomVector3d w = p - m_ptOrigin;
    const CGeomVector3d a = m_ptArm1End - m_ptOrigin;
    const CGeomVector3d b = m_ptArm2End - m_ptOrigin;
    const CGeomVector3d axw = a.crossProduct(w);
    // On the line of arm 1 the cross product no longer tells the sides apart, so the direction
    // decides: points at or ahead of the origin pass, points behind it fail. Arm 2 gets the same
    // treatment below.
    if (axw.isZeroLength(tol)) return a.dotProduct(w) >= 0.0;
    const CGeomVector3d wxb = w.crossProduct(b);
    if (wxb.isZeroLength(tol)) return b.dotProduct(w) >= 0.0;
    const CGeomVector3d axb = a.crossProduct(b);
    // Inside, turning from arm 1 to w and from w to arm 2 both go the same way as arm 1 to arm 2.
    // With arms +X and +Y, w = (1, 1, 0) gives 1 and 1 and passes; w = (-1, 1, 0) gives 1 and -1
    // and fails.
    return axb.dotProduct(axw) >= 0.0 && wxb.dotProduct(axb) >= 0.0;
}
