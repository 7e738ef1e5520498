#pragma once

// A persistent pointer to one connector of another object (a duct fitting or a pipe): the object
// reference (the inherited id), the object's type and the connector's index. A hanger, a layout
// item and other objects hold one. The end section of the referenced connector is cached in the
// reference for its owner; the cache is never filed and is rebuilt by the initialising operations
// from the referenced entity, which the owner looks up. Those read the entity classes, so they are
// defined with them (ent/duct/GeomConnIdInit.cpp).
//
// The virtual operations are the destructor, transformBy, Open and Save; do not reorder.

#include "GeomConnNeck.h"
#include "GeomObjId.h"
#include "ZoltGeomExport.h"

class CGeomCut;
class CGeomEntity;
class CGeomMatrix3d;
class IGeomFiler;

class ZOLTGEOM_API CGeomConnId : public CGeomObjId
{
public:
    CGeomConnId();
    CGeomConnId(const CGeomObjId& id);
    CGeomConnId(const __int64& nValue);
    CGeomConnId(const CGeomConnId&) = default;
    CGeomConnId& operator=(const CGeomConnId&) = default;
    // The reference's flag and value; type, index and cache stay.
    CGeomConnId& operator=(const CGeomObjId& id);
    // The reference's value only.
    CGeomConnId& operator=(const __int64& nValue);

    virtual ~CGeomConnId();
    // The cached section only.
    virtual void transformBy(const CGeomMatrix3d& m);
    // Reads versions 0 and 1; the cache is not touched.
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // No connector, no type, a null reference (its flag stays); the cache's frame and mesh reset.
    void clear();

    // Each fills the cache from the referenced entity, after resetting it; 1 when filled.
    // The frame and outside section of the referenced connector (round for a pipe joint).
    int InitConnAxis(const CGeomEntity* pEntity);
    // The face of a pipe joint: its section moved back into the pipe by the insertion depth.
    int InitPipeFaceAxis(const CGeomEntity* pEntity);
    // The frame of the entity's mesh at its centre, with no section; type and index are not used.
    int InitShellCenter(const CGeomEntity* pEntity);
    // The air path of the entity, from its connector 0 to another connector, that passes closest
    // to the referenced connector's origin moved by the offset: the path divided at that point,
    // the point, and the out directions of the path's two connectors. 0 when no path can be built.
    int InitClosestAirPath(const CGeomEntity* pEntity, const CGeomVector3d& vOffset, CGeomCut& path,
                           CGeomPoint3d& point, CGeomVector3d& vStartDir, CGeomVector3d& vEndDir) const;

    // The reference names a connector of this entity: same type, not 0, and an index whose low
    // byte is not the "none" value 255.
    int isUsable(const CGeomEntity* pEntity) const;

    // A cache: even the const path search starts by resetting it.
    mutable CGeomConnNeck m_neck;
    int m_nType;  // _OBJECTTYPE of the referenced object; filed as one byte
    int m_nConn;  // filed as one byte, read back as a signed value: 255 (-1) is none
};
