// Duct-line node tree: building, walks and lookups, names of pieces, segment connectors, tap start
// points, the base duct for a tap, extents, transforms and deep copies.

#include <gtest/gtest.h>

#include "DuctTreeTestUtil.h"
#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"
#include "GeomVarEnumList.h"

namespace {

// Root 1 from the origin to (100,0,0) with child 2 to (100,50,0), whose child 3 runs on to
// (100,50,30); a tap 4 of the root at (40,0,0) leaving to (40,-60,0), and a tap 5 of child 2.
struct SampleTree
{
    SampleTree() : root(nullptr)
    {
        root.m_nValue = 1;
        root.m_ptNode = CGeomPoint3d(100, 0, 0);
        pChild = addChild(root, CGeomPoint3d(100, 50, 0), 2);
        pGrandChild = addChild(*pChild, CGeomPoint3d(100, 50, 30), 3);
        pTap = addTap(root, CGeomPoint3d(40, 0, 0), CGeomPoint3d(40, -60, 0), 4);
        pChildTap = addTap(*pChild, CGeomPoint3d(100, 20, 0), CGeomPoint3d(130, 20, 0), 5);
    }
    CGeomDuctBase root;
    CGeomDuctNode* pChild;
    CGeomDuctNode* pGrandChild;
    CGeomDuctTap* pTap;
    CGeomDuctTap* pChildTap;
};

AcMemArray<CGeomDuctNode*> nodesOf(CGeomDuctNode& node)
{
    AcMemArray<CGeomDuctNode*> a;
    node.receiveNode(a);
    return a;
}

}  // namespace

TEST(GeomDuctNode, TreeListsAndOwners)
{
    SampleTree t;
    EXPECT_EQ(&t.root, t.pChild->parent());
    EXPECT_EQ(&t.root, t.pTap->parent());
    EXPECT_EQ(t.pChild, t.root.nodeLine(0));
    EXPECT_EQ(nullptr, t.root.nodeLine(-1));
    EXPECT_EQ(nullptr, t.root.nodeLine(t.root.sizeNodeLine()));
    EXPECT_EQ(t.pTap, t.root.nodeTap(0));
    EXPECT_EQ(nullptr, t.root.nodeTap(1));
    EXPECT_EQ(kDuctNodeBase, t.root.getNodeType());
    EXPECT_EQ(kDuctNodeLine, t.pChild->getNodeType());
    EXPECT_EQ(kDuctNodeTap, t.pTap->getNodeType());

    // The owner is the root's, found from any depth; a tree without a root has none.
    const CGeomEntDuctline* pOwner = reinterpret_cast<const CGeomEntDuctline*>(&t);
    t.root.m_pDuctline = pOwner;
    EXPECT_EQ(pOwner, t.pGrandChild->getDuctline());
    EXPECT_EQ(pOwner, t.pChildTap->getDuctline());
    CGeomDuctNode loose;
    EXPECT_EQ(nullptr, addChild(loose, CGeomPoint3d(1, 0, 0))->getDuctline());

    t.root.clearNodeTap();
    EXPECT_EQ(0, t.root.sizeNodeTap());
    EXPECT_EQ(1, t.root.sizeNodeLine());
    t.root.clearNodeLine();
    EXPECT_EQ(0, t.root.sizeNodeLine());
}

TEST(GeomDuctNode, WalksTakeChildrenBeforeTaps)
{
    SampleTree t;
    const AcMemArray<CGeomDuctNode*> a = nodesOf(t.root);
    ASSERT_EQ(5, a.length());
    EXPECT_EQ(&t.root, a[0]);
    EXPECT_EQ(t.pChild, a[1]);
    EXPECT_EQ(t.pGrandChild, a[2]);
    EXPECT_EQ(t.pChildTap, a[3]);
    EXPECT_EQ(t.pTap, a[4]);

    // Lookups stop at the first in that order: a number shared by the grandchild and the root's
    // tap finds the grandchild; the flag of the identifier is not compared.
    t.pTap->m_nValue = 3;
    CGeomObjId id(3);
    id.m_bHost = false;
    EXPECT_EQ(t.pGrandChild, t.root.getNodeById(id));
    EXPECT_EQ(t.pChildTap, t.root.getNodeById(CGeomObjId(5)));
    EXPECT_EQ(nullptr, t.root.getNodeById(CGeomObjId(9)));

    // Points: on a segment, including its start; a tap's segment starts on its parent's duct.
    EXPECT_EQ(t.pChild, t.root.getNodeByPoint(CGeomPoint3d(100, 25, 0)));
    EXPECT_EQ(t.pTap, t.root.getNodeByPoint(CGeomPoint3d(40, -30, 0)));
    EXPECT_EQ(&t.root, t.root.getNodeByPoint(CGeomPoint3d(40, 0, 0)));
    EXPECT_EQ(nullptr, t.root.getNodeByPoint(CGeomPoint3d(0, 5, 0)));

    // Pieces come node by node in the same order, each node's own list from getAllDuct.
    t.pGrandChild->m_aDuct.append(newFitting(30));
    t.pTap->m_pTapDuct = newFitting(40);
    t.pTap->m_aDuct.append(newFitting(41));
    t.root.m_pNodeDuct = newFitting(10);
    AcMemArray<CGeomEntDuct*> aDuct;
    aDuct.append(nullptr);  // what the array held stays
    t.root.receiveDuct(aDuct);
    ASSERT_EQ(5, aDuct.length());
    EXPECT_EQ(t.root.m_pNodeDuct, aDuct[1]);
    EXPECT_EQ(t.pGrandChild->m_aDuct[0], aDuct[2]);
    EXPECT_EQ(t.pTap->m_pTapDuct, aDuct[3]);
    EXPECT_EQ(t.pTap->m_aDuct[0], aDuct[4]);

    // A tap's fitting belongs to the tap; getNodeDuct does not descend.
    EXPECT_EQ(t.pTap, t.root.findNodeByDuctId(CGeomObjId(40)));
    EXPECT_EQ(t.pTap->m_pTapDuct, t.root.findDuctByDuctId(CGeomObjId(40)));
    EXPECT_EQ(t.pGrandChild->m_aDuct[0], t.root.findDuctByDuctId(CGeomObjId(30)));
    EXPECT_EQ(nullptr, t.root.findDuctByDuctId(CGeomObjId(99)));
    EXPECT_EQ(nullptr, t.root.getNodeDuct(CGeomObjId(30)));
    EXPECT_EQ(t.root.m_pNodeDuct, t.root.getNodeDuct(CGeomObjId(10)));
}

TEST(GeomDuctNode, OwnPiecesAndTheirNames)
{
    CGeomDuctNode node;
    AcMemArray<CGeomEntDuct*> a;
    a.append(nullptr);
    a.append(nullptr);
    EXPECT_EQ(2, node.getAllDuct(a));  // nothing of its own: the length passed in

    for (int i = 0; i < 3; ++i) node.m_aDuct.append(newFitting(i + 1));
    node.m_pNodeDuct = newFitting(9);
    a.setLogicalLength(0);
    EXPECT_EQ(4, node.getAllDuct(a));
    EXPECT_EQ(node.m_pNodeDuct, a[3]);

    CGeomDuctTap tap(&node);
    tap.m_pTapDuct = newFitting(20);
    tap.m_pNodeDuct = newFitting(21);
    a.setLogicalLength(0);
    EXPECT_EQ(2, tap.getAllDuct(a));
    EXPECT_EQ(tap.m_pTapDuct, a[0]);

    const struct
    {
        CGeomDuctNode* pNode;
        const CGeomEntDuct* pDuct;
        const wchar_t* szName;
    } cases[] = {
        {&node, node.m_pNodeDuct, L"NODE"},
        {&node, node.m_aDuct[0], L"DUCT1"},
        {&node, node.m_aDuct[2], L"DUCT3"},
        {&node, tap.m_pTapDuct, L""},
        {&node, nullptr, L""},
        {&tap, tap.m_pTapDuct, L"TAP"},
        {&tap, tap.m_pNodeDuct, L"NODE"},
        {&tap, node.m_aDuct[1], L""},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.szName, c.pNode->getDuctName(c.pDuct).GetString()) << c.szName;
}

TEST(GeomDuctNode, SegmentConnectorRunsFromStartToNodePoint)
{
    ShapeListGuard shapes;
    const CString strRound = CGeomVarEnumList::GetShape(kGeomNodeRound);
    ASSERT_STREQ(L"Round", strRound.GetString());
    CGeomDuctNode parent;
    parent.m_ptNode = CGeomPoint3d(10, 0, 0);
    CGeomDuctNode& node = *addChild(parent, CGeomPoint3d(10, 20, 0));
    setSection(node, 12.0, 8.0, strRound);
    EXPECT_EQ(12.0, node.getSizeX());
    EXPECT_EQ(8.0, node.getSizeY());
    EXPECT_EQ(kGeomNodeRound, node.getShape());

    const CGeomConnDuct start = node.getNodeConn(0);
    const CGeomConnDuct end = node.getNodeConn(1);
    expectNear(CGeomPoint3d(10, 0, 0), start.m_ptOrigin);
    expectNear(CGeomPoint3d(10, 20, 0), end.m_ptOrigin);
    for (const CGeomConnDuct* p : {&start, &end}) {
        expectNear(CGeomVector3d(0, 1, 0), p->m_vZDir);
        expectNear(CGeomVector3d(1, 0, 0), p->m_vXDir);  // (0,1,0) x (0,0,1)
        EXPECT_EQ(12.0, p->m_fDimensionX);
        EXPECT_EQ(8.0, p->m_fDimensionY);
        EXPECT_EQ(kGeomNodeRound, p->m_nShape);
        EXPECT_EQ(0, p->m_bStartEnd);
    }

    // No section variables: zero sizes and no shape.
    CGeomDuctNode bare;
    EXPECT_EQ(0.0, bare.getSizeX());
    EXPECT_EQ(kGeomNodeNone, bare.getNodeConn(1).m_nShape);

    // A segment of no length runs along X; a vertical one takes X from the perpendicular.
    const CGeomConnDuct zero = bare.getNodeConn(1);
    expectNear(CGeomVector3d(1, 0, 0), zero.m_vZDir);
    expectNear(CGeomVector3d(0, -1, 0), zero.m_vXDir);
    CGeomDuctNode& riser = *addChild(parent, CGeomPoint3d(10, 0, 50));
    const CGeomConnDuct up = riser.getNodeConn(0);
    expectNear(CGeomVector3d(0, 0, 1), up.m_vZDir);
    expectNear(CGeomVector3d(0, 1, 0), up.m_vXDir);
    riser.m_ptNode = CGeomPoint3d(10, 0, -50);
    const CGeomConnDuct down = riser.getNodeConn(0);
    expectNear(CGeomVector3d(0, 0, -1), down.m_vZDir);
    EXPECT_NEAR(1.0, down.m_vXDir.length(), 1e-12);
    EXPECT_NEAR(0.0, down.m_vXDir.dotProduct(down.m_vZDir), 1e-12);
}

TEST(GeomDuctNode, TapStartsOnThePlaneOfTheSideItLeaves)
{
    // The parent runs along X: its section's X is (0,-1,0), its Y (0,0,-1).
    CGeomDuctNode parent;
    parent.m_ptNode = CGeomPoint3d(100, 0, 0);
    const CGeomPoint3d ptTap(40, 0, 0);
    const struct
    {
        CGeomPoint3d ptNode;
        CGeomPoint3d ptStart;
    } cases[] = {
        {CGeomPoint3d(60, -30, 5), CGeomPoint3d(60, 0, 5)},      // along -Y: the plane normal to X
        {CGeomPoint3d(60, 30, 5), CGeomPoint3d(60, 0, 5)},       // along +Y, 180 degrees from X
        {CGeomPoint3d(60, 5, 40), CGeomPoint3d(60, 5, 0)},       // 90 degrees: the plane normal to Y
        {CGeomPoint3d(60, -20, -40), CGeomPoint3d(60, -20, 0)},  // nearer Y than X
        {CGeomPoint3d(60, -40, -20), CGeomPoint3d(60, 0, -20)},  // nearer X than Y
    };
    for (const auto& c : cases) {
        CGeomDuctTap tap(&parent);
        tap.m_ptTap = ptTap;
        tap.m_ptNode = c.ptNode;
        expectNear(c.ptStart, tap.getStartPoint());
    }
    CGeomDuctTap orphan;
    orphan.m_ptTap = ptTap;
    orphan.m_ptNode = CGeomPoint3d(1, 2, 3);
    expectNear(CGeomPoint3d::kOrigin, orphan.getStartPoint());
    CGeomDuctNode plain;
    expectNear(CGeomPoint3d::kOrigin, plain.getStartPoint());
    CGeomDuctBase root;
    expectNear(CGeomPoint3d::kOrigin, root.getStartPoint());
}

TEST(GeomDuctNode, BaseForTapIsTheNearestDuctWithTwoEnds)
{
    CGeomDuctNode node;
    // Without list connectors a fitting's ends wrap round to its hold connector: not a duct.
    node.m_aDuct.append(newFitting(1));
    EXPECT_EQ(nullptr, node.getBaseForTap(CGeomPoint3d(0, 0, 0)));

    node.m_aDuct.append(newDuct(2, CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0)));
    node.m_aDuct.append(newDuct(3, CGeomPoint3d(10, 0, 0), CGeomPoint3d(20, 0, 0)));
    node.m_pNodeDuct = newDuct(4, CGeomPoint3d(5, 0, 0), CGeomPoint3d(5, 1, 0));  // never taken
    EXPECT_EQ(node.m_aDuct[1], node.getBaseForTap(CGeomPoint3d(4, 3, 0)));
    EXPECT_EQ(node.m_aDuct[2], node.getBaseForTap(CGeomPoint3d(30, 0, 0)));
    // At the shared end both are at distance 0: the later one.
    EXPECT_EQ(node.m_aDuct[2], node.getBaseForTap(CGeomPoint3d(10, 5, 0)));
}

TEST(GeomDuctNode, ExtentsGrowWithoutReset)
{
    SampleTree t;
    t.pTap->m_pTapDuct = newDuct(9, CGeomPoint3d(-500, 0, 0), CGeomPoint3d(-600, 0, 0));
    t.pTap->m_ptTap = CGeomPoint3d(0, 0, -900);  // tap points do not count either

    CGeomPoint3d lo(1000, 1000, 1000), hi(-1000, -1000, -1000);
    t.root.getExtents(lo, hi);
    expectNear(CGeomPoint3d(40, -60, 0), lo);
    expectNear(CGeomPoint3d(130, 50, 30), hi);

    // A fitting's mesh counts by its box; an empty one by its frame origin.
    CGeomEntDuct* pEmpty = newFitting(1);
    pEmpty->m_pShell->m_ptOrigin = CGeomPoint3d(-7, 0, 0);
    t.pGrandChild->m_aDuct.append(pEmpty);
    CGeomEntDuct* pBox = newFitting(2);
    pBox->m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 1, 99));
    t.root.m_pNodeDuct = pBox;
    lo = hi = CGeomPoint3d(100, 0, 0);
    t.root.getExtents(lo, hi);
    expectNear(CGeomPoint3d(-7, -60, 0), lo);
    expectNear(CGeomPoint3d(130, 50, 99), hi);
}

TEST(GeomDuctNode, TransformMovesTheSubtree)
{
    SampleTree t;
    t.pTap->m_pTapDuct = newDuct(9, CGeomPoint3d(40, 0, 0), CGeomPoint3d(40, -5, 0));
    t.pGrandChild->m_aDuct.append(newDuct(8, CGeomPoint3d(100, 50, 0), CGeomPoint3d(100, 50, 30)));
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 10));

    t.pChild->transformBy(m);
    expectNear(CGeomPoint3d(100, 50, 10), t.pChild->m_ptNode);
    expectNear(CGeomPoint3d(100, 50, 40), t.pGrandChild->m_ptNode);
    expectNear(CGeomPoint3d(100, 50, 10), t.pGrandChild->m_aDuct[0]->m_connHold.m_ptOrigin);
    expectNear(CGeomPoint3d(100, 20, 10), t.pChildTap->m_ptTap);
    expectNear(CGeomPoint3d(100, 0, 0), t.root.m_ptNode);

    // A tap moves its tap point and tap fitting too; its node part alone leaves them.
    t.pTap->transformBy(m);
    expectNear(CGeomPoint3d(40, 0, 10), t.pTap->m_ptTap);
    expectNear(CGeomPoint3d(40, 0, 10), t.pTap->m_pTapDuct->m_connHold.m_ptOrigin);
    t.pTap->CGeomDuctNode::transformBy(m);
    expectNear(CGeomPoint3d(40, 0, 10), t.pTap->m_ptTap);
    expectNear(CGeomPoint3d(40, -60, 20), t.pTap->m_ptNode);
}

TEST(GeomDuctNode, CopiesAreDeep)
{
    SampleTree t;
    t.root.m_nKind = 7;
    t.root.m_bHost = false;
    t.root.m_pLink1 = newLink(1);
    t.root.m_pLink2 = newLink(2);
    t.root.m_pNodeDuct = newFitting(10);
    t.root.m_aDuct.append(newFitting(11));
    t.root.m_aScopeList1.append(new CGeomVarScope(L"one"));
    t.root.m_aScopeList2.append(new CGeomVarScope(L"two"));
    setSection(t.root, 4, 5, L"x");
    t.pTap->m_pTapDuct = newFitting(12);
    t.pTap->m_pTapLink = newLink(3);
    t.root.m_pDuctline = reinterpret_cast<const CGeomEntDuctline*>(&t);

    const CGeomDuctBase copy(t.root);
    EXPECT_EQ(nullptr, copy.m_pDuctline);  // a copy has no owner
    EXPECT_EQ(1, copy.m_nValue);
    EXPECT_FALSE(copy.m_bHost);
    EXPECT_EQ(7, copy.m_nKind);
    EXPECT_EQ(5.0, copy.getSizeY());
    ASSERT_NE(nullptr, copy.m_pLink2);
    EXPECT_NE(t.root.m_pLink2, copy.m_pLink2);
    EXPECT_EQ(2, copy.m_pLink2->nValue);
    ASSERT_NE(nullptr, copy.m_pNodeDuct);
    EXPECT_NE(t.root.m_pNodeDuct, copy.m_pNodeDuct);
    EXPECT_EQ(10, copy.m_pNodeDuct->m_pId->m_nValue);
    ASSERT_EQ(1, copy.m_aScopeList2.length());
    EXPECT_STREQ(L"two", copy.m_aScopeList2[0]->getName());

    // The copied subtree hangs from the copy and keeps each node's class and tap part.
    AcMemArray<CGeomDuctNode*> a;
    const_cast<CGeomDuctBase&>(copy).receiveNode(a);
    ASSERT_EQ(5, a.length());
    EXPECT_EQ(&copy, a[1]->parent());
    EXPECT_EQ(a[1], a[2]->parent());
    EXPECT_EQ(3, a[2]->m_nValue);
    ASSERT_EQ(kDuctNodeTap, a[4]->getNodeType());
    const CGeomDuctTap* pTap = static_cast<const CGeomDuctTap*>(a[4]);
    EXPECT_EQ(&copy, pTap->parent());
    expectNear(CGeomPoint3d(40, 0, 0), pTap->m_ptTap);
    ASSERT_NE(nullptr, pTap->m_pTapDuct);
    EXPECT_NE(t.pTap->m_pTapDuct, pTap->m_pTapDuct);
    ASSERT_NE(nullptr, pTap->m_pTapLink);
    EXPECT_EQ(3, pTap->m_pTapLink->nValue);

    // A copied node hangs from the source's parent until it is added; a tap likewise.
    CGeomDuctNode* pLoose = new CGeomDuctNode(*t.pGrandChild);
    EXPECT_EQ(t.pChild, pLoose->parent());
    t.root.addNodeLine(pLoose);
    EXPECT_EQ(&t.root, pLoose->parent());
    const CGeomDuctTap tapCopy(*t.pChildTap);
    EXPECT_EQ(t.pChild, tapCopy.parent());
}

TEST(GeomDuctNode, AssignmentKeepsOwnParentAndMayTakeFromItsSubtree)
{
    SampleTree t;
    t.pGrandChild->m_aDuct.append(newFitting(30));

    // From the node's own child: the child is copied before the old contents go.
    CGeomDuctNode* pChild = t.pChild;
    *pChild = *t.pGrandChild;
    EXPECT_EQ(&t.root, pChild->parent());
    EXPECT_EQ(3, pChild->m_nValue);
    EXPECT_EQ(0, pChild->sizeNodeLine());
    EXPECT_EQ(0, pChild->sizeNodeTap());
    ASSERT_EQ(1, pChild->m_aDuct.length());
    EXPECT_EQ(30, pChild->m_aDuct[0]->m_pId->m_nValue);

    // From itself: the same contents, its subtree now held as fresh copies.
    SampleTree u;
    CGeomDuctNode& self = *u.pChild;
    self = *u.pChild;
    EXPECT_EQ(&u.root, self.parent());
    EXPECT_EQ(2, self.m_nValue);
    ASSERT_EQ(1, self.sizeNodeLine());
    ASSERT_EQ(1, self.sizeNodeTap());
    u.pGrandChild = self.nodeLine(0);
    EXPECT_EQ(&self, u.pGrandChild->parent());
    EXPECT_EQ(3, u.pGrandChild->m_nValue);
    EXPECT_EQ(&self, self.nodeTap(0)->parent());

    // From another tree: the target keeps its parent, the copied children hang from it.
    *u.pGrandChild = t.root;
    EXPECT_EQ(u.pChild, u.pGrandChild->parent());
    EXPECT_EQ(2, u.pGrandChild->sizeNodeLine() + u.pGrandChild->sizeNodeTap());
    EXPECT_EQ(u.pGrandChild, u.pGrandChild->nodeTap(0)->parent());

    // A tap from a tap of its own subtree; a root keeps its owner.
    CGeomDuctTap* pInner = addTap(*u.pTap, CGeomPoint3d(40, -10, 0), CGeomPoint3d(0, -10, 0), 8);
    pInner->m_pTapDuct = newFitting(80);
    *u.pTap = *pInner;
    EXPECT_EQ(&u.root, u.pTap->parent());
    EXPECT_EQ(8, u.pTap->m_nValue);
    ASSERT_NE(nullptr, u.pTap->m_pTapDuct);
    EXPECT_EQ(80, u.pTap->m_pTapDuct->m_pId->m_nValue);
    const CGeomEntDuctline* pOwner = reinterpret_cast<const CGeomEntDuctline*>(&u);
    u.root.m_pDuctline = pOwner;
    u.root = t.root;
    EXPECT_EQ(pOwner, u.root.m_pDuctline);
    EXPECT_EQ(pOwner, u.root.nodeLine(0)->getDuctline());
}
