// The preview entity: what each converter appends, the markers, the viewport filter, explosion,
// extents and the record.

#include <cmath>
#include <functional>
#include <memory>

#include "EntityFixture.h"
#include "GeomAccSpoolFaceImage.h"
#include "GeomAccTagLead.h"
#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomEntLayout.h"
#include "GeomEntSpool.h"
#include "GeomEntTag.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "VrexFiler.h"
#include "VrexJigEntity.h"
#include "VrexLayout.h"
#include "VrexTag.h"
#include "host/entities.h"
#include "host/filer.h"
#include "host/gi.h"

namespace {

const double kPi = 3.14159265358979323846;

// The tolerance of 1e-9 is a thousand times finer than the 1e-6 the preview uses to tell repeated
// lines apart, so a point that has merely slipped within that tolerance still fails here.
bool Near(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.isEqualTo(b, 1e-9);
}

// The preview with its protected host operations reachable.
class Jig : public CVrexJigEntity
{
public:
    using CVrexJigEntity::subExplode;
    using CVrexJigEntity::subGetGeomExtents;
    using CVrexJigEntity::subViewportDraw;
    using CVrexJigEntity::subWorldDraw;

    int count() const { return GetWire().m_aItems.length(); }
    // There is no range check, so a test has to assert count() before it reads an item. The result
    // is typed as a line even for an arc; ask IsArc() before casting it to CGeomArc.
    const CGeomLine& item(int i) const { return *GetWire().m_aItems[i]; }
};

// A host entity holding a spool sheet's geometry, as the sheet's host class does.
class SpoolHolder : public CVrexEntityOf<CGeomEntSpool, kObjectSpool>
{};

// A dimension of neither linear kind.
class OtherDimension : public AcDbDimension
{};

class VrexJigEntityTest : public CEntityFixture
{};

}  // namespace

TEST_F(VrexJigEntityTest, ConvertersAppendTheirItems)
{
    // Start and finish coincide, so there is no length to draw as a line. This is the case in
    // which the layout converter gives a circle, as two arcs.
    CVrexLayout still;
    still.setGeom()->setStart(CGeomPoint3d(1, 2, 3));
    still.setGeom()->setFinish(CGeomPoint3d(1, 2, 3));
    AcDbCircle circle(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 0, 1), 2);
    AcDbRotatedDimension rotated;
    rotated.setXLine1Point(AcGePoint3d(0, 0, 0));
    rotated.setXLine2Point(AcGePoint3d(10, 0, 0));
    rotated.setTextPosition(AcGePoint3d(5, 3, 0));
    AcDbAlignedDimension aligned;
    aligned.setXLine1Point(AcGePoint3d(0, 0, 0));
    aligned.setXLine2Point(AcGePoint3d(0, 8, 0));
    aligned.setTextPosition(AcGePoint3d(-2, 4, 0));
    OtherDimension other;
    CGeomShell shell;
    shell.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    shell.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    CGeomEdge good;
    good.m_nPoint1 = 0;
    good.m_nPoint2 = 1;
    // An edge names its ends by index into m_aPoints, and -1 leaves the second end without a
    // point. The open edge goes in ahead of the good one, so a converter that stopped at it,
    // instead of passing over it, would give 0 items and not 1.
    CGeomEdge open = good;
    open.m_nPoint2 = -1;
    shell.m_aEdges.append(open);
    shell.m_aEdges.append(good);
    CVrexEntity bare;

    // Each row runs on a fresh preview. nItems is what the converter adds beyond the line put
    // there first, and nArcs is how many of those additions are arcs. For a circle both are 2, one
    // for each half.
    const struct
    {
        const char* szWhat;
        std::function<void(Jig&)> add;
        int nItems;
        int nArcs;
    } cases[] = {
        {"still layout", [&](Jig& j) { j.AddLayoutEntity(&still); }, 2, 2},
        {"host circle", [&](Jig& j) { j.AddAcDbCircle(&circle); }, 2, 2},
        {"rotated dimension", [&](Jig& j) { j.AddAcDbDimension(&rotated); }, 2, 0},
        {"aligned dimension", [&](Jig& j) { j.AddAcDbDimension(&aligned); }, 2, 0},
        {"other dimension", [&](Jig& j) { j.AddAcDbDimension(&other); }, 0, 0},
        {"shell with an open edge", [&](Jig& j) { j.AddGeomShell(shell); }, 1, 0},
        {"entity without geometry", [&](Jig& j) { j.AddEntity(&bare); }, 0, 0},
        {"layout of another kind", [&](Jig& j) { j.AddLayoutEntity(&bare); }, 0, 0},
        {"nulls",
         [&](Jig& j) {
             j.AddAcDbLine(nullptr);
             j.AddAcDbCircle(nullptr);
             j.AddAcDbDimension(nullptr);
             j.AddEntity(nullptr);
             j.AddCeilEntity(nullptr);
             j.AddAccessory(nullptr);
             j.AddLayoutEntity(nullptr);
             j.AddTagEntity(nullptr);
             j.AddSpoolEntity(nullptr);
             j.AddReportEntity(nullptr);
             j.AddCrossEntity(nullptr);
             // AddDuctline is overloaded, and the casts fix which overload receives the null
             // pointer.
             j.AddDuctline(static_cast<const CVrexEntity*>(nullptr));
             j.AddDuctline(static_cast<const CGeomDuctNode*>(nullptr), 1);
         },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Jig jig;
        // Converters append: a line already there stays first.
        jig.AddGeomLine(CGeomLine(CGeomPoint3d(9, 9, 9), CGeomPoint3d(9, 9, 10)));
        c.add(jig);
        // This has to be fatal, because the reads below index the wire. It ends the whole test, so
        // later rows do not run after a wrong count. The 1 is the line added first.
        ASSERT_EQ(1 + c.nItems, jig.count());
        EXPECT_TRUE(Near(CGeomPoint3d(9, 9, 9), jig.item(0).GetStart()));
        int nArcs = 0;
        for (int i = 1; i < jig.count(); ++i) nArcs += jig.item(i).IsArc() ? 1 : 0;
        EXPECT_EQ(c.nArcs, nArcs);
    }

    // The still layout: a circle of radius 0.5 round its point, in two halves.
    Jig layout;
    layout.AddLayoutEntity(&still);
    for (int i = 0; i < 2; ++i) {
        // The cast is valid only for an arc; the still layout row in the table above expects both
        // items to be arcs.
        const CGeomArc& arc = static_cast<const CGeomArc&>(layout.item(i));
        EXPECT_NEAR(0.5, arc.GetRadius(), 1e-9);
        EXPECT_TRUE(Near(CGeomPoint3d(1, 2, 3), arc.GetCenter()));
    }
    // The host circle: the halves meet at the points of parameters 0 and pi.
    Jig host;
    host.AddAcDbCircle(&circle);
    // The expected ends are asked of the circle itself, so the test does not depend on where the
    // host starts its parameter. For this centre, normal and radius they are (7, 0, 0) and (3, 0,
    // 0).
    AcGePoint3d ptZero;
    AcGePoint3d ptHalf;
    ASSERT_EQ(Acad::eOk, circle.getPointAtParam(0, ptZero));
    ASSERT_EQ(Acad::eOk, circle.getPointAtParam(kPi, ptHalf));
    const CGeomPoint3d zero(ptZero.x, ptZero.y, ptZero.z);
    const CGeomPoint3d half(ptHalf.x, ptHalf.y, ptHalf.z);
    EXPECT_TRUE(Near(zero, host.item(0).GetStart()));
    EXPECT_TRUE(Near(half, host.item(0).GetFinish()));
    EXPECT_TRUE(Near(half, host.item(1).GetStart()));
    EXPECT_TRUE(Near(zero, host.item(1).GetFinish()));
    EXPECT_NEAR(2, static_cast<const CGeomArc&>(host.item(1)).GetRadius(), 1e-9);
    // The dimension: through its text position.
    Jig dim;
    dim.AddAcDbDimension(&rotated);
    // A dimension becomes two lines that meet at the text: the first ends at (5, 3, 0), and the
    // second ends at the second extension line point, (10, 0, 0).
    EXPECT_TRUE(Near(CGeomPoint3d(5, 3, 0), dim.item(0).GetFinish()));
    EXPECT_TRUE(Near(CGeomPoint3d(10, 0, 0), dim.item(1).GetFinish()));
}

TEST_F(VrexJigEntityTest, PlanViewLeavesOutEndOnAndRepeatedLinesButKeepsArcs)
{
    Jig jig;
    jig.AddGeomLine(CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 0, 5)));  // end-on
    jig.AddGeomLine(CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0)));  // drawn
    // The height of 3 does not save this line. In plan only x and y count, so it falls on the one
    // before it, and running the other way makes no difference.
    jig.AddGeomLine(CGeomLine(CGeomPoint3d(4, 0, 3), CGeomPoint3d(0, 0, 3)));  // over it, reversed
    jig.AddGeomLine(CGeomLine(CGeomPoint3d(0, 1, 0), CGeomPoint3d(4, 1, 0)));  // drawn
    const CGeomArc arc(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 0), CGeomPoint3d(2, 0, 0));
    jig.AddGeomLine(arc);
    jig.AddGeomLine(arc);  // arcs are never compared

    HostViewportDraw plan;
    jig.subViewportDraw(&plan);
    int nLines = 0;
    int nArcs = 0;
    for (const HostGiPrimitive& p : plan.recording().primitives()) {
        if (p.kind == HostGiPrimitive::kPolyline) {
            ++nLines;
            ASSERT_EQ(2u, p.points.size());
            // The sign matters as well as the length. The line added first is the one kept,
            // running from x = 0 to 4; had its reversed repeat been drawn instead, the difference
            // would be -4.
            EXPECT_DOUBLE_EQ(4, p.points[1].x - p.points[0].x);
        }
        if (p.kind == HostGiPrimitive::kArc) ++nArcs;
    }
    EXPECT_EQ(2, nLines);
    EXPECT_EQ(2, nArcs);

    // Seen from the side every line is drawn, but the one lying behind the first.
    HostViewportDraw side;
    // Looking along +Y, only x and z separate the lines. The vertical one is no longer end-on, and
    // the one at height 3 no longer covers its neighbour at height 0. The line at y = 1 now falls
    // behind the line at y = 0 and is left out. That makes three lines, plus both arcs, which stay
    // although they are seen edge-on.
    side.hostViewport().setCamera(AcGePoint3d(2, -10, 0), AcGePoint3d(2, 0, 0), AcGeVector3d(0, 0, 1));
    jig.subViewportDraw(&side);
    EXPECT_EQ(3u + 2u, side.recording().primitives().size());

    // The world pass leaves it all to the viewport pass.
    HostWorldDraw world;
    EXPECT_FALSE(jig.subWorldDraw(&world));
    EXPECT_TRUE(world.recording().primitives().empty());
}

TEST_F(VrexJigEntityTest, ALineRepeatsAnotherOnlyWithBothEndsWithinTheTolerance)
{
    // Plan view (the point tolerance is 1e-6): which lines a preview draws, in order.
    const double e = 0.9e-6;
    // Row order is part of the test. A line is left out because of one that came before it, so
    // moving a row can change which of two matching lines is drawn and make the expected flags
    // wrong.
    const struct
    {
        CGeomPoint3d a, b;
        bool bDrawn;
    } aCases[] = {
        {{0, 0, 0}, {4, 0, 0}, true},
        {{4 + e, 0, 0}, {0, -e, 0}, false},       // the first, reversed, just within
        {{-e, e, 7}, {4 - e, e, 0}, false},       // the first, starting just before it in x
        {{0, 2e-6, 0}, {4, 0, 0}, true},          // the same start x, but not the same start
        {{0, 0, 0}, {4, 1.1e-6, 0}, true},        // the same start, not the same finish
        {{100, 5, 0}, {-50, 5, 0}, true},         // far away, running back
        {{-50, 5, 3}, {100 - e, 5, 0}, false},    // that one reversed
        {{-50 + 2e-6, 5, 0}, {100, 5, 0}, true},  // just beyond the tolerance in x
        {{4, 1.1e-6, 0}, {0, 0, 0}, false},       // the fifth, reversed
    };
    Jig jig;
    for (const auto& c : aCases) jig.AddGeomLine(CGeomLine(c.a, c.b));
    HostViewportDraw plan;
    jig.subViewportDraw(&plan);
    std::vector<std::vector<AcGePoint3d>> aDrawn;
    for (const HostGiPrimitive& p : plan.recording().primitives()) aDrawn.push_back(p.points);
    // Counts the rows expected to be drawn so far, and so is also the index of the next recorded
    // primitive. i walks the table while n moves on only at a drawn row.
    size_t n = 0;
    for (size_t i = 0; i < sizeof aCases / sizeof aCases[0]; ++i) {
        if (!aCases[i].bDrawn) continue;
        SCOPED_TRACE(i);
        ASSERT_LT(n, aDrawn.size());
        ASSERT_EQ(2u, aDrawn[n].size());
        // The default AcGeTol is much finer than the offsets in the table, so the first row and
        // the fifth, 1.1e-6 apart at one end, cannot be mistaken for each other. Comparing start
        // with start also checks that a line keeps its own direction.
        EXPECT_TRUE(
            aDrawn[n][0].isEqualTo(AcGePoint3d(aCases[i].a.x, aCases[i].a.y, aCases[i].a.z), AcGeTol()));
        EXPECT_TRUE(
            aDrawn[n][1].isEqualTo(AcGePoint3d(aCases[i].b.x, aCases[i].b.y, aCases[i].b.z), AcGeTol()));
        ++n;
    }
    // Catches primitives left over after the last expected one; the table expects five lines
    // drawn.
    EXPECT_EQ(n, aDrawn.size());
}

TEST_F(VrexJigEntityTest, PlaneGridAndArrow)
{
    // Step 1 over size 4 puts lines at -2, -1, 0, 1 and 2 in two directions, which makes 10. The
    // other rows expect no grid. Their size divided by step is 2, 1e310 (beyond the range of a
    // double), 4e7 and 1e18 (beyond a 32-bit int).
    const struct
    {
        double fStep, fSize;
        int nLines;
    } cases[] = {{1, 4, 10}, {1, 2, 0}, {1e-300, 1e10, 0}, {1e-7, 4, 0}, {1e-9, 1e9, 0}};
    CGeomAxis axis;
    axis.m_vXDir = CGeomVector3d(1, 0, 0);
    axis.m_vZDir = CGeomVector3d(0, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fStep << " " << c.fSize);
        Jig jig;
        jig.AddGeomLine(CGeomLine(CGeomPoint3d(), CGeomPoint3d(1, 1, 1)));  // emptied first
        jig.CreatePlane(axis, c.fStep, c.fSize);
        // The rows expecting 0 also show that a refused grid still empties the preview; otherwise
        // the line added above would leave a count of 1.
        EXPECT_EQ(c.nLines, jig.count());
    }
    Jig grid;
    grid.CreatePlane(axis, 1, 4);
    for (int i = 0; i < grid.count(); ++i) {
        const CGeomLine& line = grid.item(i);
        EXPECT_NEAR(4, line.GetLength(), 1e-9);
        const CGeomPoint3d ptMid = line.GetMidPoint();
        // A grid line is centred on one of the axes, so its offset is whichever midpoint
        // coordinate is not zero. For a line through the origin both are zero and f is 0. Offsets
        // must be whole steps and reach no further than half the size, 2.
        const double f = std::fabs(ptMid.x) > 1e-9 ? ptMid.x : ptMid.y;
        EXPECT_NEAR(std::round(f), f, 1e-9);
        EXPECT_LE(std::fabs(f), 2.0);
    }

    // Arrow: the apex 10 from the start, the cone 2 long with a base of radius 2.
    Jig arrow;
    const CGeomPoint3d ptStart(1, 1, 0);
    arrow.CreateArrow(ptStart, CGeomVector3d(0, 10, 0), 2);
    const CGeomPoint3d ptApex(1, 11, 0);
    int nGenerators = 0;
    bool bShaft = false;
    // Items are sorted by shape, not by position in the wire: arcs belong to the base circle,
    // lines starting at the apex are generators, and what remains must be the shaft. The base
    // centre lies 2 back from the apex, at y = 11 - 2 = 9.
    for (int i = 0; i < arrow.count(); ++i) {
        const CGeomLine& line = arrow.item(i);
        if (line.IsArc()) {
            EXPECT_NEAR(2, static_cast<const CGeomArc&>(line).GetRadius(), 1e-9);
            EXPECT_NEAR(9, static_cast<const CGeomArc&>(line).GetCenter().y, 1e-9);
        } else if (Near(line.GetStart(), ptApex)) {
            ++nGenerators;
            EXPECT_NEAR(9, line.GetFinish().y, 1e-9);
            EXPECT_NEAR(2, line.GetFinish().distanceTo(CGeomPoint3d(1, 9, 0)), 1e-9);
        } else {
            // Assigned, not accumulated, so a stray line after the shaft would set it back to
            // false and fail the test.
            bShaft = Near(ptStart, line.GetStart()) && Near(ptApex, line.GetFinish());
        }
    }
    EXPECT_EQ(6, nGenerators);
    EXPECT_TRUE(bShaft);
}

TEST_F(VrexJigEntityTest, ExplodeGivesChordsAndEmptyExtentsAreRefused)
{
    Jig jig;
    jig.AddGeomLine(CGeomArc(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 0), CGeomPoint3d(2, 0, 0)));
    AcDbVoidPtrArray parts;
    ASSERT_EQ(Acad::eOk, jig.subExplode(parts));
    ASSERT_EQ(1, parts.length());
    // Explode hands back new entities as untyped pointers, and the caller has to free them. The
    // count of 1 asserted above means this one pointer covers the whole result.
    std::unique_ptr<AcDbEntity> pPart(static_cast<AcDbEntity*>(parts[0]));
    const AcDbLine* pLine = AcDbLine::cast(pPart.get());
    ASSERT_NE(nullptr, pLine);
    // The arc comes back as the straight line between its ends; its middle point (1, 1, 0) is
    // lost.
    EXPECT_EQ(AcGePoint3d(0, 0, 0), pLine->startPoint());
    EXPECT_EQ(AcGePoint3d(2, 0, 0), pLine->endPoint());

    // Extents: the item ends; for an empty wire an error and the extents untouched.
    AcDbExtents box;
    ASSERT_EQ(Acad::eOk, jig.subGetGeomExtents(box));
    EXPECT_EQ(AcGePoint3d(2, 0, 0), box.maxPoint());
    jig.Clear();
    EXPECT_NE(Acad::eOk, jig.subGetGeomExtents(box));
    EXPECT_EQ(AcGePoint3d(0, 0, 0), box.minPoint());
    EXPECT_EQ(AcGePoint3d(2, 0, 0), box.maxPoint());
}

TEST_F(VrexJigEntityTest, TagAddsCellsWithTextItsLeaderAndEveryItemOfItsFrame)
{
    CVrexTag tag;
    CGeomEntTag* pTag = tag.setGeom();
    // The sheet axes are set to the world axes, so the cell and frame sizes below can be read
    // directly as world lengths.
    pTag->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pTag->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pTag->m_sizeLayout = {6, 2};
    CGeomSketchFieldTag cell;
    cell.m_text.m_strText = L"Q";
    cell.m_ptFirst.set(0, 0);
    cell.m_ptSecond.set(6, -2);
    pTag->m_aFields.append(cell);
    cell.m_text.m_strText = L"";
    pTag->m_aFields.append(cell);
    pTag->m_pLeader->m_aVertex.append(CGeomPoint3d(-5, -5, 0));

    Jig jig;
    jig.AddTagEntity(&tag);
    ASSERT_EQ(4, jig.count());  // the cell with text only; a leader of one point adds nothing

    pTag->m_strFrameType = L"Rectangular";
    pTag->m_pLeader->m_aVertex.append(CGeomPoint3d(-2, -1, 0));
    Jig framed;
    framed.AddTagEntity(&tag);
    // Four sides of the cell, one leader line now that the leader has two points, and four sides
    // of the frame.
    ASSERT_EQ(4 + 1 + 4, framed.count());
    // The frame closes: its four sides run round the box, none left out.
    double fPerimeter = 0;
    // Starting at 5 relies on the order cell, leader, frame. The leader is 5 long, from (-5, -5)
    // to (-2, -1), so if it took the place of a frame side of 6 or 2 the sum would be 15 or 19,
    // not 16.
    for (int i = 5; i < framed.count(); ++i) fPerimeter += framed.item(i).GetLength();
    EXPECT_NEAR(2 * (6 + 2), fPerimeter, 1e-9);
}

TEST_F(VrexJigEntityTest, SpoolOutlineLiesOnTheSheetInMillimetres)
{
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    SpoolHolder sheet;
    CGeomEntSpool* pSpool = sheet.setGeom();
    pSpool->m_pShell->m_ptOrigin = CGeomPoint3d(100, 0, 0);
    // With X along world Y and Z up, the sheet's own Y, which is Z cross X, points along world -X.
    // Going down the sheet therefore increases world x, starting from the origin at 100.
    pSpool->m_pShell->m_vXDir = CGeomVector3d(0, 1, 0);
    pSpool->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    pSpool->m_fCell = 10;
    CGeomAccSpoolFaceImage* pFace = new CGeomAccSpoolFaceImage();
    // Two opposite corners in cells, (1, 2) and (5, 6). At 10 per cell the far corner lies at x =
    // 100 + 60 = 160 and y = 50.
    pFace->m_rcCell = {1, 2, 5, 6};
    pSpool->m_aFace.append(pFace);

    Jig jig;
    jig.AddSpoolEntity(&sheet);
    ASSERT_EQ(4, jig.count());
    // Cell (1, 2) is 10 along the sheet's X (world Y) and 20 down its Y (world +X).
    EXPECT_TRUE(Near(CGeomPoint3d(120, 10, 0), jig.item(0).GetStart()));
    EXPECT_TRUE(Near(CGeomPoint3d(160, 10, 0), jig.item(0).GetFinish()));
    EXPECT_TRUE(Near(CGeomPoint3d(160, 50, 0), jig.item(1).GetFinish()));
    // The fourth side ends where the first one started, so the outline is closed.
    EXPECT_TRUE(Near(CGeomPoint3d(120, 10, 0), jig.item(3).GetFinish()));
    // The face's own centre, as the sheet places its picture, is the outline's centre.
    const CGeomPoint3d ptCentre = pSpool->getToWorldMatrix(0) * CGeomPoint3d();
    EXPECT_TRUE(Near(CGeomPoint3d(140, 30, 0), ptCentre));
}

TEST_F(VrexJigEntityTest, RecordRoundTripsAndOtherVersionsLeaveItEmpty)
{
    CVrexJigEntity::desc();
    Jig original;
    original.AddGeomLine(CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 2, 3)));
    original.AddGeomLine(CGeomArc(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 0), CGeomPoint3d(2, 0, 0)));
    // The fatal check inside this lambda leaves only the lambda, which is enough to protect the
    // item reads that follow it; the test itself carries on with the next filer.
    const auto same = [&](const Jig& read) {
        ASSERT_EQ(2, read.count());
        EXPECT_TRUE(Near(CGeomPoint3d(1, 2, 3), read.item(0).GetFinish()));
        EXPECT_TRUE(read.item(1).IsArc());
    };
    {
        HostDwgFiler dwg;
        ASSERT_EQ(Acad::eOk, original.dwgOutFields(&dwg));
        // Writing leaves the filer at its end, so it has to go back to the start before the same
        // record can be read.
        dwg.rewind();
        Jig read;
        ASSERT_EQ(Acad::eOk, read.dwgInFields(&dwg));
        same(read);
    }
    {
        HostDxfFiler dxf;
        ASSERT_EQ(Acad::eOk, original.dxfOutFields(&dxf));
        dxf.rewind();
        Jig read;
        ASSERT_EQ(Acad::eOk, read.dxfInFields(&dxf));
        same(read);
    }
    // Version 1: refused, and what the preview held is gone.
    HostDwgFiler newer;
    // The qualified call writes only the base entity's part, without the preview's own. The block
    // below then writes that part by hand, in the order reading expects: head, then wire.
    ASSERT_EQ(Acad::eOk, original.AcDbEntity::dwgOutFields(&newer));
    {
        CVrexFiler f(&newer);
        ASSERT_TRUE(f.setHead(L"CVrexJigEntity", 1));
        CGeomWire wire;
        // A well-formed wire follows the head, so the version number is what the refusal turns on.
        wire.appendLine(new CGeomLine(CGeomPoint3d(), CGeomPoint3d(1, 0, 0)));
        ASSERT_TRUE(wire.Save(&f));
    }
    newer.rewind();
    Jig read;
    // Gives the preview something to lose; without this line the count of 0 at the end would prove
    // nothing.
    read.AddGeomLine(CGeomLine(CGeomPoint3d(), CGeomPoint3d(5, 0, 0)));
    EXPECT_EQ(Acad::eDwgObjectImproperlyRead, read.dwgInFields(&newer));
    EXPECT_EQ(0, read.count());
}
