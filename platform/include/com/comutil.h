#pragma once

// The platform's compiler support for COM: the error exception and the variant
// that frees what it holds. Their operations raise _com_error where the
// underlying OLE Automation call fails.

#include "com/oleauto.h"

class PLATFORM_API _com_error
{
public:
    explicit _com_error(HRESULT hr) noexcept;
    _com_error(const _com_error& other) noexcept;
    _com_error& operator=(const _com_error& other) noexcept;
    ~_com_error();

    HRESULT Error() const noexcept { return m_hresult; }
    // A short English text naming the code ("Unknown error 0x80004005" for codes
    // the stand-in does not name).
    const wchar_t* ErrorMessage() const noexcept;

private:
    HRESULT m_hresult;
    wchar_t m_message[64];
};

// Raises _com_error(hr).
[[noreturn]] PLATFORM_API void _com_issue_error(HRESULT hr);

class PLATFORM_API _variant_t : public tagVARIANT
{
public:
    _variant_t() noexcept;
    _variant_t(const VARIANT& varSrc);
    _variant_t(const VARIANT* pSrc);
    _variant_t(const _variant_t& varSrc);
    // fCopy false takes over what varSrc holds and leaves varSrc empty.
    _variant_t(VARIANT& varSrc, bool fCopy);
    // Integers by their C++ type. A long is the platform's 32-bit VT_I4; since
    // long is 64 bits wide here (and is the type of LONGLONG), a long beyond
    // the 32-bit range becomes VT_I8 rather than losing its value. LONG is an
    // int here, so it gives VT_INT: cast to long for VT_I4.
    _variant_t(long lSrc) noexcept;
    _variant_t(int iSrc) noexcept;                   // VT_INT
    _variant_t(long long i8Src) noexcept;            // VT_I8
    _variant_t(unsigned long ui8Src) noexcept;       // VT_UI8 (ULONGLONG)
    _variant_t(unsigned long long ui8Src) noexcept;  // VT_UI8
    // VT_R8, or VT_DATE when vtSrc asks for it (DISP_E_BADVARTYPE for others).
    _variant_t(double dblSrc, VARTYPE vtSrc = VT_R8);
    _variant_t(const wchar_t* pSrc);  // VT_BSTR; null gives the empty string
    _variant_t(IDispatch* pSrc, bool fAddRef = true) noexcept;
    ~_variant_t();

    // Each copies first and frees the old value after, so assigning a variant
    // its own value is safe.
    _variant_t& operator=(const VARIANT& varSrc);
    _variant_t& operator=(const VARIANT* pSrc);
    _variant_t& operator=(const _variant_t& varSrc);
    _variant_t& operator=(long lSrc);  // as the constructor
    _variant_t& operator=(int iSrc);   // VT_INT
    _variant_t& operator=(long long i8Src);
    _variant_t& operator=(unsigned long ui8Src);
    _variant_t& operator=(unsigned long long ui8Src);
    // A variant that holds a date keeps it a date; any other becomes VT_R8.
    _variant_t& operator=(double dblSrc);
    _variant_t& operator=(const wchar_t* pSrc);
    _variant_t& operator=(IDispatch* pSrc);

    void Clear();
    // Converts in place (from pSrc when given) with VariantChangeType.
    void ChangeType(VARTYPE vartype, const _variant_t* pSrc = nullptr);
    // Takes over what varSrc holds (varSrc is left empty).
    void Attach(VARIANT& varSrc);
    // Hands over what this variant holds; this variant is left empty.
    VARIANT Detach() noexcept;

    VARIANT& GetVARIANT() noexcept { return *this; }
    // Clears the variant and answers its address, for out arguments.
    VARIANT* GetAddress();
};
