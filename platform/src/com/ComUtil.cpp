// The COM error exception and the self-freeing variant.
#include <climits>
#include <cwchar>

#include "com/comutil.h"

namespace {

const wchar_t* knownMessage(HRESULT hr)
{
    switch (hr) {
        case S_OK:
            return L"No error";
        case S_FALSE:
            return L"False";
        case E_NOTIMPL:
            return L"Not implemented";
        case E_NOINTERFACE:
            return L"No such interface supported";
        case E_POINTER:
            return L"Invalid pointer";
        case E_FAIL:
            return L"Unspecified error";
        case E_OUTOFMEMORY:
            return L"Not enough memory";
        case E_INVALIDARG:
            return L"The parameter is incorrect";
        case DISP_E_TYPEMISMATCH:
            return L"Type mismatch";
        case DISP_E_OVERFLOW:
            return L"Out of present range";
        case DISP_E_BADVARTYPE:
            return L"Bad variable type";
        case DISP_E_BADINDEX:
            return L"Invalid index";
        default:
            return nullptr;
    }
}

// Throws on a failed result.
void check(HRESULT hr)
{
    if (FAILED(hr)) _com_issue_error(hr);
}

}  // namespace

// ------------------------------------------------------------------ _com_error

_com_error::_com_error(HRESULT hr) noexcept : m_hresult(hr)
{
    // The text is formatted into the exception itself, without allocating. A code outside the
    // table, such as E_UNEXPECTED, reads "Unknown error 0x8000FFFF".
    if (const wchar_t* known = knownMessage(hr))
        std::swprintf(m_message, 64, L"%ls", known);
    else
        std::swprintf(m_message, 64, L"Unknown error 0x%08X", (unsigned)hr);
}
_com_error::_com_error(const _com_error& other) noexcept = default;
_com_error& _com_error::operator=(const _com_error& other) noexcept = default;
_com_error::~_com_error() = default;

const wchar_t* _com_error::ErrorMessage() const noexcept
{
    return m_message;
}

void _com_issue_error(HRESULT hr)
{
    throw _com_error(hr);
}

// ------------------------------------------------------------------ _variant_t

_variant_t::_variant_t() noexcept
{
    VariantInit(this);
}

_variant_t::_variant_t(const VARIANT& varSrc)
{
    // VariantCopy clears its destination before storing, so the type must be valid first; raw
    // memory could look like a string or interface to free.
    VariantInit(this);
    check(VariantCopy(this, &varSrc));
}

_variant_t::_variant_t(const VARIANT* pSrc)
{
    VariantInit(this);
    if (!pSrc) _com_issue_error(E_POINTER);
    check(VariantCopy(this, pSrc));
}

_variant_t::_variant_t(const _variant_t& varSrc) : _variant_t(static_cast<const VARIANT&>(varSrc)) {}

// With fCopy false the value moves: the bits are taken over and the source becomes VT_EMPTY, so
// one owner is left to free the string, array or reference.
_variant_t::_variant_t(VARIANT& varSrc, bool fCopy)
{
    VariantInit(this);
    if (fCopy) {
        check(VariantCopy(this, &varSrc));
    } else {
        *static_cast<VARIANT*>(this) = varSrc;
        VariantInit(&varSrc);
    }
}

_variant_t::_variant_t(long lSrc) noexcept
{
    VariantInit(this);
    *this = lSrc;
}

_variant_t::_variant_t(int iSrc) noexcept
{
    VariantInit(this);
    vt = VT_INT;
    intVal = iSrc;
}

_variant_t::_variant_t(long long i8Src) noexcept
{
    VariantInit(this);
    vt = VT_I8;
    llVal = i8Src;
}

_variant_t::_variant_t(unsigned long ui8Src) noexcept
{
    VariantInit(this);
    vt = VT_UI8;
    ullVal = ui8Src;
}

_variant_t::_variant_t(unsigned long long ui8Src) noexcept
{
    VariantInit(this);
    vt = VT_UI8;
    ullVal = ui8Src;
}

_variant_t::_variant_t(double dblSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    if (vtSrc != VT_R8 && vtSrc != VT_DATE) _com_issue_error(DISP_E_BADVARTYPE);
    vt = vtSrc;
    dblVal = dblSrc;
}

_variant_t::_variant_t(const wchar_t* pSrc)
{
    VariantInit(this);
    *this = pSrc;
}

// With fAddRef false the variant takes over the caller's reference, which the destructor then
// releases. A null pointer is kept as VT_DISPATCH, not VT_EMPTY.
_variant_t::_variant_t(IDispatch* pSrc, bool fAddRef) noexcept
{
    VariantInit(this);
    vt = VT_DISPATCH;
    pdispVal = pSrc;
    if (pSrc && fAddRef) pSrc->AddRef();
}

_variant_t::~_variant_t()
{
    // The result goes unchecked because an exception leaving a destructor ends the program.
    VariantClear(this);
}

_variant_t& _variant_t::operator=(const VARIANT& varSrc)
{
    check(VariantCopy(this, &varSrc));
    return *this;
}

_variant_t& _variant_t::operator=(const VARIANT* pSrc)
{
    if (!pSrc) _com_issue_error(E_POINTER);
    return *this = *pSrc;
}

_variant_t& _variant_t::operator=(const _variant_t& varSrc)
{
    // The cast selects the VARIANT overload; without it this operator would call itself without
    // end.
    return *this = static_cast<const VARIANT&>(varSrc);
}

_variant_t& _variant_t::operator=(long lSrc)
{
    Clear();
    // Where long has 64 bits, 3000000000 is stored as VT_I8 while 5 becomes VT_I4, so the type
    // depends on the value.
    if (lSrc < INT_MIN || lSrc > INT_MAX) {
        vt = VT_I8;
        llVal = lSrc;
    } else {
        vt = VT_I4;
        lVal = (LONG)lSrc;
    }
    return *this;
}

_variant_t& _variant_t::operator=(int iSrc)
{
    Clear();
    vt = VT_INT;
    intVal = iSrc;
    return *this;
}

_variant_t& _variant_t::operator=(long long i8Src)
{
    Clear();
    vt = VT_I8;
    llVal = i8Src;
    return *this;
}

_variant_t& _variant_t::operator=(unsigned long ui8Src)
{
    Clear();
    vt = VT_UI8;
    ullVal = ui8Src;
    return *this;
}

_variant_t& _variant_t::operator=(unsigned long long ui8Src)
{
    Clear();
    vt = VT_UI8;
    ullVal = ui8Src;
    return *this;
}

_variant_t& _variant_t::operator=(double dblSrc)
{
    // A date stays a date: assigning 2.5 to a VT_DATE variant changes the day and time but not the
    // type. No clearing is needed, as a date owns nothing.
    if (vt == VT_DATE) {
        date = dblSrc;
        return *this;
    }
    Clear();
    vt = VT_R8;
    dblVal = dblSrc;
    return *this;
}

_variant_t& _variant_t::operator=(const wchar_t* pSrc)
{
    // The new string first: pSrc may be the text this variant holds.
    BSTR s = SysAllocString(pSrc ? pSrc : L"");
    // A null pSrc has become an empty string, so a null here means the allocation failed; the old
    // value is still held when this throws.
    if (!s) _com_issue_error(E_OUTOFMEMORY);
    Clear();
    vt = VT_BSTR;
    bstrVal = s;
    return *this;
}

_variant_t& _variant_t::operator=(IDispatch* pSrc)
{
    // Taken before Clear, which may release the last reference to this same object when the
    // variant already holds pSrc.
    if (pSrc) pSrc->AddRef();
    Clear();
    vt = VT_DISPATCH;
    pdispVal = pSrc;
    return *this;
}

void _variant_t::Clear()
{
    check(VariantClear(this));
}

void _variant_t::ChangeType(VARTYPE vartype, const _variant_t* pSrc)
{
    // With no pSrc the variant is converted in place. A failed conversion throws and leaves the
    // old value, because VariantChangeType builds its result apart.
    check(VariantChangeType(this, pSrc ? pSrc : this, 0, vartype));
}

void _variant_t::Attach(VARIANT& varSrc)
{
    if (&varSrc == static_cast<VARIANT*>(this)) return;
    Clear();
    *static_cast<VARIANT*>(this) = varSrc;
    VariantInit(&varSrc);
}

VARIANT _variant_t::Detach() noexcept
{
    // Ownership passes to the caller, who must clear the result. The bits are copied without a new
    // reference, and the reset keeps the destructor from freeing them.
    VARIANT v = *this;
    VariantInit(this);
    return v;
}

VARIANT* _variant_t::GetAddress()
{
    // The caller writes through the raw pointer, which frees nothing, so the old value has to go
    // first.
    Clear();
    return this;
}
