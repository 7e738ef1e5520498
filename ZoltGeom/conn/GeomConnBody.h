#pragma once

// What the body builders of connectors and of their accessories share: the unit frame the points
// are placed on, the 15-degree steps round its Z axis, and the four-cornered faces they append.
// Not exported: only the builders in this folder use it.

#include "GeomAxis.h"
#include "GeomEdge.h"
#include "GeomShell.h"

#include <initializer_list>

struct GeomConnBodyFrame
{
    // The directions of the axis, normalised; o is the point offsets are taken from.
    GeomConnBodyFrame(const CGeomAxis& axis, const CGeomPoint3d& ptFrom);

    // o + x·X + y·Y + z·Z; the offsets are internal-unit lengths.
    CGeomPoint3d at(double px, double py, double pz) const { return o + X * px + Y * py + Z * pz; }

    CGeomPoint3d o;
    CGeomVector3d X, Y, Z;
    // t[j]: X turned by -15 degrees j times about Z (t[24] closes the turn); q[j]: the direction
    // through the middle of step j.
    CGeomVector3d t[25];
    CGeomVector3d q[24];
};

// One edge of a face, by the positions (1 to 4) of its two corners in the face's loop.
struct GeomConnEdge
{
    int nFrom;
    int nTo;
    GeomEdgeKind nKind;
};

// Appends the face of four corners (each added with scaling about the shell's frame origin) with
// the normal given, then its edges in the order given.
void GeomConnAddQuad(CGeomShell& shell, const CGeomPoint3d (&pts)[4], const CGeomVector3d& vNormal,
                     std::initializer_list<GeomConnEdge> edges);

// The same with an edge of the one kind on each side in loop order: (1, 2), (2, 3), (3, 4), (4, 1).
void GeomConnAddQuad(CGeomShell& shell, const CGeomPoint3d (&pts)[4], const CGeomVector3d& vNormal,
                     GeomEdgeKind nKind);
