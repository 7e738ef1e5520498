// The palette's per-class property managers, the protocol that reaches them
// and the factory the database class carries.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/db.h"
#include "opm/palette.h"

namespace {

// The class registered under the name, registered now when it is not yet.
AcRxClass* classNamed(const ACHAR* name)
{
    // The cast yields null both for a name the dictionary lacks and for an entry that is not a
    // class, and either way the next line registers one directly under AcRxObject.
    AcRxClass* p = AcRxClass::cast(acrxClassDictionary()->at(name));
    return p ? p : newAcRxClass(name, L"AcRxObject");
}

// Shared by the managers of all classes, so the count runs over their calls together, not per
// manager.
int g_failManagerAt = 0;  // calls left before the one that fails; 0: none fails
HRESULT g_failManagerHr = E_FAIL;

// Counts one AddProperty or RemoveProperty against the failure hook.
bool managerCallFails()
{
    // With the count at 2, the first call lowers it to 1 and passes, the second lowers it to 0 and
    // fails. After that the left test is false and calls pass again until failManagerCallAt sets a
    // new count.
    return g_failManagerAt > 0 && --g_failManagerAt == 0;
}

// The list of properties registered for one class, in the order they were added. It is only made
// through CComObject in OPMPropertyExtension's constructor, which is what lets the hooks below
// cast an IPropertyManager back to this type.
class CPropertyManager : public CComObjectRootEx<CComSingleThreadModel>, public IPropertyManager
{
public:
    BEGIN_COM_MAP(CPropertyManager)
    COM_INTERFACE_ENTRY(IPropertyManager)
    END_COM_MAP()

    ~CPropertyManager() { clear(); }

    STDMETHOD(AddProperty)(IDynamicProperty* pProp) override
    {
        if (!pProp) return E_POINTER;
        // The null check comes first, so a call with a null pointer does not use up the hook's
        // count; a duplicate or unknown property does.
        if (managerCallFails()) return g_failManagerHr;
        // A property added twice stays in the list once and gains no second reference, so a single
        // RemoveProperty undoes both calls.
        for (IDynamicProperty* p : m_props)
            if (p == pProp) return S_FALSE;
        m_props.push_back(pProp);
        pProp->AddRef();
        return S_OK;
    }
    STDMETHOD(RemoveProperty)(IDynamicProperty* pProp) override
    {
        if (!pProp) return E_POINTER;
        if (managerCallFails()) return g_failManagerHr;
        for (size_t i = 0; i < m_props.size(); ++i) {
            if (m_props[i] == pProp) {
                // Taken out of the list before the release, which may destroy the property or call
                // back into this manager; by then the list no longer names it.
                m_props.erase(m_props.begin() + (long)i);
                pProp->Release();
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }
    // Valid indexes run from 0 to the count less one. The property comes back with a reference the
    // caller must release, and on a bad index the answer is null.
    STDMETHOD(GetDynamicProperty)(LONG index, IDynamicProperty** pProp) override
    {
        if (!pProp) return E_POINTER;
        *pProp = nullptr;
        if (index < 0 || (size_t)index >= m_props.size()) return E_INVALIDARG;
        *pProp = m_props[(size_t)index];
        (*pProp)->AddRef();
        return S_OK;
    }
    STDMETHOD(GetDynamicPropertyByName)(BSTR name, IDynamicProperty** pProp) override
    {
        if (!pProp) return E_POINTER;
        *pProp = nullptr;
        // A null BSTR counts as an empty string, so a null name looks for a property whose display
        // name is empty. Lengths come from SysStringLen, so embedded zero characters take part in
        // the comparison.
        std::wstring wanted = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
        for (IDynamicProperty* p : m_props) {
            BSTR display = nullptr;
            // A property that fails to give its name, or gives a null one, is passed over and
            // never matches, not even an empty name.
            bool same = SUCCEEDED(p->GetDisplayName(&display)) && display &&
                        wanted == std::wstring(display, SysStringLen(display));
            // Freed on each turn, match or not; SysFreeString accepts the null left by a failed
            // call.
            SysFreeString(display);
            if (same) {
                *pProp = p;
                p->AddRef();
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }
    STDMETHOD(GetDynamicPropertyCount)(LONG* count) override
    {
        if (!count) return E_POINTER;
        *count = (LONG)m_props.size();
        return S_OK;
    }

    // The pointers are borrowed: the list holds the references, and a caller that keeps one past a
    // change to the list needs its own.
    const std::vector<IDynamicProperty*>& properties() const { return m_props; }
    // A property added by such a callback goes into the fresh m_props and is still there when this
    // returns.
    void clear()
    {
        // Released after the list is empty: a property's release may call back.
        std::vector<IDynamicProperty*> props;
        props.swap(m_props);
        for (IDynamicProperty* p : props) p->Release();
    }

private:
    std::vector<IDynamicProperty*> m_props;  // one reference each
};

struct PaletteState
{
    OPMPropertyExtensionFactory factory;
    bool installed = false;
};

// Null before any constructor runs, so state() can be called from another file's static
// initialisation without depending on the order of the two.
PaletteState* g_pState = nullptr;

PaletteState& state()
{
    if (!g_pState) g_pState = new PaletteState;
    return *g_pState;
}

// The host carries the factory from the start; the managers and the
// properties they still hold are released when the process ends.
struct PaletteInstaller
{
    PaletteInstaller() { HostPalette::setFactoryInstalled(true); }
    ~PaletteInstaller()
    {
        delete g_pState;
        // Reset so that a later call to state() builds a new object instead of reaching the
        // deleted one.
        g_pState = nullptr;
    }
} g_paletteInstaller;

}  // namespace

// Run-time class members; the class is registered on first use.
#define ZOPM_RX_DEFINE_MEMBERS(CLASS)                                                                       \
    AcRxClass* CLASS::desc()                                                                                \
    {                                                                                                       \
        static AcRxClass* s_pDesc = classNamed(L"" #CLASS);                                                 \
        return s_pDesc;                                                                                     \
    }                                                                                                       \
    AcRxClass* CLASS::isA() const                                                                           \
    {                                                                                                       \
        return CLASS::desc();                                                                               \
    }                                                                                                       \
    CLASS* CLASS::cast(const AcRxObject* p)                                                                 \
    {                                                                                                       \
        return p && p->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(const_cast<AcRxObject*>(p)) : nullptr; \
    }

// ------------------------------------------------------- the class protocol

ZOPM_RX_DEFINE_MEMBERS(OPMPropertyExtension)

OPMPropertyExtension::OPMPropertyExtension() : m_pManager(nullptr)
{
    // CreateInstance hands back an object with no references, so the AddRef makes the one this
    // protocol owns. If creation fails the manager stays null, and users of GetPropertyManager
    // have to allow for that.
    CComObject<CPropertyManager>* p = nullptr;
    if (SUCCEEDED(CComObject<CPropertyManager>::CreateInstance(&p))) {
        p->AddRef();
        m_pManager = p;
    }
}

OPMPropertyExtension::~OPMPropertyExtension()
{
    if (m_pManager) m_pManager->Release();
}

// The caller gets a reference of its own and must release it, as clearAllProperties and
// propertiesOf do.
IPropertyManager* OPMPropertyExtension::GetPropertyManager()
{
    if (m_pManager) m_pManager->AddRef();
    return m_pManager;
}

// ------------------------------------------------------------- the factory

struct OPMPropertyExtensionFactory::Impl
{
    // Keyed by the class's address. The map owns the protocols, so the raw pointers handed out
    // stay good until the factory is destroyed, however many classes are added later.
    std::map<const AcRxClass*, std::unique_ptr<OPMPropertyExtension>> protocols;
};

ZOPM_RX_DEFINE_MEMBERS(OPMPropertyExtensionFactory)

OPMPropertyExtensionFactory::OPMPropertyExtensionFactory() : mpImpl(new Impl) {}

OPMPropertyExtensionFactory::~OPMPropertyExtensionFactory()
{
    delete mpImpl;
}

OPMPropertyExtension* OPMPropertyExtensionFactory::CreateOPMObjectProtocol(AcRxClass* pClass, LONG /*lFlags*/)
{
    if (!pClass) return nullptr;
    // Indexing inserts an empty slot for a class not seen before, which the next line fills; later
    // calls for that class return the same protocol and so the same manager.
    std::unique_ptr<OPMPropertyExtension>& slot = mpImpl->protocols[pClass];
    if (!slot) slot.reset(new OPMPropertyExtension);
    return slot.get();
}

// Only looks, never creates: a class nobody asked CreateOPMObjectProtocol for gives null. So does
// a null class, since none is ever stored under that key.
OPMPropertyExtension* OPMPropertyExtensionFactory::GetOPMObjectProtocol(const AcRxClass* pClass) const
{
    auto it = mpImpl->protocols.find(pClass);
    return it == mpImpl->protocols.end() ? nullptr : it->second.get();
}

// ------------------------------------------------------------------- hooks

void HostPalette::setFactoryInstalled(bool installed)
{
    PaletteState& s = state();
    // Asking for the state already in force does nothing, so the factory is not added or removed
    // twice in a row.
    if (installed == s.installed) return;
    if (installed)
        AcDbDatabase::desc()->addX(OPMPropertyExtensionFactory::desc(), &s.factory);
    else
        AcDbDatabase::desc()->delX(OPMPropertyExtensionFactory::desc());
    s.installed = installed;
}

OPMPropertyExtensionFactory* HostPalette::factory()
{
    return &state().factory;
}

// Empties the managers but keeps them and their protocols, so pointers to either that callers hold
// stay valid.
void HostPalette::clearAllProperties()
{
    for (auto& entry : state().factory.impl()->protocols) {
        IPropertyManager* pManager = entry.second->GetPropertyManager();
        if (!pManager) continue;
        static_cast<CComObject<CPropertyManager>*>(pManager)->clear();
        pManager->Release();
    }
}

// The vector is a copy, so the manager's list may change while the caller walks it, but its
// pointers carry no references. A caller that runs property code in between must take its own
// first, as enabledProperties does.
std::vector<IDynamicProperty*> HostPalette::propertiesOf(const AcRxClass* pClass)
{
    OPMPropertyExtension* pProtocol = state().factory.GetOPMObjectProtocol(pClass);
    IPropertyManager* pManager = pProtocol ? pProtocol->GetPropertyManager() : nullptr;
    if (!pManager) return {};
    std::vector<IDynamicProperty*> props = static_cast<CComObject<CPropertyManager>*>(pManager)->properties();
    pManager->Release();
    return props;
}

// The nth AddProperty or RemoveProperty from now, on whichever manager, returns hr; zero or a
// negative n turns the hook off.
void HostPalette::failManagerCallAt(int n, HRESULT hr)
{
    g_failManagerAt = n > 0 ? n : 0;
    g_failManagerHr = hr;
}
