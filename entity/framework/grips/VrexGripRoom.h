#pragma once

// CVrexGripRoom: the module's grip pool. It owns one CVrexGripData per pair of type and index,
// which every host grip of that pair points at, and the actual grip. The host callbacks of the
// grips (hot grip, right click, menu item, glyph) live beside it.

#include "GeomArray.h"
#include "VrexGripData.h"
#include "ZoltEntityExport.h"
#include "host/grip.h"

class CGeomPoint3d;

class ZOLTENTITY_API CVrexGripRoom
{
public:
    CVrexGripRoom();
    // A copy takes copies of the pooled entries; the actual grip is never copied.
    CVrexGripRoom(const CVrexGripRoom& other);
    CVrexGripRoom& operator=(const CVrexGripRoom& other);
    virtual ~CVrexGripRoom();

    // The pooled data of the pair, created when missing; the room keeps it.
    CVrexGripData* AllocateZoltData(_GRIPDATATYPE nType, int nIndex);
    // A new host grip at the point with the pooled data and the callbacks; the host owns it.
    AcDbGripData* AllocateAcadData(const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex);
    // The actual grip for this grip: kept when it is the same grip at the same point, else a new
    // record; null for type 0.
    tagVREXGRIPPOINT* SetActualGrip(_GRIPDATATYPE nType, const AcGePoint3d& pt, const AcDbObjectId& id,
                                    int nIndex);
    tagVREXGRIPPOINT* GetActualGrip() { return m_pActual; }
    // Offers the drag of the actual grip to the outside application: the offset goes into the
    // actual grip and request kind 4 is sent with the subject and the data {pObject, 0, 0}. -1
    // without an actual grip (nothing sent), else the application's answer (0: not handled).
    static int RequestMove(void* pObject, int nSubject, const AcGeVector3d& offset);
    int GetPoolSize() const { return m_aPool.length(); }

protected:
    void copyPool(const CVrexGripRoom& other);
    void freePool();

    tagVREXGRIPPOINT* m_pActual;         // owned, or null
    AcMemArray<CVrexGripData*> m_aPool;  // owned entries
};

// The host's grip callbacks.
ZOLTENTITY_API AcDbGripOperations::ReturnValue OnHotGrip(AcDbGripData* pGrip, const AcDbObjectId& entId,
                                                         int contextFlags);
ZOLTENTITY_API AcDbGripOperations::ReturnValue OnGripRightClick(AcDbGripDataArray& hotGrips,
                                                                const AcDbObjectIdArray& ents,
                                                                ACHAR*& menuName, HMENU& menu,
                                                                ContextMenuItemIndexPtr& cb);
ZOLTENTITY_API void OnGripMenuCommand(unsigned itemIndex);
ZOLTENTITY_API void DrawGripGlyph(AcDbGripData* pGrip, AcGiViewportDraw* pDraw, const AcDbObjectId& entId,
                                  AcDbGripOperations::DrawType type, AcGePoint3d* imageGripPoint,
                                  int gripSize);

// ZoltEntity's menu resources (101 the duct-line grip menu, 102 the object menus), registered for
// the module's handle when it loads.
ZOLTENTITY_API void VrexRegisterMenus(HINSTANCE hInstance);
// Destroys the duct-line menu last handed to the host (at unload).
ZOLTENTITY_API void VrexFreeGripMenu();
