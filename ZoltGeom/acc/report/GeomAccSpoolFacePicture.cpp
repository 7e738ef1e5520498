/*
 * Owns a raster image and files it with the two bytes that say how it is turned. The constructors
 * allocate the image and assignment puts another in its place, so Open and Save use m_pImage
 * without a null test. Older records spell out the pixels and go through openPixels; the newest
 * leaves their format to the image's own record.
 */
#include "GeomAccSpoolFacePicture.h"

#include <vector>

#include "GeomFiler.h"

namespace {

const char kVersion = 2;
// The largest side that still fits the unsigned short passed to setImage.
const int kMaxPixelSide = 65535;

// The cast keeps the bits of bytes 128 to 255, which a signed char holds as negative numbers; c is
// unchanged on failure.
int getByte(IGeomFiler* pFiler, unsigned char& c)
{
    char v = 0;
    if (!pFiler->get(&v)) return 0;
    c = static_cast<unsigned char>(v);
    return 1;
}

}  // namespace

CGeomAccSpoolFacePicture::CGeomAccSpoolFacePicture() : m_nOrient(0), m_bReverse(0), m_pImage(new CGeomImage())
{}

// Delegating first gives m_pImage an image that operator= can delete. It also means the destructor
// runs and frees that image if the assignment throws.
CGeomAccSpoolFacePicture::CGeomAccSpoolFacePicture(const CGeomAccSpoolFacePicture& other)
    : CGeomAccSpoolFacePicture()
{
    *this = other;
}

CGeomAccSpoolFacePicture& CGeomAccSpoolFacePicture::operator=(const CGeomAccSpoolFacePicture& other)
{
    // Copied before any member changes, so an allocation that throws leaves this face as it was.
    CGeomImage* pImage = other.m_pImage ? new CGeomImage(*other.m_pImage) : new CGeomImage();
    CGeomAccSpoolFace::operator=(other);
    m_nOrient = other.m_nOrient;
    m_bReverse = other.m_bReverse;
    delete m_pImage;
    m_pImage = pImage;
    return *this;
}

CGeomAccSpoolFacePicture::~CGeomAccSpoolFacePicture()
{
    delete m_pImage;
}

// The old pixel list: int w, int h, then w x h ints. The sizes are checked before anything is
// read, and the pixels are kept as they arrive, so a damaged size allocates nothing.
int CGeomAccSpoolFacePicture::openPixels(IGeomFiler* pFiler)
{
    int w = 0, h = 0;
    if (!pFiler->get(&w) || !pFiler->get(&h)) return 0;
    if (w < 0 || w > kMaxPixelSide || h < 0 || h > kMaxPixelSide) return 0;
    // Computed in 64 bits, because 65535 x 65535 is 4294836225, more than a 32-bit int can hold.
    const __int64 nCount = static_cast<__int64>(w) * h;
    std::vector<unsigned long> aPixels;
    for (__int64 i = 0; i < nCount; ++i) {
        int nPixel = 0;
        if (!pFiler->get(&nPixel)) return 0;
        // The step through unsigned int stops a negative int from filling the upper bits where
        // unsigned long is wider than 32 bits.
        aPixels.push_back(static_cast<unsigned int>(nPixel));
    }
    // A size such as 0 x 5 has no pixels, and null is passed for them.
    m_pImage->setImage(static_cast<unsigned short>(w), static_cast<unsigned short>(h),
                       aPixels.empty() ? nullptr : aPixels.data());
    return 1;
}

int CGeomAccSpoolFacePicture::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_pImage->clear();
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!CGeomAccSpoolFace::Open(pFiler)) return 0;
    // Version 0 holds neither byte, so the face keeps the values it had.
    if (cVersion >= 1 && (!getByte(pFiler, m_nOrient) || !getByte(pFiler, m_bReverse))) return 0;
    if (cVersion < kVersion) return openPixels(pFiler);
    return m_pImage->Open(pFiler);
}

int CGeomAccSpoolFacePicture::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && CGeomAccSpoolFace::Save(pFiler) &&
                   pFiler->set(static_cast<char>(m_nOrient)) && pFiler->set(static_cast<char>(m_bReverse)) &&
                   m_pImage->Save(pFiler)
               ? 1
               : 0;
}
