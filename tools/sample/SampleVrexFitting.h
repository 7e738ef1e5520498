#pragma once

// The duct fitting's sample objects: a straight piece, an elbow with a damper and a collar, and a
// tee, each with its ends and flanges. The straight piece is built to any size for the tests.

#include "SampleBody.h"

class CVrexFitting;

// A straight piece from the point along +X, fLength long (drawing units): an open body of the
// duct's section and an end with its flange at each end.
void SampleStraight(CVrexFitting& fitting, const CGeomPoint3d& ptStart, double fLength,
                    const SampleDuct& duct);
