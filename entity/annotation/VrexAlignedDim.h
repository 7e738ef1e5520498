#pragma once

// CVrexAlignedDim: the product's aligned dimension (CVrexDimOf gives the record, the layout cache
// and the grip move). Its cached rotation is always 0; a transform moves the host dimension and
// reads the cache back.

#include "VrexDimOf.h"
#include "VrexRxClass.h"

class ZOLTENTITY_API CVrexAlignedDim : public CVrexDimOf<CVrexAlignedDim, AcDbAlignedDimension>
{
    VREX_DECLARE_MEMBERS(CVrexAlignedDim)
public:
    static const wchar_t kMarker[];

    CVrexAlignedDim();
    ~CVrexAlignedDim() override;

protected:
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
};
