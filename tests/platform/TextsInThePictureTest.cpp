// What the host program's plan picture shows of texts a user reads off it, as DXF has them: a
// superscript or subscript kept with its letter (m3/h, H2O), "\X" and "\N" never shown as codes but
// as the new lines they start, a digit after a stacked fraction set off from it. Each is a small
// drawing of its own, read from DXF text and drawn as the host program draws it, beside a reference
// line of colour 3 from (0, 0) to (10, 0) by which the picture's texts are mapped back to drawing
// units; they are compared by their strings and where their baselines start.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawnEntities.h"
#include "PlanPicture.h"

namespace {

// A style whose text is 1 high, for the dimensions.
const char kStyles[] =
    "0 TABLE;2 DIMSTYLE;5 A;330 0;100 AcDbSymbolTable;70 1;100 AcDbDimStyleTable;71 0;"
    "0 DIMSTYLE;105 B;330 A;100 AcDbSymbolTableRecord;100 AcDbDimStyleTableRecord;"
    "2 Standard;70 0;41 0.18;140 1.0;0 ENDTAB";

// A multi-line text 1 high, its top left at (x, y), its contents a mark ("@1", "@2", ...) that the
// picture's drawing replaces (a text may hold a ';').
std::string mtextAt(double x, double y, const std::string& mark)
{
    return "0 MTEXT;100 AcDbEntity;8 0;100 AcDbMText;10 " + std::to_string(x) + ";20 " + std::to_string(y) +
           ";30 0;40 1;71 1;1 " + mark;
}

// The texts of the picture of a drawing of the entities given beside the reference line, each mark
// "@n" standing for the n-th of the contents.
std::vector<SvgText> pictureTexts(const std::string& entities, const std::vector<std::string>& contents)
{
    std::string drawing = drawingText(
        kStyles, "0 LINE;100 AcDbEntity;8 0;62 3;100 AcDbLine;10 0;20 0;30 0;11 10;21 0;31 0;" + entities);
    for (size_t i = contents.size(); i-- > 0;) {
        const std::string mark = "\n@" + std::to_string(i + 1) + "\n";
        drawing.replace(drawing.find(mark), mark.size(), "\n" + contents[i] + "\n");
    }
    AcDbDatabase db(false, true);
    drawnEntities(db, drawing);
    const std::vector<SvgText> texts = svgTextsInDrawing(planPicture(db), "#00FF00", 10.0);
    EXPECT_FALSE(texts.empty()) << "no reference line, or no text";
    return texts;
}

struct Shown
{
    const char* text;  // as the picture writes it
    double x, y;       // where its baseline starts
};

// The picture's texts are the lines expected, in their order, each 1 high.
void expectTexts(const std::vector<Shown>& expected, const std::vector<SvgText>& texts)
{
    ASSERT_EQ(expected.size(), texts.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(expected[i].text, texts[i].text);
        EXPECT_NEAR(expected[i].x, texts[i].at.x, 1e-6);
        EXPECT_NEAR(expected[i].y, texts[i].at.y, 1e-6);
        EXPECT_NEAR(1.0, texts[i].height, 1e-6);
    }
}

const double kStep = 5.0 / 3.0;  // between baselines of a text 1 high

}  // namespace

// A superscript ("3^ ") or a subscript ("^ 2") stands with the character before it, with no space
// between: the air flow in m3/h, the area in m2, H2O.
TEST(TextsInThePicture, ASuperscriptOrSubscriptStandsWithItsLetter)
{
    expectTexts({{"Q=1200 m3/h", 0, 4}, {"A=2.5 m2", 0, 9}, {"H2O", 0, 14}},
                pictureTexts(mtextAt(0, 5, "@1") + ";" + mtextAt(0, 10, "@2") + ";" + mtextAt(0, 15, "@3"),
                             {"Q=1200 m\\S3^ ;/h", "A=2.5 m\\S2^ ;", "H\\S^ 2;O"}));
}

// A dimension of 6.25 whose own text is "<>\XTYP." shows the measurement where its text stands, on its
// line, and TYP. centred below the line; multi-line texts show "\N" and "\X" as new lines. No text
// of the picture shows a backslash.
TEST(TextsInThePicture, CodesThatBreakALineStartANewOne)
{
    const std::string dimension =
        "0 DIMENSION;100 AcDbEntity;8 0;100 AcDbDimension;2 *D1;3 Standard;10 0;20 5;30 0;11 3.125;21 5;"
        "31 0;70 32;1 <>\\XTYP.;100 AcDbAlignedDimension;13 0;23 2;33 0;14 6.25;24 2;34 0;50 0;"
        "100 AcDbRotatedDimension";
    const std::vector<SvgText> texts =
        pictureTexts(dimension + ";" + mtextAt(0, 10, "@1") + ";" + mtextAt(5, 10, "@2"), {"A\\NB", "C\\XD"});
    expectTexts({{"6.25", 3.125 - 1.2, 4.5},
                 {"TYP.", 3.125 - 1.2, 5 - 0.5 - 0.25 - 1},
                 {"A", 0, 9},
                 {"B", 0, 9 - kStep},
                 {"C", 5, 9},
                 {"D", 5, 9 - kStep}},
                texts);
    for (const SvgText& t : texts) EXPECT_EQ(std::string::npos, t.text.find('\\')) << t.text;
}

// A digit right after a stacked fraction is set off from it by a space, as a whole number before it
// is: 1 1/2 0 and 1/2 2, not 1 1/20 and 1/22, whose last digit reads as the denominator's.
TEST(TextsInThePicture, ADigitAfterAStackIsSetOffFromIt)
{
    expectTexts({{"1 1/2 0", 0, 4}, {"1/2 2", 0, 9}},
                pictureTexts(mtextAt(0, 5, "@1") + ";" + mtextAt(0, 10, "@2"), {"1\\S1/2;0", "\\S1/2;2"}));
}
