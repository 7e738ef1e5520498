#pragma once

// What the grille and the air device share: whether their neck stands vertical, the horizontal
// steps of their hold point, and the reference of their older records.

#include "GeomConnNeck.h"
#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomSubId.h"

#include <cmath>

namespace GeomEntNeckUtil {

// Within 1e-6 of either way along the world Z.
inline bool isVertical(const CGeomConnNeck& neck)
{
    const double a = neck.m_vZDir.angleTo(CGeomVector3d::kZAxis);
    return a < 1e-6 || std::fabs(a - GeomConst::kPi) < 1e-6;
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
