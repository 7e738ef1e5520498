/*
 * Answers the palette's questions about a fixed list from the list the bound row points to. The
 * value offered for an entry is simply its position, so reordering a list changes what an index
 * means.
 */
#include "VarEnumVar.h"

#include "GeomVarDesc.h"
#include "GeomVarEnumList.h"

namespace {

const CGeomVarEnumList* ListOf(const tagVARDESCRIPTION* pDesc)
{
    // The cast is unchecked: bind this class only to rows whose pData is null or a
    // CGeomVarEnumList.
    return pDesc != nullptr ? static_cast<const CGeomVarEnumList*>(pDesc->pData) : nullptr;
}

bool InList(const tagVARDESCRIPTION* pDesc, LONG index)
{
    const CGeomVarEnumList* pList = ListOf(pDesc);
    return pList != nullptr && index >= 0 && index < pList->Size();
}

}  // namespace

STDMETHODIMP CVarEnumVar::GetNumPropertyValues(LONG* numValues)
{
    if (numValues == nullptr) return E_POINTER;
    const CGeomVarEnumList* pList = ListOf(m_pDesc);
    *numValues = pList != nullptr ? LONG(pList->Size()) : 0;
    return *numValues > 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CVarEnumVar::GetPropValueName(LONG index, BSTR* valueName)
{
    if (valueName == nullptr) return E_POINTER;
    if (!InList(m_pDesc, index)) return E_FAIL;
    return NewString(ListOf(m_pDesc)->GetDisplay(int(index)), valueName);
}

STDMETHODIMP CVarEnumVar::GetPropValueData(LONG index, VARIANT* valueData)
{
    if (valueData == nullptr) return E_POINTER;
    if (!InList(m_pDesc, index)) return E_FAIL;
    // VariantClear reads the old contents, so the caller must pass an initialised VARIANT.
    VariantClear(valueData);
    valueData->vt = VT_I4;
    valueData->lVal = index;
    return S_OK;
}
