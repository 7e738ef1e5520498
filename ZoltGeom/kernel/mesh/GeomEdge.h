#pragma once

// One edge of a polygon mesh: two vertices, the faces that named it and the kind each face gave it.
// An edge with a negative vertex index is disabled: it keeps its slot (later edges keep their
// indices) and is never drawn, cut or intersected. The virtual operations are the table layout
// shared with ZoltEntity; do not reorder.

#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomEdge
{
public:
    CGeomEdge();
    CGeomEdge(const CGeomEdge& other);
    CGeomEdge& operator=(const CGeomEdge& other);

    virtual ~CGeomEdge();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    short m_nPoint1;
    short m_nPoint2;
    // The face that first named the edge, and the second one (-1 while only one did).
    short m_nFace1;
    short m_nFace2;
    // Kinds 1 to 8 given with each face; a second kind of 0 is not yet given.
    signed char m_cKind1;
    signed char m_cKind2;
};
