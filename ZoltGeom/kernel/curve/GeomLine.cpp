/*
 * Keeps a straight segment as nothing but its two end points and works out length, direction,
 * midpoint and extents from them on each call, so nothing has to be refreshed when an end moves.
 * Edits such as Reverse, Divide and Scale rewrite the ends in place. Comparisons and segment
 * queries share the global tolerance of CGeomFunc3d, while isOn relies on GeomConst::nearZero.
 * Save and Open have to keep the same field order.
 */
#include "GeomLine.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomPlane.h"

CGeomLine::CGeomLine() : m_ptStart(CGeomPoint3d::kOrigin), m_ptFinish(CGeomPoint3d::kOrigin) {}

CGeomLine::CGeomLine(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptFinish)
    : m_ptStart(ptStart), m_ptFinish(ptFinish)
{}

CGeomLine::~CGeomLine() {}

int CGeomLine::IsArc() const
{
    return 0;
}

// Ends are paired within the tolerance. A line from 0 to 5 matches one from 5 to 0 only when
// reversedOk is nonzero; a null pointer or an arc is unequal.
int CGeomLine::IsEqualTo(CGeomLine* pOther, int reversedOk)
{
    if (pOther == nullptr || pOther->IsArc()) return 0;
    const double& tol = CGeomFunc3d::g_fTolerance;
    if (m_ptStart.isEqualTo(pOther->m_ptStart, tol) && m_ptFinish.isEqualTo(pOther->m_ptFinish, tol))
        return 1;
    if (reversedOk && m_ptStart.isEqualTo(pOther->m_ptFinish, tol) &&
        m_ptFinish.isEqualTo(pOther->m_ptStart, tol))
        return 1;
    return 0;
}

int CGeomLine::Open(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion != 0) return 0;
    if (!pFiler->get(&m_ptStart)) return 0;
    if (!pFiler->get(&m_ptFinish)) return 0;
    return 1;
}

int CGeomLine::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion)) return 0;
    if (!pFiler->set(m_ptStart)) return 0;
    if (!pFiler->set(m_ptFinish)) return 0;
    return 1;
}

// Builds exactly a CGeomLine, so a derived item has to override this or its own data would be
// sliced off.
CGeomLine* CGeomLine::MakeCopy() const
{
    return new CGeomLine(*this);
}

int CGeomLine::Approximate(AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.setLogicalLength(0);
    aPoints.append(m_ptStart);
    aPoints.append(m_ptFinish);
    return 2;
}

void CGeomLine::projectToPlane(const CGeomPlane& plane)
{
    m_ptStart = plane.closestPointTo(m_ptStart);
    m_ptFinish = plane.closestPointTo(m_ptFinish);
}

// Lengths beyond the item are clamped to its ends: on a line of length 10, -1 gives the start and
// 12 the finish.
CGeomPoint3d CGeomLine::getPointAtLength(double fLength) const
{
    if (fLength < 0.0) return m_ptStart;
    if (fLength > GetLength()) return m_ptFinish;
    return m_ptStart + GetDirection() * fLength;
}

// The point is used as given, so the caller has to pass one on the line; CGeomWire::Divide tests
// that first.
CGeomLine* CGeomLine::Divide(const CGeomPoint3d& pt)
{
    CGeomLine* pFirst = new CGeomLine(m_ptStart, pt);
    m_ptStart = pt;
    return pFirst;
}

CGeomVector3d CGeomLine::Tangent(const CGeomPoint3d& pt)
{
    if (!isOn(pt)) return CGeomVector3d::kZero;
    return GetDirection();
}

void CGeomLine::Reverse()
{
    const CGeomPoint3d pt = m_ptStart;
    m_ptStart = m_ptFinish;
    m_ptFinish = pt;
}

double CGeomLine::GetLength() const
{
    return m_ptStart.distanceTo(m_ptFinish);
}

void CGeomLine::Scale(const CGeomPoint3d& ptBase)
{
    const double f = CGeomMeasure::ScaleLength();
    m_ptStart = ptBase + (m_ptStart - ptBase) * f;
    m_ptFinish = ptBase + (m_ptFinish - ptBase) * f;
}

// Undoes Scale only with the same base point and while ScaleLength still gives the same factor,
// since it is read anew on each call.
void CGeomLine::UnScale(const CGeomPoint3d& ptBase)
{
    const double f = CGeomMeasure::ScaleLength();
    m_ptStart = ptBase + (m_ptStart - ptBase) / f;
    m_ptFinish = ptBase + (m_ptFinish - ptBase) / f;
}

bool CGeomLine::isOn(const CGeomPoint3d& pt) const
{
    // The detour through the point minus the direct length: on a line from 0 to 10, point 4 gives
    // 4 + 6 - 10 = 0, and point 12 gives 12 + 2 - 10 = 4.
    const double d = m_ptStart.distanceTo(pt) + m_ptFinish.distanceTo(pt) - m_ptStart.distanceTo(m_ptFinish);
    return GeomConst::nearZero(d);
}

bool CGeomLine::intersectWith(const CGeomPlane& plane, AcMemArray<CGeomPoint3d>& aPoints) const
{
    const CGeomLineSeg3d seg(m_ptStart, m_ptFinish);
    CGeomPoint3d pt;
    if (!plane.intersectWith(seg, pt, CGeomFunc3d::g_fTolerance)) return false;
    aPoints.append(pt);
    return true;
}

CGeomPoint3d CGeomLine::closestPointTo(const CGeomPoint3d& pt) const
{
    return CGeomLineSeg3d(m_ptStart, m_ptFinish).closestPointTo(pt, CGeomFunc3d::g_fTolerance);
}

void CGeomLine::transformBy(const CGeomMatrix3d& mat)
{
    m_ptStart.transformBy(mat);
    m_ptFinish.transformBy(mat);
}

// Works per coordinate, so the result can lie off the line: ends (0,5,0) and (3,1,0) give (3,5,0).
CGeomPoint3d CGeomLine::getMaxPoint() const
{
    CGeomPoint3d pt = m_ptStart;
    return pt.setToMax(m_ptFinish);
}

CGeomPoint3d CGeomLine::getMinPoint() const
{
    CGeomPoint3d pt = m_ptStart;
    return pt.setToMin(m_ptFinish);
}

void CGeomLine::set(const CGeomPoint3d& ptStart, const CGeomPoint3d& ptFinish)
{
    m_ptStart = ptStart;
    m_ptFinish = ptFinish;
}

// Not virtual: called through a CGeomLine pointer to an arc, it gives the direction of the chord.
CGeomVector3d CGeomLine::GetDirection() const
{
    CGeomVector3d v = m_ptFinish - m_ptStart;
    return v.normalize(CGeomFunc3d::g_fTolerance);
}

CGeomPoint3d CGeomLine::GetMidPoint() const
{
    return m_ptStart + (m_ptFinish - m_ptStart) * 0.5;
}
