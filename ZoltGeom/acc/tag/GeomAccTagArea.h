#pragma once

// Area tag content: an area symbol (a hatch, and a box when it has a height) with its length
// along the tag's X, width along its Y and height along Z, each also held as a command list.

#include "GeomAccTagInfo.h"
#include "afx.h"

class ZOLTGEOM_API CGeomAccTagArea : public CGeomAccTagInfo
{
public:
    CGeomAccTagArea();
    CGeomAccTagArea(const CGeomAccTagArea& other) = default;
    CGeomAccTagArea& operator=(const CGeomAccTagArea& other) = default;

    ~CGeomAccTagArea() override;
    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    double m_fLength;
    double m_fWidth;
    double m_fHeight;  // nonzero gives the area a box
    AcObjArray<CGeomSketchCmd> m_aLength;
    AcObjArray<CGeomSketchCmd> m_aWidth;
    AcObjArray<CGeomSketchCmd> m_aHeight;
    CString m_strPattern;
    CString m_strPatternType;  // "UserDefined", "Predefined" or "Custom"
    double m_fPatternScale;
    double m_fPatternAngle;  // degrees

private:
    void setLength(double fLength);
    void setWidth(double fWidth);
    void setHeight(double fHeight);

    int OpenPattern(IGeomFiler* pFiler);
};
