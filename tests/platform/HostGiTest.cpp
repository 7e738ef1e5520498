/*
 * Checks the host's drawing layer from the draw calls to the finished SVG. World and viewport
 * contexts turn drawing calls into HostGiPrimitive items, with the traits and model transform in
 * force at that moment, and add them to a recording, which the tests read back or hand to the two
 * SVG writers. Two contexts can share a recording, so that an entity's world and viewport passes
 * end up in one list. HostSvgStream empties the recording it takes from, so whatever else is
 * needed from the list has to be read or copied first. The last tests cover text styles.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/gisvg.h"
#include "host/services.h"

namespace {

const double kPi = 3.14159265358979323846;

// An entity that leaves its drawing to the viewport pass in the standard display.
struct TwoPassProbe : AcDbEntity
{
    int worldCalls = 0, viewportCalls = 0;
    // The return value says whether the entity is finished: false in the standard display asks for
    // the viewport pass, while under another regeneration type the world pass is enough.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override
    {
        ++worldCalls;
        return pWd->regenType() != kAcGiStandardDisplay;
    }
    void subViewportDraw(AcGiViewportDraw* pVd) override
    {
        ++viewportCalls;
        AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
        pVd->geometry().polyline(2, pts);
    }
};

}  // namespace

TEST(HostGi, ContextsTellTheirKindAndRegenerationType)
{
    HostWorldDraw wd;
    HostViewportDraw vd;
    EXPECT_TRUE(wd.isKindOf(AcGiWorldDraw::desc()));
    EXPECT_TRUE(wd.isKindOf(AcGiCommonDraw::desc()));
    EXPECT_FALSE(wd.isKindOf(AcGiViewportDraw::desc()));
    EXPECT_TRUE(vd.isA()->isDerivedFrom(AcGiViewportDraw::desc()));
    EXPECT_EQ(nullptr, AcGiWorldDraw::cast(&vd));
    EXPECT_EQ(kAcGiStandardDisplay, wd.regenType());
    EXPECT_EQ(2, int(kAcGiStandardDisplay));
    wd.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_EQ(kAcGiHideOrShadeCommand, wd.regenType());
    // The common form reaches the same geometry as the typed ones.
    EXPECT_EQ(static_cast<AcGiGeometry*>(&wd.geometry()), static_cast<AcGiCommonDraw&>(wd).geometry());
    EXPECT_EQ(static_cast<AcGiGeometry*>(&vd.geometry()), vd.rawGeometry());
}

TEST(HostGi, PrimitivesKeepTheTraitsInForceAndTheModelTransform)
{
    HostWorldDraw wd;
    AcGiSubEntityTraits& t = wd.subEntityTraits();
    AcGiWorldGeometry& g = wd.geometry();
    t.setColor(3);
    t.setLineWeight(AcDb::kLnWt050);
    t.setSelectionMarker(0x20005);
    AcGePoint3d line[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)};
    // The primitive keeps the traits as they are at this call; the true colour and the fill set
    // below must not reach it. The 7 is the base marker, held apart from the selection marker
    // 0x20005.
    g.polyline(2, line, nullptr, 7);
    t.setTrueColor(AcCmEntityColor(10, 20, 30));
    t.setFillType(kAcGiFillAlways);
    g.pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)));
    g.pushModelTransform(AcGeMatrix3d::scaling(2.0));
    g.circle(AcGePoint3d(1, 0, 0), 1.0, AcGeVector3d::kZAxis);
    g.popModelTransform();
    // One transform has been popped, so just the translation acts and (2, 0, 0) becomes (12, 0,
    // 0). With the scaling still in force x would be 2 * 2 + 10 = 14.
    g.polygon(2, line);
    g.popModelTransform();
    EXPECT_FALSE(g.popModelTransform());  // nothing left to pop
    t.setColor(999);                      // no such index: the colour stays

    const auto& items = wd.recording().primitives();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(HostGiPrimitive::kPolyline, items[0].kind);
    EXPECT_EQ(3, items[0].traits.color);
    EXPECT_EQ(AcDb::kLnWt050, items[0].traits.lineWeight);
    EXPECT_EQ(0x20005, items[0].traits.marker);
    EXPECT_EQ(7, items[0].baseMarker);
    EXPECT_FALSE(items[0].viewportPass);
    EXPECT_TRUE(items[1].traits.trueColor.isByColor());
    EXPECT_EQ(0x0A141Eu, items[1].traits.trueColor.rgb());
    EXPECT_EQ(kAcGiFillAlways, items[1].traits.fillType);
    // Inner transform first: scale about the origin, then the translation.
    EXPECT_EQ(AcGePoint3d(12, 0, 0), items[1].center);
    EXPECT_DOUBLE_EQ(2.0, items[1].radius);
    EXPECT_EQ(AcGePoint3d(12, 0, 0), items[2].points[1]);
    EXPECT_EQ(7, t.color());  // the true colour's index, kept
    EXPECT_EQ(1, wd.recording().count(HostGiPrimitive::kCircle));
}

// Under a model transform of unequal scales a circle or an arc is drawn as the ellipse it becomes,
// by its points; a radius given negative draws where its size does, as it does under equal scales.
TEST(HostGi, CirclesAndArcsUnderUnequalScalesAreTheirEllipses)
{
    AcGeMatrix3d stretch;  // twice as long along x
    // The three vectors are the images of the unit axes, so the unit circle becomes the ellipse x
    // * x / 4 + y * y = 1.
    stretch.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(2, 0, 0), AcGeVector3d::kYAxis,
                           AcGeVector3d::kZAxis);
    for (double radius : {1.0, -1.0}) {
        SCOPED_TRACE(radius);
        HostWorldDraw wd;
        AcGiWorldGeometry& g = wd.geometry();
        g.pushModelTransform(stretch);
        g.circle(AcGePoint3d(0, 0, 0), radius, AcGeVector3d::kZAxis);
        g.circularArc(AcGePoint3d(0, 0, 0), radius, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, kPi / 2);
        g.popModelTransform();
        const auto& items = wd.recording().primitives();
        ASSERT_EQ(2u, items.size());
        for (const HostGiPrimitive& p : items) {
            EXPECT_EQ(HostGiPrimitive::kPolyline, p.kind);
            // An empty list would pass the loop below unchecked, and front() and back() further
            // down need a point to return.
            ASSERT_LE(2u, p.points.size());
            for (const AcGePoint3d& q : p.points)
                EXPECT_NEAR(1.0, q.x * q.x / 4 + q.y * q.y, 1e-9) << q.x << "," << q.y;
        }
        // The quarter arc runs from (2, 0) to (0, 1).
        EXPECT_TRUE(items[1].points.front().isEqualTo(AcGePoint3d(2, 0, 0)));
        // Taken with its sign, the radius -1 would run the arc from (-2, 0) to (0, -1); the
        // expected ends are the same for both radii.
        EXPECT_TRUE(items[1].points.back().isEqualTo(AcGePoint3d(0, 1, 0)));
    }
}

TEST(HostGi, ArcsShellsTextsAndImagesAreRecorded)
{
    HostWorldDraw wd;
    AcGiWorldGeometry& g = wd.geometry();
    // Three points: a half circle, counter-clockwise about +z.
    g.circularArc(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0));
    // Three points on a line: drawn as an open polyline.
    g.circularArc(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0));
    // A square with a square hole, and a face of two vertices that the renderer passes over.
    const AcGePoint3d v[8] = {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0),
                              AcGePoint3d(0, 4, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(1, 3, 0),
                              AcGePoint3d(3, 3, 0), AcGePoint3d(3, 1, 0)};
    // A face is a vertex count followed by that many indices, and a negative count marks a hole in
    // the face before it. The list has 5 + 5 + 3 = 13 entries, and shell() takes this length, not
    // the number of faces.
    const Adesk::Int32 faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7, 2, 0, 1};
    g.shell(8, v, 13, faces);
    AcGiTextStyle style;
    style.setTextSize(2.5);
    style.setXScale(0.8);
    // The count 3 cuts the string to ABC. The direction is given two units long and recorded as a
    // unit vector, so its length does not stretch the text.
    g.text(AcGePoint3d(0, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), L"ABCDE", 3, false, style);
    AcGiPixelBGRA32 px[6];
    px[5].setRGBA(255, 0, 0, 0);
    // The image is three pixels wide and two high and so reads all six elements; the last was made
    // transparent to show that alpha is carried over.
    AcGiImageBGRA32 img(3, 2, px);
    g.image(img, AcGePoint3d(5, 5, 0), AcGeVector3d(3, 0, 0), AcGeVector3d(0, 2, 0),
            AcGiGeometry::kTransparency1Bit);
    AcGePoint3d box[2] = {AcGePoint3d(-1, -1, -1), AcGePoint3d(5, 5, 1)};
    g.setExtents(box);

    const auto& items = wd.recording().primitives();
    ASSERT_EQ(5u, items.size());
    const HostGiPrimitive& arc = items[0];
    EXPECT_EQ(HostGiPrimitive::kArc, arc.kind);
    EXPECT_TRUE(arc.center.isEqualTo(AcGePoint3d(0, 0, 0), AcGeTol()));
    EXPECT_NEAR(1.0, arc.radius, 1e-12);
    EXPECT_NEAR(kPi, arc.sweep, 1e-12);
    EXPECT_TRUE(arc.normal.isEqualTo(AcGeVector3d::kZAxis));
    std::vector<AcGePoint3d> o = arc.outline();
    // 180 / 5 = 36 chords have 37 end points.
    EXPECT_EQ(37u, o.size());  // chords of 5 degrees
    EXPECT_TRUE(o.back().isEqualTo(AcGePoint3d(-1, 0, 0), AcGeTol()));
    EXPECT_EQ(HostGiPrimitive::kPolyline, items[1].kind);
    EXPECT_EQ(3u, items[1].points.size());
    EXPECT_EQ(8u, items[2].points.size());
    EXPECT_EQ(13u, items[2].faces.size());
    EXPECT_EQ(L"ABC", items[3].text);
    EXPECT_DOUBLE_EQ(2.5, items[3].height);
    EXPECT_DOUBLE_EQ(3 * 0.6 * 2.5 * 0.8, items[3].width);
    EXPECT_EQ(AcGeVector3d::kXAxis, items[3].direction);
    EXPECT_EQ(6u, items[4].pixels.size());
    EXPECT_EQ(255, items[4].pixels[0].alpha());  // a new pixel is opaque black
    EXPECT_EQ(0, items[4].pixels[5].alpha());
    ASSERT_TRUE(wd.recording().hasExtents());
    EXPECT_EQ(AcGePoint3d(5, 5, 1), wd.recording().extents().maxPoint());
}

TEST(HostGi, ViewportCameraAndTransforms)
{
    HostViewportDraw vd;
    HostViewport& vp = vd.hostViewport();
    AcGeMatrix3d m;
    vp.getWorldToEyeTransform(m);
    EXPECT_TRUE((m * AcGePoint3d(1, 2, 3)).isEqualTo(AcGePoint3d(1, 2, 3)));  // plan view of the origin
    EXPECT_EQ(AcGeVector3d::kZAxis, vp.viewDir());

    // Looking from (1,1,1): the up vector is made perpendicular to the view.
    vp.setCamera(AcGePoint3d(11, 1, 1), AcGePoint3d(10, 0, 0), AcGeVector3d::kZAxis);
    AcGeVector3d up;
    vp.getCameraUpVector(up);
    // The view direction is (1, 1, 1) made unit length, so z as given is not perpendicular to it.
    // Taking away its part along the view leaves a vector along (-1, -1, 2), which still points
    // upwards.
    EXPECT_NEAR(0.0, up.dotProduct(vp.viewDir()), 1e-12);
    EXPECT_GT(up.z, 0.0);
    vp.getWorldToEyeTransform(m);
    EXPECT_TRUE((m * AcGePoint3d(10, 0, 0)).isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_TRUE((m * (AcGePoint3d(10, 0, 0) + vp.viewDir())).isEqualTo(AcGePoint3d(0, 0, 1)));
    AcGeMatrix3d back;
    vp.getEyeToWorldTransform(back);
    EXPECT_TRUE((back * m).isEqualTo(AcGeMatrix3d::kIdentity));
    vp.setModelTransform(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5)));
    AcGeMatrix3d modelToEye, eyeToModel;
    vp.getModelToEyeTransform(modelToEye);
    vp.getEyeToModelTransform(eyeToModel);
    EXPECT_TRUE((eyeToModel * modelToEye).isEqualTo(AcGeMatrix3d::kIdentity));
    // The model transform acts first: z = -5 is lifted by 5 to the target (10, 0, 0), which is the
    // origin of the eye system.
    EXPECT_TRUE((modelToEye * AcGePoint3d(10, 0, -5)).isEqualTo(AcGePoint3d::kOrigin));
    // A camera on its target changes nothing.
    vp.setCamera(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 1), AcGeVector3d::kYAxis);
    // Eye and target coincide, so their difference is zero and gives no direction; the earlier
    // view has to stay.
    EXPECT_TRUE(vp.viewDir().isEqualTo(AcGeVector3d(1, 1, 1).normal()));
    AcGePoint2d px;
    vp.setPixelsPerUnit(4, 8);
    vp.getNumPixelsInUnitSquare(AcGePoint3d::kOrigin, px);
    EXPECT_EQ(AcGePoint2d(4, 8), px);

    AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
    vd.geometry().polyline(2, pts);
    ASSERT_EQ(1u, vd.recording().primitives().size());
    EXPECT_TRUE(vd.recording().primitives()[0].viewportPass);
}

TEST(HostGi, ViewportPrimitivesRecordTheViewInForce)
{
    HostViewportDraw vd;
    AcGePoint3d pts[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)};
    AcGeMatrix3d plan, iso;
    vd.viewport().getWorldToEyeTransform(plan);
    vd.geometry().polyline(2, pts);
    // Moving the camera between two equal draws must leave the view stored with the first
    // primitive alone, so an item needs its own copy of the transform and not a reference to the
    // viewport's.
    vd.hostViewport().setCamera(AcGePoint3d(-1, -1, 1), AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    vd.viewport().getWorldToEyeTransform(iso);
    vd.geometry().polyline(2, pts);
    const HostGiRecording::List& items = vd.recording().primitives();
    ASSERT_EQ(2u, items.size());
    EXPECT_TRUE(items[0].worldToEye.isEqualTo(plan));
    EXPECT_TRUE(items[1].worldToEye.isEqualTo(iso));
    // Were the two views equal, the checks above could not tell a stored view from the current
    // one.
    EXPECT_FALSE(iso.isEqualTo(plan));
    // The camera stands sqrt(1 + 1 + 1) from its target, so in eye coordinates it lies that far up
    // the z axis.
    EXPECT_TRUE((iso * AcGePoint3d(-1, -1, 1)).isEqualTo(AcGePoint3d(0, 0, std::sqrt(3.0))));
}

TEST(HostGi, RegenerationAsksTheViewportPassWhenTheWorldPassDeclines)
{
    // Both contexts are given a pointer to this one list, so it is declared first and outlives
    // them.
    HostGiRecording rec;
    HostWorldDraw wd(&rec);
    HostViewportDraw vd(&rec);
    TwoPassProbe probe;
    probe.setColorIndex(5);
    // False reports that the world pass declined; the single viewport call then draws the
    // polyline.
    EXPECT_FALSE(hostRegenEntity(&probe, wd, vd));
    EXPECT_EQ(1, probe.viewportCalls);
    ASSERT_EQ(1u, rec.primitives().size());
    EXPECT_EQ(5, rec.primitives()[0].traits.color);  // the host sets the entity's traits
    wd.setRegenType(kAcGiHideOrShadeCommand);
    EXPECT_TRUE(hostRegenEntity(&probe, wd, vd));
    EXPECT_EQ(1, probe.viewportCalls);
    EXPECT_TRUE(hostRegenEntity(nullptr, wd, vd));
}

TEST(HostGi, PaletteFollowsTheHostRule)
{
    struct Row
    {
        int index;
        Adesk::UInt32 rgb;
    };
    // Tens step round the colour circle by 15 degrees, so 10, 50 and 90 give red, yellow and
    // green, 60 degrees apart. The last digit varies the shade: 11 is red half way to white, and
    // 12 is red at 0.8 * 255 = 204 = 0xCC.
    const Row rows[] = {{1, 0xFF0000},  {2, 0xFFFF00},   {3, 0x00FF00},  {5, 0x0000FF},  {7, 0xFFFFFF},
                        {8, 0x808080},  {10, 0xFF0000},  {11, 0xFF8080}, {12, 0xCC0000}, {50, 0xFFFF00},
                        {90, 0x00FF00}, {250, 0x333333}, {255, 0xFFFFFF}};
    for (const Row& r : rows) EXPECT_EQ(r.rgb, AcCmEntityColor::lookUpRGB(Adesk::UInt16(r.index))) << r.index;
    AcCmEntityColor c;
    EXPECT_TRUE(c.isByLayer());
    // Indices end at 256, which means by layer, so 257 is refused; 0 is valid and means by block.
    EXPECT_EQ(Acad::eInvalidInput, c.setColorIndex(257));
    EXPECT_EQ(Acad::eOk, c.setColorIndex(0));
    EXPECT_TRUE(c.isByBlock());
}

TEST(HostGi, SvgShowsShellsTextsColoursAndImages)
{
    HostGiRecording rec;
    HostWorldDraw wd(&rec);
    HostViewportDraw vd(&rec);
    AcGiSubEntityTraits& t = wd.subEntityTraits();
    // A cube in plan, red, a thick blue frame, a filled green disc, a text and a small image.
    const AcGePoint3d v[8] = {AcGePoint3d(0, 0, 0),    AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0),
                              AcGePoint3d(0, 10, 0),   AcGePoint3d(0, 0, 10), AcGePoint3d(10, 0, 10),
                              AcGePoint3d(10, 10, 10), AcGePoint3d(0, 10, 10)};
    const Adesk::Int32 faces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                  4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
    t.setColor(1);
    wd.geometry().shell(8, v, 30, faces);
    t.setColor(5);
    t.setLineWeight(AcDb::kLnWt100);
    AcGePoint3d frame[5] = {AcGePoint3d(-2, -2, 0), AcGePoint3d(30, -2, 0), AcGePoint3d(30, 14, 0),
                            AcGePoint3d(-2, 14, 0), AcGePoint3d(-2, -2, 0)};
    wd.geometry().polyline(5, frame);
    // Traits stay in force until changed, so the thick line weight is put back before the disc and
    // the text. The fill is switched off again after the disc for the same reason.
    t.setLineWeight(AcDb::kLnWtByLayer);
    t.setColor(3);
    t.setFillType(kAcGiFillAlways);
    wd.geometry().circle(AcGePoint3d(20, 5, 0), 3, AcGeVector3d::kZAxis);
    t.setFillType(kAcGiFillNever);
    t.setColor(7);
    wd.geometry().text(AcGePoint3d(0, 11, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.5, 1.0, 0.0,
                       L"Duct <A&B>");
    AcGiPixelBGRA32 px[4] = {AcGiPixelBGRA32(0, 0, 255, 255), AcGiPixelBGRA32(0, 255, 0, 255),
                             AcGiPixelBGRA32(255, 0, 0, 255), AcGiPixelBGRA32(0, 0, 0, 0)};
    AcGiImageBGRA32 img(2, 2, px);
    wd.geometry().image(img, AcGePoint3d(24, 8, 0), AcGeVector3d(4, 0, 0), AcGeVector3d(0, 4, 0),
                        AcGiGeometry::kTransparency1Bit);
    // The same cube seen from the south-east, in the viewport pass, beside it.
    vd.hostViewport().setCamera(AcGePoint3d(65, -15, 20), AcGePoint3d(45, 5, 0), AcGeVector3d::kZAxis);
    vd.subEntityTraits().setColor(1);
    // The middle of the cube moves from (5, 5) to (45, 5), where the camera looks, and clear of
    // the frame, which ends at x = 30.
    vd.geometry().pushModelTransform(AcGeMatrix3d::translation(AcGeVector3d(40, 0, 0)));
    vd.geometry().shell(8, v, 30, faces);
    vd.geometry().popModelTransform();

    const std::string svg = hostSvgFromRecording(rec);
    EXPECT_NE(std::string::npos, svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_NE(std::string::npos, svg.find("fill=\"#FF0000\" fill-opacity=\"0.3\""));   // shell faces
    // One millimetre is 96 / 25.4 = 3.7795 SVG units; the search stops at 3.77 and leaves the
    // further digits open.
    EXPECT_NE(std::string::npos, svg.find("stroke=\"#0000FF\" stroke-width=\"3.77"));  // 1.00 mm
    EXPECT_NE(std::string::npos, svg.find("fill=\"#00FF00\" stroke=\"#00FF00\""));     // the filled disc
    EXPECT_NE(std::string::npos, svg.find(">Duct &lt;A&amp;B&gt;</text>"));
    EXPECT_NE(std::string::npos, svg.find("fill=\"#000000\""));  // colour 7 on paper
    EXPECT_NE(std::string::npos, svg.find("href=\"data:image/png;base64,iVBORw0KGgo"));
    size_t faceCount = 0;
    for (size_t at = svg.find("fill-opacity"); at != std::string::npos; at = svg.find("fill-opacity", at + 1))
        ++faceCount;
    // Two cubes of six faces each make 12; the filled disc is opaque and must not carry the
    // attribute.
    EXPECT_EQ(12u, faceCount);

    // One file per process: other test runs may write theirs at the same time.
    const std::string path = ::testing::TempDir() + "host_gi_picture_" + std::to_string(getpid()) + ".svg";
    ASSERT_TRUE(hostWriteSvg(rec, path.c_str()));
    std::ifstream in(path);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg, back);
    EXPECT_FALSE(hostWriteSvg(rec, "/nonexistent-dir/x.svg"));
    // This file is not removed at the end, so the printed path can be opened and looked at
    // afterwards.
    std::printf("picture written to %s\n", path.c_str());

    // Handed over a primitive at a time, as a regeneration draws them, the streamed picture is the
    // same picture, written once or again; the recording is emptied, its extents kept.
    rec.setExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    HostSvgStream stream;
    // The loop below overwrites the recording's list, so it has to run over a copy.
    std::vector<HostGiPrimitive> all(rec.primitives().begin(), rec.primitives().end());
    for (const HostGiPrimitive& p : all) {
        rec.primitives().assign(1, p);
        stream.take(rec);
        EXPECT_TRUE(rec.primitives().empty());
    }
    EXPECT_TRUE(rec.hasExtents());
    EXPECT_EQ(all.size(), stream.count());
    const std::string streamed = path + ".streamed.svg";
    // The second round shows that write() does not use up the primitives the stream has taken.
    for (int nTime = 0; nTime < 2; ++nTime) {
        size_t nLast = 0;
        // The callback has to come once for each primitive, counting up by one to the total, 6
        // here; nLast catches a skipped or repeated step.
        ASSERT_TRUE(stream.write(streamed.c_str(), [&](size_t nDone, size_t nTotal) {
            EXPECT_EQ(nLast + 1, nDone);
            EXPECT_EQ(all.size(), nTotal);
            nLast = nDone;
        }));
        EXPECT_EQ(all.size(), nLast);
        std::ifstream again(streamed);
        // The string was made before the extents were set on the recording, so equality here also
        // means that they do not alter the streamed picture.
        EXPECT_EQ(svg,
                  std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()));
    }
    EXPECT_FALSE(stream.write("/nonexistent-dir/x.svg"));
    std::remove(streamed.c_str());
}

// A picture holds only characters XML 1.0 allows, in whichever writer: a text's noncharacters U+FFFE
// and U+FFFF, half of a pair and a code past U+10FFFF are written as U+FFFD (a picture holding one
// does not parse, and a browser shows nothing of it); control characters but the tab are left out.
TEST(HostGi, PicturesHoldOnlyCharactersXmlAllows)
{
    HostGiRecording rec;
    HostWorldDraw wd(&rec);
    // The zero ends the text. 0x110000 needs a wchar_t of more than 16 bits. U+FDD0 is a
    // noncharacter too, but XML 1.0 allows it, so it has to come through unchanged.
    const wchar_t text[] = {L'a', 0xFFFE, L'b',  0xFFFF, L'c',   0xD800, L'd', 0x110000,
                            L'e', 0x01,   L'\t', L'f',   0xFDD0, L'&',   0};
    wd.geometry().text(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1.0, 1.0, 0.0, text);
    // EF BF BD is U+FFFD in UTF-8. The literal is broken before b, c, d and e because these are
    // hexadecimal digits and would otherwise be read as part of the escape in front of them.
    const std::string shown =
        ">a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD"
        "c\xEF\xBF\xBD"
        "d\xEF\xBF\xBD"
        "e\tf\xEF\xB7\x90&amp;</text>";
    const std::string svg = hostSvgFromRecording(rec);
    EXPECT_NE(std::string::npos, svg.find(shown)) << svg;
    const std::string path = ::testing::TempDir() + "host_gi_characters_" + std::to_string(getpid()) + ".svg";
    HostSvgStream stream;
    // This empties the recording, so the picture to compare with has to be made before it.
    stream.take(rec);
    ASSERT_TRUE(stream.write(path.c_str()));
    std::ifstream in(path);
    EXPECT_EQ(svg, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::remove(path.c_str());
}

TEST(HostGiTextStyle, ExtentsFollowTheCountHeightAndWidthFactor)
{
    AcGiTextStyle style;
    style.setTextSize(2.0);
    style.setXScale(0.5);
    EXPECT_EQ(AcGePoint2d(5 * 0.6 * 2.0 * 0.5, 2.0), style.extents(L"Hello", false, -1, false));
    // A count of -1 takes the whole string, while 2 limits it: 2 * 0.6 * 2.0 * 0.5 = 1.2, where
    // the height and the width factor cancel out.
    EXPECT_EQ(AcGePoint2d(2 * 0.6, 2.0), style.extents(L"Hello", false, 2, false));
    EXPECT_EQ(AcGePoint2d(0, 0), style.extents(L"", false, -1, false));
    EXPECT_EQ(AcGePoint2d(0, 0), style.extents(nullptr, false, -1, false));
    style.setTextSize(-1.0);  // refused
    style.setXScale(0.0);     // refused
    EXPECT_DOUBLE_EQ(2.0, style.textSize());
    EXPECT_DOUBLE_EQ(0.5, style.xScale());
    EXPECT_EQ(0, style.loadStyleRec());
    style.setFileName(L"romans.shx");
    // The result changes from 0 to 1 once a font file is named, while loadCount() counts both
    // calls.
    EXPECT_EQ(1, style.loadStyleRec());
    EXPECT_EQ(2, style.loadCount());
}

TEST(HostGiTextStyle, FilledFromATextStyleRecord)
{
    AcDbDatabase db;
    AcDbTextStyleTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db.getTextStyleTable(pTable, AcDb::kForWrite));
    AcDbTextStyleTableRecord* pRec = new AcDbTextStyleTableRecord;
    pRec->setName(L"Labels");
    pRec->setTextSize(3.5);
    pRec->setXScale(0.9);
    pRec->setFont(L"Arial", true, false, 204, 34);
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, pTable->add(id, pRec));
    // After add() the database owns the record, so it is closed and not deleted. Record and table
    // are closed before the style is read by id, since an object open for write cannot be opened
    // again for read.
    pRec->close();
    pTable->close();

    AcGiTextStyle style(&db);
    ASSERT_EQ(Acad::eOk, fromAcDbTextStyle(style, id));
    EXPECT_STREQ(L"Labels", style.styleName());
    EXPECT_DOUBLE_EQ(3.5, style.textSize());
    EXPECT_DOUBLE_EQ(0.9, style.xScale());
    ACHAR* face = nullptr;
    // The start values differ from the expected ones, so an argument that font() leaves untouched
    // fails its check.
    bool bold = false, italic = true;
    int charset = 0, pitch = 0;
    style.font(face, bold, italic, charset, pitch);
    EXPECT_STREQ(L"Arial", face);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(204, charset);
    EXPECT_EQ(34, pitch);
    // The face name is allocated by font() and has to be freed by the caller.
    acutDelBuffer(face);
    EXPECT_EQ(1, style.loadStyleRec());
    // The layer table is no text style; a null id neither.
    EXPECT_EQ(Acad::eInvalidInput, fromAcDbTextStyle(style, db.layerTableId()));
    EXPECT_EQ(Acad::eInvalidInput, fromAcDbTextStyle(style, AcDbObjectId::kNull));
}
