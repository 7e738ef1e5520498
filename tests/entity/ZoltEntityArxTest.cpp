/*
 * Tests the module object that GetArx() returns: its load values, the start and stop calls, the
 * user language kept in the registry, the pattern names read from a host file, the snap points
 * cached for a preview, and the length unit pushed when a drawing loads. Most of this state is
 * process-wide and outlives a single call, so the fixture saves it before each test and puts it
 * back afterwards. Tests set a starting value that differs from the expected one, so that a call
 * without effect shows up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "ArxGuard.h"
#include "GeomMeasure.h"
#include "GeomVarEnumList.h"
#include "StateGuard.h"
#include "ZoltEntityArx.h"
#include "host/hooks.h"
#include "host/services.h"
#include "platform_hooks.h"

namespace {

// Used under two roots: the language is stored under HKEY_CURRENT_USER, "User files" under
// HKEY_LOCAL_MACHINE.
const wchar_t kKey[] = L"Software\\Tessaron\\Aerolinth";
const wchar_t kLanguage[] = L"User language";

// Every process-wide thing the module's start touches, put back at the end.
class ZoltEntityArxTest : public ::testing::Test
{
protected:
    ZoltEntityArxTest()
        : m_arx(CZoltEntityArx::GetArx()),
          m_descriptor(m_arx),
          m_patterns(CGeomVarEnumList::g_listPatternName),
          m_bArx(CZoltEntityArx::g_bArx),
          m_nLanguage(m_arx->m_nLanguage),
          m_dwUserFiles(m_arx->m_dwUserFiles),
          m_locale(GetThreadLocale())
    {
        ZoltTest::RegistryClear();
    }
    // This body runs before the members are destroyed, so m_patterns and m_descriptor are still
    // alive here and go afterwards.
    ~ZoltEntityArxTest() override
    {
        ZoltTest::RegistryClear();
        SetThreadLocale(m_locale);
        HostHooks::clearFindFiles();
        // The type of a fresh object, under which AddJigSnapPoints stores nothing.
        CZoltEntityArx::SetJigSnapType(kObjectBase);
        CZoltEntityArx::g_bArx = m_bArx;
        m_arx->m_nLanguage = m_nLanguage;
        m_arx->m_dwUserFiles = m_dwUserFiles;
        if (!m_patternFile.empty()) std::remove(m_patternFile.c_str());
    }

    // A pattern file the host finds as "ACAD".
    void SetPatternFile(const char* text)
    {
        // The process id keeps test processes that run at the same time from sharing one file.
        m_patternFile = "/tmp/zoltentity-" + std::to_string(getpid()) + ".pat";
        // Binary mode writes the bytes as given, so the "\r\n" in the test text stays as it is.
        FILE* f = std::fopen(m_patternFile.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs(text, f);
        std::fclose(f);
        const std::wstring path(m_patternFile.begin(), m_patternFile.end());
        HostHooks::setFindFile(L"ACAD", path.c_str());
    }

    // Joins the names in list order, each in brackets so that an empty name still shows: "ANSI31"
    // and "" give "[ANSI31][]". Also checks that each display text equals its name.
    static std::wstring Names()
    {
        std::wstring names;
        const CGeomVarEnumList& list = CGeomVarEnumList::g_listPatternName;
        for (int i = 0; i < list.Size(); ++i) {
            EXPECT_STREQ(list.GetName(i), list.GetDisplay(i));
            names += L"[" + std::wstring(list.GetName(i)) + L"]";
        }
        return names;
    }

    // Must stay ahead of the members below: they are initialised in declaration order, and
    // m_descriptor, m_nLanguage and m_dwUserFiles are built from this pointer.
    CZoltEntityArx* m_arx;
    CArxGuard m_descriptor;
    StateGuard<CGeomVarEnumList> m_patterns;
    int m_bArx;
    int m_nLanguage;
    DWORD m_dwUserFiles;
    LCID m_locale;
    std::string m_patternFile;
};

// Answers 7, which differs from the 0 that SendRequest gives without a handler, so the result
// proves the call arrived.
int Answer(tagARXREQUEST*)
{
    return 7;
}

}  // namespace

TEST_F(ZoltEntityArxTest, ModuleStartsWithItsLoadValues)
{
    // The entry routine stored the library's own handle.
    ASSERT_NE(nullptr, m_arx->m_hInstance);
    wchar_t szPath[1024];
    ASSERT_GT(GetModuleFileNameW(m_arx->m_hInstance, szPath, 1024), 0u);
    // Shows that the handle belongs to the shared library and not to the test program.
    EXPECT_NE(nullptr, std::wcsstr(szPath, L"libZoltEntity.so"));
    // A separate object, because earlier starts may have changed the shared one.
    CZoltEntityArx fresh;
    EXPECT_EQ(9, fresh.m_nLanguage);
    EXPECT_EQ(0u, fresh.m_dwUserFiles);
    EXPECT_EQ(kObjectBase, fresh.m_nJigSnapType);
    EXPECT_EQ(0, fresh.m_aJigSnapPoints.length());
    EXPECT_EQ(nullptr, fresh.m_pfnRequest);
    EXPECT_EQ(0, fresh.SendRequest(nullptr));
}

TEST_F(ZoltEntityArxTest, UserLanguageSetsTheLocaleOrIsWrittenBack)
{
    // A stored 25 or 9 wins over the thread's locale and changes it. With 7 stored, or nothing,
    // the language follows the thread's locale and is written to the registry: 7 with locale 1049
    // ends as 25. The pairs fit together as 1033 = 1024 + 9 and 1049 = 1024 + 25.
    const struct
    {
        bool bPreset;
        DWORD dwValue;
        LCID startLocale;
        int nLanguage;   // stored in the module object
        LCID locale;     // of the thread afterwards
        DWORD dwStored;  // in the registry afterwards
    } cases[] = {
        {true, 25, 1033, 25, 1049, 25}, {true, 9, 1049, 9, 1033, 9},    {true, 7, 1049, 25, 1049, 25},
        {false, 0, 1033, 9, 1033, 9},   {false, 0, 1049, 25, 1049, 25},
    };
    for (const auto& c : cases) {
        // Each start leaves a stored value, which would otherwise turn the next case without a
        // preset into one with a preset.
        ZoltTest::RegistryClear();
        SetThreadLocale(c.startLocale);
        if (c.bPreset) ZoltTest::RegistrySetDword(HKEY_CURRENT_USER, kKey, kLanguage, c.dwValue);
        EXPECT_EQ(1, InitAsDbx());
        EXPECT_EQ(c.nLanguage, m_arx->m_nLanguage) << c.dwValue;
        EXPECT_EQ(c.locale, GetThreadLocale()) << c.dwValue;
        DWORD dwStored = 0;
        EXPECT_TRUE(ZoltTest::RegistryGetDword(HKEY_CURRENT_USER, kKey, kLanguage, &dwStored));
        EXPECT_EQ(c.dwStored, dwStored) << c.dwValue;
        DoneAsDbx();
    }
    // What was written back is read by the next start.
    ZoltTest::RegistryClear();
    SetThreadLocale(1049);
    InitAsDbx();
    // The first start stored 25. If the second ignored it, the thread would stay at 1033.
    SetThreadLocale(1033);
    InitAsDbx();
    EXPECT_EQ(1049u, GetThreadLocale());
    DoneAsDbx();
    // A value that does not fit four bytes is no language.
    ZoltTest::RegistryClear();
    ZoltTest::RegistrySetString(HKEY_CURRENT_USER, kKey, kLanguage, L"25");
    SetThreadLocale(1033);
    InitAsDbx();
    // Reading the text as a number would give 25; 9 shows that the locale 1033 decided.
    EXPECT_EQ(9, m_arx->m_nLanguage);
    EXPECT_EQ(1033u, GetThreadLocale());
    DoneAsDbx();
    // Every start above must have closed the registry keys it opened, also after the value it
    // could not use.
    EXPECT_EQ(0u, ZoltTest::RegistryOpenKeyCount());
}

TEST_F(ZoltEntityArxTest, ObjectEnablerStartClearsTheModeAndFullStartKeepsIt)
{
    CZoltEntityArx::g_bArx = 1;
    EXPECT_EQ(1, InitAsDbx());
    EXPECT_EQ(0, CZoltEntityArx::g_bArx);
    DoneAsDbx();

    // Set again because the start above cleared it; this time the full start must leave it at 1.
    CZoltEntityArx::g_bArx = 1;
    ZoltTest::RegistrySetDword(HKEY_LOCAL_MACHINE, kKey, L"User files", 0x1234);
    ZoltTest::RegistrySetDword(HKEY_CURRENT_USER, kKey, kLanguage, 25);
    tagARXDESCRIPTION desc;
    desc.m_nValue = 3;
    desc.m_pfnRequest = &Answer;
    EXPECT_EQ(1, m_arx->Init(&desc));
    EXPECT_EQ(1, CZoltEntityArx::g_bArx);
    EXPECT_EQ(0x1234u, m_arx->m_dwUserFiles);
    EXPECT_EQ(25, m_arx->m_nLanguage);
    EXPECT_EQ(3, m_arx->m_nValue);
    tagARXREQUEST request = {ARXREQ_GRIPMOVE, 3, nullptr};
    EXPECT_EQ(7, m_arx->SendRequest(&request));
    m_arx->Done();
    // The descriptor stays after Done.
    EXPECT_EQ(7, m_arx->SendRequest(&request));
}

TEST_F(ZoltEntityArxTest, PatternNamesComeFromTheHostPatternFile)
{
    // Only lines whose first non-blank character is '*' give a name, which ends at a comma, blank
    // or line end. So "  *SOLID" counts, "ANSI31" and ";; *comment" do not, "* X" gives an empty
    // name, and the '\r' after DOTS is dropped.
    SetPatternFile(
        "*ANSI31, ANSI Iron, Brick, Stone masonry\n"
        "45, 0,0, 0,.125\n"
        "  *SOLID\n"
        "ANSI31\n"
        ";; *comment\n"
        "* X\n"
        "*DOTS\r\n");
    // An entry from before, to show that reading the file replaces the list.
    CGeomVarEnumList::g_listPatternName.AddValue(L"OLD", L"OLD");
    CZoltEntityArx::InitEnumListPattern();
    EXPECT_EQ(6, HostHooks::lastFindFileHint());
    EXPECT_EQ(L"[ANSI31][SOLID][][DOTS]", Names());

    // A full start fills the list again instead of adding to it.
    EXPECT_EQ(1, m_arx->Init(nullptr));
    EXPECT_EQ(1, m_arx->Init(nullptr));
    EXPECT_EQ(L"[ANSI31][SOLID][][DOTS]", Names());
    m_arx->Done();
}

TEST_F(ZoltEntityArxTest, PatternListWhenTheFileIsMissing)
{
    // Not found by the host: the list stays as it was.
    CGeomVarEnumList::g_listPatternName.RemoveAll();
    CGeomVarEnumList::g_listPatternName.AddValue(L"KEEP", L"KEEP");
    // No path is set for "ACAD" here, since the fixture clears the host's answers after each test.
    CZoltEntityArx::InitEnumListPattern();
    EXPECT_EQ(L"[KEEP]", Names());
    // Found but not readable: the list is emptied.
    HostHooks::setFindFile(L"ACAD", L"/nonexistent/zolt/acad.pat");
    CZoltEntityArx::InitEnumListPattern();
    EXPECT_EQ(L"", Names());
}

TEST_F(ZoltEntityArxTest, PreviewSnapCache)
{
    AcDbObjectId a, b;
    a.setFromOldId(11);
    b.setFromOldId(12);
    AcGePoint3dArray first, second;
    first.append(AcGePoint3d(1, 0, 0));
    second.append(AcGePoint3d(2, 0, 0));
    second.append(AcGePoint3d(3, 0, 0));

    CZoltEntityArx::SetJigSnapType(kObjectBase);
    EXPECT_EQ(0, CZoltEntityArx::AddJigSnapPoints(AcDb::kOsModeEnd, a, first));
    EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());

    CZoltEntityArx::SetJigSnapType(kObjectTag);
    EXPECT_EQ(kObjectTag, CZoltEntityArx::GetJigSnapType());
    EXPECT_EQ(1, CZoltEntityArx::AddJigSnapPoints(AcDb::kOsModeEnd, a, first));
    // Same mode and object as the call before, so the points are replaced: two remain, with x 2
    // and 3. Appending would leave three.
    EXPECT_EQ(1, CZoltEntityArx::AddJigSnapPoints(AcDb::kOsModeEnd, a, second));
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    ASSERT_EQ(2, CZoltEntityArx::JigSnapPoint(0)->m_aPoints.length());
    EXPECT_EQ(3.0, CZoltEntityArx::JigSnapPoint(0)->m_aPoints[1].x);
    // Another mode or another object makes a new entry, placed after the existing ones.
    EXPECT_EQ(1, CZoltEntityArx::AddJigSnapPoints(AcDb::kOsModeMid, a, first));
    EXPECT_EQ(1, CZoltEntityArx::AddJigSnapPoints(AcDb::kOsModeEnd, b, first));
    ASSERT_EQ(3, CZoltEntityArx::JigSnapPointSize());
    EXPECT_EQ(AcDb::kOsModeMid, CZoltEntityArx::JigSnapPoint(1)->m_nMode);
    EXPECT_EQ(b, CZoltEntityArx::JigSnapPoint(2)->m_objectId);
    EXPECT_EQ(nullptr, CZoltEntityArx::JigSnapPoint(-1));
    EXPECT_EQ(nullptr, CZoltEntityArx::JigSnapPoint(3));

    // A new preview starts with an empty cache.
    CZoltEntityArx::SetJigSnapType(kObjectHanger);
    EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());
    // Not just the length but the array's storage is given up too.
    EXPECT_EQ(0, m_arx->m_aJigSnapPoints.physicalLength());
}

TEST_F(ZoltEntityArxTest, DrawingLoadPushesItsUnits)
{
    MeasureGuard units;
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    AcDbDatabase* pSaved = pServices->workingDatabase();
    {
        AcDbDatabase db;
        db.setInsunits(AcDb::kUnitsMillimeters);
        pServices->setWorkingDatabase(&db);
        // Feet differ from the drawing's millimeters, so both the push and the return to feet
        // after PopLength can be seen.
        CGeomMeasure::GetMeasure()->m_nLength = VrexDb::kLengthFeet;
        LoadAsDbx();
        EXPECT_EQ(VrexDb::kLengthMillimeters, CGeomMeasure::CurLength());
        CGeomMeasure::PopLength();
        EXPECT_EQ(VrexDb::kLengthFeet, CGeomMeasure::CurLength());
    }
    pServices->setWorkingDatabase(nullptr);
    LoadAsDbx();
    // Without a working database the load pushes inches; the feet current until then are not kept.
    EXPECT_EQ(VrexDb::kLengthInches, CGeomMeasure::CurLength());
    pServices->setWorkingDatabase(pSaved);
}
