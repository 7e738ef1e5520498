/*
 * Describes the cross-section of an end: a frame with an optional mesh from the base class, plus a
 * shape and two sizes. The sizes are measured along the frame's X and Y, so the elevation and swap
 * code must read frame and sizes together. Assigning an axis or a shell replaces only the base
 * part and leaves shape and sizes as they were.
 */
#include "GeomConnNeck.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"

#include <cmath>

namespace {

using GeomConst::kPi;
const double kHalfPi = kPi / 2.0;

bool nearAngle(double a, double b)
{
    return GeomConst::nearZero(a - b);
}

}  // namespace

CGeomConnNeck::CGeomConnNeck() : CGeomShell(), m_nShape(kGeomNodeNone), m_fDimensionX(0.0), m_fDimensionY(0.0)
{}

CGeomConnNeck::CGeomConnNeck(const CGeomAxis& axis) : CGeomConnNeck()
{
    CGeomShell::operator=(axis);
}

CGeomConnNeck::CGeomConnNeck(const CGeomShell& shell) : CGeomConnNeck()
{
    CGeomShell::operator=(shell);
}

CGeomConnNeck& CGeomConnNeck::operator=(const CGeomAxis& axis)
{
    CGeomShell::operator=(axis);
    return *this;
}

CGeomConnNeck& CGeomConnNeck::operator=(const CGeomShell& shell)
{
    CGeomShell::operator=(shell);
    return *this;
}

CGeomConnNeck::~CGeomConnNeck() {}

// Takes degrees and gives the size along the unturned axes. A 300 by 200 rectangle stays so at 0
// and becomes 200 by 300 at 90; at 45 both values are about 353.6. Other shapes ignore the angle.
CGeomPoint2d CGeomConnNeck::getTapSize(double fAngle) const
{
    const double w = m_fDimensionX, h = m_fDimensionY;
    if (m_nShape != kGeomNodeRect && m_nShape != kGeomNodeOval) return CGeomPoint2d(w, h);
    const double a = fAngle * kPi / 180.0;
    return CGeomPoint2d(std::fabs(w * std::cos(a) + h * std::sin(a)),
                        std::fabs(h * std::cos(a) + w * std::sin(a)));
}

int CGeomConnNeck::getElevation(_ELEVATIONTYPE nType, double& fOut) const
{
    // A neck has no axial length: the section's own origin is its centre.
    const double z = m_ptOrigin.z / CGeomMeasure::ScaleLength();
    if (nType == kElevationCentre) {
        fOut = z;
        return 1;
    }
    if (nType != kElevationTop && nType != kElevationBottom) return 0;
    // Top and bottom are defined only for a section standing upright, its axis horizontal.
    if (!nearAngle(m_vZDir.angleTo(CGeomVector3d::kZAxis), kHalfPi)) return 0;

    double d = 0.0;
    if (m_nShape == kGeomNodeRound) {
        d = m_fDimensionX;
    } else if (m_nShape == kGeomNodeRect || m_nShape == kGeomNodeOval) {
        // The angle tells which size stands vertical. At a right angle to global Z the X axis is
        // level, so Y gives the height; parallel or opposite to it, X does. A section tilted in
        // between returns 0 and leaves fOut unset.
        const double e = m_vXDir.angleTo(CGeomVector3d::kZAxis);
        if (nearAngle(e, kHalfPi))
            d = m_fDimensionY;
        else if (nearAngle(e, 0.0) || nearAngle(e, kPi))
            d = m_fDimensionX;
        else
            return 0;
    } else {
        return 0;
    }
    // The origin was divided by the length scale but d is not, so the sizes must already be in the
    // scaled unit. With z = 3000 and d = 200 the top is 3100 and the bottom 2900.
    fOut = nType == kElevationTop ? z + d / 2.0 : z - d / 2.0;
    return 1;
}

// Renames the axes without moving the outline: 300 by 200 becomes 200 by 300 while X turns a
// quarter. A second call restores the sizes but leaves X reversed.
int CGeomConnNeck::swapToComplement()
{
    if (m_nShape != kGeomNodeRect) return 0;
    const double w = m_fDimensionX;
    m_fDimensionX = m_fDimensionY;
    m_fDimensionY = w;
    // The old -Y becomes the new X; Z and the origin stay, and the mesh is not rebuilt.
    m_vXDir = -m_vZDir.crossProduct(m_vXDir);
    return 1;
}

int CGeomConnNeck::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    if (cVersion == 0) {
        // The oldest record kept the frame alone, without a mesh.
        clear();
        if (!CGeomAxis::Open(pFiler)) return 0;
    } else if (cVersion == 1) {
        if (!CGeomShell::Open(pFiler)) return 0;
    } else {
        return 0;
    }
    // Shape and sizes follow the base part in both versions.
    return GeomGetLowByte(pFiler, m_nShape) && pFiler->get(&m_fDimensionX) && pFiler->get(&m_fDimensionY) ? 1
                                                                                                          : 0;
}

int CGeomConnNeck::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = 1;
    return pFiler->set(cVersion) && CGeomShell::Save(pFiler) && GeomSetByte(pFiler, m_nShape) &&
                   pFiler->set(m_fDimensionX) && pFiler->set(m_fDimensionY)
               ? 1
               : 0;
}
