#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/rx.h"
#include "opm/palette.h"
#include "platform_hooks.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

const wchar_t kStubKey[] = L"Software\\Zolt\\LoaderStubs";
const char kLoaderFile[] = "libZoltDBX.so";

typedef AcRx::AppRetCode (*PFNENTRYPOINT)(AcRx::AppMsgCode, void*);

fs::path BinDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path StubDir()
{
    return BinDir() / "loader_stubs";
}

std::wstring StubLog()
{
    std::wstring log;
    ZoltTest::RegistryGetString(HKEY_CURRENT_USER, kStubKey, L"Log", &log);
    return log;
}

bool IsLoaded(const fs::path& library)
{
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

void ClearStubLog()
{
    ZoltTest::RegistrySetString(HKEY_CURRENT_USER, kStubKey, L"Log", L"");
}

// The stubs a folder gets: (file in the stub folder, name in the new folder).
typedef std::vector<std::pair<std::string, std::string>> StubList;

const StubList kAllStubs = {{"libZoltGeom.so", "libZoltGeom.so"},
                            {"libZoltEntity.so", "libZoltEntity.so"},
                            {"libZoltVariable.so", "libZoltVariable.so"}};

// A fresh folder holding a copy of ZoltDBX and the given stub libraries; ZoltDBX is loaded
// from there as the host would, and unloaded (after an unload message) at the end.
class LoaderFolder
{
public:
    // nFolderLength > 0: the folder's path gets exactly that many characters.
    explicit LoaderFolder(const StubList& stubs, size_t nFolderLength = 0)
    {
        static int s_nFolder = 0;
        m_root = fs::canonical(fs::temp_directory_path()) /
                 ("zoltdbx-" + std::to_string(getpid()) + "-" + std::to_string(++s_nFolder));
        m_folder = m_root;
        size_t nRemaining =
            nFolderLength > m_folder.native().size() ? nFolderLength - m_folder.native().size() : 0;
        while (nRemaining > 0) {
            // One more folder of k characters and its separator; the last one takes what is left.
            size_t k = nRemaining - 1;
            if (k > 200) k = nRemaining - 201 >= 2 ? 200 : 150;
            m_folder /= std::string(k, 'd');
            nRemaining -= k + 1;
        }
        fs::create_directories(m_folder);
        fs::copy_file(BinDir() / kLoaderFile, m_folder / kLoaderFile);
        for (const auto& stub : stubs) fs::copy_file(StubDir() / stub.first, m_folder / stub.second);
    }
    ~LoaderFolder()
    {
        if (m_hLoader != nullptr) {
            Send(AcRx::kUnloadAppMsg);
            FreeLibrary(m_hLoader);
        }
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    LoaderFolder(const LoaderFolder&) = delete;
    LoaderFolder& operator=(const LoaderFolder&) = delete;

    bool Load()
    {
        m_hLoader = LoadLibraryW((m_folder / kLoaderFile).wstring().c_str());
        if (m_hLoader == nullptr) return false;
        m_pfnEntry = reinterpret_cast<PFNENTRYPOINT>(GetProcAddress(m_hLoader, "acrxEntryPoint"));
        return m_pfnEntry != nullptr;
    }

    int Send(int nMsg) { return m_pfnEntry(AcRx::AppMsgCode(nMsg), &m_packet); }

    const fs::path& Folder() const { return m_folder; }

private:
    fs::path m_root;
    fs::path m_folder;
    HMODULE m_hLoader = nullptr;
    PFNENTRYPOINT m_pfnEntry = nullptr;
    int m_packet = 0;
};

class LoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearStubLog(); }
    void TearDown() override { ZoltTest::RegistryClear(); }
};

const wchar_t kStarted[] = L"geom:load;entity:load;variable:load;entity:InitAsDbx;variable:InitAsDbx;";
const wchar_t kStopped[] = L"variable:DoneAsDbx;entity:DoneAsDbx;variable:free;entity:free;geom:free;";

}  // namespace

TEST_F(LoaderTest, StartsDrawingsAndStopsTheLibrariesInOrder)
{
    LoaderFolder folder(kAllStubs);
    ASSERT_TRUE(folder.Load());
    EXPECT_EQ(0, folder.Send(AcRx::kInitAppMsg));
    // ZoltGeom is loaded and freed, but none of its exports is called.
    EXPECT_EQ(kStarted, StubLog());
    ClearStubLog();
    EXPECT_EQ(0, folder.Send(AcRx::kLoadDwgMsg));
    EXPECT_EQ(0, folder.Send(AcRx::kLoadDwgMsg));
    EXPECT_EQ(L"entity:LoadAsDbx;entity:LoadAsDbx;", StubLog());
    ClearStubLog();
    EXPECT_EQ(0, folder.Send(AcRx::kUnloadAppMsg));
    EXPECT_EQ(kStopped, StubLog());
}

TEST_F(LoaderTest, OtherMessagesAnswerZeroAndDoNothing)
{
    LoaderFolder folder(kAllStubs);
    ASSERT_TRUE(folder.Load());
    for (int nMsg : {0, 4, 5, 15, 16, 100, -1, -5001}) EXPECT_EQ(0, folder.Send(nMsg)) << nMsg;
    // Before a start there is nothing to hand a drawing to or to stop.
    EXPECT_EQ(0, folder.Send(AcRx::kLoadDwgMsg));
    EXPECT_EQ(0, folder.Send(AcRx::kUnloadAppMsg));
    EXPECT_EQ(L"", StubLog());
    // After a start, drawing unloads and unknown messages still do nothing.
    folder.Send(AcRx::kInitAppMsg);
    ClearStubLog();
    for (int nMsg : {0, 4, 16, -1}) EXPECT_EQ(0, folder.Send(nMsg)) << nMsg;
    EXPECT_EQ(L"", StubLog());
}

TEST_F(LoaderTest, SecondStartLoadsNothingAndRestartAfterStopLoadsAgain)
{
    LoaderFolder folder(kAllStubs);
    ASSERT_TRUE(folder.Load());
    folder.Send(AcRx::kInitAppMsg);
    EXPECT_EQ(0, folder.Send(AcRx::kInitAppMsg));
    EXPECT_EQ(kStarted, StubLog());
    ClearStubLog();
    folder.Send(AcRx::kUnloadAppMsg);
    EXPECT_EQ(kStopped, StubLog());
    ClearStubLog();
    folder.Send(AcRx::kInitAppMsg);
    EXPECT_EQ(kStarted, StubLog());
}

TEST_F(LoaderTest, MissingLibrariesAreSkipped)
{
    {
        LoaderFolder folder({{"libZoltGeom.so", "libZoltGeom.so"}, {"libZoltEntity.so", "libZoltEntity.so"}});
        ASSERT_TRUE(folder.Load());
        folder.Send(AcRx::kInitAppMsg);
        folder.Send(AcRx::kLoadDwgMsg);
        EXPECT_EQ(L"geom:load;entity:load;entity:InitAsDbx;entity:LoadAsDbx;", StubLog());
        ClearStubLog();
        folder.Send(AcRx::kUnloadAppMsg);
        EXPECT_EQ(L"entity:DoneAsDbx;entity:free;geom:free;", StubLog());
    }
    ClearStubLog();
    {
        // Without ZoltEntity, drawings go nowhere and ZoltVariable is still started.
        LoaderFolder folder(
            {{"libZoltGeom.so", "libZoltGeom.so"}, {"libZoltVariable.so", "libZoltVariable.so"}});
        ASSERT_TRUE(folder.Load());
        folder.Send(AcRx::kInitAppMsg);
        folder.Send(AcRx::kLoadDwgMsg);
        EXPECT_EQ(L"geom:load;variable:load;variable:InitAsDbx;", StubLog());
        ClearStubLog();
        folder.Send(AcRx::kInitAppMsg);  // started: nothing is loaded twice
        folder.Send(AcRx::kUnloadAppMsg);
        EXPECT_EQ(L"variable:DoneAsDbx;variable:free;geom:free;", StubLog());
    }
}

TEST_F(LoaderTest, MissingExportIsSkipped)
{
    LoaderFolder folder({{"libZoltGeom.so", "libZoltGeom.so"},
                         {"libZoltEntityNoInit.so", "libZoltEntity.so"},
                         {"libZoltVariable.so", "libZoltVariable.so"}});
    ASSERT_TRUE(folder.Load());
    folder.Send(AcRx::kInitAppMsg);
    EXPECT_EQ(L"geom:load;entity:load;variable:load;variable:InitAsDbx;", StubLog());
    ClearStubLog();
    folder.Send(AcRx::kUnloadAppMsg);
    EXPECT_EQ(kStopped, StubLog());
}

TEST_F(LoaderTest, LibraryPathsMustFitThePathBuffer)
{
    // The path buffer holds 260 characters with the terminator; the loader's own file name
    // ("/libZoltDBX.so") takes 14 after the folder, the libraries 15, 17 and 19.
    const struct
    {
        size_t nFolder;
        const wchar_t* szLog;
    } cases[] = {
        {242, L"geom:load;entity:load;entity:InitAsDbx;"},  // ZoltEntity ends at the last character
        {243, L"geom:load;"},
        {245, L""},  // the own name fits, no library does
        {246, L""},  // the own name fills the buffer: it may have been cut
        {300, L""},
    };
    for (const auto& c : cases) {
        ClearStubLog();
        LoaderFolder folder(kAllStubs, c.nFolder);
        ASSERT_EQ(c.nFolder, folder.Folder().native().size());
        ASSERT_TRUE(folder.Load());
        EXPECT_EQ(0, folder.Send(AcRx::kInitAppMsg));
        EXPECT_EQ(c.szLog, StubLog()) << "folder of " << c.nFolder << " characters";
    }
}

TEST_F(LoaderTest, RealLibrariesOfTheBuildFolder)
{
    const fs::path loader = BinDir() / kLoaderFile;
    const fs::path entity = BinDir() / "libZoltEntity.so";
    const fs::path variable = BinDir() / "libZoltVariable.so";
    ZoltTest::RegistryClear();
    HMODULE hLoader = LoadLibraryW(loader.wstring().c_str());
    ASSERT_NE(nullptr, hLoader);
    PFNENTRYPOINT pfnEntry = reinterpret_cast<PFNENTRYPOINT>(GetProcAddress(hLoader, "acrxEntryPoint"));
    ASSERT_NE(nullptr, pfnEntry);
    EXPECT_NE(nullptr, GetProcAddress(hLoader, "acrxGetApiVersion"));

    EXPECT_EQ(0, pfnEntry(AcRx::kInitAppMsg, nullptr));
    EXPECT_TRUE(IsLoaded(entity));
    // ZoltVariable bound its palette properties to the classes ZoltEntity registered.
    EXPECT_TRUE(IsLoaded(variable));
    const AcRxClass* pFitting = AcRxClass::cast(acrxClassDictionary()->at(L"CVrexFitting"));
    ASSERT_NE(nullptr, pFitting);
    EXPECT_FALSE(HostPalette::propertiesOf(pFitting).empty());
    // ZoltEntity's start wrote the thread's language back, there being none in the registry.
    DWORD dwLanguage = 0;
    EXPECT_TRUE(ZoltTest::RegistryGetDword(HKEY_CURRENT_USER, L"Software\\Tessaron\\Aerolinth",
                                           L"User language", &dwLanguage));
    EXPECT_EQ(DWORD(GetThreadLocale() & 0x3FF), dwLanguage);
    EXPECT_EQ(0, pfnEntry(AcRx::kLoadDwgMsg, nullptr));
    EXPECT_EQ(0, pfnEntry(AcRx::kUnloadAppMsg, nullptr));
    EXPECT_FALSE(IsLoaded(entity));
    EXPECT_FALSE(IsLoaded(variable));
    EXPECT_TRUE(FreeLibrary(hLoader));
}

TEST_F(LoaderTest, RealPaletteLibraryRefusesToLoadWithoutItsComModule)
{
    const fs::path variable = BinDir() / "libZoltVariable.so";
    ZoltComSetModuleInitFails(true);
    HMODULE hVariable = LoadLibraryW(variable.wstring().c_str());
    ZoltComSetModuleInitFails(false);
    EXPECT_EQ(nullptr, hVariable);
    EXPECT_FALSE(IsLoaded(variable));

    hVariable = LoadLibraryW(variable.wstring().c_str());
    ASSERT_NE(nullptr, hVariable);
    typedef HRESULT (*PFNCANUNLOAD)();
    FARPROC pfn = GetProcAddress(hVariable, "DllCanUnloadNow");
    ASSERT_NE(nullptr, pfn);
    EXPECT_EQ(S_OK, reinterpret_cast<PFNCANUNLOAD>(pfn)());
    EXPECT_TRUE(FreeLibrary(hVariable));
    EXPECT_FALSE(IsLoaded(variable));
}
