/*
 * Exercises the automation calls for strings, variants and safe arrays, checking results, error
 * codes and ownership together. The fixture records how many strings, arrays and COM objects are
 * alive before a test and compares the counts afterwards, so a test has to free what it made even
 * where it provokes a failure. Objects from newCounted go into variants and arrays, and refsOf
 * then shows how many references those hold. Some tests arm an allocation failure by its number,
 * and the fixture resets that at teardown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "com/comutil.h"
#include "com/hooks.h"

namespace {

// Counts its references so that tests see what variants and arrays hold.
class CCounted : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IDispatch>
{
public:
    BEGIN_COM_MAP(CCounted)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
};

// CreateInstance gives an object with no references, so the AddRef makes the one reference that
// the caller must release.
IDispatch* newCounted()
{
    CComObject<CCounted>* p = nullptr;
    EXPECT_EQ(S_OK, CComObject<CCounted>::CreateInstance(&p));
    p->AddRef();
    return p;
}

// Release returns the count left after it, so the matched pair reads the count without changing
// it: an object with one reference goes to 2 and back, and yields 1. The caller must hold a
// reference, or the Release would destroy the object.
ULONG refsOf(IDispatch* p)
{
    p->AddRef();
    return p->Release();
}

// The length comes from the string's own prefix and not from a terminator, so embedded zeros take
// part in a comparison. A text variant with a null pointer gives the marker too, which keeps it
// apart from an empty string.
std::wstring textOf(const VARIANT& v)
{
    return v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L"<not text>";
}

class OleAuto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bstr = ZoltTest::LiveBstrCount();
        m_arrays = ZoltTest::LiveSafeArrayCount();
        m_objects = ZoltTest::LiveComObjectCount();
    }
    void TearDown() override
    {
        // Reset first: a failure armed for an allocation that the test did not reach would
        // otherwise carry over into the next test.
        ZoltTest::FailComAllocationAt(0);
        EXPECT_EQ(m_bstr, ZoltTest::LiveBstrCount());
        EXPECT_EQ(m_arrays, ZoltTest::LiveSafeArrayCount());
        EXPECT_EQ(m_objects, ZoltTest::LiveComObjectCount());
    }
    long m_bstr = 0, m_arrays = 0, m_objects = 0;
};

}  // namespace

TEST_F(OleAuto, StringsKeepTheirLengthAndEmbeddedZeros)
{
    BSTR s = SysAllocStringLen(L"ab\0cd", 5);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(5u, SysStringLen(s));
    EXPECT_EQ(L'd', s[4]);
    // Index 5 is one past the five characters: the terminator is stored but not counted in the
    // length.
    EXPECT_EQ(L'\0', s[5]);
    SysFreeString(s);

    // A null source with a length still gives a string, with room for three characters that read
    // as zero.
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(nullptr, zeros);
    EXPECT_EQ(3u, SysStringLen(zeros));
    EXPECT_EQ(L'\0', zeros[1]);
    SysFreeString(zeros);

    // Without a length a null source gives no string at all. Null in turn counts as a string of
    // length 0 and as nothing to free.
    EXPECT_EQ(nullptr, SysAllocString(nullptr));
    EXPECT_EQ(0u, SysStringLen(nullptr));
    SysFreeString(nullptr);
    // One more character for the terminator would wrap 0xFFFFFFFF to 0 in 32 bits, so the request
    // must be refused before the size is worked out that way.
    EXPECT_EQ(nullptr, SysAllocStringLen(L"x", 0xFFFFFFFFu));

    // Allocations are numbered from 1 starting here: the first succeeds, the second returns null
    // and the third succeeds again, so the failure is used up by the one call it hits.
    ZoltTest::FailComAllocationAt(2);
    BSTR first = SysAllocString(L"first");
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(nullptr, SysAllocString(L"second"));
    BSTR third = SysAllocString(L"third");
    EXPECT_NE(nullptr, third);
    SysFreeString(first);
    SysFreeString(third);
}

TEST_F(OleAuto, CopiesAreDeepAndClearFreesWhatAVariantHolds)
{
    IDispatch* obj = newCounted();
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = VT_DISPATCH;
    a.pdispVal = obj;
    // The variant needs a reference of its own, because clearing it releases one. With the test's
    // reference and the one that VariantCopy adds for b, the count comes to 3.
    obj->AddRef();
    ASSERT_EQ(S_OK, VariantCopy(&b, &a));
    EXPECT_EQ(obj, b.pdispVal);
    EXPECT_EQ(3u, refsOf(obj));

    // Copying text over the interface releases it; the text is a new string.
    VARIANT t;
    VariantInit(&t);
    t.vt = VT_BSTR;
    t.bstrVal = SysAllocString(L"duct");
    ASSERT_EQ(S_OK, VariantCopy(&b, &t));
    // Overwriting b gave back its reference, which leaves the test's and the one in a: 3 - 1 = 2.
    EXPECT_EQ(2u, refsOf(obj));
    EXPECT_NE(t.bstrVal, b.bstrVal);
    EXPECT_EQ(L"duct", textOf(b));
    // Source and destination are the same variant, so freeing the destination before reading the
    // source would lose the text.
    EXPECT_EQ(S_OK, VariantCopy(&b, &b));
    EXPECT_EQ(L"duct", textOf(b));

    EXPECT_EQ(S_OK, VariantClear(&a));
    EXPECT_EQ(VT_EMPTY, a.vt);
    EXPECT_EQ(1u, refsOf(obj));
    VariantClear(&b);
    VariantClear(&t);

    VARIANT odd;
    VariantInit(&odd);
    // The value part of odd is never set, so both calls have to refuse it by its type alone,
    // without touching the value.
    odd.vt = 77;
    EXPECT_EQ(DISP_E_BADVARTYPE, VariantClear(&odd));
    EXPECT_EQ(DISP_E_BADVARTYPE, VariantCopy(&b, &odd));
    EXPECT_EQ(E_INVALIDARG, VariantClear(nullptr));
    obj->Release();
}

TEST_F(OleAuto, ChangeTypeConvertsBetweenNumbersAndText)
{
    // One row of the conversion table. The source type decides which of number and text is read,
    // and the target type which expected value is compared. Rows that expect an error need no
    // expected value, as the loop then checks that the destination kept its old content.
    struct Case
    {
        VARTYPE from;
        double number;        // for numeric sources
        const wchar_t* text;  // for text sources
        VARTYPE to;
        HRESULT hr;
        const wchar_t* expectText;  // for text targets
        double expectNumber;        // for numeric targets
    };
    // Fills the expectNumber column in rows where it is not compared, which are those with a text
    // target or an error.
    const double kNo = 0;
    // Dates count days from 30 December 1899, with the time in the fraction: 45000.75 is 15 March
    // 2023 at three quarters of the day, 6 PM. Before that day the fraction still runs forwards,
    // so -1.25 is one day back, 29 December, at 6 AM. Text read as a whole number rounds halves to
    // even, so 2.5 gives 2 and 3.5 gives 4. A value outside the target's range reports an overflow
    // and does not wrap.
    const Case cases[] = {
        {VT_I4, -42, nullptr, VT_BSTR, S_OK, L"-42", kNo},
        {VT_INT, 7, nullptr, VT_BSTR, S_OK, L"7", kNo},
        {VT_R8, 0.1, nullptr, VT_BSTR, S_OK, L"0.1", kNo},
        {VT_R8, 1e20, nullptr, VT_BSTR, S_OK, L"1E+20", kNo},
        {VT_R8, -0.0, nullptr, VT_BSTR, S_OK, L"0", kNo},
        {VT_R8, 1.0 / 3, nullptr, VT_BSTR, S_OK, L"0.333333333333333", kNo},
        {VT_DATE, 0, nullptr, VT_BSTR, S_OK, L"12:00:00 AM", kNo},
        {VT_DATE, 2, nullptr, VT_BSTR, S_OK, L"1/1/1900", kNo},
        {VT_DATE, 45000.75, nullptr, VT_BSTR, S_OK, L"3/15/2023 6:00:00 PM", kNo},
        {VT_DATE, -1.25, nullptr, VT_BSTR, S_OK, L"12/29/1899 6:00:00 AM", kNo},
        {VT_DATE, 1e9, nullptr, VT_BSTR, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_EMPTY, 0, nullptr, VT_BSTR, S_OK, L"", kNo},
        {VT_EMPTY, 0, nullptr, VT_I4, S_OK, nullptr, 0},
        {VT_BSTR, 0, L" 12 ", VT_I4, S_OK, nullptr, 12},
        {VT_BSTR, 0, L"2.5", VT_I4, S_OK, nullptr, 2},  // half to even
        {VT_BSTR, 0, L"3.5", VT_INT, S_OK, nullptr, 4},
        {VT_BSTR, 0, L"-1.5e1", VT_R8, S_OK, nullptr, -15},
        {VT_BSTR, 0, L"2147483648", VT_I4, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_BSTR, 0, L"12abc", VT_I4, DISP_E_TYPEMISMATCH, nullptr, kNo},
        {VT_BSTR, 0, L"", VT_R8, DISP_E_TYPEMISMATCH, nullptr, kNo},
        {VT_BSTR, 0, L"inf", VT_R8, DISP_E_TYPEMISMATCH, nullptr, kNo},
        {VT_BSTR, 0, L"1e400", VT_R8, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_BSTR, 0, L"-1", VT_UI8, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_BSTR, 0, L"5", VT_DATE, DISP_E_TYPEMISMATCH, nullptr, kNo},
        {VT_R8, 3e9, nullptr, VT_I4, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_R8, 3e9, nullptr, VT_I8, S_OK, nullptr, 3e9},
        {VT_R8, 9.3e18, nullptr, VT_I8, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_R8, NAN, nullptr, VT_I4, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_R8, INFINITY, nullptr, VT_BSTR, DISP_E_OVERFLOW, nullptr, kNo},
        {VT_I4, -3, nullptr, VT_R8, S_OK, nullptr, -3},
        {VT_I4, 40000, nullptr, VT_DATE, S_OK, nullptr, 40000},
        {VT_R8, 3e7, nullptr, VT_DATE, DISP_E_OVERFLOW, nullptr, kNo},
    };
    for (const Case& c : cases) {
        VARIANT src, dst;
        VariantInit(&src);
        VariantInit(&dst);
        src.vt = c.from;
        // VT_R8, VT_DATE and VT_EMPTY take the last branch: a date is a double in the same
        // storage, and the value of an empty variant is ignored.
        if (c.from == VT_BSTR)
            src.bstrVal = SysAllocString(c.text);
        else if (c.from == VT_I4)
            src.lVal = (LONG)c.number;
        else if (c.from == VT_INT)
            src.intVal = (INT)c.number;
        else
            src.dblVal = c.number;
        // A failed conversion leaves the destination as it was.
        dst.vt = VT_I4;
        // No row expects 99 as its result, so a destination that was written in spite of an error
        // shows up.
        dst.lVal = 99;
        std::wstring what = std::to_wstring(c.from) + L"->" + std::to_wstring(c.to) + L" " +
                            (c.text ? c.text : std::to_wstring(c.number));
        HRESULT hr = VariantChangeType(&dst, &src, 0, c.to);
        EXPECT_EQ(c.hr, hr) << what;
        if (FAILED(hr)) {
            EXPECT_EQ(VT_I4, dst.vt) << what;
            EXPECT_EQ(99, dst.lVal) << what;
        } else if (c.to == VT_BSTR) {
            EXPECT_EQ(c.expectText, textOf(dst)) << what;
        } else {
            ASSERT_EQ(c.to, dst.vt) << what;
            // An INT shares its storage with lVal and a date with dblVal, so these four ways of
            // reading cover the numeric targets in the table.
            double got = c.to == VT_I4 || c.to == VT_INT ? dst.lVal
                         : c.to == VT_I8                 ? (double)dst.llVal
                         : c.to == VT_UI8                ? (double)dst.ullVal
                                                         : dst.dblVal;
            EXPECT_EQ(c.expectNumber, got) << what;
        }
        VariantClear(&src);
        VariantClear(&dst);
    }
}

TEST_F(OleAuto, ChangeTypeInPlaceAndRefusals)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"18446744073709551615");
    // Source and destination are one variant: the text must be read before it is replaced, and
    // then freed, or the string count is off at teardown. The number is 2^64 - 1, the largest
    // VT_UI8, which would lose digits on a way through a double.
    ASSERT_EQ(S_OK, VariantChangeType(&v, &v, 0, VT_UI8));
    EXPECT_EQ(VT_UI8, v.vt);
    EXPECT_EQ(18446744073709551615ull, v.ullVal);
    ASSERT_EQ(S_OK, VariantChangeType(&v, &v, 0, VT_BSTR));
    EXPECT_EQ(L"18446744073709551615", textOf(v));
    VariantClear(&v);

    IDispatch* obj = newCounted();
    VARIANT d, out;
    VariantInit(&d);
    VariantInit(&out);
    d.vt = VT_DISPATCH;
    // The variant borrows the test's reference without an AddRef, so it must not be cleared; the
    // Release on obj below is the one that counts.
    d.pdispVal = obj;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, VariantChangeType(&out, &d, 0, VT_BSTR));
    v.vt = VT_I4;
    v.lVal = 1;
    EXPECT_EQ(DISP_E_BADVARTYPE, VariantChangeType(&out, &v, 0, VT_USERDEFINED));
    // Neither of the two refused conversions has written to the destination.
    EXPECT_EQ(VT_EMPTY, out.vt);
    obj->Release();

    // Hits the next allocation, which is the string for the result "1".
    ZoltTest::FailComAllocationAt(1);
    EXPECT_EQ(E_OUTOFMEMORY, VariantChangeType(&out, &v, 0, VT_BSTR));
}

TEST_F(OleAuto, VectorHoldsVariantsBetweenItsBounds)
{
    // The arguments after the type are the lower bound and the number of elements, so 1 and 3 give
    // the indices 1 to 3.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 1, 3);
    ASSERT_NE(nullptr, psa);
    EXPECT_EQ(1u, SafeArrayGetDim(psa));
    LONG lb = 0, ub = 0;
    EXPECT_EQ(S_OK, SafeArrayGetLBound(psa, 1, &lb));
    EXPECT_EQ(S_OK, SafeArrayGetUBound(psa, 1, &ub));
    EXPECT_EQ(1, lb);
    EXPECT_EQ(3, ub);
    // Dimensions are numbered from 1, so for this array both 2 and 0 are out of range.
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetLBound(psa, 2, &lb));
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetUBound(psa, 0, &ub));
    VARTYPE vt = 0;
    EXPECT_EQ(S_OK, SafeArrayGetVartype(psa, &vt));
    EXPECT_EQ(VT_VARIANT, vt);

    IDispatch* obj = newCounted();
    VARIANT in;
    VariantInit(&in);
    in.vt = VT_DISPATCH;
    in.pdispVal = obj;
    LONG i = 2;
    ASSERT_EQ(S_OK, SafeArrayPutElement(psa, &i, &in));
    // The array stored a copy with its own reference, while the variant passed in still borrows
    // the test's and is therefore not cleared.
    EXPECT_EQ(2u, refsOf(obj));
    // One step below and one step above the bounds 1 to 3.
    LONG outside[] = {0, 4};
    for (LONG o : outside) {
        EXPECT_EQ(DISP_E_BADINDEX, SafeArrayPutElement(psa, &o, &in));
        EXPECT_EQ(DISP_E_BADINDEX, SafeArrayGetElement(psa, &o, &in));
    }

    VARIANT out;
    // The receiving variant was not initialised, so the call has to overwrite it without trying to
    // free an earlier content.
    ASSERT_EQ(S_OK, SafeArrayGetElement(psa, &i, &out));
    EXPECT_EQ(VT_DISPATCH, out.vt);
    EXPECT_EQ(obj, out.pdispVal);
    // The test, the array element and the variant just read hold one reference each.
    EXPECT_EQ(3u, refsOf(obj));
    VariantClear(&out);
    // An element that was not written yet reads as an empty variant.
    i = 1;
    ASSERT_EQ(S_OK, SafeArrayGetElement(psa, &i, &out));
    EXPECT_EQ(VT_EMPTY, out.vt);

    // A copy holds its own references; destroying frees the elements.
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(S_OK, SafeArrayCopy(psa, &copy));
    EXPECT_EQ(3u, refsOf(obj));
    EXPECT_EQ(S_OK, SafeArrayDestroy(copy));
    void* data = nullptr;
    ASSERT_EQ(S_OK, SafeArrayAccessData(psa, &data));
    // The array stays locked between access and unaccess, and a locked array refuses to be
    // destroyed. The two calls must be balanced before it can be freed.
    EXPECT_EQ(DISP_E_ARRAYISLOCKED, SafeArrayDestroy(psa));
    EXPECT_EQ(S_OK, SafeArrayUnaccessData(psa));
    EXPECT_EQ(S_OK, SafeArrayDestroy(psa));
    EXPECT_EQ(1u, refsOf(obj));
    EXPECT_EQ(S_OK, SafeArrayDestroy(nullptr));
    obj->Release();
}

TEST_F(OleAuto, ArraysOfStringsAndIdsCopyTheirElements)
{
    SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(nullptr, names);
    BSTR s = SysAllocString(L"Width");
    LONG i = 0;
    // For an array of strings the BSTR itself is passed, not its address. The array stores a copy,
    // so the test still frees its own string.
    ASSERT_EQ(S_OK, SafeArrayPutElement(names, &i, s));
    SysFreeString(s);
    // Putting an element's own text back over it keeps the text.
    BSTR held = static_cast<BSTR*>(names->pvData)[0];
    ASSERT_EQ(S_OK, SafeArrayPutElement(names, &i, held));
    BSTR got = nullptr;
    // Reading takes the address of a BSTR and delivers a new string, which the caller must free.
    ASSERT_EQ(S_OK, SafeArrayGetElement(names, &i, &got));
    EXPECT_STREQ(L"Width", got);
    SysFreeString(got);

    // A variant holding the array frees it when cleared.
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_BSTR;
    // From here the variant owns the array, so no SafeArrayDestroy follows for it. The copy below
    // gets an array of its own, and clearing each variant frees one of them.
    v.parray = names;
    VARIANT v2;
    VariantInit(&v2);
    ASSERT_EQ(S_OK, VariantCopy(&v2, &v));
    EXPECT_NE(v.parray, v2.parray);
    VariantClear(&v);
    VariantClear(&v2);

    SAFEARRAY* ids = SafeArrayCreateVector(VT_I8, 0, 2);
    ASSERT_NE(nullptr, ids);
    // The id needs more than 32 bits, so a copy that moved too few bytes would show. Unlike a
    // BSTR, a number is passed to the array by its address.
    LONGLONG id = 0x1234567890LL;
    i = 1;
    ASSERT_EQ(S_OK, SafeArrayPutElement(ids, &i, &id));
    ULONGLONG back = 0;
    ASSERT_EQ(S_OK, SafeArrayGetElement(ids, &i, &back));
    EXPECT_EQ(0x1234567890ull, back);
    EXPECT_EQ(E_INVALIDARG, SafeArrayPutElement(ids, &i, nullptr));
    SafeArrayDestroy(ids);
}

TEST_F(OleAuto, CreationRefusesWhatCannotBeHeld)
{
    // Each bound gives the number of elements and then the lower bound. The bounds are ordinary
    // ones, so it is the number of dimensions, two or none, that leads to the refusal.
    SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(nullptr, SafeArrayCreate(VT_I4, 2, two));
    EXPECT_EQ(nullptr, SafeArrayCreate(VT_I4, 0, two));
    EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_USERDEFINED, 0, 1));
    EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_EMPTY, 0, 1));
    // Upper bound beyond a LONG, and far more memory than is sensible.
    EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_I4, 0x7FFFFFF0, 100));
    EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_VARIANT, 0, 0xFFFFFFFFu));
    ZoltTest::FailComAllocationAt(1);
    EXPECT_EQ(nullptr, SafeArrayCreateVector(VT_I4, 0, 1));

    // A vector without elements is valid. Its upper bound is 5 + 0 - 1 = 4, one below the lower
    // bound, so a loop over the bounds runs zero times and even index 5 is refused.
    SAFEARRAY* empty = SafeArrayCreateVector(VT_I4, 5, 0);
    ASSERT_NE(nullptr, empty);
    LONG lb = 0, ub = 0;
    SafeArrayGetLBound(empty, 1, &lb);
    SafeArrayGetUBound(empty, 1, &ub);
    EXPECT_EQ(5, lb);
    EXPECT_EQ(4, ub);
    LONG i = 5;
    INT value = 1;
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayPutElement(empty, &i, &value));
    SafeArrayDestroy(empty);
}
