/*
 * Builds, assigns and files a base point together with its kind and three extra ints. The record
 * is a version char, the point, then the four ints as one byte each.
 */
#include "GeomPlacePoint.h"

#include "GeomFiler.h"
#include "GeomPlaceUtil.h"

namespace {

using GeomPlaceUtil::getByte;

const char kVersion = 0;

// The int read from one byte, 0 to 255.

}  // namespace

CGeomPlacePoint::CGeomPlacePoint() : m_nKind(0), m_nValue1(0), m_nValue2(0), m_nValue3(0) {}

// A plain point carries no kind, so the kind starts at 0, which is kPlacePointNone.
CGeomPlacePoint::CGeomPlacePoint(const CGeomPoint3d& pt)
    : CGeomPoint3d(pt), m_nKind(0), m_nValue1(0), m_nValue2(0), m_nValue3(0)
{}

CGeomPlacePoint& CGeomPlacePoint::operator=(const CGeomPoint3d& pt)
{
    CGeomPoint3d::operator=(pt);
    return *this;
}

CGeomPlacePoint::~CGeomPlacePoint() {}

int CGeomPlacePoint::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    // Read into a local first, so a failed read leaves the old coordinates in place.
    CGeomPoint3d pt;
    if (!pFiler->get(&pt)) return 0;
    CGeomPoint3d::operator=(pt);
    return getByte(pFiler, m_nKind) && getByte(pFiler, m_nValue1) && getByte(pFiler, m_nValue2) &&
                   getByte(pFiler, m_nValue3)
               ? 1
               : 0;
}

int CGeomPlacePoint::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const CGeomPoint3d& pt = *this;
    // Each int is cut to its low byte, so only 0 to 255 come back unchanged; 256 would be filed as
    // 0.
    return pFiler->set(kVersion) && pFiler->set(pt) && pFiler->set(static_cast<char>(m_nKind)) &&
                   pFiler->set(static_cast<char>(m_nValue1)) && pFiler->set(static_cast<char>(m_nValue2)) &&
                   pFiler->set(static_cast<char>(m_nValue3))
               ? 1
               : 0;
}
