#pragma once

// A solid recipe, not a solid: named parametric solids and the boolean operations that combine
// them by name, applied in list order after every solid is built. The outside application writes
// recipes; ZoltEntity builds host solids from them for the 3D display of pipes.

#include "GeomArray.h"
#include "GeomSolid.h"
#include "GeomSolidOper.h"
#include "ZoltGeomExport.h"

class CGeomMatrix3d;
class CGeomWorld;
class IGeomFiler;

class ZOLTGEOM_API CGeomBody
{
public:
    CGeomBody();
    CGeomBody(const CGeomBody& other);
    CGeomBody& operator=(const CGeomBody& other);

    virtual ~CGeomBody();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    virtual void transformBy(const CGeomMatrix3d& mat);
    // A recipe has nothing of its own to draw.
    virtual bool worldDraw(CGeomWorld* pWorld) const;

    void clear();
    // Take ownership; answer the new index.
    int appendSolid(CGeomSolid* pSolid);
    int appendOper(CGeomSolidOper* pOper);
    // True without solids; operations do not count.
    bool isEmpty() const;
    // Also true for a missing body, as asked of an entity's optional body.
    static bool isEmpty(const CGeomBody* pBody);

    AcMemArray<CGeomSolid*> m_aSolids;
    AcMemArray<CGeomSolidOper*> m_aOpers;
};
