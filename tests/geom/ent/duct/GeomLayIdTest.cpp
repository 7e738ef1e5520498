// Layout identifiers: route and tap codes, end points, moving a node, the segment test and the
// order of connector references along an item.

#include <gtest/gtest.h>

#include <vector>

#include "GeomLayItemId.h"
#include "GeomLayNodeId.h"
#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"

namespace {

// A reference whose cached section lies at x on the X axis; its index tells references apart.
CGeomConnId refAt(double x, int nTag)
{
    // Sorting works on the cached origin, so no real connector is needed. The tag goes into the
    // connector number, which plays no part in the distance.
    CGeomConnId id;
    id.m_neck.m_ptOrigin = CGeomPoint3d(x, 0, 0);
    id.m_nConn = nTag;
    return id;
}

std::vector<int> order(const CGeomLayItemId& item)
{
    // Reads the tags back in list order, so a sorted list can be compared with one line of
    // numbers.
    std::vector<int> out;
    for (int i = 0; i < item.m_aConnId.length(); ++i) out.push_back(item.m_aConnId[i].m_nConn);
    return out;
}

}  // namespace

TEST(GeomLayNodeId, RouteAndTapCodes)
{
    const struct
    {
        // For many nodes the shape picks the code: node 1 gives 1, 21 or 40 for shapes 1, 2 and 3,
        // and 0 for shapes 0 and 4. Nodes 12, 13 and 17 give their code even with shapes 0, 7 and
        // -1, so the shape must not be checked before the node type. Unknown nodes such as 0 and
        // -3 give 0.
        int nNode;
        int nShape;
        int nRoute;
    } routes[] = {
        {1, 1, 1},   {1, 2, 21},  {1, 3, 40},  {2, 3, 44},  {3, 3, 43},  {4, 2, 22},  {5, 1, 8},
        {8, 3, 49},  {10, 2, 31}, {11, 1, 11}, {12, 0, 13}, {13, 7, 14}, {14, 2, 32}, {17, -1, 54},
        {18, 2, 24}, {19, 1, 0},  {19, 3, 0},  {20, 3, 56}, {21, 1, 0},  {0, 1, 0},   {-3, 2, 0},
        {1, 0, 0},   {1, 4, 0},   {11, 4, 0},  {18, 0, 0},
    };
    for (const auto& r : routes) {
        EXPECT_EQ(r.nRoute, CGeomLayNodeId::GetRouteType(static_cast<_LAYOUTNODETYPE>(r.nNode),
                                                         static_cast<_GEOMNODETYPE>(r.nShape)))
            << "node " << r.nNode << " shape " << r.nShape;
    }
    CGeomLayNodeId node;
    // This form takes the node type from the object, where the static one is handed it.
    node.m_nNodeType = static_cast<_LAYOUTNODETYPE>(9);
    EXPECT_EQ(29, node.GetRouteType(kGeomNodeRound));

    const struct
    {
        // The order of the pair matters: main 1 with tap 2 gives 18, main 2 with tap 1 gives 37. A
        // shape outside 1 to 3 on either side gives 0.
        int nMain;
        int nTap;
        int nRoute;
    } taps[] = {
        {1, 1, 17}, {1, 2, 18}, {1, 3, 19}, {2, 1, 37}, {2, 2, 36}, {2, 3, 38},
        {3, 1, 37}, {3, 2, 37}, {3, 3, 36}, {1, 4, 0},  {0, 2, 0},  {4, 1, 0},
    };
    for (const auto& t : taps) {
        EXPECT_EQ(t.nRoute, CGeomLayNodeId::GetTapType(static_cast<_GEOMNODETYPE>(t.nMain),
                                                       static_cast<_GEOMNODETYPE>(t.nTap)))
            << "main " << t.nMain << " tap " << t.nTap;
    }
}

TEST(GeomLayNodeId, EndPointsCopiesAndClear)
{
    CGeomLayNodeId node(CGeomPoint3d(1, 2, 3));
    // The constructor puts its one point into both point members.
    expectNear(CGeomPoint3d(1, 2, 3), node.m_ptSecond);
    node.m_vDirection = CGeomVector3d(10, 0, 0);
    node.m_aBranch.append(CGeomVector3d(0, 5, 0));
    node.m_aBranch.append(CGeomVector3d(0, -5, 0));

    AcMemArray<CGeomPoint3d> aPoints;
    aPoints.append(CGeomPoint3d(9, 9, 9));
    node.getEndPoints(aPoints);  // no node type: nothing
    EXPECT_EQ(1, aPoints.length());
    node.m_nNodeType = static_cast<_LAYOUTNODETYPE>(5);
    // The new points are appended after the one already there: the direction first, then the
    // branches in list order. Each is an offset from the node's point, so (1,2,3) with direction
    // (10,0,0) gives (11,2,3).
    node.getEndPoints(aPoints);
    ASSERT_EQ(4, aPoints.length());
    expectNear(CGeomPoint3d(11, 2, 3), aPoints[1]);
    expectNear(CGeomPoint3d(1, 7, 3), aPoints[2]);
    expectNear(CGeomPoint3d(1, -3, 3), aPoints[3]);

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));
    node.m_nValue = 44;
    CGeomLayNodeId moved(node);
    moved.transformBy(m);
    expectNear(CGeomPoint3d(1, 2, 13), moved.m_ptPoint);
    expectNear(CGeomPoint3d(1, 2, 13), moved.m_ptSecond);
    expectNear(CGeomVector3d(10, 0, 0), moved.m_vDirection);  // directions are not moved
    expectNear(CGeomVector3d(0, -5, 0), moved.m_aBranch[1]);
    EXPECT_EQ(44, moved.get());

    CGeomLayNodeId assigned;
    assigned = moved;
    EXPECT_EQ(2, assigned.m_aBranch.length());
    EXPECT_EQ(5, assigned.m_nNodeType);
    assigned.clear();
    EXPECT_EQ(kLayoutNodeNone, assigned.m_nNodeType);
    EXPECT_EQ(0, assigned.m_aBranch.length());
    expectNear(CGeomPoint3d::kOrigin, assigned.m_ptPoint);
    expectNear(CGeomPoint3d::kOrigin, assigned.m_ptSecond);
    expectNear(CGeomVector3d::kZero, assigned.m_vDirection);
    // Clearing resets the geometry and the type but keeps the identifier.
    EXPECT_EQ(44, assigned.get());
}

TEST(GeomLayItemId, SegmentTestAndCopies)
{
    CGeomLayItemId item(CGeomObjId(__int64(8)));
    item.m_ptFirst = CGeomPoint3d(0, 0, 0);
    item.m_ptSecond = CGeomPoint3d(10, 0, 0);
    // The test is for the segment and not the endless line: x = 11 is refused although it lies on
    // the same axis. A sideways gap of 0.001 is already too much.
    EXPECT_TRUE(item.isOnLine(CGeomPoint3d(5, 0, 0)));
    EXPECT_FALSE(item.isOnLine(CGeomPoint3d(5, 0.001, 0)));
    EXPECT_FALSE(item.isOnLine(CGeomPoint3d(11, 0, 0)));

    item.m_aFirstObj.append(CGeomObjId(__int64(1)));
    item.m_aSecondObj.append(CGeomObjId(__int64(2)));
    item.m_aConnId.append(refAt(3, 7));
    // On an item this member is separate from the identifier: get() still returns 8 after it is
    // set to 5. On a node, setting m_nValue does change what get() returns.
    item.m_nValue = 5;
    const CGeomLayItemId copy(item);
    EXPECT_EQ(8, copy.get());
    EXPECT_EQ(1, copy.m_aFirstObj[0].get());
    EXPECT_EQ(2, copy.m_aSecondObj[0].get());
    ASSERT_EQ(1, copy.m_aConnId.length());
    expectNear(CGeomPoint3d(3, 0, 0), copy.m_aConnId[0].m_neck.m_ptOrigin);
    EXPECT_EQ(5, copy.m_nValue);

    CGeomLayItemId refOnly;
    // Assigning a bare object id takes over the identifier alone. The lists and the value stay as
    // they were, here empty and 0.
    refOnly = static_cast<const CGeomObjId&>(copy);
    EXPECT_EQ(8, refOnly.get());
    EXPECT_EQ(0, refOnly.m_aConnId.length());
    EXPECT_EQ(0, refOnly.m_nValue);
}

TEST(GeomLayItemId, SortConnectorsSwapsEqualDistances)
{
    CGeomLayItemId item;
    item.m_ptFirst = CGeomPoint3d(0, 0, 0);
    item.m_ptSecond = CGeomPoint3d(20, 0, 0);
    // Distances 5, 3, 5 from the first point.
    item.m_aConnId.append(refAt(5, 1));
    item.m_aConnId.append(refAt(3, 2));
    item.m_aConnId.append(refAt(-5, 3));
    // The argument picks the end to measure from, 1 for the first point and 0 for the second. Tags
    // 1 and 3 are both 5 away and come out as 3, 1, the reverse of how they went in.
    item.SortConnectors(1);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), order(item));

    // From the second point the order turns round.
    item.SortConnectors(0);
    // Measured from x = 20 the distances are 15, 17 and 25 for tags 1, 2 and 3, so no tie is
    // involved here.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), order(item));

    CGeomLayItemId pair;
    pair.m_aConnId.append(refAt(4, 1));
    pair.m_aConnId.append(refAt(-4, 2));
    pair.SortConnectors(1);
    EXPECT_EQ((std::vector<int>{2, 1}), order(pair));
    // Both references are 4 away, so each call swaps them and a second call restores the first
    // order. Sorting a sorted list again can therefore change it.
    pair.SortConnectors(1);
    EXPECT_EQ((std::vector<int>{1, 2}), order(pair));
}
