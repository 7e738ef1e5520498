// Comments (group 999) may stand anywhere in DXF text, and other programs begin their files with one
// naming the library that wrote them. Wherever they stand, the drawing opens as it does without them:
// the same objects, no damage, and a save that holds none of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/dbfile.h"

namespace {

// Items as "code value".
using Items = std::vector<std::string>;

// A drawing of R2000 in ANSI_1251 (a layer named in the page's bytes) through every section: a class
// row, tables, a block with a line, entities (one with an application's group, an insert, one of an
// application the stand-in does not know), dictionaries and a section the stand-in keeps whole.
const Items& body()
{
    // One object a row.
    // clang-format off
    static const Items items = {
        "0 SECTION", "2 HEADER", "9 $ACADVER", "1 AC1015", "9 $DWGCODEPAGE", "3 ANSI_1251", "9 $INSUNITS",
            "70 4", "9 $HANDSEED", "5 60",
        "0 ENDSEC",
        "0 SECTION", "2 CLASSES",
        "0 CLASS", "1 ZOLT_SHAPE", "2 ZoltShape", "3 TestApp", "90 0", "91 1", "280 0", "281 1",
        "0 ENDSEC",
        "0 SECTION", "2 TABLES",
        "0 TABLE", "2 LTYPE", "5 2", "330 0", "100 AcDbSymbolTable", "70 1",
        "0 LTYPE", "5 14", "330 2", "100 AcDbSymbolTableRecord", "100 AcDbLinetypeTableRecord",
            "2 Continuous", "70 0", "3 Solid", "72 65", "73 0", "40 0.0",
        "0 ENDTAB",
        "0 TABLE", "2 LAYER", "5 1", "330 0", "100 AcDbSymbolTable", "70 2",
        "0 LAYER", "5 10", "330 1", "100 AcDbSymbolTableRecord", "100 AcDbLayerTableRecord", "2 0", "70 0",
            "62 7", "6 Continuous",
        "0 LAYER", "5 11", "330 1", "100 AcDbSymbolTableRecord", "100 AcDbLayerTableRecord",
            "2 \xD1\xF2\xE5\xED\xFB", "70 0", "62 3", "6 Continuous",
        "0 ENDTAB",
        "0 TABLE", "2 BLOCK_RECORD", "5 9", "330 0", "100 AcDbSymbolTable", "70 3",
        "0 BLOCK_RECORD", "5 17", "330 9", "100 AcDbSymbolTableRecord", "100 AcDbBlockTableRecord",
            "2 *Model_Space",
        "0 BLOCK_RECORD", "5 1B", "330 9", "100 AcDbSymbolTableRecord", "100 AcDbBlockTableRecord",
            "2 *Paper_Space",
        "0 BLOCK_RECORD", "5 20", "330 9", "100 AcDbSymbolTableRecord", "100 AcDbBlockTableRecord", "2 Door",
        "0 ENDTAB",
        "0 ENDSEC",
        "0 SECTION", "2 BLOCKS",
        "0 BLOCK", "5 18", "330 17", "100 AcDbEntity", "8 0", "100 AcDbBlockBegin", "2 *Model_Space", "70 0",
            "10 0.0", "20 0.0", "30 0.0",
        "0 ENDBLK", "5 19", "330 17", "100 AcDbEntity", "8 0", "100 AcDbBlockEnd",
        "0 BLOCK", "5 1C", "330 1B", "100 AcDbEntity", "8 0", "100 AcDbBlockBegin", "2 *Paper_Space", "70 0",
            "10 0.0", "20 0.0", "30 0.0",
        "0 ENDBLK", "5 1D", "330 1B", "100 AcDbEntity", "8 0", "100 AcDbBlockEnd",
        "0 BLOCK", "5 21", "330 20", "100 AcDbEntity", "8 0", "100 AcDbBlockBegin", "2 Door", "70 0",
            "10 1.0", "20 2.0", "30 0.0",
        "0 LINE", "5 22", "330 20", "100 AcDbEntity", "8 0", "100 AcDbLine", "10 0.0", "20 0.0", "30 0.0",
            "11 1.0", "21 0.0", "31 0.0",
        "0 ENDBLK", "5 23", "330 20", "100 AcDbEntity", "8 0", "100 AcDbBlockEnd",
        "0 ENDSEC",
        "0 SECTION", "2 ENTITIES",
        "0 LINE", "5 30", "102 {ACAD_REACTORS", "330 C", "102 }", "330 17", "100 AcDbEntity",
            "8 \xD1\xF2\xE5\xED\xFB", "62 1", "100 AcDbLine", "10 1.0", "20 2.0", "30 0.0", "11 4.0",
            "21 6.0", "31 0.0",
        "0 INSERT", "5 31", "330 17", "100 AcDbEntity", "8 0", "100 AcDbBlockReference", "2 Door", "10 10.0",
            "20 10.0", "30 0.0", "50 30.0",
        "0 ZOLT_SHAPE", "5 32", "330 17", "100 AcDbEntity", "8 0", "100 ZoltShape", "40 12.5", "1 keep me",
        "0 ENDSEC",
        "0 SECTION", "2 OBJECTS",
        "0 DICTIONARY", "5 C", "330 0", "100 AcDbDictionary", "281 1", "3 ACAD_GROUP", "350 D",
        "0 DICTIONARY", "5 D", "330 C", "100 AcDbDictionary", "281 1",
        "0 ENDSEC",
        "0 SECTION", "2 THUMBNAILIMAGE", "90 3", "310 010203",
        "0 ENDSEC",
        "0 EOF",
    };
    // clang-format on
    return items;
}

// Where comments stand: before item `first` and every `every` items after it.
struct Where
{
    size_t first, every;
};
constexpr Where kNowhere = {size_t(-1), 1};

// The drawing's text with its line ends, and `comments` (text of the same line ends) where given.
std::string textOf(const Items& items, const std::string& eol, const std::string& comments = std::string(),
                   Where where = kNowhere)
{
    std::string text;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k >= where.first && (k - where.first) % where.every == 0) text += comments;
        const size_t space = items[k].find(' ');
        text += std::string(space < 3 ? 3 - space : 0, ' ') + items[k].substr(0, space) + eol +
                items[k].substr(space + 1) + eol;
    }
    return text;
}

// What an open gives: the refusal, the damage, the model space's size and the DXF save.
struct Opened
{
    Acad::ErrorStatus es = Acad::eOk;
    std::wstring refused, notSaved;
    std::vector<std::wstring> damaged;
    size_t nModel = 0;
    std::string saved;
};

Opened open(const std::string& text)
{
    Opened o;
    AcDbDatabase db(false, true);
    ZHostDrawing::Report report;
    o.es = ZHostDrawing::readFromBytes(&db, text, &report);
    o.refused = report.refused;
    o.notSaved = report.notSaved;
    o.damaged = report.damaged;
    o.nModel = ZHostDrawing::modelSpace(&db).size();
    if (o.es == Acad::eOk) {
        EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, o.saved));
    }
    return o;
}

std::string narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

void expectSame(const Opened& expected, const Opened& o)
{
    EXPECT_EQ(expected.es, o.es) << narrow(o.refused);
    EXPECT_EQ(expected.damaged, o.damaged) << (o.damaged.empty() ? "" : narrow(o.damaged[0]));
    EXPECT_EQ(expected.notSaved, o.notSaved);
    EXPECT_EQ(expected.nModel, o.nModel);
    EXPECT_TRUE(expected.saved == o.saved);
}

// The drawing alone opens whole: what the cases are compared with.
Opened baseline(const Items& items, const std::string& eol)
{
    const Opened o = open(textOf(items, eol));
    EXPECT_EQ(Acad::eOk, o.es) << narrow(o.refused);
    EXPECT_TRUE(o.damaged.empty()) << (o.damaged.empty() ? "" : narrow(o.damaged[0]));
    EXPECT_LE(3u, o.nModel);
    // The layer's name was read from the header's code page.
    EXPECT_NE(std::string::npos, o.saved.find("\n\xD0\xA1\xD1\x82\xD0\xB5\xD0\xBD\xD1\x8B\n"));
    return o;
}

TEST(DxfComment, HeadsBeforeTheFirstSectionArePassedOver)
{
    const struct
    {
        const char* what;
        const char* eol;
        std::string head;
    } cases[] = {
        {"libdxfrw's", "\n", "999\ndxfrw 0.6.3\n"},
        {"dxflib's", "\n", "999\ndxflib 2.5.0.0\n"},
        {"pstoedit's", "\n", "999\nDXF generated from drawing.ps by pstoedit version: 3.78\n"},
        {"several", "\n", "999\none\n999\ntwo\n  999\nthree\n"},
        {"CR LF", "\r\n", "999\r\ndxfrw 0.6.3\r\n"},
        {"several, CR LF", "\r\n", "999\r\none\r\n999\r\n\r\n999\r\nthree\r\n"},
        {"an empty value", "\n", "999\n\n"},
        {"a value of spaces", "\n", "999\n   \n"},
    };
    for (const char* eol : {"\n", "\r\n"}) {
        const Opened expected = baseline(body(), eol);
        for (const auto& c : cases) {
            if (std::string(c.eol) != eol) continue;
            SCOPED_TRACE(c.what);
            expectSame(expected, open(c.head + textOf(body(), eol)));
        }
    }
}

// Before every item in turn (between sections, between objects, between an object's items: in its
// head, in an application's group, between a point's x and y, between a dictionary's name and its
// entry, in the header between a variable and its value, in a section kept whole), and before every
// item at once.
TEST(DxfComment, CommentsArePassedOverWhereverTheyStand)
{
    const struct
    {
        const char* what;
        const char* eol;
        std::string comments;
    } cases[] = {
        {"one", "\n", "999\na note\n"},
        {"several", "\n", "999\none\n999\n\n999\nthree\n"},
        {"an empty one", "\n", "999\n\n"},
        {"one, CR LF", "\r\n", "999\r\na note\r\n"},
    };
    for (const char* eol : {"\n", "\r\n"}) {
        const Opened expected = baseline(body(), eol);
        for (const auto& c : cases) {
            if (std::string(c.eol) != eol) continue;
            for (size_t at = 0; at < body().size(); ++at) {
                SCOPED_TRACE(std::string(c.what) + " before item " + std::to_string(at) + " (" + body()[at] +
                             ")");
                expectSame(expected, open(textOf(body(), eol, c.comments, Where{at, body().size()})));
            }
            SCOPED_TRACE(std::string(c.what) + " before every item");
            expectSame(expected, open(textOf(body(), eol, c.comments, Where{0, 1})));
        }
    }
}

// Text of several megabytes is split a window at a time: comments in every window, and one in the
// last window alone, are passed over as in a small drawing.
TEST(DxfComment, CommentsOfALargeDrawingArePassedOverInEveryWindow)
{
    Items items = body();
    Items lines;
    for (int n = 0; n < 48000; ++n) {
        const std::string x = std::to_string(n);
        char handle[16];
        std::snprintf(handle, sizeof handle, "%X", 0x100 + n);
        lines.insert(lines.end(),
                     {"0 LINE", std::string("5 ") + handle, "330 17", "100 AcDbEntity", "8 0", "100 AcDbLine",
                      "10 " + x, "20 0.25", "30 0.0", "11 " + x, "21 10.5", "31 0.0"});
    }
    items.insert(std::find(items.begin(), items.end(), "0 ZOLT_SHAPE"), lines.begin(), lines.end());
    *std::find(items.begin(), items.end(), "5 60") = "5 FFFFF";  // the handle seed
    const Opened expected = baseline(items, "\n");
    EXPECT_EQ(48003u, expected.nModel);
    for (Where where : {Where{1, 997}, Where{items.size() - 20, items.size()}}) {
        SCOPED_TRACE("from item " + std::to_string(where.first) + " every " + std::to_string(where.every));
        const std::string text = textOf(items, "\n", "999\na note\n", where);
        ASSERT_GT(text.size(), size_t(5) << 20);
        expectSame(expected, open(text));
    }
}

}  // namespace
