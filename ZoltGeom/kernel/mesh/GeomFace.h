#pragma once

// One face of a polygon mesh: an outer loop of vertex indices, hole loops it owns, a normal set by
// whoever built it (not necessarily of unit length) and the opaque flag that makes it hide what
// lies behind it in hidden-line views. The virtual operations are the table layout shared with
// ZoltEntity; do not reorder.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomVector3d.h"

class IGeomFiler;
class CGeomMatrix3d;

class ZOLTGEOM_API CGeomFace
{
public:
    CGeomFace() : m_cOpaque(1) {}
    CGeomFace(const CGeomFace& other);
    // Deep copies of the holes; assigning a face to itself leaves it unchanged.
    CGeomFace& operator=(const CGeomFace& other);
    // Takes the other's loop and holes (the mesh's arrays move faces as they grow); the other
    // keeps this face's former ones.
    CGeomFace(CGeomFace&& other) noexcept;
    CGeomFace& operator=(CGeomFace&& other) noexcept;

    virtual ~CGeomFace();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    // The normal only, as a direction, not renormalised; indices need nothing.
    virtual void transformBy(const CGeomMatrix3d& m);

    // Deletes the holes; Clear also empties and frees the outer loop.
    void ClearHoles();
    void Clear();

    char m_cOpaque;
    CGeomVector3d m_vNormal;
    AcMemArray<short> m_aLoop;
    AcMemArray<AcMemArray<short>*> m_aHoles;
};
