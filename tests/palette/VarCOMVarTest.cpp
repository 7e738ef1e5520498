// The export operations for outside callers: the automation properties of an entity's variables,
// their arrays by object id and by handle text, writes of the location, and loading a drawing as
// the working database.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "GeomMeasure.h"
#include "GeomVarDesc.h"
#include "PaletteFixture.h"
#include "SampleBuild.h"
#include "VarCOMVar.h"
#include "VrexFitting.h"
#include "com/hooks.h"
#include "host/dbfile.h"
#include "host/entities.h"

namespace fs = std::filesystem;

namespace {

// The two differ only in which field holds the 1. For a row of kind kVarKindMeasure the second
// field gives acArea, while the first gives acNoUnits.
tagMEASUREDESCRIPTION g_length = {1, 0, 0, 0, 0, 0};
tagMEASUREDESCRIPTION g_area = {0, 1, 0, 0, 0, 0};

// A property of the variable with the row and the object, outside any array.
class CComVar
{
public:
    CComVar(const CGeomVariable& var, tagVARDESCRIPTION* pDesc, AcDbObjectId id = AcDbObjectId())
    {
        // CreateInstance hands out an object with a reference count of 0, so the AddRef has to
        // come before any other use. The destructor's Release then drops the only reference and
        // frees it.
        CComObject<CVarCOMVar>::CreateInstance(&m_p);
        m_p->AddRef();
        m_p->Bind(id, var, pDesc);
    }
    ~CComVar() { m_p->Release(); }
    CComVar(const CComVar&) = delete;
    CComVar& operator=(const CComVar&) = delete;
    // Lends the pointer without a reference of its own, so it must not be used after the holder is
    // gone.
    CVarCOMVar* operator->() const { return m_p; }

private:
    CComObject<CVarCOMVar>* m_p = nullptr;
};

// The getter is passed as a member pointer, so one helper reads both the name and the description.
// The holder frees the string on return, and a null string reads as an empty one.
std::wstring Text(IAcadDynamicBlockReferenceProperty* p,
                  HRESULT (IAcadDynamicBlockReferenceProperty::*get)(BSTR*))
{
    CBstr text;
    EXPECT_EQ(S_OK, (p->*get)(text.out()));
    return text.str();
}

// The export hands out values as text, numbers too: a variable of 2.5 reads "2.500000". Any other
// variant type fails the check and gives an empty string, so the caller goes on without touching a
// wrong union member.
std::wstring ValueOf(IAcadDynamicBlockReferenceProperty* p)
{
    _variant_t value;
    EXPECT_EQ(S_OK, p->get_Value(&value));
    EXPECT_EQ(VT_BSTR, value.vt);
    return value.vt == VT_BSTR && value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
}

bool IsTrue(IAcadDynamicBlockReferenceProperty* p,
            HRESULT (IAcadDynamicBlockReferenceProperty::*get)(VARIANT_BOOL*))
{
    // The start value 1 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, so a getter that
    // writes nothing, or writes a plain C++ true, is caught.
    VARIANT_BOOL b = 1;
    EXPECT_EQ(S_OK, (p->*get)(&b));
    EXPECT_TRUE(b == VARIANT_TRUE || b == VARIANT_FALSE);
    return b != VARIANT_FALSE;
}

// The array's elements, each with a reference of its own.
std::vector<CComPtr<IAcadDynamicBlockReferenceProperty>> Elements(SAFEARRAY* psa)
{
    std::vector<CComPtr<IAcadDynamicBlockReferenceProperty>> out;
    VARTYPE vt = 0;
    EXPECT_EQ(S_OK, SafeArrayGetVartype(psa, &vt));
    EXPECT_EQ(VT_VARIANT, vt);
    EXPECT_EQ(1u, SafeArrayGetDim(psa));
    // The start bounds are chosen so that the loop does not run if neither call fills them in. A
    // truly empty array has the bounds 0 and -1 and skips the loop in the same way.
    LONG nLower = -1, nUpper = -2;
    SafeArrayGetLBound(psa, 1, &nLower);
    SafeArrayGetUBound(psa, 1, &nUpper);
    EXPECT_EQ(0, nLower);
    for (LONG i = nLower; i <= nUpper; ++i) {
        _variant_t element;
        // SafeArrayGetElement copies the variant and adds a reference to the object in it;
        // _variant_t gives that one back at the end of each pass, while the queried pointer keeps
        // its own.
        EXPECT_EQ(S_OK, SafeArrayGetElement(psa, &i, &element));
        EXPECT_EQ(VT_DISPATCH, element.vt);
        CComPtr<IAcadDynamicBlockReferenceProperty> p;
        if (element.vt == VT_DISPATCH && element.pdispVal != nullptr)
            element.pdispVal->QueryInterface(IID_IAcadDynamicBlockReferenceProperty,
                                             reinterpret_cast<void**>(&p));
        // An element of the wrong type is still added, as a null pointer, so the count and the
        // positions stay those of the array.
        out.push_back(p);
    }
    return out;
}

std::wstring HandleText(AcDbObjectId id)
{
    // A handle has 64 bits, at most 16 hexadecimal digits; the 17th place is for the terminating
    // zero.
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text);
    return text;
}

// Tests here call the exports directly and work with closed objects, since the exports open an
// object themselves. What they leave behind is checked by reading the entity again through
// Location, or by the counts of live COM objects and arrays.
class VarCOMVarTest : public CPaletteFixture
{
protected:
    // A fitting with two variables of the size scope and one of the identification scope.
    AcDbObjectId addFitting()
    {
        // The order and number of these three variables matter: the array tests expect exactly
        // three elements, with the two added by AddProp calls ahead of the one added by
        // AddExPropString.
        CVrexFitting* pFitting = new CVrexFitting();
        pFitting->setDuct();
        pFitting->AddPropDouble(L"ShellWidthIn", 12.0);
        pFitting->AddPropString(L"Material", L"Galvanised");
        pFitting->AddExPropString(L"Location", L"Room 1");
        const AcDbObjectId id = addEntity(pFitting);
        pFitting->close();
        return id;
    }
    AcDbObjectId addClosed(AcDbEntity* pEntity)
    {
        const AcDbObjectId id = addEntity(pEntity);
        pEntity->close();
        return id;
    }
    // Opens the entity afresh, so it sees what a write really stored. bExtended chooses between
    // the two scopes, and "?" tells an object that did not open from one whose location is empty.
    // The id must be that of a CVrexEntity, as the cast is used unchecked.
    static CString Location(AcDbObjectId id, bool bExtended = true)
    {
        AcDbEntity* pEnt = nullptr;
        if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return L"?";
        const CVrexEntity* pVrex = CVrexEntity::cast(pEnt);
        const CString value =
            bExtended ? pVrex->GetExPropString(L"Location") : pVrex->GetPropString(L"Location");
        pEnt->close();
        return value;
    }
    // What an untouched out pointer holds.
    SAFEARRAY* const m_pUntouched = reinterpret_cast<SAFEARRAY*>(0x10);
};

}  // namespace

TEST_F(VarCOMVarTest, AnswersOfTheRowTable)
{
    const CGeomVariable var(L"Width", 2.5);
    // Without a row the property still answers: the name and value come from the variable, and the
    // rest falls back to hidden, read-only, no units and "_NOT_FOUND".
    CComVar none(var, nullptr);
    EXPECT_EQ(L"Width", Text(none.operator->(), &IAcadDynamicBlockReferenceProperty::get_PropertyName));
    EXPECT_EQ(L"2.500000", ValueOf(none.operator->()));
    EXPECT_FALSE(IsTrue(none.operator->(), &IAcadDynamicBlockReferenceProperty::get_show));
    EXPECT_TRUE(IsTrue(none.operator->(), &IAcadDynamicBlockReferenceProperty::get_ReadOnly));
    EXPECT_EQ(L"_NOT_FOUND", Text(none.operator->(), &IAcadDynamicBlockReferenceProperty::get_Description));
    // Starts at a value other than the expected one, so the answer has to be written and cannot
    // simply be left over.
    AcDynamicBlockReferencePropertyUnitsType units = acArea;
    EXPECT_EQ(S_OK, none->get_UnitsType(&units));
    EXPECT_EQ(acNoUnits, units);
    VARIANT allowed;
    VariantInit(&allowed);
    EXPECT_EQ(E_NOTIMPL, none->get_AllowedValues(&allowed));
    // A null out pointer is refused with E_POINTER by each getter tried here, instead of being
    // written through.
    EXPECT_EQ(E_POINTER, none->get_PropertyName(nullptr));
    EXPECT_EQ(E_POINTER, none->get_ReadOnly(nullptr));
    EXPECT_EQ(E_POINTER, none->get_show(nullptr));
    EXPECT_EQ(E_POINTER, none->get_Description(nullptr));
    EXPECT_EQ(E_POINTER, none->get_Value(nullptr));
    EXPECT_EQ(E_POINTER, none->get_UnitsType(nullptr));
    UINT nInfo = 0;
    EXPECT_EQ(S_OK, none->GetTypeInfoCount(&nInfo));
    EXPECT_EQ(1u, nInfo);

    // Shown to export callers for access codes 0 and 1 only.
    for (int nAccess = 0; nAccess <= 4; ++nAccess) {
        SCOPED_TRACE(nAccess);
        // The row is declared before the property that gets its address, so it is destroyed after
        // it; the other rows in this test are ordered in the same way.
        tagVARDESCRIPTION row = Row(L"Width", kVarKindLength, nAccess);
        CComVar p(var, &row);
        EXPECT_EQ(nAccess <= 1, IsTrue(p.operator->(), &IAcadDynamicBlockReferenceProperty::get_show));
    }

    // Only kVarKindMeasure looks at the measure in pData, and it must bear a null one. For the
    // other kinds the unit follows from the kind alone, a list of lengths giving the same
    // acDistance as a single length.
    const struct
    {
        int nKind;
        const tagMEASUREDESCRIPTION* pUnit;
        AcDynamicBlockReferencePropertyUnitsType nUnits;
    } kinds[] = {
        {kVarKindMeasure, &g_area, acArea},      {kVarKindMeasure, &g_length, acNoUnits},
        {kVarKindMeasure, nullptr, acNoUnits},   {kVarKindLength, nullptr, acDistance},
        {kVarKindAngle, nullptr, acAngular},     {kVarKindLengthList, nullptr, acDistance},
        {kVarKindAngleList, nullptr, acAngular}, {kVarKindSize, nullptr, acDistance},
        {kVarKindInteger, nullptr, acNoUnits},   {kVarKindText, nullptr, acNoUnits},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.nKind);
        tagVARDESCRIPTION row = Row(L"Width", c.nKind);
        row.pData = const_cast<tagMEASUREDESCRIPTION*>(c.pUnit);
        CComVar p(var, &row);
        EXPECT_EQ(S_OK, p->get_UnitsType(&units));
        EXPECT_EQ(c.nUnits, units);
    }

    // The description is the display text, not the description text.
    tagVARDESCRIPTION described = Row(L"Width", kVarKindLength);
    // The two ids point to different texts, so an answer taken from nDescriptionId would read
    // "Tap" and fail.
    described.nDisplayId = 115;      // "Geometry"
    described.nDescriptionId = 116;  // "Tap"
    CComVar p(var, &described);
    EXPECT_EQ(L"Geometry", Text(p.operator->(), &IAcadDynamicBlockReferenceProperty::get_Description));
}

// A write passes several conditions: the exact name, a row that is not read-only, and an object of
// our own. Refusals come back as S_FALSE, which is a success code in COM, so a caller has to
// compare with S_OK to learn whether the write was accepted.
TEST_F(VarCOMVarTest, OnlyTheLocationIsWritable)
{
    const AcDbObjectId fitting = addFitting();
    tagVARDESCRIPTION* pLocation = CGeomVarDesc::GetVariable(_OBJECTTYPE(3), L"Location");
    ASSERT_NE(nullptr, pLocation);
    // The identification bits in dwFlags decide which scope a write goes to. With them set it is
    // the one read by GetExPropString; further down they are cleared to reach the one read by
    // GetPropString.
    ASSERT_NE(0u, pLocation->dwFlags & kVarFlagIdentMask);
    const CGeomVariable var(L"Location", L"Room 1");
    CComVar location(var, pLocation, fitting);
    EXPECT_FALSE(IsTrue(location.operator->(), &IAcadDynamicBlockReferenceProperty::get_ReadOnly));

    EXPECT_EQ(S_OK, location->put_Value(_variant_t(L"Room 2")));
    EXPECT_EQ(CString(L"Room 2"), Location(fitting));
    EXPECT_EQ(L"Room 1", ValueOf(location.operator->()));  // the copy keeps what it was given
    // A number is accepted through its text: the long 42 is stored as "42".
    EXPECT_EQ(S_OK, location->put_Value(_variant_t(42L)));
    EXPECT_EQ(CString(L"42"), Location(fitting));
    // A value without text changes nothing.
    CComVar other(var, nullptr);
    // A plain VARIANT is used because the pointer is only borrowed from other. A _variant_t would
    // release it on destruction and take away a reference it never owned.
    VARIANT dispatch;
    dispatch.vt = VT_DISPATCH;
    dispatch.pdispVal = other.operator->();
    EXPECT_EQ(S_FALSE, location->put_Value(dispatch));
    EXPECT_EQ(CString(L"42"), Location(fitting));

    // Refused: another name, the name in other case, read-only, no object, not our entity.
    tagVARDESCRIPTION lower = *pLocation;
    lower.lpszName = L"location";
    tagVARDESCRIPTION readOnly = *pLocation;
    readOnly.nAccess = kVarAccessReadOnly;
    const AcDbObjectId line = addClosed(new AcDbLine());
    const struct
    {
        tagVARDESCRIPTION* pRow;
        AcDbObjectId id;
    } refused[] = {
        {CGeomVarDesc::GetVariable(_OBJECTTYPE(3), L"Material"), fitting},
        {&lower, fitting},
        {&readOnly, fitting},
        {pLocation, AcDbObjectId()},
        {pLocation, line},
        {nullptr, fitting},
    };
    // The fitting is read after each attempt, also when the attempt had another id or none, so a
    // write that strays to the wrong object would be noticed.
    for (const auto& c : refused) {
        CComVar p(var, c.pRow, c.id);
        EXPECT_EQ(S_FALSE, p->put_Value(_variant_t(L"Elsewhere")));
        EXPECT_EQ(CString(L"42"), Location(fitting));
    }

    // A location of the size scope goes there; an object that holds none is left as it is.
    tagVARDESCRIPTION sized = *pLocation;
    // With the flags at 0 the same name now means the size scope. The new fitting has its location
    // only there, so "Roof" must replace "Shaft" and the extended location must stay empty.
    sized.dwFlags = 0;
    CVrexFitting* pSized = new CVrexFitting();
    pSized->setDuct();
    pSized->AddPropString(L"Location", L"Shaft");
    const AcDbObjectId sizedId = addClosed(pSized);
    CComVar inSize(var, &sized, sizedId);
    EXPECT_EQ(S_OK, inSize->put_Value(_variant_t(L"Roof")));
    EXPECT_EQ(CString(L"Roof"), Location(sizedId, false));
    EXPECT_EQ(CString(), Location(sizedId));
    CComVar inFitting(var, &sized, fitting);
    // The answer is S_OK though nothing is stored: this fitting has no Location in the size scope,
    // and a write changes an existing variable but does not add one. S_OK alone is thus no proof
    // of a change.
    EXPECT_EQ(S_OK, inFitting->put_Value(_variant_t(L"Roof")));
    EXPECT_EQ(CString(), Location(fitting, false));
    EXPECT_EQ(CString(L"42"), Location(fitting));
}

TEST_F(VarCOMVarTest, ArraysHoldTheStandardThenTheExtendedVariables)
{
    const AcDbObjectId fitting = addFitting();
    // Both counts are taken after the fitting is made, so the later differences come from the
    // export alone.
    const long nObjects = ZoltTest::LiveComObjectCount();
    const long nArrays = ZoltTest::LiveSafeArrayCount();
    SAFEARRAY* psa = nullptr;
    ASSERT_EQ(TRUE, GetDynamicProperties(fitting, &psa));
    ASSERT_NE(nullptr, psa);
    {
        // The elements live in a block of their own because each holds a reference. If they were
        // still alive at SafeArrayDestroy, the properties would survive it and the count below
        // would not return to its start.
        const auto elements = Elements(psa);
        ASSERT_EQ(3u, elements.size());
        const wchar_t* names[] = {L"ShellWidthIn", L"Material", L"Location"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(nullptr, elements[i].p);
            EXPECT_EQ(names[i], Text(elements[i].p, &IAcadDynamicBlockReferenceProperty::get_PropertyName));
        }
        EXPECT_EQ(L"Galvanised", ValueOf(elements[1].p));
        EXPECT_EQ(L"Room 1", ValueOf(elements[2].p));
        // The rows of the fitting's type: the location is the one writable property.
        EXPECT_TRUE(IsTrue(elements[0].p, &IAcadDynamicBlockReferenceProperty::get_ReadOnly));
        EXPECT_FALSE(IsTrue(elements[2].p, &IAcadDynamicBlockReferenceProperty::get_ReadOnly));
        AcDynamicBlockReferencePropertyUnitsType units = acNoUnits;
        EXPECT_EQ(S_OK, elements[0]->get_UnitsType(&units));
        EXPECT_EQ(acDistance, units);
    }
    // The elements hold the only references: destroying the array frees the properties.
    EXPECT_EQ(nObjects + 3, ZoltTest::LiveComObjectCount());
    EXPECT_EQ(S_OK, SafeArrayDestroy(psa));
    EXPECT_EQ(nObjects, ZoltTest::LiveComObjectCount());
    EXPECT_EQ(nArrays, ZoltTest::LiveSafeArrayCount());

    // Without geometry: an empty array.
    const AcDbObjectId bare = addClosed(new CVrexFitting());
    psa = nullptr;
    // An entity of ours without variables is a success with an empty array, unlike the objects
    // below, which get FALSE and no array at all. A caller must destroy the empty array too.
    ASSERT_EQ(TRUE, GetDynamicProperties(bare, &psa));
    EXPECT_TRUE(Elements(psa).empty());
    SafeArrayDestroy(psa);

    // Not one of ours, no object, no out pointer: nothing made, the pointer untouched.
    const AcDbObjectId line = addClosed(new AcDbLine());
    for (AcDbObjectId id : {line, AcDbObjectId()}) {
        psa = m_pUntouched;
        EXPECT_EQ(FALSE, GetDynamicProperties(id, &psa));
        EXPECT_EQ(m_pUntouched, psa);
    }
    EXPECT_EQ(FALSE, GetDynamicProperties(fitting, nullptr));
    // The count is back at its start, so the refused calls made no array that nobody would free.
    EXPECT_EQ(nArrays, ZoltTest::LiveSafeArrayCount());
}

// Runs the export once for each allocation it makes and lets that one fail. At n = 4 the array and
// two properties already exist, and all three have to be given back.
TEST_F(VarCOMVarTest, AFailedAllocationLeavesNothing)
{
    const AcDbObjectId fitting = addFitting();
    const long nObjects = ZoltTest::LiveComObjectCount();
    const long nArrays = ZoltTest::LiveSafeArrayCount();
    // The array, then each of the three properties.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ZoltTest::FailComAllocationAt(n);
        SAFEARRAY* psa = m_pUntouched;
        EXPECT_EQ(FALSE, GetDynamicProperties(fitting, &psa));
        // The out pointer is written only on success, so a caller never receives an array that was
        // half filled and then destroyed.
        EXPECT_EQ(m_pUntouched, psa);
        // The failure is switched off before anything else is done, so that it cannot strike a
        // later allocation.
        ZoltTest::FailComAllocationAt(0);
        EXPECT_EQ(nObjects, ZoltTest::LiveComObjectCount());
        EXPECT_EQ(nArrays, ZoltTest::LiveSafeArrayCount());
        // The entity was closed: it opens for write.
        AcDbEntity* pEnt = nullptr;
        // Opening for write fails while an object is still open for reading, so this shows that
        // the failed export closed the entity on its way out.
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pEnt, fitting, AcDb::kForWrite));
        pEnt->close();
    }
}

// The text is read as hexadecimal, with leading blanks, a sign and 0x allowed, up to the first
// character that does not fit. The result is held to the range of a signed 32-bit number and then
// widened with its sign to the 64 bits of a handle.
TEST_F(VarCOMVarTest, HandleTextReadsAsA32BitLong)
{
    // Traced: "1Fzz" stops at the z and gives 1F; "80000000" is one above the largest value and
    // becomes 7FFFFFFF; "-1" widens to sixteen F digits; "-1FFFFFFFF" is held at the lowest value,
    // 80000000, and its upper half is filled with F.
    const struct
    {
        const wchar_t* szText;
        Adesk::UInt64 nHandle;
    } cases[] = {
        {L"1F", 0x1F},
        {L"1f", 0x1F},
        {L"  0x1F", 0x1F},
        {L"1Fzz", 0x1F},
        {L"zz", 0},
        {L"", 0},
        {L"7FFFFFFF", 0x7FFFFFFF},
        {L"80000000", 0x7FFFFFFF},
        {L"1FFFFFFFF", 0x7FFFFFFF},
        {L"FFFFFFFFFFFFFFFFFFFF", 0x7FFFFFFF},
        {L"-1", 0xFFFFFFFFFFFFFFFFull},
        {L"-1FFFFFFFF", 0xFFFFFFFF80000000ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szText, c.szText + std::wcslen(c.szText)));
        EXPECT_EQ(c.nHandle, CVarCOMVar::HandleFromText(c.szText).value());
    }
    // A null text gives the null handle, the same result as text without digits.
    EXPECT_TRUE(CVarCOMVar::HandleFromText(nullptr).isNull());
}

TEST_F(VarCOMVarTest, PropertiesByHandleInTheWorkingDatabase)
{
    const AcDbObjectId fitting = addFitting();
    const AcDbObjectId line = addClosed(new AcDbLine());
    SAFEARRAY* psa = nullptr;
    ASSERT_EQ(1, GetDynamicPropertiesForNavis(HandleText(fitting).c_str(), &psa));
    EXPECT_EQ(3u, Elements(psa).size());
    SafeArrayDestroy(psa);
    // Handle 0, not one of ours, out of reach, no text, no out pointer.
    for (const std::wstring& text : {std::wstring(L"zz"), HandleText(line), std::wstring(L"1FFFFFFFF")}) {
        psa = m_pUntouched;
        EXPECT_EQ(0, GetDynamicPropertiesForNavis(text.c_str(), &psa));
        EXPECT_EQ(m_pUntouched, psa);
    }
    EXPECT_EQ(0, GetDynamicPropertiesForNavis(nullptr, &psa));
    EXPECT_EQ(0, GetDynamicPropertiesForNavis(HandleText(fitting).c_str(), nullptr));
    // Only the working database is searched.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The fitting still exists and its handle is right, so the refusal comes from the missing
    // working database alone. The pointer still holds the marker set in the loop above.
    EXPECT_EQ(0, GetDynamicPropertiesForNavis(HandleText(fitting).c_str(), &psa));
    EXPECT_EQ(m_pUntouched, psa);
}

TEST_F(VarCOMVarTest, LoadingAndUnloadingTheWorkingDatabase)
{
    // The process id in the folder's name keeps test runs that go on at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("zoltvar-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path drawing = dir / "one.dwg";
    addFitting();
    ASSERT_EQ(Acad::eOk, ZHostDrawing::save(m_pDb, drawing.c_str(), ZHostDrawing::kDwg));
    const fs::path garbage = dir / "garbage.dwg";
    // This file exists but holds no drawing, so it fails while being read, a different way from
    // the missing file beside it.
    std::FILE* f = std::fopen(garbage.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("no drawing", f);
    std::fclose(f);

    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    for (const fs::path& bad : {dir / "missing.dwg", garbage}) {
        // Set again on each pass, because the failed load before it has left no working database,
        // and the null check would otherwise prove nothing.
        pServices->setWorkingDatabase(m_pDb);
        EXPECT_EQ(0, VrexLoadDwgDatabase(bad.wstring().c_str()));
        // A failed load does not keep the former working database: the caller is left with none
        // and has to set one before going on.
        EXPECT_EQ(nullptr, pServices->workingDatabase());
    }
    EXPECT_EQ(0, VrexLoadDwgDatabase(nullptr));

    // The database before is left to its owner; the loaded one holds the fitting.
    pServices->setWorkingDatabase(m_pDb);
    ASSERT_EQ(1, VrexLoadDwgDatabase(drawing.wstring().c_str()));
    AcDbDatabase* pLoaded = pServices->workingDatabase();
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_NE(m_pDb, pLoaded);
    const std::vector<AcDbObjectId> ids = ZHostDrawing::modelSpace(pLoaded);
    // addFitting was called once before saving, so exactly one object must come back from the
    // file.
    ASSERT_EQ(1u, ids.size());
    SAFEARRAY* psa = nullptr;
    // The same export now answers for the loaded drawing, which shows that the load really changed
    // where handles are looked up.
    ASSERT_EQ(1, GetDynamicPropertiesForNavis(HandleText(ids[0]).c_str(), &psa));
    EXPECT_EQ(3u, Elements(psa).size());
    SafeArrayDestroy(psa);
    // Unloading leaves no working database, and m_pDb is not put back. A second call finds nothing
    // and still reports 1.
    EXPECT_EQ(1, VrexUnloadDwgDatabase());
    EXPECT_EQ(nullptr, pServices->workingDatabase());
    EXPECT_EQ(1, VrexUnloadDwgDatabase());  // nothing left to unload
    EXPECT_GT(m_pDb->numObjects(), 0);      // still alive, the fixture's
    fs::remove_all(dir);
}

// Compares two independent ways to the same variables: the export's text in internal units and the
// palette's values in the drawing's unit. Rows are paired by display name, and the unit type says
// how to convert before comparing.
TEST_F(VarCOMVarTest, TheSampleDrawingAsExportedAndAsListed)
{
    const fs::path dir = fs::temp_directory_path() / ("zoltvar-sample-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path drawing = dir / "sample.dwg";
    {
        // The drawing is built in a database that ends with this block, so the checks below can
        // see only what the saved file carried.
        AcDbDatabase db;
        db.setInsunits(AcDb::kUnitsMillimeters);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        BuildSampleRun(&db, 3);
        ASSERT_EQ(Acad::eOk, ZHostDrawing::save(&db, drawing.c_str(), ZHostDrawing::kDwg));
    }
    ASSERT_EQ(1, VrexLoadDwgDatabase(drawing.wstring().c_str()));
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    CZoltEntityArx::g_bArx = 0;
    ASSERT_EQ(1, InitAsDbx());
    // The palette shows lengths in the drawing's unit.
    CGeomMeasure::PushLength(VrexDb::LengthValue(pDb->insunits()));
    // The factor from the internal unit to the drawing's, valid only after the PushLength above.
    // With inches inside and millimetres outside it is 25.4.
    const double fScale = CGeomMeasure::ScaleLength();
    const double fPi = std::acos(-1.0);

    int nFittings = 0;
    for (AcDbObjectId id : ZHostDrawing::modelSpace(pDb)) {
        AcDbEntity* pEnt = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(pEnt, id, AcDb::kForRead));
        const bool bFitting = CVrexFitting::cast(pEnt) != nullptr;
        pEnt->close();
        SAFEARRAY* psa = nullptr;
        const int nAnswer = GetDynamicPropertiesForNavis(HandleText(id).c_str(), &psa);
        if (!bFitting) {
            // The export knows only entities of our own, so it answers 0 here and makes no array
            // to destroy.
            EXPECT_EQ(0, nAnswer);  // the labels are the host's texts
            continue;
        }
        ++nFittings;
        ASSERT_EQ(1, nAnswer);
        CHostPalette palette;
        const std::vector<HostPaletteRow> rows = palette.inspect(id);
        int nCompared = 0;
        for (const auto& p : Elements(psa)) {
            // Properties hidden from export callers are left out, as the palette need not have a
            // row for them.
            if (!IsTrue(p.p, &IAcadDynamicBlockReferenceProperty::get_show)) continue;
            const std::wstring name = Text(p.p, &IAcadDynamicBlockReferenceProperty::get_Description);
            const std::wstring value = ValueOf(p.p);
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            // Points into rows, which is not changed while the pointer is in use. A name without a
            // row stays null and stops the test at the assertion below.
            const HostPaletteRow* pRow = nullptr;
            for (const HostPaletteRow& row : rows)
                if (row.name == name) pRow = &row;
            ASSERT_NE(nullptr, pRow);
            AcDynamicBlockReferencePropertyUnitsType units = acNoUnits;
            p->get_UnitsType(&units);
            if (units == acDistance) {
                // A number, or a size as text with its unit letter; the export's text keeps six
                // decimals of the internal unit.
                const double fShown =
                    pRow->valueType == VT_R8 ? pRow->value.dblVal : std::stod(pRow->valueText);
                // Six decimals may be off by half a millionth of the internal unit, and scaling
                // enlarges that error too, hence the tolerance times fScale. For 400 mm the text
                // is 15.748031, and times 25.4 that gives 399.99999.
                EXPECT_NEAR(std::stod(value) * fScale, fShown, 1e-6 * fScale);
            } else if (units == acAngular) {
                // The export writes angles in degrees while the palette's value is in radians, so
                // an exported 90 has to meet a shown 1.5708.
                EXPECT_NEAR(std::stod(value) * fPi / 180.0, pRow->value.dblVal, 1e-9);
            } else if (pRow->valueType == VT_BSTR) {
                EXPECT_EQ(value, pRow->valueText);
            } else {
                // Plain numbers without a unit are not compared, and skipping them here keeps them
                // out of the count checked below.
                continue;
            }
            ++nCompared;
        }
        // Name, material and the sizes at least.
        EXPECT_GE(nCompared, 4);
        SafeArrayDestroy(psa);
    }
    // The three fittings built before saving must all have been met; otherwise the comparisons
    // above might not have run at all.
    EXPECT_EQ(3, nFittings);
    EXPECT_EQ(1, VrexUnloadDwgDatabase());
    EXPECT_EQ(nullptr, acdbHostApplicationServices()->workingDatabase());
    fs::remove_all(dir);
}
