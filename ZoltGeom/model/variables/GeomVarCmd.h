#pragma once

// Filed parts of the tag-frame record: a command (a named set of variables with a byte value)
// and a selection (a byte value with a list of commands). This library only keeps, copies
// and files them; their owner reaches the fields directly.

#include "GeomArray.h"
#include "GeomVariable.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomVarCmd
{
public:
    CGeomVarCmd();
    CGeomVarCmd(const CGeomVarCmd& other);
    CGeomVarCmd& operator=(const CGeomVarCmd& other);
    virtual ~CGeomVarCmd();

    virtual int Open(IGeomFiler* pFiler);
    // Leaves out variables without a kind; 0 when more than a short can count remain.
    virtual int Save(IGeomFiler* pFiler) const;

    CString m_strName;
    BYTE m_nValue;
    AcObjArray<CGeomVariable> m_aVariables;
};
