#pragma once

// CVarStringVar: a palette property that may name a control class of its own to show the value.

#include "VarSimpleVar.h"

class ZOLTVARIABLE_API CVarStringVar : public CVarSimpleVar, public IAcPiPropertyDisplay
{
public:
    BEGIN_COM_MAP(CVarStringVar)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    COM_INTERFACE_ENTRY(IAcPiPropertyDisplay)
    END_COM_MAP()

    CVarStringVar() = default;

    // IAcPiPropertyDisplay: the ProgID of the control class of the row's kind (the fallback class
    // when that one is not installed); E_NOTIMPL without a row, a control or a ProgID.
    STDMETHOD(GetCustomPropertyCtrl)(VARIANT Id, LCID lcid, BSTR* pProgId) override;
    STDMETHOD(GetPropertyIcon)(VARIANT Id, IUnknown** pIcon) override;
    STDMETHOD(GetPropTextColor)(VARIANT Id, OLE_COLOR* pTextColor) override;
    STDMETHOD(IsFullView)(VARIANT Id, VARIANT_BOOL* pbVisible, DWORD* pIntegralHeight) override;
    STDMETHOD(GetPropertyWeight)(VARIANT Id, LONG* pPropertyWeight) override;
};
