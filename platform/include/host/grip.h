#pragma once

// The host's grip data: a grip's point, the application's data and the
// callbacks the host makes when the grip is hot, drawn or right-clicked.
// Grip data handed to the host in a grip query belongs to the host, which
// deletes it; the application data it points at stays the application's.

#include "host/db.h"
#include "wintypes.h"

class AcGiViewportDraw;
class AcDbGripData;

namespace AcDbGripOperations {
enum ReturnValue
{
    eOk = 0,
    eFailure = 1,
    eNoRedrawGrip = 2,
    eGripHotToWarm = 3,  // the edit is over: the host turns the grip back to warm
    eGetNewGripPoints = 4,
};
enum DrawType
{
    kWarmGrip = 0,
    kHoverGrip = 1,
    kHotGrip = 2,
    kDragImageGrip = 3,
};
enum GripDataFlags
{
    kSkipWhenShared = 0x1,
    kDisableRubberBandLine = 0x2,
    kDisableModeKeywords = 0x4,
    kDrawAtDragImageGripPoint = 0x8,
    kTriggerGrip = 0x10,
    kTurnOnForcedPick = 0x20,
    kMapGripHotToRtClk = 0x40,  // a hot grip opens its right-click menu
    kGizmosEnabled = 0x80,
    kGripIsPerViewport = 0x100,
    kGripEditTip = 0x200,
    kGripIsDisabled = 0x400,
    kGripRightClickIsNewStyle = 0x800,
};
}  // namespace AcDbGripOperations

typedef AcArray<AcDbGripData, AcArrayObjectCopyReallocator<AcDbGripData>> AcDbGripDataArray;

// The callbacks, with the host's signatures.
typedef AcDbGripOperations::ReturnValue (*GripOperationPtr)(AcDbGripData* pThis, const AcDbObjectId& entId,
                                                            int contextFlags);
typedef void (*GripViewportDrawPtr)(AcDbGripData* pThis, AcGiViewportDraw* pWd, const AcDbObjectId& entId,
                                    AcDbGripOperations::DrawType type, AcGePoint3d* imageGripPoint,
                                    int gripSize);
typedef void (*ContextMenuItemIndexPtr)(unsigned itemIndex);
typedef AcDbGripOperations::ReturnValue (*GripRtClkHandler)(AcDbGripDataArray& hotGrips,
                                                            const AcDbObjectIdArray& ents, ACHAR*& menuName,
                                                            HMENU& menu, ContextMenuItemIndexPtr& cb);

class PLATFORM_API AcDbGripData
{
public:
    AcDbGripData();
    AcDbGripData(const AcGePoint3d& pt, void* appData, GripOperationPtr hotGrip = nullptr,
                 GripViewportDrawPtr vpDraw = nullptr);
    virtual ~AcDbGripData();

    AcGePoint3d gripPoint() const { return mPoint; }
    void setGripPoint(const AcGePoint3d& pt) { mPoint = pt; }
    void* appData() const { return mpAppData; }
    void setAppData(void* appData) { mpAppData = appData; }
    GripOperationPtr hotGripFunc() const { return mHot; }
    void setHotGripFunc(GripOperationPtr f) { mHot = f; }
    GripViewportDrawPtr viewportDraw() const { return mVpDraw; }
    void setViewportDraw(GripViewportDrawPtr f) { mVpDraw = f; }
    GripRtClkHandler rtClk() const { return mRtClk; }
    void setRtClk(GripRtClkHandler f) { mRtClk = f; }

    unsigned int bitFlags() const { return mFlags; }
    void setBitFlags(unsigned int flags) { mFlags = flags; }
    bool mapGripHotToRtClk() const { return (mFlags & AcDbGripOperations::kMapGripHotToRtClk) != 0; }
    void setMapGripHotToRtClk(bool on) { setFlag(AcDbGripOperations::kMapGripHotToRtClk, on); }
    bool gripRightClickIsNewStyle() const
    {
        return (mFlags & AcDbGripOperations::kGripRightClickIsNewStyle) != 0;
    }
    void setGripRightClickIsNewStyle(bool on) { setFlag(AcDbGripOperations::kGripRightClickIsNewStyle, on); }
    bool skipWhenShared() const { return (mFlags & AcDbGripOperations::kSkipWhenShared) != 0; }
    void setSkipWhenShared(bool on) { setFlag(AcDbGripOperations::kSkipWhenShared, on); }

private:
    void setFlag(unsigned int bit, bool on) { mFlags = on ? (mFlags | bit) : (mFlags & ~bit); }
    AcGePoint3d mPoint;
    void* mpAppData;
    GripOperationPtr mHot;
    GripViewportDrawPtr mVpDraw;
    GripRtClkHandler mRtClk;
    unsigned int mFlags;
};
