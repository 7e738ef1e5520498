#pragma once

// Options held for the outside application, which alone fills and reads them.
// ZoltGeom keeps the single instance from load to unload and never files it.

#include "GeomArray.h"
#include "GeomOwned.h"
#include "GeomStringArray.h"
#include "ZoltGeomExport.h"
#include "afx.h"

class ZOLTGEOM_API CGeomOption
{
public:
    CGeomOption();
    // Every member copies itself.
    CGeomOption(const CGeomOption& other);
    CGeomOption& operator=(const CGeomOption& other);
    ~CGeomOption();

    static CGeomOption* GetOption();

    // The record owns the elevations; null when unset. Callers must not free them.
    double* getBotElev() const;
    double* getTopElev() const;
    // Stores a copy of the pointed-to value; null unsets.
    void setBotElev(double* pValue);
    void setTopElev(double* pValue);

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    int m_nValue1;
    int m_nValue2;
    CString m_strText7;
    CGeomStringArray m_arrText1;
    CGeomStringArray m_arrText2;
    CGeomStringArray m_arrText3;
    AcMemArray<int> m_arrValues;

private:
    CGeomOwned<double> m_pBotElev;
    CGeomOwned<double> m_pTopElev;
};
