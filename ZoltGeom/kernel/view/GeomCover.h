#pragma once

// The cover of one mesh face in eye space: the face's outer loop as a planar polygon that hides
// what lies behind it (smaller z), with its plane, bounding box and boundary segments. Holes are
// not part of it. Built only for an opaque face that faces the viewer.
//
// The virtual operations continue those of CGeomPlane with the destructor; do not reorder.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomConst.h"
#include "GeomFace.h"
#include "GeomLineSeg3d.h"
#include "GeomPlane.h"

class ZOLTGEOM_API CGeomCover : public CGeomPlane
{
public:
    CGeomCover();
    CGeomCover(const CGeomCover& other);
    CGeomCover& operator=(const CGeomCover& other);
    virtual ~CGeomCover();

    // Removes the points and the edges; box, normal, plane and flag stay.
    void Clear();
    // Builds the cover of the face from the eye-space vertices, of which there are nVertices.
    // m_vNormal must already hold the face normal in eye space. A face that is transparent or
    // turned away leaves the cover as it was, unbuilt; a loop of fewer than three indices, or one
    // naming a vertex that does not exist, leaves it empty and unbuilt.
    void CreateCover(const CGeomFace* pFace, const CGeomPoint3d* pEyeVertices, int nVertices);
    // Whether CreateCover builds a cover for the face with that eye normal: an opaque face that
    // faces the viewer by kFixedEps at least. Inline: a mesh's view drawing asks it of every face.
    static bool Hides(const CGeomFace* pFace, const CGeomVector3d& vEyeNormal)
    {
        return pFace && pFace->m_cOpaque && !(vEyeNormal.z < GeomConst::kFixedEps);
    }

    double m_fMaxX, m_fMaxY, m_fMaxZ;
    double m_fMinX, m_fMinY, m_fMinZ;
    CGeomVector3d m_vNormal;
    AcMemArray<CGeomPoint3d> m_aPoints;
    // Edge i runs from point i to point i + 1, the last back to point 0.
    AcObjArray<CGeomLineSeg3d> m_aEdges;
    int m_bBuilt;
};
