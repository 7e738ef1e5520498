// COM basics: the task allocator, class identities as text, ProgIDs from the
// registry, the object base's bookkeeping and the allocation failure hook.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "ComInternal.h"
#include "com/hooks.h"
#include "platform_hooks.h"
#include "windows.h"

namespace zcom {

long g_liveBstr = 0;
long g_liveSafeArray = 0;
long g_liveTaskMem = 0;

namespace {
int g_failAt = 0;  // allocations left before the one that fails; 0: none fails
}

bool allocationAllowed()
{
    if (g_failAt <= 0) return true;
    return --g_failAt != 0;
}

}  // namespace zcom

namespace {
long g_liveObjects = 0;
bool g_moduleInitFails = false;

// Task blocks carry their size in front so that the counter can be kept
// without a table; the block stays aligned for any value.
struct alignas(std::max_align_t) TaskHeader
{
    SIZE_T size;
};
}  // namespace

// ------------------------------------------------------------ task allocator

LPVOID CoTaskMemAlloc(SIZE_T cb)
{
    if (cb > (SIZE_T)0x7FFFFFFF - sizeof(TaskHeader) || !zcom::allocationAllowed()) return nullptr;
    void* p = std::malloc(sizeof(TaskHeader) + (cb ? cb : 1));
    if (!p) return nullptr;
    static_cast<TaskHeader*>(p)->size = cb;
    ++zcom::g_liveTaskMem;
    return static_cast<TaskHeader*>(p) + 1;
}

void CoTaskMemFree(LPVOID pv)
{
    if (!pv) return;
    --zcom::g_liveTaskMem;
    std::free(static_cast<TaskHeader*>(pv) - 1);
}

// ------------------------------------------------------------ class identities

int StringFromGUID2(REFGUID g, LPOLESTR lpsz, int cchMax)
{
    if (!lpsz || cchMax < 39) return 0;
    std::swprintf(lpsz, 39, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)g.Data1,
                  (unsigned)g.Data2, (unsigned)g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return 39;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    if (!pclsid) return E_INVALIDARG;
    if (!lpsz || std::wcslen(lpsz) != 38 || lpsz[0] != L'{' || lpsz[37] != L'}') return CO_E_CLASSSTRING;
    // Hex digit counts of the five groups, each group followed by '-' but the last.
    static const int groups[] = {8, 4, 4, 4, 12};
    uint8_t bytes[16];
    int nByte = 0;
    const wchar_t* p = lpsz + 1;
    for (int g = 0; g < 5; ++g) {
        for (int i = 0; i < groups[g]; i += 2) {
            int v = 0;
            for (int k = 0; k < 2; ++k) {
                wchar_t c = *p++;
                int d = (c >= L'0' && c <= L'9')   ? c - L'0'
                        : (c >= L'a' && c <= L'f') ? c - L'a' + 10
                        : (c >= L'A' && c <= L'F') ? c - L'A' + 10
                                                   : -1;
                if (d < 0) return CO_E_CLASSSTRING;
                v = v * 16 + d;
            }
            bytes[nByte++] = (uint8_t)v;
        }
        if (g < 4 && *p++ != L'-') return CO_E_CLASSSTRING;
    }
    CLSID c;
    c.Data1 = (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 | bytes[3];
    c.Data2 = (uint16_t)(bytes[4] << 8 | bytes[5]);
    c.Data3 = (uint16_t)(bytes[6] << 8 | bytes[7]);
    std::memcpy(c.Data4, bytes + 8, 8);
    *pclsid = c;
    return S_OK;
}

namespace {
// The registry key of a class's ProgID, below HKEY_CLASSES_ROOT.
std::wstring progIdKey(REFCLSID clsid)
{
    wchar_t guid[39];
    StringFromGUID2(clsid, guid, 39);
    return std::wstring(L"CLSID\\") + guid + L"\\ProgID";
}
}  // namespace

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID)
{
    if (!lplpszProgID) return E_INVALIDARG;
    *lplpszProgID = nullptr;
    std::wstring path = progIdKey(clsid);
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    DWORD type = 0, cb = 0;
    LONG rc = RegQueryValueExW(hKey, L"", nullptr, &type, nullptr, &cb);
    std::vector<BYTE> data;
    if (rc == ERROR_SUCCESS && type == REG_SZ && cb >= sizeof(wchar_t)) {
        data.resize(cb);
        rc = RegQueryValueExW(hKey, L"", nullptr, &type, data.data(), &cb);
    }
    RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS || type != REG_SZ || data.empty()) return REGDB_E_CLASSNOTREG;
    // The stored text need not be terminated; it ends at its first zero.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    text = text.c_str();
    if (text.empty()) return REGDB_E_CLASSNOTREG;
    LPOLESTR out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!out) return E_OUTOFMEMORY;
    std::wmemcpy(out, text.c_str(), text.size() + 1);
    *lplpszProgID = out;
    return S_OK;
}

// ------------------------------------------------------------- object base

long ZoltComLiveObjectCount()
{
    return g_liveObjects;
}
void ZoltComObjectMade()
{
    ++g_liveObjects;
}
void ZoltComObjectGone()
{
    --g_liveObjects;
}
bool ZoltComObjectAllowed()
{
    return zcom::allocationAllowed();
}

HRESULT ZoltComQueryMap(void* pThis, const _ATL_INTMAP_ENTRY* pEntries, REFIID iid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!pThis || !pEntries || !pEntries->piid) return E_NOINTERFACE;
    for (const _ATL_INTMAP_ENTRY* e = pEntries; e->piid; ++e) {
        // The first interface also stands for IUnknown, so that every
        // interface of the object answers one and the same IUnknown.
        if (IsEqualGUID(*e->piid, iid) || (e == pEntries && IsEqualGUID(iid, IID_IUnknown))) {
            IUnknown* p = e->pfnCast(pThis);
            p->AddRef();
            *ppv = p;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

void ZoltComSetModuleInitFails(bool fail)
{
    g_moduleInitFails = fail;
}
bool ZoltComModuleInitFails()
{
    return g_moduleInitFails;
}

// ------------------------------------------------------------------ hooks

long ZoltTest::LiveBstrCount()
{
    return zcom::g_liveBstr;
}
long ZoltTest::LiveSafeArrayCount()
{
    return zcom::g_liveSafeArray;
}
long ZoltTest::LiveTaskMemCount()
{
    return zcom::g_liveTaskMem;
}
long ZoltTest::LiveComObjectCount()
{
    return g_liveObjects;
}
void ZoltTest::FailComAllocationAt(int n)
{
    zcom::g_failAt = n > 0 ? n : 0;
}

bool ZoltTest::RegisterProgID(REFCLSID clsid, const wchar_t* progId)
{
    return progId && RegistrySetString(HKEY_CLASSES_ROOT, progIdKey(clsid).c_str(), L"", progId);
}
