#include "GeomEntSteel.h"

#include "GeomEntElevation.h"
#include "GeomEntSizeFiling.h"

#include <cmath>

CGeomEntSteel::CGeomEntSteel() : m_fMinX(0.0), m_fMaxX(0.0), m_fMinY(0.0), m_fMaxY(0.0), m_fLength(0.0) {}

void CGeomEntSteel::clear()
{
    CGeomEntity::clear();
    m_fMinX = m_fMaxX = m_fMinY = m_fMaxY = m_fLength = 0.0;
}

bool CGeomEntSteel::offset(_ELEVATIONTYPE nType, double& fOffset) const
{
    if (nType != kElevationTop && nType != kElevationBottom) return false;
    const bool bTop = nType == kElevationTop;
    const CGeomVector3d vX = m_pShell->m_vXDir;
    const CGeomVector3d vY = m_pShell->vYDir();
    const double fSin = std::sin(GeomEntElevation::tilt(m_pShell->m_vZDir));
    // With one axis level the other points up or down: along it the section's greatest coordinate
    // is its top when it points up, its least one when it points down (and the reverse for the
    // bottom).
    double fUp = 0.0, fDown = 0.0;
    bool bUpward = false;
    if (GeomEntElevation::isLevel(vX)) {
        bUpward = vY.z >= 0.0;
        fUp = bTop ? m_fMaxY : m_fMinY;
        fDown = bTop ? m_fMinY : m_fMaxY;
    } else if (GeomEntElevation::isLevel(vY)) {
        bUpward = vX.z >= 0.0;
        fUp = bTop ? m_fMaxX : m_fMinX;
        fDown = bTop ? m_fMinX : m_fMaxX;
    } else {
        return false;
    }
    fOffset = bUpward ? fSin * fUp : -fSin * fDown;
    return true;
}

double CGeomEntSteel::GetElevation(_ELEVATIONTYPE nType) const
{
    double fOffset = 0.0;
    if (!offset(nType, fOffset)) fOffset = 0.0;
    return (m_pShell->m_ptOrigin.z + fOffset) / CGeomMeasure::ScaleLength();
}

void CGeomEntSteel::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double f = fValue * CGeomMeasure::ScaleLength();
    if (nType == kElevationCentre) {
        GeomEntElevation::moveToZ(*this, f);
        return;
    }
    double fOffset = 0.0;
    if (offset(nType, fOffset)) GeomEntElevation::moveToZ(*this, f - fOffset);
}

int CGeomEntSteel::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenSizes(pFiler, {&m_fMinX, &m_fMaxX, &m_fMinY, &m_fMaxY, &m_fLength});
}

int CGeomEntSteel::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveSizes(pFiler, {m_fMinX, m_fMaxX, m_fMinY, m_fMaxY, m_fLength});
}

int CGeomEntSteel::CreateExtentsBox(CGeomShell& shell) const
{
    const CGeomVector3d vX = m_pShell->m_vXDir;
    const CGeomVector3d vY = m_pShell->vYDir();
    const CGeomVector3d vZ = m_pShell->m_vZDir;
    // The middle of each span: a section off the member's axis keeps its box where it is.
    const CGeomPoint3d ptCentre = m_pShell->m_ptOrigin + vX * ((m_fMinX + m_fMaxX) / 2.0) +
                                  vY * ((m_fMinY + m_fMaxY) / 2.0) + vZ * (m_fLength / 2.0);
    return shell.createBox(ptCentre, vX * ((m_fMaxX - m_fMinX) / 2.0), vY * ((m_fMaxY - m_fMinY) / 2.0),
                           m_fLength / 2.0);
}
