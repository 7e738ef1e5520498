// A drawing whose handle seed stands at the top of the handles' range (or past it): what the open and
// the save make takes handles in range that nothing else has, and the save's seed lies above every
// handle it writes, so that the next program to give a handle from it gives a free one.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DrawingBytes.h"
#include "DxfItemsText.h"
#include "host/dbfile.h"
#include "host/filer.h"

namespace {

const unsigned long long kLargest = 1ull << 62;  // the largest handle the stand-in reads

// Every handle the DXF gives an object or a block's begin or end (5, a dimension style's 105), and its
// $HANDSEED; a handle given twice fails the test.
std::set<unsigned long long> handlesOf(const std::string& dxf, unsigned long long& seed)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    std::set<unsigned long long> out;
    seed = 0;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const int code = f.item(i).code;
        const std::string value(f.item(i).value);
        if (code == 9 && value == "$HANDSEED" && i + 1 < f.itemCount()) {
            seed = std::stoull(std::string(f.item(++i).value), nullptr, 16);
            continue;
        }
        if (code == 5 || code == 105) {
            EXPECT_TRUE(out.insert(std::stoull(value, nullptr, 16)).second) << value;
        }
    }
    return out;
}

}  // namespace

// A line of handle 40 under the seeds 3FFFFFFFFFFFFFFF, 4000000000000000 (the largest handle) and
// 7FFFFFFFFFFFFFFF (past it); with a block whose begin and end have handles the open's records take
// once the largest is taken; and a view record without a table of its kind, which the save makes.
// Each save's handles are in range and unique (its seed's aside), its seed above them, and the line
// keeps its handle; read again, it opens without a word and saves the same, through the binary form
// too.
TEST(HandleSeed, SeedsAtTheTopOfTheRangeSaveASeedAboveEveryHandle)
{
    const std::string line =
        "0 LINE;5 40;100 AcDbEntity;8 0;100 AcDbLine;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;";
    const std::string block =
        "0 SECTION;2 BLOCKS;0 BLOCK;5 2;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 Box;70 0;10 0.0;20 0.0;"
        "30 0.0;3 Box;1 ;0 ENDBLK;5 3;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;";
    const std::string view =
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;5 20;330 0;100 AcDbSymbolTable;70 1;"
        "0 VIEW;5 21;330 20;100 AcDbSymbolTableRecord;100 AcDbViewTableRecord;2 Plan;"
        "70 0;40 25.0;10 20.0;20 12.5;41 40.0;0 ENDTAB;0 ENDSEC;";
    const struct
    {
        const char* seed;
        std::string sections;
    } cases[] = {{"3FFFFFFFFFFFFFFF", ""},    {"4000000000000000", ""},   {"7FFFFFFFFFFFFFFF", ""},
                 {"3FFFFFFFFFFFFFFF", block}, {"7FFFFFFFFFFFFFFF", view}, {"3FFFFFFFFFFFFFFF", view}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seed) + (c.sections.empty() ? "" : " " + c.sections.substr(0, 40)));
        const std::string text =
            dxfItemsText("0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;9 $HANDSEED;5 " + std::string(c.seed) +
                         ";0 ENDSEC;" + c.sections + "0 SECTION;2 ENTITIES;" + line + "0 ENDSEC;0 EOF");
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, text, &report));
        std::string dxf;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, dxf));
        unsigned long long seed = 0;
        const std::set<unsigned long long> handles = handlesOf(dxf, seed);
        ASSERT_FALSE(handles.empty());
        EXPECT_EQ(1u, handles.count(0x40));
        EXPECT_GE(*handles.begin(), 1u);
        EXPECT_LE(*handles.rbegin(), kLargest);
        EXPECT_GT(seed, *handles.rbegin());

        AcDbDatabase again(false, true), throughDwg(false, true);
        EXPECT_EQ(dxf, readAndSave(again, dxf, ZHostDrawing::kDxf));
        std::string dwg;
        ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDwg, dwg));
        EXPECT_EQ(dxf, readAndSave(throughDwg, dwg, ZHostDrawing::kDxf));
    }
}
