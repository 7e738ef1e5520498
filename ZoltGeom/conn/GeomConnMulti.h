#pragma once

// A group of duct ends at one place of a fitting, filed as one list.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomConnDuct.h"

class IGeomFiler;
class CGeomMatrix3d;

class ZOLTGEOM_API CGeomConnMulti
{
public:
    CGeomConnMulti();
    CGeomConnMulti(const CGeomConnMulti& other);
    CGeomConnMulti& operator=(const CGeomConnMulti& other);

    virtual ~CGeomConnMulti();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    // Resets every end, then frees the list.
    virtual void reset();
    virtual void transformBy(const CGeomMatrix3d& m);

    // Null for an index outside the list.
    const CGeomConnDuct* Connector(int i) const;

    AcObjArray<CGeomConnDuct> m_aConn;
};
