/*
 * Draws the rectangle spanned by two opposite corners as a closed polyline, whichever corner comes
 * first. Copying carries the corners alone, and assignment leaves the target's m_bFlag and
 * m_nExtra as they are.
 */
#include "GeomPick.h"

#include "GeomWorld.h"

CGeomPick::CGeomPick() : m_bFlag(1), m_nExtra(0) {}

CGeomPick::CGeomPick(CGeomPoint3d ptFirst, CGeomPoint3d ptSecond)
    : m_ptFirst(ptFirst), m_ptSecond(ptSecond), m_bFlag(1), m_nExtra(0)
{}

CGeomPick::CGeomPick(const CGeomPick& other)
    : CGeomDrawable(), m_ptFirst(other.m_ptFirst), m_ptSecond(other.m_ptSecond), m_bFlag(1), m_nExtra(0)
{}

CGeomPick& CGeomPick::operator=(const CGeomPick& other)
{
    m_ptFirst = other.m_ptFirst;
    m_ptSecond = other.m_ptSecond;
    return *this;
}

CGeomPick::~CGeomPick() {}

bool CGeomPick::worldDraw(CGeomWorld* pWorld)
{
    if (pWorld == nullptr) return true;
    const double x1 = m_ptFirst.x, y1 = m_ptFirst.y, x2 = m_ptSecond.x, y2 = m_ptSecond.y;
    // Corners (1,2) and (4,6) give (1,2), (1,6), (4,6), (4,2) and (1,2) again, which closes the
    // outline.
    const CGeomPoint3d points[5] = {
        CGeomPoint3d(x1, y1, 0), CGeomPoint3d(x1, y2, 0), CGeomPoint3d(x2, y2, 0),
        CGeomPoint3d(x2, y1, 0), CGeomPoint3d(x1, y1, 0),
    };
    pWorld->polyline(5, points);
    return true;
}
