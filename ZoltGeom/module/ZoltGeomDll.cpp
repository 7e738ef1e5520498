// ZoltGeom's module entry routine.
#include "ZoltGeomDll.h"

#include "GeomVarDescData.h"
#include "ZoltgeomArx.h"
#include "windows.h"

// The kernel knows no host: the build gives it only the class-library and Windows part of the
// stand-in, and this keeps it so.
#if __has_include("host/db.h")
#error "ZoltGeom must not see the host's headers"
#endif

static BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    // The module object keeps the handle: the other libraries load ZoltGeom's
    // string tables through it. Asking for the module object here also builds it
    // at load, before anything else of the library runs.
    if (dwReason == DLL_PROCESS_ATTACH) {
        CZoltgeomArx::GetArx()->m_hInstance = hInstance;
        // ZoltEntity and ZoltVariable load the variable texts through this handle.
        ZoltGeomRegisterStrings(hInstance);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        CZoltgeomArx::GetArx()->m_hInstance = nullptr;
    }
    return TRUE;
}

ZOLT_DECLARE_DLL_ENTRY(DllMain)

HINSTANCE ZoltGeomModuleHandle()
{
    return CZoltgeomArx::GetArx()->m_hInstance;
}
