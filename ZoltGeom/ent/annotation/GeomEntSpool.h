#pragma once

// The geometry of a spool sheet: a drawing sheet for one spool laid out on a grid of square cells,
// with faces that each cover a rectangle of cells. The grid starts at the insertion point, its
// columns run along the insertion X and its rows down along -Y. The sheet owns its faces.
//
// The virtual operations are those of CGeomEntity.

#include "GeomAccSpoolFace.h"
#include "GeomArray.h"
#include "GeomEntityOf.h"
#include "GeomMatrix3d.h"
#include "GeomObjId.h"
#include "GeomPoint3d.h"

class CGeomAccSpoolFaceImage;

class ZOLTGEOM_API CGeomEntSpool : public CGeomEntityOf<CGeomEntSpool, kObjectSpool>
{
public:
    CGeomEntSpool();
    // The faces are copied into new faces of the same kinds.
    CGeomEntSpool(const CGeomEntSpool& other);
    CGeomEntSpool& operator=(const CGeomEntSpool& other);

    // Deletes every face.
    ~CGeomEntSpool() override;
    // The entity part, then no faces, cell size 0 and no ids.
    void clear() override;
    // Versions 0 (ids in the host's old form) and 1. A kind byte ahead of each face chooses its
    // class; an unknown kind fails the record. Faces read before a failure stay in the sheet.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0, with nothing written, for more faces or ids than a short can count or a missing face.
    int SaveInternal(IGeomFiler* pFiler) const override;

    // The face of the kind that holds the grid cell of the point, else the one whose centre cell
    // is nearest (the later of equals); -1 without such a face or with a cell size of 0. The
    // point's x and y are taken as grid terms: the sheet frame is not applied.
    int GetNearestFace(_SKETCHFACETYPE nKind, const CGeomPoint3d& point) const;
    // For an image face: carries model points into the sheet, the face's view put at its centre
    // at its scale. The identity for any other face and any index out of range.
    CGeomMatrix3d getImageMatrix(int nFace) const;
    // For an image face: carries the face's own coordinates, scaled about its centre, into the
    // world. The identity otherwise, as getImageMatrix.
    CGeomMatrix3d getToWorldMatrix(int nFace) const;
    // A new default face of the kind filed ahead of it, or null for an unknown kind.
    static CGeomAccSpoolFace* NewFace(int nKind);

    AcMemArray<CGeomAccSpoolFace*> m_aFace;  // owned
    double m_fCell;                          // side of a grid cell, drawing units
    AcMemArray<CGeomObjId> m_aObjId;

private:
    void deleteFaces();
    // The image face at the index, or null.
    const CGeomAccSpoolFaceImage* imageFace(int nFace) const;
    // The face's scaling about its centre, placed in the sheet frame (M5 x M4 x M3).
    CGeomMatrix3d faceToWorld(const CGeomAccSpoolFaceImage& face) const;
};
