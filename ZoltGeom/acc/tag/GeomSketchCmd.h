#pragma once

// One command of a grid cell's text recipe: a literal text, a named value to look up, or a
// number. No deliverable evaluates recipes; the outside application refreshes the texts.
//
// The virtual operations are the class's table layout; do not reorder.

#include "ZoltGeomExport.h"
#include "afx.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomSketchCmd
{
public:
    enum
    {
        kLiteral = 1,  // the text is m_strText
        kValue = 2,    // m_strName names the value; m_strText is empty or the row label
        kNumber = 3,   // m_fNumber; parameter 1 is 1 for a length, 0 for an angle
        kPair10 = 10,  // two strings, given their meaning by the outside application
        kPair19 = 19,
    };

    CGeomSketchCmd();
    CGeomSketchCmd(const CGeomSketchCmd& other) = default;
    CGeomSketchCmd& operator=(const CGeomSketchCmd& other) = default;
    CGeomSketchCmd(CGeomSketchCmd&&) = default;
    CGeomSketchCmd& operator=(CGeomSketchCmd&&) = default;

    virtual ~CGeomSketchCmd();
    // Reads versions 0 and 1; writes version 1.
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // A number command for the value: parameter 1 is 1 for a length, 0 for an angle.
    static CGeomSketchCmd Number(double fValue, int nParam1);

    int m_nKind;
    CString m_strName;
    CString m_strText;
    int m_nParam[4];
    double m_fNumber;
};
