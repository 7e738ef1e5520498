// The spool sheet: owned faces through copies and clear, the nearest face, the image and world
// matrices of an image face, and the internal block.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "GeomEntReport.h"
#include "GeomEntSpool.h"
#include "GeomShell.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

template <class Face>
Face* face(int left, int top, int right, int bottom)
{
    Face* p = new Face();
    p->m_rcCell = RECT{left, top, right, bottom};
    return p;
}

// A sheet with a report, an image and a picture face, cell size 2.
CGeomEntSpool threeKinds()
{
    CGeomEntSpool sheet;
    sheet.m_fCell = 2.0;
    CGeomAccSpoolFaceReport* pReport = face<CGeomAccSpoolFaceReport>(0, 0, 4, 2);
    pReport->m_head.m_aColWidth.append(4);
    sheet.m_aFace.append(pReport);
    CGeomAccSpoolFaceImage* pImage = face<CGeomAccSpoolFaceImage>(4, 0, 10, 6);
    pImage->m_aObj.append(CGeomAccSpoolObj());
    pImage->m_aObj[0].m_id = 77;
    pImage->m_vView = CGeomVector3d(0, 0, 1);
    pImage->m_vUp = CGeomVector3d(0, 1, 0);
    pImage->m_ptBase = CGeomPoint3d(3, 4, 0);
    pImage->m_fScale = 0.5;
    sheet.m_aFace.append(pImage);
    CGeomAccSpoolFacePicture* pPicture = face<CGeomAccSpoolFacePicture>(0, 2, 4, 6);
    unsigned long px[2] = {5, 6};
    pPicture->m_pImage->setImage(2, 1, px);
    sheet.m_aFace.append(pPicture);
    sheet.m_aObjId.append(CGeomObjId(500));
    sheet.m_pShell->m_ptOrigin = CGeomPoint3d(100, 200, 0);
    return sheet;
}

void expectPoint(const CGeomPoint3d& expected, const CGeomPoint3d& p)
{
    EXPECT_NEAR(expected.x, p.x, 1e-9);
    EXPECT_NEAR(expected.y, p.y, 1e-9);
    EXPECT_NEAR(expected.z, p.z, 1e-9);
}

bool isIdentity(const CGeomMatrix3d& m)
{
    const CGeomMatrix3d id;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != id.m[r][c]) return false;
    return true;
}

}  // namespace

TEST(GeomEntSpool, CopiesOwnTheirFaces)
{
    CGeomEntSpool* pSheet = new CGeomEntSpool(threeKinds());
    EXPECT_EQ(kObjectSpool, pSheet->getType());
    CGeomEntity* pClone = pSheet->clone();
    CGeomEntSpool* pCopy = CGeomEntSpool::cast(pClone);
    ASSERT_NE(nullptr, pCopy);
    ASSERT_EQ(3, pCopy->m_aFace.length());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(pSheet->m_aFace[i], pCopy->m_aFace[i]);
        EXPECT_EQ(pSheet->m_aFace[i]->getType(), pCopy->m_aFace[i]->getType());
    }
    EXPECT_EQ(CGeomPoint3d(100, 200, 0), pCopy->m_pShell->m_ptOrigin);
    EXPECT_EQ(2.0, pCopy->m_fCell);
    EXPECT_EQ(500, pCopy->m_aObjId[0].get());
    delete pClone;  // the source's faces stay intact
    const CGeomAccSpoolFaceImage* pImage = static_cast<const CGeomAccSpoolFaceImage*>(pSheet->m_aFace[1]);
    EXPECT_EQ(77, pImage->m_aObj[0].m_id.get());
    EXPECT_EQ(5u, static_cast<const CGeomAccSpoolFacePicture*>(pSheet->m_aFace[2])->m_pImage->m_pPixels[0]);

    CGeomEntSpool target;
    target.m_aFace.append(new CGeomAccSpoolFacePicture());
    target = *pSheet;
    EXPECT_EQ(3, target.m_aFace.length());
    CGeomAccSpoolFace* pFirst = target.m_aFace[0];
    const CGeomEntSpool& self = target;
    target = self;  // changes nothing
    EXPECT_EQ(pFirst, target.m_aFace[0]);
    EXPECT_EQ(3, target.m_aFace.length());

    CGeomEntReport report;
    EXPECT_EQ(nullptr, CGeomEntSpool::cast(&report));
    EXPECT_EQ(nullptr, CGeomEntSpool::cast(static_cast<const CGeomEntity*>(&report)));
    target.copy(&report);  // another class: nothing
    EXPECT_EQ(3, target.m_aFace.length());

    target.clear();
    EXPECT_TRUE(target.m_aFace.isEmpty());
    EXPECT_TRUE(target.m_aObjId.isEmpty());
    EXPECT_EQ(0.0, target.m_fCell);
    delete pSheet;
}

TEST(GeomEntSpool, NearestFace)
{
    CGeomEntSpool sheet;
    sheet.m_aFace.append(face<CGeomAccSpoolFaceReport>(0, 0, 2, 2));
    EXPECT_EQ(-1, sheet.GetNearestFace(kSketchFaceReport, CGeomPoint3d(1, 1, 0)));  // cell size 0
    sheet.m_fCell = 1.0;
    EXPECT_EQ(-1, sheet.GetNearestFace(kSketchFaceImage, CGeomPoint3d(1, 1, 0)));  // no face of that kind

    // Two report faces with centres (2, 0) and (6, 0): the point at column 4 is as far from both.
    sheet.m_aFace.append(face<CGeomAccSpoolFaceReport>(4, -1, 8, 1));
    sheet.m_aFace[0]->m_rcCell = RECT{0, -1, 4, 1};
    sheet.m_aFace[1]->m_rcCell = RECT{5, -1, 7, 1};
    EXPECT_EQ(1, sheet.GetNearestFace(kSketchFaceReport, CGeomPoint3d(4.5, 10, 0)));

    // A point inside the second of three image faces, though the first is nearer by centre.
    CGeomEntSpool images;
    images.m_fCell = 2.0;
    images.m_aFace.append(face<CGeomAccSpoolFaceImage>(3, 0, 5, 2));
    images.m_aFace.append(face<CGeomAccSpoolFaceImage>(0, 0, 20, 20));
    images.m_aFace.append(face<CGeomAccSpoolFaceImage>(0, 0, 20, 20));
    EXPECT_EQ(1, images.GetNearestFace(kSketchFaceImage, CGeomPoint3d(4.5, 1, 0)));
    EXPECT_EQ(0, images.GetNearestFace(kSketchFaceImage, CGeomPoint3d(6.5, 1, 0)));

    // Far off the grid the cell clamps and the distance saturates instead of wrapping.
    for (double x : {1e12, -1e12, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(x);
        CGeomEntSpool far;
        far.m_fCell = 1.0;
        far.m_aFace.append(face<CGeomAccSpoolFaceReport>(-2000000000, 0, -1999999998, 2));
        far.m_aFace.append(face<CGeomAccSpoolFaceReport>(2000000000, 0, 2000000002, 2));
        const int n = far.GetNearestFace(kSketchFaceReport, CGeomPoint3d(x, 1e12, 0));
        EXPECT_TRUE(n == 0 || n == 1);
        if (x == 1e12) {
            EXPECT_EQ(1, n);
        }
        if (x == -1e12) {
            EXPECT_EQ(0, n);
        }
    }
}

TEST(GeomEntSpool, ImageAndWorldMatrices)
{
    CGeomEntSpool sheet = threeKinds();
    for (int i : {-1, 0, 2, 3}) {
        EXPECT_TRUE(isIdentity(sheet.getImageMatrix(i))) << i;
        EXPECT_TRUE(isIdentity(sheet.getToWorldMatrix(i))) << i;
    }
    // Face 1 spans columns 4 to 10 and rows 0 to 6 of cell 2: centre (14, -6) in the sheet frame.
    const CGeomPoint3d centre(114, 194, 0);
    expectPoint(centre, sheet.getImageMatrix(1) * CGeomPoint3d(3, 4, 0));
    expectPoint(CGeomPoint3d(114 + 1, 194 + 0.5, 0), sheet.getImageMatrix(1) * CGeomPoint3d(5, 5, 0));
    expectPoint(CGeomPoint3d(114 + 0.5, 194, 0), sheet.getToWorldMatrix(1) * CGeomPoint3d(1, 0, 0));

    // Viewed along -Y with up Z: the view's X is up x view = X, so model X stays the face's X and
    // model Z becomes its Y.
    CGeomAccSpoolFaceImage* pImage = static_cast<CGeomAccSpoolFaceImage*>(sheet.m_aFace[1]);
    pImage->m_vView = CGeomVector3d(0, -1, 0);
    pImage->m_vUp = CGeomVector3d(0, 0, 1);
    pImage->m_ptBase = CGeomPoint3d();
    pImage->m_fScale = 1.0;
    expectPoint(CGeomPoint3d(114 + 2, 194 + 3, 0), sheet.getImageMatrix(1) * CGeomPoint3d(2, 0, 3));

    // A turned sheet frame carries the face with it.
    sheet.m_pShell->m_vXDir = CGeomVector3d(0, 1, 0);
    expectPoint(CGeomPoint3d(100 + 6, 200 + 14, 0), sheet.getImageMatrix(1) * CGeomPoint3d(0, 0, 0));
}

TEST(GeomEntSpool, InternalBlockRoundTrip)
{
    const CGeomEntSpool sheet = threeKinds();
    CMemoryFiler f;
    ASSERT_EQ(1, sheet.SaveInternal(&f));
    f.rewind();
    CGeomEntSpool back;
    back.m_aFace.append(new CGeomAccSpoolFaceReport());
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(3, back.m_aFace.length());
    EXPECT_EQ(kSketchFaceReport, back.m_aFace[0]->getType());
    EXPECT_EQ(kSketchFaceImage, back.m_aFace[1]->getType());
    EXPECT_EQ(kSketchFacePicture, back.m_aFace[2]->getType());
    EXPECT_EQ(77, static_cast<CGeomAccSpoolFaceImage*>(back.m_aFace[1])->m_aObj[0].m_id.get());
    EXPECT_EQ(10, back.m_aFace[1]->m_rcCell.right);
    EXPECT_EQ(2.0, back.m_fCell);
    ASSERT_EQ(1, back.m_aObjId.length());
    EXPECT_EQ(500, back.m_aObjId[0].get());

    expectEveryFilerCallFailure(sheet);
}

TEST(GeomEntSpool, OldIdsUnknownKindsAndVersions)
{
    CMemoryFiler v0;
    v0.put(FilerTok::Char(0)).put(FilerTok::Short(1)).put(FilerTok::HostRef(9)).put(FilerTok::Short(1));
    v0.put(FilerTok::Char(kSketchFaceReport));
    CMemoryFiler faceRec;
    ASSERT_EQ(1, CGeomAccSpoolFaceReport().Save(&faceRec));
    for (int i = 0; i < faceRec.tokenCount(); ++i) v0.put(faceRec.token(i));
    v0.put(FilerTok::Double(3.0));
    CGeomEntSpool sheet;
    ASSERT_EQ(1, sheet.OpenInternal(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(9, sheet.m_aObjId[0].get());
    EXPECT_EQ(1, sheet.m_aFace.length());
    EXPECT_EQ(3.0, sheet.m_fCell);

    // A kind byte 4 after one good face: the record fails, the face read stays owned.
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1)).put(FilerTok::Short(0)).put(FilerTok::Short(2));
    bad.put(FilerTok::Char(kSketchFaceReport));
    for (int i = 0; i < faceRec.tokenCount(); ++i) bad.put(faceRec.token(i));
    bad.put(FilerTok::Char(4)).put(FilerTok::Double(1));
    EXPECT_EQ(0, sheet.OpenInternal(&bad));
    EXPECT_EQ(1, sheet.m_aFace.length());
    EXPECT_EQ(0.0, sheet.m_fCell);

    for (int version : {2, -1}) {
        CMemoryFiler f;
        f.put(FilerTok::Char(version))
            .put(FilerTok::Short(0))
            .put(FilerTok::Short(0))
            .put(FilerTok::Double(1));
        EXPECT_EQ(0, sheet.OpenInternal(&f)) << version;
    }
}
