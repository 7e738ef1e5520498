#pragma once

// One node of a duct route that the outside application lays out: its node type, position, the
// offset to the end of the main run and the offsets to the ends of its branches. It also turns a
// node type and a section shape into the route code of the piece to place, and two section shapes
// into the code of a tap. Not filed; exported for the outside application.

#include "GeomArray.h"
#include "GeomNodeType.h"
#include "GeomObjId.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"
#include "ZoltGeomExport.h"

class CGeomMatrix3d;

// The node kinds of a route, 1 to 20; 0 is no node.
enum _LAYOUTNODETYPE : int
{
    kLayoutNodeNone = 0,
    kLayoutNodeLast = 20
};

// The code of a piece to place (or of a tap); 0 is none.
enum _ROUTETYPE : int
{
    kRouteNone = 0
};

class ZOLTGEOM_API CGeomLayNodeId : public CGeomObjId
{
public:
    CGeomLayNodeId();
    // Both points at p; no node, no directions.
    CGeomLayNodeId(const CGeomPoint3d& p);
    CGeomLayNodeId(const CGeomLayNodeId&) = default;
    CGeomLayNodeId& operator=(const CGeomLayNodeId&) = default;
    virtual ~CGeomLayNodeId();

    // Points, directions and node type back to none; the reference stays.
    void clear();

    static _ROUTETYPE GetRouteType(_LAYOUTNODETYPE nNode, _GEOMNODETYPE nShape);
    _ROUTETYPE GetRouteType(_GEOMNODETYPE nShape) const;
    static _ROUTETYPE GetTapType(_GEOMNODETYPE nMain, _GEOMNODETYPE nTap);

    // Appends the end of the main run, then the end of each branch; nothing for no node.
    void getEndPoints(AcMemArray<CGeomPoint3d>& aPoints) const;
    void transformBy(const CGeomMatrix3d& m);

    _LAYOUTNODETYPE m_nNodeType;
    CGeomPoint3d m_ptPoint;
    CGeomVector3d m_vDirection;
    AcMemArray<CGeomVector3d> m_aBranch;
    CGeomPoint3d m_ptSecond;
};
