#pragma once

// The host's property palette, as far as tests and the stand-in host program
// need it: for a selected object it walks the dynamic properties registered
// for the object's class and the classes above it, asks each of them what the
// host's palette asks, and lists the answers. It also writes a value and opens
// a property's dialog as the palette does when the user edits a row.
//
// The palette's notification sink is a test double too: it reports the
// selection it was given and records the properties that told it of a change.

#include <string>
#include <vector>

#include "com/comutil.h"
#include "host/db.h"
#include "opm/opm.h"

// One row of the palette: a property enabled for the object, with its answers.
struct PLATFORM_API HostPaletteRow
{
    HostPaletteRow();
    ~HostPaletteRow();
    HostPaletteRow(const HostPaletteRow&);
    HostPaletteRow& operator=(const HostPaletteRow&);

    IDynamicProperty* pProperty = nullptr;  // borrowed; valid while it stays registered
    const AcRxClass* pClass = nullptr;      // the class it is registered for
    std::wstring name;                      // GetDisplayName ("" when it fails)
    std::wstring description;               // GetDescription
    bool readOnly = true;                   // IsPropertyReadOnly; read-only when it fails
    PROPCAT category = -1;                  // MapPropertyToCategory; -1 when it fails
    std::wstring categoryName;              // GetCategoryName of that category
    VARTYPE valueType = VT_EMPTY;           // GetCurrentValueType
    std::wstring valueName;                 // GetCurrentValueName ("" when not implemented)
    HRESULT valueResult = E_FAIL;           // GetCurrentValueData's answer
    _variant_t value;                       // and its value
    // The value as the palette shows it: the list entry whose data is the
    // value, else the value formatted by its declared type in the formats of
    // the object's drawing (lengths, "ACAD_ANGLE" angles, "ACAD_NOUNITS"
    // numbers, "ACAD_LWEIGHT" lineweights), else as text; empty when the value
    // cannot be had.
    std::wstring valueText;
    std::vector<std::wstring> choices;  // the list entries (either kind of list)
    std::wstring controlProgId;         // IAcPiPropertyDisplay::GetCustomPropertyCtrl; empty without one
    bool hasDialog = false;             // answers IDynamicDialogProperty
};

class PLATFORM_API CHostPaletteSink : public CComObjectRootEx<CComSingleThreadModel>,
                                      public IDynamicPropertyNotify
{
public:
    BEGIN_COM_MAP(CHostPaletteSink)
    COM_INTERFACE_ENTRY(IDynamicPropertyNotify)
    END_COM_MAP()

    CHostPaletteSink();
    ~CHostPaletteSink();

    STDMETHOD(OnChanged)(IDynamicProperty* pDynamicProperty) override;
    // E_POINTER for null; E_FAIL while failSelection is set.
    STDMETHOD(GetCurrentSelectionSet)(VARIANT* pSelection) override;

    void setSelection(const std::vector<AcDbObjectId>& ids) { m_selection = ids; }
    const std::vector<AcDbObjectId>& selection() const { return m_selection; }
    void failSelection(bool fail) { m_failSelection = fail; }
    // Every property that reported a change, in order; no reference is held.
    const std::vector<IDynamicProperty*>& changes() const { return m_changes; }
    void clearChanges() { m_changes.clear(); }

private:
    std::vector<AcDbObjectId> m_selection;
    std::vector<IDynamicProperty*> m_changes;
    bool m_failSelection = false;
};

class PLATFORM_API CHostPalette
{
public:
    CHostPalette();
    ~CHostPalette();  // disconnects what it connected

    // Selects the object and lists its enabled properties: the properties of
    // the root class first, those of the object's own class last, each class's
    // in the order of registration. Each listed property is connected to the
    // palette's sink until the next inspect. An object that does not open has
    // no rows.
    std::vector<HostPaletteRow> inspect(AcDbObjectId id);

    // The user types a value into the row of that display name: the enabled
    // property of that name gets SetCurrentValueData with the object.
    // E_INVALIDARG when there is no such row, E_ACCESSDENIED when it is
    // read-only; otherwise the property's answer.
    HRESULT setValue(AcDbObjectId id, const wchar_t* name, const VARIANT& value);
    // The user opens the dialog of that row: the property's dialog procedure
    // runs with the current selection (the object, unless the sink's selection
    // was set). FALSE when there is no such row or it has no dialog.
    BOOL openDialog(AcDbObjectId id, const wchar_t* name);

    CHostPaletteSink* sink() const { return m_pSink; }

    // The rows as the palette shows them: each category once, in the order of
    // its first row, on a line of its own with its rows under it, one
    // "    Name = value" line each, " (dialog)" after the values edited in a
    // dialog and " (read-only)" after read-only values, in the language of
    // the thread's locale.
    static std::wstring format(const std::vector<HostPaletteRow>& rows);

private:
    CHostPalette(const CHostPalette&) = delete;
    CHostPalette& operator=(const CHostPalette&) = delete;
    IDynamicProperty* find(AcDbObjectId id, const wchar_t* name, BOOL* pReadOnly);
    void disconnectAll();

    CComObject<CHostPaletteSink>* m_pSink;
    std::vector<IDynamicProperty*> m_connected;  // each with one reference
};

namespace HostPalette {

// Whether the database class carries the palette's protocol factory (it does
// from the start); tests take it away to see callers without a palette.
PLATFORM_API void setFactoryInstalled(bool installed);
PLATFORM_API OPMPropertyExtensionFactory* factory();
// Removes every property from every class's manager (tests' clean slate).
PLATFORM_API void clearAllProperties();
// The properties registered for exactly this class, in order (no references).
PLATFORM_API std::vector<IDynamicProperty*> propertiesOf(const AcRxClass* pClass);
// The n-th AddProperty or RemoveProperty from now, of any manager, answers hr
// and changes nothing (1: the next call); 0 turns it off.
PLATFORM_API void failManagerCallAt(int n, HRESULT hr = E_FAIL);

}  // namespace HostPalette
