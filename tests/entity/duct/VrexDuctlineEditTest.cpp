// The duct line's object snaps and the preview cache, its grips and grip moves, its explosion into
// fittings and its intersections.

#include <memory>
#include <vector>

#include "DuctlineTree.h"
#include "EntityFixture.h"
#include "GripList.h"
#include "GeomVarScope.h"
#include "ScriptedArx.h"
#include "VrexDuctline.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexGripData.h"
#include "VrexGripRoom.h"
#include "host/entities.h"
#include "host/grip.h"

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class VrexDuctlineEditTest : public CEntityFixture
{};

using namespace ductline_tree;

// Keeps the host array's order, since Same compares the points position by position.
std::vector<CGeomPoint3d> Points(const AcGePoint3dArray& points)
{
    std::vector<CGeomPoint3d> out;
    for (int i = 0; i < points.length(); ++i) out.push_back(CVrexGeomMap::point(points[i]));
    return out;
}

// Order counts as well as position. The sizes are compared first so that b[i] stays in range, and
// two empty lists are equal, which the cases expecting no points rely on.
bool Same(const std::vector<CGeomPoint3d>& a, const std::vector<CGeomPoint3d>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isEqualTo(b[i], 1e-9)) return false;
    }
    return true;
}

// The snap points of a mode and marker, picked at a point and seen along a direction.
std::vector<CGeomPoint3d> Snap(const CVrexDuctline& line, AcDb::OsnapMode nMode, Adesk::GsMarker marker,
                               const CGeomPoint3d& ptPick = CGeomPoint3d(),
                               const AcGeVector3d& vView = AcGeVector3d(0, 0, 1))
{
    // The matrix starts as identity and only its third row is replaced by the view direction. For
    // a view along (1, 0, 0) the first two rows still hold the x and y axes, so the tests rest on
    // the third row alone.
    AcGeMatrix3d view;
    for (int k = 0; k < 3; ++k) view(2, k) = vView[k];
    AcGePoint3dArray points;
    AcDbIntArray ids;
    const AcGePoint3d pick = CVrexGeomMap::point(ptPick);
    // The pick serves as the last point too. Finding nothing is still expected to report eOk, so
    // an empty result is told only by the returned list.
    EXPECT_EQ(Acad::eOk, line.subGetOsnapPoints(nMode, marker, pick, pick, view, points, ids));
    return Points(points);
}

}  // namespace

TEST_F(VrexDuctlineEditTest, SnapsOfTheRunAndOfTheMarkedNode)
{
    // Allocated on the heap because addEntity puts it into the database; from then on it is closed
    // at the end of the test, not deleted.
    CVrexDuctline* pLine = new CVrexDuctline();
    Build(*pLine->setGeom());
    const AcDbObjectId id = addEntity(pLine);
    // A type other than the duct line's. The end snap below is cached even so, while the other
    // modes are cached only under kObjectDuctLine.
    CZoltEntityArx::SetJigSnapType(kObjectTag);

    // No marker, or a mode of the host's own: nothing.
    EXPECT_TRUE(Snap(*pLine, AcDb::kOsModeEnd, 0).empty());
    EXPECT_TRUE(Snap(*pLine, AcDb::kOsModeCen, 0x10001).empty());
    EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());

    // Ends: the start turned round, then every childless end away from its parent's.
    EXPECT_TRUE(Same(
        {CGeomPoint3d(0, 0, 0), CGeomPoint3d(160, 80, 0), CGeomPoint3d(180, 0, 0), CGeomPoint3d(50, -60, 0)},
        Snap(*pLine, AcDb::kOsModeEnd, 0x30001)));
    // Four end points come back from the one call, yet they leave a single cache entry. The
    // assertion stops the test before entry 0 is read from an empty cache.
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    EXPECT_EQ(id, CZoltEntityArx::JigSnapPoint(0)->m_objectId);
    EXPECT_EQ(AcDb::kOsModeEnd, CZoltEntityArx::JigSnapPoint(0)->m_nMode);

    // Middle, node ends (the node point only with children) and near points of the node the
    // marker's low word names; cached only while a duct line is placed.
    const struct
    {
        AcDb::OsnapMode nMode;
        // The low word names the node: 0x30001 and 1 both mean node 1, whose segment runs from (0,
        // 0, 0) to (100, 0, 0) and so has its middle at (50, 0, 0). Node 4 has no children, so its
        // node snap gives only its start, (100, 80, 0).
        Adesk::GsMarker marker;
        // Only the near cases set a pick. Seen along z, (30, 5, 10) drops onto the root's segment
        // at (30, 0, 0), and (45, -20, 0) onto the tap's at (50, -20, 0).
        CGeomPoint3d ptPick;
        std::vector<CGeomPoint3d> points;
        bool bCached;
    } cases[] = {
        {AcDb::kOsModeMid, 0x30001, CGeomPoint3d(), {CGeomPoint3d(50, 0, 0)}, true},
        {AcDb::kOsModeNode, 0x30001, CGeomPoint3d(), {CGeomPoint3d(0, 0, 0), CGeomPoint3d(100, 0, 0)}, true},
        {AcDb::kOsModeNode, 4, CGeomPoint3d(), {CGeomPoint3d(100, 80, 0)}, true},
        {AcDb::kOsModeNear, 1, CGeomPoint3d(30, 5, 10), {CGeomPoint3d(30, 0, 0)}, true},
        // Beyond the node point: the node point, which is no point along the segment.
        {AcDb::kOsModeNear, 1, CGeomPoint3d(130, 3, 0), {CGeomPoint3d(100, 0, 0)}, false},
        {AcDb::kOsModeNear, 3, CGeomPoint3d(45, -20, 0), {CGeomPoint3d(50, -20, 0)}, true},
        // No node numbered so.
        {AcDb::kOsModeMid, 99, CGeomPoint3d(), {}, false},
        {AcDb::kOsModeNode, 99, CGeomPoint3d(), {}, false},
        {AcDb::kOsModeNear, 99, CGeomPoint3d(), {}, false},
    };
    // Each case runs under both types and must give the same points; only the cache may differ. An
    // entry left by the end snap or by the case before must be gone by each count, so the counts
    // are not running totals.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nMode << " " << c.marker);
        CZoltEntityArx::SetJigSnapType(kObjectTag);
        EXPECT_TRUE(Same(c.points, Snap(*pLine, c.nMode, c.marker, c.ptPick)));
        EXPECT_EQ(0, CZoltEntityArx::JigSnapPointSize());
        CZoltEntityArx::SetJigSnapType(kObjectDuctLine);
        EXPECT_TRUE(Same(c.points, Snap(*pLine, c.nMode, c.marker, c.ptPick)));
        ASSERT_EQ(c.bCached ? 1 : 0, CZoltEntityArx::JigSnapPointSize());
        if (c.bCached) {
            EXPECT_EQ(c.nMode, CZoltEntityArx::JigSnapPoint(0)->m_nMode);
        }
    }
    pLine->close();

    // A line without geometry gives no points even for a marker that names a node in the built
    // tree.
    CVrexDuctline empty;
    EXPECT_TRUE(Snap(empty, AcDb::kOsModeEnd, 0x10001).empty());
}

TEST_F(VrexDuctlineEditTest, NearSnapOfASegmentWithoutLengthAsSeen)
{
    CVrexDuctline line;
    // The tree's pointers reach into the line's own geometry, so moving a node through them below
    // changes what the next snap sees.
    const tagTREE tree = Build(*line.setGeom());
    // Seen end-on, the root's segment gives its start.
    EXPECT_TRUE(Same({CGeomPoint3d(0, 0, 0)},
                     Snap(line, AcDb::kOsModeNear, 1, CGeomPoint3d(30, 5, 0), AcGeVector3d(1, 0, 0))));
    // Seen from the side, the pick's height does not count.
    EXPECT_TRUE(Same({CGeomPoint3d(30, 0, 0)},
                     Snap(line, AcDb::kOsModeNear, 1, CGeomPoint3d(30, 40, 5), AcGeVector3d(0, 1, 0))));
    // A segment of no length gives its start.
    tree.pKind1->m_ptNode = CGeomPoint3d(100, 0, 0);
    // The node of kind 1 now lies on its parent's node at (100, 0, 0), so start and end coincide
    // and the pick at (120, 10, 0) has no direction to be projected on.
    EXPECT_TRUE(Same({CGeomPoint3d(100, 0, 0)}, Snap(line, AcDb::kOsModeNear, 5, CGeomPoint3d(120, 10, 0))));
}

TEST_F(VrexDuctlineEditTest, GripsDepthFirstWithTheNodeIdAndItsNumber)
{
    CVrexDuctline empty;
    // Without geometry the status is eNoGeometry and no grip is added.
    EXPECT_TRUE(Grips(empty, Acad::eNoGeometry).empty());

    CVrexDuctline line;
    const tagTREE tree = Build(*line.setGeom());
    // The low word of 0x10002 is 2, so the two grips of this node differ in index: 0x10002 on the
    // node grip, 2 on the menu grip. With a plain number such as 4 both would be alike.
    tree.pChild->m_nValue = 0x10002;  // the menu grip carries its number, the node grip its id
    const std::vector<tagGRIP> grips = Grips(line);
    // The start grip comes first with index 0, then each node gives its own grip and a menu grip
    // at the middle of its segment, in the order 1, 2, 4, 5, 3. Node 5 runs from x 100 to 180, so
    // its menu grip sits at 140. Five nodes make 1 + 2 * 5 = 11 grips.
    const std::vector<tagGRIP> expected = {
        {kGripGeneral, 0, CGeomPoint3d(0, 0, 0)},         {kGripDuctline, 1, CGeomPoint3d(100, 0, 0)},
        {kGripDuctlineMenu, 1, CGeomPoint3d(50, 0, 0)},   {kGripDuctline, 0x10002, CGeomPoint3d(100, 80, 0)},
        {kGripDuctlineMenu, 2, CGeomPoint3d(100, 40, 0)}, {kGripDuctline, 4, CGeomPoint3d(160, 80, 0)},
        {kGripDuctlineMenu, 4, CGeomPoint3d(130, 80, 0)}, {kGripDuctline, 5, CGeomPoint3d(180, 0, 0)},
        {kGripDuctlineMenu, 5, CGeomPoint3d(140, 0, 0)},  {kGripDuctline, 3, CGeomPoint3d(50, -60, 0)},
        {kGripDuctlineMenu, 3, CGeomPoint3d(50, -30, 0)},
    };
    ASSERT_EQ(expected.size(), grips.size());
    for (size_t i = 0; i < grips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].nType, grips[i].nType);
        EXPECT_EQ(expected[i].nIndex, grips[i].nIndex);
        EXPECT_TRUE(expected[i].pt.isEqualTo(grips[i].pt, 1e-9));
    }

    // A segment of no length has neither grip.
    tree.pKind1->m_ptNode = CGeomPoint3d(100, 0, 0);
    // Two fewer than the 11 above: the node grip and the menu grip of kind 1 both go, the other
    // nodes keep theirs.
    EXPECT_EQ(expected.size() - 2, Grips(line).size());
}

TEST_F(VrexDuctlineEditTest, GripMovesTranslateOrAskTheOutsideApplication)
{
    CVrexDuctline* pLine = new CVrexDuctline();
    const AcDbVoidPtrArray none;
    const AcGeVector3d offset(10, 0, 0);
    // The offset is valid and the grip list empty, yet the missing geometry is what gets reported.
    EXPECT_EQ(Acad::eNoGeometry, pLine->subMoveGripPointsAt(none, offset, 0));
    const tagTREE tree = Build(*pLine->setGeom());
    const AcDbObjectId id = addEntity(pLine);

    // The list is empty here too, so a zero offset is reported ahead of an empty list; the next
    // call, with a real offset, gets eInvalidContext for the list.
    EXPECT_EQ(Acad::eInvalidOffset, pLine->subMoveGripPointsAt(none, AcGeVector3d(), 0));
    EXPECT_EQ(Acad::eInvalidContext, pLine->subMoveGripPointsAt(none, offset, 0));

    // A grip without data moves the whole run.
    AcDbVoidPtrArray plain;
    plain.append(nullptr);
    EXPECT_EQ(Acad::eOk, pLine->subMoveGripPointsAt(plain, offset, 0));
    // The shell's origin and the node points must move together: the origin goes from x 0 to 10
    // and the tap's node from x 50 to 60.
    EXPECT_TRUE(pLine->getGeom()->m_pShell->m_ptOrigin.isEqualTo(CGeomPoint3d(10, 0, 0), 1e-9));
    EXPECT_TRUE(tree.pTap->m_ptNode.isEqualTo(CGeomPoint3d(60, -60, 0), 1e-9));

    // A pooled grip goes to the outside application as a move of a duct line.
    CScriptedArx app(CZoltEntityArx::GetArx());
    // Scripts the reply to the grip move request, so it has to be in place before the pooled grip
    // is moved.
    app.answer(ARXREQ_GRIPMOVE, 1);
    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    // The point is node 2 after the move above: (100, 80, 0) shifted by 10 in x. Type and index
    // match those given to AllocateZoltData below.
    pRoom->SetActualGrip(kGripDuctline, AcGePoint3d(110, 80, 0), id, 2);
    AcDbVoidPtrArray pooled;
    pooled.append(pRoom->AllocateZoltData(kGripDuctline, 2));
    EXPECT_EQ(Acad::eOk, pLine->subMoveGripPointsAt(pooled, offset, 0));
    // Asserted because back() needs at least one recorded request.
    ASSERT_EQ(1, app.count(ARXREQ_GRIPMOVE));
    EXPECT_EQ(int(kObjectDuctLine), app.requests().back().subject);
    // Still 10 and not 20: with a pooled grip the run is not translated here, the request alone
    // goes out.
    EXPECT_TRUE(pLine->getGeom()->m_pShell->m_ptOrigin.isEqualTo(CGeomPoint3d(10, 0, 0), 1e-9));
    pLine->close();
}

TEST_F(VrexDuctlineEditTest, ExplodeGivesAFittingPerDuctWithTheRunsIdentification)
{
    CVrexDuctline empty;
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(Acad::eNoGeometry, empty.subExplode(pieces));
    // The failed call leaves the array empty, so it can be used again for the real explosion.
    EXPECT_EQ(0, pieces.length());

    CVrexDuctline line;
    const tagTREE tree = Build(*line.setGeom());
    line.AddExPropString(L"Zone", L"North");
    line.AddExPropString(L"TimeCut", L"2024-05-01");
    line.AddExPropString(L"Comment", L"not taken");
    line.setColorIndex(3);

    ASSERT_EQ(Acad::eOk, line.subExplode(pieces));
    // The pieces follow the drawing order of the ducts, with the null among the root's ducts
    // giving no piece.
    const CGeomEntDuct* aExpected[] = {tree.pA, tree.pB, tree.pNodeFitting, tree.pTapFitting};
    ASSERT_EQ(4, pieces.length());
    // Comment was set on the line and must not be carried over. The others were never set, and
    // must be absent from the piece, not present with an empty value.
    const wchar_t* const aOthers[] = {L"Floor",         L"Location",    L"SysNumber",
                                      L"Specification", L"TimeCreate",  L"TimeTakeoff",
                                      L"TimeShip",      L"TimeInstall", L"Comment"};
    for (int i = 0; i < pieces.length(); ++i) {
        SCOPED_TRACE(i);
        // The pieces arrive as untyped pointers outside the database, so the test owns them and
        // deletes each at the end of its pass.
        std::unique_ptr<AcDbEntity> pPiece(static_cast<AcDbEntity*>(pieces[i]));
        const CVrexFitting* pFitting = CVrexFitting::cast(pPiece.get());
        ASSERT_NE(nullptr, pFitting);
        EXPECT_EQ(3, pFitting->colorIndex());
        const CGeomEntDuct* pDuct = pFitting->getDuct();
        ASSERT_NE(nullptr, pDuct);
        EXPECT_NE(aExpected[i], pDuct);  // a copy
        CGeomPoint3d a0, a1, b0, b1;
        // As the duct is a copy, its pointer says nothing about its source; equal boxes show that
        // piece i was made from duct i.
        pDuct->m_pShell->MinMaxBox(a0, a1);
        aExpected[i]->m_pShell->MinMaxBox(b0, b1);
        EXPECT_TRUE(a0.isEqualTo(b0, 1e-9) && a1.isEqualTo(b1, 1e-9));
        EXPECT_STREQ(L"North", static_cast<const wchar_t*>(pFitting->GetExPropString(L"Zone")));
        EXPECT_STREQ(L"2024-05-01", static_cast<const wchar_t*>(pFitting->GetExPropString(L"TimeCut")));
        for (const wchar_t* szOther : aOthers) EXPECT_EQ(nullptr, pDuct->m_pIdentVars->Variable(szOther));
    }
}

TEST_F(VrexDuctlineEditTest, IntersectionsOfTheRunsDucts)
{
    CVrexDuctline* pLine = new CVrexDuctline();
    Build(*pLine->setGeom());
    addEntity(pLine);
    // A fitting across duct A, and one across nothing.
    CVrexFitting* pAcross = new CVrexFitting();
    // Spans y from -30 to 30 while duct A is 20 wide, from -10 to 10, so the box passes right
    // through its sides between x 15 and 25.
    pAcross->setDuct()->m_pShell->createBox(CGeomPoint3d(15, -30, -2), CGeomPoint3d(25, 30, 2));
    addEntity(pAcross);
    CVrexFitting* pAway = new CVrexFitting();
    pAway->setDuct()->m_pShell->createBox(CGeomPoint3d(300, 300, -2), CGeomPoint3d(310, 310, 2));
    addEntity(pAway);

    AcGePoint3dArray points;
    EXPECT_EQ(Acad::eOk, pLine->subIntersectWith(pAcross, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_GT(points.length(), 0);
    for (int i = 0; i < points.length(); ++i) {
        const CGeomPoint3d pt = CVrexGeomMap::point(points[i]);
        // Points must lie on both operands: x within the fitting's 15 to 25 and y within the
        // duct's -10 to 10, though the fitting itself reaches to 30.
        EXPECT_TRUE(pt.x > 15 - 1e-9 && pt.x < 25 + 1e-9 && pt.y > -10 - 1e-9 && pt.y < 10 + 1e-9);
    }
    // Shared by the four calls below and counted once after them, so a point added by one of them
    // fails the test. A distant fitting, the line itself, null and a fitting without geometry all
    // report eOk.
    AcGePoint3dArray nothing;
    EXPECT_EQ(Acad::eOk, pLine->subIntersectWith(pAway, AcDb::kOnBothOperands, nothing, 0, 0));
    EXPECT_EQ(Acad::eOk, pLine->subIntersectWith(pLine, AcDb::kOnBothOperands, nothing, 0, 0));
    EXPECT_EQ(Acad::eOk, pLine->subIntersectWith(nullptr, AcDb::kOnBothOperands, nothing, 0, 0));
    CVrexFitting noGeometry;
    EXPECT_EQ(Acad::eOk, pLine->subIntersectWith(&noGeometry, AcDb::kOnBothOperands, nothing, 0, 0));
    EXPECT_EQ(0, nothing.length());
    pLine->close();
    pAcross->close();
    pAway->close();
}
