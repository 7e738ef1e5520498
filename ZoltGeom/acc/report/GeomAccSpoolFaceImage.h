#pragma once

// A spool-sheet face showing a 2D view of the spool's items: the items as cut objects with their
// connectors, and the view that places them (how it places them is the sheet's image matrix).
//
// The virtual operations are those of CGeomAccSpoolFace.

#include "GeomAccSpoolFace.h"
#include "GeomAccSpoolObj.h"
#include "GeomArray.h"
#include "GeomPoint3d.h"
#include "GeomTypeOf.h"
#include "GeomVector3d.h"

class ZOLTGEOM_API CGeomAccSpoolFaceImage : public CGeomTypeOf<CGeomAccSpoolFace, kSketchFaceImage>
{
public:
    CGeomAccSpoolFaceImage();

    // Versions 0 to 4. Versions 0 to 3 hold the items as plain cut objects (they get no
    // connectors); versions 0 to 2 end with two GUID lists that are dropped; version 0 has no
    // scale and leaves it as it is.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    AcObjArray<CGeomAccSpoolObj> m_aObj;
    CGeomVector3d m_vView;  // the view's Z
    CGeomVector3d m_vUp;    // the view's Y
    CGeomPoint3d m_ptBase;  // in view terms, put at the face's centre
    double m_fScale;

private:
    int openOldItems(IGeomFiler* pFiler);
};
