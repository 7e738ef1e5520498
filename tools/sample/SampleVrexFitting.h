#pragma once

// The duct fitting's sample objects: a straight piece, an elbow with a damper and a collar, and a
// tee, each with its ends and flanges. The straight piece is built to any size for the tests.

#include "SampleBody.h"

class CSampleSite;
class CVrexFitting;

// Where the objects of other classes join the fittings' run, in millimetres from the place's
// corner: the run is centred on y = 0 and z = 0, every end reaches kEndLength out of its body.
namespace SampleRun {
const double kWidth = 400, kDepth = 300;  // every run's section
const double kBranch = 300;               // the tee's branch, as wide as deep
const double kEndLength = 20;
const double kStraightLength = 1200;                 // the straight piece, from the corner along +X
const double kTeeStart = 3400, kTeeEnd = 4400;       // the tee's run; its far end faces +X
const double kTeeBranchX = 3900, kTeeBranchY = 700;  // the tee's branch end, facing +Y
}  // namespace SampleRun

// A straight piece from the point along +X, fLength long (drawing units): an open body of the
// duct's section and an end with its flange at each end.
void SampleStraight(CVrexFitting& fitting, const CGeomPoint3d& ptStart, double fLength,
                    const SampleDuct& duct);
// The sample tee of the fittings' run, built at the place, not yet added; the caller owns it.
CVrexFitting* SampleTee(const CSampleSite& at);
