// Dialog properties: the hook chosen by the dialog kind, the selection it is shown under the
// document lock, and the text it answers written to every selected object.

#include <stdexcept>
#include <string>
#include <vector>

#include "PaletteFixture.h"
#include "ScriptedArx.h"
#include "VarDialogVar.h"
#include "VarSimpleVar.h"
#include "VrexFitting.h"
#include "com/hooks.h"
#include "host/hooks.h"
#include "windows.h"

namespace {

// What the hooks saw and what they answer; plain functions cannot carry a test's state.
struct HookScript
{
    int nCalls = 0;
    tagVARDESCRIPTION* pDesc = nullptr;
    std::vector<ULONGLONG> ids;
    int nLength = 0;
    int nLocksHeld = 0;
    bool bZeros = false;  // the buffer came filled with zeros
    std::wstring text = L"Opposed blade";
    bool bFill = false;  // fill all of the buffer without a terminator
    bool bThrow = false;
    bool bFailNextAllocation = false;
    int nAnswer = 1;
};
// Shared by the whole program because Hook has only its own arguments to go by. The fixture's
// constructor assigns a fresh HookScript, so each test starts from the defaults above.
HookScript g_hook;

// Records what it was given before it acts, so the counters are valid even when the call ends in
// an exception. A zero nAnswer stands for a cancelled dialog.
int Hook(tagVARDESCRIPTION* pDesc, AcMemArray<ULONGLONG>& aIds, wchar_t* szText, int nLength)
{
    ++g_hook.nCalls;
    g_hook.pDesc = pDesc;
    g_hook.ids.clear();
    for (int i = 0; i < aIds.length(); ++i) g_hook.ids.push_back(aIds[i]);
    g_hook.nLength = nLength;
    g_hook.nLocksHeld = HostHooks::docLocksHeld();
    g_hook.bZeros = true;
    // The buffer has to be examined here, before either branch below writes to it.
    for (int i = 0; i < nLength; ++i) g_hook.bZeros = g_hook.bZeros && szText[i] == 0;
    if (g_hook.bThrow) throw std::runtime_error("the dialog failed");
    if (g_hook.bFill) {
        for (int i = 0; i < nLength; ++i) szText[i] = L'x';
    } else {
        // Copies at most nLength - 1 characters and leaves the last element alone. With a longer
        // text the terminator is therefore the zero the buffer came with.
        std::wcsncpy(szText, g_hook.text.c_str(), size_t(nLength - 1));
    }
    // Armed as the last act of the hook, so the failure falls on what the property allocates
    // afterwards, when it turns the answered text into a string.
    if (g_hook.bFailNextAllocation) ZoltTest::FailComAllocationAt(1);
    return g_hook.nAnswer;
}

// A palette sink answering a selection of any shape: the palette's own answers only 64-bit ids.
class CShapedSink : public CComObjectRootEx<CComSingleThreadModel>, public IDynamicPropertyNotify
{
public:
    BEGIN_COM_MAP(CShapedSink)
    COM_INTERFACE_ENTRY(IDynamicPropertyNotify)
    END_COM_MAP()

    STDMETHOD(OnChanged)(IDynamicProperty*) override { return S_OK; }
    // Hands over the prepared selection, once.
    STDMETHOD(GetCurrentSelectionSet)(VARIANT* pSelection) override
    {
        *pSelection = m_selection;
        // The line above copies the VARIANT bit by bit, so the array now belongs to the caller.
        // VariantInit only sets the type to VT_EMPTY and frees nothing; VariantClear here would
        // destroy the array just handed over.
        VariantInit(&m_selection);
        return S_OK;
    }
    VARIANT m_selection = {};
};

class VarDialogVarTest : public CPaletteFixture
{
protected:
    VarDialogVarTest()
        : m_saved{CVarDialogVar::m_pfnctDamperForFittingDialog, CVarDialogVar::m_pfnctSteelForHangerDialog,
                  CVarDialogVar::m_pfnctRadiusVanesForFittingDialog,
                  CVarDialogVar::m_pfnctVisibilityForFitting}
    {
        // Runs after the member initialisers, so the hooks are already saved and m_row is complete
        // when Bind takes its address.
        g_hook = HookScript();
        CComObject<CVarDialogVar>::CreateInstance(&m_pProperty);
        // CreateInstance leaves the reference count at zero; this AddRef is the reference that the
        // destructor releases.
        m_pProperty->AddRef();
        // The property reads the row through this pointer at each use. Tests rely on that when
        // they change m_dialog[0] or m_row.pData without binding again.
        m_pProperty->Bind(&m_row, _OBJECTTYPE(3));
        CComObject<CHostPaletteSink>::CreateInstance(&m_pSink);
        m_pSink->AddRef();
        m_pProperty->Connect(m_pSink);
    }
    ~VarDialogVarTest() override
    {
        if (m_pProperty != nullptr) m_pProperty->Release();
        m_pSink->Release();
        // The hooks are static members, so one left set would still be there for later tests,
        // including those that expect no hook at all.
        CVarDialogVar::m_pfnctDamperForFittingDialog = m_saved[0];
        CVarDialogVar::m_pfnctSteelForHangerDialog = m_saved[1];
        CVarDialogVar::m_pfnctRadiusVanesForFittingDialog = m_saved[2];
        CVarDialogVar::m_pfnctVisibilityForFitting = m_saved[3];
        // Both calls switch off failures that a test may have left armed.
        HostHooks::setDocLockRefused(false);
        ZoltTest::FailComAllocationAt(0);
    }

    static void SetAllHooks()
    {
        CVarDialogVar::m_pfnctDamperForFittingDialog = &Hook;
        CVarDialogVar::m_pfnctSteelForHangerDialog = &Hook;
        CVarDialogVar::m_pfnctRadiusVanesForFittingDialog = &Hook;
        CVarDialogVar::m_pfnctVisibilityForFitting = &Hook;
    }
    // Makes the property current and runs its dialog procedure as the palette does.
    BOOL Open(CVarDialogVar* pProperty = nullptr)
    {
        OPMDIALOGPROC pfnProc = nullptr;
        // The procedure takes no arguments and finds its property through the one made current by
        // this call. Asking and running therefore belong together.
        EXPECT_EQ(S_OK, (pProperty != nullptr ? pProperty : m_pProperty)->GetCustomDialogProc(&pfnProc));
        return pfnProc != nullptr ? pfnProc() : FALSE;
    }
    void Select(std::initializer_list<Adesk::Int64> numbers)
    {
        std::vector<AcDbObjectId> ids;
        // The ids are made straight from the numbers, so no such objects need to exist in the
        // drawing. Their order is kept.
        for (Adesk::Int64 n : numbers) ids.push_back(AcDbObjectId().setFromOldId(n));
        m_pSink->setSelection(ids);
    }

    // Holds the hooks in the order damper, steel, radius vanes, visibility. The constructor and
    // the destructor both depend on that order.
    VARDIALOGHOOK m_saved[4];
    // The first number is the dialog kind that selects the hook: 1 damper, 2 steel, 3 radius
    // vanes, 4 visibility.
    int m_dialog[2] = {1, 0};
    // Has to live as long as the property is bound to it. Its address also serves as its identity
    // when tests compare it with what the hook or the application received.
    tagVARDESCRIPTION m_row = [this] {
        tagVARDESCRIPTION row = Row(L"DamperIn", kVarKindDialog);
        row.pData = m_dialog;
        return row;
    }();
    CComObject<CVarDialogVar>* m_pProperty = nullptr;
    CComObject<CHostPaletteSink>* m_pSink = nullptr;
};

}  // namespace

TEST_F(VarDialogVarTest, TheHookOfTheDialogKind)
{
    // Something must be selected, or the FALSE answers below could come from an empty selection
    // instead of the missing hook or the wrong kind.
    Select({11});
    // Object-enabler mode: no hooks, no lock taken.
    const int nLocks = HostHooks::docLocksAsked();
    EXPECT_EQ(FALSE, Open());
    EXPECT_EQ(nLocks, HostHooks::docLocksAsked());

    // Ordered by kind, so kind n is found at index n - 1. For kind 2 the loop sets only hooks[1],
    // the steel hook; a property choosing another one would find null and nCalls would stay 0.
    VARDIALOGHOOK* hooks[] = {
        &CVarDialogVar::m_pfnctDamperForFittingDialog, &CVarDialogVar::m_pfnctSteelForHangerDialog,
        &CVarDialogVar::m_pfnctRadiusVanesForFittingDialog, &CVarDialogVar::m_pfnctVisibilityForFitting};
    for (int nKind = 1; nKind <= 4; ++nKind) {
        SCOPED_TRACE(nKind);
        m_dialog[0] = nKind;
        // Only the hook of the kind is asked.
        for (int i = 0; i < 4; ++i) *hooks[i] = i == nKind - 1 ? &Hook : nullptr;
        g_hook.nCalls = 0;
        EXPECT_EQ(TRUE, Open());
        EXPECT_EQ(1, g_hook.nCalls);
    }
    SetAllHooks();
    // Kinds just outside 1 to 4, and a negative one. All four hooks are set here, so only the kind
    // can be the cause of the refusal.
    for (int nKind : {0, 5, -1}) {
        m_dialog[0] = nKind;
        g_hook.nCalls = 0;
        EXPECT_EQ(FALSE, Open());
        EXPECT_EQ(0, g_hook.nCalls);
    }
    // A row without its dialog block, or no row.
    m_row.pData = nullptr;
    EXPECT_EQ(FALSE, Open());
    m_pProperty->Bind(nullptr, _OBJECTTYPE(3));
    EXPECT_EQ(FALSE, Open());
    EXPECT_EQ(0, g_hook.nCalls);
    BSTR macro = nullptr;
    EXPECT_EQ(E_NOTIMPL, m_pProperty->GetMacroName(&macro));
    EXPECT_EQ(E_POINTER, m_pProperty->GetCustomDialogProc(nullptr));
}

TEST_F(VarDialogVarTest, TheHookSeesTheSelectionUnderTheLock)
{
    SetAllHooks();
    CScriptedArx app(CZoltVariableArx::GetArx());
    app.answer(ARXREQ_SETPROPERTY, 1);
    // The numbers are deliberately unsorted: the hook has to receive them in the order of the
    // selection.
    Select({7, 3, 9});
    EXPECT_EQ(TRUE, Open());
    EXPECT_EQ(&m_row, g_hook.pDesc);
    EXPECT_EQ((std::vector<ULONGLONG>{7, 3, 9}), g_hook.ids);
    EXPECT_EQ(260, g_hook.nLength);
    EXPECT_TRUE(g_hook.bZeros);
    // The hook counted one lock while it ran, and the next check finds none after the procedure
    // returned, so the lock spans the dialog and is given back.
    EXPECT_EQ(1, g_hook.nLocksHeld);
    EXPECT_EQ(0, HostHooks::docLocksHeld());

    // Refusals before the hook, each leaving no lock behind.
    const struct
    {
        const char* szWhat;
        std::function<void()> arrange;
    } refusals[] = {
        {"empty selection", [&] { Select({}); }},
        {"failing selection", [&] { m_pSink->failSelection(true); }},
        {"no sink", [&] { m_pProperty->Disconnect(); }},
        {"refused lock", [&] { HostHooks::setDocLockRefused(true); }},
        {"no drawing", [&] { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.szWhat);
        // Each round first restores everything an earlier case may have broken, then arranges its
        // single refusal. Without this the disconnected sink of the third case would also be what
        // stops the fourth.
        Select({7});
        m_pSink->failSelection(false);
        m_pProperty->Connect(m_pSink);
        HostHooks::setDocLockRefused(false);
        acdbHostApplicationServices()->setWorkingDatabase(m_pDb);
        c.arrange();
        g_hook.nCalls = 0;
        // Counted after the arrangement, so that the comparison covers only what Open() creates
        // and frees.
        const long nArrays = ZoltTest::LiveSafeArrayCount();
        EXPECT_EQ(FALSE, Open());
        EXPECT_EQ(0, g_hook.nCalls);
        EXPECT_EQ(0, HostHooks::docLocksHeld());
        EXPECT_EQ(nArrays, ZoltTest::LiveSafeArrayCount());
    }
    EXPECT_EQ(3, app.count(ARXREQ_SETPROPERTY));  // the three objects of the first dialog only
}

TEST_F(VarDialogVarTest, OnlyOneDimensionOf64BitIdsIsASelection)
{
    SetAllHooks();
    CComObject<CShapedSink>* pShaped = nullptr;
    ASSERT_EQ(S_OK, CComObject<CShapedSink>::CreateInstance(&pShaped));
    pShaped->AddRef();
    // Takes the place of the fixture's own sink as the source of the selection.
    m_pProperty->Connect(pShaped);
    const long nArrays = ZoltTest::LiveSafeArrayCount();
    for (int nShape = 0; nShape < 4; ++nShape) {
        SCOPED_TRACE(nShape);
        // Shape 0 holds 32-bit values and the others 64-bit ones. Each array has two elements, so
        // none is refused for being empty.
        SAFEARRAY* psa = SafeArrayCreateVector(nShape == 0 ? VT_I4 : VT_I8, 0, 2);
        ASSERT_NE(nullptr, psa);
        VARIANT& v = pShaped->m_selection;
        v.vt = VARTYPE(VT_ARRAY | (nShape == 0 ? VT_I4 : VT_I8));
        v.parray = psa;
        if (nShape == 1) psa->cDims = 2;           // two dimensions, as another platform makes them
        // The array itself was still created with VT_I8; only the type in the VARIANT differs, so
        // that type has to be checked as well.
        if (nShape == 2) v.vt = VT_ARRAY | VT_R8;  // an array that says it holds other values
        const bool bValid = nShape == 3;
        EXPECT_EQ(bValid ? TRUE : FALSE, Open());
        // nCalls is not reset between rounds. This works because the valid shape comes last: three
        // rounds expect 0 and the fourth expects 1.
        EXPECT_EQ(bValid ? 1 : 0, g_hook.nCalls);
        // Whatever came is freed.
        EXPECT_EQ(nArrays, ZoltTest::LiveSafeArrayCount());
    }
    // Not an array at all.
    pShaped->m_selection.vt = VT_I8;
    // The value would be a usable id, but a single number outside an array is not taken as a
    // selection.
    pShaped->m_selection.llVal = 7;
    EXPECT_EQ(FALSE, Open());
    // Makes the property give back its reference to the sink before the test drops its own.
    m_pProperty->Disconnect();
    pShaped->Release();
}

TEST_F(VarDialogVarTest, TheTextIsWrittenToEachObjectAsThePaletteWritesIt)
{
    SetAllHooks();
    Select({5, 6, 8});
    // Without the application the hook still runs; nothing is sent.
    EXPECT_EQ(TRUE, Open());
    EXPECT_EQ(1, g_hook.nCalls);
    EXPECT_TRUE(m_pSink->changes().empty());

    CScriptedArx app(CZoltVariableArx::GetArx());
    std::vector<Adesk::Int64> seenIds;
    std::vector<std::wstring> seenTexts;
    app.on(ARXREQ_SETPROPERTY, [&](tagARXREQUEST* r) {
        tagARXPROPERTYDATA* pData = static_cast<tagARXPROPERTYDATA*>(r->m_pData);
        EXPECT_EQ(&m_row, pData->m_pDesc);
        EXPECT_EQ(VT_BSTR, pData->m_pValue->vt);
        seenIds.push_back(pData->m_pObjectId->asOldId());
        // Copied into a std::wstring, so the checks after Open() do not depend on how long the
        // property keeps its string.
        seenTexts.emplace_back(pData->m_pValue->bstrVal);
        // The id was pushed just above, so the size is 1 for object 5, which gets 0, and 2 and 3
        // for objects 6 and 8, which get 1. seenIds is not cleared later, so the next dialog is
        // accepted for all three.
        return seenIds.size() == 1 ? 0 : 1;  // the first object refuses
    });
    // A dialog cancelled sends nothing.
    g_hook.nAnswer = 0;
    EXPECT_EQ(FALSE, Open());
    EXPECT_TRUE(seenIds.empty());

    g_hook.nAnswer = 1;
    // The answer is TRUE although object 5 refused: one refused write neither stops the others nor
    // fails the dialog.
    EXPECT_EQ(TRUE, Open());
    EXPECT_EQ((std::vector<Adesk::Int64>{5, 6, 8}), seenIds);
    EXPECT_EQ(std::vector<std::wstring>(3, L"Opposed blade"), seenTexts);
    // The sink hears the two accepted writes.
    ASSERT_EQ(2u, m_pSink->changes().size());
    EXPECT_EQ(static_cast<IDynamicProperty*>(m_pProperty), m_pSink->changes()[0]);

    // A buffer filled to its end gives its first 259 characters.
    seenTexts.clear();
    g_hook.bFill = true;
    EXPECT_EQ(TRUE, Open());
    ASSERT_EQ(3u, seenTexts.size());
    // The hook wrote 260 characters without a terminator. The last place is given up to end the
    // string, which leaves 259.
    EXPECT_EQ(std::wstring(259, L'x'), seenTexts[0]);
}

TEST_F(VarDialogVarTest, FailuresOfTheDialogLeaveNothingHeld)
{
    SetAllHooks();
    CScriptedArx app(CZoltVariableArx::GetArx());
    app.answer(ARXREQ_SETPROPERTY, 1);
    Select({5});
    // Both baselines are taken after the selection and the application are set up, so any
    // difference at the end comes from the dialogs.
    const long nStrings = ZoltTest::LiveBstrCount();
    const long nArrays = ZoltTest::LiveSafeArrayCount();
    // The dialog raises; the text cannot be made.
    g_hook.bThrow = true;
    // Starts as TRUE so that the check below can only pass if Open() returned and assigned FALSE.
    BOOL bAnswer = TRUE;
    EXPECT_NO_THROW(bAnswer = Open());
    EXPECT_EQ(FALSE, bAnswer);
    g_hook.bThrow = false;
    g_hook.bFailNextAllocation = true;
    EXPECT_EQ(FALSE, Open());
    // Covers both dialogs: neither the exception nor the failed string let a write reach the
    // application.
    EXPECT_EQ(0, app.count(ARXREQ_SETPROPERTY));
    EXPECT_EQ(0, HostHooks::docLocksHeld());
    EXPECT_EQ(nStrings, ZoltTest::LiveBstrCount());
    EXPECT_EQ(nArrays, ZoltTest::LiveSafeArrayCount());
}

TEST_F(VarDialogVarTest, TheProcedureActsForThePropertyAskedLast)
{
    SetAllHooks();
    Select({5});
    // Kind 2 with its own row, so the row seen by the hook tells which of the two properties was
    // acted for.
    int otherDialog[2] = {2, 0};
    tagVARDESCRIPTION other = Row(L"Steel", kVarKindDialog);
    other.pData = otherDialog;
    CComObject<CVarDialogVar>* pOther = nullptr;
    ASSERT_EQ(S_OK, CComObject<CVarDialogVar>::CreateInstance(&pOther));
    pOther->AddRef();
    pOther->Bind(&other, _OBJECTTYPE(47));
    pOther->Connect(m_pSink);

    OPMDIALOGPROC pfnFirst = nullptr, pfnSecond = nullptr;
    ASSERT_EQ(S_OK, m_pProperty->GetCustomDialogProc(&pfnFirst));
    ASSERT_EQ(S_OK, pOther->GetCustomDialogProc(&pfnSecond));
    EXPECT_EQ(pOther, CVarDialogVar::GetCurrent());
    // This pointer was obtained from m_pProperty, yet the hook sees the other row, because pOther
    // was asked later and became current.
    EXPECT_EQ(TRUE, pfnFirst());
    EXPECT_EQ(&other, g_hook.pDesc);

    // Destroyed while current: the procedure has nothing to act for.
    pOther->Disconnect();
    // Drops the last reference. Destruction also clears the current property, which keeps the
    // procedure pointer still held below from reaching a dead object.
    pOther->Release();
    EXPECT_EQ(nullptr, CVarDialogVar::GetCurrent());
    g_hook.nCalls = 0;
    EXPECT_EQ(FALSE, pfnSecond());
    EXPECT_EQ(0, g_hook.nCalls);
}

TEST_F(VarDialogVarTest, TheFittingsDialogRowsOnThePalette)
{
    CZoltEntityArx::g_bArx = 0;
    ASSERT_EQ(1, InitAsDbx());
    int nCount = 0, nDialogs = 0;
    tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(_OBJECTTYPE(3), nCount);
    for (int i = 0; i < nCount; ++i) {
        if (pRows[i].nKind != kVarKindDialog) continue;
        ++nDialogs;
        IUnknown* pDialog = nullptr;
        ASSERT_NE(nullptr, pRows[i].pProperty);
        EXPECT_EQ(S_OK, static_cast<IDynamicProperty*>(pRows[i].pProperty)
                            ->QueryInterface(IID_IDynamicDialogProperty, reinterpret_cast<void**>(&pDialog)));
        // QueryInterface added a reference to a property that the row goes on using, so only that
        // one is given back.
        pDialog->Release();
    }
    EXPECT_EQ(16, nDialogs);

    // A fitting with a damper at its inlet shows its dialog rows; the hook writes through the
    // outside application.
    CVrexFitting* pFitting = new CVrexFitting();
    pFitting->setDuct();
    pFitting->AddPropString(L"DamperIn", L"Butterfly");
    const AcDbObjectId id = addEntity(pFitting);
    // Closed before the palette inspects it, as the palette opens the object itself through the
    // id.
    pFitting->close();
    const LCID saved = GetThreadLocale();
    // The listing is compared with English names, so the thread is set to US English (1033) and
    // put back at the end.
    SetThreadLocale(1033);
    CHostPalette palette;
    const std::wstring listing = CHostPalette::format(palette.inspect(id));
    EXPECT_NE(std::wstring::npos, listing.find(L"Technology\n    Damper In = Butterfly (dialog) (read-only)\n"));
    EXPECT_NE(std::wstring::npos, listing.find(L"    Invisibility =  (dialog) (read-only)\n"));
    // Only the inlet damper was added to the fitting, so the outlet's row must stay hidden.
    EXPECT_EQ(std::wstring::npos, listing.find(L"Damper Out"));
    CVarDialogVar::m_pfnctDamperForFittingDialog = &Hook;
    CScriptedArx app(CZoltVariableArx::GetArx());
    app.answer(ARXREQ_SETPROPERTY, 1);
    EXPECT_EQ(TRUE, palette.openDialog(id, L"Damper In"));
    EXPECT_EQ(std::vector<ULONGLONG>{ULONGLONG(id.asOldId())}, g_hook.ids);
    EXPECT_EQ(1, app.count(ARXREQ_SETPROPERTY));
    EXPECT_EQ(FALSE, palette.openDialog(id, L"Invisibility"));  // its hook is not set
    SetThreadLocale(saved);
}
