#pragma once

// A list of numbers offered by a size, length or angle variable, with bounds
// that the list keeps for its callers but never applies itself.

#include "GeomArray.h"
#include "ZoltGeomExport.h"

class ZOLTGEOM_API CGeomVarDblList
{
public:
    double m_fMin;
    double m_fMax;

    CGeomVarDblList();
    CGeomVarDblList(const CGeomVarDblList& other);
    CGeomVarDblList& operator=(const CGeomVarDblList& other);
    virtual ~CGeomVarDblList();

    void AddValue(double fValue);
    // First value within 1e-6 of x; -1 when none.
    int FindValue(double x) const;
    // 0.0 when the index is out of range.
    double GetValue(int nIndex) const;
    // Removes the values; the bounds stay.
    void RemoveAll();
    int Size() const;

    static CGeomVarDblList g_listDuctSize;
    static CGeomVarDblList g_listPipeAngles;
    static CGeomVarDblList g_listPipeDiams;
    static CGeomVarDblList g_listPipeLength;

protected:
    AcMemArray<double> m_values;
};
