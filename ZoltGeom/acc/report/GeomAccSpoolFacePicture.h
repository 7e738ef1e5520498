#pragma once

// A spool-sheet face showing a raster picture, turned and mirrored into its rectangle by the
// host-side face. The picture is owned and always present (empty when there is none).
//
// The virtual operations are those of CGeomAccSpoolFace.

#include "GeomAccSpoolFace.h"
#include "GeomImage.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccSpoolFacePicture : public CGeomTypeOf<CGeomAccSpoolFace, kSketchFacePicture>
{
public:
    CGeomAccSpoolFacePicture();
    CGeomAccSpoolFacePicture(const CGeomAccSpoolFacePicture& other);
    // Copies the source's picture before letting go of its own, so assigning a face to itself
    // keeps it; a source without a picture gives an empty one.
    CGeomAccSpoolFacePicture& operator=(const CGeomAccSpoolFacePicture& other);

    ~CGeomAccSpoolFacePicture() override;
    // Versions 0 to 2; the picture is cleared first. Versions 0 and 1 hold the pixels as w x h
    // ints; a size outside 0 to 65535 or a pixel list cut short fails and leaves it cleared.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    unsigned char m_nOrient;   // the host-side face knows 1, 2 and 3
    unsigned char m_bReverse;  // reverses the direction m_nOrient chooses
    CGeomImage* m_pImage;

private:
    int openPixels(IGeomFiler* pFiler);
};
