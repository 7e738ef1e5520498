/*
 * Reads the old label placement record and works on its list of angle intervals. The interval
 * operations hand over to the shared placement helpers, except SetInterval, which rebuilds the
 * list itself.
 */
#include "GeomOldTextPlace.h"

#include "GeomFiler.h"
#include "GeomPlaceUtil.h"
#include "GeomPoint2d.h"

const unsigned long CGeomOldTextPlace::g_dwTextHold[3] = {1, 0, 2};
const unsigned long CGeomOldTextPlace::g_dwPosCommon[3] = {0, 1, 2};
const unsigned long CGeomOldTextPlace::g_dwPosFitting[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const unsigned long CGeomOldTextPlace::g_dwDirCommon[3] = {0, 1, 2};
// Place in the list and code differ here: entry 4 is code 6 and entry 5 is code 4, so an index
// cannot stand in for a code.
const unsigned long CGeomOldTextPlace::g_dwDirFitting[7] = {0, 1, 2, 3, 6, 4, 7};
const unsigned long CGeomOldTextPlace::g_dwDirSteel[4] = {0, 1, 2, 3};

namespace {

using GeomPlaceUtil::getByte;

}  // namespace

CGeomOldTextPlace::CGeomOldTextPlace()
    : m_nValue1(1),
      m_nValue2(1),
      m_nOffsetDir1(0),
      m_nOffsetDir2(1),
      m_dOffset1(0.0),
      m_dOffset2(0.0),
      m_nTextDir(2),
      m_dAngle(0.0),
      m_nAlignH(0),
      m_nAlignV(0),
      m_dShiftAlong(0.0),
      m_dShiftAcross(0.0)
{
    // A new record starts with the full circle as its one interval.
    m_arrIntervals.append(tagDOUBLE2{0.0, 360.0});
}

CGeomOldTextPlace::~CGeomOldTextPlace() {}

int CGeomOldTextPlace::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != 0) return 0;
    int nCount = 0;
    if (!getByte(pFiler, m_nValue1) || !getByte(pFiler, m_nValue2) || !getByte(pFiler, m_nOffsetDir1) ||
        !getByte(pFiler, m_nOffsetDir2) || !pFiler->get(&m_dOffset1) || !pFiler->get(&m_dOffset2) ||
        !getByte(pFiler, m_nTextDir) || !pFiler->get(&m_dAngle) || !getByte(pFiler, m_nAlignH) ||
        !getByte(pFiler, m_nAlignV) || !pFiler->get(&m_dShiftAlong) || !pFiler->get(&m_dShiftAcross) ||
        !getByte(pFiler, nCount))
        return 0;
    // Without this the full circle from the constructor would stay in front of the intervals read.
    // A failure further down leaves the list with only the intervals read so far.
    m_arrIntervals.setLogicalLength(0);
    for (int i = 0; i < nCount; ++i) {
        CGeomPoint2d pt;
        if (!pFiler->get(&pt)) return 0;
        // Each interval is filed as a 2D point, with x as its start and y as its end.
        m_arrIntervals.append(tagDOUBLE2{pt.x, pt.y});
    }
    return 1;
}

int CGeomOldTextPlace::AddInterval(double fStart, double fEnd)
{
    return GeomPlaceUtil::add(m_arrIntervals, fStart, fEnd);
}

int CGeomOldTextPlace::CheckAngle(double fDegrees) const
{
    return GeomPlaceUtil::holds(m_arrIntervals, fDegrees);
}

void CGeomOldTextPlace::SetInterval(double a, double b)
{
    m_arrIntervals.setLogicalLength(0);
    // The difference must exceed the tolerance. (10, 80) gives one interval; (350, 10) gives 340,
    // which is not below zero, so the list stays empty rather than wrapping past 360.
    if (a - b < -GeomPlaceUtil::kTol) m_arrIntervals.append(tagDOUBLE2{a, b});
}
