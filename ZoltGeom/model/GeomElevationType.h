#pragma once

// The reference of every elevation query.
enum _ELEVATIONTYPE : int
{
    kElevationTop = 0,
    kElevationCentre = 1,
    kElevationBottom = 2
};
