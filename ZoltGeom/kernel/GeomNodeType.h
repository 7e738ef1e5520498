#pragma once

// Section shape code of duct and pipe ends.
enum _GEOMNODETYPE : int
{
    kGeomNodeNone = 0,
    kGeomNodeRect = 1,
    kGeomNodeRound = 2,
    kGeomNodeOval = 3
};
