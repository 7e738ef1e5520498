#pragma once

// What the building's sample objects share: they stand round the fittings' run (the first row of
// the sample drawing) as a small plant room: a floor slab under the run, a wall it passes through
// by a door, two columns carrying a steel beam beside it, a bar joist under the roof, a light and
// the run's layout line. Numbers are the designer's, in millimetres from the run's start.

#include "GeomCut.h"
#include "GeomShell.h"
#include "SampleSite.h"

namespace SampleBuilding {

const double kFloor = -1500;  // the slab's top, the foot of the wall and the columns
const double kRoof = 1500;    // the top of the wall and the columns
const double kSlabThickness = 200;

const double kBeamY = 1100;  // the columns' and the steel beam's line beside the run
const double kColumnX[2] = {-400, 4800};
const double kColumnSize = 300;

// The place of the building's objects: the fittings' run.
void Place(CSampleSite& site);

// A closed box between two corners, appended to the shell.
void Box(CGeomShell& shell, const CSampleSite& at, const CGeomPoint3d& a, const CGeomPoint3d& b);
// A closed rectangle at the height z, counter-clockwise seen from above.
CGeomCut Rectangle(const CSampleSite& at, double x0, double y0, double x1, double y1, double z);

}  // namespace SampleBuilding
