// ZoltGeom's module entry routine.
#include "ZoltGeomDll.h"

#include "GeomVarDescData.h"
#include "windows.h"

namespace {
HINSTANCE g_hZoltGeomInstance = nullptr;
}  // namespace

static BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        g_hZoltGeomInstance = hInstance;
        // ZoltEntity and ZoltVariable load the variable texts through this handle.
        ZoltGeomRegisterStrings(hInstance);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        g_hZoltGeomInstance = nullptr;
    }
    return TRUE;
}

// After the handle's definition: the attach call writes it.
ZOLT_DECLARE_DLL_ENTRY(DllMain)

HINSTANCE ZoltGeomModuleHandle() { return g_hZoltGeomInstance; }
