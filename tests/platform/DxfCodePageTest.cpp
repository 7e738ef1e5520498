// DXF text before R2007 in UTF-8: the values of a drawing's text decoded from the code page its
// header names and from the escapes of characters outside it, the rest as it stood.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dxfcodepage.h"

namespace {

// A drawing's text: its header (a version and a code page where given), then one item of the
// entities holding the value. eol ends every line.
std::string drawing(const char* version, const char* page, const std::string& value, const char* eol = "\n")
{
    std::string out;
    auto item = [&](const std::string& code, const std::string& v) { out += code + eol + v + eol; };
    item("  0", "SECTION");
    item("  2", "HEADER");
    if (version) {
        item("  9", "$ACADVER");
        item("  1", version);
    }
    if (page) {
        item("  9", "$DWGCODEPAGE");
        item("  3", page);
    }
    item("  0", "ENDSEC");
    item("  0", "SECTION");
    item("  2", "ENTITIES");
    item("  0", "TEXT");
    item("  1", value);
    item("  0", "ENDSEC");
    item("  0", "EOF");
    return out;
}

struct Case
{
    const char* what;
    const char* version;
    const char* page;
    std::string value;     // as the file holds it
    std::string expected;  // as it is read; "" where the text is read as it stands, without a copy
    std::wstring report;   // the line the read reports, if any
};

const std::wstring kUnknown = L" is not known; its text is read as ANSI_1252";
const std::wstring kLatin1 = L"the drawing's text holds values that are not UTF-8; they are read as Latin-1";

const Case kCases[] = {
    {"Windows Cyrillic", "AC1015", "ANSI_1251", "\xC2\xEE\xE7\xE4\xF3\xF5", "Воздух", L""},
    {"Windows Western, as R2004 holds it", "AC1018", "ANSI_1252", "\xD8 \x96 \x80", "Ø – €", L""},
    {"no page named is Windows Western", "AC1015", nullptr, "caf\xE9", "café", L""},
    {"a page named in lower case", "AC1015", "ansi_1251", "\xC6", "Ж", L""},
    {"a byte the page lacks reads as its Latin-1 character", "AC1015", "ANSI_1252", "a\x81z", "a\u0081z",
     L""},
    {"Japanese: a trail byte that is a backslash starts no escape", "AC1015", "ANSI_932",
     "\x95\x5CU+0041\x83\x5E", "表U+0041タ", L""},
    {"Simplified Chinese", "AC1015", "ANSI_936", "\xB0\xA1", "啊", L""},
    {"Korean", "AC1015", "ANSI_949", "\xB0\xA1", "가", L""},
    {"Traditional Chinese", "AC1015", "ANSI_950", "\xA4\xA4", "中", L""},
    {"Korean Johab", "AC1015", "ANSI_1361", "\x88\x61", "가", L""},
    // Pages whose letters take marks after them: the converter holds a letter until it sees the
    // next byte, so the value's last letter, and a letter before a byte the page lacks, are read
    // only when its conversion is finished.
    {"Windows Hebrew, ending in a letter", "AC1015", "ANSI_1255", "\xF6\xE9\xF0\xE5\xF8\xE5\xFA", "צינורות",
     L""},
    {"Windows Hebrew: a byte the page lacks costs no letter", "AC1015", "ANSI_1255", "\xF9\x81\xE1\xFF",
     "ש\u0081ב\u00FF", L""},
    {"Windows Vietnamese, as R2004 holds it, beside an escape", "AC1018", "ANSI_1258", "\\U+1ED0ng gi\xF3",
     "Ống gió", L""},
    {"Windows Vietnamese: a byte the page lacks costs no letter", "AC1018", "ANSI_1258", "gi\xF3\x81x\x8A",
     "gió\u0081x\u008A", L""},
    // Johab's converter reads a lone 0x5C as the won sign; the drawings mean a backslash, which
    // starts escapes and the codes of multi-line text. A trail byte 0x5C stays its letter's.
    {"Korean Johab: a backslash beside a letter, an escape after it", "AC1015", "ANSI_1361",
     "C:\\dwg\\\x88\x61 \\U+0041\\P\\", "C:\\dwg\\가 A\\P\\", L""},
    {"Johab: a trail byte that is a backslash starts no escape", "AC1015", "JOHAB", "\x89\x5CU+0041\\U+0042",
     "겦U+0041B", L""},
    {"a lead byte cut short reads as its Latin-1 character", "AC1015", "ANSI_932", "a\x82", "a\u0082", L""},
    {"DOS Cyrillic", "AC1015", "DOS866", "\x86", "Ж", L""},
    {"DOS United States", "AC1015", "DOS437", "\x81", "ü", L""},
    {"DOS Japanese", "AC1015", "DOS932", "\x82\xA0", "あ", L""},
    {"ISO Cyrillic", "AC1015", "ISO8859-5", "\xB2", "В", L""},
    {"Macintosh", "AC1015", "MACINTOSH", "\x8E", "é", L""},
    {"Big5", "AC1015", "BIG5", "\xA4\xA4", "中", L""},
    {"GB2312", "AC1015", "GB2312", "\xB0\xA1", "啊", L""},
    {"Korean Wansung", "AC1015", "KSC5601", "\xB0\xA1", "가", L""},
    {"Johab", "AC1015", "JOHAB", "\x88\x61", "가", L""},
    {"R12 is read in its page too", "AC1009", "ANSI_1251", "\xC6", "Ж", L""},
    {"escapes in upper and lower case hex", "AC1015", "ANSI_1252", "\\U+0416\\U+04e9x", "Жөx", L""},
    {"an escape beside a letter of the page", "AC1015", "ANSI_1251", "\xC6\\U+20AC", "Ж€", L""},
    {"a surrogate pair", "AC1015", "ANSI_1252", "\\U+D83D\\U+DE00", "😀", L""},
    {"a caret escaped stays a caret", "AC1015", "ANSI_1252", "a\\U+005Eb", "a^ b", L""},
    {"escapes of multi-byte pages", "AC1015", "ANSI_1252", "\\M+182A0\\M+5B0A1\\M+3b0a1", "あ啊가", L""},
    {"malformed escapes are left as they are", "AC1015", "ANSI_1252",
     "\\U+12G4 \\u+0416 \\U+000A \\U+D83D \\M+6B0A1 \\M+10041 \\M+1ZZZZ \\U+04",
     "\\U+12G4 \\u+0416 \\U+000A \\U+D83D \\M+6B0A1 \\M+10041 \\M+1ZZZZ \\U+04", L""},
    {"an unknown page is reported and read as Windows Western", "AC1015", "ANSI_9999", "caf\xE9", "café",
     L"the drawing's code page ANSI_9999" + kUnknown},
    {"an unknown page of a text of ASCII alone is reported", "AC1015", "EBCDIC", "plain", "",
     L"the drawing's code page EBCDIC" + kUnknown},
    {"ASCII alone is read as it stands", "AC1015", "ANSI_1251", "plain \\P text", "", L""},
    {"R2007 holds UTF-8", "AC1021", "ANSI_1251", "Ж\\U+0416", "", L""},
    {"R2018 holds UTF-8", "AC1032", "ANSI_1252", "Жx\\M+182A0", "", L""},
    {"a text that names no version holds UTF-8", nullptr, "ANSI_1251", "Ж", "", L""},
    // Text of R2007 and later that is no UTF-8 (written in a code page's bytes whatever the
    // version): such a value reads as Latin-1 whole, as the filer reads a value that is no UTF-8,
    // neither in the page the header names nor as escapes; the read says so.
    {"R2007 holding a value that is no UTF-8", "AC1021", "ANSI_1251", "\xC6\\U+0416", "Æ\\U+0416", kLatin1},
    {"a value of UTF-8 letters and a byte that is none reads as Latin-1 whole", "AC1032", nullptr, "Ж\xC4",
     "Ð\u0096Ä", kLatin1},
    {"a sequence cut short, an overlong form, a surrogate", "AC1024", nullptr,
     "a\xE2\x82 \xC0\xAF \xED\xA0\x80", "aâ\u0082 À¯ í\u00A0\u0080", kLatin1},
    {"a text that names no version, holding no UTF-8", nullptr, "ANSI_1251", "\xC6", "Æ", kLatin1},
    {"a version of no known form, holding no UTF-8", "R2000", "ANSI_1251", "\xC6", "Æ", kLatin1},
};

}  // namespace

// Each code page family, the escapes, what is left as it is, the unknown page and the texts that
// are not decoded at all; with LF and CRLF lines.
TEST(DxfCodePage, ValuesAreDecodedFromTheirPageAndEscapes)
{
    for (const Case& c : kCases)
        for (const char* eol : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(c.what) + (eol[0] == '\r' ? ", CRLF" : ""));
            const std::string text = drawing(c.version, c.page, c.value, eol);
            std::string room;
            std::string_view read;
            ZHostDrawing::Report report;
            ASSERT_TRUE(ZHostDrawing::dxfInUtf8(text, room, &read, report));
            const std::vector<std::wstring> reported =
                c.report.empty() ? std::vector<std::wstring>() : std::vector<std::wstring>{c.report};
            EXPECT_EQ(reported, report.damaged);
            EXPECT_TRUE(report.refused.empty());
            if (c.expected.empty()) {
                EXPECT_EQ(text.data(), read.data()) << "copied";
                EXPECT_EQ(text.size(), read.size());
                EXPECT_TRUE(room.empty());
            } else {
                EXPECT_EQ(drawing(c.version, c.page, c.expected, eol), std::string(read));
                EXPECT_EQ(room.data(), read.data());
            }
        }
}

// Only values are decoded: a group-code line, whatever it holds, and the header's own items stay
// as they were, so that the decoded text splits into the same items (a last value without its
// newline too); the header is looked for as the file's first section.
TEST(DxfCodePage, CodeLinesAndTheHeaderStayAsTheyWere)
{
    const std::string text =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n"
        "  3\nANSI_1251\n  9\n$PROJECTNAME\n  1\n\xC6\n  0\nENDSEC\n"
        " 1 \n\xC6\\U+0416\n\xC6\n\xC6\n  1\n\n  1\n\xC6";
    std::string room;
    std::string_view read;
    ZHostDrawing::Report report;
    ASSERT_TRUE(ZHostDrawing::dxfInUtf8(text, room, &read, report));
    EXPECT_EQ(
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n"
        "  3\nANSI_1251\n  9\n$PROJECTNAME\n  1\nЖ\n  0\nENDSEC\n"
        " 1 \nЖЖ\n\xC6\nЖ\n  1\n\n  1\nЖ",
        std::string(read));
    EXPECT_TRUE(report.damaged.empty());

    // A file whose first section is not its header is read as it stands, as a later version's
    // UTF-8 (ANSI_1252 would read "Ж" as "Ð–").
    const std::string later =
        "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nSECTION\n  2\nHEADER\n  9\n"
        "$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nX\n  1\nЖ\n";
    ASSERT_TRUE(ZHostDrawing::dxfInUtf8(later, room, &read, report));
    EXPECT_EQ(later.data(), read.data());
    EXPECT_TRUE(report.damaged.empty());
}

// Text of R2007 that is no UTF-8 in several values (a header variable, an entity's items) is
// reported once. Values are read one by one: one of UTF-8 stays as it is beside one that reads as
// Latin-1. A group-code line and a comment, which no one reads as text, stay as they were and
// report nothing: a text whose bytes that are no UTF-8 stand only there is read as it stands.
TEST(DxfCodePage, ValuesThatAreNoUtf8AreReportedOnce)
{
    const std::string text =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  9\n$CLAYER\n  8\nSchicht_\xC4\n  "
        "0\nENDSEC\n"
        "999\nvon Gr\xFC\xDF\n  0\nSECTION\n  2\nENTITIES\n 1\xC4\n\xC4\n  0\nTEXT\n  8\nSchicht_\xC4\n"
        "  1\nStra\xDF\x65\n  1\nStraße\n  0\nENDSEC\n  0\nEOF\n";
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        auto lines = [eol](std::string s) {
            if (eol[0] == '\r')
                for (size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 2))
                    s.replace(at, 1, "\r\n");
            return s;
        };
        std::string room;
        std::string_view read;
        ZHostDrawing::Report report;
        const std::string in = lines(text);  // read may be a view of it
        ASSERT_TRUE(ZHostDrawing::dxfInUtf8(in, room, &read, report));
        EXPECT_EQ(
            lines("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  9\n$CLAYER\n  8\nSchicht_Ä\n"
                  "  0\nENDSEC\n999\nvon Gr\xFC\xDF\n  0\nSECTION\n  2\nENTITIES\n 1\xC4\nÄ\n  0\nTEXT\n"
                  "  8\nSchicht_Ä\n  1\nStraße\n  1\nStraße\n  0\nENDSEC\n  0\nEOF\n"),
            std::string(read));
        EXPECT_EQ(std::vector<std::wstring>{kLatin1}, report.damaged);

        const std::string unread = lines(
            "999\n\xC4\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n999\nGr\xFC\xDF\n"
            " 1\xC4\nStraße\n  0\nEOF\n");
        ZHostDrawing::Report none;
        ASSERT_TRUE(ZHostDrawing::dxfInUtf8(unread, room, &read, none));
        EXPECT_EQ(unread.data(), read.data()) << "copied";
        EXPECT_EQ(unread.size(), read.size());
        EXPECT_TRUE(none.damaged.empty());
    }
}
