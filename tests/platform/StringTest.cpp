/*
 * Tests CString as a value type: copies that share a buffer, conversion from narrow bytes, clamped
 * extraction, searching, editing in place and printf-style formatting. Most checks are tables of
 * input and expected text run through one loop. EXPECT_STREQ compares the text, while comparing
 * GetString pointers shows whether two strings share a buffer. Two tests switch the process
 * locale, which is global, and set it back to "C" for the tests that follow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <locale.h>

#include "afx.h"

// Copies share one buffer until one of them writes; every writing call must
// leave the other copies as they were.
TEST(CString, CopiesShareUntilWritten)
{
    CString a(L"duct");
    CString b = a;
    CString c;
    c = b;
    // Equal pointers, not just equal text, show that no characters were copied.
    EXPECT_EQ(a.GetString(), b.GetString());
    EXPECT_EQ(a.GetString(), c.GetString());

    b.SetAt(0, L'D');
    EXPECT_NE(a.GetString(), b.GetString());
    EXPECT_STREQ(L"Duct", b);
    EXPECT_STREQ(L"duct", a);
    // Only the writer leaves the shared buffer; a and c go on sharing it.
    EXPECT_EQ(a.GetString(), c.GetString());

    struct Case
    {
        const char* name;
        std::function<void(CString&)> write;
    };
    // Each entry must really alter "duct", or the last check in the loop fails: Trim(L'd') leaves
    // "uct" and ReleaseBuffer(2) leaves "du".
    const Case writers[] = {
        {"SetAt", [](CString& s) { s.SetAt(1, L'X'); }},
        {"+=", [](CString& s) { s += L"!"; }},
        {"MakeUpper", [](CString& s) { s.MakeUpper(); }},
        {"Replace char", [](CString& s) { s.Replace(L'u', L'o'); }},
        {"Replace text", [](CString& s) { s.Replace(L"uc", L"--"); }},
        {"Delete", [](CString& s) { s.Delete(0, 2); }},
        {"Insert", [](CString& s) { s.Insert(1, L'+'); }},
        {"Trim", [](CString& s) { s.Trim(L'd'); }},
        {"Empty", [](CString& s) { s.Empty(); }},
        {"AppendFormat", [](CString& s) { s.AppendFormat(L"%d", 7); }},
        {"GetBuffer",
         [](CString& s) {
             s.GetBuffer(10)[0] = L'Z';
             s.ReleaseBuffer();
         }},
        {"ReleaseBuffer alone", [](CString& s) { s.ReleaseBuffer(2); }},
    };
    for (const Case& w : writers) {
        CString original(L"duct");
        CString copy = original;
        w.write(copy);
        EXPECT_STREQ(L"duct", original) << w.name;
        EXPECT_STRNE(L"duct", copy) << w.name;
    }
}

TEST(CString, AssignmentFromItselfAndItsOwnText)
{
    CString s(L"abcdef");
    const CString& same = s;
    s = same;
    EXPECT_STREQ(L"abcdef", s);
    // From here on the arguments point into the string's own buffer, which the call may replace,
    // so the old text must last until it has been read.
    s += same;
    EXPECT_STREQ(L"abcdefabcdef", s);
    s = s.GetString() + 6;
    EXPECT_STREQ(L"abcdef", s);
    // "abc" + "abcdef" + "def": the whole old text goes in at index 3.
    s.Insert(3, s.GetString());
    EXPECT_STREQ(L"abcabcdefdef", s);
    // Offset 9 is the last "def", so both arguments lie in the text being rebuilt. The two
    // matches, at 6 and 9, each become the twelve old characters, giving 6 + 12 + 12 = 30.
    EXPECT_EQ(2, s.Replace(s.GetString() + 9, s.GetString()));  // each "def" -> the whole string
    EXPECT_STREQ(
        L"abcabc"
        L"abcabcdefdef"
        L"abcabcdefdef",
        s);
    s = L"abc";
    CString& alias = s;
    // Moving a string into itself must not leave it empty.
    s = std::move(alias);
    EXPECT_STREQ(L"abc", s);
    s.Format(L"<%s>", s.GetString());
    EXPECT_STREQ(L"<abc>", s);
}

TEST(CString, Construction)
{
    CString empty;
    EXPECT_NE(nullptr, static_cast<const wchar_t*>(empty));
    EXPECT_STREQ(L"", empty);
    EXPECT_TRUE(empty.IsEmpty());
    // The cast picks the wide or the narrow constructor; in both, null stands for empty text.
    EXPECT_STREQ(L"", CString(static_cast<const wchar_t*>(nullptr)));
    EXPECT_STREQ(L"", CString(static_cast<const char*>(nullptr)));
    CString s(L"x");
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_STREQ(L"", s);

    // Twelve bytes that are valid UTF-8 become six letters.
    EXPECT_STREQ(L"Воздух", CString("\xD0\x92\xD0\xBE\xD0\xB7\xD0\xB4\xD1\x83\xD1\x85"));
    EXPECT_STREQ(L"Caf\u00E9 \u00C4", CString("Caf\xE9 \xC4"));  // not UTF-8: bytes as Latin-1
    EXPECT_STREQ(L"plain", CString("plain"));
    EXPECT_STREQ(L"---", CString(L'-', 3));
    EXPECT_STREQ(L"", CString(L'-', -1));
    EXPECT_STREQ(L"ab", CString(L"abcdef", 2));
    EXPECT_EQ(6, CString(L"abcdef").GetLength());

    CString t(L"abc");
    EXPECT_EQ(L'b', t[1]);
    // The index equal to the length reads as the terminator, and one outside the string reads the
    // same; writes outside are dropped.
    EXPECT_EQ(L'\0', t.GetAt(3));
    EXPECT_EQ(L'\0', t.GetAt(-1));
    t.SetAt(5, L'x');
    t.SetAt(-1, L'x');
    EXPECT_STREQ(L"abc", t);
    t.Empty();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(0, t.GetLength());
}

TEST(CString, ConcatenationAndComparison)
{
    CString a(L"air");
    CString b(L"duct");
    EXPECT_STREQ(L"airduct", a + b);
    EXPECT_STREQ(L"air-", a + L"-");
    EXPECT_STREQ(L"-air", L"-" + a);
    EXPECT_STREQ(L"air!", a + L'!');
    EXPECT_STREQ(L"!air", L'!' + a);
    CString c;
    for (int i = 0; i < 100; ++i) c += L'x';
    EXPECT_EQ(100, c.GetLength());

    EXPECT_TRUE(a == L"air");
    EXPECT_TRUE(L"air" == a);
    EXPECT_TRUE(a == CString(L"air"));
    EXPECT_TRUE(a != L"Air");
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a < L"b");
    EXPECT_FALSE(L"b" < a);
    // Compare goes by character code, so a capital comes before its small letter.
    EXPECT_LT(CString(L"A").Compare(L"a"), 0);
    EXPECT_GT(CString(L"abc").Compare(L"ab"), 0);
    // A null argument compares as empty text.
    EXPECT_EQ(0, CString(L"").Compare(nullptr));
}

TEST(CString, CompareNoCaseFoldsLatinGreekAndCyrillic)
{
    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    };
    // Both sides are folded before they are ordered: "a" comes before "B" although B has the lower
    // code. The final sigma equals the capital one, and Ÿ and ÿ match although their codes lie far
    // apart. "воздух" follows "вода" because з comes after д at the third letter.
    const Case cases[] = {
        {L"ВОЗДУХ", L"воздух", 0},
        {L"Воздуховод", L"вОЗДУХОВОД", 0},
        {L"ЁЛКА Ђ Ї", L"ёлка ђ ї", 0},
        {L"ÄÖÜ Ÿ", L"äöü ÿ", 0},
        {L"ŁÓDŹ", L"łódź", 0},
        {L"ΟΔΟΣ", L"οδος", 0},
        {L"Duct", L"DUCT", 0},
        {L"a", L"B", -1},
        {L"Б", L"а", 1},
        {L"abc", L"ABCD", -1},
        {L"воздух", L"вода", 1},
        {L"", L"", 0},
    };
    // The answer must not depend on the process locale.
    for (const char* locale : {"C", "C.UTF-8"}) {
        setlocale(LC_ALL, locale);
        for (const Case& c : cases) {
            int r = CString(c.a).CompareNoCase(c.b);
            int sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
            EXPECT_EQ(c.sign, sign) << locale << ": " << ::testing::PrintToString(std::wstring(c.a)) << " vs "
                                    << ::testing::PrintToString(std::wstring(c.b));
            // Swapping the sides must turn the sign round, or sorting by this comparison would be
            // inconsistent.
            int back = CString(c.b).CompareNoCase(c.a);
            EXPECT_EQ(-c.sign, back < 0 ? -1 : (back > 0 ? 1 : 0));
        }
    }
    setlocale(LC_ALL, "C");
    EXPECT_NE(0, CString(L"ВОЗДУХ").Compare(L"воздух"));
}

TEST(CString, MakeUpperAndLower)
{
    CString s(L"воздух ёж Äß ŀ duct");
    // ß has no single capital to become, so it stays and the length does not change. Lowering
    // afterwards turns the original Ä into ä, so the round trip does not restore the text.
    s.MakeUpper();
    EXPECT_STREQ(L"ВОЗДУХ ЁЖ Äß Ŀ DUCT", s);
    s.MakeLower();
    EXPECT_STREQ(L"воздух ёж äß ŀ duct", s);
    EXPECT_STREQ(L"1-2", CString(L"1-2").MakeUpper());
}

TEST(CString, ExtractionClampsLikeThePlatform)
{
    const CString s(L"abcdef");
    struct Case
    {
        int first;
        int count;
        const wchar_t* mid;
    };
    // A negative start counts as 0 and keeps the full count, so (-3, 2) gives "ab". With (4,
    // INT_MAX) the sum of start and count would overflow an int, so the count has to be held
    // against the two characters left.
    const Case mids[] = {
        {2, 2, L"cd"}, {0, 100, L"abcdef"}, {10, 2, L""},
        {6, 1, L""},   {-3, 2, L"ab"},      {2, -1, L""},
        {2, 0, L""},   {4, INT_MAX, L"ef"}, {INT_MAX, INT_MAX, L""},
    };
    for (const Case& c : mids) EXPECT_STREQ(c.mid, s.Mid(c.first, c.count)) << c.first << "," << c.count;

    struct One
    {
        int n;
        const wchar_t* mid;
        const wchar_t* left;
        const wchar_t* right;
    };
    // Left and Right take a negative number as 0 and one past the length as the whole string;
    // INT_MIN is there because negating it overflows.
    const One ones[] = {
        {0, L"abcdef", L"", L""},        {2, L"cdef", L"ab", L"ef"}, {6, L"", L"abcdef", L"abcdef"},
        {99, L"", L"abcdef", L"abcdef"}, {-1, L"abcdef", L"", L""},  {INT_MIN, L"abcdef", L"", L""},
    };
    for (const One& c : ones) {
        EXPECT_STREQ(c.mid, s.Mid(c.n)) << c.n;
        EXPECT_STREQ(c.left, s.Left(c.n)) << c.n;
        EXPECT_STREQ(c.right, s.Right(c.n)) << c.n;
    }
}

TEST(CString, Find)
{
    const CString s(L"abcabc");
    struct CharCase
    {
        wchar_t ch;
        int start;
        int expected;
    };
    // Unlike Mid, Find does not clamp: a negative start finds nothing, and neither does a
    // character sought from the end or beyond.
    const CharCase chars[] = {{L'c', 0, 2},   {L'c', 3, 5},  {L'a', 1, 3},   {L'z', 0, -1},
                              {L'a', -1, -1}, {L'a', 6, -1}, {L'a', 100, -1}};
    for (const CharCase& c : chars)
        EXPECT_EQ(c.expected, s.Find(c.ch, c.start)) << c.ch << " from " << c.start;

    struct TextCase
    {
        const wchar_t* sub;
        int start;
        int expected;
    };
    // Empty text is found at the end itself, 6, but not past it, 7.
    const TextCase texts[] = {{L"ca", 0, 2},     {L"bc", 2, 4},       {L"abc", 1, 3},
                              {L"abcabc", 0, 0}, {L"abcabcx", 0, -1}, {L"", 6, 6},
                              {L"", 7, -1},      {L"a", -2, -1},      {L"x", 0, -1}};
    for (const TextCase& c : texts)
        EXPECT_EQ(c.expected, s.Find(c.sub, c.start))
            << ::testing::PrintToString(std::wstring(c.sub)) << " from " << c.start;
    EXPECT_EQ(-1, s.Find(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(4, s.ReverseFind(L'b'));
    EXPECT_EQ(-1, s.ReverseFind(L'z'));
    EXPECT_EQ(-1, CString().Find(L'a'));
}

TEST(CString, TrimDeleteInsertReplace)
{
    CString s(L"  \tab c \r\n");
    // The trims change the string they are called on, so each works on a copy and s stays as it
    // was for the next.
    EXPECT_STREQ(L"ab c \r\n", CString(s).TrimLeft());
    EXPECT_STREQ(L"  \tab c", CString(s).TrimRight());
    EXPECT_STREQ(L"ab c", CString(s).Trim());
    EXPECT_STREQ(L"", CString(L" \t ").Trim());
    EXPECT_STREQ(L"a", CString(L"xxaxx").Trim(L'x'));
    // The argument is a set of characters, not a suffix or prefix: the leading "a" is not in it,
    // so nothing goes here, while all of ".;;" goes below.
    EXPECT_STREQ(L"a.;", CString(L"a.;").TrimLeft(L".;"));
    EXPECT_STREQ(L"a", CString(L"a.;;").TrimRight(L".;"));

    struct DeleteCase
    {
        int index, count;
        const wchar_t* result;
    };
    // Delete answers the new length. A negative index counts as 0, so (-2, 1) drops the "a", and a
    // count past the end is cut there.
    const DeleteCase deletes[] = {{1, 2, L"adef"},   {4, 99, L"abcd"},  {10, 1, L"abcdef"},
                                  {-2, 1, L"bcdef"}, {2, 0, L"abcdef"}, {2, -5, L"abcdef"}};
    for (const DeleteCase& c : deletes) {
        CString d(L"abcdef");
        EXPECT_EQ(static_cast<int>(wcslen(c.result)), d.Delete(c.index, c.count));
        EXPECT_STREQ(c.result, d) << c.index << "," << c.count;
    }

    CString ins(L"abcdef");
    EXPECT_EQ(8, ins.Insert(2, L"XY"));
    EXPECT_STREQ(L"abXYcdef", ins);
    // Insert moves a position past the end to the end and a negative one to the front, and answers
    // the new length; null text below leaves it at 10.
    EXPECT_EQ(9, ins.Insert(99, L'!'));
    EXPECT_STREQ(L"abXYcdef!", ins);
    EXPECT_EQ(10, ins.Insert(-1, L'^'));
    EXPECT_STREQ(L"^abXYcdef!", ins);
    EXPECT_EQ(10, ins.Insert(3, static_cast<const wchar_t*>(nullptr)));

    CString r(L"a-b-c");
    // The replacement holds the text sought, so the search must go on behind it or it would never
    // finish. Two matches leave four hyphens for the next call.
    EXPECT_EQ(2, r.Replace(L"-", L"--"));
    EXPECT_STREQ(L"a--b--c", r);
    EXPECT_EQ(4, r.Replace(L'-', L'+'));
    EXPECT_STREQ(L"a++b++c", r);
    // Empty search text matches nothing, while a null replacement, below, deletes the match.
    EXPECT_EQ(0, r.Replace(L"", L"x"));
    EXPECT_EQ(1, r.Replace(L"++b++", nullptr));
    EXPECT_STREQ(L"ac", r);
    // Matches do not overlap: "aaaa" holds "aa" at 0 and 2, not at 1.
    EXPECT_EQ(2, CString(L"aaaa").Replace(L"aa", L"a"));
}

TEST(CString, GetBufferAndReleaseBuffer)
{
    CString s;
    wchar_t* p = s.GetBuffer(10);
    wcscpy(p, L"hello");
    // Writing through the pointer leaves the stored length alone; without an argument
    // ReleaseBuffer finds it again from the terminator.
    s.ReleaseBuffer();
    EXPECT_STREQ(L"hello", s);
    EXPECT_EQ(5, s.GetLength());

    // Asking for no room must still keep the present text, which ReleaseBuffer(3) then cuts to
    // "hel".
    s.GetBuffer(0);
    s.ReleaseBuffer(3);
    EXPECT_STREQ(L"hel", s);
    EXPECT_EQ(3, s.GetLength());

    // A buffer filled to its end without a terminator stops at its capacity.
    CString full;
    wmemset(full.GetBuffer(4), L'z', 4);
    full.ReleaseBuffer();
    EXPECT_STREQ(L"zzzz", full);

    // A copy taken while the buffer is handed out does not see later writes.
    CString a(L"abc");
    CString b = a;
    wchar_t* pb = b.GetBuffer(5);
    // This copy cannot share the buffer, because pb still writes to it without CString knowing.
    CString during = b;
    pb[0] = L'X';
    b.ReleaseBuffer();
    EXPECT_STREQ(L"abc", a);
    EXPECT_STREQ(L"abc", during);
    EXPECT_STREQ(L"Xbc", b);

    CString g;
    wchar_t* pg = g.GetBufferSetLength(3);
    // The length holds at once, before anything is written or released.
    EXPECT_EQ(3, g.GetLength());
    wmemset(pg, L'q', 3);
    g.ReleaseBuffer();
    EXPECT_STREQ(L"qqq", g);
    EXPECT_STREQ(L"", CString(L"abc").GetBufferSetLength(-4));
}

namespace {

// Arguments pass through the ellipsis unchecked, so each must have the type its conversion reads;
// hence the casts to LONG and __int64 in the cases.
CString Fmt(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CString s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

}  // namespace

TEST(CString, FormatFollowsTheWideRules)
{
    struct Case
    {
        const wchar_t* expected;
        CString actual;
    };
    // In a wide format %s takes wide text and %S narrow, the reverse of what %S means on Unix. %ld
    // reads a four-byte LONG, so it cannot go unchanged to a printf whose long has eight. A width
    // of -4 given through * aligns left, %hd keeps the low 16 bits and so shows 65535 as -1, and
    // %p prints sixteen digits without 0x. A lone % at the end is kept.
    const Case cases[] = {
        {L"Воздух", Fmt(L"%s", L"Воздух")},
        {L"[ab  ]", Fmt(L"[%-4s]", L"ab")},
        {L"[  ab]", Fmt(L"[%4s]", L"ab")},
        {L"[ab  ]", Fmt(L"[%*s]", -4, L"ab")},
        {L"ab", Fmt(L"%.2s", L"abcdef")},
        {L"(null)", Fmt(L"%s", static_cast<const wchar_t*>(nullptr))},
        {L"narrow В", Fmt(L"%S %S", "narrow", "\xD0\x92")},
        {L"n w", Fmt(L"%hs %ls", "n", L"w")},
        {L"Ж-x", Fmt(L"%c-%C", L'Ж', 'x')},
        {L"   42|42   |00042", Fmt(L"%5d|%-5d|%05d", 42, 42, 42)},
        {L"-7 4000000000", Fmt(L"%i %u", -7, 4000000000u)},
        {L"ff FF 10 0xff", Fmt(L"%x %X %o %#x", 255, 255, 8, 255)},
        {L"-5 -9000000000 9000000000", Fmt(L"%ld %lld %I64d", LONG(-5), -9000000000LL, __int64(9000000000))},
        {L"-1 65535", Fmt(L"%hd %hu", 65535, 65535)},
        {L"0 -9223372036854775808 9223372036854775807", Fmt(L"%d %lld %lld", 0, LLONG_MIN, LLONG_MAX)},
        {L"+5  5", Fmt(L"%+d % d", 5, 5)},
        {L"3.250000", Fmt(L"%.6f", 3.25)},
        {L"1.500000", Fmt(L"%f", 1.5)},
        {L"1.234568e+04", Fmt(L"%e", 12345.678)},
        {L"0.0001 1e+10", Fmt(L"%g %g", 0.0001, 1e10)},
        {L"    12|3.14", Fmt(L"%*d|%.*f", 6, 12, 2, 3.14159)},
        {L"0000000000001234", Fmt(L"%p", reinterpret_cast<void*>(0x1234))},
        {L"50% %d", Fmt(L"%d%% %%d", 50)},
        {L"a  and b", Fmt(L"%s and %s", L"a ", L"b")},
        {L"end %", Fmt(L"end %")},
        {L"", Fmt(nullptr)},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.expected, c.actual);

    CString s(L"x=");
    s.AppendFormat(L"%d;", 1);
    s.AppendFormat(L"%s", L"y");
    EXPECT_STREQ(L"x=1;y", s);
    // Format replaces the old text where AppendFormat kept it. The width of 5 counts the point, so
    // two zeros fill up "2.5".
    s.Format(L"%05.1f", 2.5);
    EXPECT_STREQ(L"002.5", s);
}

namespace {

// A locale whose decimal separator is a comma, built for the test into a
// temporary folder when the machine has none installed.
class CommaLocale
{
public:
    CommaLocale()
    {
        for (const char* candidate : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"}) {
            // newlocale tests for the locale without changing the process's own; only the name is
            // kept, so the handle is freed at once.
            locale_t l = newlocale(LC_ALL_MASK, candidate, static_cast<locale_t>(nullptr));
            if (l) {
                freelocale(l);
                m_name = candidate;
                return;
            }
        }
        char dir[] = "/tmp/zolt_localeXXXXXX";
        // Leaving early keeps m_name empty, so Name answers null and the test is skipped rather
        // than failed.
        if (!mkdtemp(dir)) return;
        // Set before localedef runs, so the destructor removes the folder even when the build
        // fails.
        m_dir = dir;
        std::string command = "localedef -i de_DE -f UTF-8 " + m_dir + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        // Only setlocale reads it from here: newlocale leaks the search path it builds from LOCPATH.
        setenv("LOCPATH", dir, 1);
        m_name = "de_DE.UTF-8";
    }
    ~CommaLocale()
    {
        // The process leaves the built locale before its files are deleted.
        setlocale(LC_ALL, "C");
        // No folder means LOCPATH was not touched here, so a value set from outside stays.
        if (m_dir.empty()) return;
        unsetenv("LOCPATH");
        std::string command = "rm -rf " + m_dir;
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << m_dir;
    }
    // Null when no such locale can be had.
    const char* Name() const { return m_name.empty() ? nullptr : m_name.c_str(); }

private:
    std::string m_name;
    std::string m_dir;
};

}  // namespace

TEST(CString, FormatUsesTheCLocaleWhateverTheProcessLocale)
{
    // Lives to the end of the test, so the locale and LOCPATH are put back on a skip or a failed
    // assertion too.
    CommaLocale locale;
    const char* comma = locale.Name();
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma available (localedef and the locales package)";
    ASSERT_NE(nullptr, setlocale(LC_ALL, comma));
    char probe[32];
    snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ("1,5", probe);  // the process locale really uses a comma

    CString s;
    s.Format(L"%.6f|%s|%g|%e|%d", 1234.5, L"ok", 0.25, 1.5, 1000000);
    // The thread locale is restored afterwards.
    snprintf(probe, sizeof probe, "%.1f", 1.5);
    // The probe was printed before this switch: "1,5" shows that Format left the comma locale in
    // force, where "1.5" would mean it had stayed in "C".
    setlocale(LC_ALL, "C");
    EXPECT_STREQ(L"1234.500000|ok|0.25|1.500000e+00|1000000", s);
    EXPECT_STREQ("1,5", probe);
}
