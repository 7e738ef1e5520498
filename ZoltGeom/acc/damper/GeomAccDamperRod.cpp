/*
 * Builds the damper's shaft along the damper X, centred on the damper's origin, and files its
 * style. CreateShell scales width and diameter to drawing units, turns the frame so that its Z
 * runs along the shaft, then adds the pieces of the style.
 */
#include "GeomAccDamperRod.h"

#include "GeomAccDamper.h"
#include "GeomConst.h"
#include "GeomMeasure.h"

CGeomAccDamperRod::CGeomAccDamperRod() : m_nStyle(0) {}

int CGeomAccDamperRod::Open(IGeomFiler* pFiler)
{
    return OpenStyled(pFiler, m_nStyle);
}

int CGeomAccDamperRod::Save(IGeomFiler* pFiler) const
{
    return SaveStyled(pFiler, m_nStyle);
}

int CGeomAccDamperRod::CreateShell(CGeomAccDamper* pDamper)
{
    clear();
    if (!pDamper) return 0;
    const double fScale = CGeomMeasure::ScaleLength();
    const double L = pDamper->m_dWidth * fScale;
    const double R = pDamper->m_dRodDiameter * fScale / 2.0;
    // Sizes are tested after scaling, and before the frame is touched, so a refused shaft keeps
    // its earlier origin and axes.
    if (R < GeomConst::kFixedEps || L < GeomConst::kFixedEps) return 0;
    m_ptOrigin = pDamper->m_ptOrigin;
    m_vZDir = pDamper->m_vXDir;
    m_vXDir = -pDamper->m_vZDir;
    const CGeomVector3d A = m_vZDir;
    switch (m_nStyle) {
        case 1: {
            CGeomShell ball;
            ball.createSphere(m_ptOrigin, A * R, GeomConst::kPi / 4.0);
            CombineShells(ball);
            break;
        }
        case 2:
            // The cylinder styles move the origin to the side 0 end; the ball leaves it in the
            // middle.
            m_ptOrigin -= A * (L / 2.0);
            appendCylinder(m_ptOrigin, A * L, R);
            break;
        case 3: {
            // With L = 7 the pieces cover 0 to 2, 3 to 4 and 5 to 7 from the side 0 end.
            m_ptOrigin -= A * (L / 2.0);
            const CGeomPoint3d S = m_ptOrigin;
            // Three pieces with gaps of a seventh of the width between them.
            appendCylinder(S, A * (2.0 * L / 7.0), R);
            appendCylinder(S + A * (3.0 * L / 7.0), A * (L / 7.0), R);
            appendCylinder(S + A * (5.0 * L / 7.0), A * (2.0 * L / 7.0), R);
            break;
        }
        default:
            break;
    }
    return 1;
}
