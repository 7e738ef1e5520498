#include "VarDialogVar.h"

#include "GeomVarDesc.h"
#include "VrexDocLock.h"
#include "host/services.h"

VARDIALOGHOOK CVarDialogVar::m_pfnctDamperForFittingDialog = nullptr;
VARDIALOGHOOK CVarDialogVar::m_pfnctSteelForHangerDialog = nullptr;
VARDIALOGHOOK CVarDialogVar::m_pfnctRadiusVanesForFittingDialog = nullptr;
VARDIALOGHOOK CVarDialogVar::m_pfnctVisibilityForFitting = nullptr;

namespace {

CVarDialogVar* s_pCurrent = nullptr;

VARDIALOGHOOK HookOf(int nDialog)
{
    switch (nDialog) {
        case 1:
            return CVarDialogVar::m_pfnctDamperForFittingDialog;
        case 2:
            return CVarDialogVar::m_pfnctSteelForHangerDialog;
        case 3:
            return CVarDialogVar::m_pfnctRadiusVanesForFittingDialog;
        case 4:
            return CVarDialogVar::m_pfnctVisibilityForFitting;
        default:
            return nullptr;
    }
}

// A VARIANT cleared when it goes.
struct CHeldVariant
{
    CHeldVariant() { VariantInit(&v); }
    ~CHeldVariant() { VariantClear(&v); }
    CHeldVariant(const CHeldVariant&) = delete;
    CHeldVariant& operator=(const CHeldVariant&) = delete;
    VARIANT v;
};

// The palette's selection as id numbers, in the array's order. False when there is no sink, the
// query fails or its answer is not a one-dimensional array of 8-byte integers.
bool SelectionOf(IDynamicPropertyNotify* pSink, AcMemArray<ULONGLONG>& aIds)
{
    if (pSink == nullptr) return false;
    CHeldVariant selection;
    if (FAILED(pSink->GetCurrentSelectionSet(&selection.v))) return false;
    const VARTYPE vt = selection.v.vt;
    SAFEARRAY* psa = vt == (VT_ARRAY | VT_I8) || vt == (VT_ARRAY | VT_UI8) ? selection.v.parray : nullptr;
    if (psa == nullptr || SafeArrayGetDim(psa) != 1 || psa->cbElements != sizeof(LONGLONG)) return false;
    LONG nLower = 0, nUpper = -1;
    if (FAILED(SafeArrayGetLBound(psa, 1, &nLower)) || FAILED(SafeArrayGetUBound(psa, 1, &nUpper)))
        return false;
    for (long long i = nLower; i <= nUpper; ++i) {
        LONG nIndex = LONG(i);
        LONGLONG nId = 0;
        if (FAILED(SafeArrayGetElement(psa, &nIndex, &nId))) return false;
        aIds.append(ULONGLONG(nId));
    }
    return true;
}

BOOL RunDialog()
{
    if (s_pCurrent == nullptr) return FALSE;
    // Held while the dialog runs: the outside application may let the palette go meanwhile.
    CComPtr<IDynamicProperty> pHold(s_pCurrent);
    CVarDialogVar* pProperty = s_pCurrent;
    tagVARDESCRIPTION* pDesc = pProperty->GetRow();
    if (pDesc == nullptr || pDesc->pData == nullptr) return FALSE;
    const VARDIALOGHOOK pfnHook = HookOf(static_cast<const int*>(pDesc->pData)[0]);
    if (pfnHook == nullptr) return FALSE;
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    AcDbDatabase* pDb = pServices != nullptr ? pServices->workingDatabase() : nullptr;
    if (pDb == nullptr) return FALSE;

    CVrexDocLock lock(pDb, AcDb::kForWrite);
    if (lock.lockStatus() != Acad::eOk) return FALSE;
    AcMemArray<ULONGLONG> aIds;
    if (!SelectionOf(pProperty->GetSink(), aIds) || aIds.isEmpty()) return FALSE;

    wchar_t szText[CVarDialogVar::kTextLength] = {};
    if (pfnHook(pDesc, aIds, szText, CVarDialogVar::kTextLength) == 0) return FALSE;
    // The hook may fill the whole buffer: the text ends at its last character at the latest.
    szText[CVarDialogVar::kTextLength - 1] = L'\0';
    CHeldVariant value;
    value.v.bstrVal = SysAllocString(szText);
    if (value.v.bstrVal == nullptr) return FALSE;
    value.v.vt = VT_BSTR;
    // Each object is written as the palette writes it; a refused write does not stop the others.
    for (int i = 0; i < aIds.length(); ++i) pProperty->SetCurrentValueData(LONG_PTR(aIds[i]), value.v);
    return TRUE;
}

}  // namespace

CVarDialogVar::~CVarDialogVar()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

STDMETHODIMP CVarDialogVar::GetCustomDialogProc(OPMDIALOGPROC* pDialogProc)
{
    if (pDialogProc == nullptr) return E_POINTER;
    s_pCurrent = this;
    *pDialogProc = &CVarDialogVar::DialogProc;
    return S_OK;
}

STDMETHODIMP CVarDialogVar::GetMacroName(BSTR*)
{
    return E_NOTIMPL;
}

CVarDialogVar* CVarDialogVar::GetCurrent()
{
    return s_pCurrent;
}

BOOL CVarDialogVar::DialogProc()
{
    try {
        return RunDialog();
    } catch (...) {
        // Nothing the outside application's dialog or callback raises reaches the palette.
        return FALSE;
    }
}
