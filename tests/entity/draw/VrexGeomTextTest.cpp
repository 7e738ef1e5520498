// The text and font adapters: the font fallback chain, typefaces and font files, drawing,
// measuring, boxes and the absolute text style of tags.

#include <cmath>
#include <memory>

#include "EntityFixture.h"
#include "GeomCell.h"
#include "GeomAccTagArrow.h"
#include "GeomEntTag.h"
#include "VrexGeomFont.h"
#include "VrexGeomText.h"
#include "host/entities.h"
#include "host/gi.h"
#include "platform_hooks.h"

namespace {

// Resolves the fonts of cells and texts against the drawing's text styles and checks the host
// style, multi-line text, recorded primitive or measured size that results. Most tests add their
// styles first, build a cell with a first and a second font, and pass it to CVrexGeomText, while a
// few load a single font through CVrexGeomFont. Several tests take two routes to the same result,
// such as with and without a shared lookup, or with a reused and a fresh text, and require both to
// agree. The installed fonts and the working database are shared by all tests, so a change to
// either has to be undone.
class VrexGeomTextTest : public CEntityFixture
{
protected:
    // Puts the font list back after each test, because SetInstalledFonts would otherwise decide
    // how faces resolve in the next one. As a destructor it also runs when an ASSERT leaves the
    // test early.
    ~VrexGeomTextTest() override { ZoltTest::ResetInstalledFonts(); }

    // The defaults leave the second font without style, height and face, so such a cell has only
    // its first font to offer. The place (1, 2, 0) and the direction along X set here are the base
    // of the positions that tests expect.
    static CGeomCell Cell(const wchar_t* szText, const wchar_t* szStyle, double fHeight,
                          const wchar_t* szFace, const wchar_t* szStyle2 = L"", double fHeight2 = 0.0,
                          const wchar_t* szFace2 = L"")
    {
        CGeomCell cell;
        cell.m_ptOrigin = CGeomPoint3d(1, 2, 0);
        cell.m_vXDir = CGeomVector3d(1, 0, 0);
        cell.m_vZDir = CGeomVector3d(0, 0, 1);
        cell.m_strText = szText;
        cell.m_font.m_strStyle = szStyle;
        cell.m_font.m_fHeight = fHeight;
        cell.m_font.m_strFace = szFace;
        cell.m_fontSecond.m_strStyle = szStyle2;
        cell.m_fontSecond.m_fHeight = fHeight2;
        cell.m_fontSecond.m_strFace = szFace2;
        return cell;
    }

    static std::wstring Contents(const AcDbMText& text)
    {
        // The host hands over a buffer that the caller must free, so the text is copied into the
        // string before acutDelBuffer. A null buffer reads as an empty string.
        ACHAR* p = text.contents();
        std::wstring s = p != nullptr ? p : L"";
        acutDelBuffer(p);
        return s;
    }
};

TEST_F(VrexGeomTextTest, MissingStylesFallBackToStandardWithTheFirstHeightAndFace)
{
    // The name only begins like the fallback style's name. Its height of 9 must not turn up in the
    // result.
    addStyle(L"STANDARD2", 9.0);
    // Neither style exists: "STANDARD" with the second font's height (the first is 0) and the
    // first font's face, which is installed.
    const CGeomCell cell = Cell(L"AB", L"Missing", 0.0, L"Arial", L"Gone", 3.5, L"Courier New");
    AcGiTextStyle style;
    ASSERT_EQ(1, CVrexGeomText(&cell).createtGiStyle(style));
    EXPECT_DOUBLE_EQ(3.5, style.textSize());
    ACHAR* pFace = nullptr;
    // The flags start as true, so the check for false below proves that font() has written its
    // answer.
    bool bBold = true, bItalic = true;
    int nCharset = -1, nPitch = -1;
    style.font(pFace, bBold, bItalic, nCharset, nPitch);
    EXPECT_STREQ(L"Arial", pFace);
    EXPECT_FALSE(bBold);
    acutDelBuffer(pFace);

    HostWorldDraw wd;
    // Drawing goes through the same fallback as createtGiStyle, so the recorded text must show the
    // same height of 3.5 and the same face.
    CVrexGeomText(&cell).commonDrawSingle(&wd, nullptr);
    ASSERT_EQ(1, wd.recording().count(HostGiPrimitive::kText));
    const HostGiPrimitive& text = wd.recording().primitives()[0];
    EXPECT_EQ(L"AB", text.text);
    EXPECT_DOUBLE_EQ(3.5, text.height);
    EXPECT_EQ(L"Arial", text.typeface);
    EXPECT_TRUE(text.points[0].isEqualTo(AcGePoint3d(1, 2, 0)));
}

TEST_F(VrexGeomTextTest, TheTextFontIsLoadedWithoutOverrideAndTheSecondFontNext)
{
    addStyle(L"Tag", 2.0);
    addStyle(L"Second", 4.0);
    struct Case
    {
        const wchar_t* first;
        const wchar_t* second;
        // The size expected from the style record that loads: 2 when the first style exists, 4
        // when the second has to step in. An empty first name counts like a missing one. The
        // fonts' own heights, 7 and 8, match neither record, so an override would show.
        double size;
    } cases[] = {{L"Tag", L"Second", 2.0}, {L"Missing", L"Second", 4.0}, {L"", L"Second", 4.0}};
    for (const Case& c : cases) {
        // The fonts' own heights and faces do not override a style that loads.
        const CGeomCell cell = Cell(L"x", c.first, 7.0, L"Arial", c.second, 8.0, L"Arial");
        AcGiTextStyle style;
        EXPECT_EQ(1, CVrexGeomText(&cell).createtGiStyle(style)) << c.first;
        EXPECT_DOUBLE_EQ(c.size, style.textSize()) << c.first;
        AcDbMText mtext;
        EXPECT_EQ(1, CVrexGeomText(&cell).createtDbText(mtext)) << c.first;
        EXPECT_DOUBLE_EQ(c.size, mtext.textHeight()) << c.first;
        EXPECT_EQ(L"x", Contents(mtext)) << c.first;
    }
}

TEST_F(VrexGeomTextTest, AFaceNotInstalledBecomesAFontFileOrAnFCode)
{
    // This face is not among the installed ones, so it is treated as a font file. A style takes it
    // as its file name, while a multi-line text carries it as a code in front of its contents.
    const CGeomCell cell = Cell(L"Duct", L"Missing", 2.5, L"romans.shx");
    AcGiTextStyle style;
    ASSERT_EQ(1, CVrexGeomText(&cell).createtGiStyle(style));
    EXPECT_STREQ(L"romans.shx", style.fileName());

    AcDbMText mtext;
    ASSERT_EQ(1, CVrexGeomText(&cell).createtDbText(mtext));
    EXPECT_EQ(L"\\Fromans.shx;Duct", Contents(mtext));
    EXPECT_DOUBLE_EQ(2.5, mtext.textHeight());
    EXPECT_TRUE(mtext.location().isEqualTo(AcGePoint3d(1, 2, 0)));

    // An installed TrueType face becomes the face code with its weight, italic, set and pitch.
    ZoltTest::SetInstalledFonts({{L"Bahn", true, ANSI_CHARSET, 34}, {L"Mono", true, ANSI_CHARSET, 0}});
    const struct
    {
        const wchar_t* szFace;
        // The pitch goes into the code as the font list gives it: 34 becomes p34, and 0 becomes p0
        // instead of being left out.
        const wchar_t* szCode;
    } aFaces[] = {{L"Bahn", L"\\fBahn|b0|i0|c0|p34;Duct"}, {L"Mono", L"\\fMono|b0|i0|c0|p0;Duct"}};
    for (const auto& f : aFaces) {
        const CGeomCell face = Cell(L"Duct", L"Missing", 0.0, f.szFace);
        AcDbMText mface, mshared;
        // Created after the font list was replaced. A lookup asks for each face only once, so one
        // made earlier could hold answers from the old list.
        CVrexFontLookup lookup;
        ASSERT_EQ(1, CVrexGeomText(&face).createtDbText(mface));
        ASSERT_EQ(1, CVrexGeomText(&face, &lookup).createtDbText(mshared));
        EXPECT_EQ(f.szCode, Contents(mface));
        EXPECT_EQ(f.szCode, Contents(mshared));
    }
}

TEST_F(VrexGeomTextTest, ALookupSharedByCellsGivesEachItsOwnStyleAndFace)
{
    // A draw call's lookup asks each style and face once; cells naming different ones, in turn
    // and again, load as they load without it.
    addStyle(L"Big", 5.0, L"big.shx");
    addStyle(L"Small", 1.0, L"small.shx");
    // The order makes the lookup answer repeated questions after others came between: "Big" is
    // named by the first and sixth cells, "Courier New" by the third and seventh. The last cell
    // reaches "Small" only through its second font.
    const CGeomCell aCells[] = {
        Cell(L"a", L"Big", 2.0, L""),         Cell(L"b", L"Small", 2.0, L""),
        Cell(L"c", L"", 2.0, L"Courier New"), Cell(L"d", L"Missing", 3.0, L"Arial"),
        Cell(L"e", L"", 4.0, L"romans.shx"),  Cell(L"f", L"Big", 2.0, L"Arial"),
        Cell(L"g", L"", 2.0, L"Courier New"), Cell(L"h", L"Gone", 0.0, L"", L"Small"),
    };
    // A code appears only where no named style loads and the face has to be written into the text.
    // The sixth cell names Arial, but its style "Big" loads, so its contents stay a plain "f".
    const wchar_t* aExpected[] = {L"a",
                                  L"b",
                                  L"\\fCourier New|b0|i0|c0|p49;c",
                                  L"\\fArial|b0|i0|c0|p34;d",
                                  L"\\Fromans.shx;e",
                                  L"f",
                                  L"\\fCourier New|b0|i0|c0|p49;g",
                                  L"h"};
    // One lookup serves all eight cells. Creating it inside the loop would leave nothing
    // remembered from one cell to the next, and the test would prove nothing.
    CVrexFontLookup lookup;
    for (size_t i = 0; i < sizeof aCells / sizeof aCells[0]; ++i) {
        SCOPED_TRACE(i);
        AcDbMText shared, own;
        // The shared text is loaded before the one without a lookup, and both must agree in
        // contents, height and style.
        ASSERT_EQ(1, CVrexGeomText(&aCells[i], &lookup).createtDbText(shared));
        ASSERT_EQ(1, CVrexGeomText(&aCells[i]).createtDbText(own));
        EXPECT_EQ(aExpected[i], Contents(shared));
        EXPECT_DOUBLE_EQ(own.textHeight(), shared.textHeight());
        EXPECT_EQ(own.textStyle(), shared.textStyle());
        AcGiTextStyle sharedStyle, ownStyle;
        ASSERT_EQ(1, CVrexGeomText(&aCells[i], &lookup).createtGiStyle(sharedStyle));
        ASSERT_EQ(1, CVrexGeomText(&aCells[i]).createtGiStyle(ownStyle));
        EXPECT_DOUBLE_EQ(ownStyle.textSize(), sharedStyle.textSize());
        EXPECT_STREQ(ownStyle.fileName(), sharedStyle.fileName());
        // Each call to font() hands out a buffer of its own, so both are freed below. Only the
        // faces are compared; the flags and numbers are overwritten by the second call.
        ACHAR* pOwnFace = nullptr;
        ACHAR* pSharedFace = nullptr;
        bool b1, b2;
        int n1, n2;
        ownStyle.font(pOwnFace, b1, b2, n1, n2);
        sharedStyle.font(pSharedFace, b1, b2, n1, n2);
        EXPECT_STREQ(pOwnFace, pSharedFace);
        acutDelBuffer(pOwnFace);
        acutDelBuffer(pSharedFace);
    }
}

TEST_F(VrexGeomTextTest, AFontWithoutHeightOrFaceKeepsTheRecordAsItIs)
{
    addStyle(L"Plain", 6.0, L"simplex.shx");
    CGeomFont font;
    font.m_strStyle = L"Plain";
    AcGiTextStyle style;
    // Override is asked for, but a font with height 0 and no face has nothing to put in place of
    // the record's 6.0 and simplex.shx.
    ASSERT_EQ(1, CVrexGeomFont(&font).LoadStyle(style, 1));
    EXPECT_DOUBLE_EQ(6.0, style.textSize());
    EXPECT_STREQ(L"simplex.shx", style.fileName());
    EXPECT_EQ(1, style.loadCount());
    AcDbMText mtext;
    mtext.setContents(L"a");
    ASSERT_EQ(1, CVrexGeomFont(&font).LoadMText(mtext, 1));
    EXPECT_EQ(L"a", Contents(mtext));
    EXPECT_DOUBLE_EQ(6.0, mtext.textHeight());

    CGeomFont unnamed;
    // A single font has no fallback: without a style name, or without a font at all, loading
    // returns 0. The step to the second font and to the standard style is made by CVrexGeomText.
    EXPECT_EQ(0, CVrexGeomFont(&unnamed).LoadStyle(style, 1));
    EXPECT_EQ(0, CVrexGeomFont(nullptr).LoadMText(mtext, 1));
    EXPECT_TRUE(CVrexGeomFont::GetTextStyleId(L"Nowhere").isNull());
}

TEST_F(VrexGeomTextTest, LoadingWithTheContentsGivenWritesWhatLoadingAfterSettingThemWrites)
{
    addStyle(L"Plain", 6.0, L"simplex.shx");
    const struct
    {
        const wchar_t* szStyle;
        double fHeight;
        const wchar_t* szFace;
        // Tells whether the font's height and face replace those of the style record. The second
        // and third cases differ only in this flag.
        int bOverride;
    } aCases[] = {
        {L"Plain", 0.0, L"", 1},           {L"Plain", 2.5, L"Arial", 1},   {L"Plain", 2.5, L"Arial", 0},
        {L"Plain", 0.0, L"romans.shx", 1}, {L"Missing", 2.0, L"Arial", 1}, {L"", 2.0, L"Arial", 1},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.szStyle << c.fHeight << c.bOverride);
        CGeomFont font;
        font.m_strStyle = c.szStyle;
        font.m_fHeight = c.fHeight;
        font.m_strFace = c.szFace;
        CVrexFontLookup lookup;
        // Each case runs first without a lookup and then with one. The cast is needed because a
        // braced list in a range-for must have elements of a single type, and a bare nullptr has
        // another type than &lookup.
        for (CVrexFontLookup* pLookup : {static_cast<CVrexFontLookup*>(nullptr), &lookup}) {
            // One text gets its contents before loading, the other starts with "old" and receives
            // the contents as an argument. The "old" shows whether a failed load has touched the
            // text.
            AcDbMText set, given;
            set.setContents(L"Duct 7");
            given.setContents(L"old");
            const int nSet = CVrexGeomFont(&font, pLookup).LoadMText(set, c.bOverride);
            const int nGiven = CVrexGeomFont(&font, pLookup).LoadMText(given, c.bOverride, L"Duct 7");
            EXPECT_EQ(nSet, nGiven);
            EXPECT_DOUBLE_EQ(set.textHeight(), given.textHeight());
            EXPECT_EQ(set.textStyle(), given.textStyle());
            // A font that does not load leaves the text as it was.
            EXPECT_EQ(nGiven ? Contents(set) : L"old", Contents(given));
        }
    }
}

// Measures five different cells into one text that is used again each time, and compares it with a
// new text for each cell. Whatever the reused text keeps from the cell before shows up as a
// difference.
TEST_F(VrexGeomTextTest, ATextMeasuredAgainForAnotherCellHoldsWhatAFreshOneWould)
{
    addStyle(L"Big", 5.0);
    addStyle(L"Zero", 0.0);  // a record without height: the text keeps the height it had
    const double fNan = std::nan("");
    struct Case
    {
        CGeomCell cell;
        CGeomPoint3d ptOrigin;
    } aCases[] = {
        {Cell(L"A longer text", L"Big", 2.0, L"Arial"), CGeomPoint3d(1, 2, 0)},
        {Cell(L"ab", L"Zero", 0.0, L""), CGeomPoint3d(4, 5, 6)},
        {Cell(L"x", L"Missing", 3.0, L"romans.shx"), CGeomPoint3d(fNan, 0, 0)},  // a place refused
        {Cell(L"y", L"Missing", 0.0, L"Courier New"), CGeomPoint3d(7, 8, 9)},
        {Cell(L"", L"Zero", 0.0, L""), CGeomPoint3d(1, 1, 1)},
    };
    // A normal other than the Z axis that Cell sets, so the reused text has to change its normal
    // here and change it again for the next cell.
    aCases[1].cell.m_vZDir = CGeomVector3d(0, 1, 0);
    aCases[2].cell.m_vXDir = CGeomVector3d(0, 0, 0);  // a direction refused
    CVrexFontLookup lookup;
    // Starts empty, so the first measurement creates the text and the later ones reuse it. pFresh
    // is declared inside the loop and is therefore new for every cell.
    std::unique_ptr<AcDbMText> pShared;
    for (size_t i = 0; i < sizeof aCases / sizeof aCases[0]; ++i) {
        SCOPED_TRACE(i);
        aCases[i].cell.m_ptOrigin = aCases[i].ptOrigin;
        std::unique_ptr<AcDbMText> pFresh;
        double fFresh = 0.0, fShared = 0.0;
        // Both measurements use the same lookup, so a difference can come only from the text that
        // is passed in.
        const tagDOUBLE2 fresh = CVrexGeomText(&aCases[i].cell, &lookup).getExtentsMulti(fFresh, pFresh);
        const tagDOUBLE2 shared = CVrexGeomText(&aCases[i].cell, &lookup).getExtentsMulti(fShared, pShared);
        ASSERT_TRUE(pFresh != nullptr);
        ASSERT_TRUE(pShared != nullptr);
        EXPECT_EQ(fresh.cx, shared.cx);
        EXPECT_EQ(fresh.cy, shared.cy);
        EXPECT_EQ(fFresh, fShared);
        EXPECT_EQ(Contents(*pFresh), Contents(*pShared));
        // The second cell is the telling one. Its style and font have no height, so a reused text
        // could keep the 5 of the first cell where a fresh text has its default.
        EXPECT_EQ(pFresh->textHeight(), pShared->textHeight());
        EXPECT_EQ(pFresh->textStyle(), pShared->textStyle());
        // In the third cell the place is refused. The reused text must then stand where a fresh
        // one does, not at (4, 5, 6) left over from the second cell.
        EXPECT_EQ(pFresh->location(), pShared->location());
        EXPECT_EQ(pFresh->normal(), pShared->normal());
        EXPECT_EQ(pFresh->direction(), pShared->direction());
    }
}

TEST_F(VrexGeomTextTest, AnEmptyStringDrawsNothingAndMeasuresNothing)
{
    const CGeomCell cell = Cell(L"", L"Standard", 2.0, L"");
    HostWorldDraw wd;
    CVrexGeomText(&cell).commonDrawSingle(&wd, nullptr);
    CVrexGeomText(nullptr).commonDrawSingle(&wd, nullptr);
    CVrexGeomText(&cell).commonDrawSingle(nullptr, nullptr);
    EXPECT_EQ(0u, wd.recording().primitives().size());
    // A start value that no measurement would give. It must still be there afterwards, because an
    // empty string leaves the height argument alone.
    double fHeight = -5.0;
    const tagDOUBLE2 size = CVrexGeomText(&cell).getExtentsSingle(fHeight);
    EXPECT_EQ(0.0, size.cx);
    EXPECT_EQ(0.0, size.cy);
    EXPECT_EQ(-5.0, fHeight);
}

TEST_F(VrexGeomTextTest, WithoutAWorkingDrawingNothingLoadsAndTheDefaultStyleIsMeasured)
{
    // The working database is shared with the fixture and is put back on the last line. The checks
    // in between use EXPECT, which does not leave the test, so that line is reached even when one
    // of them fails.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const CGeomCell cell = Cell(L"abc", L"Standard", 2.0, L"");
    AcGiTextStyle style;
    // Even "Standard" cannot be found without a drawing, so the whole chain of fallbacks ends in
    // 0.
    EXPECT_EQ(0, CVrexGeomText(&cell).createtGiStyle(style));
    HostWorldDraw wd;
    CVrexGeomText(&cell).commonDrawSingle(&wd, nullptr);
    EXPECT_EQ(0u, wd.recording().primitives().size());
    double fHeight = 0.0;
    // Measuring does not give up as drawing does: it goes on with a style that was never loaded.
    // The expected size is therefore taken from such a style, for the three characters of the
    // text.
    const AcGiTextStyle unloaded;
    const AcGePoint2d expected = unloaded.extents(L"abc", false, 3, false);
    const tagDOUBLE2 size = CVrexGeomText(&cell).getExtentsSingle(fHeight);
    EXPECT_DOUBLE_EQ(expected.x, size.cx);
    EXPECT_DOUBLE_EQ(expected.y, size.cy);
    acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
}

TEST_F(VrexGeomTextTest, ExtentsBoxesAndTheMeasuredCell)
{
    addStyle(L"Tag", 2.0);
    CGeomCell cell = Cell(L"abcd", L"Tag", 0.0, L"");
    cell.m_vXDir = CGeomVector3d(0, 1, 0);  // text runs up the Y axis, its height towards -X
    double fHeight = 0.0;
    const tagDOUBLE2 single = CVrexGeomText(&cell).getExtentsSingle(fHeight);
    // Each character counts 0.6 of the text height, so four characters at height 2 give a width of
    // 4.8. The height comes from the style record, because the cell's own font height is 0.
    EXPECT_DOUBLE_EQ(4 * 0.6 * 2.0, single.cx);
    EXPECT_DOUBLE_EQ(2.0, single.cy);
    EXPECT_DOUBLE_EQ(2.0, fHeight);

    AcGePoint3d ptMin, ptMax;
    CVrexGeomText(&cell).MinMaxBoxSingle(ptMin, ptMax);
    // From (1, 2, 0) the text runs 4.8 up Y and its height reaches 2 towards -X. The box therefore
    // spans x from -1 to 1 and y from 2 to 6.8, with its centre at (0, 4.4, 0).
    EXPECT_TRUE(ptMin.isEqualTo(AcGePoint3d(1 - 2.0, 2, 0)));
    EXPECT_TRUE(ptMax.isEqualTo(AcGePoint3d(1, 2 + 4.8, 0)));
    EXPECT_TRUE(CVrexGeomText(&cell).CenterSingle().isEqualTo(AcGePoint3d(0, 4.4, 0)));

    // Writes the measured size back into the cell it is given, which is why the cell is not const
    // in this test.
    ASSERT_EQ(1, CVrexGeomText::CalcTextSize(cell));
    EXPECT_DOUBLE_EQ(4.8, cell.m_fWidth);
    EXPECT_DOUBLE_EQ(2.0, cell.m_fHeight);
    EXPECT_DOUBLE_EQ(2.0, cell.m_fFontHeight);

    CVrexGeomText(nullptr).MinMaxBoxMulti(ptMin, ptMax);
    // Without a cell the box is left inside out, with each minimum above its maximum. A caller can
    // tell from this that there is nothing to enclose.
    EXPECT_GT(ptMin.x, ptMax.x);
    EXPECT_GT(ptMin.y, ptMax.y);
    EXPECT_GT(ptMin.z, ptMax.z);
    EXPECT_DOUBLE_EQ(2147483647.0, ptMin.x);
}

TEST_F(VrexGeomTextTest, MultiLineDrawingAndExplodeAppendOneText)
{
    const CGeomCell cell = Cell(L"Hi", L"Standard", 3.0, L"");
    AcDbLine source;
    source.setColorIndex(5);
    HostWorldDraw wd;
    CVrexGeomText(&cell).commonDrawMulti(&wd, &source);
    ASSERT_EQ(1, wd.recording().count(HostGiPrimitive::kText));
    EXPECT_EQ(L"Hi", wd.recording().primitives()[0].text);

    AcMemArray<AcDbEntity*> aEntities;
    CVrexGeomText(&cell).explode(aEntities);
    // A null cell appends nothing, so the array still holds only the text of the call before.
    CVrexGeomText(nullptr).explode(aEntities);
    ASSERT_EQ(1, aEntities.length());
    EXPECT_NE(nullptr, AcDbMText::cast(aEntities[0]));
    // The exploded text was never added to a database, so it belongs to the caller and has to be
    // deleted here.
    delete aEntities[0];
}

// A cell's "%%" codes (a size typed as "%%c250") show their signs as the host shows them, drawn on
// one line or as a multi-line text, and the cell is measured by the characters it shows.
TEST_F(VrexGeomTextTest, ACellsCodesShowTheirSignsAndAreMeasuredSo)
{
    addStyle(L"Sizes", 2.0);
    // As typed the text has 13 characters, as shown only 9, since each "%%" code of three
    // characters becomes a single sign.
    const CGeomCell cell = Cell(L"%%c250 %%p0.5", L"Sizes", 0.0, L"");
    const std::wstring shown =
        L"\u00D8"
        L"250 \u00B1"
        L"0.5";
    HostWorldDraw single, multi;
    CVrexGeomText(&cell).commonDrawSingle(&single, nullptr);
    CVrexGeomText(&cell).commonDrawMulti(&multi, nullptr);
    for (const HostWorldDraw* pDrawn : {&single, &multi}) {
        ASSERT_EQ(1, pDrawn->recording().count(HostGiPrimitive::kText));
        EXPECT_EQ(shown, pDrawn->recording().primitives()[0].text);
    }
    double fHeight = 0.0;
    // Nine shown characters give 9 * 0.6 * 2.0 = 10.8. Counting the typed ones would give 15.6.
    // Both ways of measuring must use the shown text.
    EXPECT_DOUBLE_EQ(9 * 0.6 * 2.0, CVrexGeomText(&cell).getExtentsSingle(fHeight).cx);
    EXPECT_DOUBLE_EQ(9 * 0.6 * 2.0, CVrexGeomText(&cell).getExtentsMulti(fHeight).cx);
}

// A text measured at one place and drawn at the cell's draws as one built afresh for the cell:
// the same text primitive, also where the cell's place or directions are refused (they stay a
// fresh text's, not the measured place's).
TEST_F(VrexGeomTextTest, MeasuredTextDrawsAsOneBuiltForTheCell)
{
    const double fNaN = std::nan("");
    const struct
    {
        CGeomPoint3d ptOrigin;
        CGeomVector3d vX, vZ;
    } cases[] = {{CGeomPoint3d(7, 8, 9), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0)},
                 {CGeomPoint3d(fNaN, 1, 1), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0)},
                 {CGeomPoint3d(1, 2, 3), CGeomVector3d(), CGeomVector3d(0, 0, 0)}};
    for (const auto& c : cases) {
        CGeomCell cell = Cell(L"Hi", L"Standard", 3.0, L"Arial");
        // The place and directions used for measuring differ from those of every case, so anything
        // the measured text keeps from them becomes visible in the comparison.
        cell.m_ptOrigin = CGeomPoint3d(-4, -5, -6);
        cell.m_vXDir = CGeomVector3d(0, 0, 1);
        cell.m_vZDir = CGeomVector3d(0, 1, 0);
        std::unique_ptr<AcDbMText> pMeasured;
        double fHeight = 0.0;
        CVrexGeomText(&cell).getExtentsMulti(fHeight, pMeasured);
        ASSERT_NE(nullptr, pMeasured);
        // The cell is moved only after it was measured, so pMeasured still holds the old place.
        // Drawing has to set the new one, or the default of a fresh text where the new one is
        // refused.
        cell.m_ptOrigin = c.ptOrigin;
        cell.m_vXDir = c.vX;
        cell.m_vZDir = c.vZ;
        AcDbLine source;
        source.setColorIndex(5);
        HostWorldDraw fresh, reused;
        CVrexGeomText(&cell).commonDrawMulti(&fresh, &source);
        // Only this call receives the measured text. It is passed as a plain pointer, and
        // pMeasured goes on owning it.
        CVrexGeomText(&cell).commonDrawMulti(&reused, &source, pMeasured.get());
        ASSERT_EQ(1, fresh.recording().count(HostGiPrimitive::kText));
        ASSERT_EQ(1, reused.recording().count(HostGiPrimitive::kText));
        const HostGiPrimitive& a = fresh.recording().primitives()[0];
        const HostGiPrimitive& b = reused.recording().primitives()[0];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.typeface, b.typeface);
        EXPECT_EQ(a.height, b.height);
        // The colour belongs to the comparison because it comes from the source entity and not
        // from the cell, so a reused text has to take it over as well.
        EXPECT_EQ(a.traits.color, b.traits.color);
        ASSERT_EQ(a.points.size(), b.points.size());
        for (size_t i = 0; i < a.points.size(); ++i) EXPECT_TRUE(a.points[i] == b.points[i]) << i;
        EXPECT_TRUE(a.direction == b.direction);
        EXPECT_TRUE(a.normal == b.normal);
    }
}

TEST_F(VrexGeomTextTest, AbsoluteStyleWritesTheResolvedHeightAndFace)
{
    const AcDbObjectId id = addStyle(L"Face", 2.0);
    AcDbTextStyleTableRecord* pRecord = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRecord, id, AcDb::kForWrite));
    pRecord->setFont(L"Arial", false, false, 0, 34);
    // The record must be closed before the style is used, since an object open for write cannot be
    // opened again for reading.
    pRecord->close();

    CGeomText text;
    text.m_strText = L"A";
    text.m_font.m_strStyle = L"Missing";
    CGeomFont fallback;
    fallback.m_strStyle = L"Face";
    // The text's own style does not exist and its font has neither height nor face, so both values
    // come from the fallback's record: 2.0 and Arial. The style name stays as it was, as the
    // checks below show.
    CVrexGeomText::AbsoluteTextStyle(text, fallback);
    EXPECT_DOUBLE_EQ(2.0, text.m_font.m_fHeight);
    EXPECT_EQ(CString(L"Arial"), text.m_font.m_strFace);
    EXPECT_EQ(CString(L"Missing"), text.m_font.m_strStyle);

    CGeomText untouched;
    untouched.m_strText = L"A";
    untouched.m_font.m_fHeight = 9.0;
    // Neither font names a style here, and the height of 9 that the text already has must survive
    // the call.
    CVrexGeomText::AbsoluteTextStyle(untouched, CGeomFont());
    EXPECT_DOUBLE_EQ(9.0, untouched.m_font.m_fHeight);
    CVrexGeomText::ConvertToAbsolute(nullptr);
}

}  // namespace

namespace {

// Converts a tag that holds one cell with text and one without, and a copy of it turned into an
// arrow tag. Only the filled cell of the text tag may change.
TEST_F(VrexGeomTextTest, ConvertToAbsoluteFillsTheCellsOfTextTagsOnly)
{
    const AcDbObjectId id = addStyle(L"Cells", 1.5);
    AcDbTextStyleTableRecord* pRecord = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRecord, id, AcDb::kForWrite));
    pRecord->setFont(L"Arial", false, false, 0, 34);
    pRecord->close();

    CGeomEntTag tag;
    tag.m_font.m_strStyle = L"Cells";
    CGeomSketchFieldTag filled;
    filled.m_text.m_strText = L"12x8";
    filled.m_text.m_font.m_strStyle = L"Missing";  // falls back to the tag's font
    CGeomSketchFieldTag empty;
    empty.m_text.m_font.m_fHeight = 4.0;
    tag.m_aFields.append(filled);
    tag.m_aFields.append(empty);

    // Copied before any conversion, so both tags start with the same unresolved fonts.
    CGeomEntTag arrow(tag);
    arrow.SetTagInfo(CGeomAccTagArrow());
    // The arrow information has changed the type of the tag. Without this check, an unchanged
    // height below could not be put down to the type.
    ASSERT_EQ(5, arrow.GetTagType());
    CVrexGeomText::ConvertToAbsolute(&arrow);
    EXPECT_EQ(0.0, arrow.m_aFields[0].m_text.m_font.m_fHeight);

    CVrexGeomText::ConvertToAbsolute(&tag);
    // The cell's style "Missing" does not load, so the tag's font "Cells" supplies the height of
    // 1.5 and the face.
    EXPECT_DOUBLE_EQ(1.5, tag.m_aFields[0].m_text.m_font.m_fHeight);
    EXPECT_EQ(CString(L"Arial"), tag.m_aFields[0].m_text.m_font.m_strFace);
    EXPECT_DOUBLE_EQ(4.0, tag.m_aFields[1].m_text.m_font.m_fHeight);  // an empty cell stays
    EXPECT_TRUE(tag.m_aFields[1].m_text.m_font.m_strFace.IsEmpty());
}

}  // namespace
