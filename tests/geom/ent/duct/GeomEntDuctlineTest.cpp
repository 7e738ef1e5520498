// Duct line: the root it owns, the selected-item marker, free ends, elevation of the selected
// segment, copies, transforms and the internal block of both versions.

#include <gtest/gtest.h>

#include "DuctTreeTestUtil.h"
#include "GeomEntDuctline.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "GeomVarEnumList.h"
#include "MemoryFiler.h"
#include "StateGuard.h"

namespace {

// Inserted at (10,0,0); the root (node 1) runs to (50,0,0) with a 12 x 8 rectangular section;
// child 2 goes on to (50,30,0); tap 3 leaves the root at (30,0,0) for (30,-20,0) with a fitting.
struct SampleLine
{
    SampleLine()
    {
        line.m_pShell->m_ptOrigin = CGeomPoint3d(10, 0, 0);
        CGeomDuctBase& root = *line.m_pBase;
        root.m_nValue = 1;
        root.m_ptNode = CGeomPoint3d(50, 0, 0);
        setSection(root, 12, 8, CGeomVarEnumList::GetShape(kGeomNodeRect));
        pChild = addChild(root, CGeomPoint3d(50, 30, 0), 2);
        pTap = addTap(root, CGeomPoint3d(30, 0, 0), CGeomPoint3d(30, -20, 0), 3);
        pTap->m_pTapDuct = newDuct(33, CGeomPoint3d(30, 0, 0), CGeomPoint3d(30, -2, 0));
    }
    CGeomEntDuctline line;
    CGeomDuctNode* pChild;
    CGeomDuctTap* pTap;
};

void setItem(CGeomEntDuctline& line, const wchar_t* szItem)
{
    line.getVars(1)->AddVariable(CGeomVariable(L"CurrentItem", szItem));
}

}  // namespace

TEST(GeomEntDuctline, OwnsItsRoot)
{
    CGeomEntDuctline line;
    ASSERT_NE(nullptr, line.m_pBase);
    EXPECT_EQ(&line, line.m_pBase->getDuctline());
    EXPECT_EQ(kObjectDuctLine, line.getType());
    EXPECT_EQ(&line, CGeomEntDuctline::cast(static_cast<CGeomEntity*>(&line)));
    CGeomEntity other;
    EXPECT_EQ(nullptr, CGeomEntDuctline::cast(&other));
    EXPECT_EQ(nullptr, CGeomEntDuctline::cast(static_cast<const CGeomEntity*>(nullptr)));

    // The root's segment starts at the insertion point.
    line.m_pShell->m_ptOrigin = CGeomPoint3d(3, 4, 5);
    expectNear(CGeomPoint3d(3, 4, 5), line.m_pBase->getStartPoint());

    // clear is the entity's: the tree stays.
    addChild(*line.m_pBase, CGeomPoint3d(1, 0, 0), 2);
    line.clear();
    EXPECT_EQ(1, line.m_pBase->sizeNodeLine());
}

TEST(GeomEntDuctline, CopiesOwnTheirTree)
{
    SampleLine s;
    const CGeomEntDuctline copy(s.line);
    EXPECT_EQ(&copy, copy.m_pBase->getDuctline());
    ASSERT_EQ(1, copy.m_pBase->sizeNodeLine());
    EXPECT_NE(s.pChild, copy.m_pBase->nodeLine(0));
    EXPECT_EQ(&copy, copy.m_pBase->nodeLine(0)->getDuctline());
    expectNear(CGeomPoint3d(10, 0, 0), copy.m_pBase->getStartPoint());

    std::unique_ptr<CGeomEntity> pClone(s.line.clone());
    const CGeomEntDuctline* pLine = CGeomEntDuctline::cast(pClone.get());
    ASSERT_NE(nullptr, pLine);
    EXPECT_EQ(pLine, pLine->m_pBase->nodeTap(0)->getDuctline());

    CGeomEntDuctline target;
    target.copy(&s.line);
    EXPECT_EQ(&target, target.m_pBase->getDuctline());
    EXPECT_EQ(3, target.findNode(CGeomObjId(3))->m_nValue);
    CGeomEntity other;
    target.copy(&other);  // not a duct line: nothing happens
    EXPECT_EQ(1, target.m_pBase->sizeNodeTap());

    // Lookups through the line.
    EXPECT_EQ(s.pTap->m_pTapDuct, s.line.findDuct(CGeomObjId(33)));
    EXPECT_EQ(s.pChild, s.line.getNodeByPoint(CGeomPoint3d(50, 10, 0)));
    AcMemArray<CGeomEntDuct*> aDuct;
    s.line.receiveDuct(aDuct);
    EXPECT_EQ(1, aDuct.length());
}

TEST(GeomEntDuctline, MarkerTexts)
{
    const struct
    {
        const wchar_t* szItem;  // null: no variable
        unsigned long nMarker;
    } reads[] = {
        {nullptr, 0},
        {L"", 0},
        {L"5", 5},
        {L"5-2", 131077},
        {L"70000", 4464},
        {L"abc", 0},
        // The platform's long is 32 bits: a larger text saturates there before the low word is taken.
        {L"99999999999", 0xFFFF},
        {L"-1", 0x1FFFF},
    };
    for (const auto& r : reads) {
        CGeomEntDuctline line;
        if (r.szItem) setItem(line, r.szItem);
        EXPECT_EQ(r.nMarker, line.readGsMarker()) << (r.szItem ? "text" : "none");
    }

    const struct
    {
        unsigned long nMarker;
        const wchar_t* szItem;
    } writes[] = {
        {0, L""}, {3ul << 16, L""}, {7, L"7"}, {(2ul << 16) | 5, L"5-2"}, {0xFFFFFFFFul, L"65535-65535"},
    };
    for (const auto& w : writes) {
        CGeomEntDuctline line;
        setItem(line, L"9");
        const int nVars = line.getVars(1)->Size();
        line.writeGsMarker(w.nMarker);
        EXPECT_STREQ(w.szItem, line.getVars(1)->GetVarStrValue(L"CurrentItem").GetString());
        EXPECT_EQ(nVars, line.getVars(1)->Size());
    }
    CGeomEntDuctline fresh;
    fresh.writeGsMarker(7);
    fresh.writeGsMarker((2ul << 16) | 5);
    EXPECT_EQ(1, fresh.getVars(1)->Size());
    EXPECT_EQ((2ul << 16) | 5, fresh.readGsMarker());
}

TEST(GeomEntDuctline, FreeEnds)
{
    CGeomEntDuctline bare;
    bare.m_pShell->m_ptOrigin = CGeomPoint3d(10, 0, 0);
    bare.m_pBase->m_ptNode = CGeomPoint3d(50, 0, 0);
    AcObjArray<CGeomConnDuct> a;
    a.append(CGeomConnDuct());  // what the array held stays
    bare.getConnectors(a);
    ASSERT_EQ(3, a.length());
    expectNear(CGeomPoint3d(10, 0, 0), a[1].m_ptOrigin);
    expectNear(CGeomVector3d(-1, 0, 0), a[1].m_vZDir);
    EXPECT_EQ(1, a[1].m_bStartEnd);
    expectNear(CGeomPoint3d(50, 0, 0), a[2].m_ptOrigin);
    expectNear(CGeomVector3d(1, 0, 0), a[2].m_vZDir);
    EXPECT_EQ(0, a[2].m_bStartEnd);

    // A childless node ending where its parent ends is no free end; a tap without children is.
    SampleLine s;
    addChild(*s.pChild, CGeomPoint3d(50, 30, 0), 4);
    a.setLogicalLength(0);
    s.line.getConnectors(a);
    ASSERT_EQ(2, a.length());
    expectNear(CGeomPoint3d(10, 0, 0), a[0].m_ptOrigin);
    expectNear(CGeomPoint3d(30, -20, 0), a[1].m_ptOrigin);
    expectNear(CGeomVector3d(0, -1, 0), a[1].m_vZDir);
}

TEST(GeomEntDuctline, ElevationOfTheSelectedSegment)
{
    MeasureGuard measure;
    ShapeListGuard shapes;
    ASSERT_DOUBLE_EQ(1.0, CGeomMeasure::ScaleLength());
    CGeomMatrix3d up;
    up.setToTranslation(CGeomVector3d(0, 0, 5));

    // The root, selected by its number or by default: the whole line moves.
    for (const wchar_t* szItem : {L"1", L"", L"77"}) {
        SampleLine s;
        setItem(s.line, szItem);
        EXPECT_NEAR(0.0, s.line.GetElevation(kElevationCentre), 1e-12);
        EXPECT_NEAR(4.0, s.line.GetElevation(kElevationTop), 1e-12);
        s.line.SetElevation(kElevationTop, 14.0);
        EXPECT_NEAR(10.0, s.line.m_pShell->m_ptOrigin.z, 1e-12);
        EXPECT_NEAR(10.0, s.line.m_pBase->m_ptNode.z, 1e-12);
        EXPECT_NEAR(10.0, s.pChild->m_ptNode.z, 1e-12);
        EXPECT_NEAR(10.0, s.pTap->m_ptTap.z, 1e-12);
        EXPECT_NEAR(10.0, s.line.GetElevation(kElevationCentre), 1e-12);
    }

    // A child: only its subtree.
    {
        SampleLine s;
        CGeomDuctNode* pGrand = addChild(*s.pChild, CGeomPoint3d(80, 30, 0), 4);
        s.pChild->transformBy(up);
        setItem(s.line, L"2");
        EXPECT_NEAR(5.0, s.line.GetElevation(kElevationCentre), 1e-12);
        s.line.SetElevation(kElevationCentre, 20.0);
        EXPECT_NEAR(20.0, s.pChild->m_ptNode.z, 1e-12);
        EXPECT_NEAR(20.0, pGrand->m_ptNode.z, 1e-12);
        EXPECT_NEAR(0.0, s.line.m_pBase->m_ptNode.z, 1e-12);
        EXPECT_NEAR(0.0, s.line.m_pShell->m_ptOrigin.z, 1e-12);
    }

    // A tap: its segment moves, its tap point and tap fitting stay on the parent.
    {
        SampleLine s;
        setItem(s.line, L"3-1");
        s.line.SetElevation(kElevationCentre, 7.0);
        EXPECT_NEAR(7.0, s.pTap->m_ptNode.z, 1e-12);
        EXPECT_NEAR(0.0, s.pTap->m_ptTap.z, 1e-12);
        EXPECT_NEAR(0.0, s.pTap->m_pTapDuct->m_connHold.m_ptOrigin.z, 1e-12);
        EXPECT_NEAR(0.0, s.line.m_pBase->m_ptNode.z, 1e-12);
    }

    // A reference the section cannot measure: nothing moves, the centre answers.
    {
        SampleLine s;
        s.line.transformBy(up);
        const _ELEVATIONTYPE nOther = static_cast<_ELEVATIONTYPE>(7);
        s.line.SetElevation(nOther, 50.0);
        EXPECT_NEAR(5.0, s.line.m_pBase->m_ptNode.z, 1e-12);
        EXPECT_NEAR(5.0, s.line.GetElevation(nOther), 1e-12);
    }
}

TEST(GeomEntDuctline, TransformAndExtents)
{
    SampleLine s;
    CGeomPoint3d lo, hi;
    s.line.getExtents(lo, hi);
    expectNear(CGeomPoint3d(10, -20, 0), lo);
    expectNear(CGeomPoint3d(50, 30, 0), hi);

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(1, 2, 3));
    s.line.transformBy(m);
    expectNear(CGeomPoint3d(11, 2, 3), s.line.m_pShell->m_ptOrigin);
    expectNear(CGeomPoint3d(51, 32, 3), s.pChild->m_ptNode);
    expectNear(CGeomPoint3d(31, 2, 3), s.pTap->m_ptTap);
}

TEST(GeomEntDuctline, InternalBlock)
{
    SampleLine s;
    CMemoryFiler f;
    ASSERT_EQ(1, s.line.SaveInternal(&f));
    ASSERT_GE(f.tokenCount(), 2);
    EXPECT_TRUE(f.token(0).sameAs(FilerTok::Char(1)));
    EXPECT_TRUE(f.token(1).sameAs(FilerTok::Char(0)));
    f.rewind();
    CGeomEntDuctline back;
    ASSERT_EQ(1, back.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(&back, back.m_pBase->nodeTap(0)->getDuctline());
    EXPECT_EQ(33, back.m_pBase->nodeTap(0)->m_pTapDuct->m_pId->m_nValue);

    // The whole entity as a stand-alone record.
    CMemoryFiler whole;
    ASSERT_EQ(1, s.line.Save(&whole));
    whole.rewind();
    CGeomEntDuctline again;
    ASSERT_EQ(1, again.Open(&whole));
    expectNear(CGeomPoint3d(10, 0, 0), again.m_pBase->getStartPoint());
    EXPECT_EQ(1, again.m_pBase->sizeNodeLine());

    CMemoryFiler bad;
    bad.put(FilerTok::Char(2));
    EXPECT_EQ(0, back.OpenInternal(&bad));
    CMemoryFiler empty;
    EXPECT_EQ(0, back.OpenInternal(&empty));
    CMemoryFiler failing;
    failing.failAt(2);
    EXPECT_EQ(0, s.line.SaveInternal(&failing));
}

TEST(GeomEntDuctline, OldestRecordIsTheRootNodeNumberedInOrder)
{
    // Root, one child and one tap of the root, as the node record alone (no leading byte 0) and
    // without node numbers.
    CGeomDuctBase root;
    root.m_ptNode = CGeomPoint3d(5, 0, 0);
    addChild(root, CGeomPoint3d(5, 5, 0));
    addTap(root, CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, -5, 0));
    CMemoryFiler node;
    ASSERT_EQ(1, root.CGeomDuctNode::Save(&node));

    CMemoryFiler f;
    f.put(FilerTok::Char(0));
    for (int i = 0; i < node.tokenCount(); ++i) f.put(node.token(i));
    CGeomEntDuctline line;
    ASSERT_EQ(1, line.OpenInternal(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, line.m_pBase->m_nValue);
    ASSERT_EQ(1, line.m_pBase->sizeNodeLine());
    EXPECT_EQ(2, line.m_pBase->nodeLine(0)->m_nValue);
    ASSERT_EQ(1, line.m_pBase->sizeNodeTap());
    EXPECT_EQ(3, line.m_pBase->nodeTap(0)->m_nValue);
    EXPECT_EQ(&line, line.m_pBase->getDuctline());

    // Numbers come only with a whole record.
    CMemoryFiler cut;
    for (int i = 0; i < f.tokenCount() - 1; ++i) cut.put(f.token(i));
    CGeomEntDuctline partial;
    EXPECT_EQ(0, partial.OpenInternal(&cut));
    EXPECT_EQ(0, partial.m_pBase->m_nValue);
}
