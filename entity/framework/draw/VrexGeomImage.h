#pragma once

// CVrexGeomImage: draws a kernel raster image as a host image with a rectangular frame, lying in
// the world XY plane in the world pass and facing the viewer in the viewport pass. It borrows the
// image and owns nothing.

#include "ZoltEntityExport.h"

class AcGePoint3d;
class AcGeVector3d;
class AcGiGeometry;
class AcGiPixelBGRA32;
class AcGiViewportDraw;
class AcGiWorldDraw;
class CGeomImage;

class ZOLTENTITY_API CVrexGeomImage
{
public:
    explicit CVrexGeomImage(const CGeomImage* pImage);
    virtual ~CVrexGeomImage();
    void set(const CGeomImage* pImage) { m_pImage = pImage; }

    // 1 without an image, without pixels or with no pixel at all.
    int IsEmpty() const;
    // Image and frame in the world XY plane; always 1.
    int worldDraw(AcGiWorldDraw* pDraw);
    // Image and frame facing the viewer.
    void viewportDraw(AcGiViewportDraw* pDraw);

protected:
    CVrexGeomImage(const CVrexGeomImage&) = default;
    CVrexGeomImage& operator=(const CVrexGeomImage&) = default;

    // The stored pixels as host pixels, the stored rows bottom up; null when there are none. The
    // caller frees the array with delete[].
    AcGiPixelBGRA32* getPixel() const;
    // The image and its frame centred on the image origin, along the unit directions x and y.
    void draw(AcGiGeometry& geometry, const AcGeVector3d& x, const AcGeVector3d& y) const;

    const CGeomImage* m_pImage;  // borrowed; may be null
};
