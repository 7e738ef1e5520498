#include <gtest/gtest.h>

#include <string>

#include "ZoltGeomDll.h"
#include "windows.h"

// The entry routine ran when the library was loaded and kept the handle that the module
// functions know the library by.
TEST(ZoltGeomDll, EntryRoutineKeepsTheModuleHandle)
{
    HINSTANCE h = ZoltGeomModuleHandle();
    ASSERT_NE(nullptr, h);
    wchar_t path[1024] = {};
    DWORD n = GetModuleFileNameW(h, path, 1024);
    ASSERT_GT(n, 0u);
    const std::wstring name(path, n);
    EXPECT_NE(std::wstring::npos, name.find(L"ZoltGeom")) << std::string(name.begin(), name.end());
    HMODULE again = LoadLibraryW(path);
    EXPECT_EQ(h, again);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_EQ(h, ZoltGeomModuleHandle());
}
