#pragma once

// The Windows services the system calls: modules, registry, thread locale,
// string and menu resources, fonts. Same names and signatures as the system's
// code expects; underneath: dlopen, an in-memory registry and resource tables
// that each module registers for its own handle.

#include "wintypes.h"

#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

// ---------------------------------------------------------------- last error

#define ERROR_ACCESS_DENIED 5L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_KEY_DELETED 1018L

PLATFORM_API DWORD WINAPI GetLastError();
PLATFORM_API void WINAPI SetLastError(DWORD dwErrCode);

// ------------------------------------------------------------------- modules

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Callers cast it to the routine's real type; a routine type of no arguments
// and no result is the one compilers accept that cast from without a warning.
typedef void(WINAPI* FARPROC)();

PLATFORM_API HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
PLATFORM_API FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
PLATFORM_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
// Null module: the main program. Answers the characters copied; a buffer too
// small gets the truncated, terminated name, the answer nSize and
// ERROR_INSUFFICIENT_BUFFER.
PLATFORM_API DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

// A shared library's entry routine: BOOL DllMain(HINSTANCE, DWORD reason, LPVOID).
typedef BOOL(WINAPI* PZOLT_DLL_ENTRY)(HINSTANCE, DWORD, LPVOID);

// Called by ZOLT_DECLARE_DLL_ENTRY; not meant to be called directly.
PLATFORM_API HINSTANCE ZoltAttachModule(const void* addressInModule, PZOLT_DLL_ENTRY entry);
PLATFORM_API void ZoltDetachModule(HINSTANCE hInstance, PZOLT_DLL_ENTRY entry);

// Declares the library's entry routine. Place it once, in the .cpp that holds
// the process-wide objects the routine writes, AFTER their definitions: the
// routine gets DLL_PROCESS_ATTACH from a static initialiser of that file (so
// the objects above it are already built) and DLL_PROCESS_DETACH when the
// library is unloaded, before those objects are destroyed. The handle it gets
// is the one LoadLibraryW answers for the library. Resources the library
// registered for its handle are dropped after the detach call.
#define ZOLT_DECLARE_DLL_ENTRY(fn)                                         \
    namespace {                                                            \
    struct ZoltDllEntryRunner                                              \
    {                                                                      \
        HINSTANCE m_hInstance;                                             \
        ZoltDllEntryRunner() : m_hInstance(ZoltAttachModule(this, &fn)) {} \
        ~ZoltDllEntryRunner() { ZoltDetachModule(m_hInstance, &fn); }      \
        ZoltDllEntryRunner(const ZoltDllEntryRunner&) = delete;            \
        ZoltDllEntryRunner& operator=(const ZoltDllEntryRunner&) = delete; \
    };                                                                     \
    ZoltDllEntryRunner g_zoltDllEntryRunner;                               \
    }

// ------------------------------------------------------------------ registry

typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;

typedef struct _SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define READ_CONTROL 0x00020000u
#define KEY_READ (READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY)
#define KEY_WRITE (READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY)
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

PLATFORM_API LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                       PHKEY phkResult);
PLATFORM_API LONG WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult);
PLATFORM_API LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                                         DWORD dwOptions, REGSAM samDesired,
                                         LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                         LPDWORD lpdwDisposition);
// Null data with a size pointer: answers the size. Data too small: answers
// ERROR_MORE_DATA with the needed size and leaves the data alone.
PLATFORM_API LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                          LPBYTE lpData, LPDWORD lpcbData);
PLATFORM_API LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                                        const BYTE* lpData, DWORD cbData);
PLATFORM_API LONG WINAPI RegCloseKey(HKEY hKey);

// ------------------------------------------------------------- thread locale

#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u

// Per thread; every thread starts with 1033 (English, United States).
PLATFORM_API LCID WINAPI GetThreadLocale();
PLATFORM_API BOOL WINAPI SetThreadLocale(LCID Locale);
PLATFORM_API LCID WINAPI GetUserDefaultLCID();

// ----------------------------------------------------------------- resources

#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))

// Menu item flags.
#define MF_BYCOMMAND 0x0000u
#define MF_STRING 0x0000u
#define MF_POPUP 0x0010u
#define MF_SEPARATOR 0x0800u
#define MF_BYPOSITION 0x0400u

// One row of a string table.
struct ZoltStringRow
{
    UINT id;
    const wchar_t* text;
};

// One row of a menu resource, written the way a menu script reads: rows of
// level 0 are the menu's own items; rows of level n + 1 right after a row of
// level n are the items of its popup. A row with a null text is a separator.
struct ZoltMenuRow
{
    int level;
    UINT id;
    const wchar_t* text;
};

// Registration of a module's resources, for its own handle (the one its entry
// routine gets; null = the main program). Rows are copied; registering the same
// language again adds rows, a repeated id replacing the earlier text/menu.
// Answer FALSE on a null row pointer with rows or a malformed menu.
PLATFORM_API BOOL ZoltRegisterStringTable(HINSTANCE hInstance, LANGID langId, const ZoltStringRow* rows,
                                          size_t count);
PLATFORM_API BOOL ZoltRegisterMenu(HINSTANCE hInstance, UINT menuId, LANGID langId, const ZoltMenuRow* rows,
                                   size_t count);
// Drops every resource of the module (done for it after its detach call).
PLATFORM_API void ZoltUnregisterResources(HINSTANCE hInstance);

// The string in the calling thread's language (the primary language of its
// locale; English when the module has no table in that language). Copies at
// most cchBufferMax - 1 characters and a terminator; 0 when missing. With
// cchBufferMax 0 the buffer receives a read-only pointer to the text.
PLATFORM_API int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

PLATFORM_API HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName);
PLATFORM_API HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
PLATFORM_API int WINAPI GetMenuItemCount(HMENU hMenu);
PLATFORM_API UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos);
PLATFORM_API int WINAPI GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags);
PLATFORM_API BOOL WINAPI DestroyMenu(HMENU hMenu);

// --------------------------------------------------------------------- fonts

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define RUSSIAN_CHARSET 204

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)

#define FW_NORMAL 400
#define FW_BOLD 700

#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define NTM_REGULAR 0x00000040u

typedef struct tagLOGFONTW
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;

typedef struct tagENUMLOGFONTEXW
{
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
} ENUMLOGFONTEXW, *LPENUMLOGFONTEXW;

typedef struct tagTEXTMETRICW
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *LPTEXTMETRICW;

// The text metric fields first, so that the TEXTMETRICW the callback gets is
// the start of the NEWTEXTMETRICEXW it may cast it to.
typedef struct tagNEWTEXTMETRICW : TEXTMETRICW
{
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRICW;

typedef struct tagFONTSIGNATURE
{
    DWORD fsUsb[4];
    DWORD fsCsb[2];
} FONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXW
{
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXW;

// The LOGFONTW is the start of an ENUMLOGFONTEXW, the TEXTMETRICW the start of a
// NEWTEXTMETRICEXW.
typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);

// The screen's device context for a null window; no other windows exist here.
PLATFORM_API HDC WINAPI GetDC(HWND hWnd);
PLATFORM_API int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// Calls proc for every installed face (only those named lfFaceName, ignoring
// case, when it is not empty; only those of lfCharSet unless DEFAULT_CHARSET);
// stops when proc answers 0. Answers proc's last answer, 1 when it was never
// called, 0 on bad arguments.
PLATFORM_API int WINAPI EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc,
                                            LPARAM lParam, DWORD dwFlags);
