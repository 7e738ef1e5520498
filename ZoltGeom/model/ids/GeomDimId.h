#pragma once

// The anchor of a dimension on an object (the inherited id): an anchor kind, a second object,
// three byte values and two small int values. The dimension objects give them meaning.

#include "GeomObjId.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomDimId : public CGeomObjId
{
public:
    CGeomDimId();
    CGeomDimId(const CGeomObjId& id);
    CGeomDimId(const __int64& nValue);
    CGeomDimId(const CGeomDimId& other);
    CGeomDimId& operator=(const CGeomDimId& other);
    // The anchored object, flag and value.
    CGeomDimId& operator=(const CGeomObjId& id);
    // The anchored object's value only.
    CGeomDimId& operator=(const __int64& nValue);
    virtual ~CGeomDimId();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // Back to the defaults, except the first byte value and the flags.
    void clear();

    int m_nAnchorKind;  // filed as one byte
    CGeomObjId m_idSecond;
    char m_cFirst;
    char m_cSecond;
    char m_cThird;
    int m_nFirst;   // filed as one byte
    int m_nSecond;  // filed as one byte
};
