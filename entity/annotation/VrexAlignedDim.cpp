/*
 * Registers the dimension class with the host; a transform goes to the host's dimension first,
 * then initGeometry refreshes the cache from the result, and the host's status is returned.
 */
#include "VrexAlignedDim.h"

#include "VrexGuarded.h"

VREX_DEFINE_MEMBERS(CVrexAlignedDim, AcDbAlignedDimension, L"VREX_ALIGNEDDIM", CVrexRxClass::kProxyEntity)

const wchar_t CVrexAlignedDim::kMarker[] = L"CVrexAlignedDim";

CVrexAlignedDim::CVrexAlignedDim() {}

CVrexAlignedDim::~CVrexAlignedDim() {}

Acad::ErrorStatus CVrexAlignedDim::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() {
        const Acad::ErrorStatus es = AcDbAlignedDimension::subTransformBy(xform);
        initGeometry();
        return es;
    });
}
