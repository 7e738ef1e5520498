/*
 * Builds the two matrices between eye and world coordinates from the inherited frame. Each swaps
 * the other's source and target, so they are inverses while the frame is orthonormal.
 */
#include "GeomWorld.h"

CGeomWorld::~CGeomWorld() {}

void CGeomWorld::getEyeToWorldTransform(CGeomMatrix3d& out) const
{
    out.setToAlignCoordSys(CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis,
                           CGeomVector3d::kZAxis, m_ptOrigin, m_vXDir, vYDir(), m_vZDir);
}

void CGeomWorld::getWorldToEyeTransform(CGeomMatrix3d& out) const
{
    out.setToAlignCoordSys(m_ptOrigin, m_vXDir, vYDir(), m_vZDir, CGeomPoint3d::kOrigin,
                           CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
}
