#pragma once

// A byte value with a list of commands; a filed part of the tag-frame record.

#include "GeomArray.h"
#include "GeomVarCmd.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomVarSelect
{
public:
    CGeomVarSelect();
    CGeomVarSelect(const CGeomVarSelect& other);
    CGeomVarSelect& operator=(const CGeomVarSelect& other);
    virtual ~CGeomVarSelect();

    virtual int Open(IGeomFiler* pFiler);
    // 0 when there are more commands than a short can count.
    virtual int Save(IGeomFiler* pFiler) const;

    BYTE m_nValue;
    AcObjArray<CGeomVarCmd> m_aCommands;
};
