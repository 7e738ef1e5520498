#pragma once

// The kind of a planar side-panel piece. It is carried from the piece to the combined pieces and
// becomes the kind of the mesh edges made from them.
enum _DRAWSIDETYPE : int
{
    kDrawSideNone = 0,
    // A flat single piece: a flat panel, a single triangle, the only triangle of a cone.
    kDrawSideFlat = 1,
    // A triangle of a fanned or triangulated polygon.
    kDrawSideTriangle = 2,
    // A quadrilateral of a flat strip.
    kDrawSideStrip = 3,
    // A piece of a curved surface: cone, cylinder, sleeve.
    kDrawSideCurved = 4,
    // The single quadrilateral of a quadrilateral panel.
    kDrawSideQuad = 8
};
