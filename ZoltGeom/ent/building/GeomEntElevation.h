#pragma once

// What the building entities (walls, slabs, members, lights) share for their elevations: the
// tilt of a frame direction against the world Z axis, and the move that puts the insertion point
// at a new height.

#include "GeomConst.h"
#include "GeomEntity.h"
#include "GeomMeasure.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomVector3d.h"

#include <cmath>

namespace GeomEntElevation {

// The angle between the direction and the world Z axis, 0 to pi.
inline double tilt(const CGeomVector3d& v)
{
    return v.angleTo(CGeomVector3d::kZAxis);
}

// The frame's Z runs up the world Z axis.
inline bool isUpright(const CGeomAxis& axis)
{
    return tilt(axis.m_vZDir) < GeomConst::kFixedEps;
}

// The direction lies in a world horizontal plane.
inline bool isLevel(const CGeomVector3d& v)
{
    return std::fabs(tilt(v) - GeomConst::kPi / 2.0) <= GeomConst::kFixedEps;
}

// Moves the entity, through its own transformBy, by the vertical translation that puts its
// insertion point at z (drawing units). A height that is not finite would spoil every point of
// the entity: nothing moves then.
inline void moveToZ(CGeomEntity& entity, double z)
{
    if (!std::isfinite(z)) return;
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, z - entity.m_pShell->m_ptOrigin.z));
    entity.transformBy(m);
}

// The elevation of an entity whose insertion point is the middle of a size (drawing units), in
// inches: top and bottom half the size above and below it when bSized, else the insertion's.
inline double aboutMiddle(const CGeomEntity& entity, double fSize, _ELEVATIONTYPE nType, bool bSized)
{
    const double s = CGeomMeasure::ScaleLength();
    const double z = entity.m_pShell->m_ptOrigin.z / s;
    const double h = fSize / s / 2.0;
    if (bSized && nType == kElevationTop) return z + h;
    if (bSized && nType == kElevationBottom) return z - h;
    return z;
}

// Moves the entity so that aboutMiddle answers v (inches) for the type; top and bottom move it
// only when bSized.
inline void setAboutMiddle(CGeomEntity& entity, double fSize, _ELEVATIONTYPE nType, double v, bool bSized)
{
    const double s = CGeomMeasure::ScaleLength();
    const double h = fSize / s / 2.0;
    if (nType == kElevationCentre)
        moveToZ(entity, s * v);
    else if (bSized && nType == kElevationTop)
        moveToZ(entity, s * (v - h));
    else if (bSized && nType == kElevationBottom)
        moveToZ(entity, s * (v + h));
}

}  // namespace GeomEntElevation
