// What the host program's picture shows of an entity's traits, as DXF defines them and CAD programs
// draw them: a block's entities in their own colour, lineweight and linetype, those they have
// ByBlock the reference's through every level of nesting, those on layer 0 on the reference's
// layer; nothing of what is flagged invisible or stands on a layer that is off or frozen; lines in
// their linetype's dashes; ByLayer lineweights and true colours the layer's. Each drawing is read
// from DXF text and drawn as the host program draws it, beside a reference line of its own colour
// from (0, 0) to (10, 0), by which the picture is mapped back to drawing units.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrawingBytes.h"
#include "DxfItemsText.h"
#include "PlanPicture.h"

namespace {

const char kReference[] = "#010203";  // the reference line's true colour, 66051
const double kPixelsPerMm = 96.0 / 25.4;

// A DXF drawing of R2000: the header's variables given, the linetypes ByBlock, ByLayer, Continuous,
// DASHED (0.75: a dash of 0.5, a gap of 0.25), DOTTED (0.5: a dot, a gap of 0.5) and two no CAD
// program makes, MANY (65 dashes of 0.1 and gaps of 0.1) and HUGE (a dash past any number); layer
// 0 and the layers given (each "name;items"), the blocks given (each "name;entities"), and in model
// space the reference line and the entities given. Handles are numbered as the parts are laid out.
struct Drawing
{
    std::string header;
    std::vector<std::string> layers, blocks;
    std::string entities;

    std::string text() const
    {
        int handle = 0x100;
        auto next = [&handle] {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%X", handle++);
            return std::string(buf);
        };
        auto record = [&](const char* type, const char* owner, const char* cls) {
            return std::string("0 ") + type + ";5 " + next() + ";330 " + owner +
                   ";100 AcDbSymbolTableRecord;100 " + cls + ";";
        };
        std::string s = "0 SECTION;2 HEADER;9 $ACADVER;1 AC1015;" + header + "0 ENDSEC;0 SECTION;2 TABLES;";
        s += "0 TABLE;2 LTYPE;5 A0;330 0;100 AcDbSymbolTable;70 7;";
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"})
            s += record("LTYPE", "A0", "AcDbLinetypeTableRecord") + "2 " + name + ";70 0;3 ;72 65;73 0;40 0;";
        s += record("LTYPE", "A0", "AcDbLinetypeTableRecord") +
             "2 DASHED;70 0;3 __ __;72 65;73 2;40 0.75;49 0.5;74 0;49 -0.25;74 0;";
        s += record("LTYPE", "A0", "AcDbLinetypeTableRecord") +
             "2 DOTTED;70 0;3 . .;72 65;73 2;40 0.5;49 0;74 0;49 -0.5;74 0;";
        s += record("LTYPE", "A0", "AcDbLinetypeTableRecord") + "2 MANY;70 0;3 ;72 65;73 130;40 13;";
        for (int i = 0; i < 65; ++i) s += "49 0.1;74 0;49 -0.1;74 0;";
        s += record("LTYPE", "A0", "AcDbLinetypeTableRecord") +
             "2 HUGE;70 0;3 ;72 65;73 2;40 0.75;49 1e999;74 0;49 -0.25;74 0;";
        s += "0 ENDTAB;0 TABLE;2 LAYER;5 A1;330 0;100 AcDbSymbolTable;70 1;";
        s += record("LAYER", "A1", "AcDbLayerTableRecord") + "2 0;70 0;62 7;6 Continuous;";
        for (const std::string& layer : layers) {
            const size_t semi = layer.find(';');
            s += record("LAYER", "A1", "AcDbLayerTableRecord") + "2 " + layer.substr(0, semi) + ";" +
                 layer.substr(semi + 1) + ";";
        }
        s += "0 ENDTAB;0 TABLE;2 BLOCK_RECORD;5 A2;330 0;100 AcDbSymbolTable;70 1;";
        s += "0 BLOCK_RECORD;5 B1;330 A2;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 *Model_Space;";
        std::vector<std::string> owners;
        for (const std::string& block : blocks) {
            owners.push_back(next());
            s += "0 BLOCK_RECORD;5 " + owners.back() +
                 ";330 A2;100 AcDbSymbolTableRecord;100 AcDbBlockTableRecord;2 " +
                 block.substr(0, block.find(';')) + ";";
        }
        s += "0 ENDTAB;0 ENDSEC;0 SECTION;2 BLOCKS;";
        for (size_t i = 0; i < blocks.size(); ++i) {
            const size_t semi = blocks[i].find(';');
            const std::string name = blocks[i].substr(0, semi);
            s += "0 BLOCK;5 " + next() + ";330 " + owners[i] + ";100 AcDbEntity;8 0;100 AcDbBlockBegin;2 " +
                 name + ";70 0;10 0;20 0;30 0;3 " + name + ";" +
                 owned(blocks[i].substr(semi + 1), owners[i], next) + "0 ENDBLK;5 " + next() + ";330 " +
                 owners[i] + ";100 AcDbEntity;8 0;100 AcDbBlockEnd;";
        }
        s += "0 ENDSEC;0 SECTION;2 ENTITIES;";
        s += owned(
            "0 LINE;100 AcDbEntity;8 0;420 66051;100 AcDbLine;10 0;20 0;30 0;11 10;21 0;31 0;" + entities,
            "B1", next);
        return dxfItemsText(s + "0 ENDSEC;0 EOF");
    }
    // The entities' records, each given its handle and owner after its type.
    template <class Next>
    static std::string owned(const std::string& entities, const std::string& owner, Next& next)
    {
        std::string out;
        for (size_t at = 0; at < entities.size();) {
            size_t end = entities.find(";0 ", at);
            end = end == std::string::npos ? entities.size() : end + 1;
            const std::string entity = entities.substr(at, end - at);
            const size_t semi = entity.find(';');
            out += entity.substr(0, semi) + ";5 " + next() + ";330 " + owner + entity.substr(semi);
            if (out.back() != ';') out += ';';
            at = end;
        }
        return out;
    }
};

// The drawing read clean and drawn: its strokes in drawing units, the reference line left out.
std::vector<SvgStroke> strokesOf(AcDbDatabase& db, const Drawing& drawing)
{
    ZHostDrawing::Report report;
    EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(&db, drawing.text(), &report))
        << narrowText(report.refused);
    for (const std::wstring& line : report.damaged) ADD_FAILURE() << narrowText(line);
    const std::string svg = planPicture(db);
    std::vector<SvgStroke> strokes = svgStrokesInDrawing(svg, kReference, 10.0);
    EXPECT_FALSE(strokes.empty()) << svg;
    return strokes;
}

// The stroke whose first point is at (x, y), or null.
const SvgStroke* strokeAt(const std::vector<SvgStroke>& strokes, double x, double y)
{
    for (const SvgStroke& s : strokes)
        if (!s.pieces.empty() && !s.pieces[0].empty() && std::fabs(s.pieces[0][0].x - x) < 1e-6 &&
            std::fabs(s.pieces[0][0].y - y) < 1e-6)
            return &s;
    return nullptr;
}

std::string line(const std::string& common, double x0, double y, double x1)
{
    return "0 LINE;100 AcDbEntity;" + common + "100 AcDbLine;10 " + std::to_string(x0) + ";20 " +
           std::to_string(y) + ";30 0;11 " + std::to_string(x1) + ";21 " + std::to_string(y) + ";31 0;";
}

std::string insert(const std::string& common, const char* block, double x)
{
    return "0 INSERT;100 AcDbEntity;" + common + "100 AcDbBlockReference;2 " + block + ";10 " +
           std::to_string(x) + ";20 0;30 0;";
}

}  // namespace

// KLayout inserts its cells on layer 0, their boxes on layers of their own. Block B holds a line on
// the red layer ByLayer (y 1), one of colour 5 and 2 mm (y 2), one on layer 0 (y 3) and one ByBlock
// in colour and lineweight (y 4). It is inserted on the green layer at 0.5 mm; block C, holding B
// on layer 0 ByBlock, on the green layer in colour 6 at 1 mm; an array of B on the green layer in
// colour 2, two cells 5 apart. Each line is drawn in its own colour and width, those on layer 0 on
// the reference's layer, those ByBlock in the reference's (through C, the outer reference's).
TEST(EntityTraitsPicture, BlockEntitiesKeepTheirTraitsAndTakeTheReferencesByBlock)
{
    Drawing d;
    d.layers = {"GREEN;70 0;62 3;6 Continuous", "RED;70 0;62 1;6 Continuous"};
    d.blocks = {"B;" + line("8 RED;", 0, 1, 4) + line("8 RED;62 5;370 200;", 0, 2, 4) +
                    line("8 0;", 0, 3, 4) + line("8 RED;62 0;370 -2;", 0, 4, 4),
                "C;" + insert("8 0;62 0;370 -2;", "B", 0)};
    d.entities = insert("8 GREEN;370 50;", "B", 20) + insert("8 GREEN;62 6;370 100;", "C", 30) +
                 "0 INSERT;100 AcDbEntity;8 GREEN;62 2;100 AcDbMInsertBlock;2 B;10 40;20 0;30 0;70 2;44 5;";
    AcDbDatabase db(false, true);
    const std::vector<SvgStroke> strokes = strokesOf(db, d);
    const struct
    {
        double x, y;
        const char* color;
        double mm;  // 0 for the thinnest
    } cases[] = {
        {20, 1, "#FF0000", 0}, {20, 2, "#0000FF", 2}, {20, 3, "#00FF00", 0}, {20, 4, "#00FF00", 0.5},
        {30, 1, "#FF0000", 0}, {30, 2, "#0000FF", 2}, {30, 3, "#00FF00", 0}, {30, 4, "#FF00FF", 1},
        {40, 1, "#FF0000", 0}, {40, 2, "#0000FF", 2}, {40, 3, "#00FF00", 0}, {40, 4, "#FFFF00", 0},
        {45, 1, "#FF0000", 0}, {45, 2, "#0000FF", 2}, {45, 3, "#00FF00", 0}, {45, 4, "#FFFF00", 0},
    };
    EXPECT_EQ(std::size(cases), strokes.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "the line at " << c.x << ", " << c.y);
        const SvgStroke* pStroke = strokeAt(strokes, c.x, c.y);
        ASSERT_NE(nullptr, pStroke);
        EXPECT_EQ(c.color, pStroke->color);
        EXPECT_NEAR(c.mm > 0 ? c.mm * kPixelsPerMm : 1.0, pStroke->width, 1e-3);
    }
}

// A line on a layer that is off (a negative colour) and one on a frozen layer (70 1); a line, a
// circle and a multi-line text flagged invisible (60 1). Block H holds a line on the layer that is
// off (y 1), one on layer 0 (y 2) and one on the green layer (y 3): inserted on the green layer it
// draws the two last; on the layer that is off, only the green line (its layer-0 line takes the
// reference's layer); on the frozen layer, and flagged invisible, nothing. The drawing still lists
// and saves every entity.
TEST(EntityTraitsPicture, WhatIsInvisibleOrOnLayersOffOrFrozenIsNotDrawn)
{
    Drawing d;
    d.layers = {"GREEN;70 0;62 3;6 Continuous", "OFF;70 0;62 -4;6 Continuous",
                "FROZEN;70 1;62 5;6 Continuous"};
    d.blocks = {"H;" + line("8 OFF;", 0, 1, 4) + line("8 0;", 0, 2, 4) + line("8 GREEN;", 0, 3, 4)};
    d.entities = line("8 OFF;", 0, 1, 4) + line("8 FROZEN;", 0, 2, 4) + line("8 GREEN;60 1;", 0, 3, 4) +
                 "0 CIRCLE;100 AcDbEntity;8 GREEN;60 1;100 AcDbCircle;10 2;20 5;30 0;40 1;" +
                 "0 MTEXT;100 AcDbEntity;8 GREEN;60 1;100 AcDbMText;10 0;20 7;30 0;40 1;1 Hidden;" +
                 insert("8 GREEN;", "H", 20) + insert("8 OFF;", "H", 30) + insert("8 FROZEN;", "H", 40) +
                 insert("8 GREEN;60 1;", "H", 50);
    AcDbDatabase db(false, true);
    const std::vector<SvgStroke> strokes = strokesOf(db, d);
    std::vector<std::pair<double, double>> drawn;
    for (const SvgStroke& s : strokes) drawn.emplace_back(s.pieces.at(0).at(0).x, s.pieces.at(0).at(0).y);
    const std::vector<std::pair<double, double>> shown = {{20, 2}, {20, 3}, {30, 3}};
    ASSERT_EQ(shown.size(), drawn.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].first, drawn[i].first, 1e-6) << i;
        EXPECT_NEAR(shown[i].second, drawn[i].second, 1e-6) << i;
    }
    EXPECT_EQ(std::string::npos, planPicture(db).find("Hidden"));

    EXPECT_EQ(10u, ZHostDrawing::modelSpace(&db).size());
    std::string saved;
    ASSERT_EQ(Acad::eOk, ZHostDrawing::saveToBytes(&db, ZHostDrawing::kDxf, saved));
    AcDbDatabase back(false, true);
    readAndSave(back, saved, ZHostDrawing::kDxf);
    EXPECT_EQ(10u, ZHostDrawing::modelSpace(&back).size());
}

// Lines 10 long (from (0, 2) to (10, 2)), a circle of radius 2 and a dotted line 1.75 long, each
// stroked in its linetype's dashes, from the pattern's start at its first point: by its own
// linetype, by its layer's (DL, DASHED), by the linetype of the reference whose block holds it
// ByBlock; scaled by its own scale (48) and the drawing's ($LTSCALE). A continuous linetype, on the
// same layer, draws one stroke, and so do patterns no picture can show or no CAD program makes: one
// finer than a pixel, one of more dashes than any program gives, one of a dash past any number.
TEST(EntityTraitsPicture, LinesAreDrawnInTheirLinetypesDashes)
{
    const std::string dashedLayer = "DL;70 0;62 2;6 DASHED";
    const struct
    {
        const char* what;
        std::string header, entities;
        std::vector<std::string> blocks;
        size_t dashes;
        double dash, period;  // the length of each dash and of the pattern, in drawing units
    } cases[] = {
        {"its own linetype", "", line("8 0;6 DASHED;", 0, 2, 10), {}, 14, 0.5, 0.75},
        {"its layer's", "", line("8 DL;", 0, 2, 10), {}, 14, 0.5, 0.75},
        {"its scale", "", line("8 0;6 DASHED;48 2;", 0, 2, 10), {}, 7, 1.0, 1.5},
        {"the drawing's scale", "9 $LTSCALE;40 0.5;", line("8 0;6 DASHED;", 0, 2, 10), {}, 27, 0.25, 0.375},
        {"both scales", "9 $LTSCALE;40 0.5;", line("8 0;6 DASHED;48 4;", 0, 2, 10), {}, 7, 1.0, 1.5},
        {"the reference's",
         "",
         insert("8 0;6 DASHED;", "L", 0),
         {"L;" + line("8 0;6 ByBlock;", 0, 2, 10)},
         14,
         0.5,
         0.75},
        {"continuous on a dashed layer", "", line("8 DL;6 Continuous;", 0, 2, 10), {}, 1, 10, 0},
        {"a pattern finer than a pixel", "", line("8 0;6 DASHED;48 0.001;", 0, 2, 10), {}, 1, 10, 0},
        {"a pattern of more dashes than CAD programs give", "", line("8 0;6 MANY;", 0, 2, 10), {}, 1, 10, 0},
        {"a dash past any number", "", line("8 0;6 HUGE;", 0, 2, 10), {}, 1, 10, 0},
        {"a dotted linetype", "", line("8 0;6 DOTTED;", 0, 2, 1.75), {}, 4, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        d.header = c.header;
        d.layers = {dashedLayer};
        d.blocks = c.blocks;
        d.entities = c.entities;
        AcDbDatabase db(false, true);
        const std::vector<SvgStroke> strokes = strokesOf(db, d);
        ASSERT_EQ(1u, strokes.size());
        const SvgStroke& s = strokes[0];
        ASSERT_EQ(c.dashes, s.pieces.size());
        for (size_t i = 0; i < s.pieces.size(); ++i) {
            EXPECT_NEAR(c.period * double(i), s.pieces[i].front().x, 1e-6) << i;
            EXPECT_NEAR(2.0, s.pieces[i].front().y, 1e-6) << i;
            if (i + 1 < s.pieces.size()) {
                EXPECT_NEAR(c.dash, s.length(i), 1e-6) << i;
            }
        }
        // A dot is a piece of no length, which only round ends draw.
        EXPECT_EQ(c.dash == 0, s.roundEnds);
    }

    // A picture draws so many dashes and gaps: a polyline that would take it past them, crossing
    // it a thousand times in patterns of little more than a pixel (0.0075, at 156 pixels to the
    // unit), is drawn whole; a line after it of the same pattern still in its dashes.
    {
        Drawing d;
        d.entities = "0 LWPOLYLINE;100 AcDbEntity;8 0;6 DASHED;48 0.01;100 AcDbPolyline;90 1000;70 0;";
        for (int i = 0; i < 1000; ++i) d.entities += i % 2 ? "10 10;20 2;" : "10 0;20 2;";
        d.entities += line("8 0;6 DASHED;48 0.01;", 0, 3, 10);
        AcDbDatabase db(false, true);
        const std::vector<SvgStroke> strokes = strokesOf(db, d);
        ASSERT_EQ(2u, strokes.size());
        EXPECT_EQ(1u, strokes[0].pieces.size());
        EXPECT_EQ(1334u, strokes[1].pieces.size());
    }

    // Round a circle the dashes follow its outline: a dash of 0.5 in every 0.75 of its 12.57.
    Drawing d;
    d.layers = {dashedLayer};
    d.entities = "0 CIRCLE;100 AcDbEntity;8 DL;100 AcDbCircle;10 5;20 5;30 0;40 2;";
    AcDbDatabase db(false, true);
    const std::vector<SvgStroke> strokes = strokesOf(db, d);
    ASSERT_EQ(1u, strokes.size());
    ASSERT_EQ(17u, strokes[0].pieces.size());
    for (size_t i = 0; i < strokes[0].pieces.size(); ++i) {
        EXPECT_NEAR(0.5, strokes[0].length(i), 0.01) << i;  // chords of the arc
        for (const SvgPoint& q : strokes[0].pieces[i]) EXPECT_NEAR(2.0, std::hypot(q.x - 5, q.y - 5), 0.01);
    }
}

// A polyline's pattern runs on across its vertices, arcs and straight pieces alike, from its first
// vertex to its last (and on to its first where it is closed), whether it says so (70 bit 128) or
// not, as ezdxf draws one: DASHED at scale 2, dashes of 1 in every 1.5. A closed ring of 24 arcs of
// 15 degrees (each 0.79 long) on a circle of radius 3 about (5, 5) shows two thirds of its 18.85
// inked, 12 dashes and one of 0.85 that ends at its first vertex. A straight piece from (0, 2) 1.75
// long, a half circle of radius 1 about (1.75, 3) and a straight piece 2 long back west (6.89 in
// all) show dashes from 0, 1.5, 3, 4.5 and 6 along it (the second and the fourth across a joint),
// the last cut at 0.89. The host program's picture, streamed through its scratch file, is the same.
TEST(EntityTraitsPicture, APolylinesPatternRunsOnAcrossItsVertices)
{
    const double pi = std::acos(-1.0);
    auto polyline = [](const char* flags, const std::vector<std::array<double, 3>>& vertices) {
        std::string s = "0 LWPOLYLINE;100 AcDbEntity;8 0;6 DASHED;48 2;100 AcDbPolyline;90 " +
                        std::to_string(vertices.size()) + ";70 " + flags + ";";
        for (const std::array<double, 3>& v : vertices) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "10 %.12g;20 %.12g;42 %.12g;", v[0], v[1], v[2]);
            s += buf;
        }
        return s;
    };
    std::vector<std::array<double, 3>> ring;
    for (int k = 0; k < 24; ++k)
        ring.push_back({5 + 3 * std::cos(k * pi / 12), 5 + 3 * std::sin(k * pi / 12), std::tan(pi / 48)});
    std::vector<SvgPoint> ringDashes;
    for (int i = 0; i < 13; ++i) ringDashes.push_back({5 + 3 * std::cos(0.5 * i), 5 + 3 * std::sin(0.5 * i)});
    const std::vector<std::array<double, 3>> turn = {{0, 2, 0}, {1.75, 2, 1}, {1.75, 4, 0}, {-0.25, 4, 0}};
    // From 3 and 4.5 along it, 1.25 and 2.75 along the half circle; from 6, 1.11 along the last piece.
    const std::vector<SvgPoint> turnDashes = {{0, 2},
                                              {1.5, 2},
                                              {1.75 + std::sin(1.25), 3 - std::cos(1.25)},
                                              {1.75 + std::sin(2.75), 3 - std::cos(2.75)},
                                              {1.75 - (6 - 1.75 - pi), 4}};
    const struct
    {
        const char* what;
        std::string entity;
        std::vector<SvgPoint> dashes;  // where each starts
        double last;                   // the last one's length, the others' 1
    } cases[] = {
        {"a closed ring of arcs, of bit 128", polyline("129", ring), ringDashes, 6 * pi - 18},
        {"straight, arc, straight", polyline("0", turn), turnDashes, 3.75 + pi - 6},
        {"straight, arc, straight, of bit 128", polyline("128", turn), turnDashes, 3.75 + pi - 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawing d;
        d.entities = c.entity;
        AcDbDatabase db(false, true);
        const std::vector<SvgStroke> strokes = strokesOf(db, d);
        std::vector<std::pair<const SvgStroke*, size_t>> pieces;  // each dash's stroke and piece
        for (const SvgStroke& s : strokes)
            for (size_t i = 0; i < s.pieces.size(); ++i) pieces.emplace_back(&s, i);
        EXPECT_EQ(c.dashes.size(), pieces.size());
        for (size_t i = 0; i < std::min(pieces.size(), c.dashes.size()); ++i) {
            const SvgPoint& start = pieces[i].first->pieces[pieces[i].second].front();
            EXPECT_NEAR(c.dashes[i].x, start.x, 0.01) << i;
            EXPECT_NEAR(c.dashes[i].y, start.y, 0.01) << i;
            // Along the chords the arcs are drawn with.
            EXPECT_NEAR(i + 1 < c.dashes.size() ? 1.0 : c.last, pieces[i].first->length(pieces[i].second),
                        0.02)
                << i;
        }

        HostGiRecording rec;
        planRecording(db, rec);
        HostSvgStream stream(planOptions());
        stream.take(rec);
        const std::string path =
            ::testing::TempDir() + "polyline_pattern_" + std::to_string(getpid()) + ".svg";
        ASSERT_TRUE(stream.write(path.c_str()));
        std::ifstream in(path);
        const std::string streamed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        EXPECT_TRUE(planPicture(db) == streamed);
    }
}

// A pattern hatch carries its own dashes: on a dashed layer (or of a dashed linetype of its own) its
// pattern lines (ANSI31 across a square of 20, the longest 28 long) and its outline are drawn whole,
// as CAD programs draw them, not cut again into the linetype's dashes.
TEST(EntityTraitsPicture, HatchPatternLinesAreNotCutByTheHatchsLinetype)
{
    for (const char* common : {"8 DL;", "8 0;6 DASHED;"}) {
        SCOPED_TRACE(common);
        Drawing d;
        d.layers = {"DL;70 0;62 2;6 DASHED"};
        d.entities = std::string("0 HATCH;100 AcDbEntity;") + common +
                     "100 AcDbHatch;10 0;20 0;30 0;210 0;220 0;230 1;2 ANSI31;70 0;71 0;91 1;"
                     "92 3;72 0;73 1;93 4;10 0;20 0;10 20;20 0;10 20;20 20;10 0;20 20;97 0;"
                     "75 1;76 1;52 0.0;41 1.0;77 0;78 1;53 45.0;43 0.0;44 0.0;45 -2.2450640303;"
                     "46 2.2450640303;79 0;98 0;";
        AcDbDatabase db(false, true);
        const std::vector<SvgStroke> strokes = strokesOf(db, d);
        size_t pieces = 0;
        for (const SvgStroke& s : strokes) pieces += s.pieces.size();
        EXPECT_EQ(10u, pieces);  // the outline and nine pattern lines
    }
}

// A layer of lineweight 1.00 mm draws its ByLayer lines as wide as a line of its own 1.00 mm; a layer
// of colour 1 with the true colour 0x123456 (420) draws its ByLayer lines in the true colour, and
// saves both as read, in either form, off or on.
TEST(EntityTraitsPicture, ByLayerLineweightAndTrueColourAreTheLayers)
{
    Drawing d;
    d.layers = {"WIDE;70 0;62 1;6 Continuous;370 100", "TRUE;70 0;62 1;6 Continuous;420 1193046",
                "TRUEOFF;70 0;62 -5;6 Continuous;420 1193046"};
    d.entities = line("8 WIDE;", 0, 2, 10) + line("8 0;370 100;", 0, 3, 10) + line("8 TRUE;", 0, 4, 10);
    AcDbDatabase db(false, true);
    const std::vector<SvgStroke> strokes = strokesOf(db, d);
    ASSERT_EQ(3u, strokes.size());
    EXPECT_EQ("#FF0000", strokes[0].color);
    EXPECT_NEAR(kPixelsPerMm, strokes[0].width, 1e-3);
    EXPECT_NEAR(kPixelsPerMm, strokes[1].width, 1e-3);
    EXPECT_EQ("#123456", strokes[2].color);
    EXPECT_NEAR(1.0, strokes[2].width, 1e-9);

    // Saved, the layers give their index and true colour as read; the save, read again in either
    // form, saves the same and draws the same.
    AcDbDatabase first(false, true);
    const std::string saved = readAndSave(first, d.text(), ZHostDrawing::kDxf);
    const struct
    {
        const char *name, *index;
    } layers[] = {{"TRUE", "1"}, {"TRUEOFF", "-5"}};
    for (const auto& layer : layers) {
        const size_t at = saved.find(std::string("  2\n") + layer.name + "\n");
        ASSERT_NE(std::string::npos, at) << layer.name;
        const std::string record = saved.substr(at, saved.find("  0\n", at) - at);
        EXPECT_NE(std::string::npos, record.find(std::string(" 62\n") + layer.index + "\n")) << record;
        EXPECT_NE(std::string::npos, record.find("420\n1193046\n")) << record;
        EXPECT_EQ(record.find("420\n"), record.rfind("420\n")) << record;
    }
    AcDbDatabase again(false, true), binary(false, true), back(false, true);
    EXPECT_TRUE(saved == readAndSave(again, saved, ZHostDrawing::kDxf));
    EXPECT_TRUE(saved ==
                readAndSave(back, readAndSave(binary, saved, ZHostDrawing::kDwg), ZHostDrawing::kDxf));
    const std::vector<SvgStroke> fromBinary = svgStrokesInDrawing(planPicture(back), kReference, 10.0);
    ASSERT_EQ(3u, fromBinary.size());
    EXPECT_EQ("#123456", fromBinary[2].color);
}
