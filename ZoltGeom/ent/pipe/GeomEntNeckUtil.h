#pragma once

// What the grille and the air device share: whether their neck stands vertical, their elevations,
// the horizontal steps of their hold point, and the reference of their older records.

#include "GeomConnNeck.h"
#include "GeomConst.h"
#include "GeomElevationType.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "GeomSubId.h"

#include <cmath>

namespace GeomEntNeckUtil {

// Within the fixed threshold of either way along the world Z.
inline bool isVertical(const CGeomConnNeck& neck)
{
    const double a = neck.m_vZDir.angleTo(CGeomVector3d::kZAxis);
    return a < GeomConst::kFixedEps || GeomConst::nearZero(a - GeomConst::kPi);
}

// The elevation of kind nType of a body inserted at Z zOrigin. With the neck vertical the top
// stands fTop above the insertion point and the centre fCentre (both in the units of zOrigin), any
// other kind at it; off vertical the neck tells, or else its origin does.
inline double elevation(const CGeomConnNeck& neck, double zOrigin, double fTop, double fCentre,
                        _ELEVATIONTYPE nType)
{
    const double s = CGeomMeasure::ScaleLength();
    const double z = zOrigin / s;
    if (isVertical(neck)) {
        if (nType == kElevationTop) return z + fTop / s;
        if (nType == kElevationCentre) return z + fCentre / s;
        return z;
    }
    double e = 0.0;
    return neck.getElevation(nType, e) ? e : neck.m_ptOrigin.z / s;
}

// The insertion Z that puts the elevation of kind nType at fValue, the inverse of elevation();
// false, zOrigin left, where a neck off vertical cannot tell that elevation. Vertically only: a
// neck off the insertion axis does not shift the body sideways.
inline bool originForElevation(const CGeomConnNeck& neck, double zOrigin, double fTop, double fCentre,
                               _ELEVATIONTYPE nType, double fValue, double& z)
{
    const double s = CGeomMeasure::ScaleLength();
    z = zOrigin;
    if (isVertical(neck)) {
        if (nType == kElevationTop) z = fValue * s - fTop;
        if (nType == kElevationCentre) z = fValue * s - fCentre;
        if (nType == kElevationBottom) z = fValue * s;
        return true;
    }
    double e = 0.0;
    if (!neck.getElevation(nType, e)) return false;
    z = zOrigin + (fValue - e) * s;
    return true;
}

// The hold point's steps along X by the length and along Y by the width: setting 0 moves back by
// half, 2 forward by half, any other stays. The halves are taken as they stand, unscaled.
inline CGeomPoint3d holdAcross(CGeomPoint3d pt, const CGeomAxis& axis, int nLength, int nWidth,
                               double fLength, double fWidth)
{
    if (nLength == 0) pt -= axis.m_vXDir * (fLength / 2.0);
    if (nLength == 2) pt += axis.m_vXDir * (fLength / 2.0);
    if (nWidth == 0) pt -= axis.vYDir() * (fWidth / 2.0);
    if (nWidth == 2) pt += axis.vYDir() * (fWidth / 2.0);
    return pt;
}

// The reference as a record of this version filed it: the owner alone as an old object reference
// (nForm 0) or as an id (nForm 1), or the whole reference (nForm 2). The sub-object part stays
// when only the owner is filed.
inline int openReference(IGeomFiler* pFiler, CGeomSubId& id, int nForm)
{
    CGeomObjId& owner = id;
    if (nForm == 0) return pFiler->getAdesk(&owner);
    if (nForm == 1) return pFiler->get(&owner);
    return id.Open(pFiler);
}

}  // namespace GeomEntNeckUtil
