#pragma once

// Property tag content: one value with a prefix and a suffix.

#include "GeomAccTagInfo.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccTagProp : public CGeomAccTagInfo
{
public:
    CGeomAccTagProp() = default;
    CGeomAccTagProp(const CGeomAccTagProp& other) = default;
    CGeomAccTagProp& operator=(const CGeomAccTagProp& other) = default;

    ~CGeomAccTagProp() override;
    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CString m_strPrefix;
    CString m_strSuffix;
    CString m_strName;   // the value shown
    CString m_strName2;  // kept for the outside application
    CString m_strText;   // the value text last shown
};
