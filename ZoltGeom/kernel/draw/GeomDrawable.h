#pragma once

// Base of everything the kernel draws through a CGeomWorld: the host id of the
// object that shows it, its colour and a draw type that the model entities file
// and interpret.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomMatrix3d.h"
#include "GeomPoint3d.h"

class CGeomColor;
class CGeomObjId;
class CGeomWorld;

// The host's object snap modes that the kernel tells apart.
enum _GEOMOSNAPMODE : int
{
    kGeomOsnapNone = 0,
    kGeomOsnapEnd = 1,
    kGeomOsnapMid = 2,
    kGeomOsnapCen = 3,
    kGeomOsnapNode = 4,
};

// Values of m_nDrawType that the host side tells apart: which part of an entity it draws first.
// Any other value draws the mesh first.
enum _GEOMDRAWTYPE : int
{
    kDrawTypeWire = 1,
    kDrawTypePlanWire = 2,  // the wire first in plan views, the mesh first in others
    kDrawTypeImage = 3,
};

class ZOLTGEOM_API CGeomDrawable
{
public:
    CGeomDrawable();
    // A copy owns its own id and colour objects.
    CGeomDrawable(const CGeomDrawable& other);
    // Copies the id's flag and value, the colour and the draw type into the objects this one owns.
    CGeomDrawable& operator=(const CGeomDrawable& other);

    virtual ~CGeomDrawable();
    virtual bool worldDraw(CGeomWorld* pWorld);
    virtual void viewportDraw(CGeomWorld* pWorld);
    virtual bool isDrawEmpty() const;
    virtual void getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                                AcMemArray<CGeomPoint3d>& aPoints);
    virtual bool getGeomExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax);

    CGeomObjId* m_pId;     // never null
    CGeomColor* m_pColor;  // never null
    int m_nDrawType;
};
