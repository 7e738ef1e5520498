#pragma once
// The section box, display records and meshes shared by the cross-section tests.

#include "GeomAxis.h"
#include "GeomLayerSet.h"
#include "GeomShell.h"

// The section: origin at the world origin, X = world X, Z = world Y, so its Y is world -Z. The box
// of crossW x crossH x crossD spans world x and z from -5 to 5 and world y from 0 to 1.
inline CGeomAxis crossAxis()
{
    return CGeomAxis(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0));
}
const double crossW = 10.0;
const double crossH = 10.0;
const double crossD = 1.0;

// A box of edge 0.5 about the centre, wholly inside the section box when the centre's y is 0.5
// and x and z lie within 4.5.
inline CGeomShell crossBox(double x, double y, double z)
{
    CGeomShell s;
    s.createBox(CGeomPoint3d(x - 0.25, y - 0.25, z - 0.25), CGeomPoint3d(x + 0.25, y + 0.25, z + 0.25));
    return s;
}

// Duct display records of every kind a fitting is cut under, each shown, its colour the kind.
inline CGeomLayerSet crossLayers()
{
    CGeomLayerSet set;
    set.m_nType = 3;
    const char kinds[] = {3, 9, 10, 11, 19, 20, 25, 26, 29, 30, 31, 36, 39, 46};
    for (char k : kinds) set.AddRecord(CGeomLayerParam(k, 1, k, VrexDb::kLnWtByLayer, L"", 1.0));
    return set;
}
