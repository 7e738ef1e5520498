// Modules over the dynamic loader. A module handle is the loader's own handle
// of the library (what dlopen answers for it), so the handle a library's entry
// routine gets and the one LoadLibraryW answers are the same value. Only
// handles this file has seen are passed back to the loader: a stale or made-up
// handle answers an error instead of crashing.

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "WinText.h"
#include "windows.h"

#define ERROR_DLL_INIT_FAILED 1114L

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

struct ModuleInfo
{
    std::string path;
    PZOLT_DLL_ENTRY entry = nullptr;
    int loads = 0;  // LoadLibraryW calls not yet freed
    bool attachFailed = false;
};

struct Modules
{
    std::mutex lock;
    std::map<void*, ModuleInfo> byHandle;
};

// Never destroyed: libraries detach at process exit after this file's statics
// could be gone.
Modules& GetModules()
{
    static Modules* modules = new Modules;
    return *modules;
}

std::string FullPath(const char* name)
{
    if (!name || !*name) return std::string();
    char resolved[PATH_MAX];
    if (realpath(name, resolved)) return resolved;
    return name;
}

std::string MainProgramPath()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return std::string();
    buf[n] = 0;
    return buf;
}

void* MainProgramHandle()
{
    static void* handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

}  // namespace

DWORD WINAPI GetLastError()
{
    return t_lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

HINSTANCE ZoltAttachModule(const void* addressInModule, PZOLT_DLL_ENTRY entry)
try {
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return nullptr;
    void* handle = nullptr;
    std::string path;
    if (!map->l_name || !*map->l_name) {
        handle = MainProgramHandle();
        path = MainProgramPath();
    } else {
        // The library is being loaded: this only looks its handle up, and the
        // count it takes is given back at once.
        handle = dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        else
            handle = map;  // the loader's handle is its link map
        path = FullPath(map->l_name);
    }
    {
        Modules& modules = GetModules();
        std::lock_guard<std::mutex> guard(modules.lock);
        ModuleInfo& module = modules.byHandle[handle];
        module.path = path;
        module.entry = entry;
        module.attachFailed = false;
    }
    HINSTANCE hInstance = static_cast<HINSTANCE>(handle);
    BOOL ok = FALSE;
    try {
        ok = entry ? entry(hInstance, DLL_PROCESS_ATTACH, nullptr) : TRUE;
    } catch (...) {
        ok = FALSE;
    }
    if (!ok) {
        Modules& modules = GetModules();
        std::lock_guard<std::mutex> guard(modules.lock);
        modules.byHandle[handle].attachFailed = true;
    }
    return hInstance;
} catch (...) {
    // Runs from a static initialiser: nothing may escape.
    return nullptr;
}

void ZoltDetachModule(HINSTANCE hInstance, PZOLT_DLL_ENTRY entry)
try {
    if (!hInstance) return;
    try {
        if (entry) entry(hInstance, DLL_PROCESS_DETACH, nullptr);
    } catch (...) {}
    // The loader may give the handle to another library later.
    ZoltUnregisterResources(hInstance);
    Modules& modules = GetModules();
    std::lock_guard<std::mutex> guard(modules.lock);
    modules.byHandle.erase(hInstance);
} catch (...) {
    // Runs from a static destructor: nothing may escape.
}

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName)
try {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name = zwin::ToUtf8(lpLibFileName);
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string loadedName;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) loadedName = map->l_name;
    bool failed = false;
    {
        Modules& modules = GetModules();
        std::lock_guard<std::mutex> guard(modules.lock);
        ModuleInfo& module = modules.byHandle[handle];
        if (module.path.empty())
            module.path = FullPath(loadedName.empty() ? name.c_str() : loadedName.c_str());
        failed = module.attachFailed;
        if (!failed) ++module.loads;
    }
    if (failed) {
        // As on Windows: an entry routine that refuses the attach fails the load.
        dlclose(handle);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return static_cast<HMODULE>(handle);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule)
try {
    Modules& modules = GetModules();
    {
        std::lock_guard<std::mutex> guard(modules.lock);
        auto it = modules.byHandle.find(hLibModule);
        if (!hLibModule || it == modules.byHandle.end() || it->second.loads <= 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        --it->second.loads;
    }
    // Unloading runs the library's detach, which takes the lock itself.
    int rc = dlclose(hLibModule);
    {
        std::lock_guard<std::mutex> guard(modules.lock);
        auto it = modules.byHandle.find(hLibModule);
        if (it != modules.byHandle.end() && !it->second.entry && it->second.loads == 0)
            modules.byHandle.erase(it);
    }
    if (rc != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    {
        Modules& modules = GetModules();
        std::lock_guard<std::mutex> guard(modules.lock);
        if (!hModule || modules.byHandle.find(hModule) == modules.byHandle.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
    }
    // Ordinals (small integers in place of a name) are not exported here.
    if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(hModule, lpProcName);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
try {
    if (!lpFilename) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path;
    if (!hModule || hModule == MainProgramHandle()) {
        path = MainProgramPath();
    } else {
        Modules& modules = GetModules();
        std::lock_guard<std::mutex> guard(modules.lock);
        auto it = modules.byHandle.find(hModule);
        if (it != modules.byHandle.end()) path = it->second.path;
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::wstring wide = zwin::FromUtf8(path.c_str());
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    int copied = zwin::CopyTruncated(wide, lpFilename, nSize > INT_MAX ? INT_MAX : int(nSize));
    if (size_t(copied) < wide.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    return DWORD(copied);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}
