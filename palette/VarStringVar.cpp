/*
 * Tells the palette which control should show a row's value, by turning the row's kind into a
 * class id and that into the ProgID registered on the machine. Three kinds have a control of their
 * own; the icon, colour, full view and weight questions are declined with E_NOTIMPL.
 */
#include "VarStringVar.h"

#include "GeomVarDesc.h"

namespace {

// The control classes of the list kinds, installed on the machine by others; only named here.
const wchar_t kCtrlEnumFree[] = L"{24A366A6-B665-408E-A750-D30A248AD3A0}";
const wchar_t kCtrlEnumProject[] = L"{9DE8A99D-5DBE-49B0-B1C3-876E61B2D7D8}";
const wchar_t kCtrlObjectList[] = L"{2308568A-4AD5-48F2-9A35-C4604C723E26}";
const wchar_t kCtrlFallback[] = L"{E631D337-7F88-44C8-B63F-C9031292FB4E}";

const wchar_t* ControlOfKind(int nKind)
{
    switch (nKind) {
        case kVarKindEnumFree:
            return kCtrlEnumFree;
        case kVarKindEnumProject:
            return kCtrlEnumProject;
        case kVarKindObjectList:
            return kCtrlObjectList;
        default:
            return nullptr;
    }
}

// The ProgID registered for the class, as a new string; null when it is not registered.
HRESULT ProgIdOf(const wchar_t* szClsid, BSTR* pProgId)
{
    CLSID clsid;
    if (FAILED(CLSIDFromString(szClsid, &clsid))) return E_FAIL;
    LPOLESTR szProgId = nullptr;
    HRESULT hr = ProgIDFromCLSID(clsid, &szProgId);
    if (FAILED(hr)) return hr;
    *pProgId = SysAllocString(szProgId);
    // ProgIDFromCLSID hands over memory the caller must free, so this runs even when the copy
    // above failed.
    CoTaskMemFree(szProgId);
    return *pProgId != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

STDMETHODIMP CVarStringVar::GetCustomPropertyCtrl(VARIANT, LCID, BSTR* pProgId)
{
    if (m_pDesc == nullptr) return E_NOTIMPL;
    const wchar_t* szClsid = ControlOfKind(m_pDesc->nKind);
    // This test precedes the pointer check, so a kind without a control answers E_NOTIMPL even for
    // a null pProgId.
    if (szClsid == nullptr) return E_NOTIMPL;
    if (pProgId == nullptr) return E_POINTER;
    *pProgId = nullptr;
    HRESULT hr = ProgIdOf(szClsid, pProgId);
    if (hr == E_OUTOFMEMORY) return hr;
    // A class without a registered ProgID is replaced by the fallback, while lack of memory is
    // reported at once; if the fallback has none either, the palette gets E_NOTIMPL.
    if (FAILED(hr)) hr = ProgIdOf(kCtrlFallback, pProgId);
    if (hr == E_OUTOFMEMORY) return hr;
    return SUCCEEDED(hr) ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CVarStringVar::GetPropertyIcon(VARIANT, IUnknown**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVarStringVar::GetPropTextColor(VARIANT, OLE_COLOR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVarStringVar::IsFullView(VARIANT, VARIANT_BOOL*, DWORD*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVarStringVar::GetPropertyWeight(VARIANT, LONG*)
{
    return E_NOTIMPL;
}
