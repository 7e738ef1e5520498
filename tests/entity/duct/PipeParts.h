#pragma once

// The small pipes the pipe suites share, in drawing units with the length unit at its default:
// a straight pipe along X from the origin, 40 long and 4 across, its joints facing out at both
// ends, a mesh of 8 faces and an extra mesh round it; a tee of three joints; recipes of solids.

#include "GeomBody.h"
#include "GeomConnOlet.h"
#include "GeomConst.h"
#include "GeomEntPipe.h"
#include "GeomLine.h"
#include "GeomShell.h"
#include "GeomSolid.h"
#include "GeomSolidOper.h"
#include "VrexPipe.h"

namespace pipe_parts {

const double kLength = 40.0;
const double kDiameter = 4.0;
const double kMeshStep = GeomConst::kTwoPi / 8;

inline CGeomConnPipe Joint(const CGeomPoint3d& ptOrigin, const CGeomVector3d& vOut)
{
    CGeomConnPipe joint;
    joint.m_ptOrigin = ptOrigin;
    joint.m_vZDir = vOut;
    joint.m_vXDir = vOut.perpVector().normal(1e-9);
    joint.m_strName = L"Weld";
    joint.m_fDiameter = joint.m_fDiameter2 = kDiameter;
    return joint;
}

// The straight pipe into the geometry, its frame's Z along +X from the origin.
inline CGeomEntPipe& Straight(CGeomEntPipe& pipe)
{
    pipe.m_pShell->createRoundShape(CGeomPoint3d::kOrigin, CGeomVector3d(kLength, 0, 0), kDiameter / 2,
                                    kMeshStep, 0);
    pipe.m_shellGap.createRoundShape(CGeomPoint3d::kOrigin, CGeomVector3d(kLength, 0, 0), kDiameter,
                                     kMeshStep, 0);
    pipe.m_aConn.setLogicalLength(0);
    pipe.m_aConn.append(Joint(CGeomPoint3d::kOrigin, CGeomVector3d(-1, 0, 0)));
    pipe.m_aConn.append(Joint(CGeomPoint3d(kLength, 0, 0), CGeomVector3d(1, 0, 0)));
    return pipe;
}

// A third joint in the middle of the straight pipe, leaving it to +Y.
inline CGeomEntPipe& Tee(CGeomEntPipe& pipe)
{
    Straight(pipe).m_aConn.append(Joint(CGeomPoint3d(kLength / 2, kDiameter / 2, 0), CGeomVector3d(0, 1, 0)));
    return pipe;
}

// A recipe solid of the type and sizes along the path's curves (taken over).
inline CGeomSolid* Solid(const wchar_t* szName, short nType, std::initializer_list<CGeomLine*> aPath,
                         double fSize1, double fSize2 = 0.0, double fSize3 = 0.0)
{
    CGeomSolid* pSolid = new CGeomSolid(szName);
    pSolid->m_nType = nType;
    pSolid->m_fSize1 = fSize1;
    pSolid->m_fSize2 = fSize2;
    pSolid->m_fSize3 = fSize3;
    for (CGeomLine* pCurve : aPath) pSolid->appendLine(pCurve);
    return pSolid;
}

// The straight pipe's own recipe in its frame: the outside swept along Z less the bore.
inline CGeomBody Tube()
{
    CGeomBody body;
    body.appendSolid(Solid(L"Outside", GEOMSOLID_SWEEPCIRCLE,
                           {new CGeomLine(CGeomPoint3d::kOrigin, CGeomPoint3d(0, 0, kLength))}, kDiameter));
    body.appendSolid(Solid(L"Bore", GEOMSOLID_SWEEPCIRCLE,
                           {new CGeomLine(CGeomPoint3d::kOrigin, CGeomPoint3d(0, 0, kLength))},
                           kDiameter - 1));
    body.appendOper(new CGeomSolidOper(L"Outside", L"Bore", GEOMSOLIDOPER_SUBTRACT));
    return body;
}

}  // namespace pipe_parts
