// The duct fitting's object snaps, grips and grip moves, explosion and intersections.

#include <memory>

#include "EntityFixture.h"
#include "GripList.h"
#include "GeomEntDuct.h"
#include "ScriptedArx.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGripData.h"
#include "VrexGripRoom.h"
#include "host/grip.h"

namespace {

class VrexFittingEditTest : public CEntityFixture
{};

// Only m_fLength[0] is set, to 2, and the expected points count on it: a snap or grip lies 2
// beyond the origin along vZ, so an end at x = 40 facing +X answers at x = 42. Shape 2 is the
// round end, which has no second dimension.
CGeomConnDuct End(int nShape, const CGeomPoint3d& ptOrigin, const CGeomVector3d& vX, const CGeomVector3d& vZ)
{
    CGeomConnDuct conn;
    conn.m_nShape = nShape;
    conn.m_fDimensionX = 20;
    conn.m_fDimensionY = nShape == 2 ? 0 : 10;
    conn.m_fLength[0] = 2;
    conn.m_ptOrigin = ptOrigin;
    conn.m_vXDir = vX;
    conn.m_vZDir = vZ;
    return conn;
}

// A straight piece from 0 to 40 along X with a damper whose first handle is a label.
void BuildStraight(CVrexFitting& fitting)
{
    CGeomEntDuct* pDuct = fitting.setDuct();
    pDuct->m_pShell->createBox(CGeomPoint3d(0, -10, -5), CGeomPoint3d(40, 10, 5));
    // Both ends point their Z direction out of the piece, so the hold end's point falls at x = -2
    // and not inside the duct.
    pDuct->m_connHold = End(1, CGeomPoint3d(0, 0, 0), CGeomVector3d(0, -1, 0), CGeomVector3d(-1, 0, 0));
    pDuct->m_aConn.append(End(1, CGeomPoint3d(40, 0, 0), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0)));
    CGeomAccDamper damper;
    // The label's grip is the handle's origin plus its offset: (20, 12, 0) + (0, 3, 0) = (20, 15,
    // 0). The second handle is set to none, and the damper is expected to give one grip.
    damper.m_pHandles[0].setType(kDamperHandleText);
    damper.m_pHandles[0].m_vars.AddVariable(CGeomVariable(L"Contents", L"VD-1"));
    damper.m_pHandles[0].m_ptOrigin = CGeomPoint3d(20, 12, 0);
    damper.m_pHandles[0].m_vecOffset = CGeomVector3d(0, 3, 0);
    damper.m_pHandles[1].setType(kDamperHandleNone);
    pDuct->m_aDamper.append(damper);
}

}  // namespace

TEST_F(VrexFittingEditTest, GripsWithAndWithoutTheOutsideApplication)
{
    ASSERT_NE(nullptr, CZoltEntityArx::GetGrips());
    CVrexFitting fitting;
    BuildStraight(fitting);

    // Object-enabler mode: the hold end only.
    std::vector<tagGRIP> basic = Grips(fitting);
    ASSERT_EQ(1u, basic.size());
    EXPECT_EQ(1, basic[0].nType);
    EXPECT_EQ(0, basic[0].nIndex);
    EXPECT_TRUE(basic[0].pt.isEqualTo(CGeomPoint3d(-2, 0, 0), 1e-9));

    // While this object lives the fitting sees an outside application. The fitting itself is
    // unchanged, so the three extra grips come from that alone.
    CScriptedArx app(CZoltEntityArx::GetArx());
    std::vector<tagGRIP> full = Grips(fitting);
    // The order is fixed: hold end, middle, far end, label. The middle grip is halfway between the
    // end origins 0 and 40, and the first entry of m_aConn has index 1 because the hold end takes
    // 0.
    ASSERT_EQ(4u, full.size());
    EXPECT_EQ(1, full[0].nType);
    EXPECT_EQ(16, full[1].nType);
    EXPECT_EQ(0, full[1].nIndex);
    EXPECT_TRUE(full[1].pt.isEqualTo(CGeomPoint3d(20, 0, 0), 1e-9));
    EXPECT_EQ(3, full[2].nType);
    EXPECT_EQ(1, full[2].nIndex);
    EXPECT_TRUE(full[2].pt.isEqualTo(CGeomPoint3d(42, 0, 0), 1e-9));
    EXPECT_EQ(18, full[3].nType);
    EXPECT_EQ(0, full[3].nIndex);  // handle 0 of damper 0
    EXPECT_TRUE(full[3].pt.isEqualTo(CGeomPoint3d(20, 15, 0), 1e-9));

    // A label without text, a hold end without data, a bent piece: fewer grips.
    CGeomEntDuct* pDuct = fitting.setDuct();
    // The empty text goes in under the name that already holds VD-1 and has to replace it, or the
    // label would keep its grip.
    pDuct->m_aDamper[0].m_pHandles[0].m_vars.AddVariable(CGeomVariable(L"Contents", L""));
    pDuct->m_connHold.m_bHasData = 0;
    // The far end now faces +Y, out of line with the hold end. Its own grip, type 3, is the one
    // that remains.
    pDuct->m_aConn[0].m_vZDir = CGeomVector3d(0, 1, 0);
    std::vector<tagGRIP> fewer = Grips(fitting);
    ASSERT_EQ(1u, fewer.size());
    EXPECT_EQ(3, fewer[0].nType);

    CVrexFitting empty;
    EXPECT_TRUE(Grips(empty, Acad::eNoGeometry).empty());
}

TEST_F(VrexFittingEditTest, DamperLabelGripMovesItsOffsetOnly)
{
    CVrexFitting fitting;
    BuildStraight(fitting);
    CScriptedArx app(CZoltEntityArx::GetArx());
    // The scripted answer lets a forwarded move succeed, and the count of requests then tells
    // which moves were forwarded.
    app.answer(ARXREQ_GRIPMOVE, 1);
    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    ASSERT_NE(nullptr, pRoom);

    AcDbVoidPtrArray data;
    // Index 0 is the one the label's grip reported: handle 0 of damper 0.
    data.append(pRoom->AllocateZoltData(kGripFittingPoint, 0));
    EXPECT_EQ(Acad::eOk, fitting.subMoveGripPointsAt(data, AcGeVector3d(1, 2, 0), 0));
    const CGeomEntDuct* pDuct = fitting.getDuct();
    // The offset alone takes the move, (0, 3, 0) + (1, 2, 0) = (1, 5, 0). The hold end staying at
    // the origin shows that the fitting did not follow its label.
    EXPECT_TRUE(pDuct->m_aDamper[0].m_pHandles[0].m_vecOffset.isEqualTo(CGeomVector3d(1, 5, 0), 1e-9));
    EXPECT_TRUE(pDuct->m_connHold.m_ptOrigin.isEqualTo(CGeomPoint3d(0, 0, 0), 1e-9));
    EXPECT_EQ(0, app.count(ARXREQ_GRIPMOVE));

    // A damper that is not there: the grip moves as any other, through the application.
    AcDbVoidPtrArray missing;
    // The fitting has a single damper, so index 3 finds no label to move.
    missing.append(pRoom->AllocateZoltData(kGripFittingPoint, 3));
    pRoom->SetActualGrip(kGripFittingPoint, AcGePoint3d(0, 0, 0), AcDbObjectId(), 3);
    EXPECT_EQ(Acad::eOk, fitting.subMoveGripPointsAt(missing, AcGeVector3d(1, 0, 0), 0));
    EXPECT_EQ(1, app.count(ARXREQ_GRIPMOVE));

    // No application data moves the whole fitting; a zero offset and no grips are refused.
    AcDbVoidPtrArray plain;
    // A null entry still counts as one grip, unlike the empty array below, which is refused.
    plain.append(nullptr);
    EXPECT_EQ(Acad::eOk, fitting.subMoveGripPointsAt(plain, AcGeVector3d(0, 0, 3), 0));
    // The x of 0 also shows that the forwarded move by (1, 0, 0) left the duct's geometry alone.
    EXPECT_TRUE(pDuct->m_connHold.m_ptOrigin.isEqualTo(CGeomPoint3d(0, 0, 3), 1e-9));
    EXPECT_EQ(Acad::eInvalidOffset, fitting.subMoveGripPointsAt(plain, AcGeVector3d(0, 0, 0), 0));
    EXPECT_EQ(Acad::eInvalidContext,
              fitting.subMoveGripPointsAt(AcDbVoidPtrArray(), AcGeVector3d(1, 0, 0), 0));
    CVrexFitting empty;
    EXPECT_EQ(Acad::eNoGeometry, empty.subMoveGripPointsAt(plain, AcGeVector3d(1, 0, 0), 0));
}

TEST_F(VrexFittingEditTest, EndAndNodeSnapsAndThePreviewCache)
{
    CVrexFitting* pFitting = new CVrexFitting();
    BuildStraight(*pFitting);
    CGeomEntDuct* pDuct = pFitting->setDuct();
    pDuct->m_aConn.append(End(2, CGeomPoint3d(20, 10, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));
    pDuct->m_aConn.append(End(2, CGeomPoint3d(20, -10, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, -1, 0)));
    // This end stays in the array but must give no snap points, which the counts below depend on.
    pDuct->m_aConn[2].m_bHasData = 0;
    CGeomAccCollar collar;
    pDuct->m_aCollar.append(collar);
    const AcDbObjectId id = addEntity(pFitting);
    // The kind of object being placed decides which snaps are cached, so it is set before the
    // first snap call.
    CZoltEntityArx::SetJigSnapType(kObjectHanger);

    const AcGePoint3d pick(20, 0, 0);
    AcGeMatrix3d view;
    AcDbIntArray ids;
    AcGePoint3dArray ends;
    EXPECT_EQ(Acad::eOk, pFitting->subGetOsnapPoints(AcDb::kOsModeEnd, 0, pick, pick, view, ends, ids));
    ASSERT_EQ(4, ends.length());  // three ends with data and the collar
    // The round end follows the hold end and the straight run's end: its origin at y = 10 plus its
    // length of 2 gives 12.
    EXPECT_TRUE(CVrexGeomMap::point(ends[2]).isEqualTo(CGeomPoint3d(20, 12, 0), 1e-9));
    EXPECT_TRUE(CVrexGeomMap::point(ends[3]).isEqualTo(collar.getSnapPoint(), 1e-9));

    AcGePoint3dArray nodes;
    EXPECT_EQ(Acad::eOk, pFitting->subGetOsnapPoints(AcDb::kOsModeNode, 0, pick, pick, view, nodes, ids));
    // A rectangular end gives 9 points and a round one 5, so the round end starts at index 18 with
    // its centre. The collar adds no node points.
    EXPECT_EQ(9 + 9 + 5, nodes.length());  // two rectangles and one round end
    EXPECT_TRUE(CVrexGeomMap::point(nodes[18]).isEqualTo(
        pDuct->m_aConn[1].getSnapPoint(kHoldHCentre, kHoldVCentre), 1e-9));
    // Each call leaves one cache entry however many points it returns: 4 and 23 points, two
    // entries.
    EXPECT_EQ(2, CZoltEntityArx::JigSnapPointSize());

    // Near points go to the cache only for tags and hangers.
    AcGePoint3dArray near;
    EXPECT_EQ(Acad::eOk, pFitting->subGetOsnapPoints(AcDb::kOsModeNear, 0, pick, pick, view, near, ids));
    EXPECT_EQ(3, CZoltEntityArx::JigSnapPointSize());
    CZoltEntityArx::SetJigSnapType(kObjectDuctLine);
    EXPECT_EQ(Acad::eOk, pFitting->subGetOsnapPoints(AcDb::kOsModeNear, 0, pick, pick, view, near, ids));
    EXPECT_EQ(Acad::eOk, pFitting->subGetOsnapPoints(AcDb::kOsModeEnd, 0, pick, pick, view, ends, ids));
    // The three earlier entries are gone after the change of type, the near call adds nothing and
    // the end call adds one.
    ASSERT_EQ(1, CZoltEntityArx::JigSnapPointSize());
    EXPECT_EQ(id, CZoltEntityArx::JigSnapPoint(0)->m_objectId);
    EXPECT_EQ(AcDb::kOsModeEnd, CZoltEntityArx::JigSnapPoint(0)->m_nMode);
    pFitting->close();

    CVrexFitting empty;
    EXPECT_EQ(Acad::eNoGeometry, empty.subGetOsnapPoints(AcDb::kOsModeNode, 0, pick, pick, view, nodes, ids));
}

TEST_F(VrexFittingEditTest, ExplodeGivesEveryShellInOrder)
{
    CVrexFitting fitting;
    BuildStraight(fitting);
    CGeomEntDuct* pDuct = fitting.setDuct();
    // End() fills in values but builds no shell, so the ends need boxes here to have something to
    // explode.
    pDuct->m_connHold.createBox(CGeomPoint3d(-2, -10, -5), CGeomPoint3d(0, 10, 5));
    pDuct->m_aConn[0].createBox(CGeomPoint3d(40, -10, -5), CGeomPoint3d(42, 10, 5));
    CGeomAccRod rod;
    rod.createBox(CGeomPoint3d(19.5, -10, -0.5), CGeomPoint3d(20.5, 10, 0.5));
    rod.m_bVisible = 0;  // shown or not, it is exploded
    pDuct->m_aRod.append(rod);
    CGeomAccStifInt stiffener;
    // The stiffener's rod has a real box, so its pieces would raise the count if stiffeners were
    // exploded.
    stiffener.m_aRod.append(rod);
    pDuct->m_aStifInt.append(stiffener);  // stiffeners give nothing

    AcDbVoidPtrArray pieces;
    ASSERT_EQ(Acad::eOk, fitting.subExplode(pieces));
    AcMemArray<AcDbEntity*> expected;
    // The list sets the order required: body, hold end, other ends, rods. The casts give its
    // elements the single type that the loop needs.
    for (const CGeomShell* pShell :
         {static_cast<const CGeomShell*>(pDuct->m_pShell), static_cast<const CGeomShell*>(&pDuct->m_connHold),
          static_cast<const CGeomShell*>(&pDuct->m_aConn[0]),
          static_cast<const CGeomShell*>(&pDuct->m_aRod[0])})
        CVrexGeomShell(pShell).explode(expected);
    ASSERT_EQ(expected.length(), pieces.length());
    // Each box gives 12 pieces: 36 from the body and the two ends, 12 from the hidden rod.
    EXPECT_EQ(36 + 12, pieces.length());
    for (int i = 0; i < pieces.length(); ++i) {
        // Exploding hands new entities to the caller, so both sets are deleted here.
        std::unique_ptr<AcDbEntity> pPiece(static_cast<AcDbEntity*>(pieces[i]));
        std::unique_ptr<AcDbEntity> pExpected(expected[i]);
        AcDbExtents a, b;
        pPiece->getGeomExtents(a);
        pExpected->getGeomExtents(b);
        // Comparing extents index by index checks the order as well as the shapes.
        EXPECT_TRUE(a.minPoint() == b.minPoint() && a.maxPoint() == b.maxPoint()) << i;
    }

    CVrexFitting empty;
    EXPECT_EQ(Acad::eNoGeometry, empty.subExplode(pieces));
}

TEST_F(VrexFittingEditTest, NoIntersectionBetweenABranchAndItsOwner)
{
    CVrexFitting* pOwner = new CVrexFitting();
    BuildStraight(*pOwner);
    const AcDbObjectId idOwner = addEntity(pOwner);
    CVrexFitting* pBranch = new CVrexFitting();
    CGeomEntDuct* pBranchDuct = pBranch->setDuct();
    // This box overlaps the owner's between y = 5 and y = 10, so only the link to the owner can
    // account for finding no points.
    pBranchDuct->m_pShell->createBox(CGeomPoint3d(15, 5, -3), CGeomPoint3d(25, 30, 3));
    // The link is the owner's id, which is why the owner is added to the drawing first.
    pBranchDuct->m_subId = CGeomObjId(idOwner.asOldId());
    addEntity(pBranch);
    CVrexFitting* pCrossing = new CVrexFitting();
    // The same box without the link is the control case.
    pCrossing->setDuct()->m_pShell->createBox(CGeomPoint3d(15, 5, -3), CGeomPoint3d(25, 30, 3));
    addEntity(pCrossing);

    AcGePoint3dArray points;
    EXPECT_EQ(Acad::eOk, pBranch->subIntersectWith(pOwner, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(0, points.length());
    // The pair is tried from both sides, since only the branch holds the link.
    EXPECT_EQ(Acad::eOk, pOwner->subIntersectWith(pBranch, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(0, points.length());
    EXPECT_EQ(Acad::eOk, pOwner->subIntersectWith(pOwner, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(Acad::eOk, pOwner->subIntersectWith(nullptr, AcDb::kOnBothOperands, points, 0, 0));
    EXPECT_EQ(0, points.length());
    // Another fitting in the same place meets the owner.
    EXPECT_EQ(Acad::eOk, pCrossing->subIntersectWith(pOwner, AcDb::kOnBothOperands, points, 0, 0));
    // The array was still empty before this call, so the points come from the unlinked fitting.
    EXPECT_GT(points.length(), 0);
    pOwner->close();
    pBranch->close();
    pCrossing->close();
}
