// The spool sheet: its faces drawn by kind (a report face fitted to its rectangle, a picture turned
// into its face, the image face's labels on their pieces), frames, snaps, the sheet's display
// passes, extents and grips, and its records of every version.

#include <memory>

#include "EntityFixture.h"
#include "GeomAccSpoolFaceImage.h"
#include "GeomAccSpoolFacePicture.h"
#include "GeomAccSpoolFaceReport.h"
#include "GeomImage.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GripList.h"
#include "OldRecord.h"
#include "VrexAccSpoolFace.h"
#include "VrexSpool.h"
#include "host/gi.h"

namespace {

// Checks the spool sheet and the faces on it through recorded drawing calls and returned points.
// Small builders make picture and report faces, which a test either appends to a sheet or wraps in
// a face drawer directly. The drawing tests run a sheet's world pass, and in one case the viewport
// pass too, into a recording and compare the primitives left there. The others ask for placed
// pictures, snaps, grips and extents, or write records and read them back. Face rectangles count
// cells with rows going down, so a row number becomes a negative y once multiplied by the cell
// size.
const double kEps = 1e-9;

class VrexSpoolTest : public CEntityFixture
{};

// The axis has its x side along world X and stands at the given point. With the default origin,
// expected points can be read straight from cell numbers: column 4, row 2 at cell size 1 is (4,
// -2, 0).
CGeomAxis SheetAxis(double x = 0, double y = 0)
{
    return CGeomAxis(CGeomPoint3d(x, y, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1));
}

// The caller owns the new face until it appends it to a sheet or puts it in a smart pointer.
// Without pixels the image stays as constructed, so a recording of such a face holds only its
// frame, if it gets one. The orientation is stored unchecked, which lets a test pass a value such
// as 9.
CGeomAccSpoolFacePicture* PictureFace(RECT rc, unsigned char nOrient, unsigned char bMirror, bool bPixels)
{
    CGeomAccSpoolFacePicture* pFace = new CGeomAccSpoolFacePicture();
    pFace->m_rcCell = rc;
    pFace->m_nOrient = nOrient;
    pFace->m_bReverse = bMirror;
    if (bPixels) {
        unsigned long aPixels[4] = {0, 0x00FF0000, 0x0000FF00, 0};
        pFace->m_pImage->setImage(2, 2, aPixels);
    }
    return pFace;
}

// A boxed report face of one column 40 wide and one row of the height given, unit 1.
CGeomAccSpoolFaceReport* ReportFace(RECT rc, short nRowHeight)
{
    CGeomAccSpoolFaceReport* pFace = new CGeomAccSpoolFaceReport();
    pFace->m_rcCell = rc;
    pFace->m_head.m_fUnit = 1.0;
    pFace->m_head.m_aColWidth.append(40);
    pFace->m_page.m_aRowHeight.append(nRowHeight);
    CGeomSketchFieldRep cell;
    // A single cell at column 0, row 0: the rectangle's ends are equal, yet the cell covers one
    // column and one row.
    cell.m_rcCell = RECT{0, 0, 0, 0};
    cell.SetBorders(0x01010101);
    pFace->m_page.m_aCell.append(cell);
    return pFace;
}

// Keeps the order in which the polylines were recorded, so a test can pick a side or a frame by
// its index.
std::vector<std::vector<AcGePoint3d>> Polylines(const HostGiRecording& rec)
{
    std::vector<std::vector<AcGePoint3d>> out;
    for (const HostGiPrimitive& prim : rec.primitives())
        if (prim.kind == HostGiPrimitive::kPolyline) out.push_back(prim.points);
    return out;
}

}  // namespace

// Holds the sheets a drawing test makes, both those added to the drawing and one kept out of it,
// and lets go of each in the way its ownership asks.
class VrexSpoolDrawTest : public VrexSpoolTest
{
protected:
    // A sheet added to the drawing belongs to it, so it is only remembered for closing. A sheet
    // kept out belongs to m_pOpen, whose reset deletes the one held before. A pointer from an
    // earlier call with false is therefore dead after the next call, whichever kind that makes.
    CVrexSpool* addSheet(double fCell, bool bInDrawing = true)
    {
        CVrexSpool* p = new CVrexSpool();
        p->setGeom()->m_fCell = fCell;
        if (bInDrawing) addEntity(p);
        m_pOpen.reset(bInDrawing ? nullptr : p);
        if (bInDrawing) m_aClose.push_back(p);
        return p;
    }
    ~VrexSpoolDrawTest() override
    {
        // The sheets stay open during the test so that it can change and draw them. This
        // destructor runs before the base fixture's, so they are closed while the fixture still
        // stands.
        for (CVrexSpool* p : m_aClose) p->close();
    }
    std::unique_ptr<CVrexSpool> m_pOpen;
    std::vector<CVrexSpool*> m_aClose;
};

TEST_F(VrexSpoolDrawTest, ReportFaceIsFittedToItsRectangle)
{
    CVrexSpool* p = addSheet(10.0);
    // With cells of 10, the rectangle covers x 10 to 50 and y -20 to -40. The report is 40 wide,
    // which fits as it is, and 30 high, which must shrink to 20, so the two directions take
    // different factors.
    p->setGeom()->m_aFace.append(ReportFace(RECT{1, 2, 5, 4}, 30));
    HostGiRecording rec;
    HostWorldDraw draw(&rec);
    // Under this regen type the world pass draws the faces itself; under the standard display it
    // would leave them out and the recording would lack them.
    draw.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_TRUE(p->subWorldDraw(&draw));
    // The cell's left side runs from its bottom up to the face's top-left corner: 30 high drawn 20.
    const auto lines = Polylines(rec);
    // The one boxed cell gives four separate lines, its left side first and its top side second.
    ASSERT_EQ(4u, lines.size());
    EXPECT_TRUE(lines[0][0].isEqualTo(AcGePoint3d(10, -40, 0)));
    EXPECT_TRUE(lines[0][1].isEqualTo(AcGePoint3d(10, -20, 0)));
    EXPECT_TRUE(lines[1][1].isEqualTo(AcGePoint3d(50, -20, 0)));
}

TEST_F(VrexSpoolDrawTest, FramesByFlagInADrawingAndAlwaysOutside)
{
    // The first face has no border flag and the second has. In the drawing only the second is
    // framed; outside it both are, which gives one line and then two.
    for (bool bInDrawing : {true, false}) {
        SCOPED_TRACE(bInDrawing);
        CVrexSpool* p = addSheet(1.0, bInDrawing);
        p->setGeom()->m_aFace.append(PictureFace(RECT{0, 0, 4, 2}, 0, 0, false));
        CGeomAccSpoolFacePicture* pFramed = PictureFace(RECT{4, 0, 6, 2}, 0, 0, false);
        pFramed->m_bBorder = 1;
        p->setGeom()->m_aFace.append(pFramed);
        HostGiRecording rec;
        HostWorldDraw draw(&rec);
        draw.setRegenType(kAcGiHideOrShadeCommand);
        EXPECT_TRUE(p->subWorldDraw(&draw));
        const auto lines = Polylines(rec);
        ASSERT_EQ(bInDrawing ? 1u : 2u, lines.size());
        // The flagged face was appended last, so its frame is the last polyline in both rounds.
        const std::vector<AcGePoint3d>& frame = lines.back();
        // Four corners and the first one again to close the frame; points 0 and 2 are opposite
        // corners.
        ASSERT_EQ(5u, frame.size());
        EXPECT_TRUE(frame[0].isEqualTo(AcGePoint3d(4, 0, 0)));
        EXPECT_TRUE(frame[2].isEqualTo(AcGePoint3d(6, -2, 0)));
        EXPECT_TRUE(frame[4].isEqualTo(frame[0]));
    }
}

TEST_F(VrexSpoolDrawTest, StandardDisplayLeavesTheFacesToTheViewportPass)
{
    CVrexSpool* p = addSheet(1.0);
    CGeomAccSpoolFacePicture* pFace = PictureFace(RECT{0, 0, 4, 2}, 0, 0, true);
    pFace->m_bBorder = 1;
    p->setGeom()->m_aFace.append(pFace);
    HostGiRecording rec;
    HostWorldDraw world(&rec);
    HostViewportDraw viewport(&rec);
    // A false answer from the world pass is what calls for the viewport pass. Both draw into the
    // same recording, so a face drawn in both would give two images instead of one.
    EXPECT_FALSE(hostRegenEntity(p, world, viewport));
    EXPECT_EQ(1, rec.count(HostGiPrimitive::kImage));
    ASSERT_FALSE(rec.primitives().empty());
    EXPECT_TRUE(rec.primitives().back().viewportPass);
}

TEST_F(VrexSpoolTest, PicturesTurnAndMirrorIntoTheirFace)
{
    // The image's width and height are multiplied by this factor to compare them with lengths in
    // the sheet.
    const double fScale = CGeomMeasure::ScaleLength();
    const double W = 4, H = 2;  // a face of 4 x 2 cells of 1
    const struct
    {
        // Orientations 0 to 3 are quarter turns clockwise, seen from the x direction of the
        // unmirrored cases: right, down, left, up. The last row shows that 9, outside that range,
        // is placed like 0.
        unsigned char nOrient, bMirror;
        CGeomVector3d x;
        double cx, cy;  // the corner the sides start from, from the face's top-left
        // Set for the odd turns, where the picture's width runs along the face's height: the width
        // is then 2 and the height 4.
        bool bSwap;
    } aCases[] = {
        {0, 0, {1, 0, 0}, 0, 0, false}, {0, 1, {-1, 0, 0}, W, 0, false},  {1, 0, {0, -1, 0}, W, 0, true},
        {1, 1, {0, 1, 0}, W, -H, true}, {2, 0, {-1, 0, 0}, W, -H, false}, {2, 1, {1, 0, 0}, 0, -H, false},
        {3, 0, {0, 1, 0}, 0, -H, true}, {3, 1, {0, -1, 0}, 0, 0, true},   {9, 0, {1, 0, 0}, 0, 0, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << int(c.nOrient) << " / " << int(c.bMirror));
        std::unique_ptr<CGeomAccSpoolFacePicture> pFace(
            PictureFace(RECT{1, 1, 5, 3}, c.nOrient, c.bMirror, true));
        // The placed picture is a new object that the caller must delete.
        std::unique_ptr<CGeomImage> pImage(CVrexAccSpoolFace(pFace.get()).placedPicture(SheetAxis(), 1.0));
        ASSERT_NE(nullptr, pImage);
        EXPECT_TRUE(pImage->m_vXDir.isEqualTo(c.x, kEps));
        EXPECT_NEAR(c.bSwap ? H : W, pImage->m_fWidth * fScale, kEps);
        EXPECT_NEAR(c.bSwap ? W : H, pImage->m_fHeight * fScale, kEps);
        // The picture stands on the face's centre; its sides start at the table's corner.
        EXPECT_TRUE(pImage->m_ptOrigin.isEqualTo(CGeomPoint3d(3, -2, 0), kEps));
        // Goes back half a side along each direction from the centre, which checks the y direction
        // as well. For orientation 1 unmirrored, the centre (3, -2) goes up 1 to (3, -1), then
        // back 2 along a y direction of (-1, 0, 0) to (5, -1), which is the table's W, 0 from the
        // top-left (1, -1).
        const CGeomPoint3d ptCorner = pImage->m_ptOrigin - pImage->m_vXDir * (pImage->m_fWidth * fScale / 2) -
                                      pImage->vYDir() * (pImage->m_fHeight * fScale / 2);
        EXPECT_TRUE(ptCorner.isEqualTo(CGeomPoint3d(1 + c.cx, -1 + c.cy, 0), kEps));
    }
    // Only a picture face has a picture.
    CGeomAccSpoolFaceImage image;
    EXPECT_EQ(nullptr, CVrexAccSpoolFace(&image).placedPicture(SheetAxis(), 1.0));
}

TEST_F(VrexSpoolTest, ImageFaceLabelsStayOnTheirPieces)
{
    CGeomAccSpoolFaceImage face;
    face.m_rcCell = RECT{0, 0, 4, 2};
    face.m_fScale = 2.0;
    CGeomAccSpoolObj item;
    // In this state the object is drawn from its pieces, which come out as a shell.
    item.m_nState = CGeomAccCrossObj::kStatePieces;
    CGeomAccCrossShell piece;
    for (const CGeomPoint3d& pt : {CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, 1, 0)})
        piece.m_aPoints.append(pt);
    CGeomFace triangle;
    // The loop holds indexes into the piece's points, so the points must be in that order.
    for (short n : {0, 1, 2}) triangle.m_aLoop.append(n);
    piece.addFace(triangle);
    item.m_aShell.append(piece);
    CGeomAccCrossText label;
    label.m_strText = L"S-1";
    label.m_font.m_strFace = L"Arial";
    label.m_font.m_fHeight = 0.5;
    // The same point as the piece's first vertex, so that label and piece must land together if
    // they go through the same placement.
    label.m_ptOrigin = CGeomPoint3d(1, 0, 0);
    label.m_nColor = 1;
    item.m_aText.append(label);
    face.m_aObj.append(item);

    HostGiRecording rec;
    HostWorldDraw draw(&rec);
    CVrexAccSpoolFace(&face).worldDraw(&draw, SheetAxis(100, 50), 1.0, nullptr);
    ASSERT_EQ(1, rec.count(HostGiPrimitive::kShell));
    ASSERT_EQ(1, rec.count(HostGiPrimitive::kText));
    const HostGiPrimitive* pShell = nullptr;
    const HostGiPrimitive* pText = nullptr;
    for (const HostGiPrimitive& prim : rec.primitives()) {
        if (prim.kind == HostGiPrimitive::kShell) pShell = &prim;
        if (prim.kind == HostGiPrimitive::kText) pText = &prim;
    }
    // Scaled by 2 about the view's origin, put at the face's centre (2, -1), in the sheet.
    EXPECT_TRUE(pShell->points[0].isEqualTo(AcGePoint3d(104, 49, 0)));
    EXPECT_TRUE(pText->points[0].isEqualTo(pShell->points[0]));
    // The view's scale of 2 moves the label but leaves its height as given.
    EXPECT_NEAR(0.5, pText->height, kEps);
    EXPECT_EQ(1, pText->traits.color);
}

TEST_F(VrexSpoolTest, SnapsOfConnectorsAndCorners)
{
    CGeomAccSpoolFaceImage image;
    image.m_rcCell = RECT{0, 0, 4, 4};
    image.m_fScale = 1.0;
    CGeomAccSpoolObj item;
    // Empties the list first, so that exactly two pipe connectors count whatever a new object
    // starts with.
    item.m_aConnPipe.setLogicalLength(0);
    for (int i = 0; i < 2; ++i) item.m_aConnPipe.append(CGeomConnPipe());
    for (int i = 0; i < 3; ++i) item.m_aConnDuct.append(CGeomConnDuct());
    image.m_aObj.append(item);
    std::unique_ptr<CGeomAccSpoolFacePicture> pPicture(PictureFace(RECT{4, 0, 6, 2}, 0, 0, true));
    const struct
    {
        // The image counts belong to two pipe and three duct connectors together with the face's
        // corners. The picture has no connectors, so it offers its four corners as ends and no
        // nodes.
        AcDb::OsnapMode nMode;
        int nImage, nPicture;
    } aCases[] = {{AcDb::kOsModeEnd, 7, 4}, {AcDb::kOsModeNode, 28, 0}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(int(c.nMode));
        AcGePoint3dArray aPoints;
        AcDbIntArray aIds;
        CVrexAccSpoolFace(&image).getOsnapPoints(SheetAxis(), 1.0, c.nMode, 0, AcGePoint3d(), AcGePoint3d(),
                                                 AcGeMatrix3d(), aPoints, aIds);
        EXPECT_EQ(c.nImage, aPoints.length());
        // Clears the image face's points so that the next count is the picture's alone.
        aPoints.setLogicalLength(0);
        CVrexAccSpoolFace(pPicture.get())
            .getOsnapPoints(SheetAxis(), 1.0, c.nMode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                            aPoints, aIds);
        ASSERT_EQ(c.nPicture, aPoints.length());
        if (c.nPicture == 4) {
            // The third corner is the one opposite the top-left.
            EXPECT_TRUE(aPoints[2].isEqualTo(AcGePoint3d(6, -2, 0)));
        }
    }
}

TEST_F(VrexSpoolTest, GripsAndExtentsOfTheCellsTheFacesReach)
{
    CVrexSpool sheet;
    CGeomEntSpool* pSheet = sheet.setGeom();
    pSheet->m_fCell = 0.5;
    // Neither face alone spans the sheet: this one reaches column 4 and the next reaches row 3. At
    // a cell of 0.5 the sheet is therefore 2 wide and 1.5 high.
    pSheet->m_aFace.append(PictureFace(RECT{0, 0, 4, 1}, 0, 0, false));
    pSheet->m_aFace.append(PictureFace(RECT{1, 1, 3, 3}, 0, 0, false));
    const std::vector<tagGRIP> grips = Grips(sheet);
    const struct
    {
        int nType, nIndex;
        // The four corners come first, clockwise from the top-left, then the middles of the left
        // and right sides. The index starts again at 0 for the second kind, so only kind and index
        // together name a grip.
        double x, y;
    } aExpected[6] = {{kGripGeneral, 0, 0, 0},    {kGripGeneral, 1, 2, 0},   {kGripGeneral, 2, 2, -1.5},
                      {kGripGeneral, 3, 0, -1.5}, {kGripSpool, 0, 0, -0.75}, {kGripSpool, 1, 2, -0.75}};
    ASSERT_EQ(6u, grips.size());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(aExpected[i].nType, grips[i].nType);
        EXPECT_EQ(aExpected[i].nIndex, grips[i].nIndex);
        EXPECT_TRUE(grips[i].pt.isEqualTo(CGeomPoint3d(aExpected[i].x, aExpected[i].y, 0), kEps));
    }
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, sheet.getGeomExtents(extents));
    EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(0, -1.5, 0)));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(2, 0, 0)));

    // A sheet without faces has no size, so both grips and extents report the lack of geometry.
    CVrexSpool none;
    Grips(none, Acad::eNoGeometry);
    EXPECT_EQ(Acad::eNoGeometry, none.getGeomExtents(extents));
}

TEST_F(VrexSpoolTest, RecordsOfEveryVersion)
{
    CVrexSpool source;
    CGeomEntSpool* pSource = source.setGeom();
    pSource->m_fCell = 2.5;
    pSource->m_aFace.append(ReportFace(RECT{0, 0, 2, 2}, 3));
    pSource->m_aFace.append(PictureFace(RECT{2, 0, 4, 2}, 1, 0, true));
    EXPECT_EQ(kObjectSpool, source.GetType());
    EXPECT_STREQ(L"VREX_SPOOL", CVrexSpool::desc()->dxfName());
    NewestRoundTripsAndNextIsRefused(source, L"CVrexSpool", 2);

    // Version 1: old ids, then each face after its kind byte, then the cell size. The faces the
    // sheet held go first.
    auto v1 = [&](char cLastKind) {
        // The kind is captured by value because the returned writer outlives the parameter of the
        // outer call.
        return [&, cLastKind](CVrexFiler& f) {
            f.set(int(0));
            f.set(int(3));
            f.set(char(kSketchFaceReport));
            pSource->m_aFace[0]->Save(&f);
            f.set(char(kSketchFacePicture));
            pSource->m_aFace[1]->Save(&f);
            f.set(cLastKind);
            pSource->m_aFace[1]->Save(&f);
            f.set(2.5);
        };
    };
    CVrexSpool old;
    old.setGeom()->m_aFace.append(PictureFace(RECT{0, 0, 1, 1}, 0, 0, false));
    ASSERT_EQ(Acad::eOk, ReadOld(old, source, L"CVrexSpool", 1, v1(char(kSketchFacePicture))));
    // Three faces and not four: the picture the sheet held before the read is gone.
    ASSERT_EQ(3, old.getGeom()->m_aFace.length());
    EXPECT_EQ(kSketchFaceReport, old.getGeom()->m_aFace[0]->getType());
    EXPECT_EQ(2.5, old.getGeom()->m_fCell);
    // A kind 4 fails the read; the faces before it stay.
    CVrexSpool bad;
    // Two faces were read before the unknown kind byte, and a failed read does not take them back.
    EXPECT_NE(Acad::eOk, ReadOld(bad, source, L"CVrexSpool", 1, v1(4)));
    EXPECT_EQ(2, bad.getGeom()->m_aFace.length());
    // Version 0 is refused.
    CVrexSpool v0;
    EXPECT_NE(Acad::eOk,
              ReadOld(v0, source, L"CVrexSpool", 0, [&](CVrexFiler& f) { pSource->SaveInternal(&f); }));
}
