// Spool-sheet faces: the face record of both versions, the three kinds' copies and their records
// of every version, and the old picture records with damaged sizes.

#include <gtest/gtest.h>

#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// The qualified call saves just the CGeomAccCrossObj part, even when obj is of a derived class.
// The tokens go to f after a successful save; on a failure ASSERT_TRUE leaves this helper with f
// unchanged, while the calling test runs on.
void putRecord(CMemoryFiler& f, const CGeomAccCrossObj& obj)
{
    CMemoryFiler rec;
    ASSERT_TRUE(obj.CGeomAccCrossObj::Save(&rec));
    for (int i = 0; i < rec.tokenCount(); ++i) f.put(rec.token(i));
}

// The sides are filed as top, bottom, left, right, while RECT lists left, top, right, bottom. The
// border byte is added for version 1 alone, so for another version the border argument has no
// effect.
void putFace(CMemoryFiler& f, int version, int top, int bottom, int left, int right, int border = 0)
{
    f.put(FilerTok::Char(version));
    for (int v : {top, bottom, left, right}) f.put(FilerTok::Short(v));
    if (version == 1) f.put(FilerTok::Char(border));
}

// Files the count and then n guids whose first field is the index, so no two in a list are equal.
void putGuids(CMemoryFiler& f, int n)
{
    f.put(FilerTok::Int(n));
    for (int i = 0; i < n; ++i)
        f.putGuid(_GUID{static_cast<uint32_t>(i), 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}});
}

// The one connection pipe tells a spool object from one read out of a cut object record, whose
// pipe list comes back empty.
CGeomAccSpoolObj spoolItem(__int64 id)
{
    CGeomAccSpoolObj obj;
    obj.m_id = id;
    obj.m_nState = 2;
    obj.m_aConnPipe.append(CGeomConnPipe());
    return obj;
}

// Pixels count up from 1, so none equals a zeroed buffer and the last one equals w * h: a 2 x 3
// picture ends with 6 at index 5. The buffer dies on return, so the tests rely on setImage having
// taken the pixels over.
CGeomImage picture(unsigned short w, unsigned short h)
{
    CGeomImage img;
    // The cast comes before the product because two unsigned shorts are multiplied as int, which
    // 65535 * 65535 would overflow.
    std::vector<unsigned long> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned long>(i + 1);
    img.setImage(w, h, px.data());
    return img;
}

// Values differ from those of a new face, so a field that a copy or a record drops shows up. The
// picture is assigned through the pointer: the face keeps the image object it was built with.
CGeomAccSpoolFacePicture filledPicture()
{
    CGeomAccSpoolFacePicture face;
    face.m_rcCell = RECT{1, 2, 3, 4};
    face.m_bBorder = 1;
    face.m_nOrient = 2;
    face.m_bReverse = 1;
    *face.m_pImage = picture(2, 3);
    return face;
}

// The two items have different ids to show a change of order, and the scale 0.25 is not the
// default 1.0.
CGeomAccSpoolFaceImage filledImage()
{
    CGeomAccSpoolFaceImage face;
    face.m_rcCell = RECT{0, 0, 10, 8};
    face.m_aObj.append(spoolItem(41));
    face.m_aObj.append(spoolItem(42));
    face.m_vView = CGeomVector3d(0, 0, 1);
    face.m_vUp = CGeomVector3d(0, 1, 0);
    face.m_ptBase = CGeomPoint3d(5, 6, 7);
    face.m_fScale = 0.25;
    return face;
}

// The left side is negative so that a round trip also proves that the sides are filed with their
// sign.
CGeomAccSpoolFaceReport filledReport()
{
    CGeomAccSpoolFaceReport face;
    face.m_rcCell = RECT{-2, 0, 4, 3};
    face.m_head.m_fUnit = 2.0;
    face.m_head.m_aColWidth.append(7);
    face.m_page.m_aRowHeight.append(3);
    face.m_page.m_vOffset = CGeomVector3d(1, 1, 0);
    return face;
}

// The index is flat over the whole picture and is not checked, so it must be below width * height.
unsigned long pixel(const CGeomImage& img, int i)
{
    return img.m_pPixels[i];
}

}  // namespace

TEST(GeomAccSpoolFace, KindsAndDefaults)
{
    const CGeomAccSpoolFaceReport report;
    const CGeomAccSpoolFaceImage image;
    const CGeomAccSpoolFacePicture pic;
    EXPECT_EQ(kSketchFaceReport, report.getType());
    EXPECT_EQ(kSketchFaceImage, image.getType());
    EXPECT_EQ(kSketchFacePicture, pic.getType());
    EXPECT_EQ(1.0, image.m_fScale);
    // A new picture face already owns an image object, which is empty; the tests use m_pImage
    // without a null check because of this.
    ASSERT_NE(nullptr, pic.m_pImage);
    EXPECT_TRUE(pic.m_pImage->isEmpty());

    CMemoryFiler f;
    // The qualified call writes the common face record by itself: version, four shorts and the
    // border byte, without the fields of the report that would follow.
    ASSERT_EQ(1, report.CGeomAccSpoolFace::Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::Short(0), FilerTok::Short(0), FilerTok::Short(0),
                           FilerTok::Short(0), FilerTok::Char(0)}));
}

TEST(GeomAccSpoolFace, FaceRecordOrderAndVersionZero)
{
    CGeomAccSpoolFaceReport face;
    face.m_rcCell = RECT{3, 4, 5, 6};  // left, top, right, bottom
    face.m_bBorder = 1;
    CMemoryFiler f;
    ASSERT_EQ(1, face.CGeomAccSpoolFace::Save(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::Short(4), FilerTok::Short(6), FilerTok::Short(3),
                           FilerTok::Short(5), FilerTok::Char(1)}));

    CMemoryFiler old;
    putFace(old, 0, -1, 2, 7, 9);
    CGeomAccSpoolFaceReport back;
    // Set to 1 beforehand, since 0 could not show whether Open left the border alone or reset it.
    back.m_bBorder = 1;
    ASSERT_EQ(1, back.CGeomAccSpoolFace::Open(&old));
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(1, back.m_bBorder);  // version 0 has no border byte
    EXPECT_EQ(-1, back.m_rcCell.top);
    EXPECT_EQ(2, back.m_rcCell.bottom);
    EXPECT_EQ(7, back.m_rcCell.left);
    EXPECT_EQ(9, back.m_rcCell.right);

    // A side that a short cannot hold is not written.
    face.m_rcCell.right = 40000;
    // The limit of a short is 32767. No token at all may come out, not even the version byte, so
    // the sides have to be checked before the first write.
    CMemoryFiler big;
    EXPECT_EQ(0, face.CGeomAccSpoolFace::Save(&big));
    EXPECT_EQ(0, big.tokenCount());

    CMemoryFiler v2;
    putFace(v2, 2, 0, 0, 0, 0, 0);
    EXPECT_EQ(0, back.CGeomAccSpoolFace::Open(&v2));
}

// Three records lie back to back in one filer, so an Open that takes one token too many or too few
// spoils the next record. The kinds must be read in the order they were saved, and atEnd proves
// that the last one was used up as well.
TEST(GeomAccSpoolFace, EveryKindRoundTrips)
{
    CMemoryFiler f;
    ASSERT_EQ(1, filledReport().Save(&f));
    ASSERT_EQ(1, filledImage().Save(&f));
    ASSERT_EQ(1, filledPicture().Save(&f));
    f.rewind();

    CGeomAccSpoolFaceReport report;
    CGeomAccSpoolFaceImage image;
    CGeomAccSpoolFacePicture pic;
    ASSERT_EQ(1, report.Open(&f));
    ASSERT_EQ(1, image.Open(&f));
    ASSERT_EQ(1, pic.Open(&f));
    EXPECT_TRUE(f.atEnd());

    EXPECT_EQ(-2, report.m_rcCell.left);
    EXPECT_EQ(2.0, report.m_head.m_fUnit);
    ASSERT_EQ(1, report.m_page.m_aRowHeight.length());
    EXPECT_EQ(CGeomVector3d(1, 1, 0), report.m_page.m_vOffset);

    ASSERT_EQ(2, image.m_aObj.length());
    EXPECT_EQ(42, image.m_aObj[1].m_id.get());
    EXPECT_EQ(1, image.m_aObj[1].m_aConnPipe.length());
    EXPECT_EQ(CGeomPoint3d(5, 6, 7), image.m_ptBase);
    EXPECT_EQ(CGeomVector3d(0, 1, 0), image.m_vUp);
    EXPECT_EQ(0.25, image.m_fScale);

    EXPECT_EQ(2, pic.m_nOrient);
    EXPECT_EQ(1, pic.m_bReverse);
    EXPECT_EQ(1, pic.m_bBorder);
    EXPECT_EQ(2, pic.m_pImage->m_nPixelWidth);
    EXPECT_EQ(3, pic.m_pImage->m_nPixelHeight);
    EXPECT_EQ(6u, pixel(*pic.m_pImage, 5));
}

// The old layouts differ in two places: the scale is filed from version 1 on, and two guid lists
// close the record up to version 2. Version 0 thus has guids and no scale, version 3 a scale and
// no guids. The guids must still be read, or atEnd fails.
TEST(GeomAccSpoolFace, OldImageFacesReadCutObjectsAndDropGuids)
{
    CGeomAccCrossObj cut;
    cut.m_id = 7;
    cut.m_nState = 2;
    for (int version : {0, 1, 2, 3}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        f.put(FilerTok::Char(version));
        putFace(f, 1, 0, 4, 0, 6, 1);
        f.put(FilerTok::Int(2));
        putRecord(f, cut);
        putRecord(f, cut);
        f.put(FilerTok::Vector3d(1, 0, 0)).put(FilerTok::Vector3d(0, 0, 1)).put(FilerTok::Point3d(2, 3, 4));
        if (version >= 1) f.put(FilerTok::Double(0.5));
        if (version <= 2) {
            putGuids(f, 2);
            putGuids(f, 1);
        }
        CGeomAccSpoolFaceImage face;
        // This item must be gone after Open: the list has to hold the two filed objects, not
        // three.
        face.m_aObj.append(spoolItem(99));
        ASSERT_EQ(1, face.Open(&f));
        EXPECT_TRUE(f.atEnd());
        ASSERT_EQ(2, face.m_aObj.length());
        EXPECT_EQ(7, face.m_aObj[0].m_id.get());
        EXPECT_EQ(0, face.m_aObj[0].m_aConnPipe.length());
        EXPECT_EQ(0, face.m_aObj[0].m_aConnDuct.length());
        EXPECT_EQ(CGeomPoint3d(2, 3, 4), face.m_ptBase);
        EXPECT_EQ(CGeomVector3d(0, 0, 1), face.m_vUp);
        // Version 0 files no scale, so the face keeps the 1.0 it was built with.
        EXPECT_EQ(version == 0 ? 1.0 : 0.5, face.m_fScale);
    }
    CMemoryFiler v5;
    v5.put(FilerTok::Char(5));
    putFace(v5, 1, 0, 0, 0, 0);
    CGeomAccSpoolFaceImage face;
    EXPECT_EQ(0, face.Open(&v5));
}

// Version 1 puts two more bytes, orientation 3 and the reverse flag, between the face record and
// the sizes. Both versions file width, height and then one int for a pixel, here 10 to 15 for 2 x
// 3.
TEST(GeomAccSpoolFace, OldPicturesReadIntPixels)
{
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        f.put(FilerTok::Char(version));
        putFace(f, 1, 0, 2, 0, 2);
        if (version == 1) f.put(FilerTok::Char(3)).put(FilerTok::Char(1));
        f.put(FilerTok::Int(2)).put(FilerTok::Int(3));
        for (int i = 0; i < 6; ++i) f.put(FilerTok::Int(10 + i));
        CGeomAccSpoolFacePicture face;
        ASSERT_EQ(1, face.Open(&f));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(2, face.m_pImage->m_nPixelWidth);
        EXPECT_EQ(3, face.m_pImage->m_nPixelHeight);
        EXPECT_EQ(10u, pixel(*face.m_pImage, 0));
        EXPECT_EQ(15u, pixel(*face.m_pImage, 5));
        EXPECT_EQ(version == 1 ? 3 : 0, face.m_nOrient);
    }
}

TEST(GeomAccSpoolFace, DamagedPictureSizesFailWithTheImageCleared)
{
    struct Case
    {
        int w, h, nPixels;
    };
    // The first four cases have a side outside 0 to 65535; 65536 cut to 16 bits would pass as 0.
    // In the fifth both sides fit, but their product is 4294836225 pixels, more than an int holds,
    // with three filed. The last is a plausible 2 x 3 picture that is one pixel short.
    for (const Case c : {Case{70000, 1, 4}, Case{-1, 2, 4}, Case{2, 65536, 4}, Case{2, -5, 0},
                         Case{65535, 65535, 3}, Case{2, 3, 5}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        CMemoryFiler f;
        f.put(FilerTok::Char(0));
        putFace(f, 1, 0, 1, 0, 1);
        f.put(FilerTok::Int(c.w)).put(FilerTok::Int(c.h));
        for (int i = 0; i < c.nPixels; ++i) f.put(FilerTok::Int(i));
        // Starting from a filled picture makes the checks below mean something, as the image of a
        // new face is empty anyway.
        CGeomAccSpoolFacePicture face = filledPicture();
        EXPECT_EQ(0, face.Open(&f));
        EXPECT_TRUE(face.m_pImage->isEmpty());
        EXPECT_EQ(0, face.m_pImage->m_nPixelWidth);
    }
}

TEST(GeomAccSpoolFace, PictureCopiesAndSelfAssignment)
{
    CGeomAccSpoolFacePicture face = filledPicture();
    const CGeomAccSpoolFacePicture copy(face);
    ASSERT_NE(face.m_pImage, copy.m_pImage);
    // Clearing the source after the copy shows that the copy holds its own pixels and not just its
    // own image object.
    face.m_pImage->clear();
    EXPECT_EQ(2, copy.m_pImage->m_nPixelWidth);

    CGeomAccSpoolFacePicture self = filledPicture();
    CGeomAccSpoolFacePicture& same = self;
    // An assignment that dropped the target's picture before reading the source would lose the
    // pixels here, because both are the same object.
    self = same;
    ASSERT_NE(nullptr, self.m_pImage);
    EXPECT_EQ(3, self.m_pImage->m_nPixelHeight);
    EXPECT_EQ(6u, pixel(*self.m_pImage, 5));
    EXPECT_EQ(2, self.m_nOrient);

    // A source without a picture gives an empty one, never none.
    CGeomAccSpoolFacePicture bare;
    delete bare.m_pImage;
    bare.m_pImage = nullptr;
    CGeomAccSpoolFacePicture target = filledPicture();
    target = bare;
    ASSERT_NE(nullptr, target.m_pImage);
    EXPECT_TRUE(target.m_pImage->isEmpty());
    // Gives bare an image of its own again, the state in which a face is built, before it goes out
    // of scope.
    bare.m_pImage = new CGeomImage();
}

TEST(GeomAccSpoolFace, ImageAndReportCopiesAreDeep)
{
    CGeomAccSpoolFaceImage image = filledImage();
    const CGeomAccSpoolFaceImage imageCopy(image);
    // The source is changed after the copy was made, so a shared list would show the new id 1 in
    // place of 41.
    image.m_aObj[0].m_id = 1;
    EXPECT_EQ(41, imageCopy.m_aObj[0].m_id.get());
    EXPECT_EQ(0.25, imageCopy.m_fScale);
    CGeomAccSpoolFaceReport report = filledReport();
    const CGeomAccSpoolFaceReport reportCopy(report);
    report.m_head.m_aColWidth[0] = 1;
    EXPECT_EQ(7, reportCopy.m_head.m_aColWidth[0]);
    EXPECT_EQ(-2, reportCopy.m_rcCell.left);
}

// Filled faces are used so that list items and pixels are part of the records too; empty ones
// would leave those calls out.
TEST(GeomAccSpoolFace, EveryFilerCallCanFail)
{
    expectEveryFilerCallFailure(filledReport());
    expectEveryFilerCallFailure(filledImage());
    expectEveryFilerCallFailure(filledPicture());
}
