#pragma once

// What the building's sample objects share: they stand round the fittings' run (the first row of
// the sample drawing) as a small plant room, the run hung under its roof: a floor slab a storey
// below, a wall with a door east of the run, beyond it a steel beam on two columns and a bar joist
// from the wall's top to the beam, a light at the ceiling and a layout line set out on the floor.
// Seen from above or from the south-west they keep clear of the run and of the rows beside it.
// Numbers are the designer's, in millimetres from the run's start; labels lie on the floor but for
// the light's, beside it.

#include <utility>
#include <vector>

#include "GeomCut.h"
#include "GeomShell.h"
#include "SampleSite.h"

namespace SampleBuilding {

const double kFloor = -3000;  // the slab's top, the foot of the wall and the columns
const double kRoof = 1300;    // the top of the wall, the columns and the beam
const double kSlabThickness = 200;

const double kWallX0 = 5300, kWallX1 = 5500;  // the east wall's faces
const double kFrameX = 6500;                  // the columns' and the steel beam's line beyond it
const double kColumnY[2] = {-1100, 100};      // the columns along it
const double kColumnSize = 300;
const double kJoistY = -500;  // the bar joist's line, from the wall's top to the beam

// The place of the building's objects: the fittings' run.
void Place(CSampleSite& site);

// A closed box between two corners, appended to the shell.
void Box(CGeomShell& shell, const CSampleSite& at, const CGeomPoint3d& a, const CGeomPoint3d& b);
// A closed rectangle at the height z, counter-clockwise seen from above.
CGeomCut Rectangle(const CSampleSite& at, double x0, double y0, double x1, double y1, double z);
// A closed polygon through the corners (x, y) at the height z.
CGeomCut Polygon(const CSampleSite& at, const std::vector<std::pair<double, double>>& aCorners, double z);
// Where a label of the building goes: on the floor, so that it stays clear of the run above.
inline CGeomPoint3d OnFloor(const CSampleSite& at, double x, double y)
{
    return at.Pt(x, y, kFloor);
}

}  // namespace SampleBuilding
