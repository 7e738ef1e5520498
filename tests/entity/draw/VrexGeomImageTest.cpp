// The image adapter: pixel conversion, the centred image and frame in both passes, and the image
// an entity draws first.

#include <vector>

#include "EntityFixture.h"
#include "GeomEntity.h"
#include "GeomImage.h"
#include "GeomMeasure.h"
#include "VrexEntity.h"
#include "VrexGeomImage.h"
#include "host/gi.h"

namespace {

class VrexGeomImageTest : public CEntityFixture
{};

// R rows of C pixels, centred at the origin, w x h drawing units.
CGeomImage Image(unsigned short nRows, unsigned short nColumns, std::vector<unsigned long> aPixels, double w,
                 double h, const CGeomPoint3d& origin = CGeomPoint3d(10, 20, 0))
{
    CGeomImage image;
    image.m_ptOrigin = origin;
    image.m_fWidth = w;
    image.m_fHeight = h;
    image.setImage(nRows, nColumns, aPixels.data());
    return image;
}

const HostGiPrimitive* Find(const HostGiRecording& rec, HostGiPrimitive::Kind kind)
{
    for (const HostGiPrimitive& p : rec.primitives())
        if (p.kind == kind) return &p;
    return nullptr;
}

TEST_F(VrexGeomImageTest, PixelsAreBgrWithOnlyWhiteTransparentAndTheRowsFlipped)
{
    // Row 0: white, white with a top-byte bit; row 1: 0xFFFFFE, a colour.
    const CGeomImage image = Image(2, 2, {0xFFFFFF, 0x01FFFFFF, 0xFFFFFE, 0x00332211}, 2, 2);
    HostWorldDraw wd;
    EXPECT_EQ(1, CVrexGeomImage(&image).worldDraw(&wd));
    const HostGiPrimitive* p = Find(wd.recording(), HostGiPrimitive::kImage);
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(4u, p->pixels.size());
    EXPECT_EQ(1, p->transparency);
    // The host's first row is the stored row 1.
    EXPECT_EQ(AcGiPixelBGRA32(0xFF, 0xFF, 0xFE, 255), p->pixels[0]);
    EXPECT_EQ(AcGiPixelBGRA32(0x33, 0x22, 0x11, 255), p->pixels[1]);
    EXPECT_EQ(AcGiPixelBGRA32(0xFF, 0xFF, 0xFF, 0), p->pixels[2]);
    EXPECT_EQ(AcGiPixelBGRA32(0xFF, 0xFF, 0xFF, 255), p->pixels[3]);
}

TEST_F(VrexGeomImageTest, AnImageThatIsNotSquareKeepsEveryPixelInItsRow)
{
    // Two stored rows of three pixels: three pixels per host row, two host rows.
    const CGeomImage image = Image(2, 3, {1, 2, 3, 4, 5, 6}, 3, 2);
    HostWorldDraw wd;
    CVrexGeomImage(&image).worldDraw(&wd);
    const HostGiPrimitive* p = Find(wd.recording(), HostGiPrimitive::kImage);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3u, p->imageWidth);
    EXPECT_EQ(2u, p->imageHeight);
    const int expected[] = {4, 5, 6, 1, 2, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], p->pixels[i].red()) << i;
}

TEST_F(VrexGeomImageTest, TheImageAndFrameStayCentredInAnyLengthUnit)
{
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    ASSERT_DOUBLE_EQ(25.4, CGeomMeasure::ScaleLength());
    const CGeomImage image = Image(1, 1, {0}, 4, 2);
    HostWorldDraw wd;
    CVrexGeomImage(&image).worldDraw(&wd);
    CGeomMeasure::PopLength();
    const HostGiPrimitive* p = Find(wd.recording(), HostGiPrimitive::kImage);
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->u.isEqualTo(AcGeVector3d(101.6, 0, 0)));
    EXPECT_TRUE(p->v.isEqualTo(AcGeVector3d(0, 50.8, 0)));
    // The corner is half the scaled sides off the origin, not half the stored ones.
    EXPECT_TRUE(p->points[0].isEqualTo(AcGePoint3d(10 - 50.8, 20 - 25.4, 0)));
    const HostGiPrimitive* frame = Find(wd.recording(), HostGiPrimitive::kPolyline);
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(5u, frame->points.size());
    EXPECT_TRUE(frame->points[2].isEqualTo(AcGePoint3d(10 + 50.8, 20 + 25.4, 0)));
    EXPECT_TRUE(frame->points[4].isEqualTo(frame->points[0]));
}

TEST_F(VrexGeomImageTest, TheViewportImageFacesTheViewer)
{
    const CGeomImage image = Image(1, 1, {0}, 4, 2, CGeomPoint3d(0, 0, 0));
    HostViewportDraw vd;
    vd.hostViewport().setCamera(AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
    CVrexGeomImage(&image).viewportDraw(&vd);
    const HostGiPrimitive* p = Find(vd.recording(), HostGiPrimitive::kImage);
    ASSERT_NE(nullptr, p);
    // Looking along -X with Z up: right is +Y.
    EXPECT_TRUE(p->u.isEqualTo(AcGeVector3d(0, 4, 0)));
    EXPECT_TRUE(p->v.isEqualTo(AcGeVector3d(0, 0, 2)));
    EXPECT_TRUE(p->points[0].isEqualTo(AcGePoint3d(0, -2, -1)));
}

TEST_F(VrexGeomImageTest, NothingIsDrawnWithoutSizePixelsOrContext)
{
    const CGeomImage flat = Image(1, 1, {0}, 0, 2);
    const CGeomImage empty = Image(0, 0, {}, 4, 2);
    HostWorldDraw wd;
    EXPECT_EQ(1, CVrexGeomImage(&flat).worldDraw(&wd));
    EXPECT_EQ(1, CVrexGeomImage(&empty).worldDraw(&wd));
    EXPECT_EQ(1, CVrexGeomImage(nullptr).worldDraw(&wd));
    EXPECT_EQ(1, CVrexGeomImage(&flat).worldDraw(nullptr));
    EXPECT_TRUE(wd.recording().primitives().empty());
    EXPECT_EQ(1, CVrexGeomImage(&empty).IsEmpty());
    EXPECT_EQ(0, CVrexGeomImage(&flat).IsEmpty());
}

TEST_F(VrexGeomImageTest, AnEntityOfTheImageDrawTypeDrawsItsImage)
{
    CVrexEntity entity;
    CGeomEntity* pGeometry = entity.setGeometry();
    const CGeomImage image = Image(1, 1, {0}, 4, 2);
    pGeometry->setImage(&image);
    pGeometry->m_nDrawType = 3;
    HostWorldDraw wd;
    HostViewportDraw vd;
    hostRegenEntity(&entity, wd, vd);
    EXPECT_EQ(1,
              wd.recording().count(HostGiPrimitive::kImage) + vd.recording().count(HostGiPrimitive::kImage));
}

}  // namespace
