// The host's property palette and its notification sink, as tests and the
// stand-in host program use them.
#include "opm/palette.h"

#include <algorithm>

#include "PaletteText.h"
#include "windows.h"

namespace {

// The text of a string answer, which is freed; empty when the call failed.
template <class Call>
std::wstring askText(Call call)
{
    // Starts null so that a call that fails without touching it leaves nothing to free.
    BSTR b = nullptr;
    HRESULT hr = call(&b);
    std::wstring text = SUCCEEDED(hr) && b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return text;
}

// A value as text, or empty when it has none.
std::wstring textOf(const VARIANT& v)
{
    VARIANT t;
    VariantInit(&t);
    // The conversion goes into a separate variant, leaving the caller's value with its own type.
    if (FAILED(VariantChangeType(&t, &v, 0, VT_BSTR))) return std::wstring();
    std::wstring text = t.bstrVal ? std::wstring(t.bstrVal, SysStringLen(t.bstrVal)) : std::wstring();
    VariantClear(&t);
    return text;
}

// The classes whose properties an object of the class shows, the root first.
std::vector<const AcRxClass*> chainOf(const AcRxClass* pClass)
{
    std::vector<const AcRxClass*> chain;
    // Each parent is put in front of what is there: for C derived from B derived from A, the chain
    // grows as C, then B C, then A B C. A null class gives an empty chain.
    for (const AcRxClass* c = pClass; c; c = c->myParent()) chain.insert(chain.begin(), c);
    return chain;
}

// Null when the object cannot be opened; chainOf then gives no classes and the palette shows no
// rows. The object is closed again before any property is asked about it.
const AcRxClass* classOfObject(AcDbObjectId id)
{
    AcDbObject* pObj = nullptr;
    if (acdbOpenAcDbObject(pObj, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    const AcRxClass* pClass = pObj->isA();
    pObj->close();
    return pClass;
}

// The form in which properties receive the object; the sink's selection carries the same old id.
LONG_PTR objectNumber(AcDbObjectId id)
{
    return (LONG_PTR)id.asOldId();
}

// The properties an object shows, each with a reference held while the
// palette asks it (an answer may unregister it).
std::vector<std::pair<const AcRxClass*, CComPtr<IDynamicProperty>>> enabledProperties(AcDbObjectId id)
{
    std::vector<std::pair<const AcRxClass*, CComPtr<IDynamicProperty>>> out;
    for (const AcRxClass* pClass : chainOf(classOfObject(id))) {
        // References are taken on the class's whole list before the first property is asked.
        // Taking them one at a time would leave the later pointers unprotected while an earlier
        // property's answer runs.
        std::vector<CComPtr<IDynamicProperty>> props;
        for (IDynamicProperty* p : HostPalette::propertiesOf(pClass)) props.emplace_back(p);
        for (CComPtr<IDynamicProperty>& p : props) {
            BOOL enabled = FALSE;
            // A property that fails to answer counts as disabled and is not shown.
            if (SUCCEEDED(p->IsPropertyEnabled(objectNumber(id), &enabled)) && enabled)
                out.emplace_back(pClass, p);
        }
    }
    return out;
}

// Reads row.value and row.valueResult, so both must be set before the call. It adds to the choices
// and, where a listed value equals the current one, sets the value's text to that choice's name.
void askValueLists(IDynamicProperty* p, LONG_PTR objectID, HostPaletteRow& row)
{
    CComPtr<IDynamicEnumProperty> list;
    if (SUCCEEDED(p->QueryInterface(IID_IDynamicEnumProperty, reinterpret_cast<void**>(&list)))) {
        LONG count = 0;
        // A failed count is treated as an empty list, whatever the call left in it.
        if (FAILED(list->GetNumPropertyValues(&count))) count = 0;
        std::wstring current = SUCCEEDED(row.valueResult) ? textOf(row.value) : std::wstring();
        for (LONG i = 0; i < count; ++i) {
            std::wstring name = askText([&](BSTR* b) { return list->GetPropValueName(i, b); });
            // Added even when the name could not be read, as an empty string, so a choice's
            // position stays the index the property knows it by.
            row.choices.push_back(name);
            _variant_t data;
            // Values are compared as text, so a 16-bit 3 matches a 32-bit 3. The first match with
            // a non-empty name wins, because valueText is no longer empty after it.
            if (SUCCEEDED(row.valueResult) && SUCCEEDED(list->GetPropValueData(i, data.GetAddress())) &&
                textOf(data) == current && row.valueText.empty())
                row.valueText = name;
        }
    }
    // A property that offers both interfaces gets these choices after the ones above. Only the
    // choices are filled here; the current value is not matched against them.
    CComPtr<IDynamicPerObjEnumProperty> perObject;
    if (SUCCEEDED(p->QueryInterface(IID_IDynamicPerObjEnumProperty, reinterpret_cast<void**>(&perObject)))) {
        LONG count = 0;
        if (FAILED(perObject->GetNumPropertyValues(objectID, &count))) count = 0;
        for (LONG i = 0; i < count; ++i)
            row.choices.push_back(
                askText([&](BSTR* b) { return perObject->GetPropValueName(objectID, i, b); }));
    }
}

HostPaletteRow askProperty(const AcRxClass* pClass, IDynamicProperty* p, LONG_PTR objectID,
                           const zhost::PaletteFormats& formats)
{
    HostPaletteRow row;
    row.pProperty = p;
    row.pClass = pClass;
    row.name = askText([&](BSTR* b) { return p->GetDisplayName(b); });
    row.description = askText([&](BSTR* b) { return p->GetDescription(b); });
    BOOL readOnly = TRUE;
    // A property that cannot say whether it is read-only is shown as read-only.
    row.readOnly = FAILED(p->IsPropertyReadOnly(&readOnly)) || readOnly;

    CComPtr<ICategorizeProperties> categories;
    PROPCAT category = -1;
    if (SUCCEEDED(p->QueryInterface(IID_ICategorizeProperties, reinterpret_cast<void**>(&categories))) &&
        SUCCEEDED(categories->MapPropertyToCategory(-1, &category))) {
        row.category = category;
        row.categoryName =
            askText([&](BSTR* b) { return categories->GetCategoryName(category, GetThreadLocale(), b); });
    }

    VARTYPE vt = VT_EMPTY;
    if (SUCCEEDED(p->GetCurrentValueType(&vt))) row.valueType = vt;
    row.valueName = askText([&](BSTR* b) { return p->GetCurrentValueName(b); });
    VARIANT value;
    VariantInit(&value);
    row.valueResult = p->GetCurrentValueData(objectID, &value);
    if (SUCCEEDED(row.valueResult))
        row.value.Attach(value);
    else
        VariantClear(&value);

    // The order matters: the lists need the value just read, and the formatted text is a fallback
    // for when no choice gave a name.
    askValueLists(p, objectID, row);
    if (row.valueText.empty()) row.valueText = zhost::paletteValueText(row, formats);

    CComPtr<IAcPiPropertyDisplay> display;
    if (SUCCEEDED(p->QueryInterface(IID_IAcPiPropertyDisplay, reinterpret_cast<void**>(&display)))) {
        _variant_t dispid(-1L);
        row.controlProgId =
            askText([&](BSTR* b) { return display->GetCustomPropertyCtrl(dispid, GetThreadLocale(), b); });
    }
    CComPtr<IDynamicDialogProperty> dialog;
    // Only the presence of the interface is noted here; openDialog asks for it again when the
    // dialog is wanted.
    row.hasDialog =
        SUCCEEDED(p->QueryInterface(IID_IDynamicDialogProperty, reinterpret_cast<void**>(&dialog)));
    return row;
}

}  // namespace

// ---------------------------------------------------------------------- rows

HostPaletteRow::HostPaletteRow() = default;
HostPaletteRow::~HostPaletteRow() = default;
HostPaletteRow::HostPaletteRow(const HostPaletteRow&) = default;
HostPaletteRow& HostPaletteRow::operator=(const HostPaletteRow&) = default;

// ---------------------------------------------------------------------- sink

CHostPaletteSink::CHostPaletteSink() = default;
CHostPaletteSink::~CHostPaletteSink() = default;

STDMETHODIMP CHostPaletteSink::OnChanged(IDynamicProperty* pDynamicProperty)
{
    // Each notification is kept in order, so a property that changes twice appears twice.
    m_changes.push_back(pDynamicProperty);
    return S_OK;
}

STDMETHODIMP CHostPaletteSink::GetCurrentSelectionSet(VARIANT* pSelection)
{
    if (!pSelection) return E_POINTER;
    if (m_failSelection) return E_FAIL;
    // An empty selection gives an array with no elements and succeeds. The variant is written only
    // once the array is complete, so a failure above leaves the caller's variant untouched.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I8, 0, (ULONG)m_selection.size());
    if (!psa) return E_OUTOFMEMORY;
    for (size_t i = 0; i < m_selection.size(); ++i) {
        LONG index = (LONG)i;
        LONGLONG number = m_selection[i].asOldId();
        SafeArrayPutElement(psa, &index, &number);
    }
    // VariantInit overwrites without freeing, so what the caller's variant held before is not
    // released. The array then belongs to the caller, who frees it with VariantClear.
    VariantInit(pSelection);
    pSelection->vt = VT_ARRAY | VT_I8;
    pSelection->parray = psa;
    return S_OK;
}

// ------------------------------------------------------------------- palette

CHostPalette::CHostPalette() : m_pSink(nullptr)
{
    // The new object has no references yet, and this takes the palette's own. Later code tests
    // m_pSink, since without a sink the palette still shows rows but connects nothing.
    if (SUCCEEDED(CComObject<CHostPaletteSink>::CreateInstance(&m_pSink))) m_pSink->AddRef();
}

CHostPalette::~CHostPalette()
{
    // Properties are told to disconnect while the sink still exists, and only then is it released.
    disconnectAll();
    if (m_pSink) m_pSink->Release();
}

void CHostPalette::disconnectAll()
{
    std::vector<IDynamicProperty*> connected;
    // The list is emptied first, so a property that calls back from Disconnect or Release does not
    // disturb the loop. Each entry has one successful Connect and one AddRef to undo.
    connected.swap(m_connected);
    for (IDynamicProperty* p : connected) {
        p->Disconnect();
        p->Release();
    }
}

std::vector<HostPaletteRow> CHostPalette::inspect(AcDbObjectId id)
{
    // Connections belong to the object inspected last, so those of the previous one go before the
    // new ones are made.
    disconnectAll();
    std::vector<HostPaletteRow> rows;
    // Lengths and angles are shown in the formats of the object's drawing.
    const zhost::PaletteFormats formats = zhost::paletteFormatsOf(id.database());
    for (auto& entry : enabledProperties(id)) {
        IDynamicProperty* p = entry.second;
        // Connected before it is asked, so a change it reports while answering reaches the sink. A
        // property that refuses the connection still gets its row.
        if (m_pSink && SUCCEEDED(p->Connect(m_pSink))) {
            p->AddRef();
            m_connected.push_back(p);
        }
        rows.push_back(askProperty(entry.first, p, objectNumber(id), formats));
    }
    return rows;
}

// The first enabled property with this display name, searched from the root class down, so a base
// class's property wins over a derived one's of the same name. A null name is taken as empty.
// pReadOnly must not be null and is written only when a property is found.
IDynamicProperty* CHostPalette::find(AcDbObjectId id, const wchar_t* name, BOOL* pReadOnly)
{
    for (auto& entry : enabledProperties(id)) {
        IDynamicProperty* p = entry.second;
        if (askText([&](BSTR* b) { return p->GetDisplayName(b); }) != (name ? name : L"")) continue;
        *pReadOnly = TRUE;
        // A failed call may have changed the flag, so it is set again.
        if (FAILED(p->IsPropertyReadOnly(pReadOnly))) *pReadOnly = TRUE;
        // The palette shows the row, so the property is connected to its sink.
        bool connected = false;
        for (IDynamicProperty* c : m_connected) connected = connected || c == p;
        // Connecting only once keeps one Disconnect for each Connect in disconnectAll.
        if (!connected && m_pSink && SUCCEEDED(p->Connect(m_pSink))) {
            p->AddRef();
            m_connected.push_back(p);
        }
        // The palette's own reference keeps it alive when it was connected.
        return p;
    }
    return nullptr;
}

// E_INVALIDARG when no enabled property has the name, E_ACCESSDENIED when it is read-only or
// cannot say; otherwise the property's own result. The value is passed on as given, with no
// conversion to the property's type.
HRESULT CHostPalette::setValue(AcDbObjectId id, const wchar_t* name, const VARIANT& value)
{
    BOOL readOnly = TRUE;
    CComPtr<IDynamicProperty> p = find(id, name, &readOnly);
    if (!p) return E_INVALIDARG;
    if (readOnly) return E_ACCESSDENIED;
    return p->SetCurrentValueData(objectNumber(id), value);
}

// Read-only properties are not refused here, unlike in setValue. FALSE means either that there was
// no dialog to run or that the dialog itself returned it.
BOOL CHostPalette::openDialog(AcDbObjectId id, const wchar_t* name)
{
    BOOL readOnly = TRUE;
    CComPtr<IDynamicProperty> p = find(id, name, &readOnly);
    CComPtr<IDynamicDialogProperty> dialog;
    if (!p || FAILED(p.QueryInterface(IID_IDynamicDialogProperty, &dialog))) return FALSE;
    OPMDIALOGPROC proc = nullptr;
    if (FAILED(dialog->GetCustomDialogProc(&proc)) || !proc) return FALSE;
    // The dialog procedure takes no arguments, so the sink's selection is how it can learn the
    // object. An empty selection is lent this one object for the length of the call and emptied
    // again; one the caller set is left as it is.
    bool ownSelection = m_pSink && m_pSink->selection().empty();
    if (ownSelection) m_pSink->setSelection({id});
    BOOL result = proc();
    if (ownSelection) m_pSink->setSelection({});
    return result;
}

std::wstring CHostPalette::format(const std::vector<HostPaletteRow>& rows)
{
    // Each category once, in the order its first row comes, with its rows under it.
    std::vector<std::wstring> categories;
    // Rows in categories B, A, B give the headings B, A, with the first and third rows together
    // under B.
    for (const HostPaletteRow& row : rows) {
        const std::wstring name =
            row.categoryName.empty() ? zhost::paletteWord(zhost::kWordGeneral) : row.categoryName;
        if (std::find(categories.begin(), categories.end(), name) == categories.end())
            categories.push_back(name);
    }
    std::wstring out;
    for (const std::wstring& category : categories) {
        out += category + L'\n';
        for (const HostPaletteRow& row : rows) {
            // The same fallback name as in the first pass; if the two differed, rows without a
            // category would match no heading and be left out.
            if ((row.categoryName.empty() ? zhost::paletteWord(zhost::kWordGeneral) : row.categoryName) !=
                category)
                continue;
            out += L"    " + row.name + L" = " + row.valueText;
            if (row.hasDialog) out += std::wstring(L" ") + zhost::paletteWord(zhost::kWordDialog);
            if (row.readOnly) out += std::wstring(L" ") + zhost::paletteWord(zhost::kWordReadOnly);
            out += L'\n';
        }
    }
    return out;
}
