#pragma once

// A boolean operation of a solid recipe: the tool solid is combined into the target solid and
// then consumed. Solids are named; names compare exactly, capitals included.

#include "ZoltGeomExport.h"
#include "afx.h"

class IGeomFiler;

// Filed as a short; other values are kept but not applied.
enum _GEOMSOLIDOPER : int
{
    GEOMSOLIDOPER_UNITE = 0,
    GEOMSOLIDOPER_SUBTRACT = 2,
};

class ZOLTGEOM_API CGeomSolidOper
{
public:
    CGeomSolidOper();
    CGeomSolidOper(const CString& strTarget, const CString& strTool, _GEOMSOLIDOPER nOper);
    CGeomSolidOper(const CGeomSolidOper&) = default;
    CGeomSolidOper& operator=(const CGeomSolidOper&) = default;

    virtual ~CGeomSolidOper();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    CString m_strTarget;
    CString m_strTool;
    _GEOMSOLIDOPER m_nOper;
};
