/*
 * Exercises the registry calls through real handles, from creating and writing to querying,
 * closing and clearing, and checks both the status codes and what the output parameters hold
 * afterwards. The ZoltTest hooks preset or inspect values without the test handling a key itself.
 * The store is shared between tests, so the fixture clears it before and after each one. A test
 * must close its handles before TearDown, which counts those still open.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform_hooks.h"

namespace {

const wchar_t kKey[] = L"Software\\Tessaron\\Aerolinth";

class WinRegistry : public ::testing::Test
{
protected:
    void SetUp() override { ZoltTest::RegistryClear(); }
    void TearDown() override
    {
        EXPECT_EQ(0u, ZoltTest::RegistryOpenKeyCount()) << "a key handle was left open";
        ZoltTest::RegistryClear();
    }
};

TEST_F(WinRegistry, RoundTripThroughTheApi)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_WRITE, nullptr, &key, &disposition));
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    DWORD language = 25;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"User language", 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&language), sizeof(language)));
    const wchar_t text[] = L"Привет";
    // The size is in bytes and includes the terminator: six letters plus one, times
    // sizeof(wchar_t).
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExW(key, L"Greeting", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));

    // Read back, through a path and a value name written in other cases.
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\tessaron\\AEROLINTH", 0, KEY_READ, &key));
    // The size works both ways: it goes in as the buffer's capacity and comes back as the byte
    // count of the value.
    DWORD value = 0, type = 0, size = sizeof(value);
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"USER LANGUAGE", nullptr, &type,
                                              reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(25u, value);
    EXPECT_EQ(REG_DWORD, type);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));

    std::wstring greeting;
    EXPECT_TRUE(ZoltTest::RegistryGetString(HKEY_CURRENT_USER, kKey, L"greeting", &greeting));
    // This compares a whole std::wstring, so it also proves that the hook drops the stored
    // terminator instead of returning it as a seventh character.
    EXPECT_EQ(text, greeting);
    // The other root is a different store.
    EXPECT_FALSE(ZoltTest::RegistryKeyExists(HKEY_LOCAL_MACHINE, kKey));
    // Parents were created along the way, and a second create opens.
    EXPECT_TRUE(ZoltTest::RegistryKeyExists(HKEY_CURRENT_USER, L"software\\TESSARON"));
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ, nullptr, &key, &disposition));
    // The variable still held REG_CREATED_NEW_KEY from the first create, so this also shows that
    // the second call wrote it.
    EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
}

TEST_F(WinRegistry, PresetValueAndRelativeKeys)
{
    ASSERT_TRUE(ZoltTest::RegistrySetDword(HKEY_LOCAL_MACHINE, kKey, L"User files", 3));
    HKEY software = nullptr, key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, &software));
    // The path is relative to the open Software handle, not to the root, and must reach the same
    // key the preset created.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(software, L"Tessaron\\Aerolinth", 0, KEY_READ, &key));
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueExW(key, L"User files", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(3u, value);
    RegCloseKey(key);
    RegCloseKey(software);
}

TEST_F(WinRegistry, MissingKeysAndValues)
{
    // Starts non-null so that the null check below proves a failed open clears the output handle.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));
    EXPECT_EQ(nullptr, key);

    // Creates the key with a different value in it, so the next failure comes from the missing
    // value and not from a missing key.
    ASSERT_TRUE(ZoltTest::RegistrySetDword(HKEY_CURRENT_USER, kKey, L"User language", 9));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));
    // The 7 is a marker: a failed query must leave the caller's data as it was.
    DWORD value = 7, size = sizeof(value);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryValueExW(key, L"User files", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(7u, value);
    // A key opened for reading takes no writes.
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegSetValueExW(key, L"User files", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // Closed (or never opened) handles are refused.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExW(key, L"User language", nullptr, nullptr,
                                                     reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
}

TEST_F(WinRegistry, QuerySizesAndShortBuffers)
{
    // Thirteen characters and a terminator, so the stored size is 14 * sizeof(wchar_t), well above
    // the 8 bytes of the small buffer.
    const wchar_t text[] = L"a longer text";
    ASSERT_TRUE(ZoltTest::RegistrySetString(HKEY_CURRENT_USER, kKey, L"Text", text));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));

    // Size query with null data.
    DWORD type = 0, size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"Text", nullptr, &type, nullptr, &size));
    EXPECT_EQ(REG_SZ, type);
    EXPECT_EQ(sizeof(text), size);

    // Too small: ERROR_MORE_DATA, the needed size, the buffer untouched.
    BYTE small[8];
    std::memset(small, 0xAB, sizeof(small));
    // Must be set again before each query, because the previous call overwrote it with the size of
    // the value.
    size = sizeof(small);
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, L"Text", nullptr, nullptr, small, &size));
    EXPECT_EQ(sizeof(text), size);
    for (BYTE b : small) EXPECT_EQ(0xAB, b);

    // Data without a size is refused; neither is an existence check.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key, L"Text", nullptr, nullptr, small, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"Text", nullptr, nullptr, nullptr, nullptr));

    // Big enough: the whole text, size is what was copied.
    wchar_t big[64];
    size = sizeof(big);
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueExW(key, L"Text", nullptr, nullptr, reinterpret_cast<BYTE*>(big), &size));
    EXPECT_EQ(sizeof(text), size);
    // The buffer was not initialised, so this comparison depends on the terminator having been
    // stored and copied with the text.
    EXPECT_STREQ(text, big);
    RegCloseKey(key);
}

TEST_F(WinRegistry, ClearedKeyAnswersDeletedToItsOpenHandle)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_CURRENT_USER, kKey, &key));
    // Removes the key while its handle is still open. The handle stays known, so the write below
    // reports a deleted key and not an invalid handle.
    ZoltTest::RegistryClear();
    DWORD value = 1;
    EXPECT_EQ(ERROR_KEY_DELETED,
              RegSetValueExW(key, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4));
    // The refused write must not bring the key back.
    EXPECT_FALSE(ZoltTest::RegistryKeyExists(HKEY_CURRENT_USER, kKey));
    // The handle still has to be closed although its key is gone, since TearDown expects none
    // open.
    RegCloseKey(key);
}

}  // namespace
