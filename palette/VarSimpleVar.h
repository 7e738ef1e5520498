#pragma once

// CVarSimpleVar: the palette property of one description row of one object type. It answers the
// palette from the row, reads values through ZoltEntity's display-value operations and hands
// writes to the outside application (request kind 6); it never changes an object itself.
// Created and registered only by the module's binding walk.

#include "GeomObjectType.h"
#include "ZoltVariableExport.h"
#include "com/comutil.h"
#include "host/db.h"
#include "opm/opm.h"

struct tagVARDESCRIPTION;

// The data of request kind 6: the object, the new value and the row. A nonzero answer means the
// outside application wrote the value.
struct tagARXPROPERTYDATA
{
    AcDbObjectId* m_pObjectId;
    VARIANT* m_pValue;
    tagVARDESCRIPTION* m_pDesc;
};

class ZOLTVARIABLE_API CVarSimpleVar : public CComObjectRootEx<CComSingleThreadModel>,
                                       public IDynamicProperty,
                                       public ICategorizeProperties
{
public:
    BEGIN_COM_MAP(CVarSimpleVar)
    COM_INTERFACE_ENTRY(IDynamicProperty)
    COM_INTERFACE_ENTRY(ICategorizeProperties)
    END_COM_MAP()

    CVarSimpleVar();
    ~CVarSimpleVar();  // releases the sink

    // Set once, right after creation.
    void Bind(tagVARDESCRIPTION* pDesc, _OBJECTTYPE nType);
    tagVARDESCRIPTION* GetRow() const { return m_pDesc; }
    _OBJECTTYPE GetObjectType() const { return m_nType; }
    IDynamicPropertyNotify* GetSink() const { return m_pSink; }

    // IDynamicProperty
    STDMETHOD(GetGUID)(GUID* propGUID) override;
    STDMETHOD(GetDisplayName)(BSTR* pBstrName) override;
    STDMETHOD(IsPropertyEnabled)(LONG_PTR objectID, BOOL* pbEnabled) override;
    STDMETHOD(IsPropertyReadOnly)(BOOL* pbReadonly) override;
    STDMETHOD(GetDescription)(BSTR* pBstrName) override;
    STDMETHOD(GetCurrentValueName)(BSTR* pBstrName) override;
    STDMETHOD(GetCurrentValueType)(VARTYPE* pVarType) override;
    STDMETHOD(GetCurrentValueData)(LONG_PTR objectID, VARIANT* pvarData) override;
    STDMETHOD(SetCurrentValueData)(LONG_PTR objectID, const VARIANT varData) override;
    STDMETHOD(Connect)(IDynamicPropertyNotify* pSink) override;
    STDMETHOD(Disconnect)() override;

    // ICategorizeProperties
    STDMETHOD(MapPropertyToCategory)(DISPID dispid, PROPCAT* ppropcat) override;
    STDMETHOD(GetCategoryName)(PROPCAT propcat, LCID lcid, BSTR* pBstrName) override;

    // A text of ZoltGeom's string tables in the thread's language, as a new string; S_FALSE and
    // null when the id is not in the tables; E_OUTOFMEMORY.
    static HRESULT LoadText(UINT nId, BSTR* pText);

protected:
    // A new string of the text (null gives the empty string); E_OUTOFMEMORY.
    static HRESULT NewString(const wchar_t* szText, BSTR* pText);

    tagVARDESCRIPTION* m_pDesc;  // borrowed: the row lives in ZoltGeom's tables
    _OBJECTTYPE m_nType;
    IDynamicPropertyNotify* m_pSink;  // one reference held

private:
    CVarSimpleVar(const CVarSimpleVar&) = delete;
    CVarSimpleVar& operator=(const CVarSimpleVar&) = delete;
};
