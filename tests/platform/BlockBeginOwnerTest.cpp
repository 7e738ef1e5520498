// A block's begin that a damaged file puts under another block's record, or gives again, and entities
// of a block that name another owner: each block keeps the entities the file put in it and saves under
// its own record's name, and the open says so.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DxfItemsText.h"
#include "DxfLaidOut.h"
#include "host/dbfile.h"
#include "host/entities.h"

namespace {

// A drawing of the blocks B1 (record 40) and B2 (record 44), their begins, entities and ends given,
// each inserted in model space.
std::string drawingOf(const std::string& blocks)
{
    return dxfItemsText(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;9 $HANDSEED;5 60;0 ENDSEC;0 SECTION;2 TABLES;"
        "0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 4;"
        "0 BLOCK_RECORD;5 1F;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;"
        "0 BLOCK_RECORD;5 1B;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Paper_Space;"
        "0 BLOCK_RECORD;5 40;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 B1;"
        "0 BLOCK_RECORD;5 44;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 B2;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;"
        "0 BLOCK;5 20;330 1F;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 *Model_Space;70 0;10 0.0;20 0.0;30 0.0;"
        "3 *Model_Space;1 ;0 ENDBLK;5 21;330 1F;100 AcDbEntity;8 0;100 AcDbBlockEnd;"
        "0 BLOCK;5 1C;330 1B;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 *Paper_Space;70 0;10 0.0;20 0.0;30 0.0;"
        "3 *Paper_Space;1 ;0 ENDBLK;5 1D;330 1B;100 AcDbEntity;8 0;100 AcDbBlockEnd;" +
        blocks +
        "0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 INSERT;5 50;330 1F;100 AcDbEntity;8 0;100 AcDbBlockReference;2 B1;10 0.0;20 0.0;30 0.0;"
        "0 INSERT;5 51;330 1F;100 AcDbEntity;8 0;100 AcDbBlockReference;2 B2;10 5.0;20 0.0;30 0.0;"
        "0 ENDSEC;0 EOF");
}

// A begin of the name under the owner, its base point at x.
std::string begin(const std::string& handle, const std::string& owner, const std::string& name, int x = 0)
{
    return "0 BLOCK;5 " + handle + ";330 " + owner + ";100 AcDbEntity;8 0;100 AcDbBlockBegin;2 " + name +
           ";70 0;10 " + std::to_string(x) + ".0;20 0.0;30 0.0;3 " + name + ";1 ;";
}
std::string withoutOwner(std::string group)
{
    return group.erase(group.find(";330 "), group.find(';', group.find(";330 ") + 1) - group.find(";330 "));
}
std::string end(const std::string& handle, const std::string& owner)
{
    return "0 ENDBLK;5 " + handle + ";330 " + owner + ";100 AcDbEntity;8 0;100 AcDbBlockEnd;";
}
// A line or circle; owner "" names none.
std::string line(const std::string& owner)
{
    return "0 LINE;5 42;" + (owner.empty() ? "" : "330 " + owner + ";") +
           "100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;";
}
std::string circle(const std::string& owner)
{
    return "0 CIRCLE;5 46;" + (owner.empty() ? "" : "330 " + owner + ";") +
           "100 AcDbEntity;8 0;100 AcDbCircle;10 0.0;20 0.0;30 0.0;40 1.0;";
}

// The entities' types of the drawing's block of the name, with ',' between, and its base point's x.
std::string typesIn(AcDbDatabase& db, const ACHAR* name, double* pX = nullptr)
{
    AcDbBlockTable* pTable = nullptr;
    AcDbBlockTableRecord* pBlock = nullptr;
    std::string out;
    EXPECT_EQ(Acad::eOk, db.getBlockTable(pTable));
    if (pTable->getAt(name, pBlock, AcDb::kForRead) == Acad::eOk) {
        if (pX) *pX = pBlock->origin().x;
        AcDbBlockTableRecordIterator* it = nullptr;
        if (pBlock->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) {
                AcDbEntity* pEnt = nullptr;
                if (it->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
                out += (out.empty() ? "" : ",") + narrowText(pEnt->isA()->dxfName());
                pEnt->close();
            }
            delete it;
        }
        pBlock->close();
    }
    pTable->close();
    return out;
}

}  // namespace

// B1's begin names B2's record as its owner, its entities naming B1's record or none; a begin of a
// name no record has, under B2's record; an entity of B1 or B2 naming model space, paper space, the
// other block's record or begin, or nothing in the drawing; B1 begun twice (its second begin's base point
// elsewhere). Each block holds the entities the file put in it, the first begin's base point; the open says
// so once; the save begins each block once, under its record's name and owned by that record, and holds the
// same entities in each; read again, it opens without a word and saves the same, through the binary form too.
TEST(BlockBeginOwner, EachBlockKeepsItsEntitiesAndSavesUnderItsRecordsName)
{
    const std::string underB2 =
        "the begin of block \"B1\" at line 163 names the record of block \"B2\" as its owner; it is taken as "
        "block \"B1\"'s";
    const struct
    {
        const char* what;
        std::string blocks;
        std::string said;                 // the open's one line
        const char *b1, *b2, *gone;       // the entities of B1, B2 and a block Gone
        std::vector<std::string> begins;  // the blocks the save begins after the spaces
    } cases[] = {
        {"first begin under the second's record",
         begin("41", "44", "B1") + line("40") + end("43", "40") + begin("45", "44", "B2") + circle("44") +
             end("47", "44"),
         underB2,
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"its entities naming no owner",
         begin("41", "44", "B1") + line("") + end("43", "44") + begin("45", "44", "B2") + circle("") +
             end("47", "44"),
         underB2,
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"a begin of a name no record has",
         begin("41", "40", "B1") + line("40") + end("43", "40") + begin("45", "44", "Gone") + circle("44") +
             end("47", "44"),
         "the begin of block \"Gone\" at line 225 names the record of block \"B2\" as its owner; it is "
         "taken as block \"B2\"'s",
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        // Its entities naming no owner: they are the block's of the begin's name, made.
        {"a begin of a name no record has, under a record begun before",
         begin("41", "40", "B1") + end("43", "40") + begin("45", "44", "B2") + circle("") + end("47", "44") +
             begin("48", "44", "Gone") + line("") + end("49", "44"),
         "the begin of block \"Gone\" at line 257 names the record of block \"B2\" as its owner; it is "
         "taken as block \"Gone\"'s",
         "",
         "CIRCLE",
         "LINE",
         {"B1", "B2", "Gone"}},
        // A begin naming no owner: the save names its record, as the next read takes it.
        {"a begin naming no owner",
         begin("41", "40", "B1") + line("") + end("43", "40") + withoutOwner(begin("45", "44", "B2")) +
             circle("") + end("47", "44"),
         "",
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        // An entity between a begin and its end is the block's, whatever owner it names (ezdxf,
        // moving into a block an object it does not know, leaves it the owner it had).
        {"an entity naming model space",
         begin("41", "40", "B1") + line("1F") + end("43", "40") + begin("45", "44", "B2") + circle("44") +
             end("47", "44"),
         "object 42 (LINE): it stands in block \"B1\" but names 1F as its owner; it is kept in the block",
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"an entity naming paper space",
         begin("41", "40", "B1") + line("40") + end("43", "40") + begin("45", "44", "B2") + circle("1B") +
             end("47", "44"),
         "object 46 (CIRCLE): it stands in block \"B2\" but names 1B as its owner; it is kept in the block",
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"an entity naming another block's record",
         begin("41", "40", "B1") + line("44") + end("43", "40") + begin("45", "44", "B2") + circle("44") +
             end("47", "44"),
         "object 42 (LINE): it stands in block \"B1\" but names 44 as its owner; it is kept in the block",
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"an entity naming the other block's begin",
         begin("41", "40", "B1") + end("43", "40") + begin("45", "44", "B2") + circle("41") + end("47", "44"),
         "object 46 (CIRCLE): it stands in block \"B2\" but names 41 as its owner; it is kept in the block",
         "",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"an entity naming an owner not in the drawing",
         begin("41", "40", "B1") + line("99") + end("43", "40") + begin("45", "44", "B2") + circle("44") +
             end("47", "44"),
         "object 42 (LINE): it stands in block \"B1\" but names 99 as its owner; it is kept in the block",
         "LINE",
         "CIRCLE",
         "",
         {"B1", "B2"}},
        {"a block begun twice",
         begin("41", "40", "B1") + line("40") + end("43", "40") + begin("48", "40", "B1", 5) + circle("40") +
             end("49", "40") + begin("45", "44", "B2") + end("47", "44"),
         "block \"B1\" is begun again at line 225; that begin is left out, what follows it kept in the block",
         "LINE,CIRCLE",
         "",
         "",
         {"B1", "B2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawingOf(c.blocks), &report));
        std::string said;
        for (const std::wstring& line : report.damaged) said += narrowText(line) + "\n";
        EXPECT_EQ(c.said.empty() ? "" : c.said + "\n", said);
        double x = -1;
        EXPECT_EQ(c.b1, typesIn(db, L"B1", &x));
        EXPECT_EQ(0.0, x);
        EXPECT_EQ(c.b2, typesIn(db, L"B2"));
        EXPECT_EQ(c.gone, typesIn(db, L"Gone"));

        std::string dxf;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, dxf));
        const DxfLaidOut laid(dxf);
        std::vector<std::string> begins{"*Model_Space", "*Paper_Space"};
        begins.insert(begins.end(), c.begins.begin(), c.begins.end());
        EXPECT_EQ(begins, laid.begins);
        EXPECT_EQ(c.b1, laid.typesIn("B1"));
        EXPECT_EQ(c.b2, laid.typesIn("B2"));
        EXPECT_EQ(c.gone, laid.typesIn("Gone"));
        EXPECT_NE(laid.recordOf("B1"), laid.recordOf("B2"));
        for (const auto& block : laid.blocks)
            for (const DxfLaidOut::Entity& e : block.second)
                EXPECT_EQ(laid.recordOf(block.first), e.owner) << block.first << " " << e.type;
        for (const auto& third : laid.thirds) EXPECT_EQ(third.first, third.second);

        AcDbDatabase again(false, true), throughDwg(false, true);
        EXPECT_EQ(dxf, readAndSave(again, dxf, ZHostDrawing::kDxf));
        EXPECT_EQ(c.b1, typesIn(again, L"B1"));
        EXPECT_EQ(c.b2, typesIn(again, L"B2"));
        std::string dwg;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, dwg));
        EXPECT_EQ(dxf, readAndSave(throughDwg, dwg, ZHostDrawing::kDxf));
    }
}

// A begin that gives no name, or whose owner is a record without one (each a damaged file's), names
// no other block: it is the block of the record its owner names, with the entities after it, without
// a word of it, and so is it when its save is read, which saves the same.
TEST(BlockBeginOwner, ABeginOrRecordWithoutANameNamesNoOtherBlock)
{
    std::string nameless = begin("41", "40", "B1");
    for (const char* item : {"2 B1;", "3 B1;"}) nameless.erase(nameless.find(item), std::strlen(item));
    const std::string rest =
        line("") + end("43", "40") + begin("45", "44", "B2") + circle("") + end("47", "44");
    std::string unnamedRecord = drawingOf(begin("41", "40", "B1") + rest);
    const std::string marker = "AcDbBlockTableRecord\n  2\nB1\n";
    unnamedRecord.replace(unnamedRecord.find(marker), marker.size(), "AcDbBlockTableRecordX\n  2\nB1\n");
    const struct
    {
        const char* what;
        std::string text;
        const char* b1;  // what block B1 holds (none of the name where its record has none)
    } cases[] = {{"a begin without a name", drawingOf(nameless + rest), "LINE"},
                 {"a record without a name", unnamedRecord, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true), again(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, c.text, &report));
        for (const std::wstring& line : report.damaged)
            EXPECT_EQ(std::wstring::npos, line.find(L"names the record of block")) << narrowText(line);
        EXPECT_EQ(c.b1, typesIn(db, L"B1"));
        EXPECT_EQ("CIRCLE", typesIn(db, L"B2"));
        std::string dxf, back;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, dxf));
        ZHostDrawing::Report reportAgain;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&again, dxf, &reportAgain));
        for (const std::wstring& line : reportAgain.damaged) {
            EXPECT_EQ(std::wstring::npos, line.find(L"names the record of block")) << narrowText(line);
            EXPECT_EQ(std::wstring::npos, line.find(L"begun again")) << narrowText(line);
        }
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&again, ZHostDrawing::kDxf, back));
        EXPECT_EQ(dxf, back);
        EXPECT_EQ(c.b1, typesIn(again, L"B1"));
        EXPECT_EQ("CIRCLE", typesIn(again, L"B2"));
    }
}
