#pragma once

// Bodies and duct ends of the sample objects, built as the product builds them: a duct body is a
// mesh of flat walls open where its ends are (the ends' flanges and, when joined, the closing caps
// of the drawing finish it); a duct end is a connector whose shell is its flange.

#include <vector>

#include "GeomConnDuct.h"
#include "GeomPoint3d.h"
#include "GeomShell.h"
#include "GeomVector3d.h"

// A rectangular duct section and the ends made for it, in the internal unit (inch).
struct SampleDuct
{
    double fWidth;      // across, along the end's X axis
    double fDepth;      // along the end's Y axis
    double fEndLength;  // how far an end reaches out of the body
    double fFlange;     // the flange's width round the section
};

// A rectangular end with its flange at the point, facing out along vOut, its X axis along vAcross.
CGeomConnDuct SampleEnd(const SampleDuct& duct, const CGeomPoint3d& ptOrigin, const CGeomVector3d& vOut,
                        const CGeomVector3d& vAcross);

// A prism of flat walls: the outline (a flat polygon, drawing units) swept along vSweep. Side i
// runs from outline[i] to the next point; the sides marked open get no wall, and with bCaps the
// outline closes both ends of the sweep. Edges are sharp; the normals point away from the inside.
void SampleBody(CGeomShell& shell, const std::vector<CGeomPoint3d>& aOutline, const CGeomVector3d& vSweep,
                const std::vector<int>& aOpenSides, bool bCaps);

// Parts added to a mesh, which keeps its frame: a box between two corners, and a round prism of
// the radius from the base along vAxis (its length), closed at both ends with bCaps; all drawing
// units.
void SampleBox(CGeomShell& shell, const CGeomPoint3d& ptCorner1, const CGeomPoint3d& ptCorner2);
void SampleCylinder(CGeomShell& shell, const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius,
                    bool bCaps = true);

// A round hose of the radius along a path of at least two points, as one open tube: a ring of
// sixteen points at every path point, each inner ring in the plane halving the bend there, so
// that neighbouring pieces share it and the tube has no gap or overlap. The rings are the hose's
// folds (sharp edges) and the lines along it are smooth; drawing units.
void SampleHose(CGeomShell& shell, const std::vector<CGeomPoint3d>& aPath, double fRadius);
