/*
 * Checks how an application's entry point turns message codes into handler calls, and what
 * initialisation does with the module handle and the packet. A recording subclass notes a number
 * for each handler reached, and all but the init handler return an error status that the router
 * does not give for unknown codes. One test sends the codes in turn, and the other sends only the
 * init message and inspects the host's linker record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/dbxapp.h"
#include "host/hooks.h"

namespace {

// Records which handler each message reached.
class RecordingApp : public AcRxDbxApp
{
public:
    explicit RecordingApp(const HINSTANCE* phModule) : AcRxDbxApp(phModule) {}

    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        calls.push_back(1);
        // Passes on to the base, whose answer is kRetOK and not the recorder's kRetError, so the
        // routing loop starts at 2.
        return AcRxDbxApp::On_kInitAppMsg(pkt);
    }
    AcRx::AppRetCode On_kUnloadAppMsg(void*) override { return note(2); }
    AcRx::AppRetCode On_kLoadDwgMsg(void*) override { return note(3); }
    AcRx::AppRetCode On_kUnloadDwgMsg(void*) override { return note(4); }
    AcRx::AppRetCode On_kInvkSubrMsg(void*) override { return note(5); }
    AcRx::AppRetCode On_kCfgMsg(void*) override { return note(6); }
    AcRx::AppRetCode On_kEndMsg(void*) override { return note(7); }
    AcRx::AppRetCode On_kQuitMsg(void*) override { return note(8); }
    AcRx::AppRetCode On_kSaveMsg(void*) override { return note(9); }
    AcRx::AppRetCode On_kDependencyMsg(void*) override { return note(10); }
    AcRx::AppRetCode On_kNoDependencyMsg(void*) override { return note(11); }
    AcRx::AppRetCode On_kOleUnloadAppMsg(void*) override { return note(12); }
    AcRx::AppRetCode On_kPreQuitMsg(void*) override { return note(13); }
    AcRx::AppRetCode On_kInitDialogMsg(void*) override { return note(14); }
    AcRx::AppRetCode On_kEndDialogMsg(void*) override { return note(15); }
    AcRx::AppRetCode On_kNullMsg(void*) override { return note(0); }
    void RegisterServerComponents() override { ++hookCalls; }

    // Message numbers in order of arrival; back() is the latest.
    std::vector<int> calls;
    int hookCalls = 0;

private:
    AcRx::AppRetCode note(int msg)
    {
        calls.push_back(msg);
        return AcRx::kRetError;  // tells the handler's answer apart from the router's own
    }
};

}  // namespace

TEST(HostDbxApp, RoutesEveryMessageToItsHandlerAndNothingElse)
{
    HINSTANCE hModule = nullptr;
    RecordingApp app(&hModule);
    for (int msg = 2; msg <= 15; ++msg) {
        EXPECT_EQ(AcRx::kRetError, app.acrxEntryPoint(AcRx::AppMsgCode(msg), nullptr)) << msg;
        ASSERT_FALSE(app.calls.empty());
        EXPECT_EQ(msg, app.calls.back());
    }
    EXPECT_EQ(AcRx::kRetError, app.acrxEntryPoint(AcRx::kNullMsg, nullptr));
    EXPECT_EQ(0, app.calls.back());
    const size_t handled = app.calls.size();
    // Codes outside the handled range get the router's own kRetOK, and the unchanged size of calls
    // shows that no handler ran.
    for (int msg : {16, 100, -1, -5001})
        EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::AppMsgCode(msg), nullptr));
    EXPECT_EQ(handled, app.calls.size());
}

TEST(HostDbxApp, InitialisationCopiesTheHandleUnlocksAndRegistersMdiAwareness)
{
    // The linker record is shared by the process, so it is copied here and restored at the end.
    HostHooks::LinkerRecord saved = HostHooks::linkerRecord();
    // Only its address matters: it serves as a distinct non-null handle that is compared but never
    // used as a module.
    int moduleTag = 0;
    HINSTANCE hModule = nullptr;
    RecordingApp app(&hModule);
    EXPECT_EQ(nullptr, app.GetModuleInstance());
    // The handle is read when the message comes, not when the object is made.
    hModule = reinterpret_cast<HINSTANCE>(&moduleTag);
    int packet = 0;
    EXPECT_EQ(AcRx::kRetOK, app.acrxEntryPoint(AcRx::kInitAppMsg, &packet));
    EXPECT_EQ(hModule, app.GetModuleInstance());
    EXPECT_EQ(1, app.hookCalls);
    ASSERT_FALSE(HostHooks::linkerRecord().unlocked.empty());
    // The same packet pointer must reach both the unlock and the MDI registration. back() picks
    // the newest entry, since earlier ones may already be recorded.
    EXPECT_EQ(&packet, HostHooks::linkerRecord().unlocked.back());
    ASSERT_FALSE(HostHooks::linkerRecord().mdiAware.empty());
    EXPECT_EQ(&packet, HostHooks::linkerRecord().mdiAware.back());
    HostHooks::linkerRecord() = saved;
}
