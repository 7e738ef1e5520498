#pragma once

// Static description tables of the variables of every object type: what the
// property palette, the display conversions and the outside application need to
// show a variable that an object holds only as a name and a value.

#include "GeomObjectType.h"
#include "ZoltGeomExport.h"
#include "wintypes.h"

// What a variable holds and what the data pointer of its row addresses.
enum _VARVALUEKIND : int
{
    kVarKindInteger = 1,
    kVarKindText = 2,
    kVarKindEnum = 3,     // data: CGeomVarEnumList
    kVarKindMeasure = 4,  // data: tagMEASUREDESCRIPTION
    kVarKindLength = 5,
    kVarKindAngle = 6,
    kVarKindLengthList = 7,  // data: CGeomVarDblList
    kVarKindAngleList = 8,   // data: CGeomVarDblList
    kVarKindDateTime = 9,
    kVarKindFileName = 10,     // data: the file dialog's filter text
    kVarKindEnumFree = 11,     // data: CGeomVarEnumList
    kVarKindEnumProject = 12,  // data: CGeomVarEnumList
    kVarKindObjectList = 13,
    kVarKindSize = 14,
    kVarKindDialog = 15,  // data: int[2], the dialog number and 0
    kVarKindLineWeight = 16
};

enum _CATEGORYTYPE : int
{
    kCategoryGeometry = 1,
    kCategoryTap = 2,
    kCategoryTechnology = 3,
    kCategoryIdentification = 4,
    kCategoryHistory = 5,
    kCategoryElevation = 6,
    kCategoryConnection = 7
};

// Flag bits of a row.
const DWORD kVarFlagIdentMask = 0x00FF;    // the variable lives in the identification scope
const DWORD kVarFlagRotateName = 0x0100;   // the name follows the fitting's rotation
const DWORD kVarFlagRotateValue = 0x0200;  // the value follows the fitting's rotation

// Access codes of a row.
enum _VARACCESSTYPE : int
{
    kVarAccessReadWrite = 0,
    kVarAccessReadOnly = 1,
    kVarAccessHidden2 = 2,     // neither on the palette nor for export callers
    kVarAccessHidden3 = 3,     // the same
    kVarAccessPaletteOnly = 4  // on the palette, hidden from export callers
};

struct tagCATEGORYDESCRIPTION
{
    int nCategory;  // _CATEGORYTYPE
    int nNameId;    // string id of the category's name
};

// One row of a description table. The field order is part of the interface.
struct tagVARDESCRIPTION
{
    const wchar_t* lpszName;  // as stored in the scopes; compared ignoring case
    UINT nDisplayId;          // 0: show the name
    UINT nDescriptionId;      // 0: show the name
    int nReserved1;
    int nReserved2;
    int nKind;  // _VARVALUEKIND
    int nReserved3;
    tagCATEGORYDESCRIPTION* pCategory;  // null for the run-time rows
    DWORD dwFlags;
    int nAccess;      // _VARACCESSTYPE
    void* pData;      // by kind, see _VARVALUEKIND
    void* pProperty;  // the palette property bound to the row; null until then
};

class ZOLTGEOM_API CGeomVarDesc
{
public:
    // The standard table of a type; null and 0 for a type without one.
    static tagVARDESCRIPTION* GetVariables(_OBJECTTYPE nType, int& nCount);
    // The first row of the standard table whose name equals the name ignoring case.
    static tagVARDESCRIPTION* GetVariable(_OBJECTTYPE nType, const wchar_t* lpszName);

    // The rows a tag, a report, a spool or a fitting shows besides the stored variables.
    static tagVARDESCRIPTION* GetRunVariables(_OBJECTTYPE nType, int& nCount);
    static tagVARDESCRIPTION* GetRunVariable(_OBJECTTYPE nType, const wchar_t* lpszName);

    // The damper rows of the fitting accessories.
    static tagVARDESCRIPTION* GetAccVariables(int& nCount);

    // Rows the outside application adds per type; they stay the caller's, and
    // must stay alive and writable as long as the palette uses them.
    static tagVARDESCRIPTION* GetCustomVariables(_OBJECTTYPE nType, int& nCount);
    static void SetCustomVariables(_OBJECTTYPE nType, tagVARDESCRIPTION* pRows, int nCount);

    // Categories 1 to 7; null for any other value.
    static tagCATEGORYDESCRIPTION* GetCategory(_CATEGORYTYPE nCategory);

    CGeomVarDesc& operator=(const CGeomVarDesc&) { return *this; }
    CGeomVarDesc& operator=(CGeomVarDesc&&) { return *this; }
};
