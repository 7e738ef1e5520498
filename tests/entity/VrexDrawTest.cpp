// The shape adapters and the entity base's drawing, snaps, grips, explosion and group colour.

#include <cmath>
#include <memory>

#include "EntityFixture.h"
#include "GeomArc.h"
#include "GeomCut.h"
#include "GeomEntity.h"
#include "GeomLayerSet.h"
#include "GeomLine.h"
#include "GeomShell.h"
#include "GeomShellDuct.h"
#include "GeomViewPort.h"
#include "GeomWire.h"
#include "ScriptedArx.h"
#include "VrexEntity.h"
#include "VrexGeomCut.h"
#include "VrexGeomLine.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomWire.h"
#include "VrexLayerTable.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/grip.h"

namespace {

class VrexDrawTest : public CEntityFixture
{};

// A wall: an entity class whose explosion gives its mesh's lines.
class CTestWall : public CVrexEntity
{
public:
    // The type is all that sets this class apart from the entity base. With the same geometry a
    // wall explodes and a plain CVrexEntity refuses, as ExplosionAndIntersections checks.
    _OBJECTTYPE GetType() const override { return kObjectWall; }
};

// The loop and the holes are indexes into the shell's points. Holes are stored as pointers, so
// each array is made with new: a local one would be gone when the face is returned.
CGeomFace Face(std::initializer_list<short> loop,
               std::initializer_list<std::initializer_list<short>> holes = {})
{
    CGeomFace face;
    for (short i : loop) face.m_aLoop.append(i);
    for (const auto& hole : holes) {
        AcMemArray<short>* pHole = new AcMemArray<short>();
        for (short i : hole) pHole->append(i);
        face.m_aHoles.append(pHole);
    }
    return face;
}

// The two numbers are indexes into the shell's points. They are not checked, which lets a test
// pass -1 for an edge that has no vertex.
CGeomEdge Edge(short a, short b)
{
    CGeomEdge edge;
    edge.m_nPoint1 = a;
    edge.m_nPoint2 = b;
    return edge;
}

// The wire lies far from the box that Build places around the origin, so the two helpers below can
// tell wire from shell by coordinates alone.
const CGeomPoint3d kWireStart(100, 100, 0);
const CGeomPoint3d kWireEnd(200, 100, 0);

// Whether the recording holds a two-point polyline along the wire's line.
bool DrewWire(const HostGiRecording& rec)
{
    for (const HostGiPrimitive& p : rec.primitives()) {
        // Both ends must match exactly and in this order. A wire drawn from end to start would not
        // count here, and DrewShell would take it for a shell line.
        if (p.kind == HostGiPrimitive::kPolyline && p.points.size() == 2 &&
            CVrexGeomMap::point(p.points[0]) == kWireStart && CVrexGeomMap::point(p.points[1]) == kWireEnd)
            return true;
    }
    return false;
}

// Drawn shell: a shell primitive (world pass) or polylines other than the wire's (viewport pass).
bool DrewShell(const HostGiRecording& rec)
{
    for (const HostGiPrimitive& p : rec.primitives()) {
        if (p.kind == HostGiPrimitive::kShell) return true;
        // The second point is read only when the first one is the wire's start.
        if (p.kind == HostGiPrimitive::kPolyline &&
            !(CVrexGeomMap::point(p.points[0]) == kWireStart && CVrexGeomMap::point(p.points[1]) == kWireEnd))
            return true;
    }
    return false;
}

// An entity with a box mesh, a one-line wire and two points, of the given draw type.
void Build(CVrexEntity& e, int nDrawType, bool bShell = true, bool bWire = true)
{
    CGeomEntity* g = e.setGeometry();
    // The size of 1.0 reaches to both sides of the centre: the extents expected further down run
    // from -1 to 1 on each axis.
    if (bShell)
        g->m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), 1.0);
    if (bWire) {
        CGeomWire wire;
        wire.appendLine(new CGeomLine(kWireStart, kWireEnd));
        g->setWire(&wire);
    }
    // These two points are what the entity offers as node snaps and as grips. The tests below rely
    // on their order: (1, 2, 3) first, then (4, 5, 6).
    g->m_aPoints.append(CGeomPoint3d(1, 2, 3));
    g->m_aPoints.append(CGeomPoint3d(4, 5, 6));
    g->m_nDrawType = nDrawType;
}

}  // namespace

TEST_F(VrexDrawTest, ShellWorldDrawFaceList)
{
    CGeomShell shell;
    // The points lie on a parabola, where no three are in line, so a face can be left out only for
    // its number of vertices and not for its shape.
    for (int i = 0; i < 8; ++i) shell.m_aPoints.append(CGeomPoint3d(i, i * i, 0));
    shell.m_aFaces.append(Face({0, 1, 2}));
    shell.m_aFaces.append(Face({3, 4}, {{5, 6, 7}}));                // two vertices: left out with its hole
    shell.m_aFaces.append(Face({0, 1, 2, 3}, {{4, 5}, {5, 6, 7}}));  // its 2-vertex hole alone left out
    HostWorldDraw draw;
    EXPECT_EQ(1, CVrexGeomShell(&shell).worldDraw(&draw));
    ASSERT_EQ(1u, draw.recording().primitives().size());
    const HostGiPrimitive& p = draw.recording().primitives()[0];
    EXPECT_EQ(HostGiPrimitive::kShell, p.kind);
    // All the points are sent, even point 4, which no remaining loop uses. The indexes in the face
    // list therefore need no renumbering.
    EXPECT_EQ(8u, p.points.size());
    // Each loop is preceded by its vertex count, and a negative count marks a hole in the face
    // before it. The first face gives 3, 0, 1, 2, the second gives nothing, and the third gives 4,
    // 0, 1, 2, 3 followed by -3, 5, 6, 7 for its hole.
    const std::vector<Adesk::Int32> expected = {3, 0, 1, 2, 4, 0, 1, 2, 3, -3, 5, 6, 7};
    EXPECT_EQ(expected, p.faces);

    // An empty mesh still makes its one call; no mesh makes none.
    HostWorldDraw empty;
    CGeomShell none;
    EXPECT_EQ(1, CVrexGeomShell(&none).worldDraw(&empty));
    EXPECT_EQ(1u, empty.recording().primitives().size());
    EXPECT_EQ(1, CVrexGeomShell(nullptr).worldDraw(&empty));
    // The count is still the 1 left by the empty mesh, since the same recording is used again. The
    // adapter without a mesh answers 1 all the same.
    EXPECT_EQ(1u, empty.recording().primitives().size());
}

TEST_F(VrexDrawTest, ShellExplodeSkipsEdgesWithoutTwoPoints)
{
    CGeomShell shell;
    shell.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    shell.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    // This repeats the position of point 1 under another index, so edge 1-2 can be found to have
    // no length only by comparing coordinates, not indexes.
    shell.m_aPoints.append(CGeomPoint3d(1, 0, 0));
    shell.m_aPoints.append(CGeomPoint3d(0, 4, 0));
    shell.m_aEdges.append(Edge(0, 1));
    shell.m_aEdges.append(Edge(1, 2));   // coincident points
    shell.m_aEdges.append(Edge(-1, 0));  // no vertex
    shell.m_aEdges.append(Edge(2, 3));
    AcMemArray<AcDbEntity*> pieces;
    CVrexGeomShell(&shell).explode(pieces);
    ASSERT_EQ(2, pieces.length());
    // Four edges give two pieces, and the skipped ones leave no null entries: pieces[1] is the
    // fourth edge, from point 2 to point 3.
    AcDbLine* pLine = AcDbLine::cast(pieces[1]);
    ASSERT_NE(nullptr, pLine);
    EXPECT_EQ(AcGePoint3d(1, 0, 0), pLine->startPoint());
    EXPECT_EQ(AcGePoint3d(0, 4, 0), pLine->endPoint());
    // The pieces are new host entities that belong to the caller.
    for (int i = 0; i < pieces.length(); ++i) delete pieces[i];

    // The snap points are those of host lines.
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    CVrexGeomShell(&shell).getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                          snaps, ids);
    // The two skipped edges give no snaps either. The middles are those of (0, 0, 0)-(1, 0, 0) and
    // (1, 0, 0)-(0, 4, 0).
    ASSERT_EQ(2, snaps.length());
    EXPECT_EQ(AcGePoint3d(0.5, 0, 0), snaps[0]);
    EXPECT_EQ(AcGePoint3d(0.5, 2, 0), snaps[1]);
}

TEST_F(VrexDrawTest, LineAndArcBecomeHostEntities)
{
    // A clockwise arc runs, counter-clockwise about its normal, from the end's angle.
    const CGeomPoint3d start(1, 0, 0);
    const CGeomPoint3d onArc(0, 1, 0);
    const CGeomPoint3d end(-1, 0, 0);
    CGeomArc ccw(start, onArc, end, 0);
    // Both arcs get the same three points on the unit circle and differ only in the last argument,
    // the clockwise flag. The checks below expect their ends to be exchanged.
    CGeomArc cw(start, onArc, end, 1);
    std::unique_ptr<AcDbEntity> pCcw(CVrexGeomLine(&ccw).createEntity());
    std::unique_ptr<AcDbEntity> pCw(CVrexGeomLine(&cw).createEntity());
    AcDbArc* pArcCcw = AcDbArc::cast(pCcw.get());
    AcDbArc* pArcCw = AcDbArc::cast(pCw.get());
    ASSERT_NE(nullptr, pArcCcw);
    ASSERT_NE(nullptr, pArcCw);
    EXPECT_NEAR(1.0, pArcCw->radius(), 1e-12);
    AcGePoint3d ptFirst;
    AcGePoint3d ptLast;
    pArcCcw->getStartPoint(ptFirst);
    pArcCcw->getEndPoint(ptLast);
    EXPECT_TRUE(ptFirst.isEqualTo(CVrexGeomMap::point(start)));
    EXPECT_TRUE(ptLast.isEqualTo(CVrexGeomMap::point(end)));
    pArcCw->getStartPoint(ptFirst);
    pArcCw->getEndPoint(ptLast);
    EXPECT_TRUE(ptFirst.isEqualTo(CVrexGeomMap::point(end)));
    EXPECT_TRUE(ptLast.isEqualTo(CVrexGeomMap::point(start)));
    AcGePoint3d ptMid;
    double fStart = 0.0;
    double fEnd = 0.0;
    pArcCw->getStartParam(fStart);
    pArcCw->getEndParam(fEnd);
    // The ends alone cannot tell the upper half circle from the lower one, as both run between
    // (-1, 0, 0) and (1, 0, 0). The middle parameter can: the lower half would give (0, -1, 0). To
    // pass through (0, 1, 0) from the left end, the host arc's normal must point along -Z.
    pArcCw->getPointAtParam((fStart + fEnd) / 2, ptMid);
    EXPECT_TRUE(ptMid.isEqualTo(AcGePoint3d(0, 1, 0), AcGeTol())) << ptMid.x << " " << ptMid.y;

    // Collinear arc points: a host line, drawn as a two-point polyline.
    CGeomArc flat(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 0, 0), 1);
    std::unique_ptr<AcDbEntity> pFlat(CVrexGeomLine(&flat).createEntity());
    EXPECT_NE(nullptr, AcDbLine::cast(pFlat.get()));
    HostWorldDraw draw;
    EXPECT_EQ(1, CVrexGeomLine(&flat).commonDraw(&draw));
    EXPECT_EQ(1, CVrexGeomLine(&cw).commonDraw(&draw));
    // Both shapes go into one recording, so the order of the two calls decides which primitive is
    // which.
    ASSERT_EQ(2u, draw.recording().primitives().size());
    EXPECT_EQ(HostGiPrimitive::kPolyline, draw.recording().primitives()[0].kind);
    EXPECT_EQ(HostGiPrimitive::kArc, draw.recording().primitives()[1].kind);
    EXPECT_EQ(nullptr, CVrexGeomLine(nullptr).createEntity());
}

TEST_F(VrexDrawTest, WireFirstFormsAndContours)
{
    CGeomWire wire;
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    CVrexGeomWire adapter(&wire);
    // With no lines in the wire there is no first one to ask, and the call must simply add
    // nothing.
    adapter.getOsnapPointsFirst(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps,
                                ids);
    EXPECT_EQ(0, snaps.length());
    wire.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    // The second line does not touch the first, so the full form has four different end points to
    // find, while the first form finds two.
    wire.appendLine(new CGeomLine(CGeomPoint3d(5, 0, 0), CGeomPoint3d(6, 0, 0)));
    adapter.getOsnapPointsFirst(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps,
                                ids);
    EXPECT_EQ(2, snaps.length());
    // Snap points are added to what the array already holds. Without this reset the next call
    // would leave 6 points: the 2 from before and the 4 new ones.
    snaps.setLogicalLength(0);
    adapter.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps, ids);
    EXPECT_EQ(4, snaps.length());
    HostWorldDraw draw;
    adapter.commonDrawFirst(&draw);
    EXPECT_EQ(1u, draw.recording().primitives().size());

    CGeomCut cut;
    cut.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    cut.append(new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 1, 0), CGeomPoint3d(3, 0, 0)));
    AcMemArray<AcDbEntity*> pieces;
    CVrexGeomCut(&cut).explode(pieces);
    // The pieces come in the order of the cut's lines, and the arc stays an arc instead of being
    // broken into segments.
    ASSERT_EQ(2, pieces.length());
    EXPECT_NE(nullptr, AcDbLine::cast(pieces[0]));
    EXPECT_NE(nullptr, AcDbArc::cast(pieces[1]));
    for (int i = 0; i < pieces.length(); ++i) delete pieces[i];
}

TEST_F(VrexDrawTest, DuctShellDrawsConnectorEdgesUnderTheirRecord)
{
    CGeomShell body;
    body.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), 1.0);
    CGeomShell conn;
    conn.createBox(CGeomPoint3d(10, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0), 1.0);
    CGeomShellDuct duct(body);
    HostViewportDraw bodyOnly;
    CVrexGeomShell(&duct).viewportDrawDuct(&bodyOnly, nullptr);
    // The number of body lines is the yardstick for the rest of the test, so it is measured before
    // any connector is added.
    const int nBody = bodyOnly.recording().count(HostGiPrimitive::kPolyline);
    ASSERT_GT(nBody, 0);

    duct.addConnShell(conn);
    ASSERT_GT(duct.getConnEdges().length(), 0);
    HostViewportDraw all;
    CVrexGeomShell(&duct).viewportDrawDuct(&all, nullptr);
    const int nAll = all.recording().count(HostGiPrimitive::kPolyline);
    // No layer table is passed, so no record can switch the connector edges off and they are drawn
    // on top of the body's.
    EXPECT_GT(nAll, nBody);

    CVrexLayerTable table;
    table.setTableType(kObjectDuct);
    // Record 9 of the duct's table is the one the connector edges follow. With it invisible the
    // count must fall back to exactly nBody, which shows that the body's edges do not depend on
    // it.
    table.setGeometry()->GetRecord(_OBJECTTYPE(9))->m_bVisible = 0;
    HostViewportDraw hidden;
    CVrexGeomShell(&duct).viewportDrawDuct(&hidden, &table);
    EXPECT_EQ(nBody, hidden.recording().count(HostGiPrimitive::kPolyline));

    // The same mesh without connector edges, drawn next: none of the last drawing's connector
    // edges is left out of its body.
    const CGeomShellDuct plain(static_cast<const CGeomShell&>(duct));
    // The cast to the base class copies the mesh, with the connector's edges in it, but not the
    // list that marks them as connector edges.
    ASSERT_EQ(0, plain.getConnEdges().length());
    HostViewportDraw next;
    CVrexGeomShell(&plain).viewportDrawDuct(&next, &table);
    // The table still hides record 9, yet the full nAll is expected: without the list, the edges
    // that came from the connector are ordinary body edges.
    EXPECT_EQ(nAll, next.recording().count(HostGiPrimitive::kPolyline));
}

TEST_F(VrexDrawTest, DrawOrderByDrawTypeAndView)
{
    struct Case
    {
        int nDrawType;
        bool bShell, bWire;
        bool bWorldWire, bWorldShell;  // what the world pass draws
        bool bPlanWire, bPlanShell;    // the viewport pass looking down
        bool bIsoWire, bIsoShell;      // the viewport pass in an isometric view
    };
    // Type 0 draws the shell in each pass. Types 1 and 3 draw the wire, and the shell only when
    // there is no wire. Type 2 depends on the view: the wire when looking along Z, the shell in
    // the world pass and the isometric view.
    const Case cases[] = {
        {0, true, true, false, true, false, true, false, true},
        {1, true, true, true, false, true, false, true, false},
        {1, true, false, false, true, false, true, false, true},
        {2, true, true, false, true, true, false, false, true},
        {3, true, true, true, false, true, false, true, false},  // no image: the wire
        {3, true, false, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw type " << c.nDrawType << " wire " << c.bWire);
        // Each case gets a new entity, so nothing kept from one draw type can affect the next.
        CVrexEntity e;
        Build(e, c.nDrawType, c.bShell, c.bWire);
        HostWorldDraw world;
        // The world pass draws shapes itself only for a hide or shade regeneration. With the
        // standard type it would return false and draw nothing, as the next test shows.
        world.setRegenType(kAcGiHideOrShadeCommand);
        EXPECT_TRUE(e.subWorldDraw(&world));
        EXPECT_EQ(c.bWorldWire, DrewWire(world.recording()));
        EXPECT_EQ(c.bWorldShell, DrewShell(world.recording()));

        HostViewportDraw plan;
        e.subViewportDraw(&plan);
        EXPECT_EQ(c.bPlanWire, DrewWire(plan.recording()));
        EXPECT_EQ(c.bPlanShell, DrewShell(plan.recording()));
        HostViewportDraw below;
        // Looking up from below must count as a plan view too, so for draw type 2 the wire is
        // expected from either side of the XY plane.
        below.hostViewport().setCamera(AcGePoint3d(0, 0, -10), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0));
        e.subViewportDraw(&below);
        EXPECT_EQ(c.bPlanWire, DrewWire(below.recording()));

        HostViewportDraw iso;
        // This camera looks at a slant to Z, which is what turns draw type 2 from the wire to the
        // shell.
        iso.hostViewport().setCamera(AcGePoint3d(10, -10, 10), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
        e.subViewportDraw(&iso);
        EXPECT_EQ(c.bIsoWire, DrewWire(iso.recording()));
        EXPECT_EQ(c.bIsoShell, DrewShell(iso.recording()));
    }
}

TEST_F(VrexDrawTest, StandardDisplayLeavesTheWorkToTheViewportPass)
{
    CVrexEntity e;
    Build(e, 0);
    HostWorldDraw world;
    EXPECT_EQ(1, e.is2DRegenMode(&world));
    // False asks the host for a viewport pass. The world pass reports only the extents, so the
    // host still knows how much space the entity takes.
    EXPECT_FALSE(e.subWorldDraw(&world));
    EXPECT_TRUE(world.recording().hasExtents());
    EXPECT_EQ(AcGePoint3d(-1, -1, -1), world.recording().extents().minPoint());
    EXPECT_TRUE(world.recording().primitives().empty());

    CVrexEntity none;
    HostWorldDraw nothing;
    // Without geometry the answer is true: there is nothing for a viewport pass to add.
    EXPECT_TRUE(none.subWorldDraw(&nothing));
    EXPECT_TRUE(nothing.recording().primitives().empty());
    AcDbExtents extents;
    EXPECT_EQ(Acad::eNoGeometry, none.subGetGeomExtents(extents));
    EXPECT_EQ(Acad::eOk, e.getGeomExtents(extents));
    // The extents are the box's alone. The wire reaches x = 200 and the second point is (4, 5, 6),
    // yet the largest corner stays at (1, 1, 1).
    EXPECT_EQ(AcGePoint3d(1, 1, 1), extents.maxPoint());
}

TEST_F(VrexDrawTest, SnapsByModeAndThePreviewCache)
{
    CVrexEntity e;
    Build(e, 0);
    AcGePoint3dArray snaps;
    AcDbIntArray ids;
    EXPECT_EQ(Acad::eOk, e.getOsnapPoints(AcDb::kOsModeEnd, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                          snaps, ids));
    // The box has corners and the wire has ends, but the entity offers neither in end mode. Node
    // mode gives its two stored points.
    EXPECT_EQ(0, snaps.length());
    EXPECT_EQ(Acad::eOk, e.getOsnapPoints(AcDb::kOsModeNode, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(),
                                          snaps, ids));
    ASSERT_EQ(2, snaps.length());
    EXPECT_EQ(AcGePoint3d(4, 5, 6), snaps[1]);
    // No jig snap type has been set yet, so the calls above must leave the cache alone.
    EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());

    // While a tag is placed, the points also go to the cache under the object given.
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    AcDbObjectId holder;
    // The number only has to be recognisable: the cache entry must carry the id passed in, not the
    // entity's own.
    holder.setFromOldId(77);
    e.GetOsnapPointByObject(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps, ids,
                            holder);
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    EXPECT_EQ(holder, CZoltEntityArx::JigSnapPoint(0)->m_objectId);
    // The wire's middle would make a thirteenth point, so with draw type 0 only the box takes
    // part.
    EXPECT_EQ(12, CZoltEntityArx::JigSnapPoint(0)->m_aPoints.length());  // the box's twelve edge middles
    CZoltEntityArx::SetJigSnapType(kObjectHanger);
    e.getOsnapPoints(AcDb::kOsModeMid, 0, AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), snaps, ids);
    // The entry cached for the tag must be gone, and the snap call made under the new type must
    // not add another.
    EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());

    CVrexEntity none;
    EXPECT_EQ(Acad::eNoGeometry, none.getOsnapPoints(AcDb::kOsModeNode, 0, AcGePoint3d(), AcGePoint3d(),
                                                     AcGeMatrix3d(), snaps, ids));
}

TEST_F(VrexDrawTest, GripsAndGripMoves)
{
    CVrexEntity e;
    Build(e, 0);
    AcDbGripDataPtrArray grips;
    ASSERT_EQ(Acad::eOk, e.getGripPoints(grips, 1.0, 3, AcGeVector3d(0, 0, 1), 0));
    ASSERT_EQ(2, grips.length());
    EXPECT_EQ(AcGePoint3d(1, 2, 3), grips[0]->gripPoint());
    // The grip data is handed over to the caller, who has to delete it.
    for (int i = 0; i < grips.length(); ++i) delete grips[i];

    AcDbVoidPtrArray data;
    // With no grip in the list the move is refused, although the offset itself is usable.
    EXPECT_EQ(Acad::eInvalidContext, e.moveGripPointsAt(data, AcGeVector3d(1, 0, 0), 0));
    data.append(nullptr);
    // The null entry makes the list usable, so the zero offset is now the reason for the refusal.
    EXPECT_EQ(Acad::eInvalidOffset, e.moveGripPointsAt(data, AcGeVector3d(0, 0, 0), 0));
    // No application data: the entity is translated.
    EXPECT_EQ(Acad::eOk, e.moveGripPointsAt(data, AcGeVector3d(10, 0, 0), 0));
    // The stored point moves by the whole offset: (1, 2, 3) plus (10, 0, 0) is (11, 2, 3).
    EXPECT_EQ(CGeomPoint3d(11, 2, 3), e.getGeometry()->m_aPoints[0]);
    // A grip with application data but no actual grip to move.
    int appData = 0;
    // Any address other than null will do, since the test needs only an entry that is not empty.
    data[0] = &appData;
    EXPECT_EQ(Acad::eInvalidContext, e.moveGripPointsAt(data, AcGeVector3d(10, 0, 0), 0));
    // The refused move must leave the geometry as the earlier move left it, not shifted to x = 21.
    EXPECT_EQ(CGeomPoint3d(11, 2, 3), e.getGeometry()->m_aPoints[0]);

    CVrexEntity none;
    EXPECT_EQ(Acad::eNoGeometry, none.getGripPoints(grips, 1.0, 3, AcGeVector3d(0, 0, 1), 0));
}

TEST_F(VrexDrawTest, ExplosionAndIntersections)
{
    CTestWall wall;
    Build(wall, 0);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(Acad::eOk, wall.explode(pieces));
    // One line for each edge of the box. The wire adds none, or there would be 13.
    EXPECT_EQ(12, pieces.length());
    // The array holds untyped pointers, so each must be cast back to an entity for the delete to
    // run its destructor.
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);

    CVrexEntity base;
    Build(base, 0);
    // The array still holds the twelve pointers just deleted. It is emptied so that the length of
    // 0 checked below speaks for the refused explosion alone.
    pieces.setLogicalLength(0);
    EXPECT_NE(Acad::eOk, base.explode(pieces));
    EXPECT_EQ(0, pieces.length());
    CTestWall empty;
    EXPECT_EQ(Acad::eNoGeometry, empty.explode(pieces));

    // Two overlapping meshes meet; the entity itself and no entity give no points.
    CTestWall other;
    // Moved by half a unit, this box runs from x = -0.5 to 1.5 and cuts through the wall's box,
    // which ends at x = 1.
    other.setGeometry()->m_pShell->createBox(CGeomPoint3d(0.5, 0, 0), CGeomVector3d(1, 0, 0),
                                             CGeomVector3d(0, 1, 0), 1.0);
    AcGePoint3dArray points;
    EXPECT_EQ(Acad::eOk, wall.intersectWith(&other, AcDb::kOnBothOperands, points));
    EXPECT_GT(points.length(), 0);
    points.setLogicalLength(0);
    EXPECT_EQ(Acad::eOk, wall.intersectWith(&wall, AcDb::kOnBothOperands, points));
    EXPECT_EQ(Acad::eOk, wall.intersectWith(nullptr, AcDb::kOnBothOperands, points));
    // Neither of the two calls above may add a point, so one check after both is enough.
    EXPECT_EQ(0, points.length());

    // With a projection plane: each exploded line meets the other; no other entity, no points.
    const AcGePlane plane;
    EXPECT_EQ(Acad::eOk, wall.intersectWith(nullptr, AcDb::kOnBothOperands, plane, points));
    EXPECT_EQ(0, points.length());
    // At z = 0.5 the line touches none of the box's edges, which lie at z = -1 and 1 or stand at
    // the corners. Projected on the XY plane it crosses those at y = -1 and y = 1. Only the status
    // is checked, not the number of points.
    AcDbLine cross(AcGePoint3d(0, -5, 0.5), AcGePoint3d(0, 5, 0.5));
    EXPECT_EQ(Acad::eOk, wall.intersectWith(&cross, AcDb::kOnBothOperands, plane, points));
}

TEST_F(VrexDrawTest, GroupColourAndStoredView)
{
    CVrexEntity e;
    Build(e, 0);
    e.setColorIndex(5);
    e.SetGroupColor(1);
    EXPECT_EQ(1, e.colorIndex());
    // The entity already wears a group colour here. The reset must still give back 5, so the
    // second call may not save colour 1 over it.
    e.SetGroupColor(2);
    e.ResetSystemColor();
    EXPECT_EQ(5, e.colorIndex());
    // -1 means that no colour is saved.
    EXPECT_EQ(-1, e.m_nSystemColor);
    // A saved by-block colour is not put back.
    e.setColorIndex(0);
    e.SetGroupColor(3);
    e.ResetSystemColor();
    EXPECT_EQ(3, e.colorIndex());
    EXPECT_EQ(-1, e.m_nSystemColor);

    // Building a view drops the stored one; nothing hidden keeps none.
    CGeomViewPort old;
    old.m_bActive = 1;
    e.setGeometry()->setView(&old);
    AcMemArray<CGeomViewShell*> hiders;
    EXPECT_EQ(1, e.CreateViewportView(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 1), CGeomVector3d(0, 1, 0),
                                      hiders));
    // With no hiding shells given, the call succeeds and the active view stored above is gone,
    // with no empty view in its place.
    EXPECT_EQ(nullptr, e.getGeometry()->getView());
}

TEST_F(VrexDrawTest, ValueConversions)
{
    // 0.1 has no exact binary form and -2.5e300 is beyond the range of a float, so a conversion
    // that passed through single precision would not give the same point back.
    const CGeomPoint3d p(0.1, -2.5e300, 3.0);
    EXPECT_TRUE(CVrexGeomMap::point(CVrexGeomMap::point(p)) == p);
    EXPECT_EQ(AcGePoint3d(1, 1, 1), CVrexGeomMap::center(CGeomPoint3d(1, 1, 1), CGeomPoint3d(1, 1, 1)));
    CGeomObjId plain(42);
    plain.m_bHost = false;
    // An id not marked as the host's becomes a null host id, and its value 42 is dropped.
    // Converting back therefore gives a host id of 0 and not the original.
    const AcDbObjectId none = CVrexGeomMap::id(plain);
    EXPECT_TRUE(none.isNull());
    const CGeomObjId back = CVrexGeomMap::id(none);
    EXPECT_TRUE(back.m_bHost);
    EXPECT_EQ(0, back.m_nValue);

    AcMemArray<CGeomPoint3d> source;
    AcGePoint3dArray dest;
    // The old entry shows that the conversion replaces the target's contents: even an empty source
    // must leave the array empty.
    dest.append(AcGePoint3d(9, 9, 9));
    CVrexGeomMap::point(source, dest);
    EXPECT_EQ(0, dest.length());
    source.append(p);
    CVrexGeomMap::point(source, dest);
    ASSERT_EQ(1, dest.length());
    AcObjArray<CGeomObjId> ids;
    // A new id counts as the host's unless the flag is cleared, as was done for plain above, so
    // the value 5 comes through.
    ids.append(CGeomObjId(5));
    AcDbObjectIdArray hostIds;
    CVrexGeomMap::idarray(ids, hostIds);
    ASSERT_EQ(1, hostIds.length());
    EXPECT_EQ(5, hostIds[0].asOldId());
}
