#pragma once

// Arrow tag content: an arrow symbol with its angle (degrees), length, width and thickness,
// each also held as a command list so that a recipe can give it.

#include "GeomAccTagInfo.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccTagArrow : public CGeomAccTagInfo
{
public:
    CGeomAccTagArrow();
    CGeomAccTagArrow(const CGeomAccTagArrow& other) = default;
    CGeomAccTagArrow& operator=(const CGeomAccTagArrow& other) = default;

    ~CGeomAccTagArrow() override;
    // Reads versions 0 to 4; writes version 4.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // 1 solid head and shaft, 2 and 3 outline, 4 head strokes only, any other a line arrow.
    int m_nStyle;
    double m_fAngle;
    double m_fLength;
    double m_fWidth;
    double m_fThick;
    double m_dReverse;   // read by the tag renderers when nonzero
    CString m_strStyle;  // a host dimension style for the tag renderers
    AcObjArray<CGeomSketchCmd> m_aAngle;
    AcObjArray<CGeomSketchCmd> m_aLength;
    AcObjArray<CGeomSketchCmd> m_aWidth;
    AcObjArray<CGeomSketchCmd> m_aThick;
    AcObjArray<CGeomSketchCmd> m_aReverse;
    AcObjArray<CGeomSketchCmd> m_aStyle;

private:
    void setAngle(double fAngle);
    void setLength(double fLength);
    void setWidth(double fWidth);
    void setThick(double fThick);

    // The sizes of versions 0 to 2 with their lists rebuilt as single numbers.
    int OpenOld(IGeomFiler* pFiler, char cVersion);
    // A double and its command list.
    static int OpenValue(IGeomFiler* pFiler, double& fValue, AcObjArray<CGeomSketchCmd>& aList);
    static int SaveValue(IGeomFiler* pFiler, double fValue, const AcObjArray<CGeomSketchCmd>& aList);
};
