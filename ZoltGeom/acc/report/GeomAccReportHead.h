#pragma once

// The format of a report table, shared by all its pages: the font of the cell texts, the default
// alignment, the length of one grid unit and the width of each column in units. Widths are whole
// units so that the grid stays when the unit changes.

#include "GeomArray.h"
#include "GeomFont.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomAccReportHead
{
public:
    CGeomAccReportHead();
    CGeomAccReportHead(const CGeomAccReportHead& other) = default;
    CGeomAccReportHead& operator=(const CGeomAccReportHead& other) = default;
    virtual ~CGeomAccReportHead();

    // Unit 0, no columns, alignment 0; the font stays.
    void clear();
    // Versions 0 to 2; the old ones carry no style name and leave it as it is.
    int Open(IGeomFiler* pFiler);
    // 0, with nothing written, for more columns than a short can count.
    int Save(IGeomFiler* pFiler) const;

    CGeomFont m_font;
    int m_nAlign;  // 0 left, 1 centre, 2 right: for cells whose own alignment is none of these
    double m_fUnit;
    AcMemArray<short> m_aColWidth;  // in units
};
