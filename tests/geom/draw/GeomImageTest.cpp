/*
 * Exercises the image and point classes: who owns the pixel buffers, what Save writes to an
 * in-memory filer and what Open accepts from it. Images are filled through setImage and read back,
 * while hand-built token streams supply older record versions and damaged records. A filer that
 * has just been written must be rewound before Open can read it. Further checks run the same
 * records through helpers that make filer calls fail, and expect Open or Save to report it.
 */
#include "GeomImage.h"
#include "GeomPoint.h"

#include "MemoryFiler.h"
#include "RecordFailures.h"

#include "GeomTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes the low 32 bits of each pixel, lowest byte first, so 0x00112233 becomes 33 22 11 00. Four
// bytes per pixel keep the block the same even where unsigned long is 8 bytes wide.
std::vector<unsigned char> pixelBytes(const std::vector<unsigned long>& pixels)
{
    std::vector<unsigned char> bytes;
    for (unsigned long v : pixels)
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
    return bytes;
}

// A record of version 1 or 2 with the frame (0,0,0), X, Z, 2 x 1 pixels and a 4 x 2 picture.
void putRecord(CMemoryFiler& f, int version, const std::vector<unsigned char>& block, int pw = 2, int ph = 1)
{
    f.put(FilerTok::Char(version));
    // This 2 opens the nested frame and is independent of the record version before it.
    f.put(FilerTok::Char(2)).put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Vector3d(1, 0, 0));
    f.put(FilerTok::Vector3d(0, 0, 1));
    f.put(FilerTok::Short(pw)).put(FilerTok::Short(ph));
    // data() of an empty vector may be any pointer, so an empty block is passed as null with
    // length 0.
    f.putBlock(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()));
    f.put(FilerTok::Double(4)).put(FilerTok::Double(2));
}

}  // namespace

TEST(GeomImage, SetGetAndEmptiness)
{
    CGeomImage img;
    EXPECT_TRUE(img.isEmpty());
    EXPECT_TRUE(CGeomImage::isEmpty(nullptr));
    unsigned short w = 9, h = 9;
    // A non-null start value that is never dereferenced; without it the nullptr check could not
    // show that getImage wrote to p.
    unsigned long* p = reinterpret_cast<unsigned long*>(&w);
    img.getImage(w, h, &p);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    EXPECT_EQ(nullptr, p);

    unsigned long pixels[6] = {1, 2, 3, 0xFFFFFF, 5, 0xFF000000ul};
    img.setImage(3, 2, pixels);
    pixels[0] = 99;  // the image keeps its own copy
    EXPECT_FALSE(img.isEmpty());
    EXPECT_FALSE(CGeomImage::isEmpty(&img));
    // getImage allocates the array and the caller owns it, hence the delete[] before p is reused.
    img.getImage(w, h, &p);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3, w);
    EXPECT_EQ(2, h);
    EXPECT_EQ(1ul, p[0]);
    EXPECT_EQ(0xFF000000ul, p[5]);
    // Handing the copy back replaces the pixels by themselves.
    img.setImage(w, h, p);
    delete[] p;
    // The array given to setImage is gone by now, so a correct pixel shows that the image copied
    // it instead of keeping the pointer.
    img.getImage(w, h, &p);
    EXPECT_EQ(0xFFFFFFul, p[3]);
    delete[] p;

    // A block but a pixel size of 0 is empty.
    img.m_nPixelWidth = 0;
    EXPECT_TRUE(img.isEmpty());
    img.clear();
    EXPECT_EQ(nullptr, img.m_pPixels);
    EXPECT_EQ(0.0, img.m_fWidth);
}

TEST(GeomImage, CopiesOwnTheirPixels)
{
    CGeomImage a(CGeomAxis(CGeomPoint3d(1, 2, 3)));
    unsigned long pixels[2] = {7, 8};
    a.setImage(2, 1, pixels);
    a.m_fWidth = 4;
    CGeomImage b(a);
    ASSERT_NE(a.m_pPixels, b.m_pPixels);
    EXPECT_EQ(8u, b.m_pPixels[1]);
    EXPECT_EQ(4.0, b.m_fWidth);

    CGeomImage c;
    c = a;
    EXPECT_NE(a.m_pPixels, c.m_pPixels);
    expectNear(CGeomPoint3d(1, 2, 3), c.m_ptOrigin);
    // Self-assignment: releasing the target's pixels before copying would destroy the source too.
    CGeomImage& alias = c;
    c = alias;
    EXPECT_EQ(7u, c.m_pPixels[0]);

    // Assigning a frame leaves the picture.
    c = CGeomAxis(CGeomPoint3d(5, 5, 5));
    expectNear(CGeomPoint3d(5, 5, 5), c.m_ptOrigin);
    EXPECT_EQ(7u, c.m_pPixels[0]);
    // c still holds pixels here, and assigning an image without any must bring the pointer back to
    // null.
    CGeomImage empty;
    c = empty;
    EXPECT_EQ(nullptr, c.m_pPixels);
}

TEST(GeomImage, RoundTripOfVersionTwo)
{
    CGeomImage a(CGeomAxis(CGeomPoint3d(1, 2, 3)));
    unsigned long pixels[2] = {0x00112233, 0xFFFFFF};
    a.setImage(2, 1, pixels);
    a.m_fWidth = 4;
    a.m_fHeight = 2;
    CMemoryFiler f;
    ASSERT_EQ(1, a.Save(&f));
    // Spells out the record order: version, frame, pixel sizes, pixel block, picture size. Two
    // pixels of 4 bytes make the 8-byte block.
    CMemoryFiler expected;
    expected.put(FilerTok::Char(2)).put(FilerTok::Char(2)).put(FilerTok::Point3d(1, 2, 3));
    expected.put(FilerTok::Vector3d(1, 0, 0)).put(FilerTok::Vector3d(0, 0, 1));
    expected.put(FilerTok::Short(2)).put(FilerTok::Short(1));
    const std::vector<unsigned char> bytes = pixelBytes({0x00112233, 0xFFFFFF});
    expected.putBlock(bytes.data(), 8).put(FilerTok::Double(4)).put(FilerTok::Double(2));
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    CGeomImage b;
    ASSERT_EQ(1, b.Open(&f));
    // Every token must be consumed, or data stored after the image would be read from the wrong
    // position.
    EXPECT_TRUE(f.atEnd());
    expectNear(CGeomPoint3d(1, 2, 3), b.m_ptOrigin);  // version 2: the centre as stored
    ASSERT_EQ(2, b.m_nPixelWidth);
    EXPECT_EQ(0x00112233u, b.m_pPixels[0]);
    EXPECT_EQ(0xFFFFFFu, b.m_pPixels[1]);
}

TEST(GeomImage, OlderVersionsMoveTheOriginToTheCentre)
{
    CMemoryFiler v1;
    putRecord(v1, 1, pixelBytes({5, 6}));
    CGeomImage img;
    // The stored origin is a corner. Open adds half the picture size along X and Y = Z x X: (0, 0,
    // 0) + 4/2 * X + 2/2 * Y = (2, 1, 0).
    ASSERT_EQ(1, img.Open(&v1));
    expectNear(CGeomPoint3d(2, 1, 0), img.m_ptOrigin);
    EXPECT_EQ(6u, img.m_pPixels[1]);

    CMemoryFiler v0;
    v0.put(FilerTok::Char(0));
    v0.put(FilerTok::Char(2)).put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Vector3d(0, 1, 0));
    v0.put(FilerTok::Vector3d(0, 0, 1));
    // Version 0 files one int per pixel instead of a block, so 2 x 1 pixels need two ints. The -1
    // comes back as 0xFFFFFFFF.
    v0.put(FilerTok::Short(2)).put(FilerTok::Short(1)).put(FilerTok::Int(5)).put(FilerTok::Int(-1));
    v0.put(FilerTok::Double(4)).put(FilerTok::Double(2));
    // The half-size shift follows the turned frame: 2 along world Y and 1 along world -X.
    ASSERT_EQ(1, img.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    // X along world Y, so Y = Z x X runs along world -X.
    expectNear(CGeomPoint3d(-1, 2, 0), img.m_ptOrigin);
    EXPECT_EQ(0xFFFFFFFFu, img.m_pPixels[1]);

    CMemoryFiler v9;
    v9.put(FilerTok::Char(9));
    EXPECT_EQ(0, img.Open(&v9));
    EXPECT_TRUE(img.isEmpty());  // the picture went with the version byte
}

TEST(GeomImage, PixelBlockMustMatchTheSizes)
{
    // The block must hold exactly width x height x 4 bytes: 2 x 1 needs 8, so 4 and 12 fail. A
    // size of 0 with no bytes is a valid record, even for 3 x 0, while -1 x -1 with 8 bytes is
    // refused.
    const struct
    {
        int pw, ph;
        size_t bytes;
        int ok;
    } cases[] = {
        {2, 1, 8, 1}, {2, 1, 4, 0}, {2, 1, 12, 0}, {0, 0, 0, 1}, {3, 0, 0, 1}, {-1, -1, 8, 0},
    };
    for (const auto& c : cases) {
        CMemoryFiler f;
        putRecord(f, 2, std::vector<unsigned char>(c.bytes, 0xAB), c.pw, c.ph);
        CGeomImage img;
        unsigned long old[1] = {1};
        // Open starts on an image that already has a picture, so a refused record shows whether
        // the old pixels and sizes are dropped as well.
        img.setImage(1, 1, old);
        EXPECT_EQ(c.ok, img.Open(&f)) << c.pw << "x" << c.ph << " " << c.bytes;
        if (!c.ok) {
            EXPECT_TRUE(img.isEmpty());
            EXPECT_EQ(0, img.m_nPixelWidth);
            EXPECT_EQ(nullptr, img.m_pPixels);
        }
    }
}

TEST(GeomImage, FailuresStopAndLeaveTheOriginUnmoved)
{
    CMemoryFiler f;
    putRecord(f, 1, pixelBytes({5, 6}));
    // A version-0 record whose pixel ints run out: no block sized from the record.
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0)).put(FilerTok::Char(2)).put(FilerTok::Point3d(0, 0, 0));
    v0.put(FilerTok::Vector3d(1, 0, 0)).put(FilerTok::Vector3d(0, 0, 1));
    v0.put(FilerTok::Short(-1)).put(FilerTok::Short(-1)).put(FilerTok::Int(1));
    CGeomImage img;
    EXPECT_EQ(0, img.Open(&v0));
    EXPECT_TRUE(img.isEmpty());

    // Version 1 is the telling case, since a complete read would move the origin to (2, 1, 0). The
    // shift may happen only after the last value is read, so each failed read must leave (0, 0,
    // 0). The helper judges the returned result.
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomImage one;
        const int nOk = one.Open(&r);
        expectNear(CGeomPoint3d(0, 0, 0), one.m_ptOrigin);
        return nOk;
    });
    CGeomImage saved;
    unsigned long pixels[2] = {1, 2};
    saved.setImage(2, 1, pixels);
    expectEveryFilerCallFailure(saved);
}

TEST(GeomPoint, RecordsAndKeys)
{
    // The key is filed as one signed byte and read back as unsigned. 300 is filed as 300 - 256 =
    // 44 and stays 44; 200 is filed as -56 and returns as 256 - 56 = 200; -1 returns as 255. Only
    // keys from 0 to 255 survive the round trip.
    const struct
    {
        int key;
        int filed;
        int read;
    } cases[] = {{1, 1, 1}, {300, 44, 44}, {-1, -1, 255}, {200, -56, 200}};
    for (const auto& c : cases) {
        CGeomPoint p;
        p.m_ptPoint.set(1, 2, 3);
        p.m_nKey = c.key;
        CMemoryFiler f;
        ASSERT_EQ(1, p.Save(&f));
        EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::Point3d(1, 2, 3), FilerTok::Vector3d(1, 0, 0),
                               FilerTok::Char(c.filed)}));
        f.rewind();
        CGeomPoint q;
        ASSERT_EQ(1, q.Open(&f));
        EXPECT_EQ(c.read, q.m_nKey) << c.key;
    }

    CMemoryFiler v0;
    // A version 0 record ends after the direction and has no key byte, which leaves the key at 0.
    v0.put(FilerTok::Char(0)).put(FilerTok::Point3d(1, 2, 3)).put(FilerTok::Vector3d(0, 1, 0));
    CGeomPoint p;
    ASSERT_EQ(1, p.Open(&v0));
    EXPECT_EQ(0, p.m_nKey);
    expectNear(CGeomVector3d(0, 1, 0), p.m_vDirection);

    expectEveryFilerCallFailure(p);

    CMemoryFiler bad;
    bad.put(FilerTok::Char(2));
    // A refused version still resets the key, so a failed Open does not leave the point as it was.
    p.m_nKey = 5;
    EXPECT_EQ(0, p.Open(&bad));
    EXPECT_EQ(0, p.m_nKey);
}

TEST(GeomPoint, TransformKeepsTheDirectionUnnormalised)
{
    CGeomPoint p;
    p.m_ptPoint.set(1, 1, 1);
    CGeomMatrix3d m;
    // With x' = 3x + 1 the point (1, 1, 1) goes to (4, 1, 1). The direction takes the stretch but
    // not the shift and ends with length 3, so code that needs a unit vector must normalise it
    // after a transform.
    m(0, 0) = 3;  // stretch along X
    m(0, 3) = 1;
    p.transformBy(m);
    expectNear(CGeomPoint3d(4, 1, 1), p.m_ptPoint);
    expectNear(CGeomVector3d(3, 0, 0), p.m_vDirection);
}
