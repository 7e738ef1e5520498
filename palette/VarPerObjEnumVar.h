#pragma once

// CVarPerObjEnumVar: a palette property chosen from the object's own list of the row's name.

#include "VarStringVar.h"

class ZOLTVARIABLE_API CVarPerObjEnumVar : public CVarStringVar, public IDynamicPerObjEnumProperty
{
public:
    BEGIN_COM_MAP(CVarPerObjEnumVar)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    COM_INTERFACE_ENTRY(IAcPiPropertyDisplay)
    COM_INTERFACE_ENTRY(IDynamicPerObjEnumProperty)
    END_COM_MAP()

    CVarPerObjEnumVar() = default;

    // The number of values of the object's list item (0 without it); E_FAIL without a row or name,
    // or for an object that does not open or is not a custom entity.
    STDMETHOD(GetNumPropertyValues)(LONG_PTR objectID, LONG* numValues) override;
    // The index-th value; E_FAIL as above and without geometry, E_INVALIDARG outside the list.
    STDMETHOD(GetPropValueName)(LONG_PTR objectID, LONG index, BSTR* valueName) override;
    STDMETHOD(GetPropValueData)(LONG_PTR objectID, LONG index, VARIANT* valueData) override;
};
