/*
 * Draws a fixed-size marker around a snap point, choosing the outline by mode. Modes other than
 * end and mid draw nothing, yet the answer is still true. Copies take the point and the mode, and
 * assignment leaves the other two fields alone.
 */
#include "GeomSnapPoint.h"

#include "GeomWorld.h"

CGeomSnapPoint::CGeomSnapPoint() : m_nMode(0), m_bFlag(1), m_nExtra(0) {}

CGeomSnapPoint::CGeomSnapPoint(_GEOMOSNAPMODE nMode, CGeomPoint3d ptPoint)
    : m_ptPoint(ptPoint), m_nMode(nMode), m_bFlag(1), m_nExtra(0)
{}

CGeomSnapPoint::CGeomSnapPoint(const CGeomSnapPoint& other)
    : CGeomDrawable(), m_ptPoint(other.m_ptPoint), m_nMode(other.m_nMode), m_bFlag(1), m_nExtra(0)
{}

CGeomSnapPoint& CGeomSnapPoint::operator=(const CGeomSnapPoint& other)
{
    m_ptPoint = other.m_ptPoint;
    m_nMode = other.m_nMode;
    return *this;
}

CGeomSnapPoint::~CGeomSnapPoint() {}

bool CGeomSnapPoint::worldDraw(CGeomWorld* pWorld)
{
    if (pWorld == nullptr) return true;
    const double x = m_ptPoint.x, y = m_ptPoint.y;
    if (m_nMode == kGeomOsnapEnd) {
        // For a point at (5,5) the corners are (4,4), (4,6), (6,6) and (6,4); the first is
        // repeated to close the outline.
        const CGeomPoint3d square[5] = {
            CGeomPoint3d(x - 1, y - 1, 0), CGeomPoint3d(x - 1, y + 1, 0), CGeomPoint3d(x + 1, y + 1, 0),
            CGeomPoint3d(x + 1, y - 1, 0), CGeomPoint3d(x - 1, y - 1, 0),
        };
        pWorld->polyline(5, square);
    } else if (m_nMode == kGeomOsnapMid) {
        const CGeomPoint3d triangle[4] = {
            CGeomPoint3d(x - 1, y - 1, 0),
            CGeomPoint3d(x, y + 1, 0),
            CGeomPoint3d(x + 1, y - 1, 0),
            CGeomPoint3d(x - 1, y - 1, 0),
        };
        pWorld->polyline(4, triangle);
    }
    return true;
}
