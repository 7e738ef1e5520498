#pragma once

// CVarEnumVar: a palette property chosen from the row's fixed list (full-application mode); the
// value is the position of the entry.

#include "VarStringVar.h"

class ZOLTVARIABLE_API CVarEnumVar : public CVarStringVar, public IDynamicEnumProperty
{
public:
    BEGIN_COM_MAP(CVarEnumVar)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    COM_INTERFACE_ENTRY(IAcPiPropertyDisplay)
    COM_INTERFACE_ENTRY(IDynamicEnumProperty)
    END_COM_MAP()

    CVarEnumVar() = default;

    // E_FAIL for an empty list (or none).
    STDMETHOD(GetNumPropertyValues)(LONG* numValues) override;
    // The entry's display text; E_FAIL outside the list.
    STDMETHOD(GetPropValueName)(LONG index, BSTR* valueName) override;
    // VT_I4 holding the index; E_FAIL outside the list.
    STDMETHOD(GetPropValueData)(LONG index, VARIANT* valueData) override;
};
