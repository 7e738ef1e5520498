/*
 * Offers the palette a choice list that belongs to the object rather than to the row. The count
 * and name calls each open the object for reading, look up the item by the row's name in its
 * geometry's list scope and answer from that item's values. Nothing is kept between calls, so a
 * count holds only until the object's list changes.
 */
#include "VarPerObjEnumVar.h"

#include "GeomEntity.h"
#include "GeomVarDesc.h"
#include "GeomVarListItem.h"
#include "GeomVarListScope.h"
#include "VarEntityCall.h"
#include "VrexEntity.h"

namespace {

// The list item of the row's name in the entity's list scope; null without geometry, scope or item.
const CGeomVarListItem* ItemOf(const CVrexEntity* pVrex, const tagVARDESCRIPTION* pDesc)
{
    const CGeomEntity* pGeom = pVrex->getGeometry();
    if (pGeom == nullptr || pGeom->getList() == nullptr) return nullptr;
    return pGeom->getList()->Variable(pDesc->lpszName);
}

}  // namespace

STDMETHODIMP CVarPerObjEnumVar::GetNumPropertyValues(LONG_PTR objectID, LONG* numValues)
{
    if (numValues == nullptr) return E_POINTER;
    *numValues = 0;
    if (m_pDesc == nullptr || m_pDesc->lpszName == nullptr) return E_FAIL;
    return VarGuarded([&]() -> HRESULT {
        CVarOpenEntity ent(objectID);
        const CVrexEntity* pVrex = CVrexEntity::cast(ent.get());
        if (pVrex == nullptr) return E_FAIL;
        // A missing item, geometry or scope is no failure here: the count stays 0 and the call
        // succeeds.
        if (const CGeomVarListItem* pItem = ItemOf(pVrex, m_pDesc))
            *numValues = LONG(pItem->m_aValues.length());
        return S_OK;
    });
}

STDMETHODIMP CVarPerObjEnumVar::GetPropValueName(LONG_PTR objectID, LONG index, BSTR* valueName)
{
    if (valueName == nullptr) return E_POINTER;
    if (m_pDesc == nullptr || m_pDesc->lpszName == nullptr) return E_FAIL;
    return VarGuarded([&]() -> HRESULT {
        CVarOpenEntity ent(objectID);
        const CVrexEntity* pVrex = CVrexEntity::cast(ent.get());
        if (pVrex == nullptr || pVrex->getGeometry() == nullptr) return E_FAIL;
        const CGeomVarListItem* pItem = ItemOf(pVrex, m_pDesc);
        const LONG nCount = pItem != nullptr ? LONG(pItem->m_aValues.length()) : 0;
        // With three values, indexes 0 to 2 pass; without an item nCount is 0, so every index is
        // refused before pItem is used.
        if (index < 0 || index >= nCount) return E_INVALIDARG;
        // The new string is made while ent still holds the object open.
        return NewString(pItem->m_aValues[int(index)], valueName);
    });
}

STDMETHODIMP CVarPerObjEnumVar::GetPropValueData(LONG_PTR, LONG, VARIANT*)
{
    return E_NOTIMPL;
}
