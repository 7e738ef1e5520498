#pragma once

// The base point of a label position: a point plus the kind that says where on the labelled
// object it belongs. The static GetPoint operations resolve a kind against an object and the
// current view; the outside application calls them when a user picks a kind. They ask the entity
// classes, so they are defined above them, in place/. The three further
// ints are the outside application's: they are kept, copied and filed only.
//
// The virtual operations follow no base table (CGeomPoint3d has none); keep their order.

#include "GeomObjectType.h"
#include "GeomPoint3d.h"
#include "GeomTextPosition.h"
#include "ZoltGeomExport.h"

class CGeomAxis;
class CGeomEntBar;
class CGeomEntBlock;
class CGeomEntColumn;
class CGeomEntDuct;
class CGeomEntFlex;
class CGeomEntHang;
class CGeomEntPipe;
class CGeomEntSteel;
class CGeomEntity;
class IGeomFiler;

// 1 world origin; 2 view origin; 3, 5, 6, 7 origin of connector 0-3; 4 centre of the object;
// 8, 9, 10 midpoint of connector 0 and connector 1-3; 11-16 the fitting's tag points 5-10;
// 17 the damper's origin; 18, 19 start and end of a member; 20-22 hanger points.
enum _PLACEPOINT : int
{
    kPlacePointNone = 0,
    kPlacePointWorld = 1,
    kPlacePointView = 2,
    kPlacePointConn0 = 3,
    kPlacePointCentre = 4,
    kPlacePointConn1 = 5,
    kPlacePointMiddle1 = 8,
    kPlacePointTagPoint5 = 11,
    kPlacePointDamper = 17,
    kPlacePointHanger = 20,
    kPlacePointRod1 = 21,
    kPlacePointRod2 = 22,
};

class ZOLTGEOM_API CGeomPlacePoint : public CGeomPoint3d
{
public:
    CGeomPlacePoint();
    CGeomPlacePoint(const CGeomPlacePoint&) = default;
    CGeomPlacePoint(const CGeomPoint3d& pt);
    CGeomPlacePoint& operator=(const CGeomPlacePoint&) = default;
    // The point only; the kind and values stay.
    CGeomPlacePoint& operator=(const CGeomPoint3d& pt);

    virtual ~CGeomPlacePoint();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    static CGeomPoint3d GetPoint(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntity* pObject,
                                 _OBJECTTYPE nType, const wchar_t* szName);
    static CGeomPoint3d GetPointFitting(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntDuct* pDuct);
    // The object is the fitting that holds the damper of that name.
    static CGeomPoint3d GetPointDamper(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntDuct* pDuct,
                                       const wchar_t* szName);
    // Members: 18 the start (the frame's origin), 19 the end (along Z by the height or length; a
    // bar joist's along X by its length, whose kind 4 is its middle).
    static CGeomPoint3d GetPointColumn(const CGeomAxis& view, _PLACEPOINT nKind,
                                       const CGeomEntColumn* pColumn);
    static CGeomPoint3d GetPointSteel(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntSteel* pSteel);
    static CGeomPoint3d GetPointBar(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntBar* pBar);
    // A missing joint gives the centre.
    static CGeomPoint3d GetPointPipe(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntPipe* pPipe);
    // The centre is the point halfway along the path start, inner points, finish.
    static CGeomPoint3d GetPointFlex(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntFlex* pFlex);
    // A rod whose size variable "Rod1" or "Rod2" is "No" has no point of its own.
    static CGeomPoint3d GetPointHanger(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntHang* pHang);
    // 4 the middle of the wire's box ((0,0,0) without line work), 17 the frame origin, every
    // other kind the view points.
    static CGeomPoint3d GetPointBlockRef(const CGeomAxis& view, _PLACEPOINT nKind,
                                         const CGeomEntBlock* pBlock);
    static CGeomPoint3d GetPointEntity(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntity* pObject);
    static CGeomPoint3d GetPointView(const CGeomAxis& view, _PLACEPOINT nKind);

    int m_nKind;  // _PLACEPOINT
    int m_nValue1;
    int m_nValue2;
    int m_nValue3;

protected:
    static CGeomPoint3d GetPointFitConn(const CGeomAxis& view, const CGeomEntDuct* pDuct, int nConn);
    static CGeomPoint3d GetPointFitFlow(const CGeomAxis& view, const CGeomEntDuct* pDuct, int nConn);
    static CGeomPoint3d GetPointFitPoint(const CGeomAxis& view, const CGeomEntDuct* pDuct,
                                         _TEXTPOSITION nPosition);
    // Kinds 18 and 19 of a member running from the frame's origin along vAxis for fLength; every
    // other kind as any entity.
    static CGeomPoint3d GetPointMember(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntity* pObject,
                                       const CGeomVector3d& vAxis, double fLength);
    static CGeomPoint3d GetPointPipeConn(const CGeomAxis& view, const CGeomEntPipe* pPipe, int nConn);
    static CGeomPoint3d GetPointPipeFlow(const CGeomAxis& view, const CGeomEntPipe* pPipe, int nConn);
};
