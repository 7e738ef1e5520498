/*
 * Checks string tables, thread locales and menus that are registered under a module handle and a
 * language. SetUp registers strings for two made-up modules; loads then pick a table by the
 * calling thread's locale, falling back to English when the module has none in that language.
 * Menus are registered as flat rows with a nesting level and loaded as trees that the caller must
 * destroy. Locale and registrations outlive a test, so TearDown resets both and then counts the
 * menus still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform_hooks.h"

namespace {

// A language id is the sublanguage times 1024 plus the primary language. US English is 1 * 1024 +
// 9 = 1033, the same number as its locale below.
const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA);
const LCID kEnglishLocale = 1033;
const LCID kRussianLocale = 1049;
// No table here is registered in German, which makes this the locale for testing the fallback.
const LCID kGermanLocale = 1031;

// A made-up module handle: resources are keyed by handle only.
HINSTANCE Module(int n)
{
    return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x5000 + n));
}

class WinResource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Id 103 is left out of the Russian table and module 2 has no Russian table at all, so the
        // tests can tell a missing id from a missing language. Static storage keeps the rows valid
        // after SetUp returns.
        static const ZoltStringRow english[] = {{101, L"Undefined"}, {102, L"Width"}, {103, L"English only"}};
        static const ZoltStringRow russian[] = {{101, L"Не определено"}, {102, L"Ширина"}};
        static const ZoltStringRow englishOnly[] = {{1, L"Plain"}};
        ASSERT_TRUE(ZoltRegisterStringTable(Module(1), kEnglish, english, 3));
        ASSERT_TRUE(ZoltRegisterStringTable(Module(1), kRussian, russian, 2));
        ASSERT_TRUE(ZoltRegisterStringTable(Module(2), kEnglish, englishOnly, 1));
    }
    void TearDown() override
    {
        // Tests share a thread, and one that ends in Russian would change what the next one loads.
        SetThreadLocale(kEnglishLocale);
        ZoltUnregisterResources(Module(1));
        ZoltUnregisterResources(Module(2));
        EXPECT_EQ(0u, ZoltTest::LiveMenuCount()) << "a loaded menu was not destroyed";
    }
};

TEST_F(WinResource, StringsByThreadLanguage)
{
    struct Case
    {
        LCID locale;
        int module;
        UINT id;
        const wchar_t* expected;  // null: missing
    } cases[] = {
        {kEnglishLocale, 1, 101, L"Undefined"},
        {kRussianLocale, 1, 101, L"Не определено"},
        {kRussianLocale, 1, 102, L"Ширина"},
        // A table exists in Russian: no fallback for ids it lacks.
        {kRussianLocale, 1, 103, nullptr},
        // No table in the thread's language: English.
        {kGermanLocale, 1, 102, L"Width"},
        {kRussianLocale, 2, 1, L"Plain"},
        {kEnglishLocale, 1, 999, nullptr},
        {kEnglishLocale, 3, 101, nullptr},  // module with no resources
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "locale " << c.locale << " module " << c.module << " id " << c.id);
        ASSERT_TRUE(SetThreadLocale(c.locale));
        wchar_t buf[64];
        // A marker, so that the empty string expected for a missing id must have been written by
        // the call.
        buf[0] = L'x';
        int n = LoadStringW(Module(c.module), c.id, buf, 64);
        if (c.expected) {
            EXPECT_EQ(int(std::wcslen(c.expected)), n);
            EXPECT_STREQ(c.expected, buf);
        } else {
            EXPECT_EQ(0, n);
            EXPECT_EQ(L'\0', buf[0]);
        }
    }
}

TEST_F(WinResource, TruncationAndReadOnlyPointer)
{
    // The size counts the terminator, so the result is the smaller of 9 and size - 1: size 10
    // holds the whole word, size 9 cuts it to eight characters.
    struct Case
    {
        int size;
        int expected;
        const wchar_t* text;
    } cases[] = {
        {64, 9, L"Undefined"}, {10, 9, L"Undefined"}, {9, 8, L"Undefine"}, {2, 1, L"U"}, {1, 0, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // One element more than the largest size tried, so buf[c.size] can be checked even when
        // the size is 64.
        wchar_t buf[65];
        std::fill(buf, buf + 65, L'#');
        EXPECT_EQ(c.expected, LoadStringW(Module(1), 101, buf, c.size));
        EXPECT_STREQ(c.text, buf);
        EXPECT_EQ(L'#', buf[c.size]) << "wrote past the given size";
    }
    // Size 0: the buffer receives a pointer to the resource itself.
    const wchar_t* resource = nullptr;
    EXPECT_EQ(9, LoadStringW(Module(1), 101, reinterpret_cast<LPWSTR>(&resource), 0));
    ASSERT_NE(nullptr, resource);
    // Built from the returned length, so the check does not need a terminator after the resource
    // text.
    EXPECT_EQ(std::wstring(L"Undefined"), std::wstring(resource, 9));
}

TEST_F(WinResource, UnregisteredModuleLoadsNothing)
{
    ZoltUnregisterResources(Module(1));
    wchar_t buf[16];
    EXPECT_EQ(0, LoadStringW(Module(1), 101, buf, 16));
    EXPECT_EQ(1, LoadStringW(Module(2), 1, buf, 2));  // other modules keep theirs
}

TEST(WinThreadLocale, IsPerThreadAndStartsEnglish)
{
    EXPECT_EQ(1033u, GetThreadLocale());
    ASSERT_TRUE(SetThreadLocale(1049));
    LCID other = 0;
    std::thread([&] { other = GetThreadLocale(); }).join();
    EXPECT_EQ(1033u, other);
    EXPECT_EQ(1049u, GetThreadLocale());
    // 1049 is 0x0419; keeping its low ten bits leaves 0x19, the primary language.
    EXPECT_EQ(LANG_RUSSIAN, PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())));
    EXPECT_FALSE(SetThreadLocale(0));
    EXPECT_EQ(1049u, GetThreadLocale());
    // This test has no fixture to restore the locale, so it does so itself.
    SetThreadLocale(1033);
}

// Menu 101 as a grip menu would have it: a popup with commands and a
// separator, and a second popup.
const ZoltMenuRow kMenu[] = {
    {0, 0, L"Ductline"}, {1, 32775, L"Insert node"}, {1, 0, nullptr},   {1, 32776, L"Delete node"},
    {0, 0, L"More"},     {1, 32783, L"Flip"},        {1, 0, L"Deeper"}, {2, 32784, L"Reverse"},
};
// Same menu id with a single popup, so the item count shows which language was loaded.
const ZoltMenuRow kMenuRussian[] = {{0, 0, L"Воздуховод"}, {1, 32775, L"Вставить узел"}};

TEST_F(WinResource, MenusLoadAsTrees)
{
    // Each row holds a level, a command id and a text. A row followed by a deeper one becomes a
    // popup, and a row with null text is a separator.
    ASSERT_TRUE(ZoltRegisterMenu(Module(1), 101, kEnglish, kMenu, sizeof(kMenu) / sizeof(kMenu[0])));
    ASSERT_TRUE(ZoltRegisterMenu(Module(1), 101, kRussian, kMenuRussian, 2));
    EXPECT_EQ(nullptr, LoadMenuW(Module(1), MAKEINTRESOURCEW(102)));
    EXPECT_EQ(nullptr, LoadMenuW(Module(2), MAKEINTRESOURCEW(101)));

    HMENU menu = LoadMenuW(Module(1), MAKEINTRESOURCEW(101));
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(2, GetMenuItemCount(menu));
    HMENU ductline = GetSubMenu(menu, 0);
    ASSERT_NE(nullptr, ductline);
    EXPECT_EQ(3, GetMenuItemCount(ductline));
    EXPECT_EQ(32775u, GetMenuItemID(ductline, 0));
    EXPECT_EQ(0u, GetMenuItemID(ductline, 1));  // separator
    EXPECT_EQ(32776u, GetMenuItemID(ductline, 2));
    EXPECT_EQ(UINT(-1), GetMenuItemID(menu, 0));  // a popup has no id
    EXPECT_EQ(UINT(-1), GetMenuItemID(ductline, 3));
    EXPECT_EQ(nullptr, GetSubMenu(ductline, 0));
    // The menu has two items, so position 2 is just past the end.
    EXPECT_EQ(nullptr, GetSubMenu(menu, 2));

    wchar_t text[32];
    EXPECT_EQ(8, GetMenuStringW(menu, 0, text, 32, MF_BYPOSITION));
    EXPECT_STREQ(L"Ductline", text);
    // By command searches the popups, deeper ones included.
    EXPECT_EQ(7, GetMenuStringW(menu, 32784, text, 32, MF_BYCOMMAND));
    EXPECT_STREQ(L"Reverse", text);
    // A size of 4 leaves room for three characters and the terminator.
    EXPECT_EQ(3, GetMenuStringW(menu, 32776, text, 4, MF_BYCOMMAND));
    EXPECT_STREQ(L"Del", text);
    EXPECT_EQ(0, GetMenuStringW(menu, 1, text, 32, MF_BYCOMMAND));

    // Each load is the caller's own copy.
    SetThreadLocale(kRussianLocale);
    HMENU russian = LoadMenuW(Module(1), MAKEINTRESOURCEW(101));
    ASSERT_NE(nullptr, russian);
    EXPECT_NE(menu, russian);
    EXPECT_EQ(1, GetMenuItemCount(russian));
    EXPECT_EQ(10, GetMenuStringW(russian, 0, text, 32, MF_BYPOSITION));
    EXPECT_STREQ(L"Воздуховод", text);
    // Counts loaded menus only: the popups inside the first one do not add to it.
    EXPECT_EQ(2u, ZoltTest::LiveMenuCount());

    EXPECT_TRUE(DestroyMenu(russian));
    // A popup is destroyed with its menu, not on its own.
    EXPECT_FALSE(DestroyMenu(ductline));
    EXPECT_TRUE(DestroyMenu(menu));
    // Handles of destroyed menus must be recognised as stale, its popups' handles included, and
    // answered with a failure value.
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(-1, GetMenuItemCount(menu));
    EXPECT_EQ(nullptr, GetSubMenu(ductline, 0));
}

TEST_F(WinResource, MalformedMenusAreRefused)
{
    // A row may go at most one level deeper than the row before it, the first row must be at level
    // 0, and a separator cannot have children.
    const ZoltMenuRow skipsLevel[] = {{0, 0, L"A"}, {2, 1, L"B"}};
    const ZoltMenuRow startsDeep[] = {{1, 1, L"A"}};
    const ZoltMenuRow separatorPopup[] = {{0, 0, nullptr}, {1, 1, L"B"}};
    EXPECT_FALSE(ZoltRegisterMenu(Module(1), 1, kEnglish, skipsLevel, 2));
    EXPECT_FALSE(ZoltRegisterMenu(Module(1), 1, kEnglish, startsDeep, 1));
    EXPECT_FALSE(ZoltRegisterMenu(Module(1), 1, kEnglish, separatorPopup, 2));
    EXPECT_FALSE(ZoltRegisterMenu(Module(1), 1, kEnglish, nullptr, 0));
    // None of the refused tables may have left a menu behind under this id.
    EXPECT_EQ(nullptr, LoadMenuW(Module(1), MAKEINTRESOURCEW(1)));
}

}  // namespace
