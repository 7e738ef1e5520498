/*
 * Answers questions about one straight segment, whose start is the origin of the inherited shell
 * and whose finish is a point of its own. Points are in drawing units; only the elevations are in
 * inches and are scaled on the way in and out. The queries share CGeomFunc3d::g_fTolerance, so a
 * point handed in counts as an end, or as on the line, without matching exactly.
 * GetDistanceToPoint builds on PointOnLayout and GetOtherEnd.
 */
#include "GeomEntLayout.h"

#include <algorithm>
#include <cmath>

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomLine.h"
#include "GeomLineSeg3d.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "GeomWorld.h"

namespace {

const char kInternalVersion = 0;

// Below this difference of heights a line counts as level.
const double kLevelTol = GeomConst::kFixedEps;

}  // namespace

CGeomEntLayout::CGeomEntLayout() {}

bool CGeomEntLayout::worldDraw(CGeomWorld* pWorld)
{
    if (!pWorld) return false;
    const CGeomPoint3d aPoints[2] = {getStart(), m_ptFinish};
    return pWorld->polyline(2, aPoints);
}

bool CGeomEntLayout::isDrawEmpty() const
{
    return getStart().isEqualTo(m_ptFinish, CGeomFunc3d::g_fTolerance);
}

void CGeomEntLayout::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_ptFinish.transformBy(m);
}

void CGeomEntLayout::clear()
{
    CGeomEntity::clear();
    m_ptFinish = CGeomPoint3d::kOrigin;
}

void CGeomEntLayout::CreateFullWire(CGeomWire& out) const
{
    out.clear();
    out.appendLine(new CGeomLine(getStart(), m_ptFinish));
}

double CGeomEntLayout::GetElevation(_ELEVATIONTYPE nType) const
{
    const double s = CGeomMeasure::ScaleLength();
    const double zs = getStart().z;
    const double zf = m_ptFinish.z;
    switch (nType) {
        case kElevationTop:
            return std::max(zs, zf) / s;
        case kElevationCentre:
            return (zs + zf) / 2.0 / s;
        case kElevationBottom:
            return std::min(zs, zf) / s;
        default:
            return 0.0;
    }
}

void CGeomEntLayout::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double z = CGeomMeasure::ScaleLength() * fValue;
    CGeomPoint3d ptStart = getStart();
    CGeomPoint3d ptFinish = m_ptFinish;
    // Positive when the start is the higher end; the sign picks the end to move. The work is done
    // on copies, and the line changes only once the reference is known.
    const double d = ptStart.z - ptFinish.z;
    switch (nType) {
        case kElevationTop:
            // Within the tolerance neither end counts as the higher one, so both take the new
            // height and the line stays level. On a slope from 100 to 120, a top of 130 moves only
            // the finish, giving 100 to 130.
            if (std::fabs(d) < kLevelTol) {
                ptStart.z = ptFinish.z = z;
            } else if (d > kLevelTol) {
                ptStart.z = z;
            } else {
                ptFinish.z = z;
            }
            break;
        case kElevationCentre: {
            // One shift for both ends keeps the slope: ends at 100 and 120 with a wanted centre of
            // 130 give dz = 20, so 120 and 140.
            const double dz = z - (ptStart.z + ptFinish.z) / 2.0;
            ptStart.z += dz;
            ptFinish.z += dz;
            break;
        }
        case kElevationBottom:
            if (std::fabs(d) < kLevelTol) {
                ptStart.z = ptFinish.z = z;
            } else if (d < -kLevelTol) {
                ptStart.z = z;
            } else {
                ptFinish.z = z;
            }
            break;
        default:
            return;
    }
    // Only the ends move: the line has no mesh worth carrying along.
    setStart(ptStart);
    m_ptFinish = ptFinish;
}

int CGeomEntLayout::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kInternalVersion) return 0;
    // Only the finish is filed with the version; the start belongs to the shell.
    return pFiler->get(&m_ptFinish) ? 1 : 0;
}

int CGeomEntLayout::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kInternalVersion) && pFiler->set(m_ptFinish) ? 1 : 0;
}

CGeomPoint3d CGeomEntLayout::getStart() const
{
    return m_pShell->m_ptOrigin;
}

void CGeomEntLayout::setStart(const CGeomPoint3d& pt)
{
    m_pShell->m_ptOrigin = pt;
}

CGeomVector3d CGeomEntLayout::getVector() const
{
    return m_ptFinish - getStart();
}

double CGeomEntLayout::getLength() const
{
    return getVector().length();
}

CGeomPoint3d CGeomEntLayout::getCenter() const
{
    return getStart() + getVector() / 2.0;
}

int CGeomEntLayout::PointOnLayout(const CGeomPoint3d& p) const
{
    return CGeomLineSeg3d(getStart(), m_ptFinish).isOn(p, CGeomFunc3d::g_fTolerance) ? 1 : 0;
}

CGeomPoint3d CGeomEntLayout::GetOtherEnd(const CGeomPoint3d& p) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    // The start is tested first, so it wins on a line so short that p matches both ends.
    if (p.isEqualTo(getStart(), tol)) return m_ptFinish;
    if (p.isEqualTo(m_ptFinish, tol)) return getStart();
    return p;
}

int CGeomEntLayout::GetDirectionFromPoint(const CGeomPoint3d& p, CGeomVector3d& dir) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    if (p.isEqualTo(getStart(), tol)) {
        // Measured from p itself, which may lie up to the tolerance away from the stored end.
        dir = (m_ptFinish - p).normalize(tol);
        return 1;
    }
    if (p.isEqualTo(m_ptFinish, tol)) {
        dir = (getStart() - p).normalize(tol);
        return 1;
    }
    return 0;
}

double CGeomEntLayout::GetDistanceToPoint(const CGeomPoint3d& end, const CGeomPoint3d& q) const
{
    if (PointOnLayout(q)) return q.distanceTo(end);
    // On a line from 0 to 10 seen from its start, a q at 13 gives 10 + 3 = 13, and a q at -3 gives
    // 10 + 13 = 23, as it is still reached over the far end. The argument end has to be an end of
    // the line, because GetOtherEnd hands back any other point unchanged.
    return getLength() + q.distanceTo(GetOtherEnd(end));
}

double CGeomEntLayout::GetNearestPoint(const CGeomPoint3d& p, CGeomPoint3d& q) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomPoint3d ptStart = getStart();
    const CGeomVector3d v = getVector();
    // Must come first, because the projection below divides by the squared length.
    if (v.isZeroLength(tol)) {
        // No line to drop a perpendicular on.
        q = getCenter();
    } else {
        // The factor is the position of the foot along the line, 0 at the start and 1 at the
        // finish. For a line from (0,0,0) to (10,0,0), p = (4,3,0) gives 0.4, so q = (4,0,0) at
        // distance 3. With p = (14,3,0) it is 1.4, past the finish, so q becomes (10,0,0) and the
        // distance 5.
        q = ptStart + v * ((p - ptStart).dotProduct(v) / v.lengthSqrd());
        if (!CGeomLineSeg3d(ptStart, m_ptFinish).isOn(q, tol))
            q = ptStart.distanceTo(p) <= m_ptFinish.distanceTo(p) ? ptStart : m_ptFinish;
    }
    return q.distanceTo(p);
}
