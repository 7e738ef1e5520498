/*
 * Checks the module object that passes requests on to an outside application: one shared instance,
 * the values Init copies from a descriptor, the virtual operations and the colour index per object
 * type. The instance outlives each test, so tests that change it do so under a CArxGuard or
 * CScriptedArx, which puts the descriptor back at the end of its scope. The counting callback
 * records into file-level variables, and tests zero the counter before they rely on it.
 */
#include "ZoltgeomArx.h"

#include "ArxGuard.h"
#include "ScriptedArx.h"

#include <gtest/gtest.h>

#include <vector>

#include "ZoltGeomDll.h"

namespace {

// The callback is a plain function pointer and cannot carry test data, so its results are left in
// these two variables.
int g_nCalls = 0;
tagARXREQUEST* g_pLast = nullptr;

int countingCallback(tagARXREQUEST* pRequest)
{
    ++g_nCalls;
    g_pLast = pRequest;
    // The 7 can only come from the callback, as SendRequest answers 0 when no callback is set.
    return pRequest->m_nType == ARXREQ_CELLSIZE ? 7 : 0;
}

// A descriptor whose operations are all overridden, to show the slot order the
// other libraries' module objects rely on.
struct SlotProbe : tagARXDESCRIPTION
{
    // Receives one number per call, in the order the overrides run.
    std::vector<int> calls;
    int Init(tagARXDESCRIPTION*) override
    {
        calls.push_back(1);
        return 1;
    }
    void Done() override { calls.push_back(2); }
    int IsReady() override
    {
        calls.push_back(3);
        return 1;
    }
    void Reset() override { calls.push_back(4); }
    int SendRequest(tagARXREQUEST*) override
    {
        calls.push_back(5);
        return 1;
    }
};

}  // namespace

TEST(ZoltgeomArx, RequestKindsKeepTheirNumbers)
{
    EXPECT_EQ(3, ARXREQ_ISCONNECTED);
    EXPECT_EQ(4, ARXREQ_GRIPMOVE);
    EXPECT_EQ(5, ARXREQ_GRIPCOMMAND);
    EXPECT_EQ(6, ARXREQ_SETPROPERTY);
    EXPECT_EQ(9, ARXREQ_VIEWAXIS);
    EXPECT_EQ(10, ARXREQ_CELLSIZE);
    EXPECT_EQ(20, ARXREQ_CONNECTION);
}

TEST(ZoltgeomArx, OneModuleObjectWithTheLibraryHandle)
{
    CZoltgeomArx* pArx = CZoltgeomArx::GetArx();
    ASSERT_NE(nullptr, pArx);
    EXPECT_EQ(pArx, CZoltgeomArx::GetArx());
    // The entry routine stored the library's handle in the module object.
    EXPECT_NE(nullptr, pArx->m_hInstance);
    EXPECT_EQ(ZoltGeomModuleHandle(), pArx->m_hInstance);
}

TEST(ZoltgeomArx, RequestsWithoutCallbackAnswerZero)
{
    CArxGuard guard;
    CZoltgeomArx* pArx = CZoltgeomArx::GetArx();
    pArx->m_pfnRequest = nullptr;  // as before Init: object-enabler mode
    g_nCalls = 0;
    for (int kind : {3, 4, 5, 6, 9, 10, 20}) {
        tagARXREQUEST r = {kind, 0, nullptr};
        EXPECT_EQ(0, pArx->SendRequest(&r));
    }

    // Init with a descriptor whose callback is null changes nothing of that.
    tagARXDESCRIPTION desc;
    // The callback member keeps its null default. Init still succeeds and copies the 5, whereas a
    // null descriptor makes it return 0.
    desc.m_nValue = 5;
    EXPECT_EQ(1, pArx->Init(&desc));
    EXPECT_EQ(5, pArx->m_nValue);
    tagARXREQUEST r = {ARXREQ_CELLSIZE, 0, nullptr};
    EXPECT_EQ(0, pArx->SendRequest(&r));
    EXPECT_EQ(0, g_nCalls);
    EXPECT_EQ(0, pArx->Init(nullptr));
}

TEST(ZoltgeomArx, InitHandsRequestsToTheCallback)
{
    CArxGuard guard;
    CZoltgeomArx* pArx = CZoltgeomArx::GetArx();
    int anchor = 0;
    tagARXDESCRIPTION desc;
    desc.m_nValue = 42;
    desc.m_pValue = &anchor;
    desc.m_pfnRequest = &countingCallback;
    EXPECT_EQ(1, pArx->Init(&desc));
    EXPECT_EQ(42, pArx->m_nValue);
    EXPECT_EQ(&anchor, pArx->m_pValue);

    g_nCalls = 0;
    tagARXREQUEST r = {ARXREQ_CELLSIZE, 0, &anchor};
    EXPECT_EQ(7, pArx->SendRequest(&r));  // the callback's own answer
    EXPECT_EQ(1, g_nCalls);
    EXPECT_EQ(&r, g_pLast);
    // This 0 is the callback's answer for any kind other than ARXREQ_CELLSIZE.
    tagARXREQUEST other = {ARXREQ_GRIPMOVE, 40, nullptr};
    EXPECT_EQ(0, pArx->SendRequest(&other));

    pArx->Done();
    EXPECT_EQ(1, pArx->IsReady());
    pArx->Reset();
    EXPECT_EQ(&countingCallback, pArx->m_pfnRequest);  // Done and Reset change nothing
}

TEST(ZoltgeomArx, GuardRestoresTheDescriptor)
{
    CZoltgeomArx* pArx = CZoltgeomArx::GetArx();
    // Compared with the saved pointer and not with null, since the callback in place before the
    // test need not be null.
    const ARXREQUESTPROC before = pArx->m_pfnRequest;
    {
        CArxGuard guard;
        pArx->m_pfnRequest = &countingCallback;
        pArx->m_nValue = 99;
    }
    EXPECT_EQ(before, pArx->m_pfnRequest);
    {
        CScriptedArx app;
        EXPECT_EQ(&CScriptedArx::Callback, pArx->m_pfnRequest);
    }
    EXPECT_EQ(before, pArx->m_pfnRequest);
}

TEST(ZoltgeomArx, CopiesCarryAllFourMembers)
{
    CZoltgeomArx a;
    int anchor = 0;
    a.m_nValue = 3;
    a.m_pValue = &anchor;
    a.m_pfnRequest = &countingCallback;
    a.m_hInstance = CZoltgeomArx::GetArx()->m_hInstance;
    CZoltgeomArx b(a);
    CZoltgeomArx c;
    // After the move only c and a are read, so nothing depends on what is left in b.
    c = std::move(b);
    EXPECT_EQ(3, c.m_nValue);
    EXPECT_EQ(&anchor, c.m_pValue);
    EXPECT_EQ(&countingCallback, c.m_pfnRequest);
    EXPECT_EQ(a.m_hInstance, c.m_hInstance);
}

TEST(ZoltgeomArx, VirtualSlotsInOrder)
{
    SlotProbe probe;
    // Calling through the base pointer makes the log show which override each operation reaches.
    tagARXDESCRIPTION* p = &probe;
    tagARXREQUEST r = {0, 0, nullptr};
    p->Init(nullptr);
    p->Done();
    p->IsReady();
    p->Reset();
    p->SendRequest(&r);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), probe.calls);
}

TEST(ZoltgeomArx, LayerColourIndexes)
{
    const struct
    {
        int type;
        // The entries -1 and 54 lie just outside the listed types 0 to 53. They answer 256, as do
        // 0, 40 and 52 inside that range.
        int index;
    } cases[] = {
        {0, 256}, {3, 121},  {4, 95},   {5, 55},   {11, 10},  {12, 180}, {13, 2},   {23, 2},   {44, 2},
        {14, 32}, {15, 181}, {18, 253}, {24, 185}, {28, 211}, {33, 240}, {34, 51},  {36, 120}, {41, 21},
        {42, 50}, {47, 210}, {51, 70},  {52, 256}, {53, 71},  {40, 256}, {-1, 256}, {54, 256},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, CZoltgeomArx::GetLayerColorIndex(static_cast<_OBJECTTYPE>(c.type))) << c.type;
}
