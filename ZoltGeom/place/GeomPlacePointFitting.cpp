// CGeomPlacePoint: resolving a kind against an object and the view: the choice by object type,
// fittings and their dampers, block references, any entity and the view. It asks the entity
// classes, so it stands above them; members and pipes are in the files beside.

#include "GeomAxis.h"
#include "GeomEntBar.h"
#include "GeomEntBlock.h"
#include "GeomEntColumn.h"
#include "GeomEntDuct.h"
#include "GeomEntFlex.h"
#include "GeomEntHang.h"
#include "GeomEntPipe.h"
#include "GeomEntSteel.h"
#include "GeomPlacePoint.h"
#include "GeomWire.h"

// Picks the resolver for the object's type; each one answers the kinds it knows and passes the
// rest down to GetPointEntity or GetPointView. Without an object only the view can answer. szName
// matters for dampers alone, where it selects the accessory.
CGeomPoint3d CGeomPlacePoint::GetPoint(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntity* pObject,
                                       _OBJECTTYPE nType, const wchar_t* szName)
{
    if (!pObject) return GetPointView(view, nKind);
    switch (nType) {
        case kObjectDuct:
            return GetPointFitting(view, nKind, CGeomEntDuct::cast(pObject));
        case kObjectDamper:
            return GetPointDamper(view, nKind, CGeomEntDuct::cast(pObject), szName);
        // An object of another class under these types still answers its centre and the view.
        case kObjectSteel:
            return CGeomEntSteel::cast(pObject) ? GetPointSteel(view, nKind, CGeomEntSteel::cast(pObject))
                                                : GetPointEntity(view, nKind, pObject);
        case kObjectColumn:
            return CGeomEntColumn::cast(pObject) ? GetPointColumn(view, nKind, CGeomEntColumn::cast(pObject))
                                                 : GetPointEntity(view, nKind, pObject);
        case kObjectBarJoist:
            return CGeomEntBar::cast(pObject) ? GetPointBar(view, nKind, CGeomEntBar::cast(pObject))
                                              : GetPointEntity(view, nKind, pObject);
        case kObjectFlexDuct:
            return CGeomEntFlex::cast(pObject) ? GetPointFlex(view, nKind, CGeomEntFlex::cast(pObject))
                                               : GetPointEntity(view, nKind, pObject);
        case kObjectPipe:
            return CGeomEntPipe::cast(pObject) ? GetPointPipe(view, nKind, CGeomEntPipe::cast(pObject))
                                               : GetPointEntity(view, nKind, pObject);
        case kObjectHanger:
            return CGeomEntHang::cast(pObject) ? GetPointHanger(view, nKind, CGeomEntHang::cast(pObject))
                                               : GetPointEntity(view, nKind, pObject);
        // The block, duct and damper resolvers accept a failed cast themselves. They then answer
        // from the view only, so the centre of a mismatched object is not available through these
        // types.
        case kObjectBlockRef:
            return GetPointBlockRef(view, nKind, CGeomEntBlock::cast(pObject));
        default:
            return GetPointEntity(view, nKind, pObject);
    }
}

// Maps kind numbers to parts of the duct by fixed offsets, so the numeric order of _PLACEPOINT
// matters. Kind 3 is connector 0 and 5 to 7 are connectors 1 to 3; 8 to 10 are the midpoints
// towards connectors 1 to 3. Kind 9, for example, lies halfway between connectors 0 and 2.
CGeomPoint3d CGeomPlacePoint::GetPointFitting(const CGeomAxis& view, _PLACEPOINT nKind,
                                              const CGeomEntDuct* pDuct)
{
    if (!pDuct) return GetPointView(view, nKind);
    switch (static_cast<int>(nKind)) {
        case 3:
            return GetPointFitConn(view, pDuct, 0);
        case 5:
        case 6:
        case 7:
            return GetPointFitConn(view, pDuct, nKind - 4);
        case 8:
        case 9:
        case 10:
            return GetPointFitFlow(view, pDuct, nKind - 7);
        default:
            break;
    }
    // Kinds 11 to 16 become text positions 5 to 10, so both enumerations have to keep their order
    // for this subtraction to hold.
    if (nKind >= 11 && nKind <= 16)
        return GetPointFitPoint(view, pDuct, static_cast<_TEXTPOSITION>(nKind - 6));
    return GetPointEntity(view, nKind, pDuct);
}

CGeomPoint3d CGeomPlacePoint::GetPointDamper(const CGeomAxis& view, _PLACEPOINT nKind,
                                             const CGeomEntDuct* pDuct, const wchar_t* szName)
{
    // Everything but the damper's own kind resolves as for a plain fitting, and a null duct is
    // passed on because GetPointFitting handles it.
    if (nKind != kPlacePointDamper || !pDuct) return GetPointFitting(view, nKind, pDuct);
    const CGeomAccFitBase* pAcc = pDuct->GetAccessory(kObjectDamper, szName);
    // When no accessory is found under the name, the duct's centre stands in.
    return pAcc ? pAcc->m_ptOrigin : GetPointEntity(view, kPlacePointCentre, pDuct);
}

CGeomPoint3d CGeomPlacePoint::GetPointBlockRef(const CGeomAxis& view, _PLACEPOINT nKind,
                                               const CGeomEntBlock* pBlock)
{
    if (!pBlock) return GetPointView(view, nKind);
    if (nKind == kPlacePointCentre) {
        // The line work gives a block its extent; its mesh may be empty.
        CGeomPoint3d ptMin, ptMax;
        // A block whose line work yields no box answers the origin. Otherwise the centre is the
        // middle of the box: corners (0,0,0) and (10,4,2) give (5,2,1).
        if (!CGeomWire::MinMaxBox(pBlock->getWire(), ptMin, ptMax)) return CGeomPoint3d::kOrigin;
        return ptMin + (ptMax - ptMin) / 2.0;
    }
    // The damper's kind names a block's insertion point.
    if (nKind == kPlacePointDamper) return pBlock->m_pShell->m_ptOrigin;
    return GetPointView(view, nKind);
}

// The common fallback of the resolvers: the centre comes from the object's shell, and any other
// kind, or a null object, goes on to the view.
CGeomPoint3d CGeomPlacePoint::GetPointEntity(const CGeomAxis& view, _PLACEPOINT nKind,
                                             const CGeomEntity* pObject)
{
    if (pObject && nKind == kPlacePointCentre) return pObject->m_pShell->Center();
    return GetPointView(view, nKind);
}

// The end of the chain. A kind that nothing resolved yields the origin rather than an error, so
// the result alone does not show whether the kind was supported.
CGeomPoint3d CGeomPlacePoint::GetPointView(const CGeomAxis& view, _PLACEPOINT nKind)
{
    return nKind == kPlacePointView ? view.m_ptOrigin : CGeomPoint3d::kOrigin;
}

CGeomPoint3d CGeomPlacePoint::GetPointFitConn(const CGeomAxis&, const CGeomEntDuct* pDuct, int nConn)
{
    return pDuct->Connector(nConn)->m_ptOrigin;
}

// The midpoint of the straight line between the two connector origins; the path of the duct
// between them is not followed.
CGeomPoint3d CGeomPlacePoint::GetPointFitFlow(const CGeomAxis&, const CGeomEntDuct* pDuct, int nConn)
{
    return CGeomPoint3d::middle(pDuct->Connector(0)->m_ptOrigin, pDuct->Connector(nConn)->m_ptOrigin);
}

CGeomPoint3d CGeomPlacePoint::GetPointFitPoint(const CGeomAxis& view, const CGeomEntDuct* pDuct,
                                               _TEXTPOSITION nPosition)
{
    const CGeomPoint* pPoint = pDuct->FindTagPoint(nPosition);
    // The centre is requested by its own kind, so a duct without a tag point at this position
    // still gives a point on the object's shell.
    return pPoint ? pPoint->m_ptPoint : GetPointEntity(view, kPlacePointCentre, pDuct);
}
