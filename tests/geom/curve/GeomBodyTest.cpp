/*
 * Checks solids that carry a path of lines and arcs, the operations that combine two solids by
 * name, and the bodies that hold both lists. makeSolid supplies a filled solid, and putPath ends
 * the hand-written records of old versions. Most record tests save to a memory filer, rewind it,
 * read into another object and compare, then try an unknown version. Objects are often reused from
 * one read to the next, so some expected values come from an earlier record and the order of the
 * reads matters.
 */
#include "GeomArc.h"
#include "GeomBody.h"
#include "GeomMatrix3d.h"

#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The caller owns the result until it passes it to a body. All five sizes differ, so a mixed-up
// field shows in the tests. The path is continuous: a line to (10,0,0), then a half circle of
// radius 2 about (10,2,0) that ends at (10,4,0).
CGeomSolid* makeSolid(const wchar_t* name)
{
    CGeomSolid* s = new CGeomSolid(CString(name));
    s->m_nType = GEOMSOLID_SWEEPRECT;
    s->m_fSize1 = 1;
    s->m_fSize2 = 2;
    s->m_fSize3 = 3;
    s->m_fSize4 = 4;
    s->m_fSize5 = 5;
    s->m_vDir1.set(0, 0, 1);
    s->m_vDir2.set(1, 0, 0);
    s->appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0)));
    s->appendLine(new CGeomArc(CGeomPoint3d(10, 0, 0), CGeomPoint3d(12, 2, 0), CGeomPoint3d(10, 4, 0)));
    return s;
}

void putPath(CMemoryFiler& f)
{
    // The path starts with its item count as a Short. One Char stands before the item, and the
    // second Char is the version that opens the line's own record.
    f.put(FilerTok::Short(1)).put(FilerTok::Char(0)).put(FilerTok::Char(0));
    f.put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Point3d(1, 0, 0));
}

}  // namespace

// A path with no single plane, whether empty, collinear or leaving its plane, gives 0 and must not
// touch the output vector. A lone line along X still succeeds, with (0,1,0). For the corner, X
// then Y gives -Z, the opposite of the cross product of the two directions and the same sense as
// the arc cases.
TEST(GeomSolid, GetNormal)
{
    struct Case
    {
        const char* name;
        std::vector<CGeomLine*> items;
        int result;
        CGeomVector3d normal;
    };
    const CGeomPoint3d o(0, 0, 0), x(10, 0, 0), xy(10, 10, 0);
    Case cases[] = {
        {"empty", {}, 0, {7, 7, 7}},
        {"one line", {new CGeomLine(o, x)}, 1, {0, 1, 0}},
        {"one arc",
         {new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(0, 1, 0), CGeomPoint3d(-1, 0, 0))},
         1,
         {0, 0, -1}},
        {"corner", {new CGeomLine(o, x), new CGeomLine(x, xy)}, 1, {0, 0, -1}},
        {"collinear", {new CGeomLine(o, x), new CGeomLine(x, CGeomPoint3d(20, 0, 0))}, 0, {7, 7, 7}},
        {"out of plane",
         {new CGeomLine(o, x), new CGeomLine(x, xy), new CGeomLine(xy, CGeomPoint3d(10, 10, 5))},
         0,
         {7, 7, 7}},
        {"line and arc",
         {new CGeomLine(CGeomPoint3d(0, -1, 0), CGeomPoint3d(1, -1, 0)),
          new CGeomArc(CGeomPoint3d(1, -1, 0), CGeomPoint3d(2, 0, 0), CGeomPoint3d(1, 1, 0))},
         1,
         {0, 0, -1}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeomSolid s;
        // Each item is handed to one solid only, since the loop visits each case once.
        for (CGeomLine* p : c.items) s.appendLine(p);
        // The start value (7,7,7) is no unit vector, so a normal written despite a result of 0
        // would be noticed.
        CGeomVector3d n(7, 7, 7);
        EXPECT_EQ(c.result, s.GetNormal(n));
        expectNear(c.normal, n);
    }
}

TEST(GeomSolid, ScaleTransformClearAndCopy)
{
    std::unique_ptr<CGeomSolid> owner(makeSolid(L"a"));
    // This copy is taken before the original is changed, and the last line of the test checks that
    // clearing the original left its name alone.
    const CGeomSolid s(*owner);
    CGeomSolid& t = *owner;
    // Scaling multiplies the sizes and the path about the origin, so the arc's point (12,2,0) goes
    // to (24,4,0). The directions keep their length.
    t.Scale(2);
    EXPECT_EQ(2.0, t.m_fSize1);
    EXPECT_EQ(10.0, t.m_fSize5);
    expectNear(CGeomVector3d(0, 0, 1), t.m_vDir1);
    expectNear(CGeomPoint3d(20, 0, 0), t.m_aPath[0]->GetFinish());
    expectNear(CGeomPoint3d(24, 4, 0), static_cast<CGeomArc*>(t.m_aPath[1])->GetPoint());

    // A translation moves the path but not the directions, while the rotation below turns them:
    // m_vDir2 goes from X to Y. The sizes follow neither.
    t.transformBy(CGeomMatrix3d::translation(CGeomVector3d(0, 0, 7)));
    expectNear(CGeomPoint3d(0, 0, 7), t.m_aPath[0]->GetStart());
    expectNear(CGeomVector3d(0, 0, 1), t.m_vDir1);
    EXPECT_EQ(2.0, t.m_fSize1);
    t.transformBy(CGeomMatrix3d::rotation(kTestPi / 2, CGeomVector3d::kZAxis, CGeomPoint3d::kOrigin));
    // The cosine of a quarter turn is not exactly zero in floating point, hence the tolerance.
    expectNear(CGeomVector3d(0, 1, 0), t.m_vDir2, 1e-12);

    CGeomSolid copy(t);
    const CGeomSolid& self = copy;
    copy = self;
    ASSERT_EQ(2, copy.m_aPath.length());
    // Different pointers with equal geometry show a deep copy, which also came through the
    // self-assignment above.
    EXPECT_NE(copy.m_aPath[1], t.m_aPath[1]);
    EXPECT_EQ(1, copy.m_aPath[1]->IsEqualTo(t.m_aPath[1], 0));

    // Clearing empties the name, path and directions but leaves the type and sizes, so a cleared
    // solid is not the same as a new one.
    t.clear();
    EXPECT_TRUE(t.m_strName.IsEmpty());
    EXPECT_EQ(0, t.m_aPath.length());
    expectNear(CGeomVector3d::kZero, t.m_vDir1);
    EXPECT_EQ(GEOMSOLID_SWEEPRECT, t.m_nType);
    EXPECT_EQ(2.0, t.m_fSize1);
    EXPECT_EQ(0, s.m_strName.Compare(L"a"));
}

TEST(GeomSolid, RecordOfEveryVersion)
{
    std::unique_ptr<CGeomSolid> s(makeSolid(L"pipe"));
    CMemoryFiler f;
    ASSERT_TRUE(s->Save(&f));
    ASSERT_GE(f.tokenCount(), 12);
    EXPECT_TRUE(f.token(0).sameAs(FilerTok::Char(2)));
    // Version, name and type take tokens 0 to 2, the five sizes and two directions tokens 3 to 9,
    // which puts the path count at 10.
    EXPECT_TRUE(f.token(10).sameAs(FilerTok::Short(2)));
    f.rewind();
    CGeomSolid back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(5.0, back.m_fSize5);
    expectNear(CGeomVector3d(1, 0, 0), back.m_vDir2);
    ASSERT_EQ(2, back.m_aPath.length());
    EXPECT_EQ(1, back.m_aPath[1]->IsArc());

    // Version 1 has no size5; version 0 neither directions nor size5: they keep what they held.
    CMemoryFiler v1;
    // In this version the first direction stands between the second and third sizes, and the
    // second direction follows the fourth size.
    v1.put(FilerTok::Char(1)).put(FilerTok::String(L"v1")).put(FilerTok::Short(6)).put(FilerTok::Double(11));
    v1.put(FilerTok::Double(12))
        .put(FilerTok::Vector3d(0, 1, 0))
        .put(FilerTok::Double(13))
        .put(FilerTok::Double(14));
    v1.put(FilerTok::Vector3d(0, 0, -1));
    putPath(v1);
    ASSERT_TRUE(back.Open(&v1));
    EXPECT_TRUE(v1.atEnd());
    EXPECT_EQ(6, back.m_nType);
    EXPECT_EQ(14.0, back.m_fSize4);
    // The 5 is left over from the version 2 record read before, just as the direction checked
    // after the version 0 read comes from version 1.
    EXPECT_EQ(5.0, back.m_fSize5);
    expectNear(CGeomVector3d(0, 0, -1), back.m_vDir2);
    EXPECT_EQ(1, back.m_aPath.length());

    CMemoryFiler v0;
    v0.put(FilerTok::Char(0)).put(FilerTok::String(L"v0")).put(FilerTok::Short(10)).put(FilerTok::Double(21));
    v0.put(FilerTok::Double(22)).put(FilerTok::Double(23)).put(FilerTok::Double(24));
    putPath(v0);
    ASSERT_TRUE(back.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(0, back.m_strName.Compare(L"v0"));
    EXPECT_EQ(23.0, back.m_fSize3);
    EXPECT_EQ(5.0, back.m_fSize5);
    expectNear(CGeomVector3d(0, 1, 0), back.m_vDir1);

    CMemoryFiler bad;
    bad.put(FilerTok::Char(3));
    EXPECT_FALSE(back.Open(&bad));

    // A path item that fails is not kept.
    f.rewind();
    // The last read belongs to the arc, the second path item. The line before it has already been
    // appended, so one item remains after the failure.
    f.failAt(f.tokenCount());
    EXPECT_FALSE(back.Open(&f));
    EXPECT_EQ(1, back.m_aPath.length());
}

TEST(GeomSolidOper, Record)
{
    const CGeomSolidOper op(CString(L"body"), CString(L"hole"), GEOMSOLIDOPER_SUBTRACT);
    CMemoryFiler f;
    ASSERT_TRUE(op.Save(&f));
    // The record is the version, the two solid names and the operation as a Short. The second name
    // is the tool.
    EXPECT_TRUE(f.matches(
        {FilerTok::Char(0), FilerTok::String(L"body"), FilerTok::String(L"hole"), FilerTok::Short(2)}));
    f.rewind();
    CGeomSolidOper back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_EQ(GEOMSOLIDOPER_SUBTRACT, back.m_nOper);
    EXPECT_EQ(0, back.m_strTool.Compare(L"hole"));
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_FALSE(back.Open(&bad));
}

TEST(GeomBody, EmptinessCopyAndTransform)
{
    CGeomBody body;
    EXPECT_TRUE(body.isEmpty());
    // The static form accepts null and calls it empty, so callers need no test of their own.
    EXPECT_TRUE(CGeomBody::isEmpty(nullptr));
    EXPECT_EQ(0, body.appendOper(new CGeomSolidOper(CString(L"a"), CString(L"b"), GEOMSOLIDOPER_UNITE)));
    EXPECT_TRUE(body.isEmpty());  // operations do not count
    EXPECT_EQ(0, body.appendSolid(makeSolid(L"a")));
    EXPECT_FALSE(CGeomBody::isEmpty(&body));

    CGeomBody copy(body);
    const CGeomBody& self = copy;
    copy = self;
    ASSERT_EQ(1, copy.m_aSolids.length());
    ASSERT_EQ(1, copy.m_aOpers.length());
    EXPECT_NE(copy.m_aSolids[0], body.m_aSolids[0]);
    copy.transformBy(CGeomMatrix3d::translation(CGeomVector3d(1, 0, 0)));
    // Moving the copy's solid must leave the original's at the origin, which holds only if the
    // solids themselves were copied and not just their pointers.
    expectNear(CGeomPoint3d(1, 0, 0), copy.m_aSolids[0]->m_aPath[0]->GetStart());
    expectNear(CGeomPoint3d(0, 0, 0), body.m_aSolids[0]->m_aPath[0]->GetStart());
    EXPECT_TRUE(copy.worldDraw(nullptr));
    copy.clear();
    EXPECT_EQ(0, copy.m_aOpers.length());
}

TEST(GeomBody, Record)
{
    CGeomBody body;
    body.appendSolid(makeSolid(L"a"));
    body.appendSolid(makeSolid(L"b"));
    body.appendOper(new CGeomSolidOper(CString(L"a"), CString(L"b"), GEOMSOLIDOPER_SUBTRACT));
    CMemoryFiler f;
    ASSERT_TRUE(body.Save(&f));
    f.rewind();
    CGeomBody back;
    // Open replaces what the body held: the "old" solid is gone and two solids remain, not three.
    back.appendSolid(makeSolid(L"old"));
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    ASSERT_EQ(2, back.m_aSolids.length());
    EXPECT_EQ(0, back.m_aSolids[1]->m_strName.Compare(L"b"));
    ASSERT_EQ(1, back.m_aOpers.length());

    // Each element is appended only after it read.
    expectEveryReadFailure(f, [&](CMemoryFiler& r) {
        const int nOk = back.Open(&r);
        // The body is reused for every failing read. Each solid it keeps must have both path
        // items, so one appended before its path was read would show up here.
        for (int i = 0; i < back.m_aSolids.length(); ++i) EXPECT_EQ(2, back.m_aSolids[i]->m_aPath.length());
        return nOk;
    });
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_FALSE(back.Open(&bad));
}

// The count is filed as a Short, which cannot hold 40000; a plain cast would wrap to -25536. Save
// writes the first 32767 solids and still succeeds, so the other 7233 are not in the record. Count
// and written solids must agree, or the list of operations that follows would be read from the
// wrong place.
TEST(GeomBody, FilesAtMost32767Solids)
{
    CGeomBody body;
    for (int i = 0; i < 40000; ++i) body.appendSolid(new CGeomSolid());
    CMemoryFiler f;
    ASSERT_TRUE(body.Save(&f));
    EXPECT_TRUE(f.token(1).sameAs(FilerTok::Short(32767)));
    f.rewind();
    CGeomBody back;
    ASSERT_TRUE(back.Open(&f));
    EXPECT_EQ(32767, back.m_aSolids.length());
}
