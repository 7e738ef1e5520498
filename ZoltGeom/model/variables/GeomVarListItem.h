#pragma once

// A named list of texts: the choices an object offers for one of its variables.

#include "GeomArray.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomVarListItem
{
public:
    explicit CGeomVarListItem(const wchar_t* szName = nullptr);
    CGeomVarListItem(const CGeomVarListItem& other);
    CGeomVarListItem& operator=(const CGeomVarListItem& other);
    virtual ~CGeomVarListItem();

    virtual int Open(IGeomFiler* pFiler);
    // Files at most 127 texts; the rest are left out.
    virtual int Save(IGeomFiler* pFiler) const;

    const wchar_t* getName() const { return m_strName; }
    void setName(const wchar_t* szName) { m_strName = szName ? szName : L""; }

private:
    CString m_strName;

public:
    // The texts in order; readers use the length and the items directly.
    AcObjArray<CString> m_aValues;
};
