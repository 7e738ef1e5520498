#pragma once

// A text with the size of the box it takes (the cells of tags and labels) and a
// second font. Only the text part is filed; the size comes from InitTextSize.

#include "ZoltGeomExport.h"
#include "GeomText.h"

class ZOLTGEOM_API CGeomCell : public CGeomText
{
public:
    CGeomCell() : m_fWidth(0.0), m_fHeight(0.0), m_fFontHeight(0.0) {}
    explicit CGeomCell(const CGeomAxis& axis)
        : CGeomText(axis), m_fWidth(0.0), m_fHeight(0.0), m_fFontHeight(0.0)
    {}
    explicit CGeomCell(const CGeomText& text)
        : CGeomText(text), m_fWidth(0.0), m_fHeight(0.0), m_fFontHeight(0.0)
    {}
    CGeomCell(const CGeomCell&) = default;
    CGeomCell& operator=(const CGeomCell&) = default;
    // Only the frame.
    CGeomCell& operator=(const CGeomAxis& axis);
    // Only the text part.
    CGeomCell& operator=(const CGeomText& text);
    ~CGeomCell() override;

    void reset() override;
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Asks the outside application for the cell's size (1 when it answered);
    // otherwise computes it from the fonts and the number of characters (0).
    int InitTextSize();

    double m_fWidth;   // drawing units
    double m_fHeight;  // drawing units
    CGeomFont m_fontSecond;
    double m_fFontHeight;  // the larger of the two font heights
};
