/*
 * Keeps the library's one module object and offers two ways to start it: Init and Done with a
 * descriptor, or InitAsDbx and DoneAsDbx without one. Both ways choose the user's language and
 * register the same class table; Init also reads a registry value and loads the hatch-pattern
 * names. The entry routine runs before either, storing the library handle and creating the grip
 * pool that GetGrips hands out. The static snap functions all work on this same object, and points
 * are stored only after a type other than kObjectBase has been set.
 */
#include "ZoltEntityArx.h"

#include <new>

#include "GeomMeasure.h"
#include "GeomVarEnumList.h"
#include "VrexGripRoom.h"
#include "VrexRxClass.h"
#include "afx.h"
#include "host/services.h"
#include "windows.h"

// The module's class table: the built classes of the class list, in its order.
#define VREX_BUILT(CLASS, REMOVE, TYPE) extern const tagVREXRXCLASS VREX_RX_CLASS(CLASS);
#include "VrexClassList.h"
// The class list is read twice, first to declare each built class's descriptor and then to make
// its row, so a class added to the list appears in both without any edit here.
static const tagVREXCLASSROW s_aClassTable[] = {
#define VREX_BUILT(CLASS, REMOVE, TYPE) VREX_CLASS_ROW(CLASS, REMOVE),
#include "VrexClassList.h"
    {nullptr, 0}  // end of the table
};
// The closing null row is left out of the count: three built classes give an array of four rows
// and a count of 3.
static const int s_nClassRows = int(sizeof(s_aClassTable) / sizeof(s_aClassTable[0])) - 1;

namespace {

const wchar_t kProductKey[] = L"Software\\Tessaron\\Aerolinth";
const wchar_t kUserLanguage[] = L"User language";
const wchar_t kUserFiles[] = L"User files";

const LCID kLocaleEnglish = 1033;
const LCID kLocaleRussian = 1049;
const int kLanguageEnglish = 9;
const int kLanguageRussian = 25;

// The hatch-pattern file: the host's file "ACAD" found with its pattern-file hint.
const wchar_t kPatternFile[] = L"ACAD";
const int kFindFileBuffer = 520;

// A DWORD value of the product's key under the root; 0 when it cannot be read.
DWORD ReadProductDword(HKEY hRoot, const wchar_t* szValue)
{
    DWORD dwValue = 0;
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(hRoot, kProductKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
    DWORD cbData = sizeof(dwValue);
    // cbData tells the query that only four bytes fit. A longer value fails just as a missing one
    // does, and both end as 0, so a caller cannot tell a stored 0 from no value.
    if (RegQueryValueExW(hKey, szValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbData) !=
        ERROR_SUCCESS)
        dwValue = 0;
    RegCloseKey(hKey);
    return dwValue;
}

// Sets the thread locale from the user's language and answers the language: 9 and 25 select
// English and Russian; any other value, or none, keeps the thread's locale and writes its
// primary language back for the next start.
int SetUserLanguage()
{
    const DWORD dwLanguage = ReadProductDword(HKEY_CURRENT_USER, kUserLanguage);
    if (dwLanguage == DWORD(kLanguageEnglish)) {
        SetThreadLocale(kLocaleEnglish);
        return kLanguageEnglish;
    }
    if (dwLanguage == DWORD(kLanguageRussian)) {
        SetThreadLocale(kLocaleRussian);
        return kLanguageRussian;
    }
    // The low ten bits of a locale identifier are its primary language: 1033 gives 9 and 1049
    // gives 25. The number written back is therefore of the same kind as those tested above, and
    // an English or Russian thread locale is recognised by value at the next start.
    const DWORD dwPrimary = GetThreadLocale() & 0x3FF;
    HKEY hKey = nullptr;
    // RegCreateKeyW opens the key when it exists and creates it otherwise. If it fails, only the
    // write is skipped; the language is still answered.
    if (RegCreateKeyW(HKEY_CURRENT_USER, kProductKey, &hKey) == ERROR_SUCCESS) {
        RegSetValueExW(hKey, kUserLanguage, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwPrimary),
                       sizeof(dwPrimary));
        RegCloseKey(hKey);
    }
    return int(dwPrimary);
}

// The pattern name of one line of a pattern file, or false when the line starts no pattern.
bool PatternName(CString line, CString& name)
{
    line.TrimLeft();
    if (line.IsEmpty() || line[0] != L'*') return false;
    name = line.Mid(1);
    // A comma ends the name if there is one, and only without a comma does the first blank end it:
    // "*ANSI31, iron" gives "ANSI31", "*NET grid" gives "NET", but "*A B,c" gives "A B".
    int nCut = name.Find(L',');
    if (nCut < 0) nCut = name.Find(L' ');
    if (nCut >= 0) name = name.Left(nCut);
    return true;
}

// The one module object: built before the entry routine runs and destroyed after it.
CZoltEntityArx s_arx;

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    // Thread attach and detach also arrive here and pass through with nothing done.
    if (dwReason == DLL_PROCESS_ATTACH) {
        s_arx.m_hInstance = hInstance;
        VrexRegisterMenus(hInstance);
        // The nothrow form keeps an exception from leaving the entry routine. Without memory the
        // pool stays null and the library still loads, so users of GetGrips must expect null.
        s_arx.m_pGrips = new (std::nothrow) CVrexGripRoom();
    } else if (dwReason == DLL_PROCESS_DETACH) {
        VrexFreeGripMenu();
        delete s_arx.m_pGrips;
        // The module object is destroyed only after this call and its destructor does not free the
        // pool, so this is the pool's one release.
        s_arx.m_pGrips = nullptr;
    }
    return TRUE;
}

}  // namespace

ZOLT_DECLARE_DLL_ENTRY(DllMain)

int CZoltEntityArx::g_bArx = 1;

// ------------------------------------------------------------- snap cache entries

tagVREXSNAPPOINTS::tagVREXSNAPPOINTS() : m_nMode(AcDb::kOsModeEnd) {}

tagVREXSNAPPOINTS::tagVREXSNAPPOINTS(const AcDbObjectId& id, AcDb::OsnapMode nMode,
                                     const AcGePoint3dArray& points)
    : m_objectId(id), m_nMode(nMode), m_aPoints(points)
{}

tagVREXSNAPPOINTS::tagVREXSNAPPOINTS(const tagVREXSNAPPOINTS& other) = default;
tagVREXSNAPPOINTS& tagVREXSNAPPOINTS::operator=(const tagVREXSNAPPOINTS& other) = default;
tagVREXSNAPPOINTS::~tagVREXSNAPPOINTS() = default;

// ------------------------------------------------------------------ module object

CZoltEntityArx::CZoltEntityArx()
    : m_hInstance(nullptr),
      m_dwUserFiles(0),
      m_nLanguage(kLanguageEnglish),
      m_pGrips(nullptr),
      m_nJigSnapType(kObjectBase)
{}

// The copy starts without a pool, so the release in DllMain stays the only one for it.
CZoltEntityArx::CZoltEntityArx(const CZoltEntityArx& other)
    : tagARXDESCRIPTION(other),
      m_hInstance(other.m_hInstance),
      m_dwUserFiles(other.m_dwUserFiles),
      m_nLanguage(other.m_nLanguage),
      m_pGrips(nullptr),
      m_nJigSnapType(other.m_nJigSnapType),
      m_aJigSnapPoints(other.m_aJigSnapPoints)
{}

// The target keeps its own m_pGrips: taking the other's pointer would give the pool two holders,
// and clearing it would lose the pool of s_arx.
CZoltEntityArx& CZoltEntityArx::operator=(const CZoltEntityArx& other)
{
    tagARXDESCRIPTION::operator=(other);
    m_hInstance = other.m_hInstance;
    m_dwUserFiles = other.m_dwUserFiles;
    m_nLanguage = other.m_nLanguage;
    m_nJigSnapType = other.m_nJigSnapType;
    m_aJigSnapPoints = other.m_aJigSnapPoints;
    return *this;
}

CZoltEntityArx::~CZoltEntityArx() = default;

CZoltEntityArx* CZoltEntityArx::GetArx()
{
    return &s_arx;
}

CVrexGripRoom* CZoltEntityArx::GetGrips()
{
    return s_arx.m_pGrips;
}

// The language is settled before the classes are registered and the pattern names read. An
// ordinary exception is turned into 0, and the steps finished before it stay done.
int CZoltEntityArx::Init(tagARXDESCRIPTION* pDesc)
{
    try {
        m_dwUserFiles = ReadProductDword(HKEY_LOCAL_MACHINE, kUserFiles);
        m_nLanguage = SetUserLanguage();
        tagARXDESCRIPTION::Init(pDesc);
        InitRXClasses();
        InitEnumListPattern();
        return 1;
    } catch (const AcRxAbortError&) {
        throw;  // the host's abort ends the host; it is not ours to stop
    } catch (...) {
        return 0;
    }
}

void CZoltEntityArx::Done()
{
    try {
        DoneRXClasses();
    } catch (const AcRxAbortError&) {
        throw;
    } catch (...) {}
}

int CZoltEntityArx::InitRXClasses()
{
    CVrexRxClass::InitRows(s_aClassTable, s_nClassRows);
    return 1;
}

void CZoltEntityArx::DoneRXClasses()
{
    CVrexRxClass::DoneRows(s_aClassTable, s_nClassRows);
}

void CZoltEntityArx::InitEnumListPattern()
{
    AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
    if (pServices == nullptr) return;
    ACHAR szPath[kFindFileBuffer] = {0};
    // When the file is not found, the list keeps its former names. A file that is found but does
    // not open leads to an empty list instead, because the list is still cleared below.
    if (pServices->findFile(szPath, kFindFileBuffer, kPatternFile, nullptr,
                            AcDbHostApplicationServices::kPatternFile) != Acad::eOk)
        return;

    // Names are gathered here first, so the shared list is changed only once the reading has
    // ended, whether at the end of the file or by an error.
    CStringArray names;
    CStdioFile file;
    if (file.Open(szPath, CFile::modeRead | CFile::typeText)) {
        try {
            CString line;
            CString name;
            while (file.ReadString(line)) {
                if (PatternName(line, name)) names.Add(name);
            }
        } catch (CFileException* pError) {
            delete pError;  // what was read so far is kept
        }
        file.Close();
    }

    CGeomVarEnumList& list = CGeomVarEnumList::g_listPatternName;
    list.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) list.AddValue(names[i], names[i]);
}

// --------------------------------------------------------------- preview snaps

void CZoltEntityArx::SetJigSnapType(_OBJECTTYPE nType)
{
    // Shrinking the physical length to 0 drops the entries and gives their memory back too. This
    // happens even when the same type is set again, and pointers got from JigSnapPoint end here.
    if (s_arx.m_aJigSnapPoints.physicalLength() > 0) s_arx.m_aJigSnapPoints.setPhysicalLength(0);
    s_arx.m_nJigSnapType = nType;
}

_OBJECTTYPE CZoltEntityArx::GetJigSnapType()
{
    return s_arx.m_nJigSnapType;
}

int CZoltEntityArx::AddJigSnapPoints(
    AcDb::OsnapMode nMode, const AcDbObjectId& id,
    const AcArray<AcGePoint3d, AcArrayMemCopyReallocator<AcGePoint3d>>& points)
{
    if (s_arx.m_nJigSnapType == kObjectBase) return 0;
    AcObjArray<tagVREXSNAPPOINTS>& cache = s_arx.m_aJigSnapPoints;
    // One entry is kept for each pair of object and mode: giving an object's end points twice
    // leaves one entry with the later points, while its midpoints make a second entry.
    for (int i = 0; i < cache.length(); ++i) {
        if (cache[i].m_objectId == id && cache[i].m_nMode == nMode) {
            cache[i].m_aPoints = points;
            return 1;
        }
    }
    cache.append(tagVREXSNAPPOINTS(id, nMode, points));
    return 1;
}

int CZoltEntityArx::JigSnapPointSize()
{
    return s_arx.m_aJigSnapPoints.length();
}

tagVREXSNAPPOINTS* CZoltEntityArx::JigSnapPoint(int nIndex)
{
    if (nIndex < 0 || nIndex >= s_arx.m_aJigSnapPoints.length()) return nullptr;
    // The pointer leads into the array itself, so use it before the next AddJigSnapPoints or
    // SetJigSnapType, either of which may move or free the entries.
    return &s_arx.m_aJigSnapPoints[nIndex];
}

// ------------------------------------------------------------- exported entries

int InitAsDbx()
{
    try {
        CZoltEntityArx::GetArx()->m_nLanguage = SetUserLanguage();
        // The flag is cleared before registration, so code run while the classes are registered
        // already sees object-enabler mode.
        CZoltEntityArx::g_bArx = 0;
        return CZoltEntityArx::InitRXClasses();
    } catch (const AcRxAbortError&) {
        throw;
    } catch (...) {
        return 0;
    }
}

void DoneAsDbx()
{
    try {
        CZoltEntityArx::DoneRXClasses();
    } catch (const AcRxAbortError&) {
        throw;
    } catch (...) {}
}

void LoadAsDbx()
{
    try {
        VrexDb::LengthValue nUnits = VrexDb::kLengthInches;
        AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
        AcDbDatabase* pDb = pServices != nullptr ? pServices->workingDatabase() : nullptr;
        // The drawing's unit number is cast as it stands, so LengthValue must number its units as
        // the host does. Inches remain when there are no host services or no working drawing.
        if (pDb != nullptr) nUnits = VrexDb::LengthValue(pDb->insunits());
        CGeomMeasure::PushLength(nUnits);
    } catch (...) {}
}
