/*
 * Places, measures, snaps and files an air device made of two parts that have to move together:
 * the shell, whose origin and axes place the body, and the neck, whose origin is the snap point.
 * The hold point is worked out from the size variables, while elevations use the height fields
 * kept here. Setting an elevation ends in transformBy, so the neck goes along with the entity
 * part.
 */
#include "GeomEntRDev.h"

#include "GeomEntNeckUtil.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "GeomSetting.h"
#include "GeomVarScope.h"

#include <algorithm>

namespace {

const char kInternalVersion = 2;

}  // namespace

CGeomEntRDev::CGeomEntRDev() : m_fNeckSize(0.0), m_fHeight(0.0), m_fNeckHeight(0.0) {}

void CGeomEntRDev::getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                                  AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nMode == kGeomOsnapEnd) getSnapEndPoints(nMode, ptPick, matView, aPoints);
}

void CGeomEntRDev::getSnapEndPoints(_GEOMOSNAPMODE, const CGeomPoint3d&, const CGeomMatrix3d&,
                                    AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.append(m_neck.m_ptOrigin);
}

void CGeomEntRDev::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_neck.transformBy(m);
}

void CGeomEntRDev::clear()
{
    CGeomEntity::clear();
    m_fNeckSize = m_fHeight = m_fNeckHeight = 0.0;
    m_id.clearAll();
    m_neck.clear();
}

CGeomPoint3d CGeomEntRDev::pointHold() const
{
    const CGeomShell& axis = *m_pShell;
    CGeomPoint3d pt = axis.m_ptOrigin;
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    if (!pSetting) return pt;
    const tagHOLDSETTING& hold = pSetting->m_aHold[kObjectAirDevice];
    const CGeomVarScope& vars = *m_pSizeVars;
    const double s = CGeomMeasure::ScaleLength();

    // The body's heights, whatever the neck's direction.
    const double fHeight = vars.GetVarDblValue(L"Height");
    // Measured from the shell origin along its Z axis: with Height 6 and NeckHeight 4, setting 0
    // moves 10 * s, setting 1 moves 6 * s, and other values stay level with the origin.
    if (hold.nVertical == 0) pt += axis.m_vZDir * ((vars.GetVarDblValue(L"NeckHeight") + fHeight) * s);
    if (hold.nVertical == 1) pt += axis.m_vZDir * (fHeight * s);
    const double fDiameter = vars.GetVarDblValue(L"Diameter");
    // The larger value wins: Length 0, Width 0 and Diameter 10 give an extent of 10 by 10.
    const double fLength = std::max(vars.GetVarDblValue(L"Length"), fDiameter);
    const double fWidth = std::max(vars.GetVarDblValue(L"Width"), fDiameter);
    return GeomEntNeckUtil::holdAcross(pt, axis, hold.nLength, hold.nWidth, fLength, fWidth);
}

double CGeomEntRDev::GetElevation(_ELEVATIONTYPE nType) const
{
    return GeomEntNeckUtil::elevation(m_neck, m_pShell->m_ptOrigin.z, m_fHeight + m_fNeckHeight, m_fHeight,
                                      nType);
}

void CGeomEntRDev::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double zOld = m_pShell->m_ptOrigin.z;
    double z = zOld;
    if (!GeomEntNeckUtil::originForElevation(m_neck, zOld, m_fNeckHeight + m_fHeight, m_fHeight, nType,
                                             fValue, z))
        return;
    CGeomMatrix3d m;
    // Only the difference is applied: going from z 100 to 112 raises the device by 12.
    m.setToTranslation(CGeomVector3d(0, 0, z - zOld));
    transformBy(m);
}

int CGeomEntRDev::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // The chain stops at the first failed write; OpenInternal has to read in this same order.
    return pFiler->set(kInternalVersion) && m_neck.Save(pFiler) && m_id.Save(pFiler) &&
                   pFiler->set(m_fNeckSize) && pFiler->set(m_fHeight) && pFiler->set(m_fNeckHeight)
               ? 1
               : 0;
}

int CGeomEntRDev::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    // Checked before any member is touched, so an unknown version leaves the device as it was; a
    // later failure keeps the members already read.
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    // Version 0 filed the owner as an old object reference, version 1 as an id.
    return m_neck.Open(pFiler) && GeomEntNeckUtil::openReference(pFiler, m_id, cVersion) &&
                   pFiler->get(&m_fNeckSize) && pFiler->get(&m_fHeight) && pFiler->get(&m_fNeckHeight)
               ? 1
               : 0;
}
