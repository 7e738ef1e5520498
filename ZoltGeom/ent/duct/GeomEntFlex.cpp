/*
 * Keeps a round hose as two frames, the start in the inherited shell and the finish in a member of
 * its own, so moving it has to treat both. Necks and elevations are not stored but worked out on
 * each call from these frames and the "Diameter" size. SetElevation turns the wanted height into a
 * vertical shift and leaves the move to transformBy.
 */
#include "GeomEntFlex.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomShell.h"
#include "GeomVarScope.h"

#include <cmath>

namespace {

const char kInternalVersion = 2;

CGeomConnNeck roundNeck(const CGeomAxis& axis, double fDiameter)
{
    CGeomConnNeck neck(axis);
    neck.m_nShape = kGeomNodeRound;
    neck.m_fDimensionX = fDiameter;
    neck.m_fDimensionY = fDiameter;
    return neck;
}

}  // namespace

CGeomEntFlex::CGeomEntFlex() {}

void CGeomEntFlex::getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                                  AcMemArray<CGeomPoint3d>& aPoints)
{
    if (nMode == kGeomOsnapEnd) getSnapEndPoints(nMode, ptPick, matView, aPoints);
}

void CGeomEntFlex::getSnapEndPoints(_GEOMOSNAPMODE, const CGeomPoint3d&, const CGeomMatrix3d&,
                                    AcMemArray<CGeomPoint3d>& aPoints) const
{
    aPoints.append(m_pShell->m_ptOrigin);
    aPoints.append(m_axisFinish.m_ptOrigin);
}

void CGeomEntFlex::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_axisFinish.transformBy(m);
}

void CGeomEntFlex::clear()
{
    CGeomEntity::clear();
}

CGeomAxis CGeomEntFlex::getStart() const
{
    return static_cast<const CGeomAxis&>(*m_pShell);
}

void CGeomEntFlex::setStart(const CGeomAxis& axis)
{
    m_pShell->m_ptOrigin = axis.m_ptOrigin;
    m_pShell->m_vXDir = axis.m_vXDir;
    m_pShell->m_vZDir = axis.m_vZDir;
}

double CGeomEntFlex::getDiameter() const
{
    return m_pSizeVars->GetVarDblValue(L"Diameter");
}

CGeomConnNeck CGeomEntFlex::GetStartNeck() const
{
    const CGeomShell& start = *m_pShell;
    // Negating X and Z together is a half turn about Y, so the frame keeps its handedness.
    return roundNeck(CGeomAxis(start.m_ptOrigin, -start.m_vXDir, -start.m_vZDir), getDiameter());
}

CGeomConnNeck CGeomEntFlex::GetFinishNeck() const
{
    return roundNeck(m_axisFinish, getDiameter());
}

double CGeomEntFlex::GetElevation(_ELEVATIONTYPE nType) const
{
    const double c = m_pShell->m_ptOrigin.z / CGeomMeasure::ScaleLength();
    const double fAngle = m_pShell->m_vZDir.angleTo(CGeomVector3d::kZAxis);
    // The hose leaves level when its Z direction is square to the world's Z. Then a centre at 100
    // with diameter 8 gives top 104 and bottom 96; at a slant all references give 100.
    if (std::fabs(fAngle - GeomConst::kPi / 2.0) >= GeomConst::kFixedEps) return c;
    const double d = getDiameter();
    if (nType == kElevationTop) return c + d / 2.0;
    if (nType == kElevationBottom) return c - d / 2.0;
    return c;
}

void CGeomEntFlex::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double s = CGeomMeasure::ScaleLength();
    const double d = getDiameter();
    const double zOld = m_pShell->m_ptOrigin.z;
    double z = zOld;
    if (nType == kElevationTop)
        z = s * (fValue - d / 2.0);
    else if (nType == kElevationCentre)
        z = s * fValue;
    else if (nType == kElevationBottom)
        z = s * (fValue + d / 2.0);
    // A reference matched by none of the branches leaves z at zOld, so the shift is zero. Going
    // through transformBy instead of setting the start's z takes the finish along and keeps the
    // shape of the hose.
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, z - zOld));
    transformBy(m);
}

// Only the finish is filed here; the start and the diameter live in inherited members.
int CGeomEntFlex::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kInternalVersion) && m_axisFinish.Save(pFiler) ? 1 : 0;
}

int CGeomEntFlex::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    // A version above the one written here has an unknown layout, so it is refused before the
    // finish is touched.
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    if (!m_axisFinish.Open(pFiler)) return 0;
    // Versions 0 and 1 kept one and two sizes after the finish that nothing uses any more.
    const int nDropped = cVersion == 0 ? 1 : (cVersion == 1 ? 2 : 0);
    // The old sizes must still be read, though their values are dropped, so that the filer stands
    // behind this record for whatever is read next.
    for (int i = 0; i < nDropped; ++i) {
        double f = 0.0;
        if (!pFiler->get(&f)) return 0;
    }
    return 1;
}
