// ZoltGeom's module entry routine.
#include "GeomVarDescData.h"
#include "ZoltGeomExport.h"
#include "windows.h"

namespace {

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        // ZoltEntity and ZoltVariable load the variable texts through this handle.
        ZoltGeomRegisterStrings(hInstance);
    }
    return TRUE;
}

}  // namespace

ZOLT_DECLARE_DLL_ENTRY(DllMain)
