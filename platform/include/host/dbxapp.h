#pragma once

// The host SDK's application base of an object-enabler module: it routes the host's
// application messages to one handler each and does the host-side part of the start
// (unlocking the application, multiple-document awareness).
//
// A module defines one global application object of a class derived from AcRxDbxApp and
// exports acrxEntryPoint, which hands every message to the object's acrxEntryPoint. The
// module's entry routine keeps its own handle in a module-level variable; the object is given
// that variable's address and copies the handle at every initialisation message.

#include "host/rx.h"
#include "wintypes.h"

// The host API version the stand-in's modules answer from their acrxGetApiVersion export.
#define ZHOST_ACRX_API_VERSION 24

class PLATFORM_API AcRxDbxApp
{
public:
    explicit AcRxDbxApp(const HINSTANCE* phModule);
    virtual ~AcRxDbxApp();

    // One handler per message, in message order. The initialisation handler copies the
    // module handle, asks the host's dynamic linker to unlock the application and to register
    // it as aware of multiple documents (as the flags say, passing the packet) and calls the
    // hook; every other handler does nothing. All answer kRetOK.
    virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt);
    virtual AcRx::AppRetCode On_kUnloadAppMsg(void* pkt);
    virtual AcRx::AppRetCode On_kLoadDwgMsg(void* pkt);
    virtual AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt);
    virtual AcRx::AppRetCode On_kInvkSubrMsg(void* pkt);
    virtual AcRx::AppRetCode On_kCfgMsg(void* pkt);
    virtual AcRx::AppRetCode On_kEndMsg(void* pkt);
    virtual AcRx::AppRetCode On_kQuitMsg(void* pkt);
    virtual AcRx::AppRetCode On_kSaveMsg(void* pkt);
    virtual AcRx::AppRetCode On_kDependencyMsg(void* pkt);
    virtual AcRx::AppRetCode On_kNoDependencyMsg(void* pkt);
    virtual AcRx::AppRetCode On_kOleUnloadAppMsg(void* pkt);
    virtual AcRx::AppRetCode On_kPreQuitMsg(void* pkt);
    virtual AcRx::AppRetCode On_kInitDialogMsg(void* pkt);
    virtual AcRx::AppRetCode On_kEndDialogMsg(void* pkt);
    virtual AcRx::AppRetCode On_kNullMsg(void* pkt);
    // Called by the initialisation; does nothing.
    virtual void RegisterServerComponents();

    // Messages 0 to 15 go to their handler; any other value answers kRetOK without one.
    AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);

    HINSTANCE GetModuleInstance() const { return m_hdllInstance; }

protected:
    HINSTANCE m_hdllInstance;
    bool m_bUnlocked;
    bool m_bMDIAware;

private:
    AcRxDbxApp(const AcRxDbxApp&) = delete;
    AcRxDbxApp& operator=(const AcRxDbxApp&) = delete;
    const HINSTANCE* m_phModule;
};
