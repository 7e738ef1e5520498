// How a multi-line text read from a drawing is laid out: the characters of a stacked fraction shown
// on the line, apart from what stands before them, "%%" codes shown as their signs, lines wrapped
// within the text's width at its spaces, baselines stepped by its line spacing; and saved as it was
// read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawnEntities.h"
#include "host/entities.h"
#include "host/services.h"

namespace {

struct Line
{
    std::wstring text;
    double x, y;  // where its baseline starts
};

// A drawing of a text at (10, 20) of height 1, attached by the point given (its top left by default),
// with the fields given ("code value;..." items after its location and height) and the contents (which
// may hold a ';').
std::string mtext(const std::string& fields, const std::string& contents, int attachment = 1)
{
    std::string text =
        drawingText("", "0 MTEXT;5 80;100 AcDbEntity;8 0;100 AcDbMText;10 10;20 20;30 0;40 1;" + fields +
                            "71 " + std::to_string(attachment) + ";1 @");
    text.replace(text.find("\n@\n"), 3, "\n" + contents + "\n");
    return text;
}

// The lines the one text of the drawing draws, and its actual size.
std::vector<Line> linesOf(const std::string& text, double* pWidth = nullptr, double* pHeight = nullptr)
{
    AcDbDatabase db(false, true);
    const std::vector<std::vector<HostGiPrimitive>> drawn = drawnEntities(db, text);
    std::vector<Line> lines;
    if (drawn.size() != 1) {
        ADD_FAILURE() << "not one entity";
        return lines;
    }
    for (const HostGiPrimitive& p : drawn[0]) {
        EXPECT_EQ(HostGiPrimitive::kText, p.kind);
        lines.push_back(
            {p.text, p.points.empty() ? 0.0 : p.points[0].x, p.points.empty() ? 0.0 : p.points[0].y});
    }
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&db);
    AcDbMText* pText = nullptr;
    if (!ids.empty() && acdbOpenObject(pText, ids[0], AcDb::kForRead) == Acad::eOk) {
        if (pWidth) *pWidth = pText->actualWidth();
        if (pHeight) *pHeight = pText->actualHeight();
        pText->close();
    }
    return lines;
}

void expectLines(const std::vector<Line>& expected, const std::vector<Line>& drawn)
{
    ASSERT_EQ(expected.size(), drawn.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].text, drawn[i].text) << i;
        EXPECT_NEAR(expected[i].x, drawn[i].x, 1e-9) << i;
        EXPECT_NEAR(expected[i].y, drawn[i].y, 1e-9) << i;
    }
}

const double kStep = 5.0 / 3.0;  // between baselines, in heights, at a spacing of 1

}  // namespace

// Every character of a stacked text is shown on its line, the two parts of a fraction (either kind)
// about a slash, those of a tolerance apart, a part left empty (a super- or subscript) without
// either; an escaped divider or ';' is a character of its part, and a stack the contents end in
// runs to their end. A fraction or tolerance (both its parts shown) is set off by a space from a
// character shown before it on its line and from one shown right after it (a whole number stays
// apart from its fraction, a digit after it from its lower part: 1 3/8 and 1/2 2, not 13/8 and 1/22),
// by none where a space or the line's start or end stands there. A superscript or subscript (one part
// empty) belongs to the character before it and is set off from nothing: m3/h, H2O. A stack that
// opens the contents is shown too.
TEST(MTextLayout, StackedCharactersAreShownOnTheLine)
{
    const struct
    {
        const char* contents;
        const wchar_t* shown;
    } cases[] = {
        {"1\\S3/8;\"", L"1 3/8 \""},
        {"12\\S1/2;x8", L"12 1/2 x8"},
        {"A\\S1/2;B", L"A 1/2 B"},
        {"C\\S3#4;D", L"C 3/4 D"},
        {"E\\S+0.1^ -0.2;F", L"E +0.1 -0.2 F"},  // a caret is "^ " in DXF's text
        {"H\\S^ 2;O", L"H2O"},
        {"x\\S2^ ;", L"x2"},
        {"Q=1200 m\\S3^ ;/h", L"Q=1200 m3/h"},
        {"A=2.5 m\\S2^ ;", L"A=2.5 m2"},
        {"x\\S/2;y", L"x2y"},
        {"1\\S1/2;0", L"1 1/2 0"},
        {"\\S1/2;2", L"1/2 2"},
        {"\\S1/2;\"", L"1/2 \""},
        {"{\\H0.7x;\\S1/2;}in", L"1/2 in"},
        {"5{\\H0.7x;\\S1/2;}in", L"5 1/2 in"},
        {"1 \\S3/8;", L"1 3/8"},
        {"1\\~\\S3/8;", L"1 3/8"},
        {"\\S3/8; in", L"3/8 in"},
        {"\\S3/8;\\~in", L"3/8 in"},
        {"\\S1/2;\\S3/4;", L"1/2 3/4"},
        {"\\S1/2;\\S2^ ;", L"1/2 2"},
        {"m\\S2^ ;\\S1/2;", L"m2 1/2"},
        {"a\\S;b", L"ab"},
        {"a\\S1\\/2/3;b", L"a 1/2/3 b"},
        {"a\\S1\\;2/3;b", L"a 1;2/3 b"},
        {"a\\S1/2", L"a 1/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        expectLines({{c.shown, 10, 19}}, linesOf(mtext("", c.contents)));
    }
}

// The codes "%%c", "%%d" and "%%p", in either case, show the diameter, degree and plus-minus signs
// and "%%%" a percent sign, as CAD programs show them, wherever they stand (in a group, after
// leading format codes, in a stack's part); a "%" of anything else shows as written, and a sign a
// code shows is not read again. The text is as wide as the characters it shows.
TEST(MTextLayout, CodesShowTheirSigns)
{
    const struct
    {
        const char* contents;
        std::wstring shown;
    } cases[] = {
        {"%%c250 FLEX",
         L"\u00D8"
         L"250 FLEX"},
        {"90%%d ELBOW", L"90\u00B0 ELBOW"},
        {"%%p0.5",
         L"\u00B1"
         L"0.5"},
        {"%%C300 %%D %%P",
         L"\u00D8"
         L"300 \u00B0 \u00B1"},
        {"100%%%", L"100%"},
        {"50% %%x 100%%", L"50% %%x 100%%"},
        {"%%%%%%c", L"%%c"},
        {"\\fArial;%%c250",
         L"\u00D8"
         L"250"},
        {"{\\fArial;%%c}250",
         L"\u00D8"
         L"250"},
        {"%%c\\S1/2;", L"\u00D8 1/2"},
        {"\\S%%p0.1^ %%p0.2;",
         L"\u00B1"
         L"0.1 \u00B1"
         L"0.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        double width = 0.0;
        expectLines({{c.shown, 10, 19}}, linesOf(mtext("", c.contents), &width));
        EXPECT_NEAR(0.6 * double(c.shown.size()), width, 1e-9);
    }
}

// A text of a reference width breaks its lines at spaces so that each stays within the width (by the
// stand-in's measure, 0.6 of the height a character); a word wider than the width stands alone on
// its line, a space that does not break (\~) keeps its words together, as a space after a fraction
// keeps the character after it; a line break of the text (\P, or a column break \N or a wrap at a
// dimension line \X, which a text of one column shows as one) still breaks. Without a width a line
// breaks nowhere else. The text's actual size is what it shows.
TEST(MTextLayout, ATextWithAWidthWrapsWithinIt)
{
    const struct
    {
        const char* what;
        std::string fields, contents;
        std::vector<std::wstring> lines;
        double width;  // the widest line's
    } cases[] = {
        {"five units",
         "41 5;",
         "one two three four five six",
         {L"one two", L"three", L"four", L"five six"},
         4.8},
        {"no width", "", "one two three four five six", {L"one two three four five six"}, 27 * 0.6},
        {"a long word", "41 2;", "a verylongword b", {L"a", L"verylongword", L"b"}, 12 * 0.6},
        {"a space that does not break", "41 3;", "one\\~two three", {L"one two", L"three"}, 7 * 0.6},
        {"a fraction kept by its whole number", "41 3;", "aa 1\\S3/8;", {L"aa", L"1 3/8"}, 5 * 0.6},
        {"a digit kept after its fraction", "41 2.4;", "aa \\S1/2;0", {L"aa", L"1/2 0"}, 5 * 0.6},
        {"codes measured by their signs",
         "41 5.4;",
         "%%c250 FLEX",
         {L"\u00D8"
          L"250 FLEX"},
         9 * 0.6},
        {"spaces between words", "41 6;", "one   two three", {L"one   two", L"three"}, 9 * 0.6},
        {"a line break", "41 5;", "one two three\\Pfour", {L"one two", L"three", L"four"}, 7 * 0.6},
        {"a column break", "", "one\\Ntwo three", {L"one", L"two three"}, 9 * 0.6},
        {"a wrap at a dimension line", "", "one\\Xtwo", {L"one", L"two"}, 3 * 0.6},
        {"formatting", "41 5;", "{\\fArial;one} two \\Lthree", {L"one two", L"three"}, 7 * 0.6},
        {"a text that fits", "41 5;", "\\fArial;one two", {L"one two"}, 7 * 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Line> expected;
        for (size_t i = 0; i < c.lines.size(); ++i)
            expected.push_back({c.lines[i], 10, 19 - kStep * double(i)});
        double width = 0.0, height = 0.0;
        expectLines(expected, linesOf(mtext(c.fields, c.contents), &width, &height));
        EXPECT_NEAR(c.width, width, 1e-9);
        EXPECT_NEAR(1 + kStep * double(c.lines.size() - 1), height, 1e-9);
    }
}

// No format code of multi-line text shows its letters: the switches show nothing, the codes of a value
// nothing up to their ';', the escaped characters themselves, the breaks a new line. A backslash
// before a letter that is no code shows as written, as ezdxf shows it (a folder's name).
TEST(MTextLayout, FormatCodesShowWhatTheyDoNotTheirLetters)
{
    const struct
    {
        const char* contents;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"\\Lu\\l \\Oo\\o \\Kk\\k", {L"u o k"}},
        {"\\fArial|b1|i0;f \\FTXT;F \\H2.5x;H \\W0.8;W \\C1;C \\c255;c \\Q15;Q \\T1.2;T \\A1;A \\pxqc;p",
         {L"f F H W C c Q T A p"}},
        {"\\\\ \\{ \\} a\\~b", {L"\\ { } a b"}},
        {"one\\Ptwo\\Nthree\\Xfour", {L"one", L"two", L"three", L"four"}},
        {"\\NA\\X", {L"", L"A", L""}},
        {"C:\\data\\Z", {L"C:\\data\\Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        std::vector<Line> expected;
        for (size_t i = 0; i < c.lines.size(); ++i)
            if (!c.lines[i].empty()) expected.push_back({c.lines[i], 10, 19 - kStep * double(i)});
        double height = 0.0;
        expectLines(expected, linesOf(mtext("", c.contents), nullptr, &height));
        EXPECT_NEAR(1 + kStep * double(c.lines.size() - 1), height, 1e-9);
    }
}

// The baselines step by 5/3 of the height times the text's line spacing (within the host's range, a
// quarter to four), its actual height with them; a text attached by its middle centres its lines so
// spaced about its location.
TEST(MTextLayout, LinesStepByTheTextsLineSpacing)
{
    const struct
    {
        std::string fields;
        int attachment;
        double factor;
        double top, left;  // the first baseline; where the widest line starts
    } cases[] = {
        {"44 2.0;", 1, 2.0, 19, 10},
        {"44 0.5;", 1, 0.5, 19, 10},
        {"", 1, 1.0, 19, 10},
        {"44 1e300;", 1, 4.0, 19,
         10},  // past the host's range, its end: lines stay where a picture holds them
        {"44 2.0;", 5, 2.0, 20 + (1 + 2 * kStep * 2.0) / 2 - 1, 10 - 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields + " attached by " + std::to_string(c.attachment));
        double height = 0.0;
        const std::vector<Line> drawn =
            linesOf(mtext(c.fields, "one\\Ptwo\\Pthree", c.attachment), nullptr, &height);
        const double step = kStep * c.factor, shorter = c.attachment == 5 ? c.left + 0.6 : c.left;
        expectLines(
            {{L"one", shorter, c.top}, {L"two", shorter, c.top - step}, {L"three", c.left, c.top - 2 * step}},
            drawn);
        EXPECT_NEAR(1 + 2 * step, height, 1e-9);
    }
}

// The line spacing and the contents are saved as read (its codes too), in DXF and through the binary
// form: each save read again lays the text out the same.
TEST(MTextLayout, SpacingAndContentsAreSavedAsRead)
{
    const std::string text = mtext("41 5;44 2.0;", "A\\S1/2;B one two three %%d");
    const std::vector<Line> drawn = linesOf(text);
    ASSERT_EQ(3u, drawn.size());
    for (ZHostDrawing::Form form : {ZHostDrawing::kDxf, ZHostDrawing::kDwg}) {
        SCOPED_TRACE(form == ZHostDrawing::kDxf ? "DXF" : "the binary form");
        AcDbDatabase db(false, true);
        const std::string saved = readAndSave(db, text, form);
        AcDbDatabase back(false, true);
        const std::vector<std::vector<HostGiPrimitive>> again = drawnEntities(back, saved);
        ASSERT_EQ(1u, again.size());
        std::vector<Line> lines;
        for (const HostGiPrimitive& p : again[0]) lines.push_back({p.text, p.points[0].x, p.points[0].y});
        expectLines(drawn, lines);
        const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(&back);
        ASSERT_EQ(1u, ids.size());
        AcDbMText* pText = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pText, ids[0], AcDb::kForRead));
        ACHAR* contents = pText->contents();
        EXPECT_STREQ(L"A\\S1/2;B one two three %%d", contents);
        acutDelBuffer(contents);
        pText->close();
    }
}
