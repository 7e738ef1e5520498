// Hatches as drawing files give them: the lines of the pattern definition a file holds, and the
// island style with which the fill and the lines go through nested loops. Each is drawn as the file
// says and saved as read, in either form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DxfItemsText.h"
#include "host/dbfile.h"
#include "host/gi.h"
#include "host/hatch.h"

namespace {

// A square polyline path from (lo, lo) to (hi, hi) of the path flags (2, the polyline bit, added).
std::string squarePath(double lo, double hi, int flags = 0)
{
    const std::string a = std::to_string(lo), b = std::to_string(hi);
    return "92 " + std::to_string(flags | 2) + ";72 0;73 1;93 4;10 " + a + ";20 " + a + ";10 " + b + ";20 " +
           a + ";10 " + b + ";20 " + b + ";10 " + a + ";20 " + b + ";97 0;";
}

// A drawing of one hatch of the name and solid flag, its loops (as many as nLoops) and the items of
// its pattern that follow them.
std::string hatchDrawing(const std::string& name, bool solid, int nLoops, const std::string& loops,
                         const std::string& pattern)
{
    return dxfItemsText(
        "0 SECTION;2 ENTITIES;0 HATCH;5 30;100 AcDbEntity;8 0;62 3;100 AcDbHatch;10 0;20 0;30 0;"
        "210 0;220 0;230 1;2 " +
        name + ";70 " + (solid ? "1" : "0") + ";71 0;91 " + std::to_string(nLoops) + ";" + loops + pattern +
        "0 ENDSEC;0 EOF");
}

// The drawing read from bytes, with what its open said, and its one hatch (unless bOne is false:
// then any hatch by its handle): its pattern lines, and what it draws.
struct ReadHatch
{
    explicit ReadHatch(const std::string& bytes, bool bOne = true)
    {
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, bytes, &report)) << narrowText(report.refused);
        if (!bOne) return;
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
        AcDbHatch* pHatch = nullptr;
        if (ids.size() != 1 || acdbOpenObject(pHatch, ids.front(), AcDb::kForRead) != Acad::eOk) {
            ADD_FAILURE() << "no hatch";
            return;
        }
        nPatternLines = pHatch->numPatternLines();
        pHatch->close();
    }
    // The hatch of the handle, or the first of model space; null, a failure, where there is none.
    AcDbHatch* open(Adesk::UInt64 handle)
    {
        AcDbObjectId id;
        if (handle)
            db.getAcDbObjectId(id, false, AcDbHandle(handle));
        else if (!ZHostDrawing::modelSpace(&db).empty())
            id = ZHostDrawing::modelSpace(&db).front();
        AcDbHatch* pHatch = nullptr;
        if (id.isNull() || acdbOpenObject(pHatch, id, AcDb::kForRead) != Acad::eOk)
            ADD_FAILURE() << "no hatch";
        return pHatch;
    }
    int patternLinesOf(Adesk::UInt64 handle)
    {
        AcDbHatch* pHatch = open(handle);
        if (!pHatch) return -1;
        const int n = pHatch->numPatternLines();
        pHatch->close();
        return n;
    }
    HostGiRecording drawn(Adesk::UInt64 handle = 0)
    {
        HostGiRecording rec;
        AcDbHatch* pHatch = open(handle);
        if (!pHatch) return rec;
        HostWorldDraw wd(&rec);
        pHatch->worldDraw(&wd);
        pHatch->close();
        return rec;
    }
    std::string said() const
    {
        std::string out;
        for (const std::wstring& line : report.damaged) out += narrowText(line) + "\n";
        return out;
    }
    std::string saved(ZHostDrawing::Form form)
    {
        std::string bytes;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, form, bytes));
        return bytes;
    }
    AcDbDatabase db{false, true};
    ZHostDrawing::Report report;
    int nPatternLines = 0;
};

struct Piece
{
    double x0, y0, x1, y1;  // a dot: the same point twice
};

// The pieces of pattern drawn: the polylines of one or two points (a loop is drawn closed).
std::vector<Piece> patternPieces(const HostGiRecording& rec)
{
    std::vector<Piece> out;
    for (const HostGiPrimitive& p : rec.primitives())
        if (p.kind == HostGiPrimitive::kPolyline && (p.points.size() == 1 || p.points.size() == 2))
            out.push_back({p.points.front().x, p.points.front().y, p.points.back().x, p.points.back().y});
    return out;
}

// Whether the pieces are those expected, in any order and either way round.
void expectPieces(std::vector<Piece> expected, const std::vector<Piece>& drawn, double tol)
{
    auto same = [tol](const Piece& a, const Piece& b) {
        auto near = [tol](double p, double q) { return std::fabs(p - q) <= tol; };
        return (near(a.x0, b.x0) && near(a.y0, b.y0) && near(a.x1, b.x1) && near(a.y1, b.y1)) ||
               (near(a.x0, b.x1) && near(a.y0, b.y1) && near(a.x1, b.x0) && near(a.y1, b.y0));
    };
    EXPECT_EQ(expected.size(), drawn.size());
    for (const Piece& d : drawn) {
        const auto at =
            std::find_if(expected.begin(), expected.end(), [&](const Piece& e) { return same(e, d); });
        if (at == expected.end()) {
            ADD_FAILURE() << "a piece not expected: " << d.x0 << "," << d.y0 << " to " << d.x1 << "," << d.y1;
            continue;
        }
        expected.erase(at);
    }
    for (const Piece& e : expected)
        ADD_FAILURE() << "a piece not drawn: " << e.x0 << "," << e.y0 << " to " << e.x1 << "," << e.y1;
}

// How many times the fill covers the point, as the pictures fill a shell: each face with the holes
// that follow it by the even-odd rule, the faces each on their own.
int fillsAt(const HostGiRecording& rec, double x, double y)
{
    int n = 0;
    for (const HostGiPrimitive& p : rec.primitives()) {
        if (p.kind != HostGiPrimitive::kShell) continue;
        bool inFace = false;
        for (size_t i = 0; i < p.faces.size();) {
            const Adesk::Int32 count = p.faces[i++];
            if (count > 0) {
                n += inFace;
                inFace = false;
            }
            const size_t m = size_t(std::abs(count));
            for (size_t k = 0; k < m && i + k < p.faces.size(); ++k) {
                const AcGePoint3d& a = p.points[size_t(p.faces[i + k])];
                const AcGePoint3d& b = p.points[size_t(p.faces[i + (k + 1) % m])];
                if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                    inFace = !inFace;
            }
            i += m;
        }
        n += inFace;
    }
    return n;
}

std::string numberText(double v)
{
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

// The items of the codes in the DXF text (of its hatch record where it has one), as "code value;"
// in file order, each value as a number.
std::string hatchItems(const std::string& dxf, const std::vector<int>& codes)
{
    HostDxfFiler f;
    EXPECT_TRUE(f.setText(dxf));
    std::string out;
    bool inHatch = dxf.find("HATCH") == std::string::npos;
    for (size_t i = 0; i < f.itemCount(); ++i) {
        const HostDxfFiler::Item item = f.item(i);
        if (item.code == 0) inHatch = item.value == "HATCH";
        if (inHatch && std::find(codes.begin(), codes.end(), item.code) != codes.end())
            out += std::to_string(item.code) + " " + numberText(std::stod(std::string(item.value))) + ";";
    }
    return out;
}

// ANSI31 as ezdxf writes it after the loops: its style, pattern type, angle, scale, double flag and
// definition (45 degrees, 3.175 apart), and no seed points.
const char kAnsi31[] =
    "75 1;76 1;52 0.0;41 1.0;77 0;78 1;53 45.0;43 0.0;44 0.0;45 -2.2450640303;46 2.2450640303;"
    "79 0;98 0;";

}  // namespace

// A pattern hatch read with its definition is drawn with the lines of that definition, as ezdxf's
// drawing add-on draws them (the pieces below are its own, rounded): ANSI31 across a square of 20,
// a dashed line whose next line is offset along it too (the dashes move with it), and dots along
// vertical lines (a dot where the pattern starts, none where it ends). The hatch saves as read,
// and so does that save read again, in either form.
TEST(HostHatchAsRead, PatternDefinitionIsDrawnAsEzdxfDrawsIt)
{
    const struct
    {
        const char* what;
        std::string name, loop, pattern;
        std::vector<Piece> pieces;
    } cases[] = {
        {"ANSI31",
         "ANSI31",
         squarePath(0, 20, 1),
         kAnsi31,
         {{17.961, 0, 20, 2.039},
          {13.47, 0, 20, 6.53},
          {8.98, 0, 20, 11.02},
          {4.49, 0, 20, 15.51},
          {0, 0, 20, 20},
          {0, 4.49, 15.51, 20},
          {0, 8.98, 11.02, 20},
          {0, 13.47, 6.53, 20},
          {0, 17.961, 2.039, 20}}},
        {"dashes",
         "DASHY",
         "92 3;72 0;73 1;93 4;10 0;20 1;10 10;20 1;10 10;20 9;10 0;20 9;97 0;",
         "75 1;76 1;52 0.0;41 1.0;77 0;78 1;53 0.0;43 0.5;44 0.0;45 1.0;46 4.0;79 2;49 2;49 -1;98 0;",
         {{0, 4, 0.5, 4},
          {1.5, 4, 3.5, 4},
          {4.5, 4, 6.5, 4},
          {7.5, 4, 9.5, 4},
          {0, 8, 1.5, 8},
          {2.5, 8, 4.5, 8},
          {5.5, 8, 7.5, 8},
          {8.5, 8, 10, 8}}},
        {"dots",
         "DOTTY",
         "92 3;72 0;73 1;93 4;10 20;20 0;10 30;20 0;10 30;20 5;10 20;20 5;97 0;",
         "75 1;76 1;52 0.0;41 1.0;77 0;78 1;53 90.0;43 20.5;44 0.0;45 -3.0;46 0.0;79 2;49 0;49 -2.5;98 0;",
         {{29.5, 0, 29.5, 0},
          {29.5, 2.5, 29.5, 2.5},
          {26.5, 0, 26.5, 0},
          {26.5, 2.5, 26.5, 2.5},
          {23.5, 0, 23.5, 0},
          {23.5, 2.5, 23.5, 2.5},
          {20.5, 0, 20.5, 0},
          {20.5, 2.5, 20.5, 2.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadHatch h(hatchDrawing(c.name, false, 1, c.loop, c.pattern));
        EXPECT_EQ("", h.said());
        const HostGiRecording drawn = h.drawn();
        expectPieces(c.pieces, patternPieces(drawn), 1e-3);
        EXPECT_EQ(0, drawn.count(HostGiPrimitive::kShell));

        // Saved as read: the style and the definition's items in the order read, and the same save
        // again from that save and through the binary form; each draws the same pieces.
        const std::string dxf = h.saved(ZHostDrawing::kDxf);
        const std::vector<int> codes = {75, 78, 53, 43, 44, 45, 46, 79, 49};
        EXPECT_EQ(hatchItems(dxfItemsText(c.pattern), codes), hatchItems(dxf, codes));
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            ReadHatch again(h.saved(form));
            EXPECT_EQ("", again.said());
            EXPECT_EQ(dxf, again.saved(ZHostDrawing::kDxf));
            expectPieces(c.pieces, patternPieces(again.drawn()), 1e-3);
        }
    }
}

// A pattern of a huge area at a tiny spacing is drawn up to a bound of segments, a pattern of gaps
// only as far as a bound of steps goes, and loops nested so deep that telling which lie within
// which takes too long are told up to a bound of steps too; the open says so, and the hatch is kept
// as read. A hatch without a definition draws no pattern lines, as before.
TEST(HostHatchAsRead, PatternsAndIslandsPastTheirBoundsAreCutWithAWord)
{
    // 9000 squares each within the next, of the outer style: about 9000 squared steps to tell.
    std::string nested;
    const int nNested = 9000;
    for (int i = 0; i < nNested; ++i) nested += squarePath(i, 2 * nNested - i, 1);
    const struct
    {
        const char* what;
        std::string drawing, said;
        int nLines;
    } cases[] = {
        {"lines 0.0001 apart across 1000",
         hatchDrawing("DENSE", false, 1, squarePath(0, 1000, 1),
                      "75 0;76 2;52 0.0;41 1.0;77 0;78 1;53 0.0;43 0.0;44 0.0;45 0.0;46 0.0001;79 0;98 0;"),
         "object 30 (HATCH): its pattern draws more than the 1000000 segments the drawing's hatch patterns "
         "share: it is drawn up to 1000000 of them; it is kept as read\n",
         1000000},
        {"gaps of 0.0001 on lines 0.01 apart across 100",
         hatchDrawing("GAPS", false, 1, squarePath(0, 100, 1),
                      "76 2;52 0.0;41 1.0;78 1;53 0.0;43 0.0;44 0.0;45 0.0;46 0.01;79 1;49 -0.0001;98 0;"),
         "object 30 (HATCH): its pattern takes more than the 64000000 steps the drawing's hatch patterns "
         "share to work out: it is drawn as far as they go; it is kept as read\n",
         0},
        {"9000 nested squares", hatchDrawing("SOLID", true, nNested, nested, "75 1;76 1;98 0;"),
         "object 30 (HATCH): its loops take more than 67108864 steps to tell which lie within which: those "
         "not "
         "told are filled as lying within none; it is kept as read\n",
         0},
        {"no definition",
         hatchDrawing("ANSI31", false, 1, squarePath(0, 20, 1), "75 1;76 1;52 0.0;41 1.0;98 0;"), "", 0},
    };
    const std::vector<int> codes = {75, 78, 53, 43, 44, 45, 46, 79, 49};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadHatch h(c.drawing);
        EXPECT_EQ(c.said, h.said());
        EXPECT_EQ(c.nLines, h.nPatternLines);
        EXPECT_EQ(hatchItems(c.drawing, codes), hatchItems(h.saved(ZHostDrawing::kDxf), codes));
    }
}

// The hatches of a drawing share the bound of their pattern lines, wherever they stand: eight strips
// of ANSI31, 1e15 long and 1 high, each past the bound alone, draw a million lines together, all
// of the first; a block's hatch and one of model space, of 600,000 lines each, draw them all and
// 400,000, and a hatch read after them none. The open names the hatch where the bound ran out
// once, with those after it; each hatch is drawn by its loops and saved with its definition.
TEST(HostHatchAsRead, HatchesOfADrawingShareTheBoundOfTheirPatternLines)
{
    // A hatch of one loop, its style and pattern given by the items that follow the loops.
    auto hatch = [](int handle, const std::string& loop, const std::string& pattern) {
        return "0 HATCH;5 " + std::to_string(handle) +
               ";100 AcDbEntity;8 0;100 AcDbHatch;10 0;20 0;30 0;210 0;220 0;230 1;2 P;70 0;71 0;91 1;" +
               loop + pattern;
    };
    auto rectangle = [](const std::string& x0, const std::string& y0, const std::string& x1,
                        const std::string& y1) {
        return "92 3;72 0;73 1;93 4;10 " + x0 + ";20 " + y0 + ";10 " + x1 + ";20 " + y0 + ";10 " + x1 +
               ";20 " + y1 + ";10 " + x0 + ";20 " + y1 + ";97 0;";
    };
    // Horizontal lines 1 apart from y 1: 600,000 across a rectangle from y 0.5 to 600000.5.
    auto tall = [&](int handle, const std::string& x0, const std::string& x1) {
        return hatch(handle, rectangle(x0, "0.5", x1, "600000.5"),
                     "75 1;76 1;52 0;41 1;77 0;78 1;53 0;43 0;44 0;45 0;46 1;79 0;98 0;");
    };
    std::string strips;
    for (int i = 0; i < 8; ++i)
        strips +=
            hatch(30 + i, rectangle("0", std::to_string(2 * i), "1e15", std::to_string(2 * i + 1)), kAnsi31);
    const std::string withBlock =
        "0 SECTION;2 TABLES;0 TABLE;2 BLOCK_RECORD;5 1;330 0;100 AcDbSymbolTable;70 2;"
        "0 BLOCK_RECORD;5 2;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;"
        "0 BLOCK_RECORD;5 3;330 1;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 TILE;"
        "0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;"
        "0 BLOCK;5 4;330 3;100 AcDbEntity;8 0;100 AcDbBlockBegin;2 TILE;70 0;10 0;20 0;30 0;3 TILE;" +
        tall(40, "0", "1") +
        "0 ENDBLK;5 5;330 3;100 AcDbEntity;8 0;100 AcDbBlockEnd;0 ENDSEC;0 SECTION;2 ENTITIES;"
        "0 INSERT;5 6;100 AcDbEntity;8 0;100 AcDbBlockReference;2 TILE;10 100;20 0;30 0;" +
        tall(41, "10", "11") + hatch(42, squarePath(0, 20, 1), kAnsi31) + "0 ENDSEC;0 EOF";
    const struct
    {
        const char* what;
        std::string drawing;
        int first;               // the first hatch's handle, the others' following it
        std::vector<int> lines;  // each hatch's
        const char* said;
    } cases[] = {
        {"eight strips",
         dxfItemsText("0 SECTION;2 ENTITIES;" + strips + "0 ENDSEC;0 EOF"),
         30,
         {1000000, 0, 0, 0, 0, 0, 0, 0},
         "object 30 (HATCH): its pattern draws more than the 1000000 segments the drawing's hatch patterns "
         "share: it is drawn up to 1000000 of them, and the 7 hatches read after it without pattern lines; "
         "each is kept as read\n"},
        {"a block's hatch and two of model space",
         dxfItemsText(withBlock),
         40,
         {600000, 400000, 0},
         "object 41 (HATCH): its pattern draws more than the 1000000 segments the drawing's hatch patterns "
         "share: it is drawn up to 400000 of them, and the hatch read after it without pattern lines; each "
         "is kept as read\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadHatch h(c.drawing, false);
        EXPECT_EQ(c.said, h.said());
        // The handles are written as their decimal numbers, which read as hexadecimal.
        auto handle = [&c](size_t i) { return std::stoull(std::to_string(c.first + int(i)), nullptr, 16); };
        std::string definitions;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(c.lines[i], h.patternLinesOf(handle(i))) << "hatch " << c.first + int(i);
            definitions += "78 1;";
        }
        // The last, past the bound, is drawn by its loop alone; each is saved with its definition.
        const HostGiRecording drawn = h.drawn(handle(c.lines.size() - 1));
        EXPECT_EQ(1u, drawn.primitives().size());
        EXPECT_TRUE(patternPieces(drawn).empty());
        EXPECT_EQ(definitions, hatchItems(h.saved(ZHostDrawing::kDxf), {78}));
    }
}

// Three nested squares (1..9, 3..7, 4..6), each loop external as loops picked from objects are, or
// none: the normal style (0, or none given) fills the outer ring and the innermost square, the outer
// style (1) the outer ring only, the ignore style (2) the whole outer square; each place once. The
// pattern's lines (horizontal, 1 apart from y 0.5) go through the same places. The style is saved
// as read, in either form.
TEST(HostHatchAsRead, IslandStyleChoosesTheNestedLoopsFilled)
{
    const struct
    {
        const char* style;  // its style as DXF gives it (75), or none
        int flags;          // of every loop
        int ring, middle, inner;
        std::vector<Piece> at5_5;  // the pattern line through all three squares
    } cases[] = {
        {"", 0, 1, 0, 1, {{1, 5.5, 3, 5.5}, {4, 5.5, 6, 5.5}, {7, 5.5, 9, 5.5}}},
        {"75 0;", 1, 1, 0, 1, {{1, 5.5, 3, 5.5}, {4, 5.5, 6, 5.5}, {7, 5.5, 9, 5.5}}},
        {"75 1;", 0, 1, 0, 0, {{1, 5.5, 3, 5.5}, {7, 5.5, 9, 5.5}}},
        {"75 1;", 1, 1, 0, 0, {{1, 5.5, 3, 5.5}, {7, 5.5, 9, 5.5}}},
        {"75 2;", 0, 1, 1, 1, {{1, 5.5, 9, 5.5}}},
        {"75 2;", 1, 1, 1, 1, {{1, 5.5, 9, 5.5}}},
    };
    const std::string lines = "78 1;53 0;43 0;44 0.5;45 0;46 1;79 0;";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " flags " + std::to_string(c.flags));
        const std::string loops =
            squarePath(1, 9, c.flags) + squarePath(3, 7, c.flags) + squarePath(4, 6, c.flags);
        ReadHatch solid(hatchDrawing("SOLID", true, 3, loops, std::string(c.style) + "76 1;98 0;"));
        EXPECT_EQ("", solid.said());
        const HostGiRecording drawn = solid.drawn();
        EXPECT_EQ(c.ring, fillsAt(drawn, 2, 5.2));
        EXPECT_EQ(c.middle, fillsAt(drawn, 3.5, 5.2));
        EXPECT_EQ(c.inner, fillsAt(drawn, 5, 5.2));
        EXPECT_EQ(0, fillsAt(drawn, 9.5, 5.2));

        ReadHatch pattern(
            hatchDrawing("LINES", false, 3, loops, std::string(c.style) + "76 2;52 0;41 1;" + lines));
        std::vector<Piece> at5_5;
        for (const Piece& p : patternPieces(pattern.drawn()))
            if (std::fabs(p.y0 - 5.5) < 1e-9) at5_5.push_back(p);
        expectPieces(c.at5_5, at5_5, 1e-9);

        // The style as read (none where none was given), and the same fill through either form.
        const std::string dxf = solid.saved(ZHostDrawing::kDxf);
        EXPECT_EQ(hatchItems(dxfItemsText(c.style), {75}), hatchItems(dxf, {75}));
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            ReadHatch again(solid.saved(form));
            EXPECT_EQ(dxf, again.saved(ZHostDrawing::kDxf));
            const HostGiRecording drawnAgain = again.drawn();
            EXPECT_EQ(c.middle, fillsAt(drawnAgain, 3.5, 5.2));
            EXPECT_EQ(c.inner, fillsAt(drawnAgain, 5, 5.2));
        }
    }
}

// An edge of nothing but its type (a type given twice) places nothing: read, it was an edge from
// (0, 0) to (0, 0) that nothing told of, and the edge after it took the count's place of the loop's
// last, which was left out of the drawing. The hatch is kept as read and the open says so; each save
// holds the record as read (which ezdxf reads as it reads the file), in either form. The same loop
// with the type given once reads without a word.
TEST(HostHatchAsRead, AnEdgeOfNothingButItsTypeKeepsTheHatchAsRead)
{
    const std::string closing = "72 1;10 10;20 0;11 0;21 0;";
    const struct
    {
        const char* what;
        std::string edge;
    } cases[] = {
        {"a line", "72 1;10 0;20 0;11 10;21 0;"},
        {"an arc", "72 2;10 5;20 0;40 5;50 180;51 360;73 1;"},
        {"an elliptic arc", "72 3;10 5;20 0;11 5;21 0;40 0.5;50 180;51 360;73 1;"},
        {"a spline", "72 4;94 1;73 0;74 0;95 4;96 2;40 0;40 0;40 1;40 1;10 0;20 0;10 10;20 0;97 0;"},
    };
    const std::vector<int> codes = {92, 93, 72, 10, 20, 11, 21, 40, 97};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadHatch once(
            hatchDrawing("SOLID", true, 1, "92 1;93 2;" + c.edge + closing + "97 0;", "76 1;98 0;"));
        EXPECT_EQ("", once.said());
        const std::string drawing = hatchDrawing(
            "SOLID", true, 1, "92 1;93 2;" + c.edge.substr(0, 5) + c.edge + closing + "97 0;", "76 1;98 0;");
        ReadHatch twice(drawing, false);
        EXPECT_EQ(
            "object 30 (HATCH): its record is damaged (dwg object improperly read (status 301)); it is "
            "kept as read\n",
            twice.said());
        EXPECT_EQ(hatchItems(drawing, codes), hatchItems(twice.saved(ZHostDrawing::kDxf), codes));
        // (The binary form names the object by its class.)
        for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
            ReadHatch again(twice.saved(form), false);
            const std::string said = again.said();
            EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
            EXPECT_NE(std::string::npos, said.find(": its record is damaged (dwg object improperly read"))
                << said;
            EXPECT_EQ(twice.saved(ZHostDrawing::kDxf), again.saved(ZHostDrawing::kDxf));
        }
    }
}
