#pragma once

// Helpers shared by the containers of variables and lists (scopes, commands, selections):
// the lookup by name and the filing of variable lists. Internal to ZoltGeom.

#include "GeomArray.h"
#include "GeomFiler.h"
#include "GeomListFiling.h"
#include "GeomVariable.h"
#include "afx.h"

// Index of the last element whose name matches ignoring case, or -1. Scanning from the end
// makes the later of two equal names (which only filed data can hold) the one found.
template <class T>
int GeomFindLastByName(const AcObjArray<T>& a, const wchar_t* szName)
{
    // Matching ignoring case is symmetric: the name sought is made a string once, not each element.
    const CString strName(szName);
    for (int i = a.length() - 1; i >= 0; --i) {
        if (strName.CompareNoCase(a[i].getName()) == 0) return i;
    }
    return -1;
}

// A variable without a kind holds no value and cannot be filed; lists of variables leave it
// out so that it does not make the whole record unsavable.
inline bool GeomIsFiledVariable(const CGeomVariable& v)
{
    return v.getType() >= kMathInteger && v.getType() <= kMathSize;
}

inline int GeomFiledVariableCount(const AcObjArray<CGeomVariable>& a)
{
    int n = 0;
    for (int i = 0; i < a.length(); ++i) {
        if (GeomIsFiledVariable(a[i])) ++n;
    }
    return n;
}

// The short count of the variables that can be filed, then each of them. Answers 0 without
// writing when the count does not fit a short.
inline int GeomSaveVariables(IGeomFiler* pFiler, const AcObjArray<CGeomVariable>& a)
{
    const int n = GeomFiledVariableCount(a);
    if (!GeomListFits<short>(n)) return 0;
    const short nCount = static_cast<short>(n);
    if (!pFiler->set(nCount)) return 0;
    for (int i = 0; i < a.length(); ++i) {
        if (GeomIsFiledVariable(a[i]) && !a[i].Save(pFiler)) return 0;
    }
    return 1;
}
