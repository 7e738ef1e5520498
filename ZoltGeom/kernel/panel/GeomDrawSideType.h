#pragma once

// The kind of a planar side-panel piece. It is carried from the piece to the combined pieces and
// becomes the kind of the mesh edges made from them, so each value is that edge kind.

#include "GeomEdge.h"

enum _DRAWSIDETYPE : int
{
    kDrawSideNone = kEdgeNone,
    // A flat single piece: a flat panel, a single triangle, the only triangle of a cone.
    kDrawSideFlat = kEdgeSharp,
    // A triangle of a fanned or triangulated polygon.
    kDrawSideTriangle = kEdgeCap,
    // A quadrilateral of a flat strip.
    kDrawSideStrip = kEdgeStrip,
    // A piece of a curved surface: cone, cylinder, sleeve.
    kDrawSideCurved = kEdgeSmooth,
    // The single quadrilateral of a quadrilateral panel.
    kDrawSideQuad = kEdgeQuad
};
