/*
 * Tests the text classes from the font up: a text nests a font record, a cell adds sizes and a
 * second font to a text, and a note holds a list of texts. Records are saved to a CMemoryFiler and
 * compared token by token or read back, while older and broken ones are built by hand; drawing
 * goes to a CRecordingWorld. Some tests change state outside their own objects, namely the
 * installed fonts, the length unit and the application's request callback. Guards for that state
 * are declared before the change.
 */
#include "GeomCell.h"
#include "GeomFont.h"
#include "GeomMeasure.h"
#include "GeomNote.h"
#include "GeomText.h"

#include "ArxGuard.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "RecordingWorld.h"
#include "ScriptedArx.h"
#include "StateGuard.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform_hooks.h"

namespace {

// The record tests rely on this frame: putFrame writes the same origin (1, 2, 3) with the default
// X and Z, so a change here needs the same change there.
CGeomText makeText(const wchar_t* text, double height = 2.5)
{
    CGeomText t(CGeomAxis(CGeomPoint3d(1, 2, 3)));
    t.m_strText = text;
    t.m_font.m_strStyle = L"Standard";
    t.m_font.m_strFace = L"Arial";
    t.m_font.m_fHeight = height;
    return t;
}

void putFrame(CMemoryFiler& f)
{
    f.put(FilerTok::Char(2)).put(FilerTok::Point3d(1, 2, 3)).put(FilerTok::Vector3d(1, 0, 0));
    f.put(FilerTok::Vector3d(0, 0, 1));
}

// Restores the installed fonts after a test that sets them.
struct FontListGuard
{
    // Runs at scope exit, so the font list is reset even when a failed ASSERT leaves the test
    // early.
    ~FontListGuard() { ZoltTest::ResetInstalledFonts(); }
};

}  // namespace

TEST(GeomFont, RecordAndReset)
{
    CGeomFont font;
    font.m_strStyle = L"Notes";
    font.m_strFace = L"romans.shx";
    font.m_fHeight = 3.5;
    CMemoryFiler f;
    ASSERT_EQ(1, font.Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::String(L"Notes"), FilerTok::String(L"romans.shx"),
                           FilerTok::Double(3.5)}));
    f.rewind();
    CGeomFont back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_STREQ(L"romans.shx", back.m_strFace);
    EXPECT_EQ(3.5, back.m_fHeight);
    back.reset();
    EXPECT_TRUE(back.m_strStyle.IsEmpty());
    EXPECT_EQ(0.0, back.m_fHeight);

    CMemoryFiler v1;
    v1.put(FilerTok::Char(1));
    EXPECT_EQ(0, back.Open(&v1));
}

TEST(GeomFont, FindWindowsFontAsksForTrueTypeFaces)
{
    FontListGuard restore;
    // The second field marks a TrueType face, so Modern is installed but must not be accepted.
    ZoltTest::SetInstalledFonts({{L"Modern", false, ANSI_CHARSET, FF_MODERN},
                                 {L"Arial", true, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS}});
    LOGFONTW lf;
    // The fill pattern separates three outcomes: filled in on success, cleared after a failed
    // search, untouched when the name is rejected beforehand.
    std::memset(&lf, 0x5A, sizeof(lf));
    // The search ignores case, and the output carries the installed spelling, not the one asked
    // for.
    EXPECT_EQ(1, CGeomFont::FindWindowsFont(L"arial", &lf));
    EXPECT_STREQ(L"Arial", lf.lfFaceName);
    EXPECT_EQ(VARIABLE_PITCH | FF_SWISS, lf.lfPitchAndFamily);

    // A face that is there but not TrueType, and one that is not there: cleared output, 0.
    for (const wchar_t* face : {L"Modern", L"txt"}) {
        std::memset(&lf, 0x5A, sizeof(lf));
        EXPECT_EQ(0, CGeomFont::FindWindowsFont(face, &lf));
        EXPECT_EQ(0, lf.lfFaceName[0]);
        EXPECT_EQ(0, lf.lfHeight);
    }

    // Empty, missing and over-long names leave the output untouched.
    const std::wstring longName(32, L'A');
    // lfFaceName has room for 32 characters including the terminator. The long name is installed
    // here, so only its length can be the reason for the refusal.
    ZoltTest::SetInstalledFonts({{longName, true, ANSI_CHARSET, 0}});
    for (const wchar_t* face : {L"", static_cast<const wchar_t*>(nullptr), longName.c_str()}) {
        std::memset(&lf, 0x5A, sizeof(lf));
        EXPECT_EQ(0, CGeomFont::FindWindowsFont(face, &lf));
        EXPECT_EQ(0x5A5A5A5A, lf.lfHeight);
    }
    // 31 characters still fit.
    const std::wstring fits(31, L'B');
    ZoltTest::SetInstalledFonts({{fits, true, ANSI_CHARSET, 0}});
    EXPECT_EQ(1, CGeomFont::FindWindowsFont(fits.c_str(), &lf));
    // Holds for the successful and the failed lookups together: none may keep a device context.
    EXPECT_EQ(0u, ZoltTest::DeviceContextCount());
}

TEST(GeomText, RecordOfVersionOne)
{
    const CGeomText t = makeText(L"AB-1");
    CMemoryFiler f;
    ASSERT_EQ(1, t.Save(&f));
    // Version 1 nests the font as a record of its own, so the font's version byte 0 stands between
    // the text and the style name.
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1));
    putFrame(expected);
    expected.put(FilerTok::String(L"AB-1")).put(FilerTok::Char(0)).put(FilerTok::String(L"Standard"));
    expected.put(FilerTok::String(L"Arial")).put(FilerTok::Double(2.5));
    EXPECT_TRUE(f.matches(expected));
    f.rewind();
    CGeomText back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_STREQ(L"AB-1", back.m_strText);
    EXPECT_STREQ(L"Arial", back.m_font.m_strFace);
    expectNear(CGeomPoint3d(1, 2, 3), back.m_ptOrigin);

    // Version 1 needs the font's own version byte to be 0.
    CMemoryFiler badFont;
    badFont.put(FilerTok::Char(1));
    putFrame(badFont);
    badFont.put(FilerTok::String(L"x")).put(FilerTok::Char(1));
    EXPECT_EQ(0, back.Open(&badFont));
}

TEST(GeomText, RecordOfVersionZeroHasTheFontInline)
{
    CMemoryFiler f;
    // Without a font version byte, the style string follows the text directly. The rest of the
    // layout equals version 1.
    f.put(FilerTok::Char(0));
    putFrame(f);
    f.put(FilerTok::String(L"old")).put(FilerTok::String(L"S")).put(FilerTok::String(L"F"));
    f.put(FilerTok::Double(7));
    CGeomText t;
    ASSERT_EQ(1, t.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_STREQ(L"old", t.m_strText);
    EXPECT_STREQ(L"S", t.m_font.m_strStyle);
    EXPECT_EQ(7.0, t.m_font.m_fHeight);

    CMemoryFiler v2;
    v2.put(FilerTok::Char(2));
    EXPECT_EQ(0, t.Open(&v2));
}

TEST(GeomText, EveryFailingCallFails)
{
    expectEveryFilerCallFailure(makeText(L"x"));
    CGeomNote note;
    // The note takes over the text allocated here; the test itself never deletes it.
    note.m_aTexts.append(new CGeomText(makeText(L"y")));
    expectEveryFilerCallFailure(note);
    expectEveryFilerCallFailure(CGeomCell(makeText(L"z")));
    expectEveryFilerCallFailure(makeText(L"w").m_font);
}

TEST(GeomText, DrawsOneTextScaledByTheDrawingUnit)
{
    MeasureGuard units;
    // Only the height is scaled by the unit: 2 * 25.4 = 50.8, while the position stays at (1, 2,
    // 3).
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomText t = makeText(L"Hi", 2);
    // Both axes differ from the defaults and from each other, so a swapped normal and direction
    // would show. The frame's Z becomes the normal, its X the text direction.
    t.m_vXDir.set(0, 1, 0);
    t.m_vZDir.set(1, 0, 0);
    CRecordingWorld w;
    // A null world is answered with false instead of being used.
    EXPECT_FALSE(t.worldDraw(nullptr));
    EXPECT_TRUE(t.worldDraw(&w));
    ASSERT_EQ(1u, w.primitives().size());
    const CRecordingWorld::Primitive& p = w.primitives()[0];
    ASSERT_EQ(CRecordingWorld::kText, p.kind);
    expectNear(CGeomPoint3d(1, 2, 3), p.points[0]);
    expectNear(CGeomVector3d(1, 0, 0), p.normal);
    expectNear(CGeomVector3d(0, 1, 0), p.direction);
    EXPECT_EQ(L"Hi", p.text);
    EXPECT_EQ(L"Arial", p.face);
    EXPECT_NEAR(2 * 25.4, p.height, 1e-12);
}

TEST(GeomText, CrossSectionKeepsTextsInsideTheBox)
{
    // The box stands on the frame's XY plane and reaches up to c, with a and b centred on the
    // origin. For a = 10 the limits are x = -5 and 5: 4.9 is kept and 5 is not, as points on a
    // boundary count as outside. For c = 2 a text at Z 1.9 stays and one at 3 goes. A size of 0
    // sets no limit in its direction.
    const CGeomAxis box(CGeomPoint3d(0, 0, 0));
    const struct
    {
        CGeomPoint3d at;
        double a, b, c;
        bool kept;
    } cases[] = {
        {{0, 0, 1}, 0, 0, 0, true},    {{100, -50, 1}, 0, 0, 0, true},  // unbounded across
        {{0, 0, 0}, 0, 0, 0, false},                                    // on the XY plane
        {{0, 0, -1}, 0, 0, 0, false},                                   // behind it
        {{5, 0, 1}, 10, 0, 0, false},                                   // on a side plane
        {{4.9, 0, 1}, 10, 0, 0, true}, {{-4.9, 0, 1}, 10, 0, 0, true}, {{0, 3, 1}, 0, 4, 0, false},
        {{0, 1.9, 1}, 0, 4, 0, true},  {{0, 0, 3}, 0, 0, 2, false},    {{0, 0, 1.9}, 0, 0, 2, true},
        {{6, 0, 1}, -10, 0, 0, true},  // a negative size leaves the direction open
    };
    for (const auto& c : cases) {
        CGeomText t = makeText(L"keep");
        t.m_ptOrigin = c.at;
        // The result is 1 whether the text is kept or dropped. A dropped text is emptied, so
        // callers must ask isEmpty.
        EXPECT_EQ(1, t.makeCrossSection(box, c.a, c.b, c.c));
        EXPECT_EQ(c.kept, !t.isEmpty())
            << c.at.x << "," << c.at.y << "," << c.at.z << " " << c.a << c.b << c.c;
    }
}

TEST(GeomText, ResetAndFrameAssignment)
{
    CGeomText t = makeText(L"abc");
    t = CGeomAxis(CGeomPoint3d(9, 9, 9));
    expectNear(CGeomPoint3d(9, 9, 9), t.m_ptOrigin);
    EXPECT_STREQ(L"abc", t.m_strText);
    // Unlike the frame assignment, which keeps the string, reset returns text, font and frame to
    // their defaults.
    t.reset();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.m_font.m_strFace.IsEmpty());
    EXPECT_TRUE(t == CGeomAxis());
}

TEST(GeomCell, SizeFromTheFontsWithoutAnOutsideApplication)
{
    CArxGuard guard;
    // With no callback there is nobody to ask for a size, so InitTextSize computes it from the
    // fonts and returns 0.
    CZoltgeomArx::GetArx()->m_pfnRequest = nullptr;
    MeasureGuard units;
    const struct
    {
        VrexDb::LengthValue unit;
        double scale;
    } cases[] = {{VrexDb::kLengthInches, 1.0}, {VrexDb::kLengthMillimeters, 25.4}};
    for (const auto& c : cases) {
        CGeomMeasure::PushLength(c.unit);
        CGeomCell cell(makeText(L"ABCD", 2.5));
        // The larger font height counts: max(2.5, 3) = 3. The width is 4 characters * 3 = 12. The
        // font height stays unscaled, while height and width take the unit factor, giving 76.2 and
        // 304.8 in millimetres. The preset width of 99 must not survive.
        cell.m_fontSecond.m_fHeight = 3;
        cell.m_fWidth = 99;
        EXPECT_EQ(0, cell.InitTextSize());
        EXPECT_EQ(3.0, cell.m_fFontHeight);
        EXPECT_NEAR(3 * c.scale, cell.m_fHeight, 1e-12);
        EXPECT_NEAR(12 * c.scale, cell.m_fWidth, 1e-12);
    }
}

TEST(GeomCell, SizeFromTheOutsideApplicationFirst)
{
    CScriptedArx app;
    CGeomCell cell(makeText(L"ABCD", 2.5));
    cell.m_fFontHeight = 7;
    bool zeroedBefore = false;
    // The request carries the cell itself in m_pData, and the handler writes the size straight
    // into it. Width and height must be 0 on arrival, so that no stale size can pass for an
    // answer. Returning 1 marks the request as answered.
    app.on(ARXREQ_CELLSIZE, [&](tagARXREQUEST* r) {
        CGeomCell* p = static_cast<CGeomCell*>(r->m_pData);
        zeroedBefore = p == &cell && p->m_fWidth == 0 && p->m_fHeight == 0 && r->m_nSubject == 0;
        p->m_fWidth = 20;
        p->m_fHeight = 5;
        return 1;
    });
    EXPECT_EQ(1, cell.InitTextSize());
    EXPECT_TRUE(zeroedBefore);
    EXPECT_EQ(20.0, cell.m_fWidth);
    EXPECT_EQ(5.0, cell.m_fHeight);
    EXPECT_EQ(7.0, cell.m_fFontHeight);  // untouched when answered
    EXPECT_EQ(1, app.count(ARXREQ_CELLSIZE));

    // Declined: the fonts decide.
    app.answer(ARXREQ_CELLSIZE, 0);
    EXPECT_EQ(0, cell.InitTextSize());
    // Unlike an answered request, the fallback also sets the font height, replacing the 7.
    EXPECT_EQ(2.5, cell.m_fFontHeight);
    EXPECT_EQ(2, app.count(ARXREQ_CELLSIZE));
}

TEST(GeomCell, RecordIsTheTextsWithItsOwnVersion)
{
    CGeomCell cell(makeText(L"c1"));
    cell.m_fWidth = 4;
    CMemoryFiler f;
    ASSERT_EQ(1, cell.Save(&f));
    // The token type is asserted first, because the value n is only meaningful here for a char
    // token.
    ASSERT_EQ(CMemoryFiler::kChar, f.tokenType(0));
    EXPECT_EQ(0, f.token(0).n);
    EXPECT_EQ(1, f.token(1).n);  // the text's version follows
    f.rewind();
    CGeomCell back;
    // Recognisable values in the members that are not filed. Open leaves them alone, so a cell
    // that is reused for reading keeps its old size until InitTextSize or reset is called.
    back.m_fWidth = 8;
    back.m_fHeight = 9;
    back.m_fontSecond.m_fHeight = 10;
    back.m_fFontHeight = 11;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_STREQ(L"c1", back.m_strText);
    EXPECT_EQ(8.0, back.m_fWidth);  // not part of the record
    EXPECT_EQ(9.0, back.m_fHeight);
    EXPECT_EQ(10.0, back.m_fontSecond.m_fHeight);
    EXPECT_EQ(11.0, back.m_fFontHeight);

    // Assigning a plain text replaces the text part and keeps the cell's size; only the reset
    // below clears the size and the second font.
    back = CGeomText(makeText(L"other"));
    EXPECT_STREQ(L"other", back.m_strText);
    EXPECT_EQ(8.0, back.m_fWidth);
    back.reset();
    EXPECT_EQ(0.0, back.m_fWidth);
    EXPECT_EQ(0.0, back.m_fontSecond.m_fHeight);
}

TEST(GeomNote, RecordCopiesAndDrawing)
{
    CGeomNote note;
    EXPECT_EQ(1, note.IsEmpty());
    CRecordingWorld w;
    // An empty note answers false, while the filled copy at the end answers true.
    EXPECT_FALSE(note.worldDraw(&w));
    for (const wchar_t* s : {L"a", L"b", L"c"}) note.m_aTexts.append(new CGeomText(makeText(s)));

    CMemoryFiler f;
    ASSERT_EQ(1, note.Save(&f));
    EXPECT_EQ(0, f.token(0).n);
    EXPECT_EQ(3, f.token(1).n);
    CMemoryFiler one;
    ASSERT_EQ(1, note.m_aTexts[0]->Save(&one));
    // A note record is a version byte, a count byte and the texts one after another. The strings
    // differ, but each is a single token, so all three texts have the same token count.
    EXPECT_EQ(2 + 3 * one.tokenCount(), f.tokenCount());

    f.rewind();
    CGeomNote back;
    // Open must replace the list and not append to it: 3 texts afterwards, not 4.
    back.m_aTexts.append(new CGeomText(makeText(L"old")));
    ASSERT_EQ(1, back.Open(&f));
    ASSERT_EQ(3, back.m_aTexts.length());
    EXPECT_STREQ(L"c", back.m_aTexts[2]->m_strText);

    CGeomNote copy(back);
    ASSERT_EQ(3, copy.m_aTexts.length());
    EXPECT_NE(back.m_aTexts[0], copy.m_aTexts[0]);
    // Self-assignment: deleting the old texts before cloning them would destroy the source.
    CGeomNote& alias = copy;
    copy = alias;
    EXPECT_STREQ(L"a", copy.m_aTexts[0]->m_strText);

    EXPECT_TRUE(copy.worldDraw(&w));
    EXPECT_EQ(3u, w.count(CRecordingWorld::kText));
}

TEST(GeomNote, CountLimitsAndBadRecords)
{
    CGeomNote big;
    // The count is filed as one signed byte with a maximum of 127, so 128 texts cannot be saved.
    // Save must test this before its first write.
    for (int i = 0; i < 128; ++i) big.m_aTexts.append(new CGeomText());
    CMemoryFiler f;
    EXPECT_EQ(0, big.Save(&f));
    EXPECT_EQ(0, f.tokenCount());  // nothing half-written
    // Shortening the pointer array does not delete its elements, so the last text is deleted by
    // hand first.
    delete big.m_aTexts[127];
    big.m_aTexts.setLogicalLength(127);
    EXPECT_EQ(1, big.Save(&f));

    CMemoryFiler negative;
    // A negative count is read as no texts and still counts as success.
    negative.put(FilerTok::Char(0)).put(FilerTok::Char(-3));
    CGeomNote note;
    EXPECT_EQ(1, note.Open(&negative));
    EXPECT_EQ(1, note.IsEmpty());

    // A text that fails to read stays in the note.
    CMemoryFiler truncated;
    // The count promises two texts, but the second ends after its version byte. Open returns 0
    // with two entries in the list, so a note that is not empty does not prove a successful read.
    truncated.put(FilerTok::Char(0)).put(FilerTok::Char(2));
    makeText(L"ok").Save(&truncated);
    truncated.put(FilerTok::Char(1));
    EXPECT_EQ(0, note.Open(&truncated));
    EXPECT_EQ(2, note.m_aTexts.length());

    CMemoryFiler v1;
    v1.put(FilerTok::Char(1));
    EXPECT_EQ(0, note.Open(&v1));
    EXPECT_EQ(1, note.IsEmpty());  // the texts went with the version byte
}
