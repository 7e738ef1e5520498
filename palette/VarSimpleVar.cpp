/*
 * Answers the palette for the one row and object type set by Bind: names, category, value type and
 * access come from the row, values from the object. Reading opens the object by id and asks it
 * through CVarEntityCall; writing goes through the request callback, and after a nonzero answer
 * the connected sink is told. Until Bind supplies a row, the calls that need one refuse with
 * E_FAIL. Table texts come through LoadText, whose S_FALSE lets each caller choose its own
 * fallback.
 */
#include "VarSimpleVar.h"

#include <new>

#include "GeomVarDesc.h"
#include "VarEntityCall.h"
#include "ZoltEntityArx.h"
#include "ZoltVariableArx.h"
#include "windows.h"

namespace {

// The value type and value name of each value kind 1 to 16 (index 0 unused). The list kinds
// show a list only in full-application mode; that is decided at the call.
struct tagKINDROW
{
    VARTYPE vt;
    const wchar_t* szValueName;  // null: not implemented
};
// Indexed directly by the row's kind, so the order of the entries matters, and a new kind needs
// both an entry here and a higher kLastKind. Kind 6, for example, answers VT_USERDEFINED with the
// value name ACAD_ANGLE.
const tagKINDROW kKinds[] = {
    {VT_EMPTY, nullptr},                // 0 unused
    {VT_BSTR, nullptr},                 // 1 integer
    {VT_BSTR, nullptr},                 // 2 text
    {VT_BSTR, nullptr},                 // 3 fixed list
    {VT_USERDEFINED, L"ACAD_NOUNITS"},  // 4 measured number
    {VT_R8, nullptr},                   // 5 length
    {VT_USERDEFINED, L"ACAD_ANGLE"},    // 6 angle
    {VT_R8, nullptr},                   // 7 length from a number list
    {VT_USERDEFINED, L"ACAD_ANGLE"},    // 8 angle from a number list
    {VT_BSTR, nullptr},                 // 9 date and time
    {VT_BSTR, nullptr},                 // 10 file name
    {VT_BSTR, nullptr},                 // 11 list with free text
    {VT_BSTR, nullptr},                 // 12 project list
    {VT_USERDEFINED, nullptr},          // 13 per-object list
    {VT_BSTR, nullptr},                 // 14 section size
    {VT_USERDEFINED, nullptr},          // 15 dialog
    {VT_USERDEFINED, L"ACAD_LWEIGHT"},  // 16 lineweight
};
const int kLastKind = 16;

bool IsListKind(int nKind)
{
    return nKind == kVarKindEnum || nKind == kVarKindEnumFree || nKind == kVarKindEnumProject;
}

}  // namespace

CVarSimpleVar::CVarSimpleVar() : m_pDesc(nullptr), m_nType(_OBJECTTYPE(0)), m_pSink(nullptr) {}

CVarSimpleVar::~CVarSimpleVar()
{
    if (m_pSink != nullptr) m_pSink->Release();
}

void CVarSimpleVar::Bind(tagVARDESCRIPTION* pDesc, _OBJECTTYPE nType)
{
    m_pDesc = pDesc;
    m_nType = nType;
}

// SysAllocString answers null for a null text, which would be mistaken for lack of memory, so the
// empty string stands in for it.
HRESULT CVarSimpleVar::NewString(const wchar_t* szText, BSTR* pText)
{
    *pText = SysAllocString(szText != nullptr ? szText : L"");
    return *pText != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CVarSimpleVar::LoadText(UINT nId, BSTR* pText)
{
    *pText = nullptr;
    const wchar_t* szText = nullptr;
    // A zero buffer size gives the table's own text, of any length, without a terminator.
    const int nLength =
        LoadStringW(CZoltgeomArx::GetArx()->m_hInstance, nId, reinterpret_cast<LPWSTR>(&szText), 0);
    // S_FALSE passes the SUCCEEDED test, so callers must compare with it before treating the text
    // as present.
    if (nLength <= 0 || szText == nullptr) return S_FALSE;
    *pText = SysAllocStringLen(szText, UINT(nLength));
    return *pText != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CVarSimpleVar::GetGUID(GUID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVarSimpleVar::GetDisplayName(BSTR* pBstrName)
{
    if (pBstrName == nullptr) return E_POINTER;
    if (m_pDesc == nullptr) return E_FAIL;
    if (m_pDesc->nDisplayId == 0) return NewString(m_pDesc->lpszName, pBstrName);
    // A text missing from the tables shows as an empty name.
    const HRESULT hr = LoadText(m_pDesc->nDisplayId, pBstrName);
    if (hr == S_FALSE) return NewString(L"", pBstrName);
    return hr;
}

STDMETHODIMP CVarSimpleVar::IsPropertyEnabled(LONG_PTR objectID, BOOL* pbEnabled)
{
    if (pbEnabled == nullptr) return E_POINTER;
    if (m_pDesc == nullptr) return E_FAIL;
    *pbEnabled = FALSE;
    // The answer is already FALSE, so an object that does not open, or an exception turned into a
    // result code, leaves the property disabled.
    return VarGuarded([&]() -> HRESULT {
        CVarOpenEntity ent(objectID);
        if (ent.get() == nullptr) return S_OK;
        const _OBJECTTYPE nType = CVarEntityCall::GetType(ent.get());
        // Type 0 is GetType's answer for an object it does not know, so it must not match a
        // property whose own type is still 0.
        if (nType != 0 && nType == m_nType)
            *pbEnabled = CVarEntityCall::IsDisplayPropExist(ent.get(), m_pDesc) != 0;
        return S_OK;
    });
}

// Without the callback no write could succeed, so the property is then read-only whatever the
// row's access says.
STDMETHODIMP CVarSimpleVar::IsPropertyReadOnly(BOOL* pbReadonly)
{
    if (m_pDesc == nullptr) return E_FAIL;
    if (pbReadonly == nullptr) return E_POINTER;
    *pbReadonly =
        CZoltVariableArx::GetArx()->m_pfnRequest == nullptr || m_pDesc->nAccess == kVarAccessReadOnly;
    return S_OK;
}

STDMETHODIMP CVarSimpleVar::GetDescription(BSTR* pBstrName)
{
    if (pBstrName == nullptr) return E_POINTER;
    if (m_pDesc == nullptr) return E_FAIL;
    if (m_pDesc->nDescriptionId != 0) {
        const HRESULT hr = LoadText(m_pDesc->nDescriptionId, pBstrName);
        // A new string or lack of memory is final; only a text missing from the tables falls
        // through to the row's name, unlike GetDisplayName, which then shows an empty name.
        if (hr != S_FALSE) return hr;
    }
    return NewString(m_pDesc->lpszName, pBstrName);
}

STDMETHODIMP CVarSimpleVar::GetCurrentValueName(BSTR* pBstrName)
{
    if (pBstrName == nullptr) return E_POINTER;
    if (m_pDesc == nullptr) return E_FAIL;
    if (m_pDesc->nKind < 1 || m_pDesc->nKind > kLastKind || kKinds[m_pDesc->nKind].szValueName == nullptr)
        return E_NOTIMPL;
    return NewString(kKinds[m_pDesc->nKind].szValueName, pBstrName);
}

STDMETHODIMP CVarSimpleVar::GetCurrentValueType(VARTYPE* pVarType)
{
    if (pVarType == nullptr) return E_POINTER;
    if (m_pDesc == nullptr) return E_FAIL;
    const int nKind = m_pDesc->nKind;
    // The list kinds bypass the table because their type depends on g_bArx, read anew at each
    // call. Of the rest, kind 5 answers VT_R8 and an out-of-range kind such as 17 answers
    // VT_EMPTY, still with S_OK.
    if (IsListKind(nKind))
        *pVarType = CZoltEntityArx::g_bArx != 0 ? VARTYPE(VT_USERDEFINED) : VARTYPE(VT_BSTR);
    else
        *pVarType = nKind >= 1 && nKind <= kLastKind ? kKinds[nKind].vt : VARTYPE(VT_EMPTY);
    return S_OK;
}

STDMETHODIMP CVarSimpleVar::GetCurrentValueData(LONG_PTR objectID, VARIANT* pvarData)
{
    if (pvarData == nullptr) return E_POINTER;
    if (m_pDesc == nullptr) return E_FAIL;
    return VarGuarded([&]() -> HRESULT {
        CVarOpenEntity ent(objectID);
        if (ent.get() == nullptr) return E_FAIL;
        const int nCategory = m_pDesc->pCategory != nullptr ? m_pDesc->pCategory->nCategory : 0;
        const CVarEntityCall::DisplayValue nWhich = nCategory == kCategoryTap ? CVarEntityCall::kTapValue
                                                    : nCategory == kCategoryElevation
                                                        ? CVarEntityCall::kElevValue
                                                        : CVarEntityCall::kPropValue;
        _variant_t value;
        if (CVarEntityCall::GetDisplayValue(ent.get(), nWhich, m_pDesc, value) == 0) return E_FAIL;
        // VariantCopy frees what pvarData held and makes its own copy, so pvarData must come in
        // initialised, and value can free its contents on leaving.
        return VariantCopy(pvarData, &value);
    });
}

STDMETHODIMP CVarSimpleVar::SetCurrentValueData(LONG_PTR objectID, const VARIANT varData)
{
    ARXREQUESTPROC pfnRequest = CZoltVariableArx::GetArx()->m_pfnRequest;
    if (pfnRequest == nullptr || m_pDesc == nullptr) return E_FAIL;
    AcDbObjectId id;
    id.setFromOldId(Adesk::Int64(objectID));
    VARIANT value = varData;  // the caller's value, borrowed for the call
    tagARXPROPERTYDATA data = {&id, &value, m_pDesc};
    tagARXREQUEST request = {ARXREQ_SETPROPERTY, 0, &data};
    // The outside application's callback stays on its side of the call: nothing it throws reaches
    // the palette.
    int nAnswer = 0;
    try {
        nAnswer = pfnRequest(&request);
    } catch (...) {
        nAnswer = 0;
    }
    if (nAnswer == 0) return E_FAIL;
    // The sink hears of a change only after the callback reported success; a refused or throwing
    // write leaves it silent.
    if (m_pSink != nullptr) m_pSink->OnChanged(this);
    return S_OK;
}

STDMETHODIMP CVarSimpleVar::Connect(IDynamicPropertyNotify* pSink)
{
    if (pSink == nullptr) return E_POINTER;
    if (pSink == m_pSink) return S_OK;
    // The new reference is taken before the old one is given up, and m_pSink is switched before
    // Release, so anything that Release sets off already finds the new sink.
    pSink->AddRef();
    IDynamicPropertyNotify* pOld = m_pSink;
    m_pSink = pSink;
    if (pOld != nullptr) pOld->Release();
    return S_OK;
}

STDMETHODIMP CVarSimpleVar::Disconnect()
{
    // Clearing the member before Release means that a second Disconnect or the destructor cannot
    // release the same reference twice.
    IDynamicPropertyNotify* pOld = m_pSink;
    m_pSink = nullptr;
    if (pOld != nullptr) pOld->Release();
    return S_OK;
}

STDMETHODIMP CVarSimpleVar::MapPropertyToCategory(DISPID, PROPCAT* ppropcat)
{
    if (ppropcat == nullptr) return E_POINTER;
    if (m_pDesc == nullptr || m_pDesc->pCategory == nullptr) return E_FAIL;
    *ppropcat = m_pDesc->pCategory->nCategory;
    return S_OK;
}

STDMETHODIMP CVarSimpleVar::GetCategoryName(PROPCAT propcat, LCID, BSTR* pBstrName)
{
    if (pBstrName == nullptr) return E_POINTER;
    // The property can name only its own row's category, so a different category number is
    // refused.
    if (m_pDesc == nullptr || m_pDesc->pCategory == nullptr || propcat != m_pDesc->pCategory->nCategory)
        return E_FAIL;
    const HRESULT hr = LoadText(UINT(m_pDesc->pCategory->nNameId), pBstrName);
    if (hr == S_FALSE) return NewString(L"", pBstrName);
    return hr;
}
