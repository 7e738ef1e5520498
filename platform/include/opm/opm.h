#pragma once

// The CAD host's property palette interfaces: the dynamic property a provider
// registers for a host class, its optional faces (category, display control,
// value lists, dialog), the palette's notification sink, the per-class
// property manager and the protocol extension that reaches it; and the host's
// automation property of a dynamic block reference.
//
// The palette hands a property the object it shows as the object id's number
// (AcDbObjectId::asOldId) in a LONG_PTR.

#include "com/oleauto.h"
#include "host/rx.h"

typedef int PROPCAT;
typedef DWORD OLE_COLOR;

struct IDynamicProperty;

ZOLT_DEFINE_IID(IID_IDynamicPropertyNotify, 0x3E0B1A01, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21,
                0x0E, 0x01);
ZOLT_DEFINE_IID(IID_IDynamicProperty, 0x3E0B1A02, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21, 0x0E,
                0x02);
ZOLT_DEFINE_IID(IID_ICategorizeProperties, 0x3E0B1A03, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21,
                0x0E, 0x03);
ZOLT_DEFINE_IID(IID_IAcPiPropertyDisplay, 0x3E0B1A04, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21,
                0x0E, 0x04);
ZOLT_DEFINE_IID(IID_IDynamicEnumProperty, 0x3E0B1A05, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21,
                0x0E, 0x05);
ZOLT_DEFINE_IID(IID_IDynamicPerObjEnumProperty, 0x3E0B1A06, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D,
                0x21, 0x0E, 0x06);
ZOLT_DEFINE_IID(IID_IDynamicDialogProperty, 0x3E0B1A07, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21,
                0x0E, 0x07);
ZOLT_DEFINE_IID(IID_IPropertyManager, 0x3E0B1A08, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70, 0x5D, 0x21, 0x0E,
                0x08);
ZOLT_DEFINE_IID(IID_IAcadDynamicBlockReferenceProperty, 0x3E0B1A09, 0x52C4, 0x4B7E, 0x9A, 0x11, 0x3C, 0x70,
                0x5D, 0x21, 0x0E, 0x09);

// The palette's side of a property: told when the property changed an
// object's value, and asked for the objects selected now.
struct IDynamicPropertyNotify : public IUnknown
{
    STDMETHOD(OnChanged)(IDynamicProperty* pDynamicProperty) = 0;
    // A VARIANT of VT_ARRAY | VT_I8: the selected objects' id numbers, lower
    // bound 0. The caller clears it.
    STDMETHOD(GetCurrentSelectionSet)(VARIANT* pSelection) = 0;
};

struct IDynamicProperty : public IUnknown
{
    STDMETHOD(GetGUID)(GUID* propGUID) = 0;
    STDMETHOD(GetDisplayName)(BSTR* pBstrName) = 0;
    STDMETHOD(IsPropertyEnabled)(LONG_PTR objectID, BOOL* pbEnabled) = 0;
    STDMETHOD(IsPropertyReadOnly)(BOOL* pbReadonly) = 0;
    STDMETHOD(GetDescription)(BSTR* pBstrName) = 0;
    // The name of the units the palette shows the value in ("ACAD_ANGLE", ...).
    STDMETHOD(GetCurrentValueName)(BSTR* pBstrName) = 0;
    STDMETHOD(GetCurrentValueType)(VARTYPE* pVarType) = 0;
    STDMETHOD(GetCurrentValueData)(LONG_PTR objectID, VARIANT* pvarData) = 0;
    STDMETHOD(SetCurrentValueData)(LONG_PTR objectID, const VARIANT varData) = 0;
    STDMETHOD(Connect)(IDynamicPropertyNotify* pSink) = 0;
    STDMETHOD(Disconnect)() = 0;
};

struct ICategorizeProperties : public IUnknown
{
    STDMETHOD(MapPropertyToCategory)(DISPID dispid, PROPCAT* ppropcat) = 0;
    STDMETHOD(GetCategoryName)(PROPCAT propcat, LCID lcid, BSTR* pBstrName) = 0;
};

// How the palette shows a property: the ProgID of a control class of its own,
// an icon, a text colour, a full-width row, a weight in the sort order.
struct IAcPiPropertyDisplay : public IUnknown
{
    STDMETHOD(GetCustomPropertyCtrl)(VARIANT Id, LCID lcid, BSTR* pProgId) = 0;
    STDMETHOD(GetPropertyIcon)(VARIANT Id, IUnknown** pIcon) = 0;
    STDMETHOD(GetPropTextColor)(VARIANT Id, OLE_COLOR* pTextColor) = 0;
    STDMETHOD(IsFullView)(VARIANT Id, VARIANT_BOOL* pbVisible, DWORD* pIntegralHeight) = 0;
    STDMETHOD(GetPropertyWeight)(VARIANT Id, LONG* pPropertyWeight) = 0;
};

// A value chosen from a list that is the same for every object.
struct IDynamicEnumProperty : public IUnknown
{
    STDMETHOD(GetNumPropertyValues)(LONG* numValues) = 0;
    STDMETHOD(GetPropValueName)(LONG index, BSTR* valueName) = 0;
    STDMETHOD(GetPropValueData)(LONG index, VARIANT* valueData) = 0;
};

// A value chosen from a list that each object has of its own.
struct IDynamicPerObjEnumProperty : public IUnknown
{
    STDMETHOD(GetNumPropertyValues)(LONG_PTR objectID, LONG* numValues) = 0;
    STDMETHOD(GetPropValueName)(LONG_PTR objectID, LONG index, BSTR* valueName) = 0;
    STDMETHOD(GetPropValueData)(LONG_PTR objectID, LONG index, VARIANT* valueData) = 0;
};

// The palette calls the procedure when the user opens the property's dialog;
// it answers TRUE when it changed something.
typedef BOOL (*OPMDIALOGPROC)();

struct IDynamicDialogProperty : public IUnknown
{
    STDMETHOD(GetCustomDialogProc)(OPMDIALOGPROC* pDialogProc) = 0;
    STDMETHOD(GetMacroName)(BSTR* pBstrName) = 0;
};

// The dynamic properties registered for one host class; the palette shows
// them for every object of the class and of the classes derived from it.
struct IPropertyManager : public IUnknown
{
    // Takes a reference. S_FALSE, changing nothing, for a property already
    // held; E_POINTER for null.
    STDMETHOD(AddProperty)(IDynamicProperty* pProp) = 0;
    // Drops the manager's reference. E_INVALIDARG for a property not held.
    STDMETHOD(RemoveProperty)(IDynamicProperty* pProp) = 0;
    // In the order of registration; the answer carries a reference.
    STDMETHOD(GetDynamicProperty)(LONG index, IDynamicProperty** pProp) = 0;
    // The first property whose display name is the name; E_INVALIDARG when none is.
    STDMETHOD(GetDynamicPropertyByName)(BSTR name, IDynamicProperty** pProp) = 0;
    STDMETHOD(GetDynamicPropertyCount)(LONG* count) = 0;
};

// The palette protocol of one host class.
class PLATFORM_API OPMPropertyExtension : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(OPMPropertyExtension)
public:
    OPMPropertyExtension();
    ~OPMPropertyExtension() override;
    // The class's manager, with a reference for the caller to release.
    virtual IPropertyManager* GetPropertyManager();

private:
    OPMPropertyExtension(const OPMPropertyExtension&) = delete;
    OPMPropertyExtension& operator=(const OPMPropertyExtension&) = delete;
    IPropertyManager* m_pManager;
};

// The host's maker of palette protocols, found as the protocol extension of
// the database class: AcDbDatabase::desc()->queryX(OPMPropertyExtensionFactory::desc()).
class PLATFORM_API OPMPropertyExtensionFactory : public AcRxObject
{
    ZHOST_RX_DECLARE_MEMBERS(OPMPropertyExtensionFactory)
public:
    OPMPropertyExtensionFactory();
    ~OPMPropertyExtensionFactory() override;
    // The protocol of the class, made on first request and kept by the
    // factory (the same object every time); null for a null class.
    virtual OPMPropertyExtension* CreateOPMObjectProtocol(AcRxClass* pClass, LONG lFlags = 0);
    // The protocol of the class when one was made, else null.
    virtual OPMPropertyExtension* GetOPMObjectProtocol(const AcRxClass* pClass) const;

    struct Impl;
    Impl* impl() const { return mpImpl; }

private:
    OPMPropertyExtensionFactory(const OPMPropertyExtensionFactory&) = delete;
    OPMPropertyExtensionFactory& operator=(const OPMPropertyExtensionFactory&) = delete;
    Impl* mpImpl;
};

// ------------------------------------------------- automation of the host

enum AcDynamicBlockReferencePropertyUnitsType
{
    acNoUnits = 0,
    acAngular = 1,
    acDistance = 2,
    acArea = 3
};

// One property of a dynamic block reference, as the host's automation shows
// it to outside callers.
struct IAcadDynamicBlockReferenceProperty : public IDispatch
{
    STDMETHOD(get_PropertyName)(BSTR* bstrName) = 0;
    STDMETHOD(get_ReadOnly)(VARIANT_BOOL* bReadOnly) = 0;
    STDMETHOD(get_show)(VARIANT_BOOL* bShow) = 0;
    STDMETHOD(get_Description)(BSTR* bstrDescription) = 0;
    STDMETHOD(get_AllowedValues)(VARIANT* AllowedValues) = 0;
    STDMETHOD(get_Value)(VARIANT* Value) = 0;
    STDMETHOD(put_Value)(VARIANT Value) = 0;
    STDMETHOD(get_UnitsType)(AcDynamicBlockReferencePropertyUnitsType* Units) = 0;
};
