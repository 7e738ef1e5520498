/*
 * Tests how properties registered for a class reach the palette: which rows it lists, how it shows
 * their values, where it sends writes and what a property's dialog can read. A test builds a
 * property with make, registers it through add and lets a CHostPalette inspect an entity of the
 * fixture's drawing; the palette then queries the property and connects its sink. Registrations
 * outlive the palette, so tests that register properties clear them at the end, once their own
 * pointers are gone, and then compare the number of live objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/hooks.h"
#include "host/entities.h"
#include "opm/palette.h"

namespace {

// A property whose answers a test sets. It is enabled for the objects listed
// (every object when the list is empty) and tells its sink of every write.
class CTestProperty : public CComObjectRootEx<CComSingleThreadModel>,
                      public IDynamicProperty,
                      public ICategorizeProperties
{
public:
    BEGIN_COM_MAP(CTestProperty)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    END_COM_MAP()

    std::wstring m_name, m_description, m_valueName;
    std::vector<LONG_PTR> m_enabledFor;
    bool m_disabled = false;
    BOOL m_readOnly = FALSE;
    PROPCAT m_category = 3;
    _variant_t m_value;
    VARTYPE m_type = VT_BSTR;
    // Writes in the order of the calls, each with the object it was meant for. A write is recorded
    // here and does not change m_value, so a later read still gives the old value.
    std::vector<std::pair<LONG_PTR, _variant_t>> m_writes;
    // Counts as one reference while it is set: Connect takes it, and Disconnect, a new Connect or
    // the destructor gives it back.
    IDynamicPropertyNotify* m_pSink = nullptr;

    ~CTestProperty()
    {
        if (m_pSink) m_pSink->Release();
    }

    // Delivers a new string that the caller must free. A null result pointer is refused before
    // anything is allocated.
    static HRESULT text(const std::wstring& s, BSTR* p)
    {
        if (!p) return E_POINTER;
        *p = SysAllocString(s.c_str());
        return S_OK;
    }
    STDMETHOD(GetGUID)(GUID*) override { return E_NOTIMPL; }
    STDMETHOD(GetDisplayName)(BSTR* p) override { return text(m_name, p); }
    STDMETHOD(IsPropertyEnabled)(LONG_PTR objectID, BOOL* pb) override
    {
        // An empty list starts out as a match, and the loop can only add matches, so one equal id
        // is enough otherwise. The disabled flag overrides both.
        bool listed = m_enabledFor.empty();
        for (LONG_PTR id : m_enabledFor) listed = listed || id == objectID;
        *pb = listed && !m_disabled;
        return S_OK;
    }
    STDMETHOD(IsPropertyReadOnly)(BOOL* pb) override
    {
        *pb = m_readOnly;
        return S_OK;
    }
    STDMETHOD(GetDescription)(BSTR* p) override { return text(m_description, p); }
    STDMETHOD(GetCurrentValueName)(BSTR* p) override
    {
        // An unset name is reported as not implemented and not as empty text, so a caller can tell
        // that the property offers none.
        return m_valueName.empty() ? E_NOTIMPL : text(m_valueName, p);
    }
    STDMETHOD(GetCurrentValueType)(VARTYPE* p) override
    {
        *p = m_type;
        return S_OK;
    }
    STDMETHOD(GetCurrentValueData)(LONG_PTR, VARIANT* p) override
    {
        // Lets a test provoke a failing read by clearing m_value.
        if (m_value.vt == VT_EMPTY) return E_FAIL;
        return VariantCopy(p, &m_value);
    }
    STDMETHOD(SetCurrentValueData)(LONG_PTR objectID, const VARIANT v) override
    {
        // Recorded before the sink is told, so the write is already in place if the sink looks at
        // the property during the call.
        m_writes.emplace_back(objectID, _variant_t(v));
        if (m_pSink) m_pSink->OnChanged(this);
        return S_OK;
    }
    STDMETHOD(Connect)(IDynamicPropertyNotify* pSink) override
    {
        if (!pSink) return E_POINTER;
        // The new sink gets its reference before the old one is released. If the same sink is
        // connected again, the other order could drop its last reference.
        pSink->AddRef();
        if (m_pSink) m_pSink->Release();
        m_pSink = pSink;
        return S_OK;
    }
    STDMETHOD(Disconnect)() override
    {
        // Succeeds without a sink as well, so a repeated call does no more than the first.
        if (m_pSink) m_pSink->Release();
        m_pSink = nullptr;
        return S_OK;
    }
    STDMETHOD(MapPropertyToCategory)(DISPID, PROPCAT* p) override
    {
        *p = m_category;
        return S_OK;
    }
    STDMETHOD(GetCategoryName)(PROPCAT c, LCID, BSTR* p) override
    {
        // A name exists for the property's own category alone: with the default of 3 that is
        // "Category 3", and another number fails.
        return c == m_category ? text(L"Category " + std::to_wstring(c), p) : E_FAIL;
    }
};

// Adds a fixed list of values (data: the index) and a dialog.
class CTestListProperty : public CTestProperty, public IDynamicEnumProperty, public IDynamicDialogProperty
{
public:
    // This map takes the place of the one in CTestProperty and does not chain to it, so the
    // inherited interfaces have to be listed again.
    BEGIN_COM_MAP(CTestListProperty)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    COM_INTERFACE_ENTRY(IDynamicEnumProperty)
    COM_INTERFACE_ENTRY(IDynamicDialogProperty)
    END_COM_MAP()

    std::vector<std::wstring> m_list;
    // The dialog callback takes no arguments, so it finds its property through this pointer.
    // GetCustomDialogProc must have run before it, and with several list properties the one asked
    // last is used.
    static CTestListProperty* s_pCurrent;
    // Results of the latest dialog run, kept in statics because the callback has no object, for
    // the test to read once openDialog has returned.
    static std::vector<LONGLONG> s_seen;
    static HRESULT s_selectionResult;

    STDMETHOD(GetNumPropertyValues)(LONG* n) override
    {
        *n = (LONG)m_list.size();
        return S_OK;
    }
    STDMETHOD(GetPropValueName)(LONG i, BSTR* p) override { return text(m_list.at((size_t)i), p); }
    STDMETHOD(GetPropValueData)(LONG i, VARIANT* p) override
    {
        VariantInit(p);
        p->vt = VT_I4;
        p->lVal = i;
        return S_OK;
    }
    STDMETHOD(GetCustomDialogProc)(OPMDIALOGPROC* proc) override
    {
        s_pCurrent = this;
        *proc = &dialog;
        return S_OK;
    }
    STDMETHOD(GetMacroName)(BSTR*) override { return E_NOTIMPL; }

    // Reads the selection from the sink, as a provider's dialog does.
    static BOOL dialog()
    {
        // Emptied first, so that a run that fails does not show the ids of an earlier one.
        s_seen.clear();
        _variant_t selection;
        // The dialog depends on the palette having connected its sink beforehand; without one it
        // records E_FAIL and gives up.
        s_selectionResult = s_pCurrent->m_pSink
                                ? s_pCurrent->m_pSink->GetCurrentSelectionSet(selection.GetAddress())
                                : E_FAIL;
        if (FAILED(s_selectionResult)) return FALSE;
        // Starts as the empty range 0 to -1, so the loop does nothing unless the bounds are filled
        // in.
        LONG lb = 0, ub = -1;
        SafeArrayGetLBound(selection.parray, 1, &lb);
        SafeArrayGetUBound(selection.parray, 1, &ub);
        for (LONG i = lb; i <= ub; ++i) {
            LONGLONG id = 0;
            // The call copies a whole element to this address, so the variable must be as wide as
            // the 64-bit ids in the array.
            SafeArrayGetElement(selection.parray, &i, &id);
            s_seen.push_back(id);
        }
        return TRUE;
    }
};
CTestListProperty* CTestListProperty::s_pCurrent = nullptr;
std::vector<LONGLONG> CTestListProperty::s_seen;
HRESULT CTestListProperty::s_selectionResult = S_OK;

// The new object has no references, and the returned pointer takes the first. From then on it
// lives as long as a test, a manager or a row holds it. Its value text follows its name, for
// example "value of Width" for "Width".
template <class T>
CComPtr<T> make(const wchar_t* name)
{
    CComObject<T>* p = nullptr;
    EXPECT_EQ(S_OK, CComObject<T>::CreateInstance(&p));
    p->m_name = name;
    p->m_value = (L"value of " + std::wstring(name)).c_str();
    return CComPtr<T>(p);
}

// Walks from the database class to its factory, on to the protocol of the given class and to that
// protocol's manager. The result carries a reference that the caller must release. It is null when
// no factory is installed, which one test brings about on purpose.
IPropertyManager* managerOf(AcRxClass* pClass)
{
    OPMPropertyExtensionFactory* pFactory =
        OPMPropertyExtensionFactory::cast(AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc()));
    if (!pFactory) return nullptr;
    OPMPropertyExtension* pProtocol = pFactory->CreateOPMObjectProtocol(pClass, 0);
    return pProtocol ? pProtocol->GetPropertyManager() : nullptr;
}

void add(AcRxClass* pClass, IDynamicProperty* p)
{
    CComPtr<IPropertyManager> manager;
    // Takes over the reference that managerOf returned. A plain assignment would add a second one
    // that nobody releases.
    manager.Attach(managerOf(pClass));
    ASSERT_TRUE(manager);
    ASSERT_EQ(S_OK, manager->AddProperty(p));
}

// A drawing with a line and an aligned dimension in model space.
class Palette : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The managers of the classes used stay for the process; made first,
        // they do not count as objects a test leaves behind.
        for (AcRxClass* pClass : {AcDbEntity::desc(), AcDbLine::desc(), AcDbDimension::desc()})
            if (IPropertyManager* pManager = managerOf(pClass)) pManager->Release();
        m_objects = ZoltTest::LiveComObjectCount();
        AcDbBlockTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, m_db.getBlockTable(pTable, AcDb::kForRead));
        AcDbBlockTableRecord* pModel = nullptr;
        ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pModel, AcDb::kForWrite));
        // The table is no longer needed once the model space record is open. The record itself
        // stays open for writing until both entities are in it.
        pTable->close();
        AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        // Appending gives the entity to the database and fills in its id, so the pointer is closed
        // afterwards and not deleted.
        ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(m_lineId, pLine));
        pLine->close();
        AcDbAlignedDimension* pDim = new AcDbAlignedDimension;
        ASSERT_EQ(Acad::eOk, pModel->appendAcDbEntity(m_dimId, pDim));
        pDim->close();
        pModel->close();
    }
    void TearDown() override
    {
        // These settings belong to the process and not to the fixture. Resetting them here also
        // covers a test that a fatal assertion ended early, before its own cleanup.
        HostPalette::clearAllProperties();
        HostPalette::setFactoryInstalled(true);
        HostPalette::failManagerCallAt(0);
    }
    // Kept out of TearDown because the moment matters: the test's own pointers, its palette and
    // the registered properties must all be gone first, or they would still be counted.
    void checkNoObjectsLeft() { EXPECT_EQ(m_objects, ZoltTest::LiveComObjectCount()); }

    AcDbDatabase m_db;
    AcDbObjectId m_lineId, m_dimId;
    long m_objects = 0;
};

}  // namespace

TEST_F(Palette, FactoryOfTheDatabaseClassKeepsOneManagerPerClass)
{
    AcRxObject* pX = AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc());
    OPMPropertyExtensionFactory* pFactory = OPMPropertyExtensionFactory::cast(pX);
    ASSERT_NE(nullptr, pFactory);
    EXPECT_EQ(HostPalette::factory(), pFactory);
    OPMPropertyExtension* pLine = pFactory->CreateOPMObjectProtocol(AcDbLine::desc());
    // A class that already has a protocol gets the same one again, so repeated creation and lookup
    // agree.
    EXPECT_EQ(pLine, pFactory->CreateOPMObjectProtocol(AcDbLine::desc()));
    EXPECT_EQ(pLine, pFactory->GetOPMObjectProtocol(AcDbLine::desc()));
    EXPECT_NE(pLine, pFactory->CreateOPMObjectProtocol(AcDbCircle::desc()));
    EXPECT_EQ(nullptr, pFactory->CreateOPMObjectProtocol(nullptr));
    EXPECT_TRUE(pLine->isKindOf(OPMPropertyExtension::desc()));

    // Each call hands out a reference of its own to the same manager, so each result has to be
    // released.
    IPropertyManager* a = pLine->GetPropertyManager();
    IPropertyManager* b = pLine->GetPropertyManager();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, b);
    b->Release();
    EXPECT_GE(a->Release(), 1u);  // the protocol keeps its own reference

    HostPalette::setFactoryInstalled(false);
    EXPECT_EQ(nullptr, AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc()));
    EXPECT_EQ(nullptr, managerOf(AcDbLine::desc()));
    HostPalette::setFactoryInstalled(true);
    // Installing the factory again brings back the same object, not a new one.
    EXPECT_EQ(pFactory, AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc()));
}

TEST_F(Palette, ManagerHoldsEachPropertyOnceInOrder)
{
    {
        CComPtr<CTestProperty> width = make<CTestProperty>(L"Width");
        CComPtr<CTestProperty> depth = make<CTestProperty>(L"Depth");
        CComPtr<IPropertyManager> manager;
        manager.Attach(managerOf(AcDbLine::desc()));
        ASSERT_TRUE(manager);
        EXPECT_EQ(S_OK, manager->AddProperty(width));
        EXPECT_EQ(S_OK, manager->AddProperty(depth));
        // A second registration changes nothing and returns S_FALSE, which is a success code: a
        // caller that tests for failure alone does not notice the duplicate.
        EXPECT_EQ(S_FALSE, manager->AddProperty(width));
        EXPECT_EQ(E_POINTER, manager->AddProperty(nullptr));
        LONG count = 0;
        EXPECT_EQ(S_OK, manager->GetDynamicPropertyCount(&count));
        EXPECT_EQ(2, count);
        EXPECT_EQ(2, width->m_dwRef);  // ours and the manager's

        CComPtr<IDynamicProperty> second;
        EXPECT_EQ(S_OK, manager->GetDynamicProperty(1, &second));
        // The object has several interface bases, so the pointer is cast to the interface that the
        // manager hands out before the two are compared.
        EXPECT_EQ(static_cast<IDynamicProperty*>(depth), second);
        CComPtr<IDynamicProperty> none;
        // With two properties the valid indices are 0 and 1. Refused calls leave the result
        // pointer null.
        EXPECT_EQ(E_INVALIDARG, manager->GetDynamicProperty(2, &none));
        EXPECT_EQ(E_INVALIDARG, manager->GetDynamicProperty(-1, &none));
        EXPECT_EQ(nullptr, static_cast<IDynamicProperty*>(none));

        BSTR name = SysAllocString(L"Width");
        CComPtr<IDynamicProperty> byName;
        EXPECT_EQ(S_OK, manager->GetDynamicPropertyByName(name, &byName));
        EXPECT_EQ(static_cast<IDynamicProperty*>(width), byName);
        SysFreeString(name);
        // Given up early, so that the counts checked below consist of the test's reference and the
        // manager's.
        byName.Release();

        // Manager calls are numbered from here: the AddProperty is the first and runs normally,
        // the RemoveProperty is the second and fails. The property stays registered with both
        // references, and the next attempt to remove it succeeds.
        HostPalette::failManagerCallAt(2, E_OUTOFMEMORY);
        EXPECT_EQ(S_FALSE, manager->AddProperty(depth));
        EXPECT_EQ(E_OUTOFMEMORY, manager->RemoveProperty(width));
        EXPECT_EQ(2, width->m_dwRef);
        EXPECT_EQ(S_OK, manager->RemoveProperty(width));
        EXPECT_EQ(1, width->m_dwRef);
        EXPECT_EQ(E_INVALIDARG, manager->RemoveProperty(width));
        EXPECT_EQ(std::vector<IDynamicProperty*>{depth}, HostPalette::propertiesOf(AcDbLine::desc()));
        EXPECT_TRUE(HostPalette::propertiesOf(AcDbArc::desc()).empty());
    }
    HostPalette::clearAllProperties();
    checkNoObjectsLeft();
}

TEST_F(Palette, ListsTheEnabledPropertiesOfTheClassAndItsParents)
{
    {
        CComPtr<CTestProperty> general = make<CTestProperty>(L"Layer name");
        CComPtr<CTestProperty> lineOnly = make<CTestProperty>(L"Length");
        CComPtr<CTestProperty> disabled = make<CTestProperty>(L"Hidden");
        CComPtr<CTestProperty> dimension = make<CTestProperty>(L"Measurement");
        disabled->m_disabled = true;
        // The property compares ids as plain integers, so the object id is stored in that form.
        lineOnly->m_enabledFor = {(LONG_PTR)m_lineId.asOldId()};
        lineOnly->m_readOnly = TRUE;
        add(AcDbLine::desc(), lineOnly);
        add(AcDbLine::desc(), disabled);
        add(AcDbEntity::desc(), general);
        add(AcDbDimension::desc(), dimension);

        CHostPalette palette;
        std::vector<HostPaletteRow> rows = palette.inspect(m_lineId);
        // Four properties are registered, but "Hidden" reports itself as disabled and
        // "Measurement" belongs to a class that a line does not derive from. The parent class
        // comes first, although "Length" was added before "Layer name".
        ASSERT_EQ(2u, rows.size());
        EXPECT_EQ(L"Layer name", rows[0].name);
        EXPECT_EQ(AcDbEntity::desc(), rows[0].pClass);
        EXPECT_EQ(L"Length", rows[1].name);
        EXPECT_EQ(static_cast<IDynamicProperty*>(lineOnly), rows[1].pProperty);
        EXPECT_TRUE(rows[1].readOnly);
        EXPECT_FALSE(rows[0].readOnly);
        EXPECT_EQ(3, rows[1].category);
        EXPECT_EQ(L"Category 3", rows[1].categoryName);
        EXPECT_EQ(VT_BSTR, rows[1].valueType);
        EXPECT_EQ(S_OK, rows[1].valueResult);
        EXPECT_EQ(L"value of Length", rows[1].valueText);
        // Rows of the same category share one heading, and a read-only row is marked at its end.
        EXPECT_EQ(
            L"Category 3\n    Layer name = value of Layer name\n    Length = value of Length (read-only)\n",
            CHostPalette::format(rows));
        // Listed properties are connected to the palette's sink.
        EXPECT_NE(nullptr, lineOnly->m_pSink);
        EXPECT_EQ(nullptr, disabled->m_pSink);

        // The dimension's class is below the host's dimension class.
        rows = palette.inspect(m_dimId);
        // "Length" is gone because it is registered for lines; "Layer name" comes from the parent
        // class that both entities share.
        ASSERT_EQ(2u, rows.size());
        EXPECT_EQ(L"Layer name", rows[0].name);
        EXPECT_EQ(L"Measurement", rows[1].name);
        EXPECT_EQ(AcDbDimension::desc(), rows[1].pClass);
        EXPECT_EQ(nullptr, lineOnly->m_pSink);  // no longer shown

        // An id that refers to no object gives an empty list and no error.
        EXPECT_TRUE(palette.inspect(AcDbObjectId()).empty());
    }
    HostPalette::clearAllProperties();
    checkNoObjectsLeft();
}

TEST_F(Palette, ShowsListEntriesAnglesAndMissingValues)
{
    {
        CComPtr<CTestListProperty> shape = make<CTestListProperty>(L"Shape");
        shape->m_list = {L"Rectangular", L"Round", L"Oval"};
        // Stored as VT_I4, like the data of the list entries, so it matches the entry with index 1
        // and the row shows "Round".
        shape->m_value = 1L;
        shape->m_type = VT_USERDEFINED;
        CComPtr<CTestProperty> angle = make<CTestProperty>(L"Angle");
        // The value is in radians, so half of pi shows as 90 degrees.
        angle->m_value = 3.14159265358979323846 / 2;
        angle->m_valueName = L"ACAD_ANGLE";
        CComPtr<CTestProperty> missing = make<CTestProperty>(L"Missing");
        // With an empty value the read fails. The row is still listed, carrying the error code and
        // no text.
        missing->m_value.Clear();
        add(AcDbLine::desc(), shape);
        add(AcDbLine::desc(), angle);
        add(AcDbLine::desc(), missing);

        CHostPalette palette;
        std::vector<HostPaletteRow> rows = palette.inspect(m_lineId);
        ASSERT_EQ(3u, rows.size());
        EXPECT_EQ(L"Round", rows[0].valueText);
        EXPECT_EQ((std::vector<std::wstring>{L"Rectangular", L"Round", L"Oval"}), rows[0].choices);
        EXPECT_TRUE(rows[0].hasDialog);
        EXPECT_EQ(VT_USERDEFINED, rows[0].valueType);
        EXPECT_EQ(L"90", rows[1].valueText);
        EXPECT_EQ(L"ACAD_ANGLE", rows[1].valueName);
        EXPECT_FALSE(rows[1].hasDialog);
        EXPECT_EQ(E_FAIL, rows[2].valueResult);
        EXPECT_EQ(L"", rows[2].valueText);
        EXPECT_EQ(VT_EMPTY, rows[2].value.vt);
    }
    HostPalette::clearAllProperties();
    checkNoObjectsLeft();
}

TEST_F(Palette, ShowsNumbersByTheirDeclaredTypeInTheDrawingsFormats)
{
    {
        const double kPi = 3.14159265358979323846;
        CComPtr<CTestProperty> p = make<CTestProperty>(L"Value");
        add(AcDbLine::desc(), p);
        // In the feet formats a value counts inches, so 14.5 is 1 foot and 2.5 inches. Rounding
        // happens before the split: 11.99 to the nearest eighth is 12 inches and has to carry over
        // into 1'-0". A small negative value that rounds to zero loses its sign.
        const struct
        {
            VARTYPE type;
            const wchar_t* szValueName;  // "" for none
            // Angles are brought into one turn after conversion: -pi/4 becomes 315 degrees, and a
            // value just short of a full turn rounds to 360.0 and shows as 0.0. pi/4 + pi/720 is
            // 45.25 degrees, or 45d15'0". A bearing is measured from north or south, so 60 degrees
            // from east reads as 30 degrees from north towards the east.
            double value;
            // The first two set the format and precision of lengths and plain numbers, the last
            // two those of angles. The lineweight rows depend on neither pair.
            Adesk::Int16 lunits, luprec, aunits, auprec;
            const wchar_t* szShown;
        } cases[] = {
            // A double without a value name is a length in the drawing's linear format.
            {VT_R8, L"", 150.0, 2, 4, 0, 0, L"150.0000"},
            {VT_R8, L"", -150.0, 2, 2, 0, 0, L"-150.00"},
            {VT_R8, L"", -0.00001, 2, 4, 0, 0, L"0.0000"},
            {VT_R8, L"", 5.905511811, 2, 4, 0, 0, L"5.9055"},
            {VT_R8, L"", 150.0, 1, 3, 0, 0, L"1.500E+02"},
            {VT_R8, L"", 14.5, 3, 2, 0, 0, L"1'-2.50\""},
            {VT_R8, L"", 14.5, 4, 4, 0, 0, L"1'-2 1/2\""},
            {VT_R8, L"", 11.99, 4, 3, 0, 0, L"1'-0\""},
            {VT_R8, L"", 2.75, 5, 4, 0, 0, L"2 3/4"},
            {VT_R8, L"ACAD_DISTANCE", 3.0, 2, 1, 0, 0, L"3.0"},
            // An angle, given in radians, in the angular format; a full turn shows as none.
            {VT_USERDEFINED, L"ACAD_ANGLE", kPi / 2, 2, 4, 0, 0, L"90"},
            {VT_USERDEFINED, L"ACAD_ANGLE", -kPi / 4, 2, 4, 0, 2, L"315.00"},
            {VT_USERDEFINED, L"ACAD_ANGLE", 2 * kPi - 1e-9, 2, 4, 0, 1, L"0.0"},
            {VT_USERDEFINED, L"ACAD_ANGLE", kPi / 4 + kPi / 720, 2, 4, 1, 4, L"45d15'0\""},
            {VT_USERDEFINED, L"ACAD_ANGLE", kPi / 2, 2, 4, 2, 0, L"100g"},
            {VT_USERDEFINED, L"ACAD_ANGLE", kPi, 2, 4, 3, 3, L"3.142r"},
            {VT_USERDEFINED, L"ACAD_ANGLE", kPi / 3, 2, 4, 4, 2, L"N 30d0' E"},
            // A number without units, a lineweight; text stays as it is.
            {VT_USERDEFINED, L"ACAD_NOUNITS", 2.5, 2, 3, 0, 0, L"2.500"},
            {VT_USERDEFINED, L"ACAD_LWEIGHT", 25, 2, 4, 0, 0, L"0.25 mm"},
            {VT_USERDEFINED, L"ACAD_LWEIGHT", -1, 2, 4, 0, 0, L"ByLayer"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::wstring(c.szShown));
            p->m_type = c.type;
            // An empty name makes the property answer that it has none, which is how the first
            // rows become plain lengths.
            p->m_valueName = c.szValueName;
            // Replaces the text that make put there. As the variant holds no date, assigning a
            // double gives VT_R8 whatever type the row declares.
            p->m_value = c.value;
            // The formats belong to the drawing and are read when the rows are built, so they have
            // to be set before the inspection.
            ASSERT_EQ(Acad::eOk, m_db.setLunits(c.lunits));
            ASSERT_EQ(Acad::eOk, m_db.setLuprec(c.luprec));
            ASSERT_EQ(Acad::eOk, m_db.setAunits(c.aunits));
            ASSERT_EQ(Acad::eOk, m_db.setAuprec(c.auprec));
            CHostPalette palette;
            const std::vector<HostPaletteRow> rows = palette.inspect(m_lineId);
            ASSERT_EQ(1u, rows.size());
            EXPECT_EQ(c.szShown, rows[0].valueText);
        }
        // Text of a text property is not read as a number; formats out of range are refused.
        p->m_type = VT_BSTR;
        p->m_valueName.clear();
        p->m_value = L"12";
        CHostPalette palette;
        EXPECT_EQ(L"12", palette.inspect(m_lineId)[0].valueText);
        EXPECT_EQ(Acad::eInvalidInput, m_db.setLunits(6));
        EXPECT_EQ(Acad::eInvalidInput, m_db.setLuprec(9));
        EXPECT_EQ(Acad::eInvalidInput, m_db.setAunits(-1));
        // The refused values left the setting of the last table row in place.
        EXPECT_EQ(2, m_db.lunits());
    }
    HostPalette::clearAllProperties();
    checkNoObjectsLeft();
}

TEST_F(Palette, WritesGoToTheNamedWritableRowAndReachTheSink)
{
    {
        CComPtr<CTestProperty> width = make<CTestProperty>(L"Width");
        CComPtr<CTestProperty> locked = make<CTestProperty>(L"Locked");
        locked->m_readOnly = TRUE;
        add(AcDbLine::desc(), width);
        add(AcDbLine::desc(), locked);

        CHostPalette palette;
        _variant_t twelve(L"12");
        // No inspection comes first: setValue finds the row from the object and the name by
        // itself.
        EXPECT_EQ(S_OK, palette.setValue(m_lineId, L"Width", twelve));
        ASSERT_EQ(1u, width->m_writes.size());
        EXPECT_EQ((LONG_PTR)m_lineId.asOldId(), width->m_writes[0].first);
        EXPECT_STREQ(L"12", width->m_writes[0].second.bstrVal);
        // The property reports the change from within its own write, so the sink must have been
        // connected before the value was passed on.
        ASSERT_EQ(1u, palette.sink()->changes().size());
        EXPECT_EQ(static_cast<IDynamicProperty*>(width), palette.sink()->changes()[0]);

        // The palette turns the write away itself, and the property never sees it, as its empty
        // list of writes shows.
        EXPECT_EQ(E_ACCESSDENIED, palette.setValue(m_lineId, L"Locked", twelve));
        EXPECT_TRUE(locked->m_writes.empty());
        EXPECT_EQ(E_INVALIDARG, palette.setValue(m_lineId, L"Height", twelve));
        // "Width" exists, but for lines only, so on the dimension it is as unknown as "Height" is
        // on the line.
        EXPECT_EQ(E_INVALIDARG, palette.setValue(m_dimId, L"Width", twelve));
    }
    HostPalette::clearAllProperties();
    checkNoObjectsLeft();
}

TEST_F(Palette, DialogSeesTheSelectionThroughTheSink)
{
    {
        CComPtr<CTestListProperty> vanes = make<CTestListProperty>(L"Vanes");
        CComPtr<CTestProperty> plain = make<CTestProperty>(L"Plain");
        add(AcDbEntity::desc(), vanes);
        add(AcDbEntity::desc(), plain);

        CHostPalette palette;
        EXPECT_TRUE(palette.openDialog(m_lineId, L"Vanes"));
        // With no selection set, the dialog gets the object it was opened for. That selection is
        // temporary: the sink's own is still empty afterwards.
        EXPECT_EQ(std::vector<LONGLONG>{m_lineId.asOldId()}, CTestListProperty::s_seen);
        EXPECT_TRUE(palette.sink()->selection().empty());

        // A selection that was set takes precedence over the object the dialog is opened for, and
        // it arrives in the given order.
        palette.sink()->setSelection({m_dimId, m_lineId});
        EXPECT_TRUE(palette.openDialog(m_lineId, L"Vanes"));
        EXPECT_EQ((std::vector<LONGLONG>{m_dimId.asOldId(), m_lineId.asOldId()}), CTestListProperty::s_seen);

        palette.sink()->failSelection(true);
        // The dialog's FALSE comes back through openDialog, and the recorded code shows that it
        // was the request for the selection that failed.
        EXPECT_FALSE(palette.openDialog(m_lineId, L"Vanes"));
        EXPECT_EQ(E_FAIL, CTestListProperty::s_selectionResult);
        VARIANT v;
        // The null pointer is checked before the forced failure, so its own error code still comes
        // through.
        EXPECT_EQ(E_POINTER, palette.sink()->GetCurrentSelectionSet(nullptr));
        EXPECT_EQ(E_FAIL, palette.sink()->GetCurrentSelectionSet(&v));

        // One property offers no dialog interface and the other name matches no row; both cases
        // give false.
        EXPECT_FALSE(palette.openDialog(m_lineId, L"Plain"));
        EXPECT_FALSE(palette.openDialog(m_lineId, L"Nothing"));
    }
    HostPalette::clearAllProperties();
    checkNoObjectsLeft();
}
