// The registry, in memory. Keys are stored by their full path, folded for the
// case-insensitive comparisons Windows makes; a key handle names a path and
// the access it was opened with.

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "WinText.h"
#include "platform_hooks.h"

namespace {

struct Value
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key
{
    std::map<std::wstring, Value> values;  // by folded name; "" is the default value
};

struct OpenKey
{
    // The handle keeps a path, not a pointer to a Key, so it may outlive its key: once the key is
    // gone, calls report ERROR_KEY_DELETED, and creating the same path again revives the handle.
    std::wstring path;
    REGSAM access = 0;
};

struct Registry
{
    // Guards keys, open and nextHandle. The helpers that take a Registry& don't lock, so their
    // callers must hold it; it isn't recursive, so code holding it must not call a public function
    // here.
    std::mutex lock;
    std::map<std::wstring, Key> keys;  // by folded full path
    std::map<ULONG_PTR, OpenKey> open;
    // Handles count up by 4 (0x1000, 0x1004, ...) and closing one doesn't give its number back, so
    // a stale handle isn't mistaken for a newer one.
    ULONG_PTR nextHandle = 0x1000;
};

Registry& GetRegistry()
{
    // Allocated once and not deleted, so code running during static destruction can still use the
    // registry.
    static Registry* registry = new Registry;
    return *registry;
}

// Answers the already folded root name, without a backslash, as IsRoot expects. Null tells callers
// that the handle isn't one of these three roots.
const wchar_t* RootPath(HKEY hKey)
{
    if (hKey == HKEY_CURRENT_USER) return L"hkcu";
    if (hKey == HKEY_LOCAL_MACHINE) return L"hklm";
    if (hKey == HKEY_CLASSES_ROOT) return L"hkcr";
    return nullptr;
}

// Appends the backslash-separated segments of sub (empty ones skipped).
std::wstring Join(std::wstring base, const wchar_t* sub)
{
    // Fold turns null into an empty string, so a null or empty sub answers base itself.
    std::wstring folded = zwin::Fold(sub);
    size_t start = 0;
    while (start <= folded.size()) {
        size_t end = folded.find(L'\\', start);
        if (end == std::wstring::npos) end = folded.size();
        // The backslash is added only together with a segment: base "hkcu" with sub "\A\\B\" gives
        // "hkcu\a\b", so differently written paths reach the same key.
        if (end > start) base += L'\\' + folded.substr(start, end - start);
        start = end + 1;
    }
    return base;
}

bool IsRoot(const std::wstring& path)
{
    return path.find(L'\\') == std::wstring::npos;
}

// Roots exist without an entry in keys, which is why they also survive RegistryClear.
bool KeyExists(Registry& r, const std::wstring& path)
{
    return IsRoot(path) || r.keys.count(path) != 0;
}

Key& CreateKeyPath(Registry& r, const std::wstring& path)
{
    // Starts at the second backslash, since the root needs no entry: "hkcu\a\b\c" first makes
    // "hkcu\a", then "hkcu\a\b", and the line after the loop makes the full path. Keys already
    // there keep their values, because operator[] only adds missing ones.
    for (size_t pos = path.find(L'\\', path.find(L'\\') + 1); pos != std::wstring::npos;
         pos = path.find(L'\\', pos + 1))
        r.keys[path.substr(0, pos)];
    return r.keys[path];
}

// The key path a handle names, or false for an unknown handle.
bool HandlePath(Registry& r, HKEY hKey, std::wstring* path, REGSAM* access)
{
    // Roots are resolved before the table of open handles, so they work without being opened and
    // carry full access.
    if (const wchar_t* root = RootPath(hKey)) {
        *path = root;
        *access = KEY_ALL_ACCESS;
        return true;
    }
    auto it = r.open.find(reinterpret_cast<ULONG_PTR>(hKey));
    if (it == r.open.end()) return false;
    *path = it->second.path;
    *access = it->second.access;
    return true;
}

// Each call adds its own entry, even for a path that is already open, so each needs its own
// RegCloseKey.
HKEY NewHandle(Registry& r, const std::wstring& path, REGSAM access)
{
    ULONG_PTR id = r.nextHandle;
    r.nextHandle += 4;
    r.open[id] = OpenKey{path, access};
    return reinterpret_cast<HKEY>(id);
}

// Shared by the open and create calls: resolves hKey to a path, joins the subkey to it, then makes
// the key if create is set. samDesired is stored as given and only tested later, when values are
// read or written.
LONG OpenOrCreate(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, bool create, PHKEY phkResult,
                  LPDWORD lpdwDisposition)
try {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::wstring base;
    REGSAM baseAccess = 0;
    if (!HandlePath(r, hKey, &base, &baseAccess)) return ERROR_INVALID_HANDLE;
    // Checked before joining, so that creating below a deleted key fails instead of bringing the
    // deleted key back as a parent.
    if (!KeyExists(r, base)) return ERROR_KEY_DELETED;
    std::wstring path = Join(base, lpSubKey);
    // Must be noted before CreateKeyPath runs, or the disposition below would report a new key as
    // an existing one.
    bool exists = KeyExists(r, path);
    if (!exists) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        CreateKeyPath(r, path);
    }
    if (lpdwDisposition) *lpdwDisposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = NewHandle(r, path, samDesired);
    return ERROR_SUCCESS;
} catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

// Copies the value out, so the caller can go on using it after releasing the lock.
bool FindValue(Registry& r, HKEY root, const wchar_t* keyPath, const wchar_t* valueName, Value* out)
{
    const wchar_t* rootPath = RootPath(root);
    if (!rootPath) return false;
    auto key = r.keys.find(Join(rootPath, keyPath));
    if (key == r.keys.end()) return false;
    auto value = key->second.values.find(zwin::Fold(valueName));
    if (value == key->second.values.end()) return false;
    *out = value->second;
    return true;
}

}  // namespace

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    return OpenOrCreate(hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

// This call has no access parameter, so the handle gets KEY_ALL_ACCESS.
LONG WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return OpenOrCreate(hKey, lpSubKey, KEY_ALL_ACCESS, true, phkResult, nullptr);
}

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                            LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return OpenOrCreate(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

// Callers can ask twice: with a null lpData they learn the size, then they fetch the bytes. If the
// buffer is too small, it is left untouched and *lpcbData receives the size needed, but *lpType
// has already been written.
LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData)
try {
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::wstring path;
    REGSAM access = 0;
    if (!HandlePath(r, hKey, &path, &access)) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (!KeyExists(r, path)) return ERROR_KEY_DELETED;
    auto key = r.keys.find(path);
    if (key == r.keys.end()) return ERROR_FILE_NOT_FOUND;  // a root holds no values here
    // A null or empty name folds to "", the key's default value.
    auto it = key->second.values.find(zwin::Fold(lpValueName));
    if (it == key->second.values.end()) return ERROR_FILE_NOT_FOUND;
    const Value& value = it->second;
    if (lpType) *lpType = value.type;
    DWORD size = DWORD(value.data.size());
    // Without a size pointer the call only tells whether the value exists and what type it has.
    if (!lpcbData) return ERROR_SUCCESS;
    if (lpData) {
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        // Skipped for an empty value, whose data() may be null.
        if (size) std::memcpy(lpData, value.data.data(), size);
    }
    *lpcbData = size;
    return ERROR_SUCCESS;
} catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                           DWORD cbData)
try {
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::wstring path;
    REGSAM access = 0;
    if (!HandlePath(r, hKey, &path, &access)) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!KeyExists(r, path)) return ERROR_KEY_DELETED;
    if (IsRoot(path)) return ERROR_ACCESS_DENIED;  // roots take no values here
    // Makes the value if it is missing, otherwise replaces both its type and its data.
    Value& value = r.keys[path].values[zwin::Fold(lpValueName)];
    value.type = dwType;
    // The bytes are kept exactly as passed, with no terminator added to strings, so readers can't
    // count on one.
    value.data.assign(lpData, lpData + cbData);
    return ERROR_SUCCESS;
} catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

LONG WINAPI RegCloseKey(HKEY hKey)
{
    // Roots have no entry in open, so closing one succeeds and changes nothing.
    if (RootPath(hKey)) return ERROR_SUCCESS;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // erase answers 0 for a handle that is already closed, so a second close reports
    // ERROR_INVALID_HANDLE.
    return r.open.erase(reinterpret_cast<ULONG_PTR>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace ZoltTest {

// Drops keys and values but leaves open handles in the table, so RegistryOpenKeyCount doesn't
// change.
void RegistryClear()
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.keys.clear();
}

bool RegistrySetValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD type,
                      const std::vector<BYTE>& data)
{
    const wchar_t* rootPath = RootPath(root);
    std::wstring path = rootPath ? Join(rootPath, keyPath) : std::wstring();
    // A keyPath that is null, empty or only backslashes names the root itself, which takes no
    // values.
    if (!rootPath || IsRoot(path)) return false;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    Value& value = CreateKeyPath(r, path).values[zwin::Fold(valueName)];
    value.type = type;
    value.data = data;
    return true;
}

bool RegistrySetDword(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD value)
{
    std::vector<BYTE> data(sizeof(DWORD));
    std::memcpy(data.data(), &value, sizeof(DWORD));
    return RegistrySetValue(root, keyPath, valueName, REG_DWORD, data);
}

bool RegistrySetString(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, const wchar_t* value)
{
    std::wstring text = value ? value : L"";
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    // The + 1 stores the terminator too: L"ab" takes three wide characters, and a null value is
    // stored as a lone terminator.
    return RegistrySetValue(root, keyPath, valueName, REG_SZ,
                            std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t)));
}

bool RegistryGetValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD* type,
                      std::vector<BYTE>* data)
{
    Registry& r = GetRegistry();
    Value value;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (!FindValue(r, root, keyPath, valueName, &value)) return false;
    }
    if (type) *type = value.type;
    if (data) *data = value.data;
    return true;
}

bool RegistryGetDword(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, DWORD* value)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    // Both type and size must match, because RegSetValueExW accepts REG_DWORD data of any length
    // and the memcpy below reads a full DWORD.
    if (!RegistryGetValue(root, keyPath, valueName, &type, &data) || type != REG_DWORD ||
        data.size() != sizeof(DWORD))
        return false;
    if (value) std::memcpy(value, data.data(), sizeof(DWORD));
    return true;
}

bool RegistryGetString(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, std::wstring* value)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!RegistryGetValue(root, keyPath, valueName, &type, &data) || type != REG_SZ) return false;
    // The division drops a trailing partial character, so the copy never reads past the stored
    // bytes.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(&text[0], data.data(), text.size() * sizeof(wchar_t));
    size_t end = text.find(L'\0');  // stored with or without its terminator
    if (end != std::wstring::npos) text.resize(end);
    if (value) *value = text;
    return true;
}

bool RegistryKeyExists(HKEY root, const wchar_t* keyPath)
{
    const wchar_t* rootPath = RootPath(root);
    if (!rootPath) return false;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return KeyExists(r, Join(rootPath, keyPath));
}

size_t RegistryOpenKeyCount()
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.open.size();
}

}  // namespace ZoltTest
