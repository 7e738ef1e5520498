#pragma once

// Test hooks of the Windows stand-in: preset and inspect the registry, set the
// installed fonts, count what callers forgot to give back. Tests restore what
// they change.

#include <string>
#include <vector>

#include "windows.h"

namespace ZoltTest {

// Registry. keyPath is relative to the root (HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE), backslash-separated, compared ignoring case; the
// setters create the key and its parents.
PLATFORM_API void RegistryClear();
PLATFORM_API bool RegistrySetDword(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD value);
PLATFORM_API bool RegistrySetString(HKEY root, const wchar_t* keyPath, const wchar_t* valueName,
                                    const wchar_t* value);
PLATFORM_API bool RegistrySetValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD type,
                                   const std::vector<BYTE>& data);
// False when the key or value is missing.
PLATFORM_API bool RegistryGetValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD* type,
                                   std::vector<BYTE>* data);
// False also when the value is not a REG_DWORD of 4 bytes / not a REG_SZ.
PLATFORM_API bool RegistryGetDword(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD* value);
PLATFORM_API bool RegistryGetString(HKEY root, const wchar_t* keyPath, const wchar_t* valueName,
                                    std::wstring* value);
PLATFORM_API bool RegistryKeyExists(HKEY root, const wchar_t* keyPath);
// Key handles opened and not closed yet.
PLATFORM_API size_t RegistryOpenKeyCount();

// Installed fonts.
struct InstalledFont
{
    std::wstring face;
    bool trueType;
    BYTE charSet;
    BYTE pitchAndFamily;
};
PLATFORM_API void SetInstalledFonts(const std::vector<InstalledFont>& fonts);
// Back to the default list: Arial, Times New Roman, Courier New (TrueType) and
// Modern (not TrueType).
PLATFORM_API void ResetInstalledFonts();
PLATFORM_API std::vector<InstalledFont> GetInstalledFonts();
// Device contexts taken with GetDC and not released.
PLATFORM_API size_t DeviceContextCount();

// Menus loaded with LoadMenuW and not destroyed.
PLATFORM_API size_t LiveMenuCount();

}  // namespace ZoltTest
