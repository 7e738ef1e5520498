// String and menu resources. A module registers its tables for its own handle;
// lookups pick the table of the calling thread's language, falling back to
// English when the module has none in that language.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "WinText.h"
#include "platform_hooks.h"

// A loaded menu: a copy of the resource that its caller owns. Popups belong to
// the menu they hang in.
struct HMENU__
{
    struct Item
    {
        UINT id = 0;
        std::wstring text;
        bool separator = false;
        // Set only for an item that opens a popup. GetSubMenu hands out this raw pointer; it stays
        // good when items moves its elements, and dies with the loaded menu.
        std::unique_ptr<HMENU__> popup;
    };
    std::vector<Item> items;
};

namespace {

struct MenuResource
{
    std::vector<ZoltMenuRow> rows;  // texts point into texts below
    // Each string has its own allocation, because a short string may keep its characters inside
    // the object: if the vector moved the strings while growing, the pointers in rows would
    // dangle.
    std::vector<std::unique_ptr<std::wstring>> texts;
};

struct ModuleResources
{
    std::map<WORD, std::map<UINT, std::wstring>> strings;  // by primary language
    // Shared, so that LoadMenuW can go on reading a resource after dropping the lock, even if it
    // is replaced or unregistered meanwhile.
    std::map<WORD, std::map<UINT, std::shared_ptr<MenuResource>>> menus;
};

struct Resources
{
    // Guards modules and liveMenus, and also the menus themselves while they are read.
    // PickLanguage and IsLiveMenu leave the locking to their callers.
    std::mutex lock;
    std::map<HINSTANCE, ModuleResources> modules;
    std::set<HMENU> liveMenus;  // loaded menus not destroyed yet (popups not counted)
};

Resources& GetResources()
{
    static Resources* resources = new Resources;
    return *resources;
}

WORD ThreadLanguage()
{
    // Only the primary language counts: US English (0x0409) and British English (0x0809) both
    // become 0x09.
    return PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()));
}

// The table of the thread's language, else the English one, else null.
template <class Table>
const Table* PickLanguage(const std::map<WORD, Table>& byLanguage)
{
    auto it = byLanguage.find(ThreadLanguage());
    // The choice is made for the whole table: an id missing from the thread's language isn't
    // looked up in English afterwards.
    if (it == byLanguage.end()) it = byLanguage.find(LANG_ENGLISH);
    return it == byLanguage.end() ? nullptr : &it->second;
}

// Builds the menu of rows[first..] at the given level; answers the next row.
size_t BuildMenu(const std::vector<ZoltMenuRow>& rows, size_t first, int level, HMENU__* menu)
{
    size_t i = first;
    // Stops at the first row of another level, which the caller one level up takes over. With
    // levels 0, 1, 1, 0, row 0 opens a popup, the nested call takes rows 1 and 2 and answers 3,
    // and row 3 becomes the second top item.
    while (i < rows.size() && rows[i].level == level) {
        HMENU__::Item item;
        item.id = rows[i].id;
        item.separator = rows[i].text == nullptr;
        if (rows[i].text) item.text = rows[i].text;
        ++i;
        // A deeper next row is what makes this item a popup, so a popup always has at least one
        // item.
        if (i < rows.size() && rows[i].level == level + 1) {
            item.popup.reset(new HMENU__);
            i = BuildMenu(rows, i, level + 1, item.popup.get());
        }
        menu->items.push_back(std::move(item));
    }
    return i;
}

// BuildMenu relies on these checks: after a jump from level 0 to 2, its loops would stop there and
// silently drop the remaining rows.
bool IsValidMenuRows(const ZoltMenuRow* rows, size_t count)
{
    if (count == 0 || rows[0].level != 0) return false;
    for (size_t i = 1; i < count; ++i) {
        if (rows[i].level < 0 || rows[i].level > rows[i - 1].level + 1) return false;
        if (rows[i].level == rows[i - 1].level + 1 && !rows[i - 1].text) return false;  // separator popup
    }
    return true;
}

// A menu handle this file handed out and that is still alive: a loaded menu or
// one of its popups.
bool FindMenu(const HMENU__* root, const HMENU__* target)
{
    // Compares addresses only and never reads through target, so a handle to a destroyed menu can
    // be tested too.
    if (root == target) return true;
    for (const auto& item : root->items)
        if (item.popup && FindMenu(item.popup.get(), target)) return true;
    return false;
}

bool IsLiveMenu(Resources& r, HMENU hMenu)
{
    if (!hMenu) return false;
    for (HMENU root : r.liveMenus)
        if (FindMenu(root, hMenu)) return true;
    return false;
}

// Searches depth first in row order, so the first of several equal ids wins. A popup item is only
// descended into and never matches by its own id.
const HMENU__::Item* FindByCommand(const HMENU__* menu, UINT id)
{
    for (const auto& item : menu->items) {
        if (item.popup) {
            if (const HMENU__::Item* found = FindByCommand(item.popup.get(), id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

BOOL ZoltRegisterStringTable(HINSTANCE hInstance, LANGID langId, const ZoltStringRow* rows, size_t count)
try {
    if (!rows && count) return FALSE;
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    auto& table = r.modules[hInstance].strings[PRIMARYLANGID(langId)];
    // Rows are merged into the table: an id registered before gets the new text and other ids
    // stay. A null text becomes an empty string, which LoadStringW treats as missing.
    for (size_t i = 0; i < count; ++i) table[rows[i].id] = rows[i].text ? rows[i].text : L"";
    return TRUE;
} catch (...) {
    return FALSE;
}

BOOL ZoltRegisterMenu(HINSTANCE hInstance, UINT menuId, LANGID langId, const ZoltMenuRow* rows, size_t count)
try {
    if (!rows || !IsValidMenuRows(rows, count)) return FALSE;
    auto menu = std::make_shared<MenuResource>();
    for (size_t i = 0; i < count; ++i) {
        ZoltMenuRow row = rows[i];
        if (row.text) {
            // The text is copied and the row pointed at the copy, so the caller's table needn't
            // outlive this call.
            menu->texts.emplace_back(new std::wstring(row.text));
            row.text = menu->texts.back()->c_str();
        }
        menu->rows.push_back(row);
    }
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    // Replaces an earlier resource of the same id and language. Menus already loaded are copies
    // and keep their old content.
    r.modules[hInstance].menus[PRIMARYLANGID(langId)][menuId] = menu;
    return TRUE;
} catch (...) {
    return FALSE;
}

// Affects later lookups only; loaded menus stay alive until DestroyMenu.
void ZoltUnregisterResources(HINSTANCE hInstance)
{
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    r.modules.erase(hInstance);
}

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
try {
    // The buffer is required even when cchBufferMax is 0, because a pointer is then written into
    // it.
    if (!lpBuffer || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    const std::wstring* text = nullptr;
    auto module = r.modules.find(hInstance);
    if (module != r.modules.end()) {
        if (const auto* table = PickLanguage(module->second.strings)) {
            auto it = table->find(uID);
            if (it != table->end() && !it->second.empty()) text = &it->second;
        }
    }
    if (cchBufferMax == 0) {
        // The caller gets a read-only pointer to the resource itself; it stays
        // valid while the module's resources are registered.
        *reinterpret_cast<const wchar_t**>(lpBuffer) = text ? text->c_str() : nullptr;
        if (!text) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return text ? int(text->size()) : 0;
    }
    if (!text) {
        lpBuffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    return zwin::CopyTruncated(*text, lpBuffer, cchBufferMax);
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName)
try {
    // Menus are registered by number only.
    if (!IS_INTRESOURCE(lpMenuName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    UINT menuId = UINT(reinterpret_cast<ULONG_PTR>(lpMenuName));
    std::shared_ptr<MenuResource> resource;
    Resources& r = GetResources();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        auto module = r.modules.find(hInstance);
        if (module != r.modules.end()) {
            if (const auto* table = PickLanguage(module->second.menus)) {
                auto it = table->find(menuId);
                if (it != table->end()) resource = it->second;
            }
        }
    }
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Owned here until it is listed in liveMenus: if building or inserting throws, the half-made
    // menu is freed, and release() hands it to the caller only after both succeeded.
    std::unique_ptr<HMENU__> menu(new HMENU__);
    BuildMenu(resource->rows, 0, 0, menu.get());
    std::lock_guard<std::mutex> guard(r.lock);
    r.liveMenus.insert(menu.get());
    return menu.release();
} catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

// The popup still belongs to its parent, so callers must not pass it to DestroyMenu. Null means a
// dead handle, a position out of range or an item without a popup.
HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos)
{
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!IsLiveMenu(r, hMenu) || nPos < 0 || size_t(nPos) >= hMenu->items.size()) return nullptr;
    return hMenu->items[size_t(nPos)].popup.get();
}

int WINAPI GetMenuItemCount(HMENU hMenu)
{
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!IsLiveMenu(r, hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return int(hMenu->items.size());
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos)
{
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    // The sign test must come before the cast to size_t, which would turn -1 into a huge position.
    if (!IsLiveMenu(r, hMenu) || nPos < 0 || size_t(nPos) >= hMenu->items.size()) return UINT(-1);
    const HMENU__::Item& item = hMenu->items[size_t(nPos)];
    return item.popup ? UINT(-1) : item.id;
}

int WINAPI GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags)
try {
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!IsLiveMenu(r, hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    const HMENU__::Item* item = nullptr;
    if (flags & MF_BYPOSITION) {
        if (uIDItem < hMenu->items.size()) item = &hMenu->items[uIDItem];
    } else {
        // Looks through nested popups as well, while MF_BYPOSITION sees only hMenu's own items;
        // the text of a popup item can be had only by position.
        item = FindByCommand(hMenu, uIDItem);
    }
    if (!item) return 0;
    // A null buffer asks for the length, not counting the terminator.
    if (!lpString) return int(item->text.size());
    return zwin::CopyTruncated(item->text, lpString, cchMax);
} catch (...) {
    return 0;
}

BOOL WINAPI DestroyMenu(HMENU hMenu)
{
    Resources& r = GetResources();
    // Declared outside the locked block so that the menu tree is freed after the lock is released.
    // By then the menu has left liveMenus, so no other call can reach it or its popups.
    std::unique_ptr<HMENU__> owned;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        // Only a loaded menu is destroyed; its popups go with it.
        if (!hMenu || !r.liveMenus.erase(hMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        owned.reset(hMenu);
    }
    return TRUE;
}

namespace ZoltTest {

size_t LiveMenuCount()
{
    Resources& r = GetResources();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.liveMenus.size();
}

}  // namespace ZoltTest
