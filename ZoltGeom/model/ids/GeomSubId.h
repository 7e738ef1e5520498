#pragma once

// A persistent reference to an object (the inherited id, the owner) and to one sub-object of
// it. Equality and the other id operations act on the owner.

#include "GeomObjId.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomSubId : public CGeomObjId
{
public:
    CGeomSubId();
    CGeomSubId(const CGeomObjId& owner);
    CGeomSubId(const CGeomSubId&) = default;
    CGeomSubId& operator=(const CGeomSubId&) = default;
    // The owner only.
    CGeomSubId& operator=(const CGeomObjId& owner);
    virtual ~CGeomSubId();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    // Sub-object value 0; the flags stay.
    virtual void clearSub();

    // Owner value 0, then whatever clearSub clears.
    void clearAll();

    CGeomObjId m_idSub;
};
