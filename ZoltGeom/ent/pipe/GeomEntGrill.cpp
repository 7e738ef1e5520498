/*
 * Snaps, moves, measures and files a grille made of a body, a plenum and a neck. The direction of
 * the neck decides where heights come from: the stacked sizes while it stands vertical, otherwise
 * mostly the neck's own elevations. The hold point takes its sizes from the variables but
 * GetElevation takes them from the fields, so a change of size has to reach both. SetElevation
 * works out a new insertion height and leaves the move to transformBy.
 */
#include "GeomEntGrill.h"

#include "GeomEntNeckUtil.h"
#include "GeomEntPolylines.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "GeomSetting.h"
#include "GeomVarScope.h"

#include <algorithm>

using GeomEntNeckUtil::isVertical;

namespace {

const char kInternalVersion = 3;

}  // namespace

CGeomEntGrill::CGeomEntGrill()
    : m_fNeckSize(0.0),
      m_fHeight(0.0),
      m_fNeckHeight(0.0),
      m_fPlenumHeight(0.0),
      m_fValue5(0.0),
      m_fValue6(0.0)
{}

void CGeomEntGrill::getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                                   AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nMode == kGeomOsnapEnd) getSnapEndPoints(nMode, ptPick, matView, aPoints);
}

void CGeomEntGrill::getSnapEndPoints(_GEOMOSNAPMODE, const CGeomPoint3d&, const CGeomMatrix3d&,
                                     AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.append(m_neck.m_ptOrigin);
}

void CGeomEntGrill::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_neck.transformBy(m);
    // The outlines hold drawing coordinates of their own, so without this step they would stay
    // behind when the body moves.
    GeomTransformPolylines(m_aOutline, m);
}

void CGeomEntGrill::clear()
{
    CGeomEntity::clear();
    m_fNeckSize = m_fHeight = m_fNeckHeight = m_fPlenumHeight = m_fValue5 = m_fValue6 = 0.0;
    m_id.clearAll();
    m_neck.clear();
    m_aOutline.setLogicalLength(0);
}

CGeomPoint3d CGeomEntGrill::pointHold() const
{
    const CGeomShell& axis = *m_pShell;
    CGeomPoint3d pt = axis.m_ptOrigin;
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    // Without settings there is no hold rule to apply, and the insertion point serves as the hold
    // point.
    if (!pSetting) return pt;
    const tagHOLDSETTING& hold = pSetting->m_aHold[kObjectGrill];
    const CGeomVarScope& vars = *m_pSizeVars;
    const double s = CGeomMeasure::ScaleLength();

    if (isVertical(m_neck)) {
        const double fHeight = vars.GetVarDblValue(L"Height") + vars.GetVarDblValue(L"PlenumHeight");
        // With a scale of 1, a height of 6, a plenum of 10 and a neck of 4, setting 0 holds 20
        // above the insertion point and setting 1 holds 16. Other settings stay at the insertion
        // height.
        if (hold.nVertical == 0) pt += axis.m_vZDir * ((vars.GetVarDblValue(L"NeckHeight") + fHeight) * s);
        if (hold.nVertical == 1) pt += axis.m_vZDir * (fHeight * s);
    } else if (hold.nVertical == 0 || hold.nVertical == 1) {
        double e = 0.0;
        // The origin's Z is taken off because the neck gives an absolute elevation while the step
        // starts at the insertion point. If the neck cannot give one, no step is made.
        if (m_neck.getElevation(static_cast<_ELEVATIONTYPE>(hold.nVertical), e))
            pt += axis.m_vZDir * (e * s - axis.m_ptOrigin.z);
    }
    // The wider of body and plenum counts in each direction: a length of 24 over a plenum of 20 is
    // held by the 24.
    const double fLength = std::max(vars.GetVarDblValue(L"Length"), vars.GetVarDblValue(L"PlenumLength"));
    const double fWidth = std::max(vars.GetVarDblValue(L"Width"), vars.GetVarDblValue(L"PlenumWidth"));
    return GeomEntNeckUtil::holdAcross(pt, axis, hold.nLength, hold.nWidth, fLength, fWidth);
}

double CGeomEntGrill::GetElevation(_ELEVATIONTYPE nType) const
{
    // The bottom is the insertion point's whichever way the neck points.
    if (nType == kElevationBottom) return m_pShell->m_ptOrigin.z / CGeomMeasure::ScaleLength();
    // The centre is the height where the neck meets the box, not half the total: neck 4, body 6
    // and plenum 10 put the top at 20 and the centre at 16.
    return GeomEntNeckUtil::elevation(m_neck, m_pShell->m_ptOrigin.z,
                                      m_fNeckHeight + m_fHeight + m_fPlenumHeight,
                                      m_fPlenumHeight + m_fHeight, nType);
}

void CGeomEntGrill::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double zOld = m_pShell->m_ptOrigin.z;
    double z = zOld;
    if (nType == kElevationBottom)
        z = fValue * CGeomMeasure::ScaleLength();
    else if (!GeomEntNeckUtil::originForElevation(m_neck, zOld, m_fNeckHeight + m_fHeight + m_fPlenumHeight,
                                                  m_fPlenumHeight + m_fHeight, nType, fValue, z))
        return;
    CGeomMatrix3d m;
    // Only the difference is applied: from Z 50 to Z 80 everything rises by 30. Going through
    // transformBy takes the neck and the outlines along, which setting the origin alone would not.
    m.setToTranslation(CGeomVector3d(0, 0, z - zOld));
    transformBy(m);
}

int CGeomEntGrill::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // A count that does not fit a short would read back as another number.
    if (!GeomFitsShortCounts(m_aOutline)) return 0;
    // OpenInternal reads the fields back in this order, so a change here needs a new version and a
    // matching branch there.
    if (!pFiler->set(kInternalVersion) || !m_neck.Save(pFiler) || !m_id.Save(pFiler) ||
        !pFiler->set(m_fNeckSize) || !pFiler->set(m_fHeight) || !pFiler->set(m_fNeckHeight) ||
        !pFiler->set(m_fPlenumHeight) || !pFiler->set(m_fValue5) || !pFiler->set(m_fValue6))
        return 0;
    return GeomSavePolylines(pFiler, m_aOutline);
}

int CGeomEntGrill::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    if (!m_neck.Open(pFiler)) return 0;
    // Versions 0 and 1 filed the owner as an old object reference, version 2 as an id.
    if (!GeomEntNeckUtil::openReference(pFiler, m_id, cVersion <= 1 ? 0 : cVersion - 1)) return 0;
    if (!pFiler->get(&m_fNeckSize) || !pFiler->get(&m_fHeight) || !pFiler->get(&m_fNeckHeight) ||
        !pFiler->get(&m_fPlenumHeight))
        return 0;
    // Version 0 filed four sizes only; reading two more would consume the start of its outlines.
    if (cVersion > 0 && (!pFiler->get(&m_fValue5) || !pFiler->get(&m_fValue6))) return 0;

    return GeomOpenPolylines(pFiler, m_aOutline);
}
