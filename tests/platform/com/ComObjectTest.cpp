/*
 * Checks the COM support: object creation and reference counting, smart pointers, dispatch, GUID
 * text, ProgID lookup and module entry points. Small classes defined here are created through
 * CComObject, and hooks count live objects and task memory blocks or make an allocation fail. Live
 * counts are compared with a value taken at the start of the test, not with zero. The construction
 * result, the release counter and the armed failure are global, so tests must restore them or
 * measure differences.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "com/comutil.h"
#include "com/hooks.h"
#include "platform_hooks.h"

namespace {

ZOLT_DEFINE_IID(IID_ITestFirst, 0x5A0E0001, 0x0001, 0x0001, 1, 2, 3, 4, 5, 6, 7, 8);
ZOLT_DEFINE_IID(IID_ITestSecond, 0x5A0E0002, 0x0001, 0x0001, 1, 2, 3, 4, 5, 6, 7, 8);
ZOLT_DEFINE_IID(IID_ITestAbsent, 0x5A0E0003, 0x0001, 0x0001, 1, 2, 3, 4, 5, 6, 7, 8);

struct ITestFirst : public IUnknown
{
    STDMETHOD_(int, First)() = 0;
};
struct ITestSecond : public IUnknown
{
    STDMETHOD_(int, Second)() = 0;
};

// Inherits IUnknown twice, once through each interface, so the object contains two IUnknown parts
// at different addresses. The identity check in the first test depends on this.
class CTwoFaces : public CComObjectRootEx<CComSingleThreadModel>, public ITestFirst, public ITestSecond
{
public:
    BEGIN_COM_MAP(CTwoFaces)
    COM_INTERFACE_ENTRY(ITestFirst)
    COM_INTERFACE_ENTRY(ITestSecond)
    END_COM_MAP()

    static HRESULT s_hrConstruct;
    // Not reset between tests; compare it with a value read just before the release.
    static int s_released;
    // Lets a test make construction fail by setting s_hrConstruct before CreateInstance.
    HRESULT FinalConstruct() { return s_hrConstruct; }
    void FinalRelease() { ++s_released; }
    STDMETHOD_(int, First)() override { return 1; }
    STDMETHOD_(int, Second)() override { return 2; }
};
HRESULT CTwoFaces::s_hrConstruct = S_OK;
int CTwoFaces::s_released = 0;

class CDispatchOnly : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IDispatch>
{
public:
    BEGIN_COM_MAP(CDispatchOnly)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
};

class CTestModule : public CAtlDllModuleT<CTestModule>
{};

const CLSID kControl = {0x24A366A6, 0xB665, 0x408E, {0xA7, 0x50, 0xD3, 0x0A, 0x24, 0x8A, 0xD3, 0xA0}};

}  // namespace

TEST(ComObject, AnswersItsInterfacesAndOneIdentity)
{
    long live = ZoltTest::LiveComObjectCount();
    CComObject<CTwoFaces>* p = nullptr;
    ASSERT_EQ(S_OK, CComObject<CTwoFaces>::CreateInstance(&p));
    EXPECT_EQ(live + 1, ZoltTest::LiveComObjectCount());
    // CreateInstance hands out an object with no references. Without this one, the first balanced
    // QueryInterface and Release pair would destroy it.
    p->AddRef();

    ITestFirst* first = nullptr;
    ITestSecond* second = nullptr;
    ASSERT_EQ(S_OK, p->QueryInterface(IID_ITestFirst, reinterpret_cast<void**>(&first)));
    ASSERT_EQ(S_OK, p->QueryInterface(IID_ITestSecond, reinterpret_cast<void**>(&second)));
    EXPECT_EQ(1, first->First());
    EXPECT_EQ(2, second->Second());

    // IUnknown asked through either interface is one and the same pointer.
    IUnknown* u1 = nullptr;
    IUnknown* u2 = nullptr;
    ASSERT_EQ(S_OK, first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1)));
    ASSERT_EQ(S_OK, second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2)));
    EXPECT_EQ(u1, u2);

    // Starts non-null so that the check below proves a refused query clears the output pointer.
    void* absent = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, p->QueryInterface(IID_ITestAbsent, &absent));
    EXPECT_EQ(nullptr, absent);
    EXPECT_EQ(E_POINTER, p->QueryInterface(IID_ITestFirst, nullptr));

    // Five references now: the first AddRef and four answers.
    u1->Release();
    u2->Release();
    first->Release();
    // The count goes from 5 to 4, 3, 2 and then 1, leaving only the test's own AddRef.
    EXPECT_EQ(1u, second->Release());
    int released = CTwoFaces::s_released;
    EXPECT_EQ(0u, p->Release());
    EXPECT_EQ(released + 1, CTwoFaces::s_released);
    EXPECT_EQ(live, ZoltTest::LiveComObjectCount());
}

TEST(ComObject, FailedConstructionLeavesNoObject)
{
    long live = ZoltTest::LiveComObjectCount();
    CTwoFaces::s_hrConstruct = E_OUTOFMEMORY;
    CComObject<CTwoFaces>* p = reinterpret_cast<CComObject<CTwoFaces>*>(1);
    EXPECT_EQ(E_OUTOFMEMORY, CComObject<CTwoFaces>::CreateInstance(&p));
    // Restored before the checks, because the static would also make later creations fail,
    // including those in other tests.
    CTwoFaces::s_hrConstruct = S_OK;
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(live, ZoltTest::LiveComObjectCount());
    EXPECT_EQ(E_POINTER, CComObject<CTwoFaces>::CreateInstance(nullptr));

    // Fails the next allocation and is then used up, which the successful creation further down
    // confirms.
    ZoltTest::FailComAllocationAt(1);
    p = reinterpret_cast<CComObject<CTwoFaces>*>(1);
    EXPECT_EQ(E_OUTOFMEMORY, CComObject<CTwoFaces>::CreateInstance(&p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(live, ZoltTest::LiveComObjectCount());
    ASSERT_EQ(S_OK, CComObject<CTwoFaces>::CreateInstance(&p));  // only one fails
    // Raises the count from 0 to 1 and back, so that the release destroys the object.
    p->AddRef();
    p->Release();
}

TEST(ComObject, SmartPointerKeepsWhatItHolds)
{
    long live = ZoltTest::LiveComObjectCount();
    {
        CComObject<CTwoFaces>* raw = nullptr;
        ASSERT_EQ(S_OK, CComObject<CTwoFaces>::CreateInstance(&raw));
        // The object's count is 1 with a and 2 with b. It drops to 1 when a lets go, rises to 2
        // with second, and reaches 0 when the block ends.
        CComPtr<ITestFirst> a(raw);
        CComPtr<ITestFirst> b = a;
        // Assigning the only other holder's pointer to itself must not free it.
        b = b.p;
        a.Release();
        EXPECT_EQ(1, b->First());
        CComPtr<ITestSecond> second;
        EXPECT_EQ(S_OK, b.QueryInterface(IID_ITestSecond, &second));
        EXPECT_EQ(2, second->Second());
    }
    // Checked outside the block, after the smart pointers' destructors have released their
    // references.
    EXPECT_EQ(live, ZoltTest::LiveComObjectCount());
}

TEST(ComObject, DispatchAnswersOneTypeInformationItCannotLoad)
{
    CComObject<CDispatchOnly>* p = nullptr;
    ASSERT_EQ(S_OK, CComObject<CDispatchOnly>::CreateInstance(&p));
    // Takes the first reference, so the object is destroyed when the test ends.
    CComPtr<IDispatch> disp(p);
    UINT count = 0;
    EXPECT_EQ(S_OK, disp->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(E_POINTER, disp->GetTypeInfoCount(nullptr));
    ITypeInfo* info = nullptr;
    EXPECT_TRUE(FAILED(disp->GetTypeInfo(0, 1033, &info)));
    EXPECT_EQ(nullptr, info);
    // With a count of 1 the sole valid index is 0, so index 1 gets a specific error, while for
    // index 0 any failure code is accepted.
    EXPECT_EQ(DISP_E_BADINDEX, disp->GetTypeInfo(1, 1033, &info));
}

TEST(ComGuid, TextRoundTripsAndBadTextIsRefused)
{
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters, plus the terminator. A buffer of
    // 38 is therefore refused with 0.
    wchar_t text[39];
    ASSERT_EQ(39, StringFromGUID2(kControl, text, 39));
    EXPECT_STREQ(L"{24A366A6-B665-408E-A750-D30A248AD3A0}", text);
    EXPECT_EQ(0, StringFromGUID2(kControl, text, 38));

    CLSID back = GUID_NULL;
    // Lower-case digits must parse to the same value that prints in upper case.
    EXPECT_EQ(S_OK, CLSIDFromString(L"{24a366a6-b665-408e-a750-d30a248ad3a0}", &back));
    EXPECT_TRUE(IsEqualGUID(kControl, back));

    // Among these are text without braces, a last group one digit short, a G that is no hex digit,
    // a plus sign in place of a hyphen, and a null pointer.
    const wchar_t* bad[] = {L"",
                            L"24A366A6-B665-408E-A750-D30A248AD3A0",
                            L"{24A366A6-B665-408E-A750-D30A248AD3A}",
                            L"{24A366A6-B665-408E-A750-D30A248AD3AG}",
                            L"{24A366A6+B665-408E-A750-D30A248AD3A0}",
                            nullptr};
    for (const wchar_t* s : bad) EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(s, &back)) << (s ? s : L"null");
}

class ComProgId : public ::testing::Test
{
protected:
    void SetUp() override { ZoltTest::RegistryClear(); }
    void TearDown() override
    {
        ZoltTest::RegistryClear();
        // Disarms a failure that a test set but did not use up, so it cannot hit an allocation in
        // a later test.
        ZoltTest::FailComAllocationAt(0);
    }
    // Spells out the value of kControl; change the two together or the lookups will miss the key.
    static const wchar_t* key() { return L"CLSID\\{24A366A6-B665-408E-A750-D30A248AD3A0}\\ProgID"; }
};

TEST_F(ComProgId, RegisteredClassAnswersItsProgIdInTaskMemory)
{
    ASSERT_TRUE(ZoltTest::RegistrySetString(HKEY_CLASSES_ROOT, key(), L"", L"Quorvex.FreeList.1"));
    long blocks = ZoltTest::LiveTaskMemCount();
    LPOLESTR progId = nullptr;
    ASSERT_EQ(S_OK, ProgIDFromCLSID(kControl, &progId));
    EXPECT_STREQ(L"Quorvex.FreeList.1", progId);
    // The text is a task memory block owned by the caller, who must free it with CoTaskMemFree.
    EXPECT_EQ(blocks + 1, ZoltTest::LiveTaskMemCount());
    CoTaskMemFree(progId);
    EXPECT_EQ(blocks, ZoltTest::LiveTaskMemCount());

    const CLSID fallback = {0xE631D337, 0x7F88, 0x44C8, {0xB6, 0x3F, 0xC9, 0x03, 0x12, 0x92, 0xFB, 0x4E}};
    // Another class is registered at this point, so the answer must depend on the class asked for.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(fallback, &progId));
    ASSERT_TRUE(ZoltTest::RegisterProgID(fallback, L"Quorvex.Text.1"));
    ASSERT_EQ(S_OK, ProgIDFromCLSID(fallback, &progId));
    EXPECT_STREQ(L"Quorvex.Text.1", progId);
    CoTaskMemFree(progId);
    EXPECT_FALSE(ZoltTest::RegisterProgID(fallback, nullptr));
}

TEST_F(ComProgId, FailsForUnregisteredClassesAndBadArguments)
{
    LPOLESTR progId = reinterpret_cast<LPOLESTR>(1);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(kControl, &progId));
    EXPECT_EQ(nullptr, progId);

    // The class is known but names no ProgID, or an empty one, or not as text.
    ASSERT_TRUE(ZoltTest::RegistrySetString(HKEY_CLASSES_ROOT, key(), L"Other", L"x"));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(kControl, &progId));
    ASSERT_TRUE(ZoltTest::RegistrySetString(HKEY_CLASSES_ROOT, key(), L"", L""));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(kControl, &progId));
    ASSERT_TRUE(ZoltTest::RegistrySetDword(HKEY_CLASSES_ROOT, key(), L"", 7));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(kControl, &progId));

    // Puts a good ProgID back, so the failures below come from the null argument and the refused
    // allocation, not from the registry.
    ASSERT_TRUE(ZoltTest::RegistrySetString(HKEY_CLASSES_ROOT, key(), L"", L"Quorvex.FreeList.1"));
    EXPECT_EQ(E_INVALIDARG, ProgIDFromCLSID(kControl, nullptr));
    long blocks = ZoltTest::LiveTaskMemCount();
    ZoltTest::FailComAllocationAt(1);
    EXPECT_EQ(E_OUTOFMEMORY, ProgIDFromCLSID(kControl, &progId));
    EXPECT_EQ(nullptr, progId);
    EXPECT_EQ(blocks, ZoltTest::LiveTaskMemCount());
    // The lookups above, failed ones included, must have closed the keys they opened.
    EXPECT_EQ(0, ZoltTest::RegistryOpenKeyCount());
}

TEST(ComModule, ServesNoClassAndReportsAFailedStart)
{
    {
        CTestModule module;
        EXPECT_TRUE(module.DllMain(1, nullptr));
        void* pv = reinterpret_cast<void*>(1);
        // CTestModule lists no classes, so any class id is unavailable; the output pointer must
        // still be cleared.
        EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, module.DllGetClassObject(kControl, IID_IClassFactory, &pv));
        EXPECT_EQ(nullptr, pv);
        EXPECT_EQ(E_POINTER, module.DllGetClassObject(kControl, IID_IClassFactory, nullptr));
        EXPECT_EQ(S_OK, module.DllRegisterServer());
        EXPECT_EQ(S_OK, module.DllUnregisterServer());
        EXPECT_EQ(S_OK, module.DllCanUnloadNow());
        // A lock holds the module in memory: with one outstanding the answer is S_FALSE, and after
        // the matching Unlock it is S_OK again.
        module.Lock();
        EXPECT_EQ(S_FALSE, module.DllCanUnloadNow());
        module.Unlock();
        EXPECT_EQ(S_OK, module.DllCanUnloadNow());
    }
    // The switch matters while the module is being constructed. It is turned off right afterwards,
    // yet the module remembers its failed start and refuses to attach.
    ZoltComSetModuleInitFails(true);
    CTestModule failed;
    ZoltComSetModuleInitFails(false);
    EXPECT_FALSE(failed.DllMain(1, nullptr));
    EXPECT_TRUE(failed.DllMain(0, nullptr));  // detach still succeeds
}
