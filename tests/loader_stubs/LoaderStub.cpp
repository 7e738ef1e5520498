// A stand-in for one of the libraries ZoltDBX loads. It records its loading, unloading and
// every export called in the registry (which outlives the library), so that the loader's
// tests can read the whole story after the library is gone.
//
// STUB_NAME names the library in the log; STUB_NO_INIT leaves out "InitAsDbx".

#include <string>
#include <vector>

#include "windows.h"

namespace {

const wchar_t kKey[] = L"Software\\Zolt\\LoaderStubs";
const wchar_t kLog[] = L"Log";

void Record(const wchar_t* szEvent)
{
    std::wstring log;
    HKEY hKey = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, kKey, &hKey) != ERROR_SUCCESS) return;
    DWORD cbData = 0;
    if (RegQueryValueExW(hKey, kLog, nullptr, nullptr, nullptr, &cbData) == ERROR_SUCCESS && cbData > 0) {
        std::vector<wchar_t> text(cbData / sizeof(wchar_t) + 1, 0);
        if (RegQueryValueExW(hKey, kLog, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &cbData) ==
            ERROR_SUCCESS)
            log = text.data();
    }
    log += STUB_NAME;
    log += L":";
    log += szEvent;
    log += L";";
    RegSetValueExW(hKey, kLog, 0, REG_SZ, reinterpret_cast<const BYTE*>(log.c_str()),
                   DWORD((log.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(hKey);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        Record(L"load");
    else if (dwReason == DLL_PROCESS_DETACH)
        Record(L"free");
    return TRUE;
}

}  // namespace

ZOLT_DECLARE_DLL_ENTRY(DllMain)

#ifndef STUB_NO_INIT
extern "C" ZOLT_DLL_EXPORT int InitAsDbx()
{
    Record(L"InitAsDbx");
    return 1;
}
#endif

extern "C" ZOLT_DLL_EXPORT void LoadAsDbx()
{
    Record(L"LoadAsDbx");
}

extern "C" ZOLT_DLL_EXPORT void DoneAsDbx()
{
    Record(L"DoneAsDbx");
}
