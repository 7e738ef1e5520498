#pragma once

// ZoltVariable's module object: binds one palette property to every description row of every
// object type whose host class is registered, and unbinds them at the end.
//
// Object-enabler mode: ZoltDBX calls the exports InitAsDbx (after ZoltEntity's) and DoneAsDbx
// (before ZoltEntity's); without a request callback every property is read-only.
// Full-application mode: the outside application calls Init with its descriptor, whose callback
// carries every property write, and Done at the end.

#include "GeomObjectType.h"
#include "ZoltVariableExport.h"
#include "ZoltgeomArx.h"
#include "com/com.h"
#include "com/oleauto.h"
#include "host/db.h"
#include "host/rx.h"
#include "wintypes.h"

struct IPropertyManager;
struct tagVARDESCRIPTION;

class ZOLTVARIABLE_API CZoltVariableArx : public tagARXDESCRIPTION
{
public:
    CZoltVariableArx() : m_hInstance(nullptr) {}
    CZoltVariableArx(const CZoltVariableArx&) = default;
    CZoltVariableArx& operator=(const CZoltVariableArx&) = default;

    // Copies the descriptor (callback, value, pointer), then binds every property; 1. A failure of
    // the host's palette ends the walk (rows bound so far stay bound) and answers 0.
    int Init(tagARXDESCRIPTION* pDesc) override;
    // Unbinds every property.
    void Done() override;

    static CZoltVariableArx* GetArx();
    // The host class of an object type, or null (no class, or its class is not registered).
    static AcRxClass* GetRxClass(_OBJECTTYPE nType);

    // The binding walks over types 0 to 53. Failures of the palette are raised as _com_error.
    static int InitVariables();
    static void DoneVariables();
    // Creates and registers the property of one row; 0 when its value kind has no property class.
    static int InitVariable(tagVARDESCRIPTION* pDesc, IPropertyManager* pManager, _OBJECTTYPE nType);
    // Removes and releases the property of one row.
    static void DoneVariable(tagVARDESCRIPTION* pDesc, IPropertyManager* pManager);

    HINSTANCE m_hInstance;  // the library's own handle, stored by its entry routine
};

extern "C" {
// Object-enabler start: binds every property, the callback staying null; 1 (0 when the walk failed).
ZOLTVARIABLE_API int InitAsDbx();
// Object-enabler stop: unbinds every property.
ZOLTVARIABLE_API void DoneAsDbx();

// For outside callers of the host's database engine. The array exports put a new array of the
// custom entity's variables (CVarCOMVar, standard scope then extended scope) into the caller's
// pointer, which then owns it, and answer 1; an object that is not found, does not open or is no
// custom entity answers 0 and leaves the pointer untouched. Null arguments answer 0.
ZOLTVARIABLE_API int GetDynamicProperties(AcDbObjectId objId, SAFEARRAY** ppArray);
// The object of the handle (hexadecimal text) in the working database.
ZOLTVARIABLE_API int GetDynamicPropertiesForNavis(const wchar_t* szHandle, SAFEARRAY** ppArray);
// Reads the drawing file into a new database that becomes the working one (the one before is not
// deleted); 1. A file that cannot be read leaves no working database and answers 0.
ZOLTVARIABLE_API int VrexLoadDwgDatabase(const wchar_t* szPath);
// Deletes the working database, whichever it is, leaving none; 1.
ZOLTVARIABLE_API int VrexUnloadDwgDatabase();
}

// The in-process server entry points; the class table is empty.
STDAPI ZOLTVARIABLE_API DllCanUnloadNow();
STDAPI ZOLTVARIABLE_API DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
STDAPI ZOLTVARIABLE_API DllRegisterServer();
STDAPI ZOLTVARIABLE_API DllUnregisterServer();
