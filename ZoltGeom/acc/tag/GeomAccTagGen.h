#pragma once

// General tag content: rows of a label and a value each.

#include "GeomAccTagInfo.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccTagGenRow
{
public:
    CGeomAccTagGenRow() : m_bShow(1), m_bLabel(1) {}

    CString m_strName;   // the value shown in the row
    CString m_strLabel;  // the row's label text
    CString m_strText;   // the value text last shown
    int m_bShow;         // 0 hides the row
    int m_bLabel;        // 0 hides the label cell
};

class ZOLTGEOM_API CGeomAccTagGen : public CGeomAccTagInfo
{
public:
    CGeomAccTagGen() = default;
    CGeomAccTagGen(const CGeomAccTagGen& other) = default;
    CGeomAccTagGen& operator=(const CGeomAccTagGen& other) = default;

    ~CGeomAccTagGen() override;
    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    AcObjArray<CGeomAccTagGenRow> m_aRows;
};
