// The host's grip data.
#include "host/grip.h"

// Builds grip data, empty or from a point, application data and two callbacks; mRtClk and mFlags
// start at zero either way.
AcDbGripData::AcDbGripData() : mpAppData(nullptr), mHot(nullptr), mVpDraw(nullptr), mRtClk(nullptr), mFlags(0)
{}
AcDbGripData::AcDbGripData(const AcGePoint3d& pt, void* appData, GripOperationPtr hotGrip,
                           GripViewportDrawPtr vpDraw)
    : mPoint(pt), mpAppData(appData), mHot(hotGrip), mVpDraw(vpDraw), mRtClk(nullptr), mFlags(0)
{}
AcDbGripData::~AcDbGripData() = default;
