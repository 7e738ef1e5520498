// DXF gives an insert's block and a dimension's style by the record's name. A damaged file may give
// a handle (340) beside the name that names another object: the name decides, as other programs
// read it, and the handle stays an item of the record, saved as it was read.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DxfItemsText.h"
#include "host/dbfile.h"
#include "host/entities.h"
#include "host/filer.h"

namespace {

// A drawing of text style Standard (11), dimension styles Standard (27) and Big (28), blocks A (20)
// holding a line and B (23) holding a circle, and the entity given.
std::string drawingWith(const std::string& entity)
{
    const std::string record = "100 AcDbSymbolTableRecord;";
    auto block = [](const char* name, const char* handle, const char* begin, const char* end,
                    const std::string& entities) {
        return std::string("0 BLOCK;5 ") + begin + ";330 " + handle +
               ";100 AcDbEntity;8 0;100 AcDbBlockBegin;2 " + name + ";70 0;10 0.0;20 0.0;30 0.0;3 " + name +
               ";" + entities + "0 ENDBLK;5 " + end + ";330 " + handle +
               ";100 AcDbEntity;8 0;100 AcDbBlockEnd;";
    };
    return dxfItemsText(
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;9 $HANDSEED;5 100;0 ENDSEC;0 SECTION;2 TABLES;"
        "0 TABLE;2 STYLE;5 3;330 0;100 AcDbSymbolTable;70 1;0 STYLE;5 11;330 3;" +
        record +
        "100 AcDbTextStyleTableRecord;2 Standard;70 0;40 0.0;41 1.0;50 0.0;71 0;42 2.5;3 txt;0 ENDTAB;"
        "0 TABLE;2 DIMSTYLE;5 A;330 0;100 AcDbSymbolTable;70 2;100 AcDbDimStyleTable;71 0;"
        "0 DIMSTYLE;105 27;330 A;" +
        record + "100 AcDbDimStyleTableRecord;2 Standard;70 0;0 DIMSTYLE;105 28;330 A;" + record +
        "100 AcDbDimStyleTableRecord;2 Big;70 0;0 ENDTAB;"
        "0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 4;"
        "0 BLOCK_RECORD;5 1F;330 1;" +
        record + "100 AcDbBlockTableRecord;2 *Model_Space;0 BLOCK_RECORD;5 1B;330 1;" + record +
        "100 AcDbBlockTableRecord;2 *Paper_Space;0 BLOCK_RECORD;5 20;330 1;" + record +
        "100 AcDbBlockTableRecord;2 A;0 BLOCK_RECORD;5 23;330 1;" + record +
        "100 AcDbBlockTableRecord;2 B;0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;" +
        block("*Model_Space", "1F", "1C", "1D", "") + block("*Paper_Space", "1B", "1E", "2F", "") +
        block(
            "A", "20", "21", "22",
            "0 LINE;5 30;330 20;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;") +
        block("B", "23", "24", "25",
              "0 CIRCLE;5 31;330 23;100 AcDbEntity;8 0;100 AcDbCircle;10 0.0;20 0.0;30 0.0;40 2.0;") +
        "0 ENDSEC;0 SECTION;2 ENTITIES;0 " + entity + ";0 ENDSEC;0 EOF");
}

// The items of the entity of the handle in DXF text.
std::vector<std::pair<int, std::string>> recordOf(const std::string& dxf, const std::string& handle)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    std::vector<std::pair<int, std::string>> out;
    size_t start = 0;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) start = i;
        if (item.code == 5 && item.value == handle && i == start + 1) {
            for (size_t k = i + 1; k < f.itemCount() && f.item(k).code != 0; ++k)
                out.emplace_back(f.item(k).code, std::string(f.item(k).value));
            break;
        }
    }
    return out;
}

std::vector<std::string> valuesOf(const std::vector<std::pair<int, std::string>>& record, int code)
{
    std::vector<std::string> out;
    for (const auto& item : record)
        if (item.first == code) out.push_back(item.second);
    return out;
}

// The record an entity names: an insert's block, a dimension's style.
AcDbObjectId namedBy(AcDbObjectId entityId)
{
    AcDbEntity* pEntity = nullptr;
    if (acdbOpenObject(pEntity, entityId) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId id;
    if (const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEntity)) id = pRef->blockTableRecord();
    if (const AcDbDimension* pDim = AcDbDimension::cast(pEntity)) id = pDim->dimensionStyle();
    pEntity->close();
    return id;
}

}  // namespace

// The record of the name, whatever the handle beside it names (a block, a text style); a name no
// record has is reported and kept. The save names what the file named, with the handle after the
// entity's fields as read, and a save of the drawing it opens into is the same. Without a name, the
// handle gives the record, which a save names by the handle again, whatever its kind.
TEST(NamedReference, NameGivesTheRecordAndAHandleBesideItIsKeptAsRead)
{
    const std::string insert = "INSERT;5 40;330 1F;100 AcDbEntity;8 0;100 AcDbBlockReference;";
    const struct
    {
        const char* what;
        std::string entity;
        Adesk::UInt64 record;  // the handle of the record taken, or none
        int nameCode;
        const char* name;     // the name saved
        const char* handle;   // the handle beside it
        const wchar_t* said;  // the report, or none
    } cases[] = {
        {"an insert of A beside block B's handle", insert + "2 A;340 23;10 5.0;20 5.0;30 0.0", 0x20, 2, "A",
         "23", nullptr},
        {"an insert of no block beside a text style's handle",
         insert + "2 NOSUCH;340 11;10 5.0;20 5.0;30 0.0", 0, 2, "NOSUCH", "11",
         L"object 40 (INSERT): it names block \"NOSUCH\", which the drawing does not have; it draws nothing; "
         L"it is kept as read"},
        {"an insert of no name but a text style's handle", insert + "340 11;10 5.0;20 5.0;30 0.0", 0x11, 2,
         "", "11",
         L"object 40 (INSERT): it names object 11 as its block, which is no block; it draws nothing; it is "
         L"kept "
         L"as read"},
        {"a dimension of style Big beside style Standard's handle",
         "DIMENSION;5 40;330 1F;100 AcDbEntity;8 0;100 AcDbDimension;2 *D1;10 0.0;20 5.0;30 0.0;"
         "11 5.0;21 5.5;31 0.0;70 33;3 Big;340 27;100 AcDbAlignedDimension;13 0.0;23 0.0;33 0.0;"
         "14 10.0;24 0.0;34 0.0",
         0x28, 3, "Big", "27", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = drawingWith(c.entity);
        std::string saved[2];
        for (int round = 0; round < 2; ++round) {
            AcDbDatabase db(false, true);
            ZHostDrawing::Report report;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, round == 0 ? text : saved[0], &report));
            EXPECT_EQ(c.said ? std::vector<std::wstring>{c.said} : std::vector<std::wstring>(),
                      report.damaged);
            const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
            ASSERT_EQ(1u, ids.size());
            AcDbObjectId record;
            if (c.record) {
                ASSERT_EQ(Acad::eOk, db.getAcDbObjectId(record, false, AcDbHandle(c.record)));
            }
            EXPECT_EQ(record, namedBy(ids[0]));
            std::wstring why;
            ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, saved[round], &why));
            const auto items = recordOf(saved[round], "40");
            EXPECT_EQ(std::vector<std::string>{c.name}, valuesOf(items, c.nameCode));
            EXPECT_EQ(std::vector<std::string>{c.handle}, valuesOf(items, 340));
        }
        EXPECT_EQ(saved[0], saved[1]);
    }
}
