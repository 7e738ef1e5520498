#pragma once

// The air device's sample: a square ceiling diffuser beside the tee's branch, fed from above
// through its round neck by the flexible duct's sample.

#include "GeomPoint3d.h"

class CSampleSite;

namespace SampleDiffuser {
const double kX = 4400, kY = 1500;  // the face's middle, in millimetres from the place's corner
const double kCeiling = -450;       // the face's height
const double kFace = 600, kBodyHeight = 60, kNeck = 250, kNeckHeight = 90;

// The top of its neck, where the flexible duct comes down into it.
CGeomPoint3d NeckTop(const CSampleSite& at);
}  // namespace SampleDiffuser
