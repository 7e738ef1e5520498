// One-dimensional safe arrays. The element type is kept beside the array
// descriptor, in the block the descriptor starts.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ComInternal.h"

namespace {

struct ArrayBlock
{
    SAFEARRAY sa;  // first: the block's address is the array's
    VARTYPE vt;
};

// Arrays larger than this are refused as out of memory.
const unsigned long long kMaxBytes = 256ull << 20;

// Zero marks a type that cannot be an element; SafeArrayCreate relies on it to refuse the type.
ULONG elementSize(VARTYPE vt)
{
    switch (vt) {
        case VT_I4:
        case VT_INT:
            return 4;
        case VT_R8:
        case VT_DATE:
        case VT_I8:
        case VT_UI8:
            return 8;
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return sizeof(void*);
        case VT_VARIANT:
            return sizeof(VARIANT);
        default:
            return 0;
    }
}

// Reads past the descriptor into the block around it, so psa must have come from SafeArrayCreate.
VARTYPE typeOf(const SAFEARRAY* psa)
{
    return reinterpret_cast<const ArrayBlock*>(psa)->vt;
}

// The element at rgIndices[0], or null when the index is outside the bounds.
void* elementAt(SAFEARRAY* psa, const LONG* rgIndices)
{
    // Widened before subtracting: index 2147483647 with lower bound -1 gives 2147483648, beyond a
    // LONG. With bound 5, index 7 is element 2, at byte 8 for VT_I4.
    long long i = (long long)rgIndices[0] - psa->rgsabound[0].lLbound;
    if (i < 0 || i >= (long long)psa->rgsabound[0].cElements) return nullptr;
    return static_cast<char*>(psa->pvData) + i * psa->cbElements;
}

// Strings and interfaces leave their stale pointer in the slot, so callers must overwrite the slot
// or free the storage afterwards. Numbers own nothing and are skipped.
void freeElement(VARTYPE vt, void* p)
{
    switch (vt) {
        case VT_BSTR:
            SysFreeString(*static_cast<BSTR*>(p));
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            IUnknown* u = *static_cast<IUnknown**>(p);
            if (u) u->Release();
            break;
        }
        case VT_VARIANT:
            VariantClear(static_cast<VARIANT*>(p));
            break;
        default:
            break;
    }
}

// Copies a value into an element slot whose old contents are already freed.
HRESULT copyIn(VARTYPE vt, void* slot, const void* value, ULONG cb)
{
    // For strings and interfaces, value is the pointer itself; for the other types it is the
    // address of the value. Callers must pass the matching form.
    switch (vt) {
        case VT_BSTR: {
            BSTR s = static_cast<BSTR>(const_cast<void*>(value));
            BSTR copy = nullptr;
            // The stored length is used, so characters after an embedded null survive. A null
            // string stays null and is no failure.
            if (s && !(copy = SysAllocStringLen(s, SysStringLen(s)))) return E_OUTOFMEMORY;
            *static_cast<BSTR*>(slot) = copy;
            return S_OK;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            IUnknown* u = static_cast<IUnknown*>(const_cast<void*>(value));
            if (u) u->AddRef();
            *static_cast<IUnknown**>(slot) = u;
            return S_OK;
        }
        case VT_VARIANT: {
            VARIANT* v = static_cast<VARIANT*>(slot);
            // The slot may be raw stack bytes, and VariantCopy clears its destination, so it needs
            // a valid type first.
            VariantInit(v);
            return VariantCopy(v, static_cast<const VARIANT*>(value));
        }
        default:
            std::memcpy(slot, value, cb);
            return S_OK;
    }
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    ULONG cb = elementSize(vt);
    if (cb == 0 || cDims != 1 || !rgsabound) return nullptr;
    ULONG n = rgsabound[0].cElements;
    LONG lb = rgsabound[0].lLbound;
    // The upper bound must be a LONG too.
    if ((long long)lb + (long long)n - 1 > 0x7FFFFFFFLL) return nullptr;
    // Multiplied in 64 bits: 1073741824 elements of 4 bytes make 4294967296, which would wrap to 0
    // in 32 bits and pass the limit.
    unsigned long long bytes = (unsigned long long)n * cb;
    if (bytes > kMaxBytes || !zcom::allocationAllowed()) return nullptr;
    ArrayBlock* block = static_cast<ArrayBlock*>(std::calloc(1, sizeof(ArrayBlock)));
    if (!block) return nullptr;
    // calloc may return null for zero elements, which would look like a failure, so an empty array
    // still gets storage for one.
    void* data = std::calloc(n ? n : 1, cb);
    if (!data) {
        std::free(block);
        return nullptr;
    }
    block->vt = vt;
    SAFEARRAY* psa = &block->sa;
    psa->cDims = 1;
    psa->cbElements = cb;
    psa->pvData = data;
    psa->rgsabound[0] = rgsabound[0];
    // Zero bytes are VT_EMPTY variants, null strings and null interfaces.
    ++zcom::g_liveSafeArray;
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    SAFEARRAYBOUND bound = {cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa) return S_OK;
    // Checked before anything is freed, so a locked array stays whole and VariantClear can report
    // the error with its variant unchanged.
    if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
    VARTYPE vt = typeOf(psa);
    for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i)
        freeElement(vt, static_cast<char*>(psa->pvData) + (size_t)i * psa->cbElements);
    std::free(psa->pvData);
    std::free(reinterpret_cast<ArrayBlock*>(psa));
    --zcom::g_liveSafeArray;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices) return E_INVALIDARG;
    VARTYPE vt = typeOf(psa);
    // For these types pv is the string or interface pointer itself, so null is a valid value to
    // store; for the rest it must point to the value.
    bool byValue = vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN;
    if (!pv && !byValue) return E_INVALIDARG;
    void* slot = elementAt(psa, rgIndices);
    if (!slot) return DISP_E_BADINDEX;
    // The new value is made first: it may be the value the slot now holds.
    alignas(VARIANT) unsigned char fresh[sizeof(VARIANT)];
    HRESULT hr = copyIn(vt, fresh, pv, psa->cbElements);
    if (FAILED(hr)) return hr;
    freeElement(vt, slot);
    // Moves ownership of the new value into the slot. fresh is plain bytes with no destructor, so
    // the string or reference is not freed twice.
    std::memcpy(slot, fresh, psa->cbElements);
    return S_OK;
}

// The caller receives its own copy and must free it. Whatever pv held before is overwritten
// without being freed.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv) return E_INVALIDARG;
    void* slot = elementAt(psa, rgIndices);
    if (!slot) return DISP_E_BADINDEX;
    VARTYPE vt = typeOf(psa);
    switch (vt) {
        case VT_BSTR:
            return copyIn(vt, pv, *static_cast<BSTR*>(slot), psa->cbElements);
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return copyIn(vt, pv, *static_cast<IUnknown**>(slot), psa->cbElements);
        default:
            return copyIn(vt, pv, slot, psa->cbElements);
    }
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[0].lLbound;
    return S_OK;
}

// Bound 10 with 3 elements gives 12; an empty array with bound 0 gives -1, one below its lower
// bound.
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    // Creation keeps this within the LONG range; an empty array at the lowest
    // bound would go below it and is clamped.
    long long ub = (long long)psa->rgsabound[0].lLbound + psa->rgsabound[0].cElements - 1;
    *plUbound = ub < INT32_MIN ? INT32_MIN : (LONG)ub;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa)
{
    return psa ? psa->cDims : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt) return E_INVALIDARG;
    *pvt = typeOf(psa);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut) return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa) return S_OK;
    VARTYPE vt = typeOf(psa);
    // The source passed the type and bounds checks when it was created, so null here is reported
    // as lack of memory.
    SAFEARRAY* out = SafeArrayCreate(vt, 1, psa->rgsabound);
    if (!out) return E_OUTOFMEMORY;
    for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i) {
        size_t off = (size_t)i * psa->cbElements;
        void* src = static_cast<char*>(psa->pvData) + off;
        void* dst = static_cast<char*>(out->pvData) + off;
        HRESULT hr = (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN)
                         ? copyIn(vt, dst, *static_cast<void**>(src), psa->cbElements)
                         : copyIn(vt, dst, src, psa->cbElements);
        if (FAILED(hr)) {
            // Slots not reached are still zero from creation, so destroying a half-filled copy
            // frees just what was copied.
            SafeArrayDestroy(out);
            return hr;
        }
    }
    *ppsaOut = out;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData) return E_INVALIDARG;
    // Each call needs a matching SafeArrayUnaccessData; SafeArrayDestroy refuses until the count
    // is back to 0.
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    if (!psa) return E_INVALIDARG;
    // An unmatched call is refused rather than taking the count below zero.
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}
