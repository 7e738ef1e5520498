// The base-point kinds of pipes, flexible ducts and hangers.

#include "GeomPlacePoint.h"

#include "GeomAxis.h"
#include "GeomEntFlex.h"
#include "GeomEntHang.h"
#include "GeomEntPipe.h"
#include "GeomVarScope.h"

// Kinds 3, 5, 6 and 7 pick connectors 0 to 3, and kinds 8 to 10 the middle between connector 0 and
// connectors 1 to 3. Kind 6 gives connector 6 - 4 = 2, and kind 9 gives 9 - 7 = 2. Kind 4 breaks
// the row and is answered by the entity.
CGeomPoint3d CGeomPlacePoint::GetPointPipe(const CGeomAxis& view, _PLACEPOINT nKind,
                                           const CGeomEntPipe* pPipe)
{
    if (!pPipe) return GetPointView(view, nKind);
    switch (static_cast<int>(nKind)) {
        case 3:
            return GetPointPipeConn(view, pPipe, 0);
        case 5:
        case 6:
        case 7:
            return GetPointPipeConn(view, pPipe, nKind - 4);
        case 8:
        case 9:
        case 10:
            return GetPointPipeFlow(view, pPipe, nKind - 7);
        default:
            return GetPointEntity(view, nKind, pPipe);
    }
}

// A connector the pipe does not have gives the pipe's centre instead. The pipe itself is not
// tested here: GetPointPipe has already turned a null one away.
CGeomPoint3d CGeomPlacePoint::GetPointPipeConn(const CGeomAxis& view, const CGeomEntPipe* pPipe, int nConn)
{
    const CGeomConnPipe* pConn = pPipe->Connector(nConn);
    return pConn ? pConn->m_ptOrigin : GetPointEntity(view, kPlacePointCentre, pPipe);
}

CGeomPoint3d CGeomPlacePoint::GetPointPipeFlow(const CGeomAxis& view, const CGeomEntPipe* pPipe, int nConn)
{
    const CGeomConnPipe* p0 = pPipe->Connector(0);
    const CGeomConnPipe* pConn = pPipe->Connector(nConn);
    if (!p0 || !pConn) return GetPointEntity(view, kPlacePointCentre, pPipe);
    return CGeomPoint3d::middle(p0->m_ptOrigin, pConn->m_ptOrigin);
}

// Kind 8 halves the straight line between the two ends, while kind 4 leaves the switch and follows
// the bends through the inner points.
CGeomPoint3d CGeomPlacePoint::GetPointFlex(const CGeomAxis& view, _PLACEPOINT nKind,
                                           const CGeomEntFlex* pFlex)
{
    if (!pFlex) return GetPointView(view, nKind);
    const CGeomPoint3d ptStart = pFlex->getStart().m_ptOrigin;
    const CGeomPoint3d ptFinish = pFlex->getFinish().m_ptOrigin;
    switch (static_cast<int>(nKind)) {
        case 3:
            return ptStart;
        case 5:
            return ptFinish;
        case 8:
            return CGeomPoint3d::middle(ptStart, ptFinish);
        case 4:
            break;
        default:
            return GetPointEntity(view, nKind, pFlex);
    }

    // Halfway along the path: start, the inner points in order, finish.
    AcMemArray<CGeomPoint3d> aPath;
    aPath.append(ptStart);
    aPath.append(pFlex->m_aPoints);
    aPath.append(ptFinish);
    // First the whole length is summed and halved, then each segment is taken off until h reaches
    // zero or less. With segments of 4 and 6, h runs 5, 1, -5, so the point lies 6 - 5 = 1 along
    // the second segment.
    double h = 0.0;
    for (int i = 1; i < aPath.length(); ++i) h += aPath[i].distanceTo(aPath[i - 1]);
    h /= 2.0;
    for (int i = 1; i < aPath.length(); ++i) {
        const CGeomVector3d v = aPath[i] - aPath[i - 1];
        const double fLength = v.length();
        h -= fLength;
        if (h <= 0.0) return aPath[i - 1] + v.normal(0.0) * (fLength + h);
    }
    return pFlex->m_pShell->Center();
}

// A rod's point is given unless its variable reads exactly "No", so an unset or differently spelt
// value still counts as a rod. A rod switched off is answered by the entity under the same kind.
CGeomPoint3d CGeomPlacePoint::GetPointHanger(const CGeomAxis& view, _PLACEPOINT nKind,
                                             const CGeomEntHang* pHang)
{
    if (!pHang) return GetPointView(view, nKind);
    CGeomPoint3d aPoints[3];
    pHang->GetHangerPoints(aPoints[0], aPoints[1], aPoints[2]);
    const CGeomVarScope& vars = *pHang->getVars(1);
    // The rod switches are compared as they are spelt.
    switch (static_cast<int>(nKind)) {
        case kPlacePointHanger:
            return aPoints[0];
        case kPlacePointRod1:
            if (vars.GetVarStrValue(L"Rod1") != L"No") return aPoints[1];
            break;
        case kPlacePointRod2:
            if (vars.GetVarStrValue(L"Rod2") != L"No") return aPoints[2];
            break;
        default:
            break;
    }
    return GetPointEntity(view, nKind, pHang);
}
