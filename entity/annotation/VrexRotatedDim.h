#pragma once

// CVrexRotatedDim: the product's rotated dimension (CVrexDimOf gives the record, the layout cache
// and the grip move). The cache keeps its rotation; transforms are the host dimension's own.

#include "VrexDimOf.h"
#include "VrexRxClass.h"

class ZOLTENTITY_API CVrexRotatedDim : public CVrexDimOf<CVrexRotatedDim, AcDbRotatedDimension>
{
    VREX_DECLARE_MEMBERS(CVrexRotatedDim)
public:
    static const wchar_t kMarker[];

    CVrexRotatedDim();
    ~CVrexRotatedDim() override;
};
