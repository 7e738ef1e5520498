/*
 * Follows the lifetime of dispatch objects that are kept in an array of variants: the array
 * becomes their sole owner, a caller gets from an element to the property's own interface, and
 * destroying the array destroys the objects. CNamedProperty supplies the fixed answers, and the
 * number of live objects shows whether a reference was left over.
 */
#include <gtest/gtest.h>

#include "com/comutil.h"
#include "com/hooks.h"
#include "opm/opm.h"

namespace {

// An automation property over the platform's dispatch implementation, handed
// out in an array of variants as the export operations hand them.
class CNamedProperty
    : public CComObjectRootEx<CComSingleThreadModel>,
      public IDispatchImpl<IAcadDynamicBlockReferenceProperty, &IID_IAcadDynamicBlockReferenceProperty>
{
public:
    // The array stores the object as IDispatch, and the test asks that pointer for the property's
    // own interface, so the map must answer for both.
    BEGIN_COM_MAP(CNamedProperty)
    COM_INTERFACE_ENTRY(IAcadDynamicBlockReferenceProperty)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    STDMETHOD(get_PropertyName)(BSTR* p) override
    {
        *p = SysAllocString(L"Location");
        return S_OK;
    }
    STDMETHOD(get_ReadOnly)(VARIANT_BOOL* p) override
    {
        *p = VARIANT_FALSE;
        return S_OK;
    }
    STDMETHOD(get_show)(VARIANT_BOOL* p) override
    {
        *p = VARIANT_TRUE;
        return S_OK;
    }
    STDMETHOD(get_Description)(BSTR* p) override
    {
        *p = SysAllocString(L"_NOT_FOUND");
        return S_OK;
    }
    STDMETHOD(get_AllowedValues)(VARIANT*) override { return E_NOTIMPL; }
    STDMETHOD(get_Value)(VARIANT* p) override
    {
        // The caller's variant may hold nothing valid yet, so it is initialised and not cleared.
        VariantInit(p);
        return S_OK;
    }
    STDMETHOD(put_Value)(VARIANT) override { return S_FALSE; }
    STDMETHOD(get_UnitsType)(AcDynamicBlockReferencePropertyUnitsType* p) override
    {
        *p = acDistance;
        return S_OK;
    }
};

}  // namespace

TEST(AutomationProperty, ArrayElementsHoldTheOnlyReferences)
{
    long live = ZoltTest::LiveComObjectCount();
    SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    ASSERT_NE(nullptr, psa);
    for (LONG i = 0; i < 2; ++i) {
        CComObject<CNamedProperty>* p = nullptr;
        ASSERT_EQ(S_OK, CComObject<CNamedProperty>::CreateInstance(&p));
        // The object has no reference yet. The wrapper takes the first and the array's copy the
        // second; at the end of each pass the wrapper drops its own, which leaves the element as
        // the owner.
        _variant_t element(static_cast<IDispatch*>(p));
        ASSERT_EQ(S_OK, SafeArrayPutElement(psa, &i, &element));
    }
    EXPECT_EQ(live + 2, ZoltTest::LiveComObjectCount());

    // A caller reaches the property's own interface from the element.
    VARIANT v;
    LONG index = 1;
    ASSERT_EQ(S_OK, SafeArrayGetElement(psa, &index, &v));
    ASSERT_EQ(VT_DISPATCH, v.vt);
    CComPtr<IAcadDynamicBlockReferenceProperty> prop;
    ASSERT_EQ(S_OK, v.pdispVal->QueryInterface(IID_IAcadDynamicBlockReferenceProperty,
                                               reinterpret_cast<void**>(&prop)));
    // The interface pointer has its own reference, so the object stays usable after the variant is
    // cleared.
    VariantClear(&v);
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, prop->get_PropertyName(&name));
    EXPECT_STREQ(L"Location", name);
    SysFreeString(name);
    AcDynamicBlockReferencePropertyUnitsType units = acNoUnits;
    EXPECT_EQ(S_OK, prop->get_UnitsType(&units));
    EXPECT_EQ(acDistance, units);
    UINT count = 0;
    EXPECT_EQ(S_OK, prop->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    // Has to go before the array does, or the object from index 1 would survive and the last count
    // would be one too high.
    prop.Release();

    EXPECT_EQ(S_OK, SafeArrayDestroy(psa));
    EXPECT_EQ(live, ZoltTest::LiveComObjectCount());
}
