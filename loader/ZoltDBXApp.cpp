#include "ZoltDBXApp.h"

#include <cwchar>

namespace {

// The system's library file names, in load order, and this platform's file names for them.
// Every name the loader loads goes through this table.
struct tagLIBRARYNAME
{
    const wchar_t* szSystem;
    const wchar_t* szPlatform;
};
const tagLIBRARYNAME kLibraryNames[] = {
    {L"zoltgeom.dll", L"libZoltGeom.so"},
    {L"zoltentity.dll", L"libZoltEntity.so"},
    {L"zoltvariable.dll", L"libZoltVariable.so"},
};

const wchar_t kZoltGeom[] = L"zoltgeom.dll";
const wchar_t kZoltEntity[] = L"zoltentity.dll";
const wchar_t kZoltVariable[] = L"zoltvariable.dll";

const char kInitAsDbx[] = "InitAsDbx";
const char kLoadAsDbx[] = "LoadAsDbx";
const char kDoneAsDbx[] = "DoneAsDbx";

// This platform's separator of the folders of a path.
const wchar_t kPathSeparator = L'/';
// Characters of the path buffer, the terminating null included.
const DWORD kPathBuffer = 260;

typedef int (*PFNINITASDBX)();
typedef void (*PFNVOIDEXPORT)();

const wchar_t* PlatformLibraryName(const wchar_t* szSystem)
{
    for (const tagLIBRARYNAME& name : kLibraryNames) {
        if (std::wcscmp(name.szSystem, szSystem) == 0) return name.szPlatform;
    }
    return szSystem;
}

// Loads the library of that system name from the folder that ends at nFolder in the path
// buffer; null when the name does not fit in the buffer or the library does not load.
HMODULE LoadBeside(wchar_t* szPath, size_t nFolder, const wchar_t* szSystemName)
{
    const wchar_t* szName = PlatformLibraryName(szSystemName);
    const size_t nName = std::wcslen(szName);
    if (nFolder + nName + 1 > kPathBuffer) return nullptr;
    std::wmemcpy(szPath + nFolder, szName, nName + 1);
    return LoadLibraryW(szPath);
}

void CallInit(HMODULE hModule)
{
    if (hModule == nullptr) return;
    if (FARPROC pfn = GetProcAddress(hModule, kInitAsDbx)) reinterpret_cast<PFNINITASDBX>(pfn)();
}

void CallVoid(HMODULE hModule, const char* szExport)
{
    if (hModule == nullptr) return;
    if (FARPROC pfn = GetProcAddress(hModule, szExport)) reinterpret_cast<PFNVOIDEXPORT>(pfn)();
}

void Free(HMODULE& hModule)
{
    if (hModule == nullptr) return;
    FreeLibrary(hModule);
    hModule = nullptr;
}

}  // namespace

CZoltDBXApp::CZoltDBXApp(const HINSTANCE* phModule)
    : AcRxDbxApp(phModule), m_hZoltGeom(nullptr), m_hZoltEntity(nullptr), m_hZoltVariable(nullptr)
{}

AcRx::AppRetCode CZoltDBXApp::On_kInitAppMsg(void* pkt)
{
    AcRx::AppRetCode result = AcRxDbxApp::On_kInitAppMsg(pkt);
    LoadModules();
    return result;
}

AcRx::AppRetCode CZoltDBXApp::On_kUnloadAppMsg(void* pkt)
{
    UnloadModules();
    return AcRxDbxApp::On_kUnloadAppMsg(pkt);
}

AcRx::AppRetCode CZoltDBXApp::On_kLoadDwgMsg(void*)
{
    CallVoid(m_hZoltEntity, kLoadAsDbx);
    return AcRx::kRetOK;
}

void CZoltDBXApp::LoadModules()
{
    wchar_t szPath[kPathBuffer];
    // A name that fills the whole buffer may have been cut: it is no path to build on.
    const DWORD nLength = GetModuleFileNameW(m_hdllInstance, szPath, kPathBuffer);
    if (nLength == 0 || nLength >= kPathBuffer) return;
    szPath[nLength] = 0;
    const wchar_t* pSeparator = std::wcsrchr(szPath, kPathSeparator);
    if (pSeparator == nullptr) return;
    // Started already. Any one library loaded counts, so that a second start cannot load a
    // library again over the handle it holds.
    if (m_hZoltGeom != nullptr || m_hZoltEntity != nullptr || m_hZoltVariable != nullptr) return;
    const size_t nFolder = size_t(pSeparator - szPath) + 1;
    m_hZoltGeom = LoadBeside(szPath, nFolder, kZoltGeom);
    m_hZoltEntity = LoadBeside(szPath, nFolder, kZoltEntity);
    m_hZoltVariable = LoadBeside(szPath, nFolder, kZoltVariable);
    // ZoltVariable binds its palette properties to the classes ZoltEntity registers.
    CallInit(m_hZoltEntity);
    CallInit(m_hZoltVariable);
}

void CZoltDBXApp::UnloadModules()
{
    // The palette properties go while the host classes still exist.
    CallVoid(m_hZoltVariable, kDoneAsDbx);
    CallVoid(m_hZoltEntity, kDoneAsDbx);
    Free(m_hZoltVariable);
    Free(m_hZoltEntity);
    Free(m_hZoltGeom);
}
