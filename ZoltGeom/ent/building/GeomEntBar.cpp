/*
 * Keeps the nine sizes of a joist, files them in a fixed order, and derives elevations and chord
 * boxes from them and the shell's frame. Reading and setting an elevation share offset(), which
 * makes them inverses of each other, and a move goes through transformBy. Both chords are built by
 * chordBox, which turns distances along and above the insertion point into a box in the frame's
 * directions.
 */
#include "GeomEntBar.h"

#include "GeomEntElevation.h"
#include "GeomEntSizeFiling.h"

#include <cmath>

CGeomEntBar::CGeomEntBar()
    : m_fValue1(0.0),
      m_fValue2(0.0),
      m_fValue3(0.0),
      m_fValue4(0.0),
      m_fValue5(0.0),
      m_fValue6(0.0),
      m_fValue7(0.0),
      m_fValue8(0.0),
      m_fValue9(0.0)
{}

void CGeomEntBar::clear()
{
    CGeomEntity::clear();
    m_fValue1 = m_fValue2 = m_fValue3 = m_fValue4 = m_fValue5 = 0.0;
    m_fValue6 = m_fValue7 = m_fValue8 = m_fValue9 = 0.0;
}

bool CGeomEntBar::offset(_ELEVATIONTYPE nType, double& fOffset) const
{
    if (nType != kElevationTop && nType != kElevationBottom) return false;
    if (!GeomEntElevation::isLevel(m_pShell->vYDir())) return false;
    // An upright joist has tilt 0, so the top lies at m_fValue4 and the bottom at m_fValue3. As it
    // tilts, the sine brings in half the difference of the chord lengths.
    const double t = GeomEntElevation::tilt(m_pShell->m_vZDir);
    if (nType == kElevationTop)
        fOffset = std::cos(t) * m_fValue4;
    else
        fOffset = std::cos(t) * m_fValue3 + std::sin(t) * (m_fValue5 - m_fValue6) / 2.0;
    return true;
}

double CGeomEntBar::GetElevation(_ELEVATIONTYPE nType) const
{
    double fOffset = 0.0;
    if (!offset(nType, fOffset)) fOffset = 0.0;
    return (m_pShell->m_ptOrigin.z + fOffset) / CGeomMeasure::ScaleLength();
}

void CGeomEntBar::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    double fOffset = 0.0;
    // Centre skips offset() and moves the insertion point itself to the height.
    if (nType != kElevationCentre && !offset(nType, fOffset)) return;
    const double z = fValue * CGeomMeasure::ScaleLength() - fOffset;
    if (!std::isfinite(z)) return;
    // The frame carried to the new insertion point with its directions unchanged.
    const CGeomShell& f = *m_pShell;
    CGeomPoint3d ptTo = f.m_ptOrigin;
    ptTo.z = z;
    const CGeomVector3d vY = f.vYDir();
    // Source and target directions are equal, so the alignment is a pure shift along world Z.
    transformBy(
        CGeomMatrix3d::alignCoordSys(f.m_ptOrigin, f.m_vXDir, vY, f.m_vZDir, ptTo, f.m_vXDir, vY, f.m_vZDir));
}

int CGeomEntBar::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenSizes(pFiler, {&m_fValue1, &m_fValue2, &m_fValue3, &m_fValue4, &m_fValue5, &m_fValue6,
                                  &m_fValue7, &m_fValue8, &m_fValue9});
}

int CGeomEntBar::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveSizes(pFiler, {m_fValue1, m_fValue2, m_fValue3, m_fValue4, m_fValue5, m_fValue6, m_fValue7,
                                  m_fValue8, m_fValue9});
}

int CGeomEntBar::chordBox(CGeomShell& shell, double fAlong, double fUp, double fHalfUp,
                          double fHalfAlong) const
{
    const CGeomShell& f = *m_pShell;
    const CGeomVector3d vY = f.vYDir();
    // The middle of the width: a joist off its axis keeps its boxes over its own width.
    const CGeomPoint3d ptCentre =
        f.m_ptOrigin + vY * ((m_fValue1 + m_fValue2) / 2.0) + f.m_vZDir * fUp + f.m_vXDir * fAlong;
    return shell.createBox(ptCentre, vY * ((m_fValue2 - m_fValue1) / 2.0), f.m_vZDir * fHalfUp, fHalfAlong);
}

int CGeomEntBar::CreateExtentsBotCordBox(CGeomShell& shell) const
{
    const double b5 = m_fValue5, b6 = m_fValue6, b7 = m_fValue7, b8 = m_fValue8;
    // With b7 = 4 and b8 = 20 the middle is at -15 and the half height 1, so the chord fills -16
    // to -14, and -16 is b7 - b8.
    return chordBox(shell, b5 / 2.0, -(b8 - 1.25 * b7), b7 / 4.0, b6 / 2.0);
}

int CGeomEntBar::CreateExtentsTopCordBox(CGeomShell& shell) const
{
    const double b5 = m_fValue5, b7 = m_fValue7, b9 = m_fValue9;
    // The middle box takes the upper half of the seat depth and runs from b9 to b5 - b9, where it
    // meets the seats.
    chordBox(shell, b5 / 2.0, 0.75 * b7, b7 / 4.0, (b5 - 2.0 * b9) / 2.0);
    CGeomShell seat;
    chordBox(seat, b9 / 2.0, b7 / 2.0, b7 / 2.0, b9 / 2.0);
    shell.CombineShells(seat);
    chordBox(seat, b5 - b9 / 2.0, b7 / 2.0, b7 / 2.0, b9 / 2.0);
    shell.CombineShells(seat);
    return 1;
}
