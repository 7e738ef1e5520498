/*
 * Presents the variables of a custom entity to automation callers as property objects. NewArray
 * walks the geometry's two variable scopes, makes one object per variable and binds it to a copy
 * of the variable, its description row and the entity's id. The getters then answer from that copy
 * and row without opening the entity. Only put_Value goes back to the drawing, opening the entity
 * by its id for write, so a later get_Value on the same object still gives the old text.
 */
#include "VarCOMVar.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "GeomEntity.h"
#include "GeomMeasure.h"
#include "GeomVarDesc.h"
#include "GeomVarScope.h"
#include "VarEntityCall.h"
#include "VarSimpleVar.h"
#include "VrexEntity.h"
#include "ZoltgeomArx.h"

namespace {

const wchar_t kLocation[] = L"Location";
const wchar_t kNotFound[] = L"_NOT_FOUND";
const int kSizeScope = 1;
const int kIdentScope = 0;

// Only the location may be written by outside callers; the name compares with its case.
bool IsWritable(const tagVARDESCRIPTION* pDesc)
{
    // A variable without a row counts as read-only. A true result also proves that the row and its
    // name are not null, which put_Value relies on.
    return pDesc != nullptr && pDesc->nAccess != kVarAccessReadOnly && pDesc->lpszName != nullptr &&
           std::wcscmp(pDesc->lpszName, kLocation) == 0;
}

bool SameExponents(const tagMEASUREDESCRIPTION& a, const tagMEASUREDESCRIPTION& b)
{
    return a.cLength == b.cLength && a.cArea == b.cArea && a.cVolume == b.cVolume && a.cWeight == b.cWeight &&
           a.cTime == b.cTime && a.cMoney == b.cMoney;
}

// Null text becomes an empty string, so a null result can only mean that the allocation failed.
// The caller owns the string.
HRESULT NewText(const wchar_t* szText, BSTR* pText)
{
    *pText = SysAllocString(szText != nullptr ? szText : L"");
    return *pText != nullptr ? S_OK : E_OUTOFMEMORY;
}

struct ArrayDestroyer
{
    // Destroying the array clears its elements, which releases each property object already
    // stored.
    void operator()(SAFEARRAY* psa) const { SafeArrayDestroy(psa); }
};

}  // namespace

CVarCOMVar::CVarCOMVar() : m_pDesc(nullptr) {}

void CVarCOMVar::Bind(const AcDbObjectId& id, const CGeomVariable& var, tagVARDESCRIPTION* pDesc)
{
    m_var = var;
    m_pDesc = pDesc;
    m_id = id;
}

STDMETHODIMP CVarCOMVar::get_PropertyName(BSTR* bstrName)
{
    if (bstrName == nullptr) return E_POINTER;
    return NewText(m_var.getName(), bstrName);
}

STDMETHODIMP CVarCOMVar::get_ReadOnly(VARIANT_BOOL* bReadOnly)
{
    if (bReadOnly == nullptr) return E_POINTER;
    *bReadOnly = IsWritable(m_pDesc) ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CVarCOMVar::get_show(VARIANT_BOOL* bShow)
{
    if (bShow == nullptr) return E_POINTER;
    const bool bHidden = m_pDesc == nullptr || m_pDesc->nAccess == kVarAccessHidden2 ||
                         m_pDesc->nAccess == kVarAccessHidden3 || m_pDesc->nAccess == kVarAccessPaletteOnly;
    *bShow = bHidden ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CVarCOMVar::get_Description(BSTR* bstrDescription)
{
    if (bstrDescription == nullptr) return E_POINTER;
    *bstrDescription = nullptr;
    // Without ZoltGeom's application object no text is looked up, even when there is a row.
    if (m_pDesc == nullptr || CZoltgeomArx::GetArx() == nullptr) return NewText(kNotFound, bstrDescription);
    // A text missing from the tables describes as empty, as the palette names it.
    const HRESULT hr = CVarSimpleVar::LoadText(m_pDesc->nDisplayId, bstrDescription);
    return hr == S_FALSE ? NewText(L"", bstrDescription) : hr;
}

STDMETHODIMP CVarCOMVar::get_AllowedValues(VARIANT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVarCOMVar::get_Value(VARIANT* Value)
{
    if (Value == nullptr) return E_POINTER;
    return VarGuarded([&]() -> HRESULT {
        // The caller's variant may hold garbage on entry. It is made empty first and gets its type
        // only once the string exists, so a failed allocation leaves it empty.
        VariantInit(Value);
        const CString strText = m_var.getString();
        BSTR text = nullptr;
        const HRESULT hr = NewText(strText, &text);
        if (FAILED(hr)) return hr;
        Value->vt = VT_BSTR;
        Value->bstrVal = text;
        return S_OK;
    });
}

STDMETHODIMP CVarCOMVar::put_Value(VARIANT Value)
{
    if (!IsWritable(m_pDesc) || m_id.isNull()) return S_FALSE;
    return VarGuarded([&]() -> HRESULT {
        _variant_t text;
        // The conversion goes into a local variant, so the caller's value stays as it was; a value
        // that cannot become text ends here, before the entity is opened.
        if (FAILED(VariantChangeType(&text, &Value, 0, VT_BSTR))) return S_FALSE;
        CVarOpenEntity ent(LONG_PTR(m_id.asOldId()), AcDb::kForWrite);
        CVrexEntity* pEntity = CVrexEntity::cast(ent.get());
        if (pEntity == nullptr) return S_FALSE;
        // Only a variable the entity holds changes; an entity without geometry holds none and is
        // not given an empty one.
        if (pEntity->getGeometry() == nullptr) return S_OK;
        // A null BSTR stands for an empty string.
        const wchar_t* szText = text.bstrVal != nullptr ? text.bstrVal : L"";
        if ((m_pDesc->dwFlags & kVarFlagIdentMask) != 0)
            pEntity->SetExPropString(m_pDesc->lpszName, szText);
        else
            pEntity->SetPropString(m_pDesc->lpszName, szText);
        return S_OK;
    });
}

STDMETHODIMP CVarCOMVar::get_UnitsType(AcDynamicBlockReferencePropertyUnitsType* Units)
{
    if (Units == nullptr) return E_POINTER;
    *Units = acNoUnits;
    if (m_pDesc == nullptr) return S_OK;
    switch (m_pDesc->nKind) {
        case kVarKindMeasure: {
            // The row's data is read as a measure only under this kind. A missing measure, or one
            // whose six exponents differ from those of an area, keeps acNoUnits.
            const tagMEASUREDESCRIPTION* pUnit = static_cast<const tagMEASUREDESCRIPTION*>(m_pDesc->pData);
            if (pUnit != nullptr && SameExponents(*pUnit, CGeomMeasure::g_measureArea)) *Units = acArea;
            break;
        }
        case kVarKindLength:
        case kVarKindLengthList:
        case kVarKindSize:
            *Units = acDistance;
            break;
        case kVarKindAngle:
        case kVarKindAngleList:
            *Units = acAngular;
            break;
        default:
            break;
    }
    return S_OK;
}

SAFEARRAY* CVarCOMVar::NewArray(AcDbEntity* pEntity, const AcDbObjectId& id)
{
    const CVrexEntity* pVrex = CVrexEntity::cast(pEntity);
    if (pVrex == nullptr) return nullptr;
    const _OBJECTTYPE nType = CVarEntityCall::GetType(pEntity);
    const CGeomEntity* pGeometry = pVrex->getGeometry();
    // Without geometry both scopes are null, and the result is an empty array, not null.
    const CGeomVarScope* aScopes[] = {pGeometry != nullptr ? pGeometry->getVars(kSizeScope) : nullptr,
                                      pGeometry != nullptr ? pGeometry->getVars(kIdentScope) : nullptr};
    long long nCount = 0;
    // A negative size counts as zero, so it cannot take away from the other scope's share. The sum
    // is 64-bit and checked because the element index is a LONG.
    for (const CGeomVarScope* pScope : aScopes) nCount += pScope != nullptr ? std::max(pScope->Size(), 0) : 0;
    if (nCount > LONG_MAX) return nullptr;

    // Until it is handed out, the array is destroyed on every way out, and with it every property
    // put into it so far.
    std::unique_ptr<SAFEARRAY, ArrayDestroyer> psa(SafeArrayCreateVector(VT_VARIANT, 0, ULONG(nCount)));
    if (!psa) return nullptr;
    LONG nIndex = 0;
    for (const CGeomVarScope* pScope : aScopes) {
        // The index runs on across both scopes: with sizes 3 and 2, the second scope fills
        // elements 3 and 4. A null variable still uses up its index, and its element stays empty.
        for (int i = 0; pScope != nullptr && i < pScope->Size(); ++i, ++nIndex) {
            const CGeomVariable* pVar = pScope->Variable(i);
            if (pVar == nullptr) continue;
            CComObject<CVarCOMVar>* pNew = nullptr;
            if (FAILED(CComObject<CVarCOMVar>::CreateInstance(&pNew))) return nullptr;
            // CreateInstance returns an object with no references, so this takes the first one. If
            // storing fails, its release deletes the object.
            CComPtr<IDispatch> pHold(pNew);
            pNew->Bind(id, *pVar, CGeomVarDesc::GetVariable(nType, pVar->getName()));
            VARIANT element;
            element.vt = VT_DISPATCH;
            // Borrowed from the holder, so the variant must not be cleared here.
            // SafeArrayPutElement adds the array's own reference, the only one left after this
            // pass.
            element.pdispVal = pHold;
            if (FAILED(SafeArrayPutElement(psa.get(), &nIndex, &element))) return nullptr;
        }
    }
    return psa.release();
}

AcDbHandle CVarCOMVar::HandleFromText(const wchar_t* szHandle)
{
    if (szHandle == nullptr) return AcDbHandle();
    // Read wide and clamped to 32 bits: the same as the host's 32-bit long gives, whatever the
    // width of this platform's long.
    const long long nWide = std::wcstoll(szHandle, nullptr, 16);
    // "2A" gives 42, "FFFFFFFF" is cut to 2147483647, and "-1" stays -1, which the cast below
    // widens to a handle with all 64 bits set.
    const Adesk::Int64 nValue = std::clamp<long long>(nWide, INT32_MIN, INT32_MAX);
    return AcDbHandle(Adesk::UInt64(nValue));
}
