#pragma once

// OLE Automation of the stand-in: strings (BSTR), variants, one-dimensional
// safe arrays and IDispatch.
//
// A BSTR is a wide string with its length kept in front of the characters and
// a terminator after them; null is the empty string. Variants hold the value
// types the system uses; a variant of any other type is refused with
// DISP_E_BADVARTYPE.

#include "com/com.h"

typedef OLECHAR* BSTR;
typedef unsigned short VARTYPE;
typedef double DATE;  // days since 30 December 1899, the time as the fraction
typedef short VARIANT_BOOL;
typedef LONG DISPID;
typedef DISPID MEMBERID;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001L)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)
#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000DL)
#define TYPE_E_CANTLOADLIBRARY ((HRESULT)0x80029C4AL)

enum VARENUM
{
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_USERDEFINED = 29,  // a value type only: no variant holds it
    VT_ARRAY = 0x2000,    // with the element type: a safe array of it
};

// ------------------------------------------------------------------- strings

// Null text gives null; out of memory gives null.
PLATFORM_API BSTR SysAllocString(const OLECHAR* psz);
// The first cch characters of psz (zeros when psz is null); null when out of
// memory or cch is beyond what a string can hold.
PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* psz, UINT cch);
PLATFORM_API void SysFreeString(BSTR bstrString);
// The characters held, which may include zeros; 0 for null.
PLATFORM_API UINT SysStringLen(BSTR bstr);

// ---------------------------------------------------------------- safe arrays

struct IUnknown;
struct IDispatch;
struct tagVARIANT;

typedef struct tagSAFEARRAYBOUND
{
    ULONG cElements;
    LONG lLbound;
} SAFEARRAYBOUND;

typedef struct tagSAFEARRAY
{
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    PVOID pvData;
    SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY;

// ------------------------------------------------------------------- variants

typedef struct tagVARIANT
{
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union
    {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        INT intVal;
        DOUBLE dblVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        tagVARIANT* pvarVal;
    };
} VARIANT;
typedef VARIANT VARIANTARG;

#define V_VT(X) ((X)->vt)
#define V_I4(X) ((X)->lVal)
#define V_INT(X) ((X)->intVal)
#define V_R8(X) ((X)->dblVal)
#define V_DATE(X) ((X)->date)
#define V_BSTR(X) ((X)->bstrVal)
#define V_DISPATCH(X) ((X)->pdispVal)
#define V_UNKNOWN(X) ((X)->punkVal)
#define V_I8(X) ((X)->llVal)
#define V_UI8(X) ((X)->ullVal)
#define V_ARRAY(X) ((X)->parray)

// Makes a variant empty without looking at what it held.
PLATFORM_API void VariantInit(VARIANT* pvarg);
// Frees what the variant holds (string, array, reference) and makes it empty;
// DISP_E_BADVARTYPE leaves a variant of an unknown type alone.
PLATFORM_API HRESULT VariantClear(VARIANT* pvarg);
// A deep copy: strings and arrays are copied, interfaces get a reference. The
// destination is cleared first; copying a variant onto itself changes nothing.
PLATFORM_API HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);

// Flags of VariantChangeType; the stand-in reads none of them.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02

// Converts between empty, the numbers (VT_I4, VT_INT, VT_R8, VT_DATE, VT_I8,
// VT_UI8) and text (VT_BSTR). Numbers become text in the invariant form
// (integers in decimal, doubles with up to 15 significant digits, dates as
// "M/D/YYYY h:mm:ss AM"); text becomes a number when all of it, but blanks
// around it, reads as one; fractions round half to even into integers. Empty
// gives 0 or empty text. DISP_E_TYPEMISMATCH for text that is no number and for
// interfaces and arrays, DISP_E_OVERFLOW for values out of the target's range
// (and for infinities and not-a-number), DISP_E_BADVARTYPE for other types.
// Dest may be the source; on failure dest is left as it was.
PLATFORM_API HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);

// One dimension only. Element types: VT_I4, VT_INT, VT_R8, VT_DATE, VT_I8,
// VT_UI8, VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_VARIANT. Elements start as 0,
// null or empty. Null for other types, other dimension counts, an upper bound
// beyond the LONG range, or no memory.
PLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the elements (strings, references, variants) and the array; null is
// S_OK, a locked array DISP_E_ARRAYISLOCKED.
PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// pv is the value itself for VT_BSTR (the text, copied) and for interfaces
// (a reference is taken), a VARIANT* for VT_VARIANT (copied), else a pointer to
// the value. DISP_E_BADINDEX for an index outside the bounds.
PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// Copies the element into *pv: a new BSTR, a reference, or a VARIANT copy
// (pv is then a VARIANT* whose old contents are not freed).
PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// nDim counts from 1. DISP_E_BADINDEX for a dimension that does not exist. The
// upper bound of an empty array is one below its lower bound.
PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
PLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// A deep copy of the array and its elements.
PLATFORM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
// The elements in place; the array stays locked (and cannot be destroyed)
// until SafeArrayUnaccessData.
PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);

// ------------------------------------------------------------------ IDispatch

// No type libraries exist in the stand-in; type information is never built.
struct ITypeInfo;

typedef struct tagDISPPARAMS
{
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

typedef struct tagEXCEPINFO
{
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(tagEXCEPINFO*);
    HRESULT scode;
} EXCEPINFO;

ZOLT_DEFINE_IID(IID_IDispatch, 0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IDispatch : public IUnknown
{
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) = 0;
    STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
    STDMETHOD(Invoke)
    (DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
     EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};

// The platform's dispatch implementation of a dual interface T over a type
// library. It answers one type information, which cannot be loaded here (the
// host's type library is not on this machine), so names and late-bound calls
// are not found; callers use the interface's own operations.
template <class T, const IID* piid = nullptr, const GUID* plibid = nullptr, WORD wMajor = 1, WORD wMinor = 0>
class IDispatchImpl : public T
{
public:
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override
    {
        if (!pctinfo) return E_POINTER;
        *pctinfo = 1;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID /*lcid*/, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo) return E_POINTER;
        *ppTInfo = nullptr;
        return iTInfo != 0 ? DISP_E_BADINDEX : TYPE_E_CANTLOADLIBRARY;
    }
    STDMETHOD(GetIDsOfNames)
    (REFIID /*riid*/, LPOLESTR* /*rgszNames*/, UINT cNames, LCID /*lcid*/, DISPID* rgDispId) override
    {
        for (UINT i = 0; rgDispId && i < cNames; ++i) rgDispId[i] = -1;  // DISPID_UNKNOWN
        return DISP_E_UNKNOWNNAME;
    }
    STDMETHOD(Invoke)
    (DISPID /*dispIdMember*/, REFIID /*riid*/, LCID /*lcid*/, WORD /*wFlags*/, DISPPARAMS* /*pDispParams*/,
     VARIANT* /*pVarResult*/, EXCEPINFO* /*pExcepInfo*/, UINT* /*puArgErr*/) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
};
