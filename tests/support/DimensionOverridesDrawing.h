#pragma once

// DXF text of a drawing whose block holds one linear dimension of 6, of a style keeping values the
// stand-in does not read (its overall scale and measurement factor, 1), whose extended data holds n
// items of other applications' beside, when asked, the ACAD application's overrides of its style
// (DSTYLE: a measurement factor of 2, as a dimension drawn at another scale has). The block is
// inserted by an array of rows by columns cells 10 apart, so that a picture draws the dimension
// once for each cell. Without the overrides it is the same drawing. Only the standard library: the
// platform suite and the drawing benchmark build it.

#include <string>

#include "DxfItemsText.h"

inline std::string dimensionOverridesDrawingText(int nItems, int rows, int columns, bool bOverrides)
{
    std::string items =
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;0 ENDSEC;0 SECTION;2 TABLES;"
        "0 TABLE;2 DIMSTYLE;5 A0;330 0;100 AcDbSymbolTable;70 1;100 AcDbDimStyleTable;71 0;"
        "0 DIMSTYLE;105 A1;330 A0;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Standard;70 0;"
        "40 1.0;144 1.0;41 0.18;140 0.18;0 ENDTAB;"
        "0 TABLE;2 BLOCK_RECORD;5 A2;330 0;100 AcDbSymbolTable;70 2;"
        "0 BLOCK_RECORD;5 A3;330 A2;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;"
        "0 BLOCK_RECORD;5 A4;330 A2;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 DIM;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;"
        "0 BLOCK;5 A5;330 A4;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 DIM;70 0;10 0;20 0;30 0;3 DIM;"
        "0 DIMENSION;5 A6;330 A4;100 AcDbEntity;8 0;100 AcDbDimension;3 Standard;10 0;20 3;30 0;11 3;21 3;"
        "31 0;70 32;1 <>;100 AcDbAlignedDimension;13 0;23 0;33 0;14 6;24 0;34 0;50 0;"
        "100 AcDbRotatedDimension;";
    for (int i = 0; i < nItems; ++i) {
        if (i % 100 == 0) items += "1001 OTHER" + std::to_string(i / 100) + ";";
        items += "1000 an item of another application " + std::to_string(i) + ";";
    }
    if (bOverrides) items += "1001 ACAD;1000 DSTYLE;1002 {;1070 144;1040 2.0;1002 };";
    items +=
        "0 ENDBLK;5 A7;330 A4;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 INSERT;5 A8;330 A3;100 AcDbEntity;8 0;100 AcDbMInsertBlock;2 DIM;10 0;20 0;30 0;70 " +
        std::to_string(columns) + ";71 " + std::to_string(rows) + ";44 10;45 10;0 ENDSEC;0 EOF";
    return dxfItemsText(items);
}
