// The host SDK's application base of object-enabler modules.
#include "host/dbxapp.h"

namespace {

// Looked up afresh on each call, with nothing cached. Without a system registry the answer is
// null, so callers test it before use.
AcRxDynamicLinker* dynamicLinker()
{
    AcRxDictionary* pRegistry = acrxSysRegistry();
    return pRegistry ? AcRxDynamicLinker::cast(pRegistry->at(ACRX_DYNAMIC_LINKER)) : nullptr;
}

}  // namespace

// Only the address of the module handle is kept here. The handle itself is read when the init
// message arrives, so the variable may be filled in after construction but must still exist then.
AcRxDbxApp::AcRxDbxApp(const HINSTANCE* phModule)
    : m_hdllInstance(nullptr), m_bUnlocked(true), m_bMDIAware(true), m_phModule(phModule)
{}

AcRxDbxApp::~AcRxDbxApp() = default;

// The module handle is set first and RegisterServerComponents() runs last, so registration code
// can rely on m_hdllInstance and on the linker calls having been made.
AcRx::AppRetCode AcRxDbxApp::On_kInitAppMsg(void* pkt)
{
    m_hdllInstance = m_phModule ? *m_phModule : nullptr;
    // Both flags start out true, so both linker calls are made unless a flag is cleared before
    // this message. A missing linker skips the call and the start still answers kRetOK.
    if (m_bUnlocked)
        if (AcRxDynamicLinker* pLinker = dynamicLinker()) pLinker->unlockApplication(pkt);
    if (m_bMDIAware)
        if (AcRxDynamicLinker* pLinker = dynamicLinker()) pLinker->registerAppMDIAware(pkt);
    RegisterServerComponents();
    return AcRx::kRetOK;
}

// Undoes nothing from the init message: m_hdllInstance keeps its value and the linker is not
// called.
AcRx::AppRetCode AcRxDbxApp::On_kUnloadAppMsg(void*)
{
    return AcRx::kRetOK;
}
// Like the handlers after it, this ignores the packet and gives the same answer the dispatcher
// gives for a code it does not know.
AcRx::AppRetCode AcRxDbxApp::On_kLoadDwgMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kUnloadDwgMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kInvkSubrMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kCfgMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kEndMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kQuitMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kSaveMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kDependencyMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kNoDependencyMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kOleUnloadAppMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kPreQuitMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kInitDialogMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kEndDialogMsg(void*)
{
    return AcRx::kRetOK;
}
AcRx::AppRetCode AcRxDbxApp::On_kNullMsg(void*)
{
    return AcRx::kRetOK;
}
// Does nothing by default; On_kInitAppMsg calls it once for each init message.
void AcRxDbxApp::RegisterServerComponents() {}

AcRx::AppRetCode AcRxDbxApp::acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt)
{
    // A message code without a case falls to the default and is answered kRetOK without a sign, so
    // a new handler is reached only once its case is added here.
    switch (int(msg)) {
        case AcRx::kNullMsg:
            return On_kNullMsg(pkt);
        case AcRx::kInitAppMsg:
            return On_kInitAppMsg(pkt);
        case AcRx::kUnloadAppMsg:
            return On_kUnloadAppMsg(pkt);
        case AcRx::kLoadDwgMsg:
            return On_kLoadDwgMsg(pkt);
        case AcRx::kUnloadDwgMsg:
            return On_kUnloadDwgMsg(pkt);
        case AcRx::kInvkSubrMsg:
            return On_kInvkSubrMsg(pkt);
        case AcRx::kCfgMsg:
            return On_kCfgMsg(pkt);
        case AcRx::kEndMsg:
            return On_kEndMsg(pkt);
        case AcRx::kQuitMsg:
            return On_kQuitMsg(pkt);
        case AcRx::kSaveMsg:
            return On_kSaveMsg(pkt);
        case AcRx::kDependencyMsg:
            return On_kDependencyMsg(pkt);
        case AcRx::kNoDependencyMsg:
            return On_kNoDependencyMsg(pkt);
        case AcRx::kOleUnloadAppMsg:
            return On_kOleUnloadAppMsg(pkt);
        case AcRx::kPreQuitMsg:
            return On_kPreQuitMsg(pkt);
        case AcRx::kInitDialogMsg:
            return On_kInitDialogMsg(pkt);
        case AcRx::kEndDialogMsg:
            return On_kEndDialogMsg(pkt);
        default:
            return AcRx::kRetOK;
    }
}
