#pragma once

// CVarCOMVar: one variable of one custom entity as the host's automation property, for outside
// callers that use the host's database engine (a model-review application). It holds a copy of the
// variable, the standard description row of its name for the entity's object type and the
// entity's id. Only a row named "Location" can be written through it. Made only by the array
// exports (ZoltVariableArx.h); the array's elements hold the only references.

#include "GeomObjectType.h"
#include "GeomVariable.h"
#include "ZoltVariableExport.h"
#include "com/com.h"
#include "host/db.h"
#include "opm/opm.h"

struct tagVARDESCRIPTION;

class ZOLTVARIABLE_API CVarCOMVar
    : public CComObjectRootEx<CComSingleThreadModel>,
      public IDispatchImpl<IAcadDynamicBlockReferenceProperty, &IID_IAcadDynamicBlockReferenceProperty>
{
public:
    BEGIN_COM_MAP(CVarCOMVar)
    COM_INTERFACE_ENTRY(IAcadDynamicBlockReferenceProperty)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    CVarCOMVar();

    // Set once, right after creation. The row may be null (no standard row of the name).
    void Bind(const AcDbObjectId& id, const CGeomVariable& var, tagVARDESCRIPTION* pDesc);
    const CGeomVariable& GetVariable() const { return m_var; }
    tagVARDESCRIPTION* GetRow() const { return m_pDesc; }
    const AcDbObjectId& GetObjectId() const { return m_id; }

    // IAcadDynamicBlockReferenceProperty. Null out pointers answer E_POINTER.
    // The variable's name.
    STDMETHOD(get_PropertyName)(BSTR* bstrName) override;
    // FALSE only for a row named exactly "Location" whose access code is not 1.
    STDMETHOD(get_ReadOnly)(VARIANT_BOOL* bReadOnly) override;
    // FALSE without a row and for the rows hidden from export callers (access codes 2 to 4).
    STDMETHOD(get_show)(VARIANT_BOOL* bShow) override;
    // The text of the row's display string id; "_NOT_FOUND" without a row.
    STDMETHOD(get_Description)(BSTR* bstrDescription) override;
    STDMETHOD(get_AllowedValues)(VARIANT* AllowedValues) override;  // E_NOTIMPL
    // The variable's text as held when the array was made.
    STDMETHOD(get_Value)(VARIANT* Value) override;
    // Stores the value as text into the entity's variable of the row's name; S_FALSE, changing
    // nothing, when the row may not be written, the value has no text or the entity does not open.
    // The copy held here keeps its old value.
    STDMETHOD(put_Value)(VARIANT Value) override;
    // By the row's value kind: area for measured numbers in area units, distance, angle, or none.
    STDMETHOD(get_UnitsType)(AcDynamicBlockReferencePropertyUnitsType* Units) override;

    // The variables of a custom entity open for read, those of its standard scope then those of its
    // extended scope, as a new VT_VARIANT array (lower bound 0) of properties of the id. Null when
    // the entity is not a custom one, or an object or the array cannot be made (nothing is left).
    static SAFEARRAY* NewArray(AcDbEntity* pEntity, const AcDbObjectId& id);
    // Handle text read as hexadecimal into a signed 32-bit value, clamped to its range as the
    // host's 32-bit long reads it, then widened with its sign; text that is no number gives 0.
    static AcDbHandle HandleFromText(const wchar_t* szHandle);

private:
    CVarCOMVar(const CVarCOMVar&) = delete;
    CVarCOMVar& operator=(const CVarCOMVar&) = delete;

    CGeomVariable m_var;
    tagVARDESCRIPTION* m_pDesc;  // borrowed: the row lives in ZoltGeom's tables
    AcDbObjectId m_id;
};
