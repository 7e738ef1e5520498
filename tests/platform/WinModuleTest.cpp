#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform_hooks.h"

namespace {

const wchar_t kKey[] = L"Software\\Zolt\\TestLib";

std::wstring Widen(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

std::string ProgramPath()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    buf[n > 0 ? n : 0] = 0;
    return buf;
}

// The test library sits beside the test program.
std::string TestLibPath()
{
    std::string exe = ProgramPath();
    return exe.substr(0, exe.rfind('/') + 1) + ZOLT_TESTLIB_FILE;
}

DWORD Counter(const wchar_t* name)
{
    DWORD value = 0;
    return ZoltTest::RegistryGetDword(HKEY_CURRENT_USER, kKey, name, &value) ? value : 0;
}

class WinModule : public ::testing::Test
{
protected:
    void SetUp() override { ZoltTest::RegistryClear(); }
    void TearDown() override { ZoltTest::RegistryClear(); }
};

TEST_F(WinModule, LoadRunsEntryRoutineWithTheHandleLoadLibraryAnswers)
{
    std::wstring path = Widen(TestLibPath());
    HMODULE h = LoadLibraryW(path.c_str());
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(1u, Counter(L"Attach"));
    EXPECT_EQ(0u, Counter(L"Detach"));
    std::vector<BYTE> recorded;
    ASSERT_TRUE(ZoltTest::RegistryGetValue(HKEY_CURRENT_USER, kKey, L"Handle", nullptr, &recorded));
    ASSERT_EQ(sizeof(HMODULE), recorded.size());
    HMODULE entryHandle = nullptr;
    std::memcpy(&entryHandle, recorded.data(), sizeof(entryHandle));
    EXPECT_EQ(h, entryHandle);

    // Its string table is registered for that handle.
    wchar_t text[32] = {};
    EXPECT_EQ(12, LoadStringW(h, 1, text, 32));
    EXPECT_STREQ(L"Test library", text);

    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(h, "ZoltTestLibAnswer"));
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(42, answer());
    SetLastError(0);
    EXPECT_EQ(nullptr, GetProcAddress(h, "NoSuchExport"));
    EXPECT_EQ(DWORD(ERROR_PROC_NOT_FOUND), GetLastError());
    // The entry routine is hidden, as every symbol not marked for export.
    EXPECT_EQ(nullptr, GetProcAddress(h, "DllMain"));

    // A second load is the same module: no second attach, and the first free
    // keeps it loaded.
    EXPECT_EQ(h, LoadLibraryW(path.c_str()));
    EXPECT_EQ(1u, Counter(L"Attach"));
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(0u, Counter(L"Detach"));
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(1u, Counter(L"Detach"));
    EXPECT_EQ(0u, ZoltTest::RegistryOpenKeyCount());

    // Unloaded: its resources are gone and the stale handle is refused.
    EXPECT_EQ(0, LoadStringW(h, 1, text, 32));
    EXPECT_FALSE(FreeLibrary(h));
    EXPECT_EQ(nullptr, GetProcAddress(h, "ZoltTestLibAnswer"));
}

TEST_F(WinModule, ModuleFileNameIsTheFullPath)
{
    char real[PATH_MAX];
    ASSERT_NE(nullptr, realpath(TestLibPath().c_str(), real));
    std::wstring full = Widen(real);
    // Loaded through a path with a detour, the module still reports its full path.
    std::string exe = ProgramPath();
    std::string dir = exe.substr(0, exe.rfind('/'));
    std::string detour = dir + "/../" + dir.substr(dir.rfind('/') + 1) + "/" + ZOLT_TESTLIB_FILE;
    HMODULE h = LoadLibraryW(Widen(detour).c_str());
    ASSERT_NE(nullptr, h);

    wchar_t buf[PATH_MAX];
    EXPECT_EQ(DWORD(full.size()), GetModuleFileNameW(h, buf, PATH_MAX));
    EXPECT_EQ(full, buf);

    // Too small, as Windows does it: truncated, terminated, the size answered.
    wchar_t small[8];
    SetLastError(0);
    EXPECT_EQ(8u, GetModuleFileNameW(h, small, 8));
    EXPECT_EQ(full.substr(0, 7), small);
    EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    // Exactly the length leaves no room for the terminator.
    SetLastError(0);
    EXPECT_EQ(DWORD(full.size()), GetModuleFileNameW(h, buf, DWORD(full.size())));
    EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(full.size() - 1, std::wcslen(buf));
    EXPECT_TRUE(FreeLibrary(h));

    // Null module: the main program.
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, buf, PATH_MAX));
    EXPECT_EQ(Widen(ProgramPath()), buf);
}

TEST_F(WinModule, FailuresAnswerNullAndSetLastError)
{
    SetLastError(0);
    EXPECT_EQ(nullptr, LoadLibraryW(L"/nonexistent/libnothing.so"));
    EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
    int local = 0;
    HMODULE bogus = reinterpret_cast<HMODULE>(&local);
    EXPECT_FALSE(FreeLibrary(bogus));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(nullptr, GetProcAddress(bogus, "x"));
    wchar_t buf[16];
    EXPECT_EQ(0u, GetModuleFileNameW(bogus, buf, 16));
    EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
}

TEST(WinLastError, IsPerThread)
{
    SetLastError(77);
    DWORD other = 1;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(0u, other);
    EXPECT_EQ(77u, GetLastError());
}

}  // namespace
