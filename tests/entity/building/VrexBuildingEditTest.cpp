// The column, layout, light, slab, wall, bar joist and steel as a user meets them: what they draw,
// their snaps and the preview snap cache, their grips and the layout's grip moves and
// intersections, and the elevations of a member's far end.

#include <cmath>
#include <vector>

#include "EntityFixture.h"
#include "GeomArc.h"
#include "GeomConst.h"
#include "GeomSetting.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "GripList.h"
#include "StateGuard.h"
#include "VrexBar.h"
#include "VrexColumn.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexLayout.h"
#include "VrexLight.h"
#include "VrexSlab.h"
#include "VrexSteel.h"
#include "VrexWall.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

// A snap or hold setting of one object type, set for the test and put back after.
class SettingGuard
{
public:
    // The guard takes the setting in the initialiser list, before the body writes to it, so what
    // it saves are the old values. Note the argument order: vertical first, then length, which
    // stays 1 when left out.
    SettingGuard(tagHOLDSETTING& setting, int nVertical, int nLength = 1) : m_guard(setting)
    {
        setting.nVertical = nVertical;
        setting.nLength = nLength;
    }

private:
    // The old values come back when this member is destroyed, so a SettingGuard must be a named
    // local that lives past the call under test. In the loops below each case has its own guard,
    // and no case inherits the setting of the one before.
    StateGuard<tagHOLDSETTING> m_guard;
};

// Returns a reference into the shared settings, not a copy, so that a SettingGuard on it changes
// what the entities read. The type is used directly as the array index and is not checked here.
tagHOLDSETTING& Snap(int nType)
{
    return CGeomSetting::GetSetting()->m_aSnap[nType];
}

// Kept apart from Snap because the two arrays steer different things: the grip tests below set a
// hold, the snap tests a snap setting.
tagHOLDSETTING& Hold(int nType)
{
    return CGeomSetting::GetSetting()->m_aHold[nType];
}

// Adds nothing to the fixture; it only gives these tests their suite name. The database pointer
// m_pDb used below is inherited.
class VrexBuildingEditTest : public CEntityFixture
{};

typedef std::vector<CGeomPoint3d> Points;

// The snap points of a mode picked at a point, with the status expected.
Points SnapAt(const CVrexEntity& entity, AcDb::OsnapMode nMode, Acad::ErrorStatus esExpected = Acad::eOk,
              const AcGePoint3d& pick = AcGePoint3d(), const AcGeMatrix3d& view = AcGeMatrix3d())
{
    AcGePoint3dArray points;
    AcDbIntArray ids;
    // The status is checked with EXPECT, since the ASSERT macros of GoogleTest return without a
    // value and cannot be used in a function that returns one. The pick point also serves as the
    // last point.
    EXPECT_EQ(esExpected, entity.subGetOsnapPoints(nMode, 0, pick, pick, view, points, ids));
    Points out;
    // The order of the answer is kept, because ExpectPoints compares by position: the same points
    // in another order fail.
    for (int i = 0; i < points.length(); ++i) out.push_back(CVrexGeomMap::point(points[i]));
    return out;
}

// The same request answered by the entity base.
Points BaseSnap(const CVrexEntity& entity, AcDb::OsnapMode nMode)
{
    AcGePoint3dArray points;
    AcDbIntArray ids;
    const AcGePoint3d pick;
    // The qualified name switches off virtual dispatch, so the base answers even where the
    // entity's class overrides the snap. Tests compare this with SnapAt to show that a mode is
    // passed on to the base.
    EXPECT_EQ(Acad::eOk,
              entity.CVrexEntity::subGetOsnapPoints(nMode, 0, pick, pick, AcGeMatrix3d(), points, ids));
    Points out;
    for (int i = 0; i < points.length(); ++i) out.push_back(CVrexGeomMap::point(points[i]));
    return out;
}

void ExpectPoints(const Points& expected, const Points& actual)
{
    // A different count ends this helper before the loop can index past the shorter list. It does
    // not end the calling test, which goes on with its next statement.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(expected[i].isEqualTo(actual[i], 1e-9))
            << i << ": " << actual[i].x << " " << actual[i].y << " " << actual[i].z;
    }
}

// The preview cache's points of one entry, with its mode.
Points Cached(int nEntry, AcDb::OsnapMode nMode)
{
    Points out;
    const tagVREXSNAPPOINTS* pEntry = CZoltEntityArx::JigSnapPoint(nEntry);
    EXPECT_NE(nullptr, pEntry);
    // The failure is already recorded by the line above; returning the empty list here only avoids
    // reading through a null entry.
    if (pEntry == nullptr) return out;
    EXPECT_EQ(nMode, pEntry->m_nMode);
    for (int i = 0; i < pEntry->m_aPoints.length(); ++i)
        out.push_back(CVrexGeomMap::point(pEntry->m_aPoints[i]));
    return out;
}

// What a world pass (in the given regeneration) and a viewport pass draw.
struct Drawn
{
    // Receives the return value of subWorldDraw. False tells the host that the entity still has to
    // be drawn per viewport.
    Adesk::Boolean bWorld = true;
    HostGiRecording world, viewport;
};
// Runs both passes on every call, whatever the world pass returns, each into its own recording, so
// a test can tell which pass drew what. The regeneration type is set for the world pass only.
Drawn Draw(CVrexEntity& entity, AcGiRegenType regen = kAcGiHideOrShadeCommand)
{
    Drawn drawn;
    HostWorldDraw world(&drawn.world);
    world.setRegenType(regen);
    drawn.bWorld = entity.subWorldDraw(&world);
    HostViewportDraw viewport(&drawn.viewport);
    entity.subViewportDraw(&viewport);
    return drawn;
}

// How many primitives the entity base's world pass draws.
size_t BaseWorldCount(CVrexEntity& entity)
{
    HostGiRecording rec;
    HostWorldDraw world(&rec);
    // Must stay the same type as the default of Draw, or the counts of the two could not be
    // compared.
    world.setRegenType(kAcGiHideOrShadeCommand);
    entity.CVrexEntity::subWorldDraw(&world);
    return rec.primitives().size();
}

// The polylines recorded, each as its points.
std::vector<Points> Polylines(const HostGiRecording& rec)
{
    std::vector<Points> out;
    for (const HostGiPrimitive& p : rec.primitives()) {
        // Other primitives, such as circles and mesh output, are skipped. An empty result
        // therefore means no polylines, not that nothing was drawn.
        if (p.kind != HostGiPrimitive::kPolyline) continue;
        Points pts;
        for (const AcGePoint3d& pt : p.points) pts.push_back(CVrexGeomMap::point(pt));
        out.push_back(pts);
    }
    return out;
}

// A box of side 2 round the point and a wire of three lines from it along X, Y and Z.
template <class T>
void BoxAndWire(T& entity, const CGeomPoint3d& pt = CGeomPoint3d())
{
    auto* pGeom = entity.setGeom();
    // For the origin the box runs from (-1,-1,-1) to (1,1,1), so the middles of its edges, such as
    // (1,0,1), lie off the wire. That lets a snap on the mesh be told from one on the wire.
    pGeom->m_pShell->createBox(pt - CGeomVector3d(1, 1, 1), pt + CGeomVector3d(1, 1, 1));
    CGeomWire wire;
    // The order of the lines matters to the callers: the bar test relies on the X line being the
    // first curve, and the steel test expects the middles in the order X, Y, Z.
    wire.appendLine(new CGeomLine(pt, pt + CGeomVector3d(4, 0, 0)));
    wire.appendLine(new CGeomLine(pt, pt + CGeomVector3d(0, 4, 0)));
    wire.appendLine(new CGeomLine(pt, pt + CGeomVector3d(0, 0, 4)));
    pGeom->setWire(&wire);
}

}  // namespace

// Uses one bar with both a mesh and a three-line wire, and switches its draw type to see which of
// the two answers. The X line comes first, so results at y = 0 and z = 0 identify the first curve.
TEST_F(VrexBuildingEditTest, BarDrawnAsAWireShowsSnapsAndGripsOnlyItsFirstCurve)
{
    // A newly built bar has no geometry yet and reports that as a status, with an empty list. The
    // geometry appears once setGeom is called below.
    EXPECT_TRUE(SnapAt(CVrexBar(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    EXPECT_TRUE(Grips(CVrexBar(), Acad::eNoGeometry).empty());

    CVrexBar bar;
    BoxAndWire(bar);
    bar.setGeom()->m_nDrawType = kDrawTypeWire;
    const Drawn wire = Draw(bar);
    EXPECT_TRUE(wire.bWorld);
    // One primitive in all: neither the box nor the Y and Z lines of the wire are drawn.
    ASSERT_EQ(1u, wire.world.primitives().size());
    ExpectPoints({CGeomPoint3d(), CGeomPoint3d(4, 0, 0)}, Polylines(wire.world).at(0));
    // In the 2D regeneration the viewport pass draws it.
    EXPECT_FALSE(Draw(bar, kAcGiStandardDisplay).bWorld);
    // The first line runs from x = 0 to x = 4, so its ends are the two points here and its middle
    // is at 4 / 2 = 2. Points from the Y or Z line would make the list longer.
    ExpectPoints({CGeomPoint3d(), CGeomPoint3d(4, 0, 0)}, SnapAt(bar, AcDb::kOsModeEnd));
    ExpectPoints({CGeomPoint3d(2, 0, 0)}, SnapAt(bar, AcDb::kOsModeMid));

    // Drawn as its mesh it draws and snaps as the entity, but still grips on the first curve,
    // every grip of type 1 and index 0.
    for (int nDrawType : {int(kDrawTypeWire), 0}) {
        // The order of the two draw types counts: the loop ends with 0, and the checks after it
        // rely on the bar being left in that state.
        SCOPED_TRACE(nDrawType);
        bar.setGeom()->m_nDrawType = nDrawType;
        const std::vector<tagGRIP> grips = Grips(bar);
        // Only a lower bound is set on the number of grips. Their place is checked by y and z
        // being exactly 0, which holds along the whole X line but on the other two lines only at
        // the shared start.
        ASSERT_GE(grips.size(), 2u);
        for (const tagGRIP& grip : grips) {
            EXPECT_EQ(kGripGeneral, grip.nType);
            EXPECT_EQ(0, grip.nIndex);
            EXPECT_EQ(0, grip.pt.y);
            EXPECT_EQ(0, grip.pt.z);
        }
    }
    EXPECT_EQ(BaseWorldCount(bar), Draw(bar).world.primitives().size());
    ExpectPoints(BaseSnap(bar, AcDb::kOsModeMid), SnapAt(bar, AcDb::kOsModeMid));
    // Only the wire goes; the geometry stays. So this is an empty answer from a bar that has
    // geometry, unlike the bare bar at the top of the test.
    bar.setGeom()->setWire(nullptr);
    EXPECT_TRUE(Grips(bar).empty());
}

// The column's points are sorted by the plane they lie in, measured along the axis wire. The same
// five points serve every setting, so only the setting explains the different answers.
TEST_F(VrexBuildingEditTest, ColumnSnapsTheEndPlaneItsSettingChooses)
{
    EXPECT_TRUE(SnapAt(CVrexColumn(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    CVrexColumn column;
    CGeomWire axis;
    axis.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 0, 10)));
    column.setGeom()->setWire(&axis);
    // Two points lie in the start plane z = 0, two in the end plane z = 10, and one at z = 4 in
    // neither. That last one must not turn up under any setting.
    for (const CGeomPoint3d& pt : {CGeomPoint3d(1, 1, 0), CGeomPoint3d(-1, 1, 0), CGeomPoint3d(1, 1, 10),
                                   CGeomPoint3d(0, 0, 10), CGeomPoint3d(1, 1, 4)})
        column.setGeom()->m_aPoints.append(pt);
    // With the axis running from z = 0 to z = 10, setting 1 lifts (1,1,0) by half of 10 to
    // (1,1,5). The result has (-1,1,5) and no (0,0,5), which shows that the points come from the
    // start plane and not from the end plane.
    const struct
    {
        int nSetting;
        Points expected;
    } cases[] = {
        {0, {CGeomPoint3d(1, 1, 10), CGeomPoint3d(0, 0, 10)}},
        {2, {CGeomPoint3d(1, 1, 0), CGeomPoint3d(-1, 1, 0)}},
        // Any other value: the start plane's points moved halfway along the axis.
        {1, {CGeomPoint3d(1, 1, 5), CGeomPoint3d(-1, 1, 5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSetting);
        SettingGuard setting(Snap(kObjectColumn), c.nSetting);
        ExpectPoints(c.expected, SnapAt(column, AcDb::kOsModeEnd));
    }
    // Without the axis there are no end planes to choose from, so the points still stored in the
    // column give no snap. The status remains eOk because the geometry exists.
    column.setGeom()->setWire(nullptr);
    EXPECT_TRUE(SnapAt(column, AcDb::kOsModeEnd).empty());
}

TEST_F(VrexBuildingEditTest, SlabSnapsEveryLevelTheWallOnlyItsOwn)
{
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    // Three points at three heights, 0, 5 and 10. The slab gives them all back; the wall has to
    // pick the one at the level its setting names.
    const Points levels = {CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 5), CGeomPoint3d(10, 10, 10)};

    CVrexSlab* pSlab = new CVrexSlab();
    for (const CGeomPoint3d& pt : levels) pSlab->setGeom()->m_aPoints.append(pt);
    addEntity(pSlab);
    ExpectPoints(levels, SnapAt(*pSlab, AcDb::kOsModeEnd));
    // The snap request itself fills the preview cache; nothing else in the test adds an entry. The
    // cached points must equal those returned.
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    ExpectPoints(levels, Cached(0, AcDb::kOsModeEnd));
    // An entity that was added to the database belongs to it, so it is closed here and not
    // deleted.
    pSlab->close();

    // The wall's outline stands at mid-height (5) of its height 10.
    CZoltEntityArx::SetJigSnapType(kObjectBase);
    // Stepping to another type above and back to this one keeps the slab's cached points apart
    // from the wall's checks below.
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    CVrexWall* pWall = new CVrexWall();
    EXPECT_TRUE(SnapAt(*pWall, AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    for (const CGeomPoint3d& pt : levels) pWall->setGeom()->m_aPoints.append(pt);
    // The height is set while the outline is still empty, so the checks that follow show that
    // points and a height are not enough for a wall snap.
    pWall->setGeom()->m_fHeight = 10;
    // An empty outline answers 506 to every snap.
    for (AcDb::OsnapMode nMode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeNode})
        EXPECT_TRUE(SnapAt(*pWall, nMode, Acad::eNoGeometry).empty());
    // The outline repeats the x and y of the three level points, but all at z = 5. So each corner
    // has a matching point at exactly one level.
    AcMemArray<CGeomPoint3d> corners;
    for (const CGeomPoint3d& pt : {CGeomPoint3d(0, 0, 5), CGeomPoint3d(10, 0, 5), CGeomPoint3d(10, 10, 5)})
        corners.append(pt);
    pWall->setGeom()->m_cutset.m_cut.FromPoints(corners);
    addEntity(pWall);
    // From the outline at z = 5 and the height 10, setting 0 means the top, 5 + 5 = 10, setting 1
    // the outline's own level 5, and setting 2 the bottom, 5 - 5 = 0. One of the three level
    // points fits each.
    const struct
    {
        int nSetting;
        CGeomPoint3d expected;
    } cases[] = {{0, levels[2]}, {1, levels[1]}, {2, levels[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSetting);
        SettingGuard setting(Snap(kObjectWall), c.nSetting);
        ExpectPoints({c.expected}, SnapAt(*pWall, AcDb::kOsModeEnd));
        // The wall is asked in the End mode once per setting and the count stays at 1, so a new
        // answer in the same mode takes the place of the old one instead of adding an entry.
        ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
        ExpectPoints({c.expected}, Cached(0, AcDb::kOsModeEnd));
    }
    // The Node mode does not go through the level choice: the wall's answer is the same as the
    // base's.
    ExpectPoints(BaseSnap(*pWall, AcDb::kOsModeNode), SnapAt(*pWall, AcDb::kOsModeNode));
    pWall->close();
}

// Each curve of the outline gives two grips in a row, one at its middle and one at its end, both
// carrying the index of the curve. The hold setting then moves them all along the slab's Z
// direction.
TEST_F(VrexBuildingEditTest, SlabGripsPairEachOutlineCurveOnTheHeldFace)
{
    EXPECT_TRUE(Grips(CVrexSlab(), Acad::eNoGeometry).empty());
    CVrexSlab slab;
    CGeomEntSlab* pSlab = slab.setGeom();
    pSlab->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    // The outline lies at z = 0 and the faces at half the thickness on either side, 4 / 2 = 2. The
    // expected heights are therefore 2 for hold 0, 0 for hold 1 and -2 for hold 2.
    pSlab->m_fThickness = 4;
    CGeomCut& outline = pSlab->m_cutset.m_cut;
    outline.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0)));
    // An arc through three points, with centre (10,5) and radius 5. Its own middle is (15,5),
    // while the middle of its chord would be (10,5), so the grip is shown to lie on the curve.
    outline.append(new CGeomArc(CGeomPoint3d(10, 0, 0), CGeomPoint3d(15, 5, 0), CGeomPoint3d(10, 10, 0)));
    outline.append(new CGeomLine(CGeomPoint3d(10, 10, 0), CGeomPoint3d(0, 0, 0)));
    const struct
    {
        int nHold;
        double z;
    } cases[] = {{0, 2}, {1, 0}, {2, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nHold);
        SettingGuard hold(Hold(kObjectSlab), c.nHold);
        const std::vector<tagGRIP> grips = Grips(slab);
        ASSERT_EQ(6u, grips.size());
        // Only the height changes with the hold. The last end point, (0,0), is where the first
        // line starts, so the closed outline has no separate grip for its start.
        const struct
        {
            int nType, nIndex;
            CGeomPoint3d pt;
        } expected[] = {
            {kGripSlabVertex, 0, CGeomPoint3d(5, 0, c.z)},  {kGripSlabPoint, 0, CGeomPoint3d(10, 0, c.z)},
            {kGripSlabVertex, 1, CGeomPoint3d(15, 5, c.z)}, {kGripSlabPoint, 1, CGeomPoint3d(10, 10, c.z)},
            {kGripSlabVertex, 2, CGeomPoint3d(5, 5, c.z)},  {kGripSlabPoint, 2, CGeomPoint3d(0, 0, c.z)}};
        for (size_t i = 0; i < grips.size(); ++i) {
            EXPECT_EQ(expected[i].nType, grips[i].nType) << i;
            EXPECT_EQ(expected[i].nIndex, grips[i].nIndex) << i;
            EXPECT_TRUE(expected[i].pt.isEqualTo(grips[i].pt, 1e-6)) << i;
        }
    }
}

// Measures first what the entity draws by itself and then looks for the holes behind that count,
// which avoids fixing the number of primitives a box produces.
TEST_F(VrexBuildingEditTest, HolesAreDrawnAfterWhatTheEntityDraws)
{
    CVrexSlab slab;
    CVrexWall wall;
    for (CVrexEntity* pEntity : std::vector<CVrexEntity*>{&slab, &wall}) {
        SCOPED_TRACE(pEntity->isA()->name());
        CGeomEntity* pGeom = pEntity->setGeometry();
        pGeom->m_pShell->createBox(CGeomPoint3d(-1, -1, -1), CGeomPoint3d(1, 1, 1));
        // The shared geometry type does not give access to the cutset, so the slab or wall is
        // addressed directly. Comparing the geometry pointers tells which of the two this round is
        // about.
        CGeomCutset& region = slab.getGeom() == pGeom ? slab.setGeom()->m_cutset : wall.setGeom()->m_cutset;
        AcMemArray<CGeomPoint3d> square;
        for (const CGeomPoint3d& pt : {CGeomPoint3d(0, 0, 0), CGeomPoint3d(9, 0, 0), CGeomPoint3d(9, 9, 0)})
            square.append(pt);
        region.m_cut.FromPoints(square);

        // Without holes, exactly what the entity draws.
        const size_t nBase = BaseWorldCount(*pEntity);
        // Rules out an empty drawing, for which the comparison below would hold as 0 equal to 0
        // and show nothing.
        ASSERT_GT(nBase, 0u);
        EXPECT_EQ(nBase, Draw(*pEntity).world.primitives().size());

        // Two holes: their outlines follow, in order, in both passes.
        CGeomCut hole;
        hole.append(new CGeomLine(CGeomPoint3d(1, 1, 0), CGeomPoint3d(2, 1, 0)));
        // The first hole is stored with one line, and the same local then grows to two and is
        // stored again. The total of 1 + 2 = 3 outline primitives expected below holds only if the
        // stored hole does not grow along with the local.
        region.m_aHoles.append(hole);
        hole.append(new CGeomLine(CGeomPoint3d(2, 1, 0), CGeomPoint3d(2, 2, 0)));
        region.m_aHoles.append(hole);
        const Drawn drawn = Draw(*pEntity);
        const HostGiRecording::List& world = drawn.world.primitives();
        ASSERT_EQ(nBase + 3, world.size());
        // Index nBase is the first primitive after the entity's own, so it must start where the
        // first hole starts. The last primitive must end at the end of the second hole.
        EXPECT_TRUE(CGeomPoint3d(1, 1, 0).isEqualTo(CVrexGeomMap::point(world[nBase].points.front()), 1e-9));
        EXPECT_TRUE(CGeomPoint3d(2, 2, 0).isEqualTo(CVrexGeomMap::point(world.back().points.back()), 1e-9));
        // The viewport pass has no measured base count here, so only the minimum of 3 is checked,
        // together with the last point drawn.
        EXPECT_GE(drawn.viewport.primitives().size(), 3u);
        EXPECT_TRUE(CGeomPoint3d(2, 2, 0).isEqualTo(
            CVrexGeomMap::point(drawn.viewport.primitives().back().points.back()), 1e-9));
    }
    // A wall without geometry draws nothing in the viewport.
    CVrexWall empty;
    EXPECT_TRUE(Draw(empty).viewport.primitives().empty());
}

// Start and finish coincide, which leaves no line to draw. The drawing unit and the length measure
// are changed together, so a radius that followed either one would differ between the two rounds.
TEST_F(VrexBuildingEditTest, LayoutWithoutLengthDrawsACircleOfOneUnitAtAnyScale)
{
    CVrexLayout* pLayout = new CVrexLayout();
    pLayout->setGeom()->setStart(CGeomPoint3d(3, 4, 0));
    pLayout->setGeom()->setFinish(CGeomPoint3d(3, 4, 0));
    addEntity(pLayout);
    for (AcDb::UnitsValue units : {AcDb::kUnitsInches, AcDb::kUnitsMillimeters}) {
        SCOPED_TRACE(int(units));
        m_pDb->setInsunits(units);
        // Every push needs its pop, or the measure would stay in force for later code.
        CGeomMeasure::PushLength(VrexDb::LengthValue(units));
        const Drawn drawn = Draw(*pLayout);
        // Popped before the first ASSERT, because a failing ASSERT leaves the test at once and
        // would skip a pop placed after it.
        CGeomMeasure::PopLength();
        ASSERT_EQ(1u, drawn.world.primitives().size());
        const HostGiPrimitive& circle = drawn.world.primitives().front();
        EXPECT_EQ(HostGiPrimitive::kCircle, circle.kind);
        // Compared exactly: the radius is 1.0 in the drawing's own unit, for inches as for
        // millimetres, and not 25.4 in one of them.
        EXPECT_EQ(1.0, circle.radius);
        EXPECT_TRUE(circle.center.isEqualTo(AcGePoint3d(3, 4, 0)));
        EXPECT_TRUE(circle.normal.isEqualTo(AcGeVector3d::kZAxis));
    }
    // Now the layout is 13 - 3 = 10 long and is drawn as one line between its ends.
    pLayout->setGeom()->setFinish(CGeomPoint3d(13, 4, 0));
    const std::vector<Points> lines = Polylines(Draw(*pLayout).world);
    ASSERT_EQ(1u, lines.size());
    ExpectPoints({CGeomPoint3d(3, 4, 0), CGeomPoint3d(13, 4, 0)}, lines[0]);
    pLayout->close();
}

// Asks for several modes on one layout and follows the preview cache along, since some answers are
// stored there and others are not.
TEST_F(VrexBuildingEditTest, LayoutSnapsAtItsEndsAndMiddle)
{
    EXPECT_TRUE(SnapAt(CVrexLayout(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    CVrexLayout* pLayout = new CVrexLayout();
    pLayout->setGeom()->setStart(CGeomPoint3d(0, 0, 0));
    pLayout->setGeom()->setFinish(CGeomPoint3d(10, 0, 0));
    addEntity(pLayout);
    ExpectPoints({CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0)}, SnapAt(*pLayout, AcDb::kOsModeEnd));
    ExpectPoints({CGeomPoint3d(5, 0, 0)}, SnapAt(*pLayout, AcDb::kOsModeCen));
    // Two different modes give two entries, in the order in which they were asked for: End at
    // index 0 and Cen at index 1.
    ASSERT_EQ(2, CZoltEntityArx::JigSnapPointSize());
    ExpectPoints({CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0)}, Cached(0, AcDb::kOsModeEnd));
    ExpectPoints({CGeomPoint3d(5, 0, 0)}, Cached(1, AcDb::kOsModeCen));
    // The middle is the host line's answer.
    ExpectPoints({CGeomPoint3d(5, 0, 0)}, SnapAt(*pLayout, AcDb::kOsModeMid));
    // The Mid answer is the same point as the Cen answer but leaves no entry behind, so the count
    // is still 2.
    EXPECT_EQ(2, CZoltEntityArx::JigSnapPointSize());
    pLayout->close();
}

TEST_F(VrexBuildingEditTest, LayoutMovesItsOwnGrips)
{
    EXPECT_TRUE(Grips(CVrexLayout(), Acad::eNoGeometry).empty());
    CVrexLayout layout;
    const CGeomPoint3d ptStart(0, 0, 0), ptFinish(10, 0, 0);
    const CGeomVector3d v(0, 2, 0);
    // Each move changes the layout itself, so every case has to begin again from the line (0,0,0)
    // to (10,0,0).
    auto reset = [&]() {
        layout.setGeom()->setStart(ptStart);
        layout.setGeom()->setFinish(ptFinish);
    };
    reset();
    // The order is fixed: the middle first, then the start with index 0 and the finish with index
    // 1. The move cases below use these same pairs of type and index.
    const std::vector<tagGRIP> grips = Grips(layout);
    ASSERT_EQ(3u, grips.size());
    const struct
    {
        int nType, nIndex;
        CGeomPoint3d pt;
    } expectedGrips[] = {
        {kGripGeneral, 0, CGeomPoint3d(5, 0, 0)}, {kGripLayout, 0, ptStart}, {kGripLayout, 1, ptFinish}};
    for (size_t i = 0; i < grips.size(); ++i) {
        EXPECT_EQ(expectedGrips[i].nType, grips[i].nType) << i;
        EXPECT_EQ(expectedGrips[i].nIndex, grips[i].nIndex) << i;
        EXPECT_TRUE(expectedGrips[i].pt.isEqualTo(grips[i].pt, 1e-9)) << i;
    }

    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    const AcGeVector3d offset = CVrexGeomMap::vector(v);
    // Only the first grip of the list counts; one without data moves the whole line.
    const struct
    {
        const char* szCase;
        std::vector<std::pair<int, int>> grips;  // type and index; (-1, -1): no grip data
        Acad::ErrorStatus es;
        bool bStart, bFinish;  // which end moved
    } cases[] = {
        {"middle", {{kGripGeneral, 0}}, Acad::eOk, true, true},
        {"start", {{kGripLayout, 0}}, Acad::eOk, true, false},
        {"finish, then start", {{kGripLayout, 1}, {kGripLayout, 0}}, Acad::eOk, false, true},
        {"no data", {{-1, -1}}, Acad::eOk, true, true},
        {"bad index", {{kGripLayout, 5}}, Acad::eInvalidContext, false, false},
        {"other type", {{kGripSteel, 0}}, Acad::eInvalidContext, false, false},
        {"none", {}, Acad::eInvalidContext, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        reset();
        AcDbVoidPtrArray data;
        for (const auto& g : c.grips)
            data.append(g.first < 0 ? nullptr : pRoom->AllocateZoltData(_GRIPDATATYPE(g.first), g.second));
        EXPECT_EQ(c.es, layout.subMoveGripPointsAt(data, offset, 0));
        // Both ends are checked in every case, also the one that should stay. For "start" the
        // start goes to (0,2,0) and the finish remains (10,0,0); in a refused case neither end may
        // move.
        EXPECT_TRUE((c.bStart ? ptStart + v : ptStart).isEqualTo(layout.getGeom()->getStart(), 1e-9));
        EXPECT_TRUE((c.bFinish ? ptFinish + v : ptFinish).isEqualTo(layout.getGeom()->getFinish(), 1e-9));
    }
    AcDbVoidPtrArray start;
    start.append(pRoom->AllocateZoltData(kGripLayout, 0));
    // The grip is a valid one here, so the zero offset alone is the reason for the refusal, and it
    // has its own status.
    EXPECT_EQ(Acad::eInvalidOffset, layout.subMoveGripPointsAt(start, AcGeVector3d(), 0));
}

// Being drawn as a circle has no effect on intersections: the layout takes part with its start and
// finish only.
TEST_F(VrexBuildingEditTest, LayoutIntersectsAsAHostLineEvenWithoutLength)
{
    CVrexLayout point;
    point.setGeom()->setStart(CGeomPoint3d(5, 0, 0));
    point.setGeom()->setFinish(CGeomPoint3d(5, 0, 0));
    // A host line through the circle it draws does not meet it: it meets as a line without length.
    AcDbLine across(AcGePoint3d(5.5, -5, 0), AcGePoint3d(5.5, 5, 0));
    AcGePoint3dArray points;
    EXPECT_EQ(Acad::eOk, point.intersectWith(&across, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(0, points.length());

    // Two layouts meet as their lines; nothing meets itself or nothing.
    CVrexLayout line;
    line.setGeom()->setStart(CGeomPoint3d(0, -3, 0));
    line.setGeom()->setFinish(CGeomPoint3d(10, 7, 0));
    CVrexLayout other;
    other.setGeom()->setStart(CGeomPoint3d(0, 7, 0));
    other.setGeom()->setFinish(CGeomPoint3d(10, -3, 0));
    // The array is used again, so it is emptied first and the count below belongs to this call
    // alone.
    points.setLogicalLength(0);
    // The lines are y = x - 3 and y = 7 - x. They meet where 2x = 10, at (5,2).
    EXPECT_EQ(Acad::eOk, line.intersectWith(&other, AcDb::kOnBothOperands, points, 0, 0));
    ASSERT_EQ(1, points.length());
    EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(5, 2, 0)));
    points.setLogicalLength(0);
    // Neither an entity met with itself nor a null one is an error. Both calls add to the same
    // emptied array, so the single count after them covers both.
    EXPECT_EQ(Acad::eOk, line.intersectWith(&line, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(Acad::eOk, line.intersectWith(nullptr, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(0, points.length());
    EXPECT_EQ(Acad::eNoGeometry, CVrexLayout().intersectWith(&across, AcDb::kOnBothOperands, points, 0, 0));
}

// The length part of the hold picks the side along the section's X, the vertical part the side
// along its Y. All three grips shift by the same amount.
TEST_F(VrexBuildingEditTest, SteelGripsStandOnTheSideItsHoldPicks)
{
    EXPECT_TRUE(Grips(CVrexSteel(), Acad::eNoGeometry).empty());
    CVrexSteel steel;
    CGeomEntSteel* pSteel = steel.setGeom();
    // Along world X, its section's X up world Y and its Y up world Z.
    pSteel->m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 3);
    pSteel->m_pShell->m_vXDir = CGeomVector3d(0, 1, 0);
    pSteel->m_pShell->m_vZDir = CGeomVector3d(1, 0, 0);
    pSteel->m_fMinX = -1;
    pSteel->m_fMaxX = 2;
    pSteel->m_fMinY = -3;
    pSteel->m_fMaxY = 4;
    pSteel->m_fLength = 10;
    // For 0 and 2 the base is the origin (1,2,3) moved by MinX = -1 along world Y and by MaxY = 4
    // along world Z, which gives (1,1,7). A value of 1 leaves that direction on the axis.
    const struct
    {
        int nLength, nVertical;
        CGeomPoint3d ptBase;
    } cases[] = {{1, 1, CGeomPoint3d(1, 2, 3)},   // on the axis
                 {0, 2, CGeomPoint3d(1, 1, 7)},   // MinX along X, MaxY along Y
                 {2, 0, CGeomPoint3d(1, 4, 0)}};  // MaxX, MinY
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nLength << " " << c.nVertical);
        // The vertical value goes first here, the reverse of the order in the table.
        SettingGuard hold(Hold(kObjectSteel), c.nVertical, c.nLength);
        const std::vector<tagGRIP> grips = Grips(steel);
        ASSERT_EQ(3u, grips.size());
        EXPECT_EQ(kGripGeneral, grips[0].nType);
        // The middle grip is half the length of 10 from the base, and the third grip below the
        // full length.
        EXPECT_TRUE((c.ptBase + CGeomVector3d(5, 0, 0)).isEqualTo(grips[0].pt, 1e-9));
        EXPECT_EQ(kGripSteel, grips[1].nType);
        EXPECT_EQ(0, grips[1].nIndex);
        EXPECT_TRUE(c.ptBase.isEqualTo(grips[1].pt, 1e-9));
        EXPECT_EQ(kGripSteel, grips[2].nType);
        EXPECT_EQ(1, grips[2].nIndex);
        EXPECT_TRUE((c.ptBase + CGeomVector3d(10, 0, 0)).isEqualTo(grips[2].pt, 1e-9));
    }
}

// Each snap mode of the steel member draws on a different source: the axis and length, the stored
// points, the mesh with the wire, or the wire alone. The setup gives each source its own distinct
// points.
TEST_F(VrexBuildingEditTest, SteelSnaps)
{
    for (AcDb::OsnapMode nMode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeNode, AcDb::kOsModeNear})
        EXPECT_TRUE(SnapAt(CVrexSteel(), nMode, Acad::eNoGeometry).empty());
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    CVrexSteel* pSteel = new CVrexSteel();
    BoxAndWire(*pSteel, CGeomPoint3d(0, 0, 0));
    pSteel->setGeom()->m_pShell->m_vXDir = CGeomVector3d(1, 0, 0);
    pSteel->setGeom()->m_pShell->m_vZDir = CGeomVector3d(0, 0, 1);
    // The length differs from the 4 of the wire's Z line and from the box's top at 1, so an end at
    // z = 6 can only come from this field.
    pSteel->setGeom()->m_fLength = 6;
    pSteel->setGeom()->m_aPoints.append(CGeomPoint3d(7, 7, 7));
    addEntity(pSteel);
    ExpectPoints({CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 0, 6)}, SnapAt(*pSteel, AcDb::kOsModeEnd));
    ExpectPoints({CGeomPoint3d(7, 7, 7)}, SnapAt(*pSteel, AcDb::kOsModeNode));
    // The middle of the mesh edge nearest the pick, then the middle of every wire item.
    ExpectPoints({CGeomPoint3d(1, 0, 1), CGeomPoint3d(2, 0, 0), CGeomPoint3d(0, 2, 0), CGeomPoint3d(0, 0, 2)},
                 SnapAt(*pSteel, AcDb::kOsModeMid, Acad::eOk, AcGePoint3d(1, 0, 1.2)));
    // Seen from above, picked at (3, 0.2): the nearest wire point is on the first line.
    {
        // Both parts are 1, the middle value. The pick (3,0.2,0) is 0.2 away from the X line, and
        // its foot on that line is (3,0,0).
        SettingGuard snap(Snap(kObjectSteel), 1, 1);
        ExpectPoints({CGeomPoint3d(3, 0, 0)},
                     SnapAt(*pSteel, AcDb::kOsModeNear, Acad::eOk, AcGePoint3d(3, 0.2, 0)));
    }
    // One entry for each of the modes End, Node, Mid and Near asked above.
    ASSERT_EQ(4, CZoltEntityArx::JigSnapPointSize());
    pSteel->close();

    // Without a mesh edge the middle falls back to the world origin, not the member's.
    CVrexSteel bare;
    // An origin away from zero is what makes the two possible answers differ: (0,0,0) from the
    // world, (5,5,5) from the member.
    bare.setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(5, 5, 5);
    ExpectPoints({CGeomPoint3d()}, SnapAt(bare, AcDb::kOsModeMid));
}

TEST_F(VrexBuildingEditTest, SteelNearSnapWithoutWireIsTheOriginShiftedByTheRoll)
{
    // A member along world X rolled by r about its axis: its Y turns r short of world Z.
    const double kQuarter = GeomConst::kPi / 4;
    // Seen in the world, vertical 0 shifts down and 2 up, while length 0 shifts towards -Y and 2
    // towards +Y; 1 means no shift. The roll decides which section axis carries the shift. At a
    // roll of pi, for instance, the section's Y points down, so shifting up by 3 is -3 along it.
    const struct
    {
        double fRoll;
        int nVertical, nLength;
        CGeomVector3d vShift;  // in the member's X and Y: size 1 is 2, size 3 is 3
    } cases[] = {
        {0, 0, 1, CGeomVector3d(0, -3, 0)},
        {kQuarter, 0, 1, CGeomVector3d(2, 0, 0)},       // the first quarter begins at pi/4
        {7 * kQuarter, 0, 1, CGeomVector3d(0, -3, 0)},  // and the last one ends at 7pi/4
        {4 * kQuarter, 2, 1, CGeomVector3d(0, -3, 0)},
        {6 * kQuarter, 1, 0, CGeomVector3d(0, 3, 0)},
        {2 * kQuarter, 2, 2, CGeomVector3d(-2, 3, 0)},
        {0, 1, 1, CGeomVector3d()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fRoll << " " << c.nVertical << " " << c.nLength);
        CVrexSteel steel;
        CGeomEntSteel* pSteel = steel.setGeom();
        const CGeomVector3d vX(0, std::cos(c.fRoll), -std::sin(c.fRoll));
        // Used only to work out the expected point. It equals Z cross X of the directions stored
        // in the shell, so it agrees with the section's Y without being set there.
        const CGeomVector3d vY(0, std::sin(c.fRoll), std::cos(c.fRoll));
        // Not at zero on purpose of the check: the expected point is built from the world origin,
        // so this origin must not show up in the answer.
        pSteel->m_pShell->m_ptOrigin = CGeomPoint3d(4, 4, 4);
        pSteel->m_pShell->m_vXDir = vX;
        pSteel->m_pShell->m_vZDir = CGeomVector3d(1, 0, 0);
        pSteel->m_fMinX = 2;
        pSteel->m_fMinY = 3;
        pSteel->m_fMaxX = pSteel->m_fMaxY = 50;  // the far sides are never used
        SettingGuard snap(Snap(kObjectSteel), c.nVertical, c.nLength);
        // For the first row Y is (0,0,1), and a shift of -3 along it gives (0,0,-3). For the
        // second, 2 along X = (0, 0.707, -0.707) gives about (0, 1.414, -1.414).
        const CGeomPoint3d expected = CGeomPoint3d() + vX * c.vShift.x + vY * c.vShift.y;
        ExpectPoints({expected}, SnapAt(steel, AcDb::kOsModeNear));
    }
}

// Expected values are built on the member's own GetElevation, so the test checks what is added for
// the far end and the unit, not the elevation itself.
TEST_F(VrexBuildingEditTest, FarEndElevationsOfSteelAndBarJoist)
{
    const double mm = 25.4;
    // A vertical steel member rises by its whole "Length" to its far end; a horizontal one not.
    for (bool bVertical : {true, false}) {
        SCOPED_TRACE(bVertical);
        CVrexSteel* pSteel = new CVrexSteel();
        CGeomEntSteel* pGeom = pSteel->setGeom();
        pGeom->m_pShell->createBox(CGeomPoint3d(0, 0, 8), CGeomPoint3d(2, 2, 12));
        // The member's axis is the shell's Z direction: along world Z it stands upright, along
        // world X it lies flat.
        pGeom->m_pShell->m_vXDir = bVertical ? CGeomVector3d(1, 0, 0) : CGeomVector3d(0, 1, 0);
        pGeom->m_pShell->m_vZDir = bVertical ? CGeomVector3d(0, 0, 1) : CGeomVector3d(1, 0, 0);
        pSteel->AddPropDouble(L"Length", 30);
        addEntity(pSteel);
        m_pDb->setInsunits(AcDb::kUnitsMillimeters);
        const double fTop = pSteel->GetElevation(kElevationTop);
        // The rise comes from the "Length" property of 30, added before the unit is applied. In
        // the drawing it amounts to 30 * 25.4 = 762 millimetres.
        const double fRise = bVertical ? 30 : 0;
        // Three spellings of one name must give the same value: case does not matter.
        for (const wchar_t* szName : {L"EndTopAbs", L"endtopabs", L"ENDTOPABS"}) {
            tagVARDESCRIPTION row = DescriptionRow(szName, kVarKindLength);
            _variant_t value;
            ASSERT_EQ(1, pSteel->GetDisplayElevValue(&row, value));
            EXPECT_DOUBLE_EQ((fTop + fRise) * mm, value.dblVal);
        }
        tagVARDESCRIPTION top = DescriptionRow(L"TopAbs", kVarKindLength);
        tagVARDESCRIPTION bottom = DescriptionRow(L"EndBottomAbs", kVarKindLength);
        tagVARDESCRIPTION width = DescriptionRow(L"Width", kVarKindLength);
        _variant_t value;
        ASSERT_EQ(1, pSteel->GetDisplayElevValue(&top, value));
        EXPECT_DOUBLE_EQ(fTop * mm, value.dblVal);
        ASSERT_EQ(1, pSteel->GetDisplayElevPropValue(&bottom, value));
        EXPECT_DOUBLE_EQ((pSteel->GetElevation(kElevationBottom) + fRise) * mm, value.dblVal);
        // A return of 0 means that the row is not an elevation, as with the width, or that there
        // is no row at all. The rows that are answered return 1.
        EXPECT_EQ(0, pSteel->GetDisplayElevValue(&width, value));
        EXPECT_EQ(0, pSteel->GetDisplayElevPropValue(&width, value));
        EXPECT_EQ(0, pSteel->GetDisplayElevPropValue(nullptr, value));
        pSteel->close();
    }

    // A bar joist climbing along X (4 in 5): its far end rises by the chord's length times 0.8,
    // shown in the drawing's unit, or in inches without a drawing.
    auto climbing = [](CVrexBar& bar) {
        CGeomEntBar* pGeom = bar.setGeom();
        pGeom->m_pShell->createBox(CGeomPoint3d(0, 0, 8), CGeomPoint3d(2, 2, 12));
        pGeom->m_pShell->m_vXDir = CGeomVector3d(0.6, 0, 0.8);
        pGeom->m_pShell->m_vZDir = CGeomVector3d(-0.8, 0, 0.6);
        bar.AddPropDouble(L"TopCordLength", 10);
        bar.AddPropDouble(L"BottomCordLength", 5);
    };
    CVrexBar* pBar = new CVrexBar();
    climbing(*pBar);
    addEntity(pBar);
    // Never added to the database, so it has no drawing to take a unit from and its factor in the
    // table is 1. The other joist uses the millimetres set in the loop above, which are still in
    // force.
    CVrexBar loose;
    climbing(loose);
    const struct
    {
        CVrexBar* pBar;
        double fUnit;
    } bars[] = {{pBar, mm}, {&loose, 1.0}};
    for (const auto& b : bars) {
        SCOPED_TRACE(b.fUnit);
        // Top and centre rise with the top chord, 10 * 0.8 = 8, and the bottom with the bottom
        // chord, 5 * 0.8 = 4. The first row names the near end and gets no rise.
        const struct
        {
            const wchar_t* szName;
            _ELEVATIONTYPE nType;
            double fRise;
        } rows[] = {{L"TopAbs", kElevationTop, 0},
                    {L"EndTopAbs", kElevationTop, 8},
                    {L"EndCenterAbs", kElevationCentre, 8},
                    {L"EndBottomAbs", kElevationBottom, 4},
                    {L"endbottomabs", kElevationBottom, 4}};
        for (const auto& r : rows) {
            tagVARDESCRIPTION row = DescriptionRow(r.szName, kVarKindLength);
            _variant_t viaPalette, direct;
            // Both ways of asking must give the same number, so each row goes through the two
            // methods with separate results.
            ASSERT_EQ(1, b.pBar->GetDisplayElevValue(&row, viaPalette));
            ASSERT_EQ(1, b.pBar->GetDisplayElevPropValue(&row, direct));
            const double fExpected = (b.pBar->GetElevation(r.nType) + r.fRise) * b.fUnit;
            EXPECT_NEAR(fExpected, viaPalette.dblVal, 1e-9);
            EXPECT_NEAR(fExpected, direct.dblVal, 1e-9);
        }
    }
    _variant_t untouched;
    EXPECT_EQ(0, CVrexBar().GetDisplayElevPropValue(nullptr, untouched));
    pBar->close();
}

TEST_F(VrexBuildingEditTest, LightOutlinesAndSnaps)
{
    EXPECT_TRUE(SnapAt(CVrexLight(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    CVrexLight light;
    CGeomEntLight* pLight = light.setGeom();
    // Differs from every outline point and stored point below, so the End snap at (2,3,4) can only
    // be the origin.
    pLight->m_pShell->m_ptOrigin = CGeomPoint3d(2, 3, 4);
    // Lists of different length, 4 and 3 points, so that the sizes alone show which outline was
    // drawn and in what order.
    AcMemArray<CGeomPoint3d> four, three;
    for (int i = 0; i < 4; ++i) four.append(CGeomPoint3d(i, 0, 0));
    for (int i = 0; i < 3; ++i) three.append(CGeomPoint3d(i, 1, 0));
    pLight->m_aOutline.append(four);
    pLight->m_aOutline.append(three);
    for (int i = 0; i < 5; ++i) pLight->m_aPoints.append(CGeomPoint3d(i, 9, 0));

    // Draw type 0 adds the outlines to what the entity draws, in both passes; another draws
    // only the entity's content.
    for (int nDrawType : {0, int(kDrawTypeWire)}) {
        SCOPED_TRACE(nDrawType);
        pLight->m_nDrawType = nDrawType;
        const Drawn drawn = Draw(light);
        // The same expectation holds for the world and the viewport recording. Only polylines are
        // counted, so other output of the entity does not disturb the sizes.
        for (const HostGiRecording* pRec : {&drawn.world, &drawn.viewport}) {
            std::vector<size_t> sizes;
            for (const Points& line : Polylines(*pRec)) sizes.push_back(line.size());
            if (nDrawType == 0) {
                EXPECT_EQ((std::vector<size_t>{4, 3}), sizes);
            } else {
                EXPECT_TRUE(sizes.empty());
            }
        }
    }
    ExpectPoints({CGeomPoint3d(2, 3, 4)}, SnapAt(light, AcDb::kOsModeEnd));
    // The five stored points answer the Node mode, and the seven outline points add nothing to it.
    // Only the count is checked.
    const Points nodes = SnapAt(light, AcDb::kOsModeNode);
    EXPECT_EQ(5u, nodes.size());
    ExpectPoints(BaseSnap(light, AcDb::kOsModeMid), SnapAt(light, AcDb::kOsModeMid));
}
