#pragma once

// What the building's sample objects share: they stand round the system's run as a small plant
// room, the run hung under its roof: a floor slab a storey below, walls east and north of it (a
// door in the east one), a steel beam across the run on two columns and a bar joist from the beam
// to the east wall, a ceiling below the run's north side with the diffuser and the light in it,
// and a layout line set out on the floor under the run. Numbers are the designer's, in
// millimetres from the run's start; labels lie on the floor.

#include <utility>
#include <vector>

#include "GeomCut.h"
#include "GeomShell.h"
#include "SampleSite.h"

namespace SampleBuilding {

const double kFloor = -3000;  // the slab's top, the foot of the walls and the columns
const double kRoof = 1300;    // the top of the walls, the columns and the beam
const double kSlabThickness = 200;
const double kWest = -1900, kSouth = -1900;  // the slab's edges
const double kEast = 5500, kNorth = 3300;

const double kWallThickness = 200;
const double kWallX0 = kEast - kWallThickness;   // the east wall's inner face
const double kWallY0 = kNorth - kWallThickness;  // the north wall's inner face
const double kFrameX = 600;                      // the columns' and the steel beam's line, across the run
const double kColumnY[2] = {-1500, 1500};        // the columns along it
const double kColumnSize = 300;
const double kBeamDepth = 200;
const double kBeamBottom = kRoof - kBeamDepth;  // the beam's underside, where its hanger's rods end
const double kJoistY = -1150;                   // the bar joist's line, from the beam to the east wall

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
