/*
 * Looks up description rows by object type and by name, and registers the English and Russian
 * strings. Standard, run-time and custom rows sit in separate tables, and a list lookup goes
 * through Answer, which reports a missing table as null with a count of 0. The rows are handed out
 * as writable pointers into the tables, not copies, so a change made by one caller is seen by the
 * others.
 */
#include "GeomVarDesc.h"

#include <cwctype>
#include <vector>

#include "GeomVarDescData.h"
#include "windows.h"

// Keep the rows in category number order: GetCategory indexes by number minus 1, so category 6
// must be the sixth row, the one with 734.
tagCATEGORYDESCRIPTION g_aVarCategories[7] = {
    {kCategoryGeometry, 115},       {kCategoryTap, 116},     {kCategoryTechnology, 117},
    {kCategoryIdentification, 118}, {kCategoryHistory, 259}, {kCategoryElevation, 734},
    {kCategoryConnection, 418},
};

namespace {

// Filled by the outside application; empty when the library loads.
tagVARTABLE g_aCustomTables[kVarTypeCount];

// Guards each use of a type as an index into the standard and custom tables, negative values
// included.
bool IsTableType(_OBJECTTYPE nType)
{
    return nType >= 0 && nType < kVarTypeCount;
}

// Comparing before testing for the end stops at the shorter name: its terminator differs from the
// other's next letter, so neither string is read past its end.
bool NameEquals(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) return false;
        if (*a == L'\0') return true;
    }
}

tagVARDESCRIPTION* FindRow(const tagVARTABLE& table, const wchar_t* lpszName)
{
    if (lpszName == nullptr) return nullptr;
    for (int i = 0; i < table.nCount; ++i) {
        if (NameEquals(table.pRows[i].lpszName, lpszName)) return &table.pRows[i];
    }
    return nullptr;
}

// Reports and spools share one table, so a property bound to a row for one shows up for the other.
const tagVARTABLE* RunTable(_OBJECTTYPE nType)
{
    switch (nType) {
        case kObjectDuct:
            return &g_varRunTable3;
        case kObjectTag:
            return &g_varRunTable13;
        case kObjectReport:
        case kObjectSpool:
            return &g_varRunTable23;
        default:
            return nullptr;
    }
}

tagVARDESCRIPTION* Answer(const tagVARTABLE* pTable, int& nCount)
{
    if (pTable == nullptr || pTable->pRows == nullptr) {
        nCount = 0;
        return nullptr;
    }
    nCount = pTable->nCount;
    return pTable->pRows;
}

}  // namespace

tagVARDESCRIPTION* CGeomVarDesc::GetVariables(_OBJECTTYPE nType, int& nCount)
{
    return Answer(IsTableType(nType) ? &g_aVarStdTables[nType] : nullptr, nCount);
}

tagVARDESCRIPTION* CGeomVarDesc::GetVariable(_OBJECTTYPE nType, const wchar_t* lpszName)
{
    return IsTableType(nType) ? FindRow(g_aVarStdTables[nType], lpszName) : nullptr;
}

tagVARDESCRIPTION* CGeomVarDesc::GetRunVariables(_OBJECTTYPE nType, int& nCount)
{
    return Answer(RunTable(nType), nCount);
}

tagVARDESCRIPTION* CGeomVarDesc::GetRunVariable(_OBJECTTYPE nType, const wchar_t* lpszName)
{
    const tagVARTABLE* pTable = RunTable(nType);
    return pTable != nullptr ? FindRow(*pTable, lpszName) : nullptr;
}

tagVARDESCRIPTION* CGeomVarDesc::GetAccVariables(int& nCount)
{
    return Answer(&g_varAccTable, nCount);
}

tagVARDESCRIPTION* CGeomVarDesc::GetCustomVariables(_OBJECTTYPE nType, int& nCount)
{
    // A type outside the slots has no custom rows rather than someone else's memory.
    return Answer(IsTableType(nType) ? &g_aCustomTables[nType] : nullptr, nCount);
}

void CGeomVarDesc::SetCustomVariables(_OBJECTTYPE nType, tagVARDESCRIPTION* pRows, int nCount)
{
    if (!IsTableType(nType)) return;
    // A null table or a negative count is an empty table: readers loop over the count.
    if (pRows == nullptr || nCount < 0) nCount = 0;
    // Only the pointer is kept. With valid rows and a count of -1 the slot holds the rows and 0,
    // so GetCustomVariables then returns a non-null pointer with no rows to read.
    g_aCustomTables[nType].pRows = pRows;
    g_aCustomTables[nType].nCount = nCount;
}

tagCATEGORYDESCRIPTION* CGeomVarDesc::GetCategory(_CATEGORYTYPE nCategory)
{
    if (nCategory < kCategoryGeometry || nCategory > kCategoryConnection) return nullptr;
    return &g_aVarCategories[nCategory - kCategoryGeometry];
}

// The function-level try turns an exception, such as a failed vector allocation, into FALSE
// instead of letting it reach the caller.
BOOL ZoltGeomRegisterStrings(HINSTANCE hInstance)
try {
    std::vector<ZoltStringRow> english, russian;
    english.reserve(static_cast<size_t>(g_nVarStrings));
    russian.reserve(static_cast<size_t>(g_nVarStrings));
    for (int i = 0; i < g_nVarStrings; ++i) {
        english.push_back({g_aVarStrings[i].nId, g_aVarStrings[i].lpszEnglish});
        russian.push_back({g_aVarStrings[i].nId, g_aVarStrings[i].lpszRussian});
    }
    BOOL bEnglish = ZoltRegisterStringTable(hInstance, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                            english.data(), english.size());
    // Called before the results are combined, so a failed English table does not keep the Russian
    // one from being registered.
    BOOL bRussian = ZoltRegisterStringTable(hInstance, MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA),
                                            russian.data(), russian.size());
    return bEnglish && bRussian;
} catch (...) {
    return FALSE;
}
