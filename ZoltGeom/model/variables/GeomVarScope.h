#pragma once

// A named, ordered set of variables looked up by name (ignoring case). Every model object owns
// two: its size scope and its identification scope. Lookups scan from the last variable, so
// of two equal names (which only filed data can hold) the later one is found.

#include "GeomArray.h"
#include "GeomVariable.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomVarScope
{
public:
    CGeomVarScope();
    explicit CGeomVarScope(const wchar_t* szName);
    CGeomVarScope(const CGeomVarScope& other);
    CGeomVarScope& operator=(const CGeomVarScope& other);
    // Name and variables exchanged with the other's, nothing copied.
    CGeomVarScope(CGeomVarScope&& other) noexcept;
    CGeomVarScope& operator=(CGeomVarScope&& other) noexcept;
    virtual ~CGeomVarScope();

    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // The name is kept and filed for the outside application; lookups never use it.
    const wchar_t* getName() const { return m_strName; }
    void setName(const wchar_t* szName) { m_strName = szName ? szName : L""; }

    int Size() const { return m_aVars.length(); }
    // Null when the index is out of range, or when no variable has the name.
    CGeomVariable* Variable(int nIndex);
    const CGeomVariable* Variable(int nIndex) const;
    CGeomVariable* Variable(const wchar_t* szName);
    const CGeomVariable* Variable(const wchar_t* szName) const;

    // Assigns over the variable of that name (name spelling, lock, kind and value follow the
    // new one) or appends a copy; returns the stored variable.
    CGeomVariable* AddVariable(const CGeomVariable& var);
    // Gives an existing variable of that name the new value, converted to its own kind; it
    // keeps its name and lock. Null, and nothing added, when there is none.
    CGeomVariable* SetVariable(const CGeomVariable& var);
    int DelVariable(int nIndex);
    int DelVariable(const wchar_t* szName);

    // 0, 0 or the empty text when there is no variable of that name.
    double GetVarDblValue(const wchar_t* szName) const;
    int GetVarIntValue(const wchar_t* szName) const;
    CString GetVarStrValue(const wchar_t* szName) const;

    void setLock(int nLock);
    // Removes every variable and frees the storage; the name stays.
    void clear();

private:
    CString m_strName;
    AcObjArray<CGeomVariable> m_aVars;
};
