#pragma once

// The air device's sample: a square ceiling diffuser west of the duct line's branch tap, fed from
// above through its round neck by the flexible duct's sample; the light beside it in the ceiling.

#include "GeomPoint3d.h"

class CSampleSite;

namespace SampleDiffuser {
const double kX = 1300, kY = 1400;  // the face's middle, in millimetres from the place's corner
const double kCeiling = -450;       // the face's height
const double kFace = 600, kBodyHeight = 60, kNeck = 250, kNeckHeight = 90;

// The top of its neck, where the flexible duct comes down into it.
CGeomPoint3d NeckTop(const CSampleSite& at);
}  // namespace SampleDiffuser

namespace SampleLight {
const double kX0 = 1500, kX1 = 2100, kY0 = 2000, kY1 = 2300;  // the fixture in plan
}  // namespace SampleLight
