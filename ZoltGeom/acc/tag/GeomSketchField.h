#pragma once

// A cell of a tag's or report page's grid: the columns and rows it covers, which of its
// borders are drawn, and its text with font and horizontal alignment. Nothing here draws or
// measures the text; the owners do.
//
// The virtual operations are the class's table layout; do not reorder.

#include "GeomText.h"
#include "ZoltGeomExport.h"
#include "afx.h"
#include "wintypes.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomSketchField
{
public:
    CGeomSketchField();
    CGeomSketchField(const CGeomSketchField& other) = default;
    CGeomSketchField& operator=(const CGeomSketchField& other) = default;
    CGeomSketchField(CGeomSketchField&&) = default;
    CGeomSketchField& operator=(CGeomSketchField&&) = default;

    virtual ~CGeomSketchField();
    // Reads versions 0 and 1; writes version 1.
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // Nonzero: that side of the cell box is drawn.
    unsigned char GetLeftBorder() const { return m_cLeftBorder; }
    unsigned char GetRightBorder() const { return m_cRightBorder; }
    unsigned char GetTopBorder() const { return m_cTopBorder; }
    unsigned char GetBottomBorder() const { return m_cBottomBorder; }

    // The four border bytes as filed: left in the lowest byte, then right, top, bottom.
    int GetBorders() const;
    void SetBorders(int nBorders);

    unsigned char m_cLeftBorder;
    unsigned char m_cRightBorder;
    unsigned char m_cTopBorder;
    unsigned char m_cBottomBorder;
    // Left column, top row, right column, bottom row, all inclusive.
    RECT m_rcCell;
    int m_nMode;  // kept for the outside application
    // Only the string and the font are filed, never the text's frame.
    CGeomText m_text;
    // 0 left, 1 centre, 2 right; any other value: the owner's default.
    unsigned char m_cAlign;
    double m_fHeight;  // kept for the outside application

protected:
    // The grid rectangle as the cell record files it: left, right, top, bottom.
    int OpenRect(IGeomFiler* pFiler);
    int SaveRect(IGeomFiler* pFiler) const;
    // The order of the oldest report cells: left, top, right, bottom.
    int OpenRectLTRB(IGeomFiler* pFiler);
    int OpenBorders(IGeomFiler* pFiler);
    // The font of records older than the font record: face and height, and then the style when
    // bWithStyle.
    int OpenInlineFont(IGeomFiler* pFiler, bool bWithStyle);
};
