// ZoltDBX's module: its entry routine, its application object and its exports.
#include "ZoltDBXApp.h"

namespace {

// The module handle, kept by the entry routine for the application object.
HINSTANCE s_hModule = nullptr;

CZoltDBXApp s_app(&s_hModule);

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) s_hModule = hInstance;
    return TRUE;
}

}  // namespace

ZOLT_DECLARE_DLL_ENTRY(DllMain)

extern "C" ZOLT_DLL_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt)
{
    try {
        return s_app.acrxEntryPoint(msg, pkt);
    } catch (const AcRxAbortError&) {
        throw;  // the host's abort ends the host; it is not ours to stop
    } catch (...) {
        return AcRx::kRetOK;
    }
}

extern "C" ZOLT_DLL_EXPORT int acrxGetApiVersion()
{
    return ZHOST_ACRX_API_VERSION;
}
