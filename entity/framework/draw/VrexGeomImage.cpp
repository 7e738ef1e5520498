/*
 * Turns the stored pixels into a host BGRA buffer and hands it to the host with a closed frame on
 * its border. Both passes end in draw and differ in the two unit directions they give it: the
 * world X and Y axes, or the camera's right and up. The buffer is built anew for each drawing and
 * freed before the frame is drawn.
 */
#include "VrexGeomImage.h"

#include <cmath>
#include <memory>
#include <new>

#include "GeomConst.h"
#include "GeomImage.h"
#include "GeomMeasure.h"
#include "VrexGeomMap.h"
#include "host/gi.h"

namespace {

const double kNoSize = GeomConst::kFixedEps;
const DWORD kTransparent = 0xFFFFFF;

}  // namespace

CVrexGeomImage::CVrexGeomImage(const CGeomImage* pImage) : m_pImage(pImage) {}
CVrexGeomImage::~CVrexGeomImage() {}

int CVrexGeomImage::IsEmpty() const
{
    return m_pImage == nullptr || m_pImage->m_pPixels == nullptr || m_pImage->m_nPixelWidth == 0 ||
                   m_pImage->m_nPixelHeight == 0
               ? 1
               : 0;
}

AcGiPixelBGRA32* CVrexGeomImage::getPixel() const
{
    if (IsEmpty()) return nullptr;
    // R stored rows of C pixels each.
    const size_t nRows = m_pImage->m_nPixelWidth;
    const size_t nColumns = m_pImage->m_nPixelHeight;
    // An allocation that fails gives null like an empty image, and draw then leaves out picture
    // and frame alike.
    AcGiPixelBGRA32* pPixels = new (std::nothrow) AcGiPixelBGRA32[nRows * nColumns];
    if (pPixels == nullptr) return nullptr;
    for (size_t i = 0; i < nRows; ++i) {
        for (size_t j = 0; j < nColumns; ++j) {
            const DWORD v = m_pImage->m_pPixels[i * nColumns + j];
            // The last stored row goes first: with 3 rows of 4, stored index 1 lands at 2 * 4 + 1
            // = 9. The low byte is red, so 0x0000FF becomes opaque red. The transparency test
            // compares all 32 bits: 0xFFFFFF gets alpha 0, white with a non-zero top byte stays
            // opaque.
            pPixels[(nRows - 1 - i) * nColumns + j].setBGRA(
                Adesk::UInt8((v >> 16) & 0xFF), Adesk::UInt8((v >> 8) & 0xFF), Adesk::UInt8(v & 0xFF),
                v == kTransparent ? 0 : 255);
        }
    }
    return pPixels;
}

// Needs an image, since the sizes are read before getPixel tests for one; both passes check the
// pointer first.
void CVrexGeomImage::draw(AcGiGeometry& geometry, const AcGeVector3d& x, const AcGeVector3d& y) const
{
    const double a = CGeomMeasure::ScaleLength() * m_pImage->m_fWidth;
    const double b = CGeomMeasure::ScaleLength() * m_pImage->m_fHeight;
    if (std::fabs(a) < kNoSize || std::fabs(b) < kNoSize) return;
    std::unique_ptr<AcGiPixelBGRA32[]> pPixels(getPixel());
    if (!pPixels) return;

    // The buffer holds R rows of C pixels: C pixels along u, R rows up v.
    const AcGiImageBGRA32 image(m_pImage->m_nPixelHeight, m_pImage->m_nPixelWidth, pPixels.get());
    const AcGeVector3d u = x * a;
    const AcGeVector3d v = y * b;
    // Centred with the scaled sides, so the picture stays on its origin in any unit.
    const AcGePoint3d corner = CVrexGeomMap::point(m_pImage->m_ptOrigin) - u * 0.5 - v * 0.5;
    geometry.image(image, corner, u, v, AcGiGeometry::kTransparency1Bit);
    pPixels.reset();

    // The first corner is repeated because a polyline does not close itself.
    const AcGePoint3d aFrame[5] = {corner, corner + u, corner + u + v, corner + v, corner};
    geometry.polyline(5, aFrame, nullptr, -1);
}

int CVrexGeomImage::worldDraw(AcGiWorldDraw* pDraw)
{
    if (m_pImage == nullptr || pDraw == nullptr) return 1;
    draw(*pDraw->rawGeometry(), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));
    return 1;
}

void CVrexGeomImage::viewportDraw(AcGiViewportDraw* pDraw)
{
    if (m_pImage == nullptr || pDraw == nullptr) return;
    AcGePoint3d ptCamera;
    AcGePoint3d ptTarget;
    AcGeVector3d vUp;
    pDraw->viewport().getCameraLocation(ptCamera);
    pDraw->viewport().getCameraTarget(ptTarget);
    pDraw->viewport().getCameraUpVector(vUp);
    // d points from the target to the viewer, so up x d is the viewer's right: with the camera on
    // +Z and up along +Y, Y x Z = X.
    const AcGeVector3d d = (ptCamera - ptTarget).normal();
    const AcGeVector3d up = vUp.normal();
    draw(*pDraw->rawGeometry(), up.crossProduct(d), up);
}
