#pragma once

// CVrexAccReport: lays out and draws the pages of a report table through the host, gives the page
// corners as grip points and turns the table into host texts and lines for explode. Built on the
// stack around one report for one call: it borrows the report and owns nothing.
//
// Report coordinates: x to the right, y up; a page's columns run right from x = 0 and its rows down
// from y = 0, before the page's offset; the report frame carries them into the drawing. Widths and
// heights are whole numbers of the head's unit.
//
// A cell is drawn on its cell axis: the origin at its bottom-left corner, X as long as the cell is
// wide and Z scaled so that Z x X is as long as the cell is high.

#include <memory>

#include "GeomArray.h"
#include "GeomAxis.h"
#include "GeomMatrix3d.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcDbMText;
class AcGiCommonDraw;
class CGeomAccReportPage;
class CGeomCell;
class CGeomEntReport;
class CGeomSketchFieldRep;
class CVrexFontLookup;

class ZOLTENTITY_API CVrexAccReport
{
public:
    // A page laid out: the drawing length of each column and row, and the page frame.
    struct tagPAGELAYOUT
    {
        AcMemArray<double> aWidth;
        AcMemArray<double> aHeight;
        CGeomMatrix3d matPage;
    };

    explicit CVrexAccReport(const CGeomEntReport* pReport);
    CVrexAccReport(const CVrexAccReport& other);
    CVrexAccReport& operator=(const CVrexAccReport& other);
    virtual ~CVrexAccReport();

    // The whole report at its insertion frame: 0 without a report or an entity, or when a page
    // answers 0 (the pages after it are not drawn).
    int commonDraw(AcGiCommonDraw* pDraw, const AcDbEntity* pEntity);
    // One page with the current frame and height limit; 1.
    int commonDraw(AcGiCommonDraw* pDraw, const CGeomAccReportPage* pPage, const AcDbEntity* pEntity);
    // One cell: text then border for an entity in a drawing, the outline alone for one in none.
    int commonDraw(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis,
                   const AcDbEntity* pEntity);
    int commonDrawText(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis,
                       const AcDbEntity* pEntity);
    // The sides whose border byte is set, left, top, right, bottom.
    int commonDrawBorder(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis);

    // Four corners a page, never scaled by the height limit; the other two lists are not touched.
    void getGripPoints(AcGePoint3dArray& aPoints, AcDbIntArray& aDummy1, AcDbIntArray& aDummy2);
    // Per cell a multi-line text and a line per border, in cell order; the caller owns them.
    void explode(AcMemArray<AcDbEntity*>& aEntities) const;

    void setFrame(const CGeomMatrix3d& matReport) { m_matReport = matReport; }
    const CGeomMatrix3d& getFrame() const { return m_matReport; }
    // The page height limit in drawing units; 0: none.
    void setMaxHeight(double fMaxHeight) { m_fMaxHeight = fMaxHeight; }
    double getMaxHeight() const { return m_fMaxHeight; }

    // The report frame of the report's insertion axis.
    static CGeomMatrix3d ReportFrame(const CGeomEntReport& report);
    // Widths, heights (scaled to the limit when the page is taller; 0: no limit) and the page frame.
    void layoutPage(const CGeomAccReportPage& page, const CGeomMatrix3d& matReport, double fLimit,
                    tagPAGELAYOUT& layout) const;
    // The cell's axis on the laid-out page; false for a cell outside the grid (also one starting
    // before it), inverted, or without width or height.
    static bool CellAxis(const CGeomSketchFieldRep& cell, const tagPAGELAYOUT& layout, CGeomAxis& axis);
    // The text cell as drawn and exploded: fonts, the string cut to the width with its marks, the
    // insertion point.
    void textCell(const CGeomSketchFieldRep& cell, const CGeomAxis& axis, CGeomCell& text) const;
    // The same, keeping the multi-line text measured for the string drawn (null when the string was
    // cut and marked, or measured as single-line text); a text pMeasured holds already is built
    // again for this cell.
    void textCell(const CGeomSketchFieldRep& cell, const CGeomAxis& axis, CGeomCell& text,
                  std::unique_ptr<AcDbMText>& pMeasured) const;
    // The alignment a cell is drawn with: its own when 0, 1 or 2, else the head's low byte.
    int alignOf(const CGeomSketchFieldRep& cell) const;

protected:
    // The drawing pages and cells ask their fonts through; it lives as long as the outermost draw.
    class tagLOOKUPSCOPE;

    // One cell, its text measured and drawn with the text pMeasured holds (built again for the
    // cell) or a new one it keeps: a page's cells share one.
    int commonDraw(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis,
                   const AcDbEntity* pEntity, std::unique_ptr<AcDbMText>& pMeasured);
    int commonDrawText(AcGiCommonDraw* pDraw, const CGeomSketchFieldRep* pCell, const CGeomAxis& axis,
                       const AcDbEntity* pEntity, std::unique_ptr<AcDbMText>& pMeasured);

    const CGeomEntReport* m_pReport;  // borrowed; may be null
    CGeomMatrix3d m_matReport;
    double m_fMaxHeight;
    CVrexFontLookup* m_pLookup;  // while drawing: the draw call's font lookup; not copied
};
