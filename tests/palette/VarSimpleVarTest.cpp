// The palette property objects: result codes, read-only rules, writes through the outside
// application, the enabled rule, values by category and the list faces.

#include <stdexcept>

#include "GeomEntity.h"
#include "GeomVarEnumList.h"
#include "GeomVarListItem.h"
#include "GeomVarListScope.h"
#include "PaletteFixture.h"
#include "ScriptedArx.h"
#include "VarEnumVar.h"
#include "VarPerObjEnumVar.h"
#include "VarSimpleVar.h"
#include "VarStringVar.h"
#include "VrexFitting.h"
#include "com/hooks.h"
#include "host/entities.h"

namespace {

// Owns one reference to a property object for the length of a test. The pointer from get() carries
// no reference of its own and must not be released by the caller.
template <class T>
class CProp
{
public:
    CProp()
    {
        // The new object starts with a count of zero. The AddRef below makes it one, and the
        // Release in the destructor then destroys it unless someone else holds it.
        CComObject<T>::CreateInstance(&m_p);
        m_p->AddRef();
    }
    ~CProp() { m_p->Release(); }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }

private:
    CComObject<T>* m_p = nullptr;
};

class VarSimpleVarTest : public CPaletteFixture
{
protected:
    // A host entity of the drawing, closed.
    LONG_PTR addHostEntity(AcDbEntity* pEntity)
    {
        // The id has to be taken from addEntity: after the close the pointer should no longer be
        // used, and the tests reach the object through this number alone.
        const AcDbObjectId id = addEntity(pEntity);
        pEntity->close();
        return LONG_PTR(id.asOldId());
    }
};

// The first number is the category that MapPropertyToCategory answers, the second the id of its
// text in the string tables; 115 reads "Geometry".
tagCATEGORYDESCRIPTION g_geometry = {1, 115};
// Category 6 sends a row's value request to the elevation values instead of the object's
// variables.
tagCATEGORYDESCRIPTION g_elevation = {6, 734};

}  // namespace

TEST_F(VarSimpleVarTest, ResultCodesWithoutARowOrWithNullPointers)
{
    // Left unbound until the end of the test, so each call meets a property without a row.
    CProp<CVarEnumVar> p;
    BSTR s = nullptr;
    BOOL b = FALSE;
    VARTYPE vt = 0;
    VARIANT v;
    VariantInit(&v);
    PROPCAT cat = 0;
    LONG n = 0;
    EXPECT_EQ(E_NOTIMPL, p->GetGUID(nullptr));
    // For most methods the null pointer is tested before the row: null gives E_POINTER even though
    // no row is bound, and a good pointer gives E_FAIL.
    EXPECT_EQ(E_POINTER, p->GetDisplayName(nullptr));
    EXPECT_EQ(E_FAIL, p->GetDisplayName(&s));
    EXPECT_EQ(E_POINTER, p->IsPropertyEnabled(0, nullptr));
    EXPECT_EQ(E_FAIL, p->IsPropertyEnabled(0, &b));
    EXPECT_EQ(E_FAIL, p->IsPropertyReadOnly(nullptr));  // no row is tested first
    EXPECT_EQ(E_FAIL, p->IsPropertyReadOnly(&b));
    EXPECT_EQ(E_POINTER, p->GetDescription(nullptr));
    EXPECT_EQ(E_FAIL, p->GetDescription(&s));
    EXPECT_EQ(E_POINTER, p->GetCurrentValueName(nullptr));
    EXPECT_EQ(E_FAIL, p->GetCurrentValueName(&s));
    EXPECT_EQ(E_POINTER, p->GetCurrentValueType(nullptr));
    EXPECT_EQ(E_FAIL, p->GetCurrentValueType(&vt));
    EXPECT_EQ(E_POINTER, p->GetCurrentValueData(0, nullptr));
    EXPECT_EQ(E_FAIL, p->GetCurrentValueData(0, &v));
    EXPECT_EQ(E_FAIL, p->SetCurrentValueData(0, v));
    EXPECT_EQ(E_POINTER, p->Connect(nullptr));
    // Disconnecting without a sink is no error, so callers need not remember whether they
    // connected.
    EXPECT_EQ(S_OK, p->Disconnect());
    EXPECT_EQ(E_POINTER, p->MapPropertyToCategory(0, nullptr));
    EXPECT_EQ(E_FAIL, p->MapPropertyToCategory(0, &cat));
    EXPECT_EQ(E_POINTER, p->GetCategoryName(1, 0, nullptr));
    EXPECT_EQ(E_FAIL, p->GetCategoryName(1, 0, &s));
    EXPECT_EQ(E_NOTIMPL, p->GetCustomPropertyCtrl(v, 0, &s));
    EXPECT_EQ(E_NOTIMPL, p->GetPropertyWeight(v, &n));
    EXPECT_EQ(E_POINTER, p->GetNumPropertyValues(nullptr));
    EXPECT_EQ(E_FAIL, p->GetNumPropertyValues(&n));
    EXPECT_EQ(E_FAIL, p->GetPropValueName(0, &s));
    // None of the failing calls above may leave a string behind, since a caller would not free one
    // after an error.
    EXPECT_EQ(nullptr, s);

    // A row without a category record.
    tagVARDESCRIPTION row = Row(L"Plain", 2);
    // Binding a row lets the calls get past the missing-row test, so the E_FAIL below comes from
    // the missing category.
    p->Bind(&row, _OBJECTTYPE(3));
    EXPECT_EQ(E_FAIL, p->MapPropertyToCategory(0, &cat));
    EXPECT_EQ(E_FAIL, p->GetCategoryName(1, 0, &s));
}

TEST_F(VarSimpleVarTest, NamesDescriptionsAndCategoriesComeFromTheStringTables)
{
    CProp<CVarSimpleVar> p;
    tagVARDESCRIPTION row = Row(L"Width", 5, 0, &g_geometry);
    p->Bind(&row, _OBJECTTYPE(3));
    CBstr name, desc, cat;
    EXPECT_EQ(S_OK, p->GetDisplayName(name.out()));
    EXPECT_EQ(std::wstring(L"Width"), name.str());
    EXPECT_EQ(S_OK, p->GetDescription(desc.out()));
    EXPECT_EQ(std::wstring(L"Width"), desc.str());
    PROPCAT nCat = 0;
    // 12345 names no object. The category depends on the row alone, so the id is not looked at.
    EXPECT_EQ(S_OK, p->MapPropertyToCategory(12345, &nCat));
    EXPECT_EQ(1, nCat);
    EXPECT_EQ(S_OK, p->GetCategoryName(1, 0, cat.out()));
    EXPECT_EQ(std::wstring(L"Geometry"), cat.str());
    BSTR other = nullptr;
    // The row belongs to category 1, and the property answers for no other category than its own.
    EXPECT_EQ(E_FAIL, p->GetCategoryName(2, 0, &other));

    // Ids missing from the tables: an empty name, the row's name as description.
    row.nDisplayId = 999999;
    // Changed in place without binding again; the property reads the ids from the row at each
    // call.
    row.nDescriptionId = 999999;
    EXPECT_EQ(S_OK, p->GetDisplayName(name.out()));
    EXPECT_EQ(std::wstring(), name.str());
    EXPECT_EQ(S_OK, p->GetDescription(desc.out()));
    EXPECT_EQ(std::wstring(L"Width"), desc.str());
    // A known id: the category's text.
    row.nDisplayId = 115;
    EXPECT_EQ(S_OK, p->GetDisplayName(name.out()));
    EXPECT_EQ(std::wstring(L"Geometry"), name.str());
}

TEST_F(VarSimpleVarTest, ValueTypesAndValueNamesOfEveryKind)
{
    const struct
    {
        // The types are the standard VARIANT numbers: 5 is VT_R8, 8 is VT_BSTR and 29 is
        // VT_USERDEFINED. Kinds 3, 11 and 12 are the ones that change with the mode, from 29 with
        // the application to 8 without it.
        int nKind;
        VARTYPE vtApp;
        VARTYPE vtDbx;
        // Null means that the kind has no value name, and the call must then answer E_NOTIMPL.
        const wchar_t* szName;
    } cases[] = {
        {1, 8, 8, nullptr},    {2, 8, 8, nullptr},
        {3, 29, 8, nullptr},   {4, 29, 29, L"ACAD_NOUNITS"},
        {5, 5, 5, nullptr},    {6, 29, 29, L"ACAD_ANGLE"},
        {7, 5, 5, nullptr},    {8, 29, 29, L"ACAD_ANGLE"},
        {9, 8, 8, nullptr},    {10, 8, 8, nullptr},
        {11, 29, 8, nullptr},  {12, 29, 8, nullptr},
        {13, 29, 29, nullptr}, {14, 8, 8, nullptr},
        {15, 29, 29, nullptr}, {16, 29, 29, L"ACAD_LWEIGHT"},
    };
    CProp<CVarSimpleVar> p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        tagVARDESCRIPTION row = Row(L"V", c.nKind);
        p->Bind(&row, _OBJECTTYPE(3));
        VARTYPE vt = 0;
        // The mode is switched between two calls on the same bound property, so the type has to be
        // worked out at each call and not kept from Bind.
        CZoltEntityArx::g_bArx = 1;
        EXPECT_EQ(S_OK, p->GetCurrentValueType(&vt));
        EXPECT_EQ(c.vtApp, vt);
        CZoltEntityArx::g_bArx = 0;
        EXPECT_EQ(S_OK, p->GetCurrentValueType(&vt));
        EXPECT_EQ(c.vtDbx, vt);
        BSTR s = nullptr;
        const HRESULT hr = p->GetCurrentValueName(&s);
        if (c.szName == nullptr) {
            EXPECT_EQ(E_NOTIMPL, hr);
        } else {
            ASSERT_EQ(S_OK, hr);
            EXPECT_EQ(std::wstring(c.szName), std::wstring(s));
        }
        // Also reached when no name was given; SysFreeString accepts a null string.
        SysFreeString(s);
    }
}

TEST_F(VarSimpleVarTest, ReadOnlyWithoutTheApplicationOrForAccessOne)
{
    CProp<CVarSimpleVar> p;
    for (int nAccess : {0, 1, 4}) {
        SCOPED_TRACE(nAccess);
        tagVARDESCRIPTION row = Row(L"V", 1, nAccess);
        p->Bind(&row, _OBJECTTYPE(3));
        BOOL b = FALSE;
        // Takes the application away at the start of each round, so that even access 0 and 4 are
        // read-only here.
        CZoltVariableArx::GetArx()->m_pfnRequest = nullptr;
        EXPECT_EQ(S_OK, p->IsPropertyReadOnly(&b));
        EXPECT_TRUE(b);
        CScriptedArx app(CZoltVariableArx::GetArx());
        EXPECT_EQ(S_OK, p->IsPropertyReadOnly(&b));
        // With the application present only access 1 stays read-only; 0 and 4 can be written.
        EXPECT_EQ(nAccess == 1, b != 0);
    }
}

TEST_F(VarSimpleVarTest, WritesGoToTheApplicationAndNotifyOnlyWhenHandled)
{
    CProp<CVarSimpleVar> p;
    tagVARDESCRIPTION row = Row(L"Width", 5);
    p->Bind(&row, _OBJECTTYPE(3));
    CComObject<CHostPaletteSink>* pSink = nullptr;
    ASSERT_EQ(S_OK, CComObject<CHostPaletteSink>::CreateInstance(&pSink));
    pSink->AddRef();
    EXPECT_EQ(S_OK, p->Connect(pSink));
    // Must not take a second reference. The Release at the end of the test would otherwise not
    // return 0 after a single Disconnect.
    EXPECT_EQ(S_OK, p->Connect(pSink));  // the same sink again changes nothing
    _variant_t value(12.5);
    // No such object exists. The property passes the id on without opening anything, and the
    // application decides.
    const LONG_PTR objectID = 77;

    // Object-enabler mode: nothing is sent.
    EXPECT_EQ(E_FAIL, p->SetCurrentValueData(objectID, value));
    {
        CScriptedArx app(CZoltVariableArx::GetArx());
        AcDbObjectId seenId;
        double seenValue = 0;
        tagVARDESCRIPTION* pSeenRow = nullptr;
        int nAnswer = 0;
        bool bThrow = false;
        app.on(ARXREQ_SETPROPERTY, [&](tagARXREQUEST* r) {
            // Thrown before anything is recorded, so the values checked later can only come from
            // the accepted write.
            if (bThrow) throw std::runtime_error("the application failed");
            EXPECT_EQ(0, r->m_nSubject);
            tagARXPROPERTYDATA* pData = static_cast<tagARXPROPERTYDATA*>(r->m_pData);
            seenId = *pData->m_pObjectId;
            seenValue = pData->m_pValue->dblVal;
            pSeenRow = pData->m_pDesc;
            return nAnswer;
        });
        // The same E_FAIL as without the application, but for another reason: the request was
        // sent, as the count of 1 shows, and the answer 0 means nobody handled it.
        EXPECT_EQ(E_FAIL, p->SetCurrentValueData(objectID, value));
        EXPECT_EQ(1, app.count(ARXREQ_SETPROPERTY));
        EXPECT_TRUE(pSink->changes().empty());
        // What the application raises stays on its side: handled nothing.
        bThrow = true;
        HRESULT hr = S_OK;
        // hr starts as S_OK, so the E_FAIL below proves that the call returned normally and turned
        // the exception into a result code.
        EXPECT_NO_THROW(hr = p->SetCurrentValueData(objectID, value));
        EXPECT_EQ(E_FAIL, hr);
        EXPECT_TRUE(pSink->changes().empty());
        bThrow = false;
        nAnswer = 1;
        EXPECT_EQ(S_OK, p->SetCurrentValueData(objectID, value));
        EXPECT_EQ(Adesk::Int64(objectID), seenId.asOldId());
        EXPECT_EQ(12.5, seenValue);
        EXPECT_EQ(&row, pSeenRow);
        ASSERT_EQ(1u, pSink->changes().size());
        // The sink is told which property changed by its IDynamicProperty pointer, hence the cast
        // before comparing.
        EXPECT_EQ(static_cast<IDynamicProperty*>(p.get()), pSink->changes()[0]);
        // Disconnected: handled writes tell nobody.
        EXPECT_EQ(S_OK, p->Disconnect());
        // The answer is still 1, so the write itself succeeds. Only the notification is gone, and
        // the number of changes stays at 1.
        EXPECT_EQ(S_OK, p->SetCurrentValueData(objectID, value));
        EXPECT_EQ(1u, pSink->changes().size());
    }
    EXPECT_EQ(0u, pSink->Release());  // the property gave its reference back at Disconnect
}

TEST_F(VarSimpleVarTest, EnabledOnlyForObjectsOfItsOwnType)
{
    CVrexFitting* pFitting = new CVrexFitting();
    // Width is the only variable added. That is why the Width row is enabled for the fitting while
    // the Height row of the same type is not.
    pFitting->AddPropDouble(L"Width", 10.0);
    const LONG_PTR fitting = addHostEntity(pFitting);
    const LONG_PTR line = addHostEntity(new AcDbLine());
    const LONG_PTR ref = addHostEntity(new AcDbBlockReference());

    tagVARDESCRIPTION width = Row(L"Width", 5);
    tagVARDESCRIPTION height = Row(L"Height", 5);
    const struct
    {
        // Each case pairs a row and the type it is bound to with an object; the property is
        // enabled only when the object is of that type and accepts the row's name.
        tagVARDESCRIPTION* pRow;
        int nType;
        LONG_PTR object;
        BOOL bEnabled;
    } cases[] = {
        {&width, 3, fitting, TRUE},   {&height, 3, fitting, FALSE},  // the fitting's own answer
        {&width, 42, fitting, FALSE}, {&width, 36, fitting, FALSE},  // another type
        {&width, 3, line, FALSE},     {&width, 0, line, FALSE},      // a plain host entity
        {&width, 42, ref, FALSE},                                    // the host's block: not the system's
        {&width, 3, 0, FALSE},                                       // no object
    };
    CProp<CVarSimpleVar> p;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pRow->lpszName << " " << c.nType);
        p->Bind(c.pRow, _OBJECTTYPE(c.nType));
        // 2 is neither TRUE nor FALSE, so the comparison fails if the property leaves the output
        // untouched.
        BOOL b = 2;
        // A disabled property is an ordinary answer, not an error: S_OK is expected even for
        // object 0.
        EXPECT_EQ(S_OK, p->IsPropertyEnabled(c.object, &b));
        EXPECT_EQ(c.bEnabled, b);
    }
}

TEST_F(VarSimpleVarTest, ValuesByCategoryFromTheObjectsOwnOperations)
{
    CVrexFitting* pFitting = new CVrexFitting();
    pFitting->AddPropDouble(L"Width", 10.0);
    const LONG_PTR fitting = addHostEntity(pFitting);
    const LONG_PTR line = addHostEntity(new AcDbLine());

    CProp<CVarSimpleVar> p;
    _variant_t value;
    // The fitting's own override answers the orientation, which it holds as no variable.
    tagVARDESCRIPTION orient = Row(L"Orientation", 6, 0, &g_geometry);
    p->Bind(&orient, _OBJECTTYPE(3));
    EXPECT_EQ(S_OK, p->GetCurrentValueData(fitting, &value));
    // Only the type is checked, because the fitting computes this value itself and the test gave
    // it none to compare with.
    EXPECT_EQ(VT_R8, value.vt);

    tagVARDESCRIPTION width = Row(L"Width", 5, 0, &g_geometry);
    p->Bind(&width, _OBJECTTYPE(3));
    // Emptied between reads so that a result left from the previous row cannot satisfy the next
    // check.
    value.Clear();
    EXPECT_EQ(S_OK, p->GetCurrentValueData(fitting, &value));
    EXPECT_EQ(VT_R8, value.vt);
    EXPECT_DOUBLE_EQ(10.0, value.dblVal);
    // Elevation rows go to the elevation values: a name they do not know has none.
    tagVARDESCRIPTION elevWidth = Row(L"Width", 5, 0, &g_elevation);
    p->Bind(&elevWidth, _OBJECTTYPE(3));
    // The same name gave 10.0 under the geometry category. The elevation values are asked instead
    // here, with no falling back to the fitting's variable.
    EXPECT_EQ(E_FAIL, p->GetCurrentValueData(fitting, &value));
    tagVARDESCRIPTION center = Row(L"CenterAbs", 5, 0, &g_elevation);
    p->Bind(&center, _OBJECTTYPE(3));
    value.Clear();
    EXPECT_EQ(S_OK, p->GetCurrentValueData(fitting, &value));
    EXPECT_EQ(VT_R8, value.vt);
    // Not an object of ours, or no object.
    p->Bind(&width, _OBJECTTYPE(3));
    // The line exists and can be opened, but it is not one of the system's objects; 0 names no
    // object at all. Both end in the same E_FAIL.
    EXPECT_EQ(E_FAIL, p->GetCurrentValueData(line, &value));
    EXPECT_EQ(E_FAIL, p->GetCurrentValueData(0, &value));
}

TEST_F(VarSimpleVarTest, FixedListsAnswerTheirEntriesByIndex)
{
    CProp<CVarEnumVar> p;
    CGeomVarEnumList empty;
    tagVARDESCRIPTION row = Row(L"Shape", 3);
    // For a fixed list the row's pData points to the list itself, so the list must outlive its use
    // through the property.
    row.pData = &empty;
    p->Bind(&row, _OBJECTTYPE(3));
    // A start value other than 0 shows that the count is written even though the call fails.
    LONG n = 5;
    EXPECT_EQ(E_FAIL, p->GetNumPropertyValues(&n));
    EXPECT_EQ(0, n);

    CGeomVarEnumList list;
    list.AddValue(L"Round", L"Round shape");
    list.AddValue(L"Rect", L"Rectangular");
    row.pData = &list;
    EXPECT_EQ(S_OK, p->GetNumPropertyValues(&n));
    EXPECT_EQ(2, n);
    CBstr name;
    EXPECT_EQ(S_OK, p->GetPropValueName(1, name.out()));
    // The palette is given the second argument of AddValue, "Rectangular", and not the stored
    // value "Rect".
    EXPECT_EQ(std::wstring(L"Rectangular"), name.str());
    _variant_t data;
    EXPECT_EQ(S_OK, p->GetPropValueData(1, &data));
    EXPECT_EQ(VT_I4, data.vt);
    // The data of an entry is its index as a 32-bit integer, so entry 1 answers 1.
    EXPECT_EQ(1, data.lVal);
    // With two entries the valid indexes are 0 and 1; these are the nearest ones outside at either
    // end.
    for (LONG bad : {-1L, 2L}) {
        BSTR s = nullptr;
        EXPECT_EQ(E_FAIL, p->GetPropValueName(bad, &s));
        EXPECT_EQ(E_FAIL, p->GetPropValueData(bad, &data));
    }
}

TEST_F(VarSimpleVarTest, PerObjectListsAnswerTheObjectsItem)
{
    CVrexFitting* pBare = new CVrexFitting();
    pBare->setDuct();
    const LONG_PTR bare = addHostEntity(pBare);
    CVrexFitting* pListed = new CVrexFitting();
    CGeomVarListItem item(L"profile");  // names compare ignoring case
    item.m_aValues.append(CString(L"P1"));
    item.m_aValues.append(CString(L"P2"));
    // Has to happen before addHostEntity closes the fitting, as the list is changed through the
    // open object.
    pListed->setGeometry()->getList()->AddVariable(item);
    const LONG_PTR listed = addHostEntity(pListed);
    const LONG_PTR line = addHostEntity(new AcDbLine());

    CProp<CVarPerObjEnumVar> p;
    tagVARDESCRIPTION row = Row(L"Profile", 13);
    p->Bind(&row, _OBJECTTYPE(3));
    LONG n = 9;
    // A fitting without a matching item is a valid object with an empty list: S_OK and 0, whereas
    // the line below gives E_FAIL and 0.
    EXPECT_EQ(S_OK, p->GetNumPropertyValues(bare, &n));
    EXPECT_EQ(0, n);
    CBstr s;
    // The object is fine and only the index is out of range, hence E_INVALIDARG. For an object
    // that has no lists the same method answers E_FAIL.
    EXPECT_EQ(E_INVALIDARG, p->GetPropValueName(bare, 0, s.out()));
    EXPECT_EQ(S_OK, p->GetNumPropertyValues(listed, &n));
    EXPECT_EQ(2, n);
    EXPECT_EQ(S_OK, p->GetPropValueName(listed, 1, s.out()));
    EXPECT_EQ(L"P2", s.str());
    for (LONG bad : {-1L, 2L}) EXPECT_EQ(E_INVALIDARG, p->GetPropValueName(listed, bad, s.out()));
    // Set away from 0 again, to show that the count is cleared on this failure too.
    n = 9;
    EXPECT_EQ(E_FAIL, p->GetNumPropertyValues(line, &n));
    EXPECT_EQ(0, n);
    EXPECT_EQ(E_FAIL, p->GetNumPropertyValues(0, &n));
    EXPECT_EQ(E_FAIL, p->GetPropValueName(line, 0, s.out()));
    EXPECT_EQ(E_NOTIMPL, p->GetPropValueData(listed, 0, nullptr));
    VARIANT id;
    VariantInit(&id);
    // No control class is installed on this machine.
    EXPECT_EQ(E_NOTIMPL, p->GetCustomPropertyCtrl(id, 0, s.out()));
}

TEST_F(VarSimpleVarTest, ControlClassesByKindWithTheFallback)
{
    CLSID own, fallback;
    ASSERT_EQ(S_OK, CLSIDFromString(L"{24A366A6-B665-408E-A750-D30A248AD3A0}", &own));
    ASSERT_EQ(S_OK, CLSIDFromString(L"{E631D337-7F88-44C8-B63F-C9031292FB4E}", &fallback));
    CProp<CVarStringVar> p;
    tagVARDESCRIPTION free = Row(L"Free", 11);
    tagVARDESCRIPTION project = Row(L"Project", 12);
    tagVARDESCRIPTION text = Row(L"Text", 2);
    VARIANT id;
    VariantInit(&id);
    // Only the fallback class is registered at this point, so the row of kind 12 has to be
    // answered with its ProgID.
    ASSERT_TRUE(ZoltTest::RegisterProgID(fallback, L"Zolt.Fallback.1"));
    p->Bind(&project, _OBJECTTYPE(3));
    CBstr progId;
    EXPECT_EQ(S_OK, p->GetCustomPropertyCtrl(id, 0, progId.out()));
    EXPECT_EQ(std::wstring(L"Zolt.Fallback.1"), progId.str());
    // From here on both classes are registered. The row of kind 11 must now get its own control,
    // which shows that the fallback is tried second.
    ASSERT_TRUE(ZoltTest::RegisterProgID(own, L"Zolt.FreeList.1"));
    p->Bind(&free, _OBJECTTYPE(3));
    EXPECT_EQ(S_OK, p->GetCustomPropertyCtrl(id, 0, progId.out()));
    EXPECT_EQ(std::wstring(L"Zolt.FreeList.1"), progId.str());
    p->Bind(&text, _OBJECTTYPE(3));
    BSTR none = nullptr;
    // Kind 2 uses no special control, so it gets none even though both classes are installed.
    EXPECT_EQ(E_NOTIMPL, p->GetCustomPropertyCtrl(id, 0, &none));
    // The system returns a ProgID in task memory. The property has to free that after copying it
    // into the BSTR, and no block may remain.
    EXPECT_EQ(0, ZoltTest::LiveTaskMemCount());
}
