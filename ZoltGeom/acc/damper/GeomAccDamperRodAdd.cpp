/*
 * Builds the piece of shaft that sticks out beyond one damper side and files its style. Side
 * point, direction, length and radius come from the damper's sideGeometry, which the handle also
 * uses, so a changed path here must be matched in the handle's CreateShell.
 */
#include "GeomAccDamperRodAdd.h"

#include "GeomAccDamper.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"

CGeomAccDamperRodAdd::CGeomAccDamperRodAdd() : m_nStyle(0) {}

int CGeomAccDamperRodAdd::Open(IGeomFiler* pFiler)
{
    return OpenStyled(pFiler, m_nStyle);
}

int CGeomAccDamperRodAdd::Save(IGeomFiler* pFiler) const
{
    return SaveStyled(pFiler, m_nStyle);
}

int CGeomAccDamperRodAdd::CreateShell(CGeomAccDamper* pDamper, int nSide)
{
    clear();
    if (!pDamper) return 1;
    const CGeomAccDamper::SideGeometry g = pDamper->sideGeometry(nSide);
    const CGeomVector3d vZ = pDamper->m_vZDir;
    m_ptOrigin = g.ptSide;
    m_vZDir = g.vSide;
    m_vXDir = nSide ? -vZ : vZ;
    switch (m_nStyle) {
        case 1:
            appendCylinder(g.ptSide, g.vSide * g.fLength, g.fRadius);
            break;
        case 2:
            // The overlaps of one radius close the corner between the two pieces.
            appendCylinder(g.ptSide, g.vSide * (g.fRadius + g.fLength), g.fRadius);
            // With radius 1, length 5 and the side at x = 10, the first piece ends at x = 16; this
            // one stands at x = 15 from z = -1 to 5.
            appendCylinder(g.ptSide + g.vSide * g.fLength - vZ * g.fRadius, vZ * (g.fRadius + g.fLength),
                           g.fRadius);
            break;
        case 3: {
            // Half the sum of two perpendicular unit vectors is only about 0.707 long, so it is
            // normalised to keep the full length.
            const CGeomVector3d vDiag = ((g.vSide + vZ) / 2.0).normal(CGeomFunc3d::g_fTolerance);
            appendCylinder(g.ptSide, vDiag * g.fLength, g.fRadius);
            break;
        }
        default:
            break;
    }
    return 1;
}
