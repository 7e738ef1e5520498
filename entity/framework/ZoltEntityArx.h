#pragma once

// ZoltEntity's module object, its start and stop, and the preview snap cache.
//
// Object-enabler mode: ZoltDBX calls the exports InitAsDbx (after loading the libraries),
// LoadAsDbx (per drawing) and DoneAsDbx (before freeing them). Full-application mode: the
// product's outside application calls CZoltEntityArx::Init with its descriptor and Done at the
// end. g_bArx tells the two apart: 1 (full application) until InitAsDbx clears it.

#include "GeomArray.h"
#include "GeomObjectType.h"
#include "ZoltEntityExport.h"
#include "ZoltgeomArx.h"
#include "host/db.h"
#include "wintypes.h"

class CVrexGripRoom;

// One entry of the preview snap cache: the snap points an object gave for one snap mode.
struct ZOLTENTITY_API tagVREXSNAPPOINTS
{
    tagVREXSNAPPOINTS();
    tagVREXSNAPPOINTS(const AcDbObjectId& id, AcDb::OsnapMode nMode, const AcGePoint3dArray& points);
    tagVREXSNAPPOINTS(const tagVREXSNAPPOINTS& other);
    tagVREXSNAPPOINTS& operator=(const tagVREXSNAPPOINTS& other);
    virtual ~tagVREXSNAPPOINTS();

    AcDbObjectId m_objectId;
    AcDb::OsnapMode m_nMode;
    AcGePoint3dArray m_aPoints;  // world coordinates, as the host gave them
};

class ZOLTENTITY_API CZoltEntityArx : public tagARXDESCRIPTION
{
public:
    CZoltEntityArx();
    // A copy takes every field and the snap cache; the grip pool keeps its one owner.
    CZoltEntityArx(const CZoltEntityArx& other);
    CZoltEntityArx& operator=(const CZoltEntityArx& other);
    ~CZoltEntityArx();

    // Full-application start: "User files", the user language, the descriptor, the classes and
    // the hatch-pattern names; 1.
    int Init(tagARXDESCRIPTION* pDesc) override;
    // Full-application stop: the classes are removed.
    void Done() override;

    static CZoltEntityArx* GetArx();
    static CVrexGripRoom* GetGrips();

    // Registers every class of the module's class table (1) and removes them.
    static int InitRXClasses();
    static void DoneRXClasses();

    // Fills CGeomVarEnumList::g_listPatternName from the host's hatch-pattern file.
    static void InitEnumListPattern();

    // The preview snap cache: while the outside application places an object of a type (not 0),
    // the objects' snap operations hand their snap points to it. Setting a type empties it.
    static void SetJigSnapType(_OBJECTTYPE nType);
    static _OBJECTTYPE GetJigSnapType();
    // 0, storing nothing, while no type is set; else stores a copy of the points under the
    // object and mode (replacing the points of an entry for the same pair) and answers 1.
    static int AddJigSnapPoints(AcDb::OsnapMode nMode, const AcDbObjectId& id,
                                const AcArray<AcGePoint3d, AcArrayMemCopyReallocator<AcGePoint3d>>& points);
    static int JigSnapPointSize();
    // Null for an index out of range.
    static tagVREXSNAPPOINTS* JigSnapPoint(int nIndex);

    HINSTANCE m_hInstance;       // the library's own handle, stored by its entry routine
    DWORD m_dwUserFiles;         // "User files", read by Init; kept only
    int m_nLanguage;             // primary language of the user interface
    CVrexGripRoom* m_pGrips;     // the process-wide grip pool, owned
    _OBJECTTYPE m_nJigSnapType;  // type of the object being placed; 0 = no capture
    AcObjArray<tagVREXSNAPPOINTS> m_aJigSnapPoints;

    // 1 in full-application mode, 0 in object-enabler mode; only InitAsDbx writes it.
    static int g_bArx;
};

extern "C" {
// Object-enabler start: the user language, g_bArx = 0, the classes; 1 (0 when it failed).
ZOLTENTITY_API int InitAsDbx();
// Object-enabler stop: the classes are removed.
ZOLTENTITY_API void DoneAsDbx();
// Per drawing: the working drawing's insertion units become the current length unit (inch
// without a drawing).
ZOLTENTITY_API void LoadAsDbx();
}
