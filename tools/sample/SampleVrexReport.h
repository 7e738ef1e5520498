#pragma once

// What the report and the spool sheet's report face share: the head of a table of whole 50 mm
// units with its font, and a boxed cell.

#include <initializer_list>

#include "GeomAccReportHead.h"
#include "GeomSketchFieldRep.h"

namespace SampleReport {

const double kUnit = 50;        // one grid unit of the tables
const double kTextHeight = 55;  // the cells' text
const unsigned char kLeft = 0, kCentre = 1, kRight = 2, kHeadAlign = 255;

// Columns of the widths given in units, the text left by default.
CGeomAccReportHead Head(std::initializer_list<short> aWidths);
// A cell over columns left to right and rows top to bottom, boxed on all four sides.
CGeomSketchFieldRep Cell(int nLeft, int nTop, int nRight, int nBottom, const wchar_t* szText,
                         unsigned char cAlign = kHeadAlign);

}  // namespace SampleReport
