#pragma once

// The duct fitting's sample objects: a straight piece, a tee and an elbow with a damper and a
// collar, end to end, each with its ends and flanges. The straight piece is built to any size for
// the tests.

#include "SampleBody.h"

class CSampleSite;
class CVrexFitting;

// Where the objects of other classes join the system's run, in millimetres from the place's corner
// (the straight piece's first end): the air handling unit's outlet, the straight piece, the tee
// and the elbow follow one another along +X on y = 0 and z = 0, the duct line rises north from the
// elbow's second end and turns east to the fan-coil unit. Every end reaches kEndLength out of its
// body, so two ends that meet have their bodies twice that apart.
namespace SampleRun {
const double kWidth = 400, kDepth = 300;  // every run's section
const double kBranch = 300;               // the branches, as wide as deep
const double kEndLength = 20;
const double kGap = 2 * kEndLength;               // between two bodies whose ends meet
const double kStraightLength = 1200;              // the straight piece, from the corner along +X
const double kTeeStart = kStraightLength + kGap;  // the tee's run
const double kTeeEnd = kTeeStart + 1000;          // its far end faces +X
const double kTeeBranchX = kTeeStart + 500;       // its branch end, facing -Y
const double kTeeBranchY = -700;
const double kElbowStart = kTeeEnd + kGap;           // the elbow's first leg, along +X
const double kElbowX = kElbowStart + 400;            // its second leg's axis, along +Y
const double kElbowEndY = 800;                       // its second end, facing +Y
const double kLineStart = kElbowEndY + kGap;         // the duct line's first end, on kElbowX
const double kLineTurn = 2600;                       // its square elbow, turning east
const double kLineEnd = 4000;                        // its last end, facing +X
const double kTapY = 1400, kTapEnd = kElbowX - 700;  // its branch tap, to -X
}  // namespace SampleRun

// A straight piece from the point along +X, fLength long (drawing units): an open body of the
// duct's section and an end with its flange at each end.
void SampleStraight(CVrexFitting& fitting, const CGeomPoint3d& ptStart, double fLength,
                    const SampleDuct& duct);
// The sample tee of the fittings' run, built at the place, not yet added; the caller owns it.
CVrexFitting* SampleTee(const CSampleSite& at);
