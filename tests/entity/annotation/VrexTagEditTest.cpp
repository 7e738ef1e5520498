// The tag's editing answers: grips and grip moves, the whole-tag transform, snaps, explode,
// extents and the point a leader meets the tag at.

#include <cmath>
#include <memory>

#include "EntityFixture.h"
#include "GeomAccTagArea.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagLead.h"
#include "GeomShell.h"
#include "GripList.h"
#include "VrexGripRoom.h"
#include "VrexTag.h"
#include "host/hatch.h"
#include "host/leader.h"

namespace {

// Checks how a tag answers when it is edited, on one shared setup of a 4 x 2 box with a leader.
// The box hangs below its origin, from (0, 0) to (4, -2), and the leader ends on the middle of its
// left side. The geometry behind the tag holds the frame, origin and leader vertices, while
// RecalcLayout builds the child entities, so a test that looks at a child calls it first. Grip
// moves also go through the grip room, which is shared outside the tag and must be told the actual
// grip before each move.
const double kEps = 1e-9;

void ExpectPoint(double x, double y, double z, const CGeomPoint3d& pt)
{
    EXPECT_NEAR(x, pt.x, kEps);
    EXPECT_NEAR(y, pt.y, kEps);
    EXPECT_NEAR(z, pt.z, kEps);
}

class VrexTagEditTest : public CEntityFixture
{
protected:
    // A tag of 4 x 2 at the origin along the world axes, with a shown leader of three vertices.
    VrexTagEditTest()
    {
        // The leader's last vertex (0, -1) lies on the box, and the others lead away from it. The
        // tests rely on this: a corner drag must take the last vertex along and leave the first
        // two.
        CGeomEntTag* pTag = m_tag.setGeom();
        pTag->m_pFrame->m_fWidth = 4;
        pTag->m_pFrame->m_fHeight = 2;
        pTag->m_strFrameType = L"Rectangular";
        CGeomAccTagLead& lead = *pTag->m_pLeader;
        lead.m_bLeader = 1;
        for (const CGeomPoint3d& pt :
             {CGeomPoint3d(-6, 4, 0), CGeomPoint3d(-3, 2, 0), CGeomPoint3d(0, -1, 0)})
            lead.m_aVertex.append(pt);
    }

    // Drags the grip of the kind and index by the offset, as the host does.
    Acad::ErrorStatus drag(_GRIPDATATYPE nType, int nIndex, const AcGeVector3d& offset)
    {
        // The actual grip is set before the data is allocated and the move made, since the move
        // also records its offset in that grip. Kind and index are given twice, once to the room
        // and once in the data, and must agree.
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        pRoom->SetActualGrip(nType, AcGePoint3d(), AcDbObjectId(), nIndex);
        AcDbVoidPtrArray data;
        data.append(pRoom->AllocateZoltData(nType, nIndex));
        return m_tag.moveGripPointsAt(data, offset, 0);
    }
    // A reference to the live array, so each call after a drag or transform shows the current
    // vertices.
    const AcMemArray<CGeomPoint3d>& vertices() const { return m_tag.getGeom()->m_pLeader->m_aVertex; }
    // The pick point matters to the nearest snap; the other modes here use the default. Each mode
    // must answer eOk, even if it finds nothing.
    AcGePoint3dArray snaps(AcDb::OsnapMode nMode, const AcGePoint3d& ptPick = AcGePoint3d()) const
    {
        AcGePoint3dArray aPoints;
        AcDbIntArray aIds;
        EXPECT_EQ(Acad::eOk, m_tag.getOsnapPoints(nMode, 0, ptPick, ptPick, AcGeMatrix3d(), aPoints, aIds));
        return aPoints;
    }

    CVrexTag m_tag;
};

}  // namespace

TEST_F(VrexTagEditTest, GripsAreTheShownLeaderThenTheCorners)
{
    const std::vector<tagGRIP> grips = Grips(m_tag);
    ASSERT_EQ(7u, grips.size());
    // From the origin down the left side, then round to the top-right corner.
    const double aCorners[4][2] = {{0, 0}, {0, -2}, {4, -2}, {4, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(i < 3 ? 8 : 1, grips[i].nType);
        // Indexes start again at 0 for the corners, so grip 3 of the list is corner 0.
        EXPECT_EQ(i < 3 ? i : i - 3, grips[i].nIndex);
        if (i >= 3) ExpectPoint(aCorners[i - 3][0], aCorners[i - 3][1], 0, grips[i].pt);
    }
    ExpectPoint(-3, 2, 0, grips[1].pt);
    // A hidden leader keeps its vertices out of the grips and the snaps.
    m_tag.setGeom()->m_pLeader->m_bLeader = 0;
    EXPECT_EQ(4u, Grips(m_tag).size());
    // End snaps follow the same rule as the grips: four corners, plus the three vertices while the
    // leader is shown.
    EXPECT_EQ(4, snaps(AcDb::kOsModeEnd).length());
    m_tag.setGeom()->m_pLeader->m_bLeader = 1;
    EXPECT_EQ(7, snaps(AcDb::kOsModeEnd).length());
    CVrexTag none;
    Grips(none, Acad::eNoGeometry);
}

TEST_F(VrexTagEditTest, CornerDragMovesTheTagAndTheLeadersEnd)
{
    m_tag.RecalcLayout();
    // The child must exist before the drag, or the check at the end would say nothing about its
    // following.
    ASSERT_NE(nullptr, m_tag.m_pLeader);
    // Dragging any one corner should move the box, not stretch it; here the bottom-right one goes
    // by 5 in x.
    EXPECT_EQ(Acad::eOk, drag(kGripGeneral, 2, AcGeVector3d(5, 0, 0)));
    ExpectPoint(5, 0, 0, m_tag.getGeom()->m_pShell->m_ptOrigin);
    ExpectPoint(-6, 4, 0, vertices()[0]);
    ExpectPoint(-3, 2, 0, vertices()[1]);
    // The end on the box moves with it from (0, -1) to (5, -1), while the two outer vertices stay
    // where they were.
    ExpectPoint(5, -1, 0, vertices()[2]);
    // The move leaves its offset in the shared actual grip.
    EXPECT_EQ(5.0, CZoltEntityArx::GetGrips()->GetActualGrip()->m_vOffset.x);
    // The leader child follows the geometry.
    ASSERT_NE(nullptr, m_tag.m_pLeader);
    // Read again through the tag, so the check holds whether the child was changed or replaced.
    EXPECT_NEAR(5.0, m_tag.m_pLeader->vertexAt(2).x, kEps);
}

TEST_F(VrexTagEditTest, VertexDragOntoAnotherTakesItsPlace)
{
    // The middle vertex (-3, 2) moved by (-3, 2) lands on the first at (-6, 4). The two become
    // one, so two vertices remain and the box does not move.
    EXPECT_EQ(Acad::eOk, drag(kGripTag, 1, AcGeVector3d(-3, 2, 0)));
    ASSERT_EQ(2, vertices().length());
    ExpectPoint(-6, 4, 0, vertices()[0]);
    ExpectPoint(0, -1, 0, vertices()[1]);
    ExpectPoint(0, 0, 0, m_tag.getGeom()->m_pShell->m_ptOrigin);
}

TEST_F(VrexTagEditTest, BadGripMovesChangeNothing)
{
    const struct
    {
        _GRIPDATATYPE nType;
        int nIndex;
        AcGeVector3d offset;
        Acad::ErrorStatus es;
    } aCases[] = {
        {kGripTag, 3, AcGeVector3d(1, 0, 0), Acad::eInvalidContext},   // an index equal to the count
        {kGripTag, -1, AcGeVector3d(1, 0, 0), Acad::eInvalidContext},  //
        {kGripLayout, 0, AcGeVector3d(1, 0, 0), Acad::eInvalidContext},
        {kGripTag, 0, AcGeVector3d(0, 0, 0), Acad::eInvalidOffset},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(c.es, drag(c.nType, c.nIndex, c.offset));
        ASSERT_EQ(3, vertices().length());
        ExpectPoint(-6, 4, 0, vertices()[0]);
        ExpectPoint(0, -1, 0, vertices()[2]);
        ExpectPoint(0, 0, 0, m_tag.getGeom()->m_pShell->m_ptOrigin);
    }
    AcDbVoidPtrArray none;
    // With no grip data the move is refused, although the drags above have already named an actual
    // grip in the room.
    EXPECT_EQ(Acad::eInvalidContext, m_tag.moveGripPointsAt(none, AcGeVector3d(1, 0, 0), 0));
}

TEST_F(VrexTagEditTest, TransformTakesTheLeaderAndTheChildren)
{
    CGeomAccTagArea area;
    // With this pattern the layout gives the tag a hatch child, which the transform has to take
    // along.
    area.m_strPatternType = L"UserDefined";
    m_tag.setGeom()->SetTagInfo(area);
    m_tag.RecalcLayout();
    ASSERT_NE(nullptr, m_tag.m_pHatch);
    // No new layout is asked for afterwards, so the origin, the vertices and both children must
    // have moved within this call.
    EXPECT_EQ(Acad::eOk, m_tag.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 7))));
    ExpectPoint(-6, 4, 7, vertices()[0]);
    ExpectPoint(0, 0, 7, m_tag.getGeom()->m_pShell->m_ptOrigin);
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, m_tag.m_pHatch->getGeomExtents(extents));
    EXPECT_NEAR(7.0, extents.minPoint().z, kEps);
    ASSERT_NE(nullptr, m_tag.m_pLeader);
    EXPECT_NEAR(7.0, m_tag.m_pLeader->vertexAt(0).z, kEps);
}

TEST_F(VrexTagEditTest, SnapsOfTheBox)
{
    const AcGePoint3dArray centre = snaps(AcDb::kOsModeCen);
    ASSERT_EQ(1, centre.length());
    ExpectPoint(2, -1, 0, CVrexGeomMap::point(centre[0]));
    ExpectPoint(2, -1, 0, m_tag.Center());
    // The middles of the rectangular frame's four sides.
    const AcGePoint3dArray middles = snaps(AcDb::kOsModeMid);
    ASSERT_EQ(4, middles.length());
    // The pick is above the box and off its plane. It drops to z 0 and then to the top side,
    // giving (1, 0, 0).
    const AcGePoint3dArray nearest = snaps(AcDb::kOsModeNear, AcGePoint3d(1, 5, 3));
    ASSERT_EQ(1, nearest.length());
    ExpectPoint(1, 0, 0, CVrexGeomMap::point(nearest[0]));
    // An unknown frame shape snaps at the plain box's middles.
    m_tag.setGeom()->m_strFrameType = L"Cloud";
    EXPECT_EQ(4, snaps(AcDb::kOsModeMid).length());
}

TEST_F(VrexTagEditTest, ExtentsOfACircularFrame)
{
    m_tag.setGeom()->m_strFrameType = L"Circle";
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, m_tag.getGeomExtents(extents));
    const AcGePoint3d a = extents.minPoint(), b = extents.maxPoint();
    // Equal sides show a circle and not the 4 x 2 box. It is wider than the box but keeps the
    // box's centre, (2, -1).
    EXPECT_NEAR(b.x - a.x, b.y - a.y, kEps);
    EXPECT_GT(b.x - a.x, 4.0);
    EXPECT_NEAR(2.0, (a.x + b.x) / 2, kEps);
    EXPECT_NEAR(-1.0, (a.y + b.y) / 2, kEps);
    // The leader, far off, adds nothing; a rectangular frame is the box.
    m_tag.setGeom()->m_strFrameType = L"Rectangular";
    ASSERT_EQ(Acad::eOk, m_tag.getGeomExtents(extents));
    ExpectPoint(0, -2, 0, CVrexGeomMap::point(extents.minPoint()));
    ExpectPoint(4, 0, 0, CVrexGeomMap::point(extents.maxPoint()));
}

TEST_F(VrexTagEditTest, ExplodeGivesContentLeadersAndFrame)
{
    CGeomAccTagArea area;
    area.m_fLength = 4;
    area.m_fWidth = 2;
    area.m_fHeight = 1;
    area.m_strPatternType = L"UserDefined";
    m_tag.setGeom()->SetTagInfo(area);
    m_tag.setColorIndex(6);
    m_tag.RecalcLayout();
    ASSERT_NE(nullptr, m_tag.m_pHatch);
    // Both children must be there first; otherwise their absence from the exploded set would prove
    // nothing.
    ASSERT_NE(nullptr, m_tag.m_pSolid);
    AcDbVoidPtrArray out;
    ASSERT_EQ(Acad::eOk, m_tag.explode(out));
    // Four area lines, the leader's copy, four frame lines; no hatch, no solid.
    ASSERT_EQ(9, out.length());
    for (int i = 0; i < out.length(); ++i) {
        const AcDbEntity* p = static_cast<AcDbEntity*>(out[i]);
        // The order is content, leader, frame, so index 4 is the leader alone.
        EXPECT_EQ(i == 4, AcDbLeader::cast(p) != nullptr) << i;
        // Each piece takes the tag's own colour.
        EXPECT_EQ(6, p->colorIndex());
        // Explode hands over new entities that are in no database, so the caller deletes them.
        delete p;
    }
}

TEST_F(VrexTagEditTest, LeaderConnectsAtTheNearestMiddle)
{
    // The working drawing's style counts, wherever the tag is.
    ExpectPoint(0, -1, 0, m_tag.leaderConnectPoint(CGeomPoint3d(-100, -1.2, 9)));
    ExpectPoint(2, 0, 0, m_tag.leaderConnectPoint(CGeomPoint3d(2.1, 50, 0)));
    // A multileader keeps its dogleg and landing gap (0.36 and 0.09) off the outline.
    m_tag.setGeom()->m_pLeader->m_bMLeader = 1;
    // The two distances add up to 0.45, measured outwards from the left side's middle.
    ExpectPoint(-0.45, -1, 0, m_tag.leaderConnectPoint(CGeomPoint3d(-100, -1, 0)));
    AcDbDictionary* pDict = nullptr;
    // Opening for write fails on an object that is still open, so this and the next open show that
    // the call above left neither the dictionary nor the style open.
    ASSERT_EQ(Acad::eOk, m_pDb->getMLeaderStyleDictionary(pDict, AcDb::kForWrite));
    AcDbObject* pStyle = nullptr;
    EXPECT_EQ(Acad::eOk, pDict->getAt(L"Standard", pStyle, AcDb::kForWrite));
    if (pStyle != nullptr) pStyle->close();
    pDict->close();
    // A tag without geometry has no outline and answers with the origin.
    CVrexTag none;
    ExpectPoint(0, 0, 0, none.leaderConnectPoint(CGeomPoint3d(5, 5, 5)));
}
