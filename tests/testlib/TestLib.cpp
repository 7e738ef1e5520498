// Records its entry routine's calls in the registry (which outlives the
// library) so that the test can read them after the library is unloaded.

#include "windows.h"

namespace {

const wchar_t kKey[] = L"Software\\Zolt\\TestLib";

// Creates the key or opens the existing one, then overwrites the named value. If the key can't be
// opened, nothing is recorded and the caller isn't told.
void Record(const wchar_t* name, const void* data, DWORD size, DWORD type)
{
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kKey, &key) != ERROR_SUCCESS) return;
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Reads the stored number, adds one and writes it back, so counts add up over repeated loads. A
// missing key or value counts as 0: the first attach stores 1, the next 2.
void Count(const wchar_t* name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            value = 0;
        RegCloseKey(key);
    }
    ++value;
    Record(name, &value, sizeof(value), REG_DWORD);
}

const ZoltStringRow kEnglish[] = {{1, L"Test library"}};

// Thread notifications fall through both branches and leave the counts alone. TRUE is returned
// even if recording failed, so the library still loads.
BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        Count(L"Attach");
        Record(L"Handle", &hInstance, sizeof(hInstance), REG_BINARY);
        ZoltRegisterStringTable(hInstance, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), kEnglish, 1);
    } else if (reason == DLL_PROCESS_DETACH) {
        Count(L"Detach");
    }
    return TRUE;
}

}  // namespace

ZOLT_DECLARE_DLL_ENTRY(DllMain)

extern "C" ZOLT_DLL_EXPORT int ZoltTestLibAnswer()
{
    return 42;
}
