// The palette module: its exports, the class of each type and the binding walk.

#include <algorithm>

#include "PaletteFixture.h"
#include "VarEnumVar.h"
#include "VarSimpleVar.h"
#include "VarStringVar.h"
#include "VrexFitting.h"
#include "VrexTag.h"
#include "com/hooks.h"
#include "host/entities.h"

namespace {

// Checks how variable rows become palette properties. Starting the module walks the rows of each
// type, creates a property object for a row that qualifies, keeps it in the row's pProperty and
// registers it with the palette under the type's class; stopping takes the bound ones off and
// nulls the pointers. The tests therefore look at both sides, the row and
// HostPalette::propertiesOf. Rows, palette, class registration, the g_bArx mode and the armed
// failures outlive a single call, so the order of starts, stops and resets inside a test matters.
class ZoltVariableArxTest : public CPaletteFixture
{
protected:
    static IDynamicProperty* Bound(const tagVARDESCRIPTION& row)
    {
        return static_cast<IDynamicProperty*>(row.pProperty);
    }
    static bool Answers(const tagVARDESCRIPTION& row, REFIID iid)
    {
        IUnknown* p = nullptr;
        // An unbound row answers false here instead of being called through null. A successful
        // query adds a reference, which is released below so that asking leaves the object's
        // lifetime unchanged.
        if (Bound(row) == nullptr || FAILED(Bound(row)->QueryInterface(iid, reinterpret_cast<void**>(&p))))
            return false;
        p->Release();
        return true;
    }
    static bool Registered(const AcRxClass* pClass, IDynamicProperty* pProperty)
    {
        const std::vector<IDynamicProperty*> all = HostPalette::propertiesOf(pClass);
        // Compared by address, so a new object bound to the same row does not pass for the earlier
        // one.
        return std::find(all.begin(), all.end(), pProperty) != all.end();
    }
};

}  // namespace

TEST_F(ZoltVariableArxTest, ClassOfEachType)
{
    EXPECT_EQ(CVrexFitting::desc(), CZoltVariableArx::GetRxClass(_OBJECTTYPE(3)));
    EXPECT_EQ(AcDbDimension::desc(), CZoltVariableArx::GetRxClass(_OBJECTTYPE(40)));
    // 45 is the odd one here: it has rows of its own, as a later test shows, but no class to
    // register them under.
    for (int nType : {0, 1, 45, 53, 54, -1})
        EXPECT_EQ(nullptr, CZoltVariableArx::GetRxClass(_OBJECTTYPE(nType)));
    // A class of the table that is not registered yields none.
    CZoltEntityArx::DoneRXClasses();
    EXPECT_EQ(nullptr, CZoltVariableArx::GetRxClass(_OBJECTTYPE(3)));
    // Registration is shared by the whole process, so it is restored for whatever runs next.
    CZoltEntityArx::InitRXClasses();
}

TEST_F(ZoltVariableArxTest, TagTypeListsItsSevenRows)
{
    EXPECT_EQ(CVrexTag::desc(), CZoltVariableArx::GetRxClass(kObjectTag));
    int nRows = 0;
    ASSERT_NE(nullptr, CGeomVarDesc::GetVariables(kObjectTag, nRows));
    EXPECT_EQ(7, nRows);
    ASSERT_EQ(1, InitAsDbx());
    EXPECT_EQ(7u, HostPalette::propertiesOf(CVrexTag::desc()).size());
    DoneAsDbx();
}

TEST_F(ZoltVariableArxTest, ListKindsAreTextInObjectEnablerModeAndListsWithTheApplication)
{
    for (int bArx : {0, 1}) {
        SCOPED_TRACE(bArx);
        tagVARDESCRIPTION* rows = Custom(3, {Row(L"A", 3), Row(L"B", 11), Row(L"C", 12), Row(L"D", 2)});
        // Set before the start, so the rows are bound in the mode under test.
        CZoltEntityArx::g_bArx = bArx;
        ASSERT_EQ(1, InitAsDbx());
        // Only the first three rows are list kinds (3, 11 and 12); row D, of kind 2, offers no
        // list in either mode.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Answers(rows[i], IID_IAcPiPropertyDisplay));
            EXPECT_EQ(bArx != 0, Answers(rows[i], IID_IDynamicEnumProperty));
        }
        EXPECT_FALSE(Answers(rows[3], IID_IDynamicEnumProperty));
        DoneAsDbx();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(nullptr, rows[i].pProperty);
    }
}

TEST_F(ZoltVariableArxTest, AccessCodesAndValueKindsDecideWhatIsBound)
{
    tagVARDESCRIPTION* rows =
        Custom(3, {Row(L"A0", 1, 0), Row(L"A1", 1, 1), Row(L"A2", 1, 2), Row(L"A3", 1, 3), Row(L"A4", 1, 4),
                   Row(L"K0", 0), Row(L"K15", 15), Row(L"K17", 17), Row(L"K13", 13), Row(L"K16", 16)});
    ASSERT_EQ(1, InitAsDbx());
    // In row order: access codes 2 and 3 leave a row unbound, as do kinds 0 and 17. The indexes
    // asked about below are 6 for K15, 8 for K13 and 9 for K16.
    const bool expected[] = {true, true, false, false, true, false, true, false, true, true};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(rows[i].lpszName);
        EXPECT_EQ(expected[i], rows[i].pProperty != nullptr);
        if (rows[i].pProperty != nullptr) {
            EXPECT_TRUE(Registered(CVrexFitting::desc(), Bound(rows[i])));
        }
    }
    EXPECT_TRUE(Answers(rows[6], IID_IDynamicDialogProperty));
    EXPECT_TRUE(Answers(rows[8], IID_IDynamicPerObjEnumProperty));
    EXPECT_FALSE(Answers(rows[9], IID_IAcPiPropertyDisplay));
}

TEST_F(ZoltVariableArxTest, BindingTwiceKeepsStandardRowsAndRebindsCustomRows)
{
    // The palette makes each class's manager on first use; count objects once they exist.
    ASSERT_EQ(1, InitAsDbx());
    DoneAsDbx();
    const long nLiveBefore = ZoltTest::LiveComObjectCount();
    tagVARDESCRIPTION* custom = Custom(3, {Row(L"Custom", 2)});
    ASSERT_EQ(1, InitAsDbx());
    tagVARDESCRIPTION* pWidth = CGeomVarDesc::GetVariable(_OBJECTTYPE(3), L"ShellWidthIn");
    ASSERT_NE(nullptr, pWidth);
    IDynamicProperty* pFirstStandard = Bound(*pWidth);
    IDynamicProperty* pFirstCustom = Bound(custom[0]);
    ASSERT_NE(nullptr, pFirstStandard);
    const size_t nRegistered = HostPalette::propertiesOf(CVrexFitting::desc()).size();

    ASSERT_EQ(1, InitAsDbx());
    EXPECT_EQ(pFirstStandard, Bound(*pWidth));
    // The first object is still registered, hence alive, so the second cannot have been given its
    // address and the comparison is sound.
    EXPECT_NE(pFirstCustom, Bound(custom[0]));
    // The first custom property stays registered beside the second.
    EXPECT_TRUE(Registered(CVrexFitting::desc(), pFirstCustom));
    // Standard rows already bound add nothing; the one custom row adds one.
    EXPECT_EQ(nRegistered + 1, HostPalette::propertiesOf(CVrexFitting::desc()).size());

    DoneAsDbx();
    EXPECT_EQ(nullptr, pWidth->pProperty);
    EXPECT_EQ(nullptr, custom[0].pProperty);
    const std::vector<IDynamicProperty*> left = HostPalette::propertiesOf(CVrexFitting::desc());
    // Stopping removes what the rows point to at that moment. Rebinding overwrote the pointer to
    // the first custom property, so no row leads to it any more.
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(pFirstCustom, left[0]);
    // Drops that leftover, without which the live count could not return to its starting value.
    HostPalette::clearAllProperties();
    EXPECT_EQ(nLiveBefore, ZoltTest::LiveComObjectCount());
}

TEST_F(ZoltVariableArxTest, DoneWithoutAStartDoesNothing)
{
    DoneAsDbx();
    CZoltVariableArx::GetArx()->Done();
    EXPECT_TRUE(HostPalette::propertiesOf(CVrexFitting::desc()).empty());
    int nCount = 0;
    tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(_OBJECTTYPE(3), nCount);
    for (int i = 0; i < nCount; ++i) EXPECT_EQ(nullptr, pRows[i].pProperty);
}

TEST_F(ZoltVariableArxTest, DimensionsGetCustomRowsOnlyAndType45IsNeverBound)
{
    int nCount = 0;
    EXPECT_EQ(nullptr, CGeomVarDesc::GetVariables(_OBJECTTYPE(40), nCount));
    ASSERT_EQ(1, InitAsDbx());
    EXPECT_TRUE(HostPalette::propertiesOf(AcDbDimension::desc()).empty());
    DoneAsDbx();

    tagVARDESCRIPTION* custom = Custom(40, {Row(L"DimNote", 2), Row(L"DimCount", 1)});
    ASSERT_EQ(1, InitAsDbx());
    const std::vector<IDynamicProperty*> dims = HostPalette::propertiesOf(AcDbDimension::desc());
    ASSERT_EQ(2u, dims.size());
    EXPECT_EQ(Bound(custom[0]), dims[0]);
    EXPECT_EQ(Bound(custom[1]), dims[1]);

    // Looked at while the module is still started, so null pointers mean the rows were passed
    // over, not that a stop cleared them.
    tagVARDESCRIPTION* pRows = CGeomVarDesc::GetVariables(_OBJECTTYPE(45), nCount);
    ASSERT_NE(nullptr, pRows);
    for (int i = 0; i < nCount; ++i) EXPECT_EQ(nullptr, pRows[i].pProperty);
}

TEST_F(ZoltVariableArxTest, FullApplicationStartCopiesTheDescriptor)
{
    tagARXDESCRIPTION desc;
    desc.m_nValue = 7;
    // An address that is certainly not null, so a pointer left uncopied would show.
    desc.m_pValue = &desc;
    desc.m_pfnRequest = [](tagARXREQUEST*) { return 1; };
    EXPECT_EQ(1, CZoltVariableArx::GetArx()->Init(&desc));
    EXPECT_EQ(7, CZoltVariableArx::GetArx()->m_nValue);
    EXPECT_EQ(desc.m_pValue, CZoltVariableArx::GetArx()->m_pValue);
    EXPECT_EQ(desc.m_pfnRequest, CZoltVariableArx::GetArx()->m_pfnRequest);
    EXPECT_FALSE(HostPalette::propertiesOf(CVrexFitting::desc()).empty());
    CZoltVariableArx::GetArx()->Done();
    EXPECT_TRUE(HostPalette::propertiesOf(CVrexFitting::desc()).empty());
}

TEST_F(ZoltVariableArxTest, PaletteFailuresStopTheWalkInsideTheExports)
{
    tagVARDESCRIPTION* rows = Custom(40, {Row(L"R1", 2), Row(L"R2", 2), Row(L"R3", 2)});
    // The standard rows of the types before 40 come first; fail the registration of the second
    // dimension row.
    ASSERT_EQ(1, InitAsDbx());
    size_t nBefore = 0;
    for (int nType = 0; nType < 40; ++nType) {
        if (const AcRxClass* pClass = CZoltVariableArx::GetRxClass(_OBJECTTYPE(nType)))
            nBefore += HostPalette::propertiesOf(pClass).size();
    }
    DoneAsDbx();
    // Each property registered takes one manager call. If the earlier types held 30, call 31 would
    // register R1 and call 32, the one made to fail, R2. The sum holds only while no two types
    // below 40 share a class, which would be counted twice.
    HostPalette::failManagerCallAt(int(nBefore) + 2);
    EXPECT_EQ(0, InitAsDbx());
    EXPECT_NE(nullptr, rows[0].pProperty);  // bound before the failure: stays bound
    EXPECT_EQ(nullptr, rows[1].pProperty);
    // The walk ends at the failure, so R3 is not tried.
    EXPECT_EQ(nullptr, rows[2].pProperty);
    EXPECT_EQ(1u, HostPalette::propertiesOf(AcDbDimension::desc()).size());

    // A failing removal leaves the walk too, with nothing raised out of the export.
    HostPalette::failManagerCallAt(1);
    EXPECT_NO_THROW(DoneAsDbx());
    // A failed object creation the same way.
    DoneAsDbx();
    ZoltTest::FailComAllocationAt(1);
    EXPECT_EQ(0, InitAsDbx());
    // Calls are counted from 1, so 0 disarms the failure for later allocations.
    ZoltTest::FailComAllocationAt(0);
}

TEST_F(ZoltVariableArxTest, InProcessServerServesNoClass)
{
    EXPECT_EQ(S_OK, DllCanUnloadNow());
    // Starts as its own address, not null, so the null found afterwards must have been written by
    // the call.
    void* pv = &pv;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, DllGetClassObject(IID_IUnknown, IID_IClassFactory, &pv));
    EXPECT_EQ(nullptr, pv);
    EXPECT_EQ(S_OK, DllRegisterServer());
    EXPECT_EQ(S_OK, DllUnregisterServer());
    EXPECT_NE(nullptr, CZoltVariableArx::GetArx()->m_hInstance);
}
