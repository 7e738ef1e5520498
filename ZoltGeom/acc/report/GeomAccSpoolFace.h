#pragma once

// A face of a spool sheet: a rectangle of the sheet's grid cells showing one thing, a report
// table, a view of the spool's items or a raster picture. The sheet files a kind byte ahead of
// each face and creates the face from it.
//
// Virtual operations, in this slot order: destructor, getType, Open, Save.

#include "ZoltGeomExport.h"
#include "windows.h"

class IGeomFiler;

enum _SKETCHFACETYPE : int
{
    kSketchFaceReport = 1,
    kSketchFaceImage = 2,
    kSketchFacePicture = 3,
};

class ZOLTGEOM_API CGeomAccSpoolFace
{
public:
    CGeomAccSpoolFace();
    CGeomAccSpoolFace(const CGeomAccSpoolFace& other) = default;
    CGeomAccSpoolFace& operator=(const CGeomAccSpoolFace& other) = default;

    virtual ~CGeomAccSpoolFace();
    virtual _SKETCHFACETYPE getType() const = 0;
    // The face record, versions 0 and 1; the rectangle is emptied first and version 0 leaves the
    // border flag as it is.
    virtual int Open(IGeomFiler* pFiler);
    // 0, with nothing written, for a rectangle side outside the range of its short.
    virtual int Save(IGeomFiler* pFiler) const;

    RECT m_rcCell;  // columns left to right, rows top to bottom, in the sheet's grid cells
    int m_bBorder;  // filed as one byte; nonzero: a border round the rectangle
};
