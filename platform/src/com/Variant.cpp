// Variants: initialising, clearing, deep copies and conversions between
// numbers and text.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "ComInternal.h"

namespace {

// The non-array types that can be cleared and copied; VariantClear and VariantCopy answer
// DISP_E_BADVARTYPE for the rest.
bool isPlainType(VARTYPE vt)
{
    switch (vt) {
        case VT_EMPTY:
        case VT_I4:
        case VT_INT:
        case VT_R8:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
        case VT_I8:
        case VT_UI8:
            return true;
        default:
            return false;
    }
}

bool isArrayType(VARTYPE vt)
{
    return (vt & VT_ARRAY) != 0 && (vt & ~VT_ARRAY) != VT_EMPTY;
}

// The value of a source variant, taken apart for conversion.
struct Source
{
    // Says which member holds the value: i for kSigned, u for kUnsigned, d for both kDouble and
    // kDate, text for kText.
    enum Kind
    {
        kSigned,
        kUnsigned,
        kDouble,
        kDate,
        kText,
        kEmpty
    } kind;
    LONGLONG i = 0;
    ULONGLONG u = 0;
    double d = 0;
    std::wstring text;
};

HRESULT takeApart(const VARIANT* v, Source& s)
{
    switch (v->vt) {
        case VT_EMPTY:
            s.kind = Source::kEmpty;
            return S_OK;
        case VT_I4:
            s.kind = Source::kSigned, s.i = v->lVal;
            return S_OK;
        case VT_INT:
            s.kind = Source::kSigned, s.i = v->intVal;
            return S_OK;
        case VT_I8:
            s.kind = Source::kSigned, s.i = v->llVal;
            return S_OK;
        case VT_UI8:
            s.kind = Source::kUnsigned, s.u = v->ullVal;
            return S_OK;
        case VT_R8:
            s.kind = Source::kDouble, s.d = v->dblVal;
            return S_OK;
        case VT_DATE:
            s.kind = Source::kDate, s.d = v->date;
            return S_OK;
        case VT_BSTR:
            s.kind = Source::kText;
            if (v->bstrVal) s.text.assign(v->bstrVal, SysStringLen(v->bstrVal));
            return S_OK;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return DISP_E_TYPEMISMATCH;
        default:
            return isArrayType(v->vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
}

// Days of a civil date from 1 March of year 0 and back (proleptic Gregorian).
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    // z counts from 1 January 1970; the shift moves the start to 1 March of year 0. Years then
    // begin in March, which puts the leap day last. Day 2 of the variant calendar arrives as
    // -25567 and becomes 693901.
    z += 719468;
    // Division truncates toward zero, so a negative z is lowered first to round down: -1 gives era
    // -1 and doe 146096, which keeps doe within 0 to 146096.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = (unsigned)(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year of the era. For 693901, era
    // is 4, doe 109513 and yoe 299, so y starts as 1899.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March hold 153 days, so this maps the day of the year to a month with March
    // as 0. In the example doy 306 gives mp 10, which is January, and d 1.
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so 1899 becomes 1900 and the example ends
    // as 1 January 1900.
    if (m <= 2) ++y;
}

// Dates from the year 100 to the year 9999.
const double kMinDate = -657434.0;
// The limit is exclusive: 2958465 is 31 December 9999, and times on that day still pass the range
// test.
const double kMaxDate = 2958466.0;

// Gives a date, a time or both: 2 is "1/1/1900", 0.5 is "12:00:00 PM" and 2.75 is "1/1/1900
// 6:00:00 PM".
HRESULT dateText(double date, std::wstring& out)
{
    if (!std::isfinite(date) || date < kMinDate || date >= kMaxDate) return DISP_E_OVERFLOW;
    // Before day 0 the fraction still counts forward from midnight: -1.25 is
    // 29 December 1899, 06:00.
    double whole = std::trunc(date);
    long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
    long long day = (long long)whole;
    if (seconds >= 86400) {
        seconds -= 86400;
        day += date < 0 ? -1 : 1;
    }
    wchar_t buf[64];
    out.clear();
    if (day != 0) {
        long long y;
        unsigned m, d;
        // Day 0 of the variant's calendar is 30 December 1899.
        civilFromDays(day - 25569, y, m, d);
        std::swprintf(buf, 64, L"%u/%u/%lld", m, d, y);
        out = buf;
    }
    // Midnight is left out after a date, but day 0 has no date text, so 0 still gives "12:00:00
    // AM" instead of nothing.
    if (seconds != 0 || day == 0) {
        int h = (int)(seconds / 3600), mi = (int)(seconds / 60 % 60), s = (int)(seconds % 60);
        std::swprintf(buf, 64, L"%d:%02d:%02d %ls", h % 12 == 0 ? 12 : h % 12, mi, s, h < 12 ? L"AM" : L"PM");
        if (!out.empty()) out += L' ';
        out += buf;
    }
    return S_OK;
}

HRESULT text(const Source& s, std::wstring& out)
{
    wchar_t buf[32];
    switch (s.kind) {
        case Source::kEmpty:
            out.clear();
            return S_OK;
        case Source::kSigned:
            std::swprintf(buf, 32, L"%lld", (long long)s.i), out = buf;
            return S_OK;
        case Source::kUnsigned:
            std::swprintf(buf, 32, L"%llu", (unsigned long long)s.u), out = buf;
            return S_OK;
        case Source::kDouble:
            if (!std::isfinite(s.d)) return DISP_E_OVERFLOW;
            out = zcom::doubleText(s.d);
            return S_OK;
        case Source::kDate:
            return dateText(s.d, out);
        case Source::kText:
            out = s.text;
            return S_OK;
    }
    return DISP_E_BADVARTYPE;
}

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Reads text as a number: an integer when it is one (into i or u), else a
// double. Only digits, a sign, a point and an exponent are read.
HRESULT readNumber(const std::wstring& raw, Source& s)
{
    size_t b = 0, e = raw.size();
    while (b < e && isBlank(raw[b])) ++b;
    while (e > b && isBlank(raw[e - 1])) --e;
    std::wstring t = raw.substr(b, e - b);
    if (t.empty()) return DISP_E_TYPEMISMATCH;
    bool digitsOnly = true, sawDigit = false;
    // This filter runs ahead of wcstod, which would also take forms such as "0x10", "inf" or
    // "nan". Signs inside the text are let through for exponents, as in "1e-5"; misplaced ones
    // stop the parsing later.
    for (size_t k = 0; k < t.size(); ++k) {
        wchar_t c = t[k];
        if (c >= L'0' && c <= L'9')
            sawDigit = true;
        else if ((c == L'+' || c == L'-') && k == 0)
            ;
        else if (c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-')
            digitsOnly = false;
        else
            return DISP_E_TYPEMISMATCH;
    }
    if (!sawDigit) return DISP_E_TYPEMISMATCH;
    wchar_t* end = nullptr;
    if (digitsOnly) {
        // wcstoll sets errno on overflow but does not reset it on success, so a value left by an
        // earlier call would look like an overflow.
        errno = 0;
        long long v = std::wcstoll(t.c_str(), &end, 10);
        if (errno == 0 && *end == 0) {
            s.kind = Source::kSigned, s.i = v;
            return S_OK;
        }
        // "18446744073709551615" is too large for signed but fits unsigned. Text with a minus sign
        // is kept out, because wcstoull would negate it into an unsigned number.
        if (t[0] != L'-') {
            errno = 0;
            unsigned long long uv = std::wcstoull(t.c_str(), &end, 10);
            if (errno == 0 && *end == 0) {
                s.kind = Source::kUnsigned, s.u = uv;
                return S_OK;
            }
        }
    }
    errno = 0;
    // Also reached by integers too long for 64 bits: "99999999999999999999" becomes 1E+20, with
    // digits lost.
    double d = std::wcstod(t.c_str(), &end);
    // "1.2.3" and "1-2" pass the filter, but parsing stops early, and leftover text is refused.
    if (*end != 0) return DISP_E_TYPEMISMATCH;
    if (!std::isfinite(d)) return DISP_E_OVERFLOW;
    s.kind = Source::kDouble, s.d = d;
    return S_OK;
}

// The value, a number or empty, as a double.
HRESULT asDouble(const Source& s, double& d)
{
    switch (s.kind) {
        case Source::kEmpty:
            d = 0;
            return S_OK;
        case Source::kSigned:
            // Integers beyond 2^53 may lose low digits: 9007199254740993 becomes 9007199254740992.
            d = (double)s.i;
            return S_OK;
        case Source::kUnsigned:
            d = (double)s.u;
            return S_OK;
        default:
            d = s.d;
            return std::isfinite(d) ? S_OK : DISP_E_OVERFLOW;
    }
}

// The value, a number or empty, as an integer within [lo, hi] (signed) or as
// an unsigned one; fractions round half to even.
HRESULT asSigned(const Source& s, LONGLONG lo, LONGLONG hi, LONGLONG& out)
{
    switch (s.kind) {
        case Source::kEmpty:
            out = 0;
            return S_OK;
        case Source::kSigned:
            if (s.i < lo || s.i > hi) return DISP_E_OVERFLOW;
            out = s.i;
            return S_OK;
        case Source::kUnsigned:
            if (s.u > (ULONGLONG)hi) return DISP_E_OVERFLOW;
            out = (LONGLONG)s.u;
            return S_OK;
        default: {
            if (!std::isfinite(s.d)) return DISP_E_OVERFLOW;
            // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. For a hi of LLONG_MAX,
            // (double)hi rounds up to 2^63, so the separate test against 2^63 is what refuses that
            // value before the cast.
            double r = std::nearbyint(s.d);
            // 2^63 is exact as a double; the range test stays in doubles.
            if (r < (double)lo || r >= -(double)LLONG_MIN || r > (double)hi) return DISP_E_OVERFLOW;
            out = (LONGLONG)r;
            return S_OK;
        }
    }
}

HRESULT asUnsigned(const Source& s, ULONGLONG& out)
{
    switch (s.kind) {
        case Source::kEmpty:
            out = 0;
            return S_OK;
        case Source::kSigned:
            if (s.i < 0) return DISP_E_OVERFLOW;
            out = (ULONGLONG)s.i;
            return S_OK;
        case Source::kUnsigned:
            out = s.u;
            return S_OK;
        default: {
            if (!std::isfinite(s.d)) return DISP_E_OVERFLOW;
            double r = std::nearbyint(s.d);
            // -0.4 rounds to minus zero, which is not below 0, and is accepted as 0. The upper
            // limit is 2^64, the first value that does not fit.
            if (r < 0 || r >= 18446744073709551616.0) return DISP_E_OVERFLOW;
            out = (ULONGLONG)r;
            return S_OK;
        }
    }
}

}  // namespace

std::wstring zcom::doubleText(double d)
{
    if (d == 0) return L"0";  // no "-0"
    char buf[40];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. Large values switch
    // to an exponent, so 1e20 prints as 1E+20.
    std::snprintf(buf, sizeof buf, "%.15G", d);
    std::wstring out;
    // The C library's decimal point may follow a locale; the invariant form has '.'.
    for (const char* p = buf; *p; ++p) out += *p == ',' ? L'.' : (wchar_t)(unsigned char)*p;
    return out;
}

// Overwrites without freeing, so it is for raw memory or for a variant whose contents have been
// freed or moved away.
void VariantInit(VARIANT* pvarg)
{
    if (!pvarg) return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->llVal = 0;
}

HRESULT VariantClear(VARIANT* pvarg)
{
    if (!pvarg) return E_INVALIDARG;
    VARTYPE vt = pvarg->vt;
    if (isArrayType(vt)) {
        HRESULT hr = SafeArrayDestroy(pvarg->parray);
        // A locked array cannot be freed; returning before VariantInit keeps the variant as its
        // owner.
        if (FAILED(hr)) return hr;
    } else if (!isPlainType(vt)) {
        return DISP_E_BADVARTYPE;
    } else if (vt == VT_BSTR) {
        SysFreeString(pvarg->bstrVal);
    } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        // Both interfaces start with their IUnknown part.
        if (pvarg->punkVal) pvarg->punkVal->Release();
    }
    VariantInit(pvarg);
    return S_OK;
}

// Strings and arrays are duplicated, while interfaces are shared with one more reference. On
// failure the destination keeps its old value.
HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc)
{
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    VARIANT copy;
    VariantInit(&copy);
    copy.vt = pvargSrc->vt;
    if (isArrayType(pvargSrc->vt)) {
        copy.parray = nullptr;
        if (pvargSrc->parray) {
            HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
            if (FAILED(hr)) return hr;
        }
    } else if (!isPlainType(pvargSrc->vt)) {
        return DISP_E_BADVARTYPE;
    } else if (pvargSrc->vt == VT_BSTR) {
        BSTR s = pvargSrc->bstrVal;
        copy.bstrVal = nullptr;
        if (s && !(copy.bstrVal = SysAllocStringLen(s, SysStringLen(s)))) return E_OUTOFMEMORY;
    } else {
        copy.llVal = pvargSrc->llVal;
        if ((copy.vt == VT_DISPATCH || copy.vt == VT_UNKNOWN) && copy.punkVal) copy.punkVal->AddRef();
    }
    // The copy is complete before the old value goes: the source may be held
    // by what the destination frees.
    HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT /*wFlags*/, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    if (pvarSrc->vt == vt) {
        if (pvargDest == pvarSrc) return S_OK;
        return VariantCopy(pvargDest, pvarSrc);
    }
    Source s;
    HRESULT hr = takeApart(pvarSrc, s);
    if (FAILED(hr)) return hr;
    // A VT_EMPTY target discards the value, so the text need not be a number.
    if (s.kind == Source::kText && vt != VT_BSTR && vt != VT_EMPTY) {
        // Dates are not read from text here.
        if (vt == VT_DATE) return DISP_E_TYPEMISMATCH;
        // raw is s.text itself here; readNumber works on its own trimmed copy and leaves s.text
        // alone, so the overlap does no harm.
        hr = readNumber(s.text, s);
        if (FAILED(hr)) return hr;
    }
    VARIANT result;
    VariantInit(&result);
    result.vt = vt;
    switch (vt) {
        case VT_EMPTY:
            break;
        case VT_BSTR: {
            std::wstring t;
            hr = text(s, t);
            if (FAILED(hr)) return hr;
            result.bstrVal = SysAllocStringLen(t.c_str(), (UINT)t.size());
            if (!result.bstrVal) return E_OUTOFMEMORY;
            break;
        }
        case VT_I4:
        case VT_INT: {
            LONGLONG v = 0;
            hr = asSigned(s, INT32_MIN, INT32_MAX, v);
            if (FAILED(hr)) return hr;
            // lVal and intVal share storage in a VARIANT, so this also sets a VT_INT result.
            result.lVal = (LONG)v;
            break;
        }
        case VT_I8:
            hr = asSigned(s, LLONG_MIN, LLONG_MAX, result.llVal);
            if (FAILED(hr)) return hr;
            break;
        case VT_UI8:
            hr = asUnsigned(s, result.ullVal);
            if (FAILED(hr)) return hr;
            break;
        case VT_R8:
            hr = asDouble(s, result.dblVal);
            if (FAILED(hr)) return hr;
            break;
        case VT_DATE:
            hr = asDouble(s, result.date);
            if (FAILED(hr)) return hr;
            // asDouble accepts any finite number, so the calendar range is tested here; 2958466 is
            // refused.
            if (result.date < kMinDate || result.date >= kMaxDate) return DISP_E_OVERFLOW;
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    // The source is read completely before dest, which may be the source, is cleared.
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        // A VT_BSTR result has been allocated by now and would leak when the destination, such as
        // a locked array, cannot be cleared.
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}
