#pragma once

// A drawing of one entity written by hand as DXF text, and what its save holds of the entity. Only the
// stand-in's headers: the platform suite, which links none of the shared doubles, includes it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "host/dbfile.h"
#include "host/filer.h"

// "code value;..." as DXF text.
inline std::string dxfOf(const std::string& items)
{
    HostDxfFiler f;
    std::istringstream in(items);
    for (std::string item; std::getline(in, item, ';');) {
        const size_t space = item.find(' ');
        f.appendItem(std::stoi(item.substr(0, space)),
                     space == std::string::npos ? "" : item.substr(space + 1));
    }
    return f.takeText();
}

// A drawing of the entity's record, its layer Roads blue, its model space's record of handle B1.
inline std::string drawingOf(const std::string& entity)
{
    return dxfOf(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;0 ENDSEC;0 SECTION;2 TABLES;"
        "0 TABLE;2 LAYER;5 A0;330 0;100 AcDbSymbolTable;70 1;"
        "0 LAYER;5 A1;330 A0;100 AcDbSymbolTableRecord;100 AcDbLayerTableRecord;2 Roads;70 0;62 5;"
        "0 ENDTAB;0 TABLE;2 BLOCK_RECORD;5 B0;330 0;100 AcDbSymbolTable;70 1;"
        "0 BLOCK_RECORD;5 B1;330 B0;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 ENTITIES;" +
        entity + ";0 ENDSEC;0 EOF");
}

// The items of the first entity of a DXF drawing after its type, as "code value;...".
inline std::string entityOf(const std::string& dxf)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    std::string out;
    size_t i = 0;
    while (i < f.itemCount() && !(f.item(i).code == 2 && f.item(i).value == "ENTITIES")) ++i;
    for (i += 2; i < f.itemCount() && f.item(i).code != 0; ++i)
        out += (out.empty() ? "" : ";") + std::to_string(f.item(i).code) + " " + std::string(f.item(i).value);
    return out;
}

// The DXF saved of the drawing: what it saves read again saves the same, through the binary form too.
inline std::string savedSettled(AcDbDatabase& db, const std::string& drawing)
{
    const std::string first = readAndSave(db, drawing, ZHostDrawing::kDxf);
    AcDbDatabase again(false, true), binary(false, true), back(false, true);
    const std::string second = readAndSave(again, first, ZHostDrawing::kDxf),
                      throughBinary = readAndSave(back, readAndSave(binary, first, ZHostDrawing::kDwg),
                                                  ZHostDrawing::kDxf);
    EXPECT_TRUE(first == second) << entityOf(second);
    EXPECT_TRUE(first == throughBinary) << "through the binary form: " << entityOf(throughBinary);
    return first;
}

// The drawing's one entity of model space, open for read while fn looks at it.
template <class Fn>
void lookAtTheEntity(AcDbDatabase& db, Fn fn)
{
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(1u, ids.size());
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pEntity, ids[0], AcDb::kForRead));
    fn(*pEntity);
    pEntity->close();
}
