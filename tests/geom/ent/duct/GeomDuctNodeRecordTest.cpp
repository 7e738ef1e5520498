// Duct-line node, tap and root records: round trips, the written layout, the limits of the counts,
// hand-built records of every older version, failures at every filer call and nesting too deep
// to read.

#include <gtest/gtest.h>

#include <memory>

#include "DuctTreeTestUtil.h"
#include "GeomImage.h"
#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// A root with every part a record carries: fittings, links, ducts, scopes, a child with a duct
// and a tap with its fitting and link.
void fillTree(CGeomDuctBase& root)
{
    root.m_nValue = 1;
    root.m_nKind = 4;
    root.m_ptNode = CGeomPoint3d(100, 0, 0);
    setSection(root, 12, 8, L"R");
    root.m_pNodeDuct = newDuct(10, CGeomPoint3d(100, 0, 0), CGeomPoint3d(110, 0, 0));
    root.m_pLink1 = newLink(1);
    root.m_pLink2 = newLink(2);
    root.m_aDuct.append(newDuct(11, CGeomPoint3d(0, 0, 0), CGeomPoint3d(50, 0, 0)));
    root.m_aDuct.append(newDuct(12, CGeomPoint3d(50, 0, 0), CGeomPoint3d(100, 0, 0)));
    root.m_aScopeList1.append(new CGeomVarScope(L"a"));
    root.m_aScopeList2.append(new CGeomVarScope(L"b"));
    root.m_aScopeList2[0]->AddVariable(CGeomVariable(L"v", 2.5));
    CGeomDuctNode* pChild = addChild(root, CGeomPoint3d(100, 40, 0), 2);
    pChild->m_aDuct.append(newDuct(20, CGeomPoint3d(100, 0, 0), CGeomPoint3d(100, 40, 0)));
    CGeomDuctTap* pTap = addTap(root, CGeomPoint3d(30, 0, 0), CGeomPoint3d(30, -20, 0), 3);
    pTap->m_pTapDuct = newDuct(30, CGeomPoint3d(30, 0, 0), CGeomPoint3d(30, -5, 0));
    pTap->m_pTapLink = newLink(3);
}

// The node head of an older version up to the duct count, with a node fitting of reference 10, the
// first link of value 1 (versions 1 and up), the scope name "old" (versions 1 to 3), an image
// (version 1) and identifier 42 (version 4).
void putHead(CMemoryFiler& f, int nVersion)
{
    f.put(FilerTok::Char(nVersion));
    if (nVersion == 0) {
        f.put(FilerTok::Char(1));
    } else {
        int nFlags = 0x02 | 0x04;
        if (nVersion <= 3) nFlags |= 0x01;
        if (nVersion == 1) nFlags |= 0x08;
        f.put(FilerTok::Char(nFlags));
    }
    if (nVersion >= 1 && nVersion <= 3) f.put(FilerTok::String(L"old"));
    if (nVersion == 4) f.put(FilerTok::Int64(42));
}

// A fitting's reference in the form of the version, then its stand-alone record.
void putPiece(CMemoryFiler& f, const CGeomEntDuct& duct, int nForm)
{
    if (nForm == 0)
        f.put(FilerTok::HostRef(duct.m_pId->m_nValue));
    else if (nForm == 1)
        f.put(FilerTok::Int64(duct.m_pId->m_nValue));
    else
        f.putObjId(*duct.m_pId);
    ASSERT_EQ(1, duct.Save(&f));
}

void putLink(CMemoryFiler& f, const tagDUCTNODELINK& link)
{
    f.putGuid(link.guidFirst).putGuid(link.guidSecond).put(FilerTok::Int(link.nValue));
}

// From the duct count on: one duct of reference 11, no scopes, kind 6, node point (1,2,3), the
// size scope, no children, no taps.
void putBody(CMemoryFiler& f, int nForm)
{
    std::unique_ptr<CGeomEntDuct> pDuct(newDuct(11, CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    f.put(FilerTok::Short(1));
    putPiece(f, *pDuct, nForm);
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Char(6)).put(FilerTok::Point3d(1, 2, 3));
    CGeomVarScope size(L"size");
    size.AddVariable(CGeomVariable(L"DimensionX", 9.0));
    ASSERT_EQ(1, size.Save(&f));
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0));
}

// The minimal node record of version 5, without its child and tap counts.
void putBareNode(CMemoryFiler& f)
{
    f.put(FilerTok::Char(5)).put(FilerTok::Char(0)).putObjId(CGeomObjId(1));
    f.put(FilerTok::Short(0)).put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Char(0));
    f.put(FilerTok::Point3d(0, 0, 0));
    ASSERT_EQ(1, CGeomVarScope().Save(&f));
}

// A chain of nested nodes: each the only child of the one before.
void putChain(CMemoryFiler& f, int nDepth)
{
    for (int i = 0; i < nDepth; ++i) {
        putBareNode(f);
        f.put(FilerTok::Char(i + 1 < nDepth ? 1 : 0));
    }
    for (int i = 0; i < nDepth; ++i) f.put(FilerTok::Char(0));
}

int depthOf(const CGeomDuctNode& node)
{
    int n = 1;
    for (const CGeomDuctNode* p = &node; p->sizeNodeLine() > 0; p = p->nodeLine(0)) ++n;
    return n;
}

}  // namespace

TEST(GeomDuctNodeRecord, TreeRoundTripsAndSavesAgainTheSame)
{
    CGeomDuctBase root;
    fillTree(root);
    CMemoryFiler f;
    ASSERT_EQ(1, root.Save(&f));
    f.rewind();
    CGeomDuctBase back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());

    EXPECT_EQ(4, back.m_nKind);
    EXPECT_EQ(12.0, back.getSizeX());
    ASSERT_NE(nullptr, back.m_pNodeDuct);
    EXPECT_EQ(10, back.m_pNodeDuct->m_pId->m_nValue);
    ASSERT_EQ(2, back.m_aDuct.length());
    EXPECT_EQ(12, back.m_aDuct[1]->m_pId->m_nValue);
    expectNear(CGeomPoint3d(100, 0, 0), back.m_aDuct[1]->Connector(1)->m_ptOrigin);
    ASSERT_NE(nullptr, back.m_pLink2);
    EXPECT_TRUE(back.m_pLink2->guidSecond == testGuid(102));
    ASSERT_EQ(1, back.m_aScopeList2.length());
    EXPECT_EQ(2.5, back.m_aScopeList2[0]->GetVarDblValue(L"v"));
    ASSERT_EQ(1, back.sizeNodeLine());
    EXPECT_EQ(&back, back.nodeLine(0)->parent());
    EXPECT_EQ(20, back.nodeLine(0)->m_aDuct[0]->m_pId->m_nValue);
    ASSERT_EQ(1, back.sizeNodeTap());
    const CGeomDuctTap* pTap = back.nodeTap(0);
    EXPECT_EQ(3, pTap->m_nValue);
    expectNear(CGeomPoint3d(30, 0, 0), pTap->m_ptTap);
    ASSERT_NE(nullptr, pTap->m_pTapDuct);
    EXPECT_EQ(30, pTap->m_pTapDuct->m_pId->m_nValue);
    ASSERT_NE(nullptr, pTap->m_pTapLink);
    EXPECT_EQ(3, pTap->m_pTapLink->nValue);

    CMemoryFiler again;
    ASSERT_EQ(1, back.Save(&again));
    EXPECT_TRUE(again.matches(f));
}

TEST(GeomDuctNodeRecord, WrittenLayoutAndPlainIdentifier)
{
    CGeomDuctNode node;
    node.m_nValue = 77;  // a new node's identifier is a host reference
    ASSERT_TRUE(node.m_bHost);
    node.m_nKind = 3;
    node.m_pLink2 = newLink(5);
    node.m_ptNode = CGeomPoint3d(1, 2, 3);
    CMemoryFiler f;
    ASSERT_EQ(1, node.Save(&f));
    EXPECT_FALSE(node.m_bHost);
    EXPECT_EQ(77, node.m_nValue);

    CMemoryFiler expected;
    expected.put(FilerTok::Char(5)).put(FilerTok::Char(0x08)).put(FilerTok::Char(0)).put(FilerTok::Int64(77));
    putLink(expected, *node.m_pLink2);
    expected.put(FilerTok::Short(0)).put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Char(3));
    expected.put(FilerTok::Point3d(1, 2, 3));
    ASSERT_EQ(1, node.m_pVars->Save(&expected));
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(0));
    EXPECT_TRUE(f.matches(expected));

    // A tap: its own part, then the node part; the reserved point is written as the origin.
    CGeomDuctTap tap;
    tap.m_ptTap = CGeomPoint3d(4, 5, 6);
    CMemoryFiler t;
    ASSERT_EQ(1, tap.Save(&t));
    ASSERT_GE(t.tokenCount(), 5);
    EXPECT_TRUE(t.token(0).sameAs(FilerTok::Char(3)));
    EXPECT_TRUE(t.token(1).sameAs(FilerTok::Point3d(4, 5, 6)));
    EXPECT_TRUE(t.token(2).sameAs(FilerTok::Point3d(0, 0, 0)));
    EXPECT_TRUE(t.token(3).sameAs(FilerTok::Char(0)));
    EXPECT_TRUE(t.token(4).sameAs(FilerTok::Char(5)));
}

TEST(GeomDuctNodeRecord, ScopeListsAreFiledWithTheirFirst127)
{
    CGeomDuctNode node;
    for (int i = 0; i < 200; ++i) node.m_aScopeList1.append(new CGeomVarScope(i == 126 ? L"last" : L"s"));
    CMemoryFiler f;
    ASSERT_EQ(1, node.Save(&f));
    f.rewind();
    CGeomDuctNode back;
    ASSERT_EQ(1, back.Open(&f));
    ASSERT_EQ(127, back.m_aScopeList1.length());
    EXPECT_STREQ(L"last", back.m_aScopeList1[126]->getName());
}

TEST(GeomDuctNodeRecord, CountsTheRecordCannotCarryFailTheSave)
{
    // The tree takes the 128th child or tap; its record refuses it and writes nothing.
    for (int nWhich = 0; nWhich < 2; ++nWhich) {
        CGeomDuctBase root;
        CGeomDuctNode* pMiddle = addChild(root, CGeomPoint3d(1, 0, 0));
        for (int i = 0; i < 128; ++i) {
            if (nWhich == 0)
                EXPECT_NE(nullptr, addChild(*pMiddle, CGeomPoint3d(2, 0, 0)));
            else
                EXPECT_NE(nullptr, addTap(*pMiddle, CGeomPoint3d(1, 0, 0), CGeomPoint3d(1, 1, 0)));
        }
        CMemoryFiler f;
        EXPECT_EQ(0, root.Save(&f)) << nWhich;
        EXPECT_EQ(0, f.tokenCount());
        pMiddle->clearNodeLine();
        pMiddle->clearNodeTap();
        EXPECT_EQ(1, root.Save(&f));
    }

    CGeomDuctNode many;
    // Only the count matters: the record is refused before any duct is looked at.
    for (int i = 0; i < 32768; ++i) many.m_aDuct.append(nullptr);
    CMemoryFiler f;
    EXPECT_EQ(0, many.Save(&f));
    EXPECT_EQ(0, f.tokenCount());
}

TEST(GeomDuctNodeRecord, OlderNodeVersions)
{
    std::unique_ptr<CGeomEntDuct> pFitting(newDuct(10, CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0)));
    const std::unique_ptr<tagDUCTNODELINK> pLink(newLink(1));
    for (int v = 0; v <= 4; ++v) {
        SCOPED_TRACE(v);
        const int nForm = v <= 2 ? 0 : 1;
        CMemoryFiler f;
        putHead(f, v);
        putPiece(f, *pFitting, nForm);
        if (v >= 1) putLink(f, *pLink);
        if (v == 1) {
            ASSERT_EQ(1, CGeomImage().Save(&f));  // read and discarded
        }
        putBody(f, nForm);

        CGeomDuctNode node;
        ASSERT_EQ(1, node.Open(&f));
        EXPECT_TRUE(f.atEnd());
        ASSERT_NE(nullptr, node.m_pNodeDuct);
        EXPECT_EQ(10, node.m_pNodeDuct->m_pId->m_nValue);
        EXPECT_EQ(nForm == 0, node.m_pNodeDuct->m_pId->m_bHost);
        ASSERT_EQ(1, node.m_aDuct.length());
        EXPECT_EQ(11, node.m_aDuct[0]->m_pId->m_nValue);
        EXPECT_EQ(nForm == 0, node.m_aDuct[0]->m_pId->m_bHost);
        EXPECT_EQ(v >= 1, node.m_pLink1 != nullptr);
        EXPECT_EQ(nullptr, node.m_pLink2);
        EXPECT_EQ(6, node.m_nKind);
        expectNear(CGeomPoint3d(1, 2, 3), node.m_ptNode);
        EXPECT_EQ(9.0, node.getSizeX());
        // The separate name of versions 1 to 3 names the size scope read after it.
        EXPECT_STREQ(v >= 1 && v <= 3 ? L"old" : L"size", node.m_pVars->getName());
        // Versions before 4 carry no identifier: a new node's stays for the duct line to number.
        EXPECT_EQ(v == 4 ? 42 : 0, node.m_nValue);
        EXPECT_EQ(v != 4, node.m_bHost);
    }
}

TEST(GeomDuctNodeRecord, UnknownVersionsFail)
{
    // A node: emptied first, then refused.
    CGeomDuctBase root;
    fillTree(root);
    CMemoryFiler f;
    f.put(FilerTok::Char(6));
    EXPECT_EQ(0, root.CGeomDuctNode::Open(&f));
    EXPECT_EQ(0, root.sizeNodeLine());
    EXPECT_EQ(0, root.sizeNodeTap());
    EXPECT_EQ(0, root.m_aDuct.length());
    EXPECT_EQ(nullptr, root.m_pNodeDuct);
    EXPECT_EQ(nullptr, root.m_pLink1);
    EXPECT_EQ(0, root.m_nKind);

    const struct
    {
        const char* szWhat;
        int nFirst;
        CGeomDuctNode* pNode;
    } cases[] = {
        {"negative node", -1, new CGeomDuctNode},
        {"root starting with 1", 1, new CGeomDuctBase},
        {"tap version 4", 4, new CGeomDuctTap},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CGeomDuctNode> p(c.pNode);
        CMemoryFiler r;
        r.put(FilerTok::Char(c.nFirst));
        putBareNode(r);
        r.put(FilerTok::Char(0)).put(FilerTok::Char(0));
        EXPECT_EQ(0, p->Open(&r)) << c.szWhat;
        EXPECT_EQ(1, r.readPosition()) << c.szWhat;
    }
}

TEST(GeomDuctNodeRecord, OlderTapVersions)
{
    std::unique_ptr<CGeomEntDuct> pFitting(newDuct(30, CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0)));
    const std::unique_ptr<tagDUCTNODELINK> pLink(newLink(3));
    for (int v = 0; v <= 3; ++v) {
        SCOPED_TRACE(v);
        CMemoryFiler f;
        f.put(FilerTok::Char(v)).put(FilerTok::Point3d(5, 0, 0)).put(FilerTok::Point3d(9, 9, 9));
        f.put(FilerTok::Char(v < 3 ? 1 : 0x06));
        putPiece(f, *pFitting, v);  // a host reference, a plain number, then an object id
        if (v == 3) putLink(f, *pLink);
        putBareNode(f);
        f.put(FilerTok::Char(0)).put(FilerTok::Char(0));

        CGeomDuctTap tap;
        ASSERT_EQ(1, tap.Open(&f));
        EXPECT_TRUE(f.atEnd());
        expectNear(CGeomPoint3d(5, 0, 0), tap.m_ptTap);
        ASSERT_NE(nullptr, tap.m_pTapDuct);
        EXPECT_EQ(30, tap.m_pTapDuct->m_pId->m_nValue);
        EXPECT_EQ(v != 1, tap.m_pTapDuct->m_pId->m_bHost);
        EXPECT_EQ(v == 3, tap.m_pTapLink != nullptr);
    }
}

TEST(GeomDuctNodeRecord, EveryFailedFilerCallFailsTheRecord)
{
    // Every read and write counts: references, fitting records, links, scope names, the image,
    // the identifier and the size scope included.
    CGeomDuctBase root;
    fillTree(root);
    expectEveryWriteFailure([&](CMemoryFiler& w) { return root.Save(&w); });
    CMemoryFiler written;
    ASSERT_EQ(1, root.Save(&written));
    expectEveryReadFailure(written, [](CMemoryFiler& r) {
        CGeomDuctBase back;
        return back.Open(&r);
    });

    // The same for the fields only older records hold: scope name, image, old identifier.
    for (int v = 1; v <= 4; ++v) {
        SCOPED_TRACE(v);
        std::unique_ptr<CGeomEntDuct> pFitting(newFitting(10));
        const std::unique_ptr<tagDUCTNODELINK> pLink(newLink(1));
        CMemoryFiler old;
        putHead(old, v);
        putPiece(old, *pFitting, v <= 2 ? 0 : 1);
        putLink(old, *pLink);
        if (v == 1) {
            ASSERT_EQ(1, CGeomImage().Save(&old));
        }
        putBody(old, v <= 2 ? 0 : 1);
        expectEveryReadFailure(old, [](CMemoryFiler& r) {
            CGeomDuctNode back;
            return back.Open(&r);
        });
    }
}

TEST(GeomDuctNodeRecord, NestingBeyondTheLimitFails)
{
    CMemoryFiler deepest;
    putChain(deepest, CGeomDuctNode::kMaxDepth);
    CGeomDuctNode chain;
    ASSERT_EQ(1, chain.Open(&deepest));
    EXPECT_EQ(CGeomDuctNode::kMaxDepth, depthOf(chain));
    CMemoryFiler saved;
    EXPECT_EQ(1, chain.Save(&saved));

    CMemoryFiler tooDeep;
    putChain(tooDeep, CGeomDuctNode::kMaxDepth + 1);
    CGeomDuctNode back;
    EXPECT_EQ(0, back.Open(&tooDeep));

    // Such a tree, built by hand, is not written either; taps count as nesting as well.
    CGeomDuctNode* pLast = &chain;
    while (pLast->sizeNodeLine() > 0) pLast = pLast->nodeLine(0);
    addTap(*pLast, CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 1, 0));
    CMemoryFiler refused;
    EXPECT_EQ(0, chain.Save(&refused));
    EXPECT_EQ(0, refused.tokenCount());
    pLast->clearNodeTap();
    addChild(*pLast, CGeomPoint3d(0, 1, 0));
    EXPECT_EQ(0, chain.Save(&refused));
}

TEST(GeomDuctNodeRecord, EmptyDuctSlotsAreSkippedEverywhere)
{
    // The outside application may leave a slot of a node's duct list empty: copies keep it,
    // walks and lookups pass it, and the record holds the ducts there are.
    CGeomDuctBase root;
    fillTree(root);
    root.m_aDuct.insertAt(1, nullptr);

    CGeomDuctBase copy(root);
    ASSERT_EQ(3, copy.m_aDuct.length());
    EXPECT_EQ(nullptr, copy.m_aDuct[1]);
    EXPECT_EQ(12, copy.m_aDuct[2]->m_pId->m_nValue);

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, 5));
    copy.transformBy(m);
    expectNear(CGeomPoint3d(100, 0, 5), copy.m_aDuct[2]->Connector(1)->m_ptOrigin);
    CGeomPoint3d lo = copy.m_ptNode, hi = copy.m_ptNode;
    copy.getExtents(lo, hi);
    EXPECT_EQ(12, copy.getNodeDuct(CGeomObjId(__int64(12)))->m_pId->m_nValue);
    EXPECT_EQ(nullptr, copy.getNodeDuct(CGeomObjId(__int64(99))));
    EXPECT_EQ(copy.m_aDuct[2], copy.getBaseForTap(CGeomPoint3d(90, 0, 5)));

    CMemoryFiler f;
    ASSERT_EQ(1, root.Save(&f));
    f.rewind();
    CGeomDuctBase back;
    ASSERT_EQ(1, back.Open(&f));
    ASSERT_EQ(2, back.m_aDuct.length());
    EXPECT_EQ(11, back.m_aDuct[0]->m_pId->m_nValue);
    EXPECT_EQ(12, back.m_aDuct[1]->m_pId->m_nValue);
}
