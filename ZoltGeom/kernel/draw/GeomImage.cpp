/*
 * Keeps a raster together with its frame, copies its pixels in and out, and files both. Each
 * object owns its own pixel array, which setImage, assignment, clear and Open replace or free.
 * Save writes version 2, with the pixels as one byte block; Open also takes version 0, which files
 * one int per pixel, and version 1, which differs from 2 in where the frame stands. The pixel
 * sizes and the array must change together, because the copy loops and Save take their length from
 * the sizes.
 */
#include "GeomImage.h"

#include <vector>

#include "GeomFiler.h"

namespace {

// Pixels travel as their little-endian bytes, as the record has always held them.
void putPixel(unsigned char* p, DWORD v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    p[2] = static_cast<unsigned char>((v >> 16) & 0xFF);
    p[3] = static_cast<unsigned char>((v >> 24) & 0xFF);
}

DWORD getPixel(const unsigned char* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

CGeomImage::CGeomImage()
    : m_fWidth(0.0), m_fHeight(0.0), m_nPixelWidth(0), m_nPixelHeight(0), m_pPixels(nullptr)
{}

CGeomImage::CGeomImage(const CGeomAxis& axis)
    : CGeomAxis(axis), m_fWidth(0.0), m_fHeight(0.0), m_nPixelWidth(0), m_nPixelHeight(0), m_pPixels(nullptr)
{}

CGeomImage::CGeomImage(const CGeomImage& other)
    : CGeomAxis(other),
      m_fWidth(other.m_fWidth),
      m_fHeight(other.m_fHeight),
      m_nPixelWidth(other.m_nPixelWidth),
      m_nPixelHeight(other.m_nPixelHeight),
      m_pPixels(nullptr)
{
    copyPixelsFrom(other);
}

CGeomImage& CGeomImage::operator=(const CGeomAxis& axis)
{
    CGeomAxis::operator=(axis);
    return *this;
}

CGeomImage& CGeomImage::operator=(const CGeomImage& other)
{
    // Without this test, assigning an image to itself would free the very pixels it is about to
    // copy.
    if (this == &other) return *this;
    CGeomAxis::operator=(other);
    m_fWidth = other.m_fWidth;
    m_fHeight = other.m_fHeight;
    m_nPixelWidth = other.m_nPixelWidth;
    m_nPixelHeight = other.m_nPixelHeight;
    // Has to come before the copy, which overwrites the pointer without freeing it and leaves it
    // as it is when the other image has no pixels.
    freePixels();
    copyPixelsFrom(other);
    return *this;
}

CGeomImage::~CGeomImage()
{
    freePixels();
}

void CGeomImage::freePixels()
{
    delete[] m_pPixels;
    m_pPixels = nullptr;
}

void CGeomImage::copyPixelsFrom(const CGeomImage& other)
{
    // The cast makes the product a size_t: as plain ints, 65535 x 65535 would overflow.
    const size_t n = static_cast<size_t>(other.m_nPixelWidth) * other.m_nPixelHeight;
    if (other.m_pPixels == nullptr || n == 0) return;
    m_pPixels = new DWORD[n];
    for (size_t i = 0; i < n; ++i) m_pPixels[i] = other.m_pPixels[i];
}

void CGeomImage::clear()
{
    freePixels();
    m_nPixelWidth = 0;
    m_nPixelHeight = 0;
    m_fWidth = 0.0;
    m_fHeight = 0.0;
}

bool CGeomImage::worldDraw(CGeomWorld*) const
{
    return true;
}

void CGeomImage::setImage(unsigned short w, unsigned short h, unsigned long* pPixels)
{
    // Copy before freeing: the caller may hand back what getImage gave it.
    const size_t n = static_cast<size_t>(w) * h;
    DWORD* pNew = nullptr;
    if (n > 0 && pPixels != nullptr) {
        pNew = new DWORD[n];
        for (size_t i = 0; i < n; ++i) pNew[i] = static_cast<DWORD>(pPixels[i]);
    }
    freePixels();
    // With a null source the sizes are still stored but the array stays null; isEmpty counts that
    // as empty and Save files it as 0 x 0.
    m_nPixelWidth = w;
    m_nPixelHeight = h;
    m_pPixels = pNew;
}

void CGeomImage::getImage(unsigned short& w, unsigned short& h, unsigned long** ppPixels) const
{
    w = m_nPixelWidth;
    h = m_nPixelHeight;
    // A caller that wants only the sizes may pass null here.
    if (ppPixels == nullptr) return;
    *ppPixels = nullptr;
    const size_t n = static_cast<size_t>(w) * h;
    if (n == 0 || m_pPixels == nullptr) return;
    *ppPixels = new unsigned long[n];
    for (size_t i = 0; i < n; ++i) (*ppPixels)[i] = m_pPixels[i];
}

bool CGeomImage::isEmpty() const
{
    return m_nPixelWidth == 0 || m_nPixelHeight == 0 || m_pPixels == nullptr;
}

bool CGeomImage::isEmpty(const CGeomImage* pImage)
{
    return pImage == nullptr || pImage->isEmpty();
}

int CGeomImage::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // From here on the old picture is gone: a failure before the new pixels are complete leaves
    // sizes of 0 and no array, though the frame may already have changed. If the version byte
    // itself cannot be read, the picture stays.
    freePixels();
    m_nPixelWidth = 0;
    m_nPixelHeight = 0;
    if (nVersion != 0 && nVersion != 1 && nVersion != 2) return 0;
    if (!CGeomAxis::Open(pFiler)) return 0;
    short w = 0, h = 0;
    if (!pFiler->get(&w) || !pFiler->get(&h)) return 0;
    // Sizes are filed as signed shorts, so the cast brings back those above 32767: 40000 is filed
    // as -25536 and becomes 40000 again.
    const unsigned short pw = static_cast<unsigned short>(w);
    const unsigned short ph = static_cast<unsigned short>(h);
    const size_t nPixels = static_cast<size_t>(pw) * ph;

    // The pixels become the image's only once all of them are read and match the sizes.
    DWORD* pPixels = nullptr;
    if (nVersion == 0) {
        // One int per pixel; the count comes from the record, so nothing is sized from it up front.
        std::vector<DWORD> values;
        for (size_t i = 0; i < nPixels; ++i) {
            int v = 0;
            if (!pFiler->get(&v)) return 0;
            values.push_back(static_cast<DWORD>(v));
        }
        if (nPixels > 0) {
            pPixels = new DWORD[nPixels];
            for (size_t i = 0; i < nPixels; ++i) pPixels[i] = values[i];
        }
    } else {
        unsigned char* pBlock = nullptr;
        int nBytes = 0;
        const int ok = pFiler->get(pBlock, nBytes);
        // A 3 x 2 picture needs exactly 24 bytes; with a shorter block the loop below would read
        // past its end. The sign is tested first because a negative count would turn into a huge
        // size_t.
        const bool matches = ok && nBytes >= 0 && static_cast<size_t>(nBytes) == nPixels * 4;
        if (matches && nPixels > 0) {
            pPixels = new DWORD[nPixels];
            for (size_t i = 0; i < nPixels; ++i) pPixels[i] = getPixel(pBlock + 4 * i);
        }
        // Freed ahead of the mismatch return, so that a rejected block does not leak.
        delete[] pBlock;
        if (!matches) return 0;
    }
    m_nPixelWidth = pw;
    m_nPixelHeight = ph;
    m_pPixels = pPixels;

    if (!pFiler->get(&m_fWidth) || !pFiler->get(&m_fHeight)) return 0;
    // Needs the extents just read. A 10 x 4 picture with its corner at (0, 0) and X along the
    // world's X gets its origin moved to (5, 2), the centre that the rest of the class expects.
    if (nVersion < 2) {
        // Older records placed the frame at the lower-left corner.
        m_ptOrigin += m_vXDir * (m_fWidth / 2.0) + vYDir() * (m_fHeight / 2.0);
    }
    return 1;
}

int CGeomImage::Save(IGeomFiler* pFiler) const
{
    // Sizes without pixels are written as an empty picture, so that the record reads back.
    const bool hasPixels = m_pPixels != nullptr;
    const size_t nPixels = hasPixels ? static_cast<size_t>(m_nPixelWidth) * m_nPixelHeight : 0;
    // A picture of 16384 x 32768 makes 2,147,483,648 bytes, one more than an int can hold. The
    // test comes before the first write, so a refused picture leaves nothing in the record.
    if (nPixels * 4 > 0x7FFFFFFF) return 0;  // the block's length is filed as an int
    const short w = static_cast<short>(hasPixels ? m_nPixelWidth : 0);
    const short h = static_cast<short>(hasPixels ? m_nPixelHeight : 0);
    std::vector<unsigned char> block(nPixels * 4);
    for (size_t i = 0; i < nPixels; ++i) putPixel(block.data() + 4 * i, m_pPixels[i]);

    const char nVersion = 2;
    if (!pFiler->set(nVersion) || !CGeomAxis::Save(pFiler) || !pFiler->set(w) || !pFiler->set(h)) return 0;
    if (!pFiler->set(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()))) return 0;
    return pFiler->set(m_fWidth) && pFiler->set(m_fHeight) ? 1 : 0;
}
