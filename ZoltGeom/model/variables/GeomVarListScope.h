#pragma once

// The set of named text lists every model object owns, looked up by name (ignoring case)
// from the last list.

#include "GeomArray.h"
#include "GeomVarListItem.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomVarListScope
{
public:
    CGeomVarListScope();
    CGeomVarListScope(const CGeomVarListScope& other);
    CGeomVarListScope& operator=(const CGeomVarListScope& other);
    virtual ~CGeomVarListScope();

    virtual int Open(IGeomFiler* pFiler);
    // Files at most 127 lists; the rest are left out.
    virtual int Save(IGeomFiler* pFiler) const;

    int Size() const { return m_aLists.length(); }
    // Null when the index is out of range, or when no list has the name.
    CGeomVarListItem* Variable(int nIndex);
    const CGeomVarListItem* Variable(int nIndex) const;
    CGeomVarListItem* Variable(const wchar_t* szName);
    const CGeomVarListItem* Variable(const wchar_t* szName) const;

    // Assigns over the list of that name or appends a copy; returns the stored list.
    CGeomVarListItem* AddVariable(const CGeomVarListItem& item);
    // Replaces the list of that name whole (name and texts); null when there is none.
    CGeomVarListItem* SetVariable(const CGeomVarListItem& item);
    int DelVariable(const wchar_t* szName);
    void clear();

private:
    AcObjArray<CGeomVarListItem> m_aLists;
};
