#pragma once

// COM basics of the stand-in: IUnknown, interface identities, the task
// allocator, ProgIDs of registered classes, the in-process server entry points,
// and the platform's reference-counted object base with its interface map, its
// smart pointer and its module class.
//
// Objects made here are single-threaded: every call comes on the host's thread.

#include <new>

#include "wintypes.h"

#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
// A library marks an export of its own after it: "STDAPI <its export macro> DllCanUnloadNow();".
#define STDAPI extern "C" HRESULT STDMETHODCALLTYPE

typedef wchar_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

// Result codes beyond the plain ones of wintypes.h.
#ifndef E_ACCESSDENIED
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#endif
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)

// Interfaces of the stand-in carry identities of their own; nothing outside
// this process ever compares them.
#define ZOLT_DEFINE_IID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    inline const IID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

ZOLT_DEFINE_IID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
ZOLT_DEFINE_IID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                0x46);

struct IUnknown
{
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    STDMETHOD_(ULONG, Release)() = 0;

protected:
    // Objects go away through Release only.
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// ------------------------------------------------------------ task allocator

// Memory handed between a callee and its caller (ProgIDFromCLSID's text).
// CoTaskMemAlloc answers null when out of memory; CoTaskMemFree takes null.
PLATFORM_API LPVOID CoTaskMemAlloc(SIZE_T cb);
PLATFORM_API void CoTaskMemFree(LPVOID pv);

// ------------------------------------------------------------ class identities

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals; answers the characters
// written with the terminator (39), or 0 when cchMax is below 39.
PLATFORM_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// Reads the braced form, either case; CO_E_CLASSSTRING for anything else.
PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);

// The ProgID registered for a class: the default value of the registry key
// HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID. The text is allocated with
// CoTaskMemAlloc and belongs to the caller. REGDB_E_CLASSNOTREG when the class
// or its ProgID is not registered, E_INVALIDARG for a null out pointer,
// E_OUTOFMEMORY when the copy cannot be made.
PLATFORM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

// ------------------------------------------------------ in-process server

struct IClassFactory : public IUnknown
{
    STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    STDMETHOD(LockServer)(BOOL fLock) = 0;
};

// The four exports of an in-process server, as a caller finds them by name.
typedef HRESULT(STDMETHODCALLTYPE* LPFNCANUNLOADNOW)();
typedef HRESULT(STDMETHODCALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
typedef HRESULT(STDMETHODCALLTYPE* LPFNREGISTERSERVER)();
typedef HRESULT(STDMETHODCALLTYPE* LPFNUNREGISTERSERVER)();

// ------------------------------------------------------------- object base

// The interface map: one row per interface an object answers, the first row
// also standing for IUnknown. A row turns the object into that interface
// (every interface starts with its IUnknown part, so the pointer is both).
struct _ATL_INTMAP_ENTRY
{
    const IID* piid;
    IUnknown* (*pfnCast)(void* pThis);
};

// Objects of the base alive in the process (made and not yet destroyed).
PLATFORM_API long ZoltComLiveObjectCount();
PLATFORM_API void ZoltComObjectMade();
PLATFORM_API void ZoltComObjectGone();
// False when the allocation failure hook (com/hooks.h) says this object is not to be made.
PLATFORM_API bool ZoltComObjectAllowed();
// Walks an interface map: S_OK with one reference taken, or E_NOINTERFACE /
// E_POINTER. The reference is taken through the interface found.
PLATFORM_API HRESULT ZoltComQueryMap(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid, void** ppv);

class CComSingleThreadModel
{
public:
    static ULONG Increment(long* p) { return static_cast<ULONG>(++(*p)); }
    static ULONG Decrement(long* p) { return static_cast<ULONG>(--(*p)); }
};

// The base of every object class: the reference count and the hooks a class
// may override. The class adds its interfaces and a BEGIN_COM_MAP block;
// CComObject<T> makes the object concrete.
template <class ThreadModel>
class CComObjectRootEx
{
public:
    CComObjectRootEx() : m_dwRef(0) { ZoltComObjectMade(); }
    ~CComObjectRootEx() { ZoltComObjectGone(); }
    CComObjectRootEx(const CComObjectRootEx&) = delete;
    CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    static HRESULT InternalQueryInterface(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid,
                                          void** ppv)
    {
        return ZoltComQueryMap(pThis, pEntries, iid, ppv);
    }

    long m_dwRef;
};

#define BEGIN_COM_MAP(x)                          \
public:                                           \
    typedef x _ComMapClass;                       \
    static const _ATL_INTMAP_ENTRY* _GetEntries() \
    {                                             \
        static const _ATL_INTMAP_ENTRY _entries[] = {
#define COM_INTERFACE_ENTRY_IID(iid, x) \
    {&iid, [](void* p) -> IUnknown* { return static_cast<x*>(static_cast<_ComMapClass*>(p)); }},
#define COM_INTERFACE_ENTRY(x) COM_INTERFACE_ENTRY_IID(IID_##x, x)
// An interface reached through one base class of several that derive from it.
#define COM_INTERFACE_ENTRY2(x, x2) \
    {&IID_##x,                      \
     [](void* p) -> IUnknown* { return static_cast<x*>(static_cast<x2*>(static_cast<_ComMapClass*>(p))); }},
#define END_COM_MAP()                                                       \
    {                                                                       \
        nullptr, nullptr                                                    \
    }                                                                       \
    }                                                                       \
    ;                                                                       \
    return _entries;                                                        \
    }                                                                       \
    HRESULT _InternalQueryInterface(REFIID iid, void** ppv)                 \
    {                                                                       \
        return this->InternalQueryInterface(this, _GetEntries(), iid, ppv); \
    }                                                                       \
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override = 0;  \
    STDMETHOD_(ULONG, AddRef)() override = 0;                               \
    STDMETHOD_(ULONG, Release)() override = 0;

// The concrete object: IUnknown over the class's map and count. Made only by
// CreateInstance, with no reference yet; the last Release deletes it.
template <class Base>
class CComObject final : public Base
{
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override
    {
        return this->_InternalQueryInterface(riid, ppvObject);
    }
    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override
    {
        ULONG l = this->InternalRelease();
        if (l == 0) delete this;
        return l;
    }

    // E_POINTER for a null out pointer, E_OUTOFMEMORY, or what the class's
    // FinalConstruct answers (the object is then gone).
    static HRESULT CreateInstance(CComObject<Base>** pp)
    {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        if (!ZoltComObjectAllowed()) return E_OUTOFMEMORY;
        CComObject<Base>* p = new (std::nothrow) CComObject<Base>();
        if (!p) return E_OUTOFMEMORY;
        // A reference held while FinalConstruct runs keeps an AddRef/Release
        // pair inside it from deleting the object.
        p->InternalAddRef();
        HRESULT hr = p->FinalConstruct();
        p->InternalRelease();
        if (FAILED(hr)) {
            delete p;
            return hr;
        }
        *pp = p;
        return S_OK;
    }

private:
    CComObject() = default;
    ~CComObject() { this->FinalRelease(); }
};

// An interface pointer that holds one reference.
template <class T>
class CComPtr
{
public:
    CComPtr() noexcept : p(nullptr) {}
    CComPtr(T* lp) noexcept : p(lp)
    {
        if (p) p->AddRef();
    }
    CComPtr(const CComPtr& o) noexcept : CComPtr(o.p) {}
    CComPtr(CComPtr&& o) noexcept : p(o.p) { o.p = nullptr; }
    ~CComPtr() { Release(); }
    CComPtr& operator=(T* lp) noexcept
    {
        // The new reference first: lp may be the only thing keeping p alive.
        if (lp) lp->AddRef();
        T* old = p;
        p = lp;
        if (old) old->Release();
        return *this;
    }
    CComPtr& operator=(const CComPtr& o) noexcept { return *this = o.p; }
    CComPtr& operator=(CComPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = p;
            p = o.p;
            o.p = nullptr;
            if (old) old->Release();
        }
        return *this;
    }

    operator T*() const noexcept { return p; }
    T* operator->() const noexcept { return p; }
    // For out arguments: the pointer must be empty.
    T** operator&() noexcept { return &p; }
    bool operator!() const noexcept { return p == nullptr; }

    void Release() noexcept
    {
        T* old = p;
        p = nullptr;
        if (old) old->Release();
    }
    void Attach(T* lp) noexcept
    {
        T* old = p;
        p = lp;
        if (old) old->Release();
    }
    T* Detach() noexcept
    {
        T* r = p;
        p = nullptr;
        return r;
    }
    template <class Q>
    HRESULT QueryInterface(const IID& iid, Q** pp) const
    {
        if (!p) return E_POINTER;
        return p->QueryInterface(iid, reinterpret_cast<void**>(pp));
    }

    T* p;
};

// ------------------------------------------------------------- module class

// Test hook: while set, every module object made afterwards fails its
// initialisation, as the platform's module does when the process is short of
// resources. Tests restore it.
PLATFORM_API void ZoltComSetModuleInitFails(bool fail);
PLATFORM_API bool ZoltComModuleInitFails();

// The in-process server module of a library. Its class table is empty: the
// libraries of this system serve no class through class factories, so the
// server entry points find and register nothing.
template <class T>
class CAtlDllModuleT
{
public:
    CAtlDllModuleT() : m_nLockCnt(0), m_bInitFailed(ZoltComModuleInitFails()) {}
    CAtlDllModuleT(const CAtlDllModuleT&) = delete;
    CAtlDllModuleT& operator=(const CAtlDllModuleT&) = delete;

    // The entry routine's answer: FALSE at process attach when the module's
    // initialisation failed, TRUE otherwise.
    BOOL DllMain(DWORD dwReason, LPVOID /*lpReserved*/)
    {
        return dwReason == 1 /*DLL_PROCESS_ATTACH*/ && m_bInitFailed ? FALSE : TRUE;
    }
    HRESULT DllCanUnloadNow() { return m_nLockCnt == 0 ? S_OK : S_FALSE; }
    HRESULT DllGetClassObject(REFCLSID /*rclsid*/, REFIID /*riid*/, LPVOID* ppv)
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    HRESULT DllRegisterServer(BOOL /*bRegTypeLib*/ = TRUE) { return S_OK; }
    HRESULT DllUnregisterServer(BOOL /*bUnRegTypeLib*/ = TRUE) { return S_OK; }

    LONG Lock() { return ++m_nLockCnt; }
    LONG Unlock() { return --m_nLockCnt; }
    LONG GetLockCount() const { return m_nLockCnt; }
    bool InitFailed() const { return m_bInitFailed; }

private:
    LONG m_nLockCnt;
    bool m_bInitFailed;
};
