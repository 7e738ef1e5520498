/*
 * Checks the texts behind the string ids of variable rows and categories, loaded from the geometry
 * module in English and Russian. Load switches the thread locale and leaves it switched, so the
 * fixture saves the locale before each test and puts it back afterwards. Display and Description
 * look up a row by type number and name and hand its id to Load. UsedIds walks the standard,
 * run-time and accessory tables plus the categories, so that one test can try each id in both
 * languages.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GeomVarDesc.h"
#include "ZoltGeomDll.h"
#include "windows.h"

namespace {

const LCID kEnglish = 1033;
const LCID kRussian = 1049;
const int kTypeCount = 54;

// One letter in the range U+0400 to U+04FF is enough, so a Russian text that also holds Latin
// letters or digits still counts.
bool HasCyrillic(const std::wstring& text)
{
    for (wchar_t ch : text) {
        if (ch >= 0x0400 && ch <= 0x04FF) return true;
    }
    return false;
}

class VarStringsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertion below, because TearDown runs even when SetUp fails and would
        // otherwise set the default locale instead of the real one.
        m_lcidSaved = GetThreadLocale();
        m_hGeom = ZoltGeomModuleHandle();
        ASSERT_NE(nullptr, m_hGeom);
    }
    void TearDown() override { SetThreadLocale(m_lcidSaved); }

    // The text of a string in the given language; empty when it is missing.
    std::wstring Load(LCID lcid, UINT nId) const
    {
        SetThreadLocale(lcid);
        wchar_t buffer[512] = L"";
        int n = LoadStringW(m_hGeom, nId, buffer, 512);
        // LoadStringW returns the length without the terminator and 0 when it finds nothing. A
        // text longer than 511 characters would be cut to fit the buffer.
        return n > 0 ? std::wstring(buffer, static_cast<size_t>(n)) : std::wstring();
    }

    std::wstring Display(LCID lcid, int nType, const wchar_t* lpszName) const
    {
        const tagVARDESCRIPTION* pRow = CGeomVarDesc::GetVariable(static_cast<_OBJECTTYPE>(nType), lpszName);
        // The marker tells a missing row apart from a missing string, which Load gives back as
        // empty text.
        return pRow != nullptr ? Load(lcid, pRow->nDisplayId) : L"(no row)";
    }

    std::wstring Description(LCID lcid, int nType, const wchar_t* lpszName) const
    {
        const tagVARDESCRIPTION* pRow = CGeomVarDesc::GetVariable(static_cast<_OBJECTTYPE>(nType), lpszName);
        return pRow != nullptr ? Load(lcid, pRow->nDescriptionId) : L"(no row)";
    }

    // Every string id a row or a category names, and string 101.
    std::set<UINT> UsedIds() const
    {
        std::set<UINT> ids = {101};
        std::vector<std::pair<tagVARDESCRIPTION*, int>> tables;
        int n = 0;
        for (int nType = 0; nType < kTypeCount; ++nType) {
            tagVARDESCRIPTION* p = CGeomVarDesc::GetVariables(static_cast<_OBJECTTYPE>(nType), n);
            // Each call overwrites n, so the count is stored with its pointer before the next
            // call.
            if (p) tables.emplace_back(p, n);
            p = CGeomVarDesc::GetRunVariables(static_cast<_OBJECTTYPE>(nType), n);
            if (p) tables.emplace_back(p, n);
        }
        tagVARDESCRIPTION* p = CGeomVarDesc::GetAccVariables(n);
        tables.emplace_back(p, n);
        for (const auto& table : tables) {
            for (int i = 0; i < table.second; ++i) {
                ids.insert(table.first[i].nDisplayId);
                // Id 0 means that the row has no description. Display ids are not filtered, so a
                // zero there reaches the test and fails it.
                if (table.first[i].nDescriptionId != 0) ids.insert(table.first[i].nDescriptionId);
            }
        }
        for (int i = kCategoryGeometry; i <= kCategoryConnection; ++i) {
            ids.insert(static_cast<UINT>(CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(i))->nNameId));
        }
        return ids;
    }

    LCID m_lcidSaved = kEnglish;
    HINSTANCE m_hGeom = nullptr;
};

TEST_F(VarStringsTest, EveryIdResolvesInBothLanguages)
{
    const std::set<UINT> ids = UsedIds();
    // A floor on the count, so that the test cannot pass merely because the tables came back
    // almost empty.
    EXPECT_GT(ids.size(), 900u);
    std::map<std::wstring, UINT> byEnglish;
    for (UINT nId : ids) {
        SCOPED_TRACE(nId);
        EXPECT_NE(0u, nId);
        std::wstring english = Load(kEnglish, nId);
        std::wstring russian = Load(kRussian, nId);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(russian.empty());
        // Only the one-letter names of pipe dimensions read the same in Russian.
        if (english.size() > 1) {
            EXPECT_TRUE(HasCyrillic(russian)) << std::string(english.begin(), english.end());
        }
        // Rows that show the same text share one id.
        EXPECT_TRUE(byEnglish.emplace(english, nId).second) << std::string(english.begin(), english.end());
    }
}

TEST_F(VarStringsTest, FixedStrings)
{
    EXPECT_EQ(L"Undefined", Load(kEnglish, 101));
    EXPECT_EQ(L"Не определено", Load(kRussian, 101));
    const wchar_t* const english[] = {L"Geometry", L"Tap",       L"Technology", L"Identification",
                                      L"History",  L"Elevation", L"Connection"};
    for (int i = kCategoryGeometry; i <= kCategoryConnection; ++i) {
        UINT nId = static_cast<UINT>(CGeomVarDesc::GetCategory(static_cast<_CATEGORYTYPE>(i))->nNameId);
        // Categories are numbered from 1 and the array from 0, hence i - 1.
        EXPECT_EQ(english[i - 1], Load(kEnglish, nId));
    }
    EXPECT_EQ(L"Геометрия", Load(kRussian, 115));
    EXPECT_EQ(L"Врезка", Load(kRussian, 116));
    EXPECT_EQ(L"Отметка", Load(kRussian, 734));
}

TEST_F(VarStringsTest, RowTextsFollowTheThreadLanguage)
{
    EXPECT_EQ(L"Shell Width In", Display(kEnglish, 3, L"ShellWidthIn"));
    EXPECT_EQ(L"Ширина кожуха на входе", Display(kRussian, 3, L"ShellWidthIn"));
    EXPECT_EQ(L"Shell Width OutL", Display(kEnglish, 3, L"ShellWidthOutL"));
    EXPECT_EQ(L"Shell Width Out Left", Description(kEnglish, 3, L"ShellWidthOutL"));
    EXPECT_EQ(L"Shell Minor Out Left", Display(kEnglish, 3, L"ShellMinorOutL"));
    EXPECT_EQ(L"Shell Minor Out Right", Display(kEnglish, 3, L"ShellMinorOutR"));
    // The same variable name can carry a different text in another table, so the type number
    // matters in these lookups.
    EXPECT_EQ(L"Depth Body", Display(kEnglish, 3, L"Depth"));
    EXPECT_EQ(L"Depth", Display(kEnglish, 5, L"Depth"));
    EXPECT_EQ(L"Airflow", Display(kEnglish, 12, L"Airflow"));
    EXPECT_EQ(L"Расход воздуха", Display(kRussian, 12, L"Airflow"));
    EXPECT_EQ(L"Center-To-Pipe", Description(kEnglish, 36, L"CenterToPipe3"));
    EXPECT_EQ(L"Created", Display(kEnglish, 3, L"TimeCreate"));
    EXPECT_EQ(L"Time of creation", Description(kEnglish, 3, L"TimeCreate"));
    EXPECT_EQ(L"Taken off", Display(kEnglish, 33, L"TimeTakeoff"));

    const tagVARDESCRIPTION* pRun = CGeomVarDesc::GetRunVariable(kObjectTag, L"TimeCreate");
    ASSERT_NE(nullptr, pRun);
    EXPECT_EQ(L"Time (Created)", Load(kEnglish, pRun->nDisplayId));
    EXPECT_EQ(L"Время (создание)", Load(kRussian, pRun->nDisplayId));

    // Same text, same id, whichever table the row is in.
    EXPECT_EQ(CGeomVarDesc::GetVariable(kObjectSlab, L"Name")->nDisplayId,
              CGeomVarDesc::GetVariable(kObjectPipe, L"Name")->nDisplayId);
    EXPECT_EQ(CGeomVarDesc::GetVariable(kObjectPipe, L"Length")->nDisplayId,
              CGeomVarDesc::GetVariable(kObjectFlexDuct, L"Length")->nDisplayId);
}

}  // namespace
