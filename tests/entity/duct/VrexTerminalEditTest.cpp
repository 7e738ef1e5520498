// The air device, flexible duct, grille, hanger and equipment as a user meets them: their snaps and
// the preview snap cache, their grips, the hanger's grip moves, the grille's outlines in plan and
// the palette's Tap rows.

#include <vector>

#include "EntityFixture.h"
#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "GeomWire.h"
#include "GripList.h"
#include "ScriptedArx.h"
#include "VrexEquip.h"
#include "VrexFlex.h"
#include "VrexGeomMap.h"
#include "VrexGrill.h"
#include "VrexGripData.h"
#include "VrexGripRoom.h"
#include "VrexHanger.h"
#include "VrexRDev.h"
#include "host/gi.h"
#include "host/grip.h"

namespace {

class VrexTerminalEditTest : public CEntityFixture
{};

// The snap points of a mode, with the status expected.
std::vector<CGeomPoint3d> Snap(const CVrexEntity& entity, AcDb::OsnapMode nMode,
                               Acad::ErrorStatus esExpected = Acad::eOk)
{
    // The entity is called directly, with a zero pick point and an identity matrix, so the points
    // come back in the entity's own order and coordinates.
    AcGePoint3dArray points;
    AcDbIntArray ids;
    const AcGePoint3d pick(0, 0, 0);
    // A wrong status is reported without stopping, and the points gathered so far are still
    // returned, so the caller's own check on the list runs too.
    EXPECT_EQ(esExpected, entity.subGetOsnapPoints(nMode, 0, pick, pick, AcGeMatrix3d(), points, ids));
    std::vector<CGeomPoint3d> out;
    for (int i = 0; i < points.length(); ++i) out.push_back(CVrexGeomMap::point(points[i]));
    return out;
}

// Order counts: points are compared index by index, so a right set in the wrong order fails. The
// size check has to stop the function, or the loop could read past the end of the shorter list; it
// leaves only this helper, and the calling test goes on.
void ExpectPoints(const std::vector<CGeomPoint3d>& expected, const std::vector<CGeomPoint3d>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(expected[i].isEqualTo(actual[i], 1e-9)) << i;
    }
}

// The preview cache's points of one entry.
std::vector<CGeomPoint3d> Cached(int nEntry)
{
    std::vector<CGeomPoint3d> out;
    // An entry that does not exist gives an empty list, the same as an entry without points. The
    // tests therefore check JigSnapPointSize before they compare entries.
    const tagVREXSNAPPOINTS* pEntry = CZoltEntityArx::JigSnapPoint(nEntry);
    if (pEntry == nullptr) return out;
    for (int i = 0; i < pEntry->m_aPoints.length(); ++i)
        out.push_back(CVrexGeomMap::point(pEntry->m_aPoints[i]));
    return out;
}

// Keeps only the kinds, in the order of the grips, so that a whole layout can be compared in one
// step.
std::vector<int> Types(const std::vector<tagGRIP>& grips)
{
    std::vector<int> out;
    for (const tagGRIP& g : grips) out.push_back(g.nType);
    return out;
}

}  // namespace

// The preview cache is reached through static calls and outlives each entity, so the steps depend
// on their order: every expected cache count includes what the earlier snaps left there.
TEST_F(VrexTerminalEditTest, SnapsAtNecksEndsAndConnectors)
{
    // Without geometry every class answers 506.
    EXPECT_TRUE(Snap(CVrexRDev(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    EXPECT_TRUE(Snap(CVrexFlex(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    EXPECT_TRUE(Snap(CVrexGrill(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    EXPECT_TRUE(Snap(CVrexHanger(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());
    EXPECT_TRUE(Snap(CVrexEquip(), AcDb::kOsModeEnd, Acad::eNoGeometry).empty());

    CZoltEntityArx::SetJigSnapType(kObjectTag);

    // The air device: the neck's origin, and its points; both to the preview cache.
    CVrexRDev* pDevice = new CVrexRDev();
    // setGeom creates the geometry on first use, which ends the eNoGeometry answers seen above.
    pDevice->setGeom()->m_neck.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    addEntity(pDevice);
    ExpectPoints({CGeomPoint3d(1, 2, 3)}, Snap(*pDevice, AcDb::kOsModeEnd));
    // Geometry without points is no error: the status is eOk and the list is empty.
    EXPECT_TRUE(Snap(*pDevice, AcDb::kOsModeNode).empty());
    pDevice->setGeom()->m_aPoints.append(CGeomPoint3d(4, 0, 0));
    pDevice->setGeom()->m_aPoints.append(CGeomPoint3d(5, 0, 0));
    ExpectPoints({CGeomPoint3d(4, 0, 0), CGeomPoint3d(5, 0, 0)}, Snap(*pDevice, AcDb::kOsModeNode));
    // Three snaps succeeded but there are two entries: the node snap that found nothing added
    // none.
    ASSERT_EQ(2, CZoltEntityArx::JigSnapPointSize());
    ExpectPoints({CGeomPoint3d(1, 2, 3)}, Cached(0));
    ExpectPoints({CGeomPoint3d(4, 0, 0), CGeomPoint3d(5, 0, 0)}, Cached(1));
    pDevice->close();

    // The flexible duct: start then finish, and the path; nothing cached.
    CZoltEntityArx::SetJigSnapType(kObjectBase);
    // Going to another type and back starts the cache afresh. Two entries stood in it above, and
    // the check after the hanger expects none.
    CZoltEntityArx::SetJigSnapType(kObjectTag);
    CVrexFlex flex;
    flex.setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(0, 0, 0);
    CGeomAxis finish;
    finish.m_ptOrigin = CGeomPoint3d(30, 0, 0);
    flex.setGeom()->setFinish(finish);
    flex.setGeom()->m_aPoints.append(CGeomPoint3d(10, 5, 0));
    ExpectPoints({CGeomPoint3d(0, 0, 0), CGeomPoint3d(30, 0, 0)}, Snap(flex, AcDb::kOsModeEnd));
    ExpectPoints({CGeomPoint3d(10, 5, 0)}, Snap(flex, AcDb::kOsModeNode));

    // The hanger: its insertion point.
    CVrexHanger hanger;
    hanger.setGeom()->m_pShell->m_ptOrigin = CGeomPoint3d(7, 8, 9);
    ExpectPoints({CGeomPoint3d(7, 8, 9)}, Snap(hanger, AcDb::kOsModeEnd));
    EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());

    // Equipment: duct connectors, then pipe connectors; one cache entry with all of them.
    CVrexEquip* pEquip = new CVrexEquip();
    CGeomConnDuct duct;
    CGeomConnPipe pipe;
    duct.m_ptOrigin = CGeomPoint3d(1, 0, 0);
    pEquip->setGeom()->m_aConnDuct.append(duct);
    duct.m_ptOrigin = CGeomPoint3d(2, 0, 0);
    // The array takes a copy, so one local connector can be moved and appended again: the list
    // holds origins at 1 and 2.
    pEquip->setGeom()->m_aConnDuct.append(duct);
    pipe.m_ptOrigin = CGeomPoint3d(3, 0, 0);
    pEquip->setGeom()->m_aConnPipe.append(pipe);
    addEntity(pEquip);
    const std::vector<CGeomPoint3d> connectors = {CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 0, 0),
                                                  CGeomPoint3d(3, 0, 0)};
    ExpectPoints(connectors, Snap(*pEquip, AcDb::kOsModeEnd));
    // The cache was empty before this snap, so the count of 1 shows that the three connectors
    // share one entry, where the air device made one entry per snap mode.
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    ExpectPoints(connectors, Cached(0));
    pEquip->close();
}

TEST_F(VrexTerminalEditTest, FlexibleDuctGripsAskForTheOutsideApplicationsPathGrips)
{
    EXPECT_TRUE(Grips(CVrexFlex(), Acad::eNoGeometry).empty());
    CVrexFlex flex;
    CGeomAxis finish;
    finish.m_ptOrigin = CGeomPoint3d(40, 0, 0);
    flex.setGeom()->setFinish(finish);
    // With no path points there is no grip for the single leg between the ends, only the two end
    // grips.
    const std::vector<tagGRIP> ends = Grips(flex);
    ASSERT_EQ(2u, ends.size());
    EXPECT_EQ(kGripGeneral, ends[1].nType);
    EXPECT_TRUE(CGeomPoint3d(40, 0, 0).isEqualTo(ends[1].pt, 1e-9));

    for (double x : {10.0, 20.0, 30.0}) flex.setGeom()->m_aPoints.append(CGeomPoint3d(x, 10, 0));
    EXPECT_EQ(2u, Grips(flex).size());  // no outside application to move the path points
    // Having this object in scope is all that changes: the same duct goes from two grips to nine.
    CScriptedArx app(CZoltEntityArx::GetArx());
    const std::vector<tagGRIP> grips = Grips(flex);
    // Two ends, three path points and four legs between the five points make 2 + 3 + 4 = 9.
    ASSERT_EQ(9u, grips.size());
    // The ends come first. Then each path point is followed by the middle of the leg that leads to
    // it, and the middle of the last leg, which leads to the finish, closes the list.
    const std::vector<int> expectedTypes = {kGripGeneral,    kGripGeneral,    kGripFlexPoint,
                                            kGripFlexVertex, kGripFlexPoint,  kGripFlexVertex,
                                            kGripFlexPoint,  kGripFlexVertex, kGripFlexVertex};
    EXPECT_EQ(expectedTypes, Types(grips));
    // The vertex grips halve each leg, from the start through the path to the finish.
    EXPECT_TRUE(CGeomPoint3d(5, 5, 0).isEqualTo(grips[3].pt, 1e-9));
    // The index of a vertex grip is the number of its leg, counted from 0 at the start.
    EXPECT_EQ(0, grips[3].nIndex);
    // The last leg runs from (30, 10, 0) to (40, 0, 0), so its middle is (35, 5, 0), and with four
    // legs its index is 3.
    EXPECT_TRUE(CGeomPoint3d(35, 5, 0).isEqualTo(grips[8].pt, 1e-9));
    EXPECT_EQ(3, grips[8].nIndex);
}

TEST_F(VrexTerminalEditTest, HangerGripsAndMovesOnlyThroughTheOutsideApplication)
{
    EXPECT_TRUE(Grips(CVrexHanger(), Acad::eNoGeometry).empty());
    CVrexHanger* pHanger = new CVrexHanger();
    const AcDbObjectId id = addEntity(pHanger);
    // Three points: two rods and the hanger's own; any other number: all move grips.
    const struct
    {
        int nPoints;
        std::vector<int> types;
    } cases[] = {{2, {kGripHangerMove, kGripHangerMove}},
                 {3, {kGripHanger, kGripHanger, kGripHangerMove}},
                 {4, {kGripHangerMove, kGripHangerMove, kGripHangerMove, kGripHangerMove}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPoints);
        // One hanger serves all the cases, so its points are cleared first; otherwise the second
        // case would have 2 + 3 = 5 points.
        pHanger->setGeom()->m_aPoints.setLogicalLength(0);
        for (int i = 0; i < c.nPoints; ++i) pHanger->setGeom()->m_aPoints.append(CGeomPoint3d(i, 0, 0));
        EXPECT_EQ(c.types, Types(Grips(*pHanger)));
    }

    const AcGeVector3d offset(5, 0, 0);
    const AcDbVoidPtrArray none;
    // Both calls pass an empty grip list, yet only the second complains of it: the zero offset is
    // tested first.
    EXPECT_EQ(Acad::eInvalidOffset, pHanger->subMoveGripPointsAt(none, AcGeVector3d(), 0));
    EXPECT_EQ(Acad::eInvalidContext, pHanger->subMoveGripPointsAt(none, offset, 0));

    // In object-enabler mode nobody answers: the hanger stays, the status is 0.
    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    // The move needs both parts: the room's current grip, which names the hanger by its id, and
    // grip data from the same room in the list passed to the move.
    pRoom->SetActualGrip(kGripHangerMove, AcGePoint3d(1, 0, 0), id, 1);
    AcDbVoidPtrArray pooled;
    pooled.append(pRoom->AllocateZoltData(kGripHangerMove, 1));
    // This is a copy of the point, so it still holds the old position after both moves.
    const CGeomPoint3d ptBefore = pHanger->getGeom()->m_pShell->m_ptOrigin;
    EXPECT_EQ(Acad::eOk, pHanger->subMoveGripPointsAt(pooled, offset, 0));
    EXPECT_TRUE(ptBefore.isEqualTo(pHanger->getGeom()->m_pShell->m_ptOrigin, 1e-9));

    // With the outside application: one request of a hanger's grip move, status 0 even when it
    // refuses, and no move of our own.
    CScriptedArx app(CZoltEntityArx::GetArx());
    app.answer(ARXREQ_GRIPMOVE, 0);
    EXPECT_EQ(Acad::eOk, pHanger->subMoveGripPointsAt(pooled, offset, 0));
    ASSERT_EQ(1, app.count(ARXREQ_GRIPMOVE));
    // 47 is also the number that the record tests expect for CVrexHanger.
    EXPECT_EQ(47, app.requests().back().subject);
    // The offset is left in the room's current grip even though the answer was a refusal.
    EXPECT_TRUE(pRoom->GetActualGrip()->m_vOffset.isEqualTo(offset));
    EXPECT_TRUE(ptBefore.isEqualTo(pHanger->getGeom()->m_pShell->m_ptOrigin, 1e-9));
    pHanger->close();
}

TEST_F(VrexTerminalEditTest, GrilleOutlinesAreDrawnOnlyForTheDefaultDrawType)
{
    CVrexGrill grill;
    // The outline has three points, and the counter below relies on that number.
    AcMemArray<CGeomPoint3d> square;
    for (const CGeomPoint3d& pt : {CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0), CGeomPoint3d(10, 10, 0)})
        square.append(pt);
    grill.setGeom()->m_aOutline.append(square);
    grill.setGeom()->m_aOutline.append(square);

    // Counts only polylines of exactly three points, so other shapes the grille may draw do not
    // disturb the result.
    auto outlinesDrawn = [](const HostGiRecording& rec) {
        int n = 0;
        for (const HostGiPrimitive& p : rec.primitives())
            n += p.kind == HostGiPrimitive::kPolyline && p.points.size() == 3 ? 1 : 0;
        return n;
    };
    for (int nDrawType : {0, 1}) {
        SCOPED_TRACE(nDrawType);
        grill.setGeom()->m_nDrawType = nDrawType;
        HostWorldDraw world;
        world.setRegenType(kAcGiHideOrShadeCommand);
        // True tells the host that no drawing per viewport is needed. The test still calls
        // subViewportDraw by hand, so both ways of drawing are checked against the draw type.
        EXPECT_TRUE(grill.subWorldDraw(&world));
        EXPECT_EQ(nDrawType == 0 ? 2 : 0, outlinesDrawn(world.recording()));
        HostViewportDraw viewport;
        grill.subViewportDraw(&viewport);
        EXPECT_EQ(nDrawType == 0 ? 2 : 0, outlinesDrawn(viewport.recording()));
    }
}

TEST_F(VrexTerminalEditTest, TapRowsShowOnlyWhereATerminalBelongsToAnOwner)
{
    tagCATEGORYDESCRIPTION tap = {};
    tap.nCategory = kCategoryTap;
    tagVARDESCRIPTION row = DescriptionRow(L"TapSize", 2);
    // The row only points at the category, so tap has to live as long as row is used.
    row.pCategory = &tap;

    CVrexRDev device;
    CVrexGrill grill;
    // Without geometry there is no owner to ask about, and the row is shown, not hidden.
    EXPECT_EQ(1, device.IsDisplayPropExist(&row));  // no geometry
    EXPECT_EQ(1, grill.IsDisplayPropExist(&row));
    // Called only for its effect: the geometry now exists, with an owner id that is still empty.
    device.setGeom();
    grill.setGeom();
    EXPECT_EQ(0, device.IsDisplayPropExist(&row));  // no owner
    EXPECT_EQ(0, grill.IsDisplayPropExist(&row));
    // The id's value alone decides. The test creates no object for 77, and the row shows all the
    // same.
    device.setGeom()->m_id.m_nValue = 77;
    grill.setGeom()->m_id.m_nValue = 77;
    EXPECT_EQ(1, device.IsDisplayPropExist(&row));
    EXPECT_EQ(1, grill.IsDisplayPropExist(&row));
}
