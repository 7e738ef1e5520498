// Where a DXF save puts the entities of the active layout's paper space: in the entities beside model
// space's, each saying so (67), as readers of that section alone (GDAL) look for them; the entities of
// other layouts stay in their blocks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DxfLaidOut.h"
#include "DxfItemsText.h"
#include "host/dbfile.h"
#include "host/entities.h"

namespace {

// How many entities the drawing's block of the name holds.
size_t entityCount(AcDbDatabase& db, const ACHAR* name)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pBlock = nullptr;
    size_t n = 0;
    EXPECT_EQ(Acad::eOk, db.getBlockTable(pTable));
    if (pTable->getAt(name, pBlock, AcDb::kForRead) == Acad::eOk) {
        AcDbBlockTableRecordIterator* it = nullptr;
        if (pBlock->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) ++n;
            delete it;
        }
        pBlock->close();
    }
    pTable->close();
    return n;
}

// A line appended to the block of the name, made when the drawing lacks it.
void lineIn(AcDbDatabase& db, const ACHAR* name, double length)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pBlock = nullptr;
    ASSERT_EQ(Acad::eOk, db.getBlockTable(pTable, AcDb::kForWrite));
    if (pTable->getAt(name, pBlock, AcDb::kForWrite) != Acad::eOk) {
        pBlock = new AcDbBlockTableRecord;
        pBlock->setName(name);
        AcDbObjectId id;
        ASSERT_EQ(Acad::eOk, pTable->add(id, pBlock));
    }
    pTable->close();
    AcDbObjectId id;
    AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0));
    ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(id, pLine));
    pLine->close();
    pBlock->close();
}

const char kHead[] =
    "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;9 $HANDSEED;5 40;0 ENDSEC;0 SECTION;2 TABLES;"
    "0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 3;"
    "0 BLOCK_RECORD;5 1F;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;"
    "2 *Model_Space;"
    "0 BLOCK_RECORD;5 1B;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;"
    "2 *Paper_Space;"
    "0 BLOCK_RECORD;5 30;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;"
    "2 *Paper_Space0;0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;"
    "0 BLOCK;5 20;330 1F;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 *Model_Space;70 0;"
    "10 0.0;20 0.0;30 0.0;3 *Model_Space;1 ;0 ENDBLK;5 21;330 1F;100 AcDbEntity;8 0;"
    "100 AcDbBlockEnd;"
    "0 BLOCK;5 1C;330 1B;100 AcDbEntity;67 1;8 0;100 AcDbBlockBegin;2 *Paper_Space;70 0;"
    "10 0.0;20 0.0;30 0.0;3 *Paper_Space;1 ;";
const char kSecondLayout[] =
    "0 ENDBLK;5 1D;330 1B;100 AcDbEntity;67 1;8 0;100 AcDbBlockEnd;"
    "0 BLOCK;5 31;330 30;100 AcDbEntity;67 1;8 0;100 AcDbBlockBegin;2 *Paper_Space0;70 0;"
    "10 0.0;20 0.0;30 0.0;3 *Paper_Space0;1 ;"
    "0 LINE;5 33;330 30;100 AcDbEntity;67 1;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 3.0;21 0.0;31 0.0;"
    "0 ENDBLK;5 32;330 30;100 AcDbEntity;67 1;8 0;100 AcDbBlockEnd;0 ENDSEC;0 SECTION;2 ENTITIES;"
    "0 LINE;5 2F;330 1F;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;";
const char kPaperLine[] =
    "0 LINE;5 34;330 1B;100 AcDbEntity;67 1;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 2.0;21 0.0;31 0.0;";

}  // namespace

// A line in model space and one in the active layout's paper space, beside a second layout holding a
// line: as ezdxf and dime write it (the paper line in the entities, its block empty), as the
// stand-in's earlier saves wrote it (the paper line in its block), as another program may (there,
// without its 67), and made in a session. Each save holds the model line, then the paper line with
// one 67 of 1 and its owner the paper space's record, in the entities; the paper space's block empty;
// the second layout's line in its block. Read again, each line is where it was, and the save read
// again saves the same, through the binary form too.
TEST(PaperSpaceSave, TheActiveLayoutsEntitiesAreSavedInTheEntities)
{
    const std::string entities = std::string(kHead) + kSecondLayout + kPaperLine + "0 ENDSEC;0 EOF";
    const std::string inBlock = std::string(kHead) + kPaperLine + kSecondLayout + "0 ENDSEC;0 EOF";
    std::string without = inBlock;
    without.erase(without.find("67 1;", without.find("0 LINE;5 34")), 5);
    const struct
    {
        const char* what;
        std::string text;  // empty: made in a session
    } cases[] = {{"in the entities", dxfItemsText(entities)},
                 {"in its block", dxfItemsText(inBlock)},
                 {"in its block, without 67", dxfItemsText(without)},
                 {"made in a session", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(c.text.empty(), true);
        std::string dxf;
        if (c.text.empty()) {
            lineIn(db, ACDB_MODEL_SPACE, 1);
            lineIn(db, ACDB_PAPER_SPACE, 2);
            lineIn(db, L"*Paper_Space0", 3);
            ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, dxf));
        } else {
            dxf = readAndSave(db, c.text, ZHostDrawing::kDxf);
        }
        const DxfLaidOut laid(dxf);
        EXPECT_EQ(2u, laid.entities.size()) << dxf;
        if (laid.entities.size() != 2) continue;
        EXPECT_EQ("", laid.entities[0].paper);
        EXPECT_EQ("1", laid.entities[1].paper);
        EXPECT_EQ(laid.recordOf("*Model_Space"), laid.entities[0].owner);
        EXPECT_EQ(laid.recordOf("*Paper_Space"), laid.entities[1].owner);
        EXPECT_EQ("", laid.typesIn("*Model_Space"));
        EXPECT_EQ("", laid.typesIn("*Paper_Space"));
        EXPECT_EQ("LINE", laid.typesIn("*Paper_Space0"));
        EXPECT_EQ("1", laid.paperIn("*Paper_Space0"));

        AcDbDatabase again(false, true), throughDwg(false, true);
        EXPECT_EQ(dxf, readAndSave(again, dxf, ZHostDrawing::kDxf));
        for (AcDbDatabase* pDb : {&db, &again}) {
            EXPECT_EQ(1u, entityCount(*pDb, ACDB_MODEL_SPACE));
            EXPECT_EQ(1u, entityCount(*pDb, ACDB_PAPER_SPACE));
            EXPECT_EQ(1u, entityCount(*pDb, L"*Paper_Space0"));
        }
        std::string dwg;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, dwg));
        EXPECT_EQ(dxf, readAndSave(throughDwg, dwg, ZHostDrawing::kDxf));
    }
}
