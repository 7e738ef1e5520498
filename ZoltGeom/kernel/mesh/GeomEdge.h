#pragma once

// One edge of a polygon mesh: two vertices, the faces that named it and the kind each face gave it.
// An edge with a negative vertex index is disabled: it keeps its slot (later edges keep their
// indices) and is never drawn, cut or intersected. The virtual operations are the table layout
// shared with ZoltEntity; do not reorder.

#include "ZoltGeomExport.h"

class IGeomFiler;

// The kind a face gives an edge. View drawing decides from the two kinds of an edge and the facing
// of its two faces whether the line is hidden, drawn or tested against the mesh; nothing else reads
// them. Side-panel pieces give their edges the kind of the piece, so 1 to 4 and 8 also come from
// there.
enum GeomEdgeKind : char
{
    kEdgeNone = 0,    // a second kind not yet given
    kEdgeSharp = 1,   // straight edges of boxes and plates; a flat single panel piece
    kEdgeCap = 2,     // the cap's side of a rim between a side and a cap of a round body; a fan triangle
    kEdgeStrip = 3,   // a quadrilateral of a flat panel strip
    kEdgeSmooth = 4,  // lines along a round side, shown on the silhouette; a curved panel piece
    kEdgeCut = 5,     // cut lines of a cross-section or face trim, and oval outlines: drawn when one-sided
    kEdgeFold = 6,    // given by no builder here; view drawing still knows it
    kEdgeFront = 7,   // given by no builder here; view drawing still knows it
    kEdgeQuad = 8     // a single quadrilateral panel piece
};

class ZOLTGEOM_API CGeomEdge
{
public:
    // Inline: a mesh's arrays construct, copy and destroy many edges at a time.
    CGeomEdge() : m_nPoint1(-1), m_nPoint2(-1), m_nFace1(-1), m_nFace2(-1), m_cKind1(0), m_cKind2(0) {}
    CGeomEdge(const CGeomEdge& other) = default;
    CGeomEdge& operator=(const CGeomEdge& other) = default;

    virtual ~CGeomEdge() = default;
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    short m_nPoint1;
    short m_nPoint2;
    // The face that first named the edge, and the second one (-1 while only one did).
    short m_nFace1;
    short m_nFace2;
    // The GeomEdgeKind given with each face; a second kind of kEdgeNone is not yet given.
    signed char m_cKind1;
    signed char m_cKind2;
};
