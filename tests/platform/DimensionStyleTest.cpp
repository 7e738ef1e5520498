// A linear dimension read from a drawing shows the measurement and is drawn at the sizes its style
// gives (its measurement factor, text height, arrow size and overall scale) and written as it says
// (its places, rounding, zeros, separator and the text about the number), or the overrides the
// dimension itself holds (the ACAD application's DSTYLE group), as the block its writer made of it
// shows them (and ezdxf renders them, but where a style leaves the places or the separator to the
// defaults, which are two and a comma in ezdxf); one made in a session keeps its own factor. Arrows
// that do not fit between the extension lines stand outside them. Its tolerance or its limits stand
// stacked after the number or in its place, where the style or the overrides switch them on. The
// overrides and the style's values are read once, not at each draw, and a draw after any of them
// changed shows the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "DimensionOverridesDrawing.h"
#include "DrawnEntities.h"
#include "PlanPicture.h"
#include "host/entities.h"
#include "host/hooks.h"
#include "host/services.h"

namespace {

// Standard, as a metric drawing has it; Big measures a hundredfold in small sizes; Scaled doubles its
// sizes. The others, in the small sizes, write the number their way: measured two thousandfold (a
// run of metres in a drawing of millimetres), at two places, at two places without trailing zeros
// and with a comma, at two places with every zero, rounded to quarters, and followed by " mm". The
// last three show tolerances at half the text's height: Hundredths at two places with every zero and
// a comma, none of its own; Toleranced the same with its own tolerances of +0.1 and -0.2 on; Fine,
// at two places with a point, its own of 0.005 each way on, at three places without leading zeros.
const char kStyles[] =
    "0 TABLE;2 DIMSTYLE;5 A;330 0;100 AcDbSymbolTable;70 9;100 AcDbDimStyleTable;71 0;"
    "0 DIMSTYLE;105 B;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Standard;70 0;"
    "41 2.5;140 2.5;"
    "0 DIMSTYLE;105 C;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Big;70 0;"
    "144 100.0;41 0.18;140 0.25;"
    "0 DIMSTYLE;105 D;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Scaled;70 0;"
    "40 2.0;41 0.18;140 0.25;"
    "0 DIMSTYLE;105 E;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Thousands;70 0;"
    "144 2000.0;41 0.18;140 0.25;"
    "0 DIMSTYLE;105 F;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Two;70 0;"
    "41 0.18;140 0.25;271 2;278 46;"
    "0 DIMSTYLE;105 10;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Comma;70 0;"
    "41 0.18;140 0.25;78 8;271 2;278 44;"
    "0 DIMSTYLE;105 11;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Zeros;70 0;"
    "41 0.18;140 0.25;78 0;271 2;278 46;"
    "0 DIMSTYLE;105 12;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Quarters;70 0;"
    "41 0.18;140 0.25;45 0.25;271 2;278 46;"
    "0 DIMSTYLE;105 13;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Millimetres;70 0;"
    "3 <> mm;41 0.18;140 0.25;"
    "0 DIMSTYLE;105 14;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Hundredths;70 0;"
    "41 0.18;140 0.25;78 0;146 0.5;271 2;278 44;"
    "0 DIMSTYLE;105 15;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Toleranced;70 0;"
    "41 0.18;47 0.1;48 0.2;71 1;78 0;140 0.25;146 0.5;271 2;278 44;"
    "0 DIMSTYLE;105 16;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;2 Fine;70 0;"
    "41 0.18;47 0.005;48 0.005;71 1;78 0;140 0.25;146 0.5;271 2;272 3;284 4;"
    "0 ENDTAB";

// A rotated dimension of style given measuring the length given along x from y, its line 3 above,
// its text at x 3 on it, then the items given (its overrides).
std::string dimension(const std::string& style, const std::string& after = "",
                      const std::string& length = "6", int y = 0)
{
    const std::string from = std::to_string(y), line = std::to_string(y + 3);
    return "0 DIMENSION;5 " + std::to_string(80 + y) + ";100 AcDbEntity;8 0;100 AcDbDimension;2 *D1;3 " +
           style + ";10 0;20 " + line + ";30 0;11 3;21 " + line +
           ";31 0;70 32;1 <>;100 AcDbAlignedDimension;13 0;23 " + from + ";33 0;14 " + length + ";24 " +
           from + ";34 0;50 0;100 AcDbRotatedDimension" + after;
}

// The ACAD application's overrides, each a DIMSTYLE code and its value.
std::string overrides(const std::string& pairs)
{
    return ";1001 ACAD;1000 DSTYLE;1002 {;" + pairs + ";1002 }";
}

struct Shown
{
    std::wstring text;
    double height = 0.0;
    std::vector<double> arrows;  // each arrowhead's length, tip to base
};

Shown shownBy(const std::vector<HostGiPrimitive>& drawn)
{
    Shown s;
    for (const HostGiPrimitive& p : drawn) {
        if (p.kind == HostGiPrimitive::kText) {
            s.text += p.text;
            s.height = p.height;
        } else if (p.kind == HostGiPrimitive::kPolygon && p.points.size() == 3) {
            const AcGePoint3d base = p.points[1] + (p.points[2] - p.points[1]) * 0.5;
            s.arrows.push_back(p.points[0].distanceTo(base));
        }
    }
    return s;
}

// What the one dimension of a drawing of the styles draws, as read and as read again from its save in
// the binary form, which keeps the style's values and the overrides as the file gave them.
std::vector<std::vector<HostGiPrimitive>> drawnAsReadAndSaved(const std::string& dimension)
{
    const std::string drawing = drawingText(kStyles, dimension);
    AcDbDatabase binary(false, true);
    const std::string bytes[] = {drawing, readAndSave(binary, drawing, ZHostDrawing::kDwg)};
    std::vector<std::vector<HostGiPrimitive>> out;
    for (const std::string& read : bytes) {
        AcDbDatabase back(false, true);
        std::vector<std::vector<HostGiPrimitive>> drawn = drawnEntities(back, read);
        EXPECT_EQ(1u, drawn.size());
        if (drawn.size() == 1) out.push_back(std::move(drawn[0]));
    }
    return out;
}

}  // namespace

// The text, its height and the arrows of a dimension of 6 (or the length given) by its style, its
// overrides over the style's, and values neither may hold, which leave the style's (or a default's)
// in force; another application's group of the same words overrides nothing. The number is written
// in fixed point at the style's places (four, trailing zeros left out, by default), rounded to its
// step, its zeros left out as it says, with its separator, and inside or before its text.
TEST(DimensionStyle, ADimensionShowsWhatItsStyleAndOverridesGive)
{
    const struct
    {
        const char* what;
        std::string dimension;
        const wchar_t* text;
        double height, arrow;
    } cases[] = {
        {"the style's factor and sizes", dimension("Big"), L"600", 0.25, 0.18},
        {"overrides",
         dimension("Standard", overrides("1070 144;1040 2.0;1070 140;1040 0.25;1070 41;1040 0.18")), L"12",
         0.25, 0.18},
        {"an override of one value", dimension("Big", overrides("1070 144;1040 0.5")), L"3", 0.25, 0.18},
        {"the style alone", dimension("Standard"), L"6", 2.5, 2.5},
        {"the style's overall scale", dimension("Scaled"), L"6", 0.5, 0.36},
        {"an overall scale overridden", dimension("Scaled", overrides("1070 40;1040 4.0")), L"6", 1.0, 0.72},
        {"another application's group",
         dimension("Standard", ";1001 OTHER;1000 DSTYLE;1002 {;1070 144;1040 2.0;1002 }"), L"6", 2.5, 2.5},
        // Values no style may hold: a factor or a scale not above 0, a text height of 0, a negative arrow.
        {"values out of range",
         dimension("Big",
                   overrides("1070 144;1040 -2.0;1070 40;1040 0.0;1070 140;1040 0.0;1070 41;1040 -1.0")),
         L"600", 0.25, 0.18},
        {"values that are no numbers", dimension("Big", overrides("1070 144;1000 many;1070 140;1040 1e999")),
         L"600", 0.25, 0.18},
        {"a factor of thousands", dimension("Thousands"), L"12000", 0.25, 0.18},
        {"four places by default", dimension("Big", "", "6.123456"), L"612.3456", 0.25, 0.18},
        {"two places", dimension("Two", "", "6.123456"), L"6.12", 0.25, 0.18},
        {"trailing zeros left out, a comma", dimension("Comma", "", "6.403"), L"6,4", 0.25, 0.18},
        {"every zero", dimension("Zeros", "", "6.403"), L"6.40", 0.25, 0.18},
        {"leading zeros left out", dimension("Zeros", overrides("1070 78;1070 4"), "0.5"), L".50", 0.25,
         0.18},
        {"rounded to quarters", dimension("Quarters", "", "6.2"), L"6.25", 0.25, 0.18},
        {"the style's text about it", dimension("Millimetres"), L"6 mm", 0.25, 0.18},
        {"the overrides' text about it", dimension("Standard", overrides("1070 3;1000 <> mm")), L"6 mm", 2.5,
         2.5},
        {"a text to put after it", dimension("Millimetres", overrides("1070 3;1000 m")), L"6m", 0.25, 0.18},
        {"the overrides' form over the style's",
         dimension("Comma", overrides("1070 271;1070 3;1070 78;1070 0;1070 278;1070 46"), "6.403"), L"6.403",
         0.25, 0.18},
        // Places past eight, zeros past the bits there are, a control character, a negative step.
        {"forms out of range",
         dimension("Comma", overrides("1070 271;1070 9;1070 78;1070 16;1070 278;1070 9;1070 45;1040 -1.0"),
                   "6.403"),
         L"6,4", 0.25, 0.18},
        // Separators a text cannot show: noncharacters (a picture holding U+FFFF is no XML), a C1 control.
        {"a separator U+FFFF", dimension("Comma", overrides("1070 278;1070 65535"), "6.403"), L"6,4", 0.25,
         0.18},
        {"a separator U+FDD0", dimension("Comma", overrides("1070 278;1070 64976"), "6.403"), L"6,4", 0.25,
         0.18},
        {"a separator U+0085", dimension("Comma", overrides("1070 278;1070 133"), "6.403"), L"6,4", 0.25,
         0.18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::vector<HostGiPrimitive>& drawn : drawnAsReadAndSaved(c.dimension)) {
            const Shown shown = shownBy(drawn);
            EXPECT_EQ(c.text, shown.text);
            EXPECT_NEAR(c.height, shown.height, 1e-9);
            ASSERT_EQ(2u, shown.arrows.size());
            for (double arrow : shown.arrows) EXPECT_NEAR(c.arrow, arrow, 1e-9);
        }
    }
}

// A dimension made in a session, without a style or of a style read from a file, is drawn by its own
// factor where it is not 1, else by its style's, at its style's sizes (a new style's without one).
TEST(DimensionStyle, ADimensionMadeInASessionKeepsItsOwnFactor)
{
    AcDbDatabase db(false, true);
    drawnEntities(db, drawingText(kStyles, ""));
    AcDbDimStyleTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getDimStyleTable(pTable, AcDb::kForRead));
    AcDbObjectId big;
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"Big", big));
    pTable->close();
    for (double factor : {1.0, 2.0}) {
        AcDbRotatedDimension dim;
        dim.setXLine1Point(AcGePoint3d(0, 0, 0));
        dim.setXLine2Point(AcGePoint3d(6, 0, 0));
        dim.setDimLinePoint(AcGePoint3d(0, 3, 0));
        dim.setTextPosition(AcGePoint3d(3, 3, 0));
        dim.setDimlfac(factor);
        for (const AcDbObjectId& style : {AcDbObjectId(), big}) {
            SCOPED_TRACE(testing::Message()
                         << "factor " << factor << (style.isNull() ? ", no style" : ", Big"));
            dim.setDimensionStyle(style);
            HostWorldDraw wd;
            dim.worldDraw(&wd);
            const Shown shown =
                shownBy({wd.recording().primitives().begin(), wd.recording().primitives().end()});
            EXPECT_EQ(factor != 1.0 ? L"12" : style.isNull() ? L"6" : L"600", shown.text);
            EXPECT_NEAR(style.isNull() ? 0.18 : 0.25, shown.height, 1e-9);
        }
    }
}

// A number is never written in exponent form: a factor of 1e300 writes the 301 digits of 6e300, a
// measurement past any number those of the largest (1.797e308), and one below the last place nought.
TEST(DimensionStyle, ANumberIsNeverWrittenInExponentForm)
{
    const struct
    {
        const char* what;
        std::string dimension;
        size_t digits;
        wchar_t first;
    } cases[] = {
        {"a huge factor", dimension("Standard", overrides("1070 144;1040 1e300")), 301, L'6'},
        {"a measurement past any number", dimension("Standard", overrides("1070 144;1040 1e300"), "1e10"),
         309, L'1'},
        {"a tiny factor", dimension("Standard", overrides("1070 144;1040 1e-300")), 1, L'0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(false, true);
        const std::vector<std::vector<HostGiPrimitive>> drawn =
            drawnEntities(db, drawingText(kStyles, c.dimension));
        ASSERT_EQ(1u, drawn.size());
        const std::wstring text = shownBy(drawn[0]).text;
        EXPECT_EQ(c.digits, text.size());
        EXPECT_EQ(std::wstring::npos, text.find_first_not_of(L"0123456789")) << narrowText(text);
        EXPECT_EQ(c.first, text.empty() ? L' ' : text[0]);
    }
}

// The plan picture, mapped back to drawing units by its red reference line from (0, 0) to (10, 0), of
// dimensions whose numbers show as the blocks ezdxf renders of them show them, each between its
// arrows: within its extension lines where two arrows fit, else (the last, 0.3 long between arrows
// of 0.18) outside them as ezdxf puts them, pointing in at them from an arrow's length away, with
// the dimension line carried out past them by another.
TEST(DimensionStyle, ThePictureShowsTheNumbersAndTheArrowsInOrOutside)
{
    const struct
    {
        std::string dimension;
        const char* text;
        double length;
    } shown[] = {
        {dimension("Thousands", "", "6", 5), "12000", 6},
        {dimension("Two", "", "6.123456", 10), "6.12", 6.123456},
        {dimension("Millimetres", "", "6", 15), "6 mm", 6},
        {dimension("Big", overrides("1070 144;1040 1.0;1070 3;1000 <> mm"), "6", 20), "6 mm", 6},
        {dimension("Comma", "", "6.403", 25), "6,4", 6.403},
        {dimension("Two", "", "0.3", 30), "0.3", 0.3},
    };
    std::string entities = "0 LINE;5 70;100 AcDbEntity;8 0;62 1;100 AcDbLine;10 0;20 0;30 0;11 10;21 0;31 0";
    for (const auto& d : shown) entities += ";" + d.dimension;
    AcDbDatabase db(false, true);
    drawnEntities(db, drawingText(kStyles, entities));
    const std::string svg = planPicture(db);
    const std::vector<SvgStroke> strokes = svgStrokesInDrawing(svg, "#FF0000", 10.0);
    ASSERT_FALSE(strokes.empty()) << svg;
    for (size_t i = 0; i < std::size(shown); ++i) {
        const auto& d = shown[i];
        SCOPED_TRACE(d.text);
        const double y = 5.0 * double(i + 1) + 3, arrow = 0.18;
        EXPECT_NE(std::string::npos, svg.find(std::string(">") + d.text + "</text>"));
        const bool outside = 2 * arrow > d.length;
        // The arrowheads on the dimension line: tip first, then the two corners of the base.
        std::vector<std::pair<double, double>> tipsAndBases;
        double from = 1e9, to = -1e9;  // how far the dimension line reaches
        for (const SvgStroke& s : strokes) {
            for (const std::vector<SvgPoint>& piece : s.pieces) {
                if (std::any_of(piece.begin(), piece.end(),
                                [y](const SvgPoint& q) { return std::fabs(q.y - y) > 0.1; }))
                    continue;
                if (s.fill.empty() || s.fill == "none") {
                    for (const SvgPoint& q : piece) from = std::min(from, q.x), to = std::max(to, q.x);
                } else if (piece.size() == 3) {
                    tipsAndBases.emplace_back(piece[0].x, (piece[1].x + piece[2].x) / 2);
                    EXPECT_NEAR(y, piece[0].y, 1e-6);
                }
            }
        }
        std::sort(tipsAndBases.begin(), tipsAndBases.end());
        ASSERT_EQ(2u, tipsAndBases.size());
        // Each tip on its extension line, its base an arrow's length in (or out).
        EXPECT_NEAR(0.0, tipsAndBases[0].first, 1e-6);
        EXPECT_NEAR(outside ? -arrow : arrow, tipsAndBases[0].second, 1e-6);
        EXPECT_NEAR(d.length, tipsAndBases[1].first, 1e-6);
        EXPECT_NEAR(outside ? d.length + arrow : d.length - arrow, tipsAndBases[1].second, 1e-6);
        EXPECT_NEAR(outside ? -2 * arrow : 0.0, from, 1e-6);
        EXPECT_NEAR(outside ? d.length + 2 * arrow : d.length, to, 1e-6);
    }
}

// Drawn in each of an array's cells, a dimension keeping many items of other applications beside
// its overrides, of a style keeping values of its own, reads what they hold once: its draws take no
// more steps (HostHooks::lookupSteps) than the same dimension's without the overrides, but for one
// reading of its items, where reading them at each draw took as many readings as cells and more.
TEST(DimensionStyle, OverridesAndStyleValuesAreReadOnceNotAtEachDraw)
{
    const int kItems = 1000, kCells = 20;
    auto drawingSteps = [&](bool overrides) {
        AcDbDatabase db(false, true);
        ZHostDrawing::Report report;
        EXPECT_EQ(Acad::eOk, ZHostDrawing::readFromBytes(
                                 &db, dimensionOverridesDrawingText(kItems, 1, kCells, overrides), &report));
        for (const std::wstring& line : report.damaged) ADD_FAILURE() << narrowText(line);
        HostHooks::resetLookupSteps();
        const std::string svg = planPicture(db);
        size_t shown = 0;
        for (size_t at = svg.find(overrides ? ">12</text>" : ">6</text>"); at != std::string::npos;
             at = svg.find(overrides ? ">12</text>" : ">6</text>", at + 1))
            ++shown;
        EXPECT_EQ(size_t(kCells), shown);
        return HostHooks::lookupSteps();
    };
    const unsigned long long without = drawingSteps(false);
    EXPECT_LE(drawingSteps(true), without + 2 * kItems) << without << " without the overrides";
}

// What a dimension is drawn with follows each change of what gives it: its record read again with
// other overrides and without them, its style's record read again, another style named, the style's
// own size changed, a factor of its own. Nothing read before a change is drawn after it.
TEST(DimensionStyle, ADrawAfterAChangeShowsTheChange)
{
    AcDbDatabase db(false, true);
    drawnEntities(db, drawingText(kStyles, dimension("Big", overrides("1070 144;1040 0.5"))));
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    ASSERT_EQ(1u, ids.size());
    AcDbDimStyleTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getDimStyleTable(pTable, AcDb::kForRead));
    AcDbObjectId big, scaled;
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"Big", big));
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"Scaled", scaled));
    pTable->close();
    auto shown = [&]() {
        AcDbDimension* pDim = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pDim, ids[0], AcDb::kForRead));
        HostWorldDraw wd;
        pDim->worldDraw(&wd);
        pDim->close();
        return shownBy({wd.recording().primitives().begin(), wd.recording().primitives().end()});
    };
    // Reads a record again into the object, which is open for write meanwhile.
    auto readAgain = [&db](AcDbObjectId id, const std::string& record) {
        AcDbObject* pObj = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(pObj, id, AcDb::kForWrite));
        HostDxfFiler in(AcDb::kFileFiler, &db);
        ASSERT_TRUE(in.setText(dxfItemsText(record)));
        EXPECT_EQ(Acad::eOk, pObj->dxfInFields(&in));
        pObj->close();
    };
    EXPECT_EQ(L"3", shown().text);
    const std::string record = dimension("Big", overrides("1070 144;1040 2.0"));
    const std::string fields = record.substr(record.find("100 AcDbEntity"));
    readAgain(ids[0], fields);
    EXPECT_EQ(L"12", shown().text);
    readAgain(ids[0], fields.substr(0, fields.find(";1001")));
    EXPECT_EQ(L"600", shown().text);
    // The style's record read again through the object's own filing, which keeps nothing it does not
    // read: the style's factor is gone with what it kept.
    readAgain(big, "100 AcDbSymbolTableRecord;2 Big;70 0;100 AcDbDimStyleTableRecord;144 10.0");
    EXPECT_EQ(L"6", shown().text);
    EXPECT_NEAR(0.25, shown().height, 1e-9);
    AcDbDimension* pDim = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pDim, ids[0], AcDb::kForWrite));
    pDim->setDimensionStyle(scaled);
    pDim->close();
    EXPECT_NEAR(0.5, shown().height, 1e-9);
    AcDbDimStyleTableRecord* pStyle = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pStyle, scaled, AcDb::kForWrite));
    pStyle->setDimtxt(1.0);
    pStyle->close();
    EXPECT_NEAR(2.0, shown().height, 1e-9);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pDim, ids[0], AcDb::kForWrite));
    pDim->setDimlfac(3.0);
    pDim->close();
    EXPECT_EQ(L"18", shown().text);
}

namespace {

// Each text a dimension shows and its height, in the order drawn.
std::vector<std::pair<std::wstring, double>> textsShownBy(const std::vector<HostGiPrimitive>& drawn)
{
    std::vector<std::pair<std::wstring, double>> out;
    for (const HostGiPrimitive& p : drawn)
        if (p.kind == HostGiPrimitive::kText) out.emplace_back(p.text, p.height);
    return out;
}

}  // namespace

// With DIMTOL on, a dimension's number is followed by its plus tolerance (DIMTP) over its minus
// (DIMTM), or by one value after a "±" where the two are equal; with DIMLIM on (and DIMTOL off, which
// wins where both are), its number gives way to its upper limit over its lower, a text of its own
// about the number standing about them. Each of these values comes from the dimension's overrides,
// else its style, else the default (off, 0); they are written as the measurement is, but at DIMTDEC's
// places and with DIMTZIN's zeros where those are given, neither rounded nor with DIMPOST's text
// (as ezdxf writes the block's text), DIMTFAC times the text's height high (the text's own where no
// factor is given). A value no style may hold leaves the style's in force.
TEST(DimensionStyle, ToleranceFollowsTheNumberAndLimitsTakeItsPlace)
{
    const std::string tolerances = "1070 71;1070 1;1070 47;1040 0.1;1070 48;1040 0.2";
    const std::string limits = "1070 72;1070 1;1070 47;1040 0.1;1070 48;1040 0.2";
    std::string ownText = dimension("Hundredths", overrides(limits), "6.25");
    ownText.replace(ownText.find(";1 <>;"), 6, ";1 L=<> TYP;");
    // A note after "\X" stands below the line, the tolerance or limits beside the number above it.
    auto noted = [](std::string dimension) {
        return dimension.replace(dimension.find(";1 <>;"), 6, ";1 <>\\XTYP.;");
    };
    const struct
    {
        const char* what;
        std::string dimension;
        std::vector<std::pair<std::wstring, double>> shown;  // each text and its height
    } cases[] = {
        {"tolerances of the overrides",
         dimension("Hundredths", overrides(tolerances), "6.25"),
         {{L"6,25", 0.25}, {L"+0,10", 0.125}, {L"-0,20", 0.125}}},
        {"limits of the overrides",
         dimension("Hundredths", overrides(limits), "6.25"),
         {{L"6,35", 0.125}, {L"6,05", 0.125}}},
        {"equal tolerances",
         dimension("Hundredths", overrides("1070 71;1070 1;1070 47;1040 0.1;1070 48;1040 0.1"), "6.25"),
         {{L"6,25", 0.25}, {L"\u00B10,10", 0.125}}},
        {"both on: the tolerances",
         dimension("Hundredths", overrides("1070 72;1070 1;" + tolerances), "6.25"),
         {{L"6,25", 0.25}, {L"+0,10", 0.125}, {L"-0,20", 0.125}}},
        {"both off by default",
         dimension("Hundredths", overrides("1070 47;1040 0.1;1070 48;1040 0.2"), "6.25"),
         {{L"6,25", 0.25}}},
        {"tolerances of the style",
         dimension("Toleranced", "", "6.25"),
         {{L"6,25", 0.25}, {L"+0,10", 0.125}, {L"-0,20", 0.125}}},
        {"the style's switched off",
         dimension("Toleranced", overrides("1070 71;1070 0"), "6.25"),
         {{L"6,25", 0.25}}},
        {"an override of one tolerance",
         dimension("Toleranced", overrides("1070 47;1040 0.3"), "6.25"),
         {{L"6,25", 0.25}, {L"+0,30", 0.125}, {L"-0,20", 0.125}}},
        {"limits of the style's tolerances",
         dimension("Toleranced", overrides("1070 71;1070 0;1070 72;1070 1"), "6.25"),
         {{L"6,35", 0.125}, {L"6,05", 0.125}}},
        {"signs of negative and nought tolerances",
         dimension("Hundredths", overrides("1070 71;1070 1;1070 47;1040 -0.1;1070 48;1040 -0.3"), "6.25"),
         {{L"6,25", 0.25}, {L"-0,10", 0.125}, {L"+0,30", 0.125}}},
        {"a nought tolerance",
         dimension("Hundredths", overrides("1070 71;1070 1;1070 47;1040 0.0;1070 48;1040 0.2"), "6.25"),
         {{L"6,25", 0.25}, {L" 0,00", 0.125}, {L"-0,20", 0.125}}},
        {"the style's places and zeros of tolerances",
         dimension("Fine", "", "6.25"),
         {{L"6.25", 0.25}, {L"\u00B1.005", 0.125}}},
        {"the overrides' places, zeros and height of tolerances",
         dimension("Toleranced", overrides("1070 272;1070 3;1070 284;1070 4;1070 146;1040 0.8"), "6.25"),
         {{L"6,25", 0.25}, {L"+,100", 0.2}, {L"-,200", 0.2}}},
        // Neither DIMTDEC nor DIMTZIN nor DIMTFAC given: the number's places and zeros (trailing ones
        // left out), the text's height.
        {"the number's places and zeros",
         dimension("Comma", overrides(tolerances), "6.25"),
         {{L"6,25", 0.25}, {L"+0,1", 0.25}, {L"-0,2", 0.25}}},
        {"tolerances after the number's text",
         dimension("Millimetres", overrides(tolerances)),
         {{L"6 mm", 0.25}, {L"+0.1", 0.25}, {L"-0.2", 0.25}}},
        {"limits neither rounded nor with the number's text",
         dimension("Quarters", overrides("1070 3;1000 <> mm;" + limits), "6.2"),
         {{L"6.3", 0.25}, {L"6", 0.25}}},
        {"limits by the measurement's factor",
         dimension("Big", overrides(limits), "6"),
         {{L"600.1", 0.25}, {L"599.8", 0.25}}},
        {"limits in a text of its own",
         ownText,
         {{L"L=", 0.25}, {L"6,35", 0.125}, {L"6,05", 0.125}, {L" TYP", 0.25}}},
        {"tolerances right after the measurement in a text of its own",
         [&] {
             std::string d = dimension("Hundredths", overrides(tolerances), "6.25");
             return d.replace(d.find(";1 <>;"), 6, ";1 L=<> TYP;");
         }(),
         {{L"L=6,25", 0.25}, {L"+0,10", 0.125}, {L"-0,20", 0.125}, {L" TYP", 0.25}}},
        {"tolerances above a note below the line",
         noted(dimension("Hundredths", overrides(tolerances), "6.25")),
         {{L"6,25", 0.25}, {L"+0,10", 0.125}, {L"-0,20", 0.125}, {L"TYP.", 0.25}}},
        {"limits above a note below the line",
         noted(dimension("Hundredths", overrides(limits), "6.25")),
         {{L"6,35", 0.125}, {L"6,05", 0.125}, {L"TYP.", 0.25}}},
        // Switches other than 0 and 1, a height factor not above 0, places past eight, zeros past the
        // bits there are, a tolerance that is no number.
        {"values out of range",
         dimension("Toleranced",
                   overrides("1070 71;1070 2;1070 72;1070 -1;1070 146;1040 0.0;1070 272;1070 9;1070 284;1070 "
                             "16;1070 47;1040 1e999"),
                   "6.25"),
         {{L"6,25", 0.25}, {L"+0,10", 0.125}, {L"-0,20", 0.125}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::vector<HostGiPrimitive>& drawn : drawnAsReadAndSaved(c.dimension)) {
            const std::vector<std::pair<std::wstring, double>> texts = textsShownBy(drawn);
            EXPECT_EQ(c.shown.size(), texts.size()) << narrowText(shownBy(drawn).text);
            for (size_t i = 0; i < std::min(texts.size(), c.shown.size()); ++i) {
                EXPECT_EQ(c.shown[i].first, texts[i].first);
                EXPECT_NEAR(c.shown[i].second, texts[i].second, 1e-9) << narrowText(texts[i].first);
            }
        }
    }
}

// The plan picture, mapped back to drawing units by its green reference line from (0, 0) to (10, 0),
// of dimensions of 6.25 at two places with a comma, the tolerance's values half the text's 0.25 high,
// each text standing about x 3 on its dimension line (every character 0.6 of its height wide, as the
// stand-in's texts are): the number, its baseline at the foot of the figure, and after it +0,10 over
// -0,20, the lower on the number's baseline, the upper 1.4 times their height above it (their stack
// 1.2 times their two heights high, as ezdxf's drawing add-on stacks them); the limits 6,35 over 6,05
// alone; the number and ±0,10 on its baseline. The figure stands centred on the text's position, and
// the dimension line stops a quarter of the text's height short of its whole width.
TEST(DimensionStyle, ThePictureStacksTheToleranceOrLimitsAfterTheNumber)
{
    const std::string tolerances = "1070 47;1040 0.1;1070 48;1040 0.2;1070 71;1070 1";
    const std::string limits = "1070 47;1040 0.1;1070 48;1040 0.2;1070 72;1070 1";
    const std::string equal = "1070 47;1040 0.1;1070 48;1040 0.1;1070 71;1070 1";
    struct Placed
    {
        const char* text;
        double x, y;  // where its baseline starts
    };
    const Placed number = {"6,25", 2.5125, 7.85};
    const struct
    {
        double y;               // the dimension line's
        double gapFrom, gapTo;  // where it stops short of the figure
        std::vector<Placed> texts;
    } shown[] = {
        {8, 2.45, 3.55, {number, {"+0,10", 3.1125, 8.025}, {"-0,20", 3.1125, 7.85}}},
        {13, 2.7875, 3.2125, {{"6,35", 2.85, 13.025}, {"6,05", 2.85, 12.85}}},
        {18, 2.45, 3.55, {{"6,25", 2.5125, 17.875}, {"\xC2\xB1\x30,10", 3.1125, 17.875}}},  // ±0,10
    };
    const std::string entities =
        "0 LINE;5 70;100 AcDbEntity;8 0;62 3;100 AcDbLine;10 0;20 0;30 0;11 10;21 0;31 0;" +
        dimension("Hundredths", overrides(tolerances), "6.25", 5) + ";" +
        dimension("Hundredths", overrides(limits), "6.25", 10) + ";" +
        dimension("Hundredths", overrides(equal), "6.25", 15);
    AcDbDatabase db(false, true);
    drawnEntities(db, drawingText(kStyles, entities));
    const std::string svg = planPicture(db);
    const std::vector<SvgStroke> all = svgStrokes(svg);
    const SvgPlanMap map = svgPlanMap(all, "#00FF00", 10.0);
    ASSERT_TRUE(map.found) << svg;
    const std::vector<SvgStroke> strokes = svgStrokesInDrawing(svg, "#00FF00", 10.0);
    // The picture's texts in drawing units: what each reads, where its baseline starts, its height.
    struct SvgText
    {
        std::string text;
        SvgPoint at;
        double height;
    };
    std::vector<SvgText> texts;
    const std::regex element("<text x=\"(\\S+)\" y=\"(\\S+)\" [^>]*font-size=\"(\\S+)\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        texts.push_back({(*it)[4], map.drawn(SvgPoint{std::stod((*it)[1]), std::stod((*it)[2])}),
                         std::stod((*it)[3]) * 0.72 / map.scale});
    EXPECT_EQ(7u, texts.size());
    for (const auto& d : shown) {
        SCOPED_TRACE(d.y);
        for (const auto& t : d.texts) {
            SCOPED_TRACE(t.text);
            const auto found = std::find_if(texts.begin(), texts.end(), [&t](const SvgText& s) {
                return s.text == t.text && std::fabs(s.at.x - t.x) < 1e-3 && std::fabs(s.at.y - t.y) < 1e-3;
            });
            EXPECT_NE(texts.end(), found);
            if (found != texts.end()) {
                EXPECT_NEAR(t.text == number.text ? 0.25 : 0.125, found->height, 1e-3);
            }
        }
        // The dimension line's pieces, from one extension line to the other.
        std::vector<std::pair<double, double>> runs;
        for (const SvgStroke& s : strokes)
            if (s.fill.empty() || s.fill == "none")
                for (const std::vector<SvgPoint>& piece : s.pieces)
                    if (piece.size() == 2 && std::fabs(piece[0].y - d.y) < 1e-3 &&
                        std::fabs(piece[1].y - d.y) < 1e-3)
                        runs.emplace_back(std::min(piece[0].x, piece[1].x), std::max(piece[0].x, piece[1].x));
        std::sort(runs.begin(), runs.end());
        EXPECT_EQ(2u, runs.size());
        if (runs.size() != 2) continue;
        EXPECT_NEAR(0.0, runs[0].first, 1e-3);
        EXPECT_NEAR(d.gapFrom, runs[0].second, 1e-3);
        EXPECT_NEAR(d.gapTo, runs[1].first, 1e-3);
        EXPECT_NEAR(6.25, runs[1].second, 1e-3);
    }
}
