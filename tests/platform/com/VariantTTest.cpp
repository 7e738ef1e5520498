/*
 * Checks the _variant_t wrapper: which type an assignment gives it, how copies and handovers pass
 * on the ownership of text, and how a failed call comes out as a _com_error. The fixture can
 * compare the number of live strings because the wrappers are destroyed at the end of the test
 * body, before TearDown runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/comutil.h"
#include "com/hooks.h"

namespace {

class VariantT : public ::testing::Test
{
protected:
    void SetUp() override { m_bstr = ZoltTest::LiveBstrCount(); }
    void TearDown() override
    {
        ZoltTest::FailComAllocationAt(0);
        EXPECT_EQ(m_bstr, ZoltTest::LiveBstrCount());
    }
    long m_bstr = 0;
};

}  // namespace

TEST_F(VariantT, AssignmentsGiveTheTypesOfTheirValues)
{
    _variant_t v;
    EXPECT_EQ(VT_EMPTY, v.vt);
    v = 2.5;
    EXPECT_EQ(VT_R8, v.vt);
    EXPECT_EQ(2.5, v.dblVal);
    v = 7L;
    EXPECT_EQ(VT_I4, v.vt);
    EXPECT_EQ(7, v.lVal);
    // long is 64 bits wide here: a value beyond 32 bits keeps its value.
    v = 0x123456789L;
    EXPECT_EQ(VT_I8, v.vt);
    EXPECT_EQ(0x123456789LL, v.llVal);
    v = 16;
    EXPECT_EQ(VT_INT, v.vt);
    EXPECT_EQ(16, v.intVal);
    v = L"Width";
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_STREQ(L"Width", v.bstrVal);
    // A null pointer still makes a text variant, whose text has length 0.
    v = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(VT_BSTR, v.vt);
    EXPECT_EQ(0u, SysStringLen(v.bstrVal));
    v = 5ull;
    EXPECT_EQ(VT_UI8, v.vt);
}

TEST_F(VariantT, DoubleAssignmentKeepsADateADate)
{
    _variant_t d(45000.5, VT_DATE);
    EXPECT_EQ(VT_DATE, d.vt);
    // The type held before the assignment decides: a date stays a date, whereas the text variant
    // below turns into VT_R8.
    d = 45001.25;
    EXPECT_EQ(VT_DATE, d.vt);
    EXPECT_EQ(45001.25, d.date);
    _variant_t t(L"x");
    t = 1.0;
    EXPECT_EQ(VT_R8, t.vt);
    EXPECT_THROW(_variant_t(1.0, VT_I4), _com_error);
}

TEST_F(VariantT, CopiesAndSelfAssignmentKeepTheValue)
{
    _variant_t a(L"Duct width");
    _variant_t b(a);
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_STREQ(L"Duct width", b.bstrVal);
    const _variant_t& self = b;
    // Releasing the old text before copying the new one would destroy the source here.
    b = self;
    EXPECT_STREQ(L"Duct width", b.bstrVal);
    // Assigning a variant its own text.
    b = b.bstrVal;
    EXPECT_STREQ(L"Duct width", b.bstrVal);

    // Detach moves the text to raw and leaves a empty. With false the new wrapper takes the text
    // over without a copy and empties raw, so it has one owner at each step.
    VARIANT raw = a.Detach();
    EXPECT_EQ(VT_EMPTY, a.vt);
    _variant_t owner(raw, false);
    EXPECT_EQ(VT_EMPTY, raw.vt);
    EXPECT_STREQ(L"Duct width", owner.bstrVal);
    // Handing out the address clears the variant first, so that a call can fill it without leaking
    // the old text.
    VARIANT* out = owner.GetAddress();
    EXPECT_EQ(VT_EMPTY, out->vt);
}

TEST_F(VariantT, FailuresRaiseTheComErrorWithTheirCode)
{
    _variant_t v(L"12x");
    try {
        v.ChangeType(VT_I4);
        ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(DISP_E_TYPEMISMATCH, e.Error());
        EXPECT_STREQ(L"Type mismatch", e.ErrorMessage());
    }
    EXPECT_STREQ(L"12x", v.bstrVal);  // unchanged

    _variant_t n(42);
    n.ChangeType(VT_BSTR);
    EXPECT_STREQ(L"42", n.bstrVal);
    _variant_t from(L" 3 ");
    _variant_t to;
    to.ChangeType(VT_R8, &from);
    EXPECT_EQ(3.0, to.dblVal);

    // Hits the string allocation inside the constructor, which has no return value and so has to
    // throw.
    ZoltTest::FailComAllocationAt(1);
    try {
        _variant_t s(L"no memory");
        ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(E_OUTOFMEMORY, e.Error());
    }
    _com_error unknown(static_cast<HRESULT>(0x80001234));
    EXPECT_STREQ(L"Unknown error 0x80001234", unknown.ErrorMessage());
}
