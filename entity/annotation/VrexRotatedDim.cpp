/*
 * Defines the host class members and the record marker; the behaviour comes from CVrexDimOf.
 */
#include "VrexRotatedDim.h"

VREX_DEFINE_MEMBERS(CVrexRotatedDim, AcDbRotatedDimension, L"VREX_ROTATEDDIM", CVrexRxClass::kProxyEntity)

const wchar_t CVrexRotatedDim::kMarker[] = L"CVrexRotatedDim";

CVrexRotatedDim::CVrexRotatedDim() {}

CVrexRotatedDim::~CVrexRotatedDim() {}
