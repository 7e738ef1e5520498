// Beyond a multi-line text's own (MTextLayoutTest), the codes "%%c", "%%d", "%%p" and "%%%" show
// their signs where the host shows text: in a dimension's own text, where "<>" stands for the
// measurement, and in a text drawn not raw; each is measured by the signs it shows. A dimension's own
// text puts what follows its "\X" below its line. A drawing's save keeps the codes as they were read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DrawnEntities.h"
#include "host/entities.h"
#include "host/services.h"

namespace {

// A rotated dimension measuring 6 along x, its line at y 3 and its text's middle at x 3 on it (or at
// the height given), in text 1 high, with its own text given.
std::string dimensionOwning(const std::string& text, const char* textY = "3")
{
    return drawingText(
        "0 TABLE;2 DIMSTYLE;5 A;330 0;100 AcDbSymbolTable;70 1;100 AcDbDimStyleTable;71 0;"
        "0 DIMSTYLE;105 B;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;"
        "2 Standard;70 0;41 0.18;140 1.0;0 ENDTAB",
        "0 DIMENSION;5 80;100 AcDbEntity;8 0;100 AcDbDimension;2 *D1;3 Standard;10 0;20 3;30 0;"
        "11 3;21 " +
            std::string(textY) + ";31 0;70 32;1 " + text +
            ";100 AcDbAlignedDimension;13 0;23 0;33 0;14 6;24 0;34 0;50 0;"
            "100 AcDbRotatedDimension");
}

// The text a dimension shows, and how much of its line (0 to 6 at y 3) is left out about the text.
struct DimensionShown
{
    std::wstring text;
    double gap = 6.0;
};

DimensionShown shownBy(const std::vector<HostGiPrimitive>& drawn)
{
    DimensionShown s;
    for (const HostGiPrimitive& p : drawn) {
        if (p.kind == HostGiPrimitive::kText) s.text += p.text;
        if (p.kind != HostGiPrimitive::kPolyline || p.points.size() != 2) continue;
        const AcGePoint3d& a = p.points[0];
        const AcGePoint3d& b = p.points[1];
        if (std::fabs(a.y - 3) < 1e-9 && std::fabs(b.y - 3) < 1e-9) s.gap -= std::fabs(b.x - a.x);
    }
    return s;
}

// A line of text drawn: its characters and where its baseline starts.
struct Line
{
    std::wstring text;
    double x, y;
};

// What the one dimension of the drawing draws and its own text: as read, and as read again from its
// saves in either form.
struct DimensionRead
{
    std::vector<HostGiPrimitive> drawn;
    std::wstring text;
};

std::vector<DimensionRead> readsOf(const std::string& drawing)
{
    AcDbDatabase dxf(false, true), dwg(false, true);
    const std::string bytes[] = {drawing, readAndSave(dxf, drawing, ZHostDrawing::kDxf),
                                 readAndSave(dwg, drawing, ZHostDrawing::kDwg)};
    std::vector<DimensionRead> out;
    for (const std::string& read : bytes) {
        AcDbDatabase back(false, true);
        const std::vector<std::vector<HostGiPrimitive>> drawn = drawnEntities(back, read);
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
        AcDbDimension* pDim = nullptr;
        if (drawn.size() != 1 || ids.size() != 1 ||
            acdbOpenObject(pDim, ids[0], AcDb::kForRead) != Acad::eOk) {
            ADD_FAILURE() << "not one dimension";
            continue;
        }
        ACHAR* text = pDim->dimensionText();
        out.push_back({drawn[0], text});
        acutDelBuffer(text);
        pDim->close();
    }
    return out;
}

}  // namespace

// The dimension's own text shows the signs of its codes about the measurement, and its line stops
// short of the characters shown (a quarter of the text's height from them); as read, and as read
// again from its saves in either form, which keep the text as it was read.
TEST(TextCodes, ADimensionsOwnTextShowsTheSigns)
{
    const struct
    {
        const char* text;
        std::wstring shown;
    } cases[] = {
        {"%%c<>",
         L"\u00D8"
         L"6"},
        {"<>%%d", L"6\u00B0"},
        {"%%C<> %%P0.1",
         L"\u00D8"
         L"6 \u00B1"
         L"0.1"},
        {"100%%%", L"100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<DimensionRead> reads = readsOf(dimensionOwning(c.text));
        EXPECT_EQ(3u, reads.size());
        for (const DimensionRead& read : reads) {
            const DimensionShown shown = shownBy(read.drawn);
            EXPECT_EQ(c.shown, shown.text);
            EXPECT_NEAR(0.6 * double(c.shown.size()) + 0.5, shown.gap, 1e-9);
            EXPECT_EQ(std::wstring(c.text, c.text + std::strlen(c.text)), read.text);
        }
    }
}

// What follows a "\X" in a dimension's own text stands below the dimension line, as DXF has it (a
// note under the measurement): the part before it stays where the text stands, the line stopping
// short of it; the part after it, as a text of its own (a further "\X" a new line of it), is
// centred under it, its top a quarter of the text's height below the lower of that part and the line.
// An escaped backslash before an X is no code. The saves keep the code.
TEST(TextCodes, ADimensionsTextAfterItsWrapStandsBelowTheLine)
{
    const double kStep = 5.0 / 3.0;
    const struct
    {
        const char* text;
        const char* textY;
        std::vector<Line> lines;
        double gap;
    } cases[] = {
        {"<>\\XTYP.", "3", {{L"6", 2.7, 2.5}, {L"TYP.", 1.8, 1.25}}, 1.1},
        {"<>\\XA\\XB", "3", {{L"6", 2.7, 2.5}, {L"A", 2.7, 1.25}, {L"B", 2.7, 1.25 - kStep}}, 1.1},
        {"\\XTYP.", "3", {{L"TYP.", 1.8, 1.75}}, 0.0},
        {"<>\\XTYP.", "4", {{L"6", 2.7, 3.5}, {L"TYP.", 1.8, 1.75}}, 0.0},  // the text above the line
        {"<>\\\\XTYP.", "3", {{L"6\\XTYP.", 0.9, 2.5}}, 4.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at y " + c.textY);
        const std::vector<DimensionRead> reads = readsOf(dimensionOwning(c.text, c.textY));
        EXPECT_EQ(3u, reads.size());
        for (const DimensionRead& read : reads) {
            std::vector<Line> lines;
            for (const HostGiPrimitive& p : read.drawn)
                if (p.kind == HostGiPrimitive::kText && !p.points.empty())
                    lines.push_back({p.text, p.points[0].x, p.points[0].y});
            ASSERT_EQ(c.lines.size(), lines.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(c.lines[i].text, lines[i].text) << i;
                EXPECT_NEAR(c.lines[i].x, lines[i].x, 1e-9) << i;
                EXPECT_NEAR(c.lines[i].y, lines[i].y, 1e-9) << i;
            }
            EXPECT_NEAR(c.gap, shownBy(read.drawn).gap, 1e-9);
            EXPECT_EQ(std::wstring(c.text, c.text + std::strlen(c.text)), read.text);
        }
    }
}

// A text drawn not raw (as the product draws its one-line texts) shows the signs and is measured by
// them, as the host's drawing interface does; a raw one shows its characters as they are, and the
// style measures a text as it would be drawn.
TEST(TextCodes, ATextDrawnNotRawShowsTheSigns)
{
    AcGiTextStyle style;
    style.setTextSize(2.0);
    HostWorldDraw wd;
    AcGiWorldGeometry& g = wd.geometry();
    const AcGePoint3d at(1, 2, 0);
    g.text(at, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, L"%%c250 %%p0.5", -1, Adesk::kFalse, style);
    g.text(at, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, L"%%c250 %%p0.5", -1, Adesk::kTrue, style);
    g.text(at, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 2.0, 1.0, 0.0, L"90%%d 100%%%");
    const auto& drawn = wd.recording().primitives();
    ASSERT_EQ(3u, drawn.size());
    const struct
    {
        std::wstring text;
        size_t count;
    } expected[] = {
        {L"\u00D8"
         L"250 \u00B1"
         L"0.5",
         9},
        {L"%%c250 %%p0.5", 13},
        {L"90\u00B0 100%", 8},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].text, drawn[i].text) << i;
        EXPECT_NEAR(double(expected[i].count) * 0.6 * 2.0, drawn[i].width, 1e-9) << i;
    }
    EXPECT_NEAR(9 * 1.2, style.extents(L"%%c250 %%p0.5", false, -1, false).x, 1e-9);
    EXPECT_NEAR(13 * 1.2, style.extents(L"%%c250 %%p0.5", false, -1, true).x, 1e-9);
    EXPECT_NEAR(1 * 1.2, style.extents(L"%%c250", false, 3, false).x, 1e-9);
}
