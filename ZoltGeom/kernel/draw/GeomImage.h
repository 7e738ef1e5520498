#pragma once

// A 32-bit raster placed on a frame: the origin is the picture's centre, X runs
// along its width and Y (= Z x X) along its height. Pixels are 0x00BBGGRR values
// stored row after row; the drawing side shows 0xFFFFFF as transparent. The kernel
// only keeps, copies and files them; ZoltEntity draws them.

#include "ZoltGeomExport.h"
#include "GeomAxis.h"
#include "wintypes.h"

class CGeomWorld;

class ZOLTGEOM_API CGeomImage : public CGeomAxis
{
public:
    CGeomImage();
    // The frame of the given axis, no picture.
    explicit CGeomImage(const CGeomAxis& axis);
    CGeomImage(const CGeomImage& other);
    // Only the frame; the picture stays.
    CGeomImage& operator=(const CGeomAxis& axis);
    CGeomImage& operator=(const CGeomImage& other);
    ~CGeomImage() override;

    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Pixel sizes 0, no pixels, width and height 0; the frame stays.
    virtual void clear();
    // Images are drawn by ZoltEntity's own image adapter: nothing here.
    virtual bool worldDraw(CGeomWorld* pWorld) const;

    // Replaces the pixels by a copy of w x h values; the caller keeps its array.
    void setImage(unsigned short w, unsigned short h, unsigned long* pPixels);
    // w, h and a new copy of the pixels (null when there are none), freed by the caller with delete[].
    void getImage(unsigned short& w, unsigned short& h, unsigned long** ppPixels) const;

    bool isEmpty() const;
    // An optional image that is missing counts as empty.
    static bool isEmpty(const CGeomImage* pImage);

    double m_fWidth;   // extent along X, drawing units
    double m_fHeight;  // extent along Y, drawing units
    unsigned short m_nPixelWidth;
    unsigned short m_nPixelHeight;
    DWORD* m_pPixels;  // m_nPixelWidth x m_nPixelHeight values, or null

private:
    void freePixels();
    void copyPixelsFrom(const CGeomImage& other);
};
