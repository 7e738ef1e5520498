/*
 * Checks font enumeration and device-context bookkeeping through EnumFontFamiliesExW, GetDC and
 * ReleaseDC. Enumerate builds the request, Record is called back for each match and appends to the
 * Seen passed through lParam, and the test then compares the collected lists. Tests that need
 * particular fonts replace the installed list before enumerating. TearDown restores that list and
 * checks that no device context is left open.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform_hooks.h"

namespace {

struct Seen
{
    std::vector<std::wstring> faces;
    std::vector<DWORD> types;
    std::vector<BYTE> pitchAndFamily;
    size_t stopAt = 0;  // answer 0 at this call (1-based); 0 = never
};

// Stores the face before comparing the count with stopAt, so stopAt = 2 records two faces and
// answers 0 on the second. The count is at least 1 here, so a stopAt of 0 cannot match.
int CALLBACK Record(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM lParam)
{
    Seen* seen = reinterpret_cast<Seen*>(lParam);
    // The enumerator passes the extended structures through pointers to their first members, so
    // casting back gives access to the full name and the extra metrics.
    const ENUMLOGFONTEXW* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
    const NEWTEXTMETRICEXW* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
    seen->faces.push_back(elf->elfLogFont.lfFaceName);
    seen->types.push_back(type);
    seen->pitchAndFamily.push_back(elf->elfLogFont.lfPitchAndFamily);
    // The full name is not cut to the face field's size.
    EXPECT_EQ(0, std::wcsncmp(elf->elfLogFont.lfFaceName, elf->elfFullName, LF_FACESIZE - 1));
    EXPECT_EQ(NTM_REGULAR, ntm->ntmTm.ntmFlags);
    return seen->faces.size() == seen->stopAt ? 0 : 1;
}

class WinFont : public ::testing::Test
{
protected:
    void SetUp() override { dc = GetDC(nullptr); }
    void TearDown() override
    {
        EXPECT_EQ(1, ReleaseDC(nullptr, dc));
        EXPECT_EQ(0u, ZoltTest::DeviceContextCount());
        // A test may have replaced the fonts, while DefaultListEnumeratesAll relies on the
        // built-in list whatever ran before it.
        ZoltTest::ResetInstalledFonts();
    }
    int Enumerate(const wchar_t* face, BYTE charSet, Seen* seen)
    {
        // Zero filling supplies the terminator: wcsncpy copies at most 31 characters here and adds
        // none when the name is that long.
        LOGFONTW lf = {};
        lf.lfCharSet = charSet;
        std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return EnumFontFamiliesExW(dc, &lf, Record, reinterpret_cast<LPARAM>(seen), 0);
    }
    HDC dc = nullptr;
};

TEST_F(WinFont, DefaultListEnumeratesAll)
{
    ASSERT_NE(nullptr, dc);
    Seen seen;
    EXPECT_EQ(1, Enumerate(L"", DEFAULT_CHARSET, &seen));
    EXPECT_EQ((std::vector<std::wstring>{L"Arial", L"Times New Roman", L"Courier New", L"Modern"}),
              seen.faces);
    EXPECT_EQ((std::vector<DWORD>{TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE, 0}), seen.types);
    EXPECT_EQ(FIXED_PITCH | FF_MODERN, seen.pitchAndFamily[2]);
}

TEST_F(WinFont, StopsWhenTheCallbackAnswersZero)
{
    Seen seen;
    seen.stopAt = 2;
    EXPECT_EQ(0, Enumerate(L"", DEFAULT_CHARSET, &seen));
    EXPECT_EQ(2u, seen.faces.size());
}

TEST_F(WinFont, FaceNameAndCharacterSetFilter)
{
    // Arial is listed once per character set, so DEFAULT_CHARSET finds it twice and
    // RUSSIAN_CHARSET once. "Ari" finds nothing because the whole name must match, and case is
    // ignored for Cyrillic letters too.
    ZoltTest::SetInstalledFonts({
        {L"Arial", true, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
        {L"Arial", true, RUSSIAN_CHARSET, VARIABLE_PITCH | FF_SWISS},
        {L"Шрифт", true, RUSSIAN_CHARSET, VARIABLE_PITCH | FF_ROMAN},
        {L"Txt", false, ANSI_CHARSET, FIXED_PITCH | FF_MODERN},
    });
    struct Case
    {
        const wchar_t* face;
        BYTE charSet;
        size_t expected;
    } cases[] = {
        {L"aRIAL", DEFAULT_CHARSET, 2},   {L"Arial", RUSSIAN_CHARSET, 1}, {L"Arial", ANSI_CHARSET, 1},
        {L"ШРИФТ", DEFAULT_CHARSET, 1},   {L"Ari", DEFAULT_CHARSET, 0},   {L"", ANSI_CHARSET, 2},
        {L"Missing", DEFAULT_CHARSET, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << std::string(c.face, c.face + std::wcslen(c.face))
                                        << " charset " << int(c.charSet));
        // A fresh Seen for each case keeps the counts from adding up across the loop.
        Seen seen;
        // Nothing enumerated still answers "go on": only a callback stops it.
        EXPECT_EQ(1, Enumerate(c.face, c.charSet, &seen));
        EXPECT_EQ(c.expected, seen.faces.size());
    }
}

TEST_F(WinFont, FaceNameFieldWithoutTerminator)
{
    ZoltTest::SetInstalledFonts({{std::wstring(LF_FACESIZE, L'A'), true, ANSI_CHARSET, 0}});
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Fills all 32 elements directly, since Enumerate would leave a terminator in the last one.
    std::fill(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, L'a');
    Seen seen;
    EXPECT_EQ(1, EnumFontFamiliesExW(dc, &lf, Record, reinterpret_cast<LPARAM>(&seen), 0));
    ASSERT_EQ(1u, seen.faces.size());
    EXPECT_EQ(size_t(LF_FACESIZE - 1), seen.faces[0].size());  // the face field holds 31 characters
}

TEST_F(WinFont, BadArgumentsAndDeviceContexts)
{
    LOGFONTW lf = {};
    Seen seen;
    EXPECT_EQ(0, EnumFontFamiliesExW(dc, nullptr, Record, 0, 0));
    EXPECT_EQ(0, EnumFontFamiliesExW(dc, &lf, nullptr, 0, 0));
    EXPECT_EQ(0, EnumFontFamiliesExW(nullptr, &lf, Record, reinterpret_cast<LPARAM>(&seen), 0));
    EXPECT_TRUE(seen.faces.empty());
    int dummy = 0;
    EXPECT_EQ(nullptr, GetDC(reinterpret_cast<HWND>(&dummy)));
    HDC second = GetDC(nullptr);
    EXPECT_NE(dc, second);
    // The fixture's context and this one are both open.
    EXPECT_EQ(2u, ZoltTest::DeviceContextCount());
    EXPECT_EQ(1, ReleaseDC(nullptr, second));
    // A context can be released once; the repeat answers 0 and must not disturb the fixture's own,
    // which TearDown still releases.
    EXPECT_EQ(0, ReleaseDC(nullptr, second));
}

}  // namespace
