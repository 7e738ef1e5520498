/*
 * Tests whether a direction falls inside a sector's angle intervals and computes the point that
 * its base and offsets lead to. IsBelongTo turns a 3D direction into an angle in the view and
 * hands it to CheckAngle, which normalizes it and searches the intervals. AddInterval and
 * SetInterval bring their bounds into range before storing them. Open and Save must keep the same
 * field order: version, intervals, base point, offsets, flag.
 */
#include "GeomPlaceSector.h"

#include "GeomAxis.h"
#include "GeomFiler.h"
#include "GeomPlaceUtil.h"
#include "GeomPoint2d.h"

#include <cmath>

namespace {

const char kVersion = 2;
const double kDegreesPerRadian = 57.29577951308232;
const int kMaxCount = 255;

}  // namespace

CGeomPlaceSector::CGeomPlaceSector() : m_bDisabled(0)
{
    m_arrIntervals.append(tagDOUBLE2{0.0, 360.0});
}

CGeomPlaceSector::~CGeomPlaceSector() {}

int CGeomPlaceSector::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_arrIntervals.setLogicalLength(0);
    // Until the interval count has been read, the sector holds only (0, 0), so a failed header
    // does not leave the full circle behind.
    m_arrIntervals.append(tagDOUBLE2{0.0, 0.0});
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    char cCount = 0;
    if (!pFiler->get(&cCount)) return 0;
    // Through unsigned char, because a count such as 200 would be negative in a signed char.
    const int nIntervals = static_cast<unsigned char>(cCount);
    m_arrIntervals.setLogicalLength(0);
    for (int i = 0; i < nIntervals; ++i) {
        tagDOUBLE2 d = {0.0, 0.0};
        // Version 0 filed each interval as a 2D point, start in x and end in y.
        if (cVersion == 0) {
            CGeomPoint2d pt;
            if (!pFiler->get(&pt)) return 0;
            d.cx = pt.x;
            d.cy = pt.y;
        } else if (!pFiler->get(&d.cx) || !pFiler->get(&d.cy)) {
            return 0;
        }
        m_arrIntervals.append(d);
    }
    if (!m_ptBase.Open(pFiler) || !pFiler->get(&cCount)) return 0;
    const int nOffsets = static_cast<unsigned char>(cCount);
    m_arrOffsets.setLogicalLength(0);
    for (int i = 0; i < nOffsets; ++i) {
        CGeomPlaceVector v;
        if (!v.Open(pFiler)) return 0;
        m_arrOffsets.append(v);
    }
    if (cVersion >= 2) {
        // The flag came last and late: a record without it still reads.
        char cDisabled = 0;
        if (pFiler->get(&cDisabled)) m_bDisabled = static_cast<unsigned char>(cDisabled);
    }
    return 1;
}

int CGeomPlaceSector::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const int nIntervals = m_arrIntervals.length();
    const int nOffsets = m_arrOffsets.length();
    // Checked before anything is written, so a refused save leaves no partial record. A count of
    // 256 would be filed as 0.
    if (nIntervals > kMaxCount || nOffsets > kMaxCount) return 0;
    if (!pFiler->set(kVersion) || !pFiler->set(static_cast<char>(nIntervals))) return 0;
    for (int i = 0; i < nIntervals; ++i) {
        if (!pFiler->set(m_arrIntervals[i].cx) || !pFiler->set(m_arrIntervals[i].cy)) return 0;
    }
    if (!m_ptBase.Save(pFiler) || !pFiler->set(static_cast<char>(nOffsets))) return 0;
    for (int i = 0; i < nOffsets; ++i) {
        if (!m_arrOffsets[i].Save(pFiler)) return 0;
    }
    // A flag that was not written would read back as whatever follows: the record is not whole.
    return pFiler->set(static_cast<char>(m_bDisabled)) ? 1 : 0;
}

int CGeomPlaceSector::IsBelongTo(const CGeomVector3d& v, const CGeomAxis& view) const
{
    if (m_bDisabled) return 0;
    const CGeomVector3d vZ = view.m_vZDir.normal(GeomPlaceUtil::kTol);
    const CGeomVector3d p = v.orthoProject(vZ);
    // A direction along the view Z has no angle in the view, so it matches nothing.
    if (p.isZeroLength(GeomPlaceUtil::kTol)) return 0;
    return CheckAngle(view.m_vXDir.angleTo(p, vZ) * kDegreesPerRadian);
}

int CGeomPlaceSector::CheckAngle(double x) const
{
    if (!std::isfinite(x)) return 0;
    x = GeomPlaceUtil::toHalfOpen(x);
    if (std::fabs(360.0 - x) < GeomPlaceUtil::kTol) x = 0.0;
    return GeomPlaceUtil::holds(m_arrIntervals, x);
}

int CGeomPlaceSector::AddInterval(double fStart, double fEnd)
{
    // An interval across 0 is refused: (-30, 30) becomes 330 to 30, which is reversed. Add it as
    // (330, 360) and (0, 30).
    return GeomPlaceUtil::add(m_arrIntervals, fStart, fEnd);
}

void CGeomPlaceSector::SetInterval(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    a = GeomPlaceUtil::toClosed(a);
    b = GeomPlaceUtil::toClosed(b);
    m_arrIntervals.setLogicalLength(0);
    // The smaller angle becomes the start, so 270 and 90 give (90, 270).
    if (a - b < -GeomPlaceUtil::kTol)
        m_arrIntervals.append(tagDOUBLE2{a, b});
    else
        m_arrIntervals.append(tagDOUBLE2{b, a});
}

CGeomPoint3d CGeomPlaceSector::GetPosition() const
{
    CGeomPoint3d pt = m_ptBase;
    for (int i = 0; i < m_arrOffsets.length(); ++i) pt += m_arrOffsets[i].GetVector();
    return pt;
}
