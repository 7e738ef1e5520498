/*
 * Checks a region made of an outer contour and holes: clipping a line to it, cutting it in two
 * along a line, and taking it through points, copies, transforms and records. The helpers build on
 * one another: square lists its corners through polygon, and region turns such lists into a
 * CGeomCutset with FromPoints. Winding is a parameter because Segment depends on it: it splits the
 * clockwise square and gives nothing for the same square listed counter-clockwise.
 */
#include "GeomCutset.h"
#include "GeomFunc3d.h"
#include "GeomLine3d.h"
#include "GeomMatrix3d.h"

#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

#include <gtest/gtest.h>

namespace {

// Corners are listed once, without repeating the first: FromPoints adds the closing side, so four
// corners give a contour of four items.
AcMemArray<CGeomPoint3d> polygon(std::initializer_list<CGeomPoint3d> pts)
{
    AcMemArray<CGeomPoint3d> a;
    for (const CGeomPoint3d& p : pts) a.append(p);
    return a;
}

// Both windings start at (x0, y0), so the first item of the contour starts there whichever is
// chosen. Clockwise is as seen from +Z: up the left side first, then along the top.
AcMemArray<CGeomPoint3d> square(double x0, double y0, double side, double z, bool clockwise)
{
    if (clockwise)
        return polygon({{x0, y0, z}, {x0, y0 + side, z}, {x0 + side, y0 + side, z}, {x0 + side, y0, z}});
    return polygon({{x0, y0, z}, {x0 + side, y0, z}, {x0 + side, y0 + side, z}, {x0, y0 + side, z}});
}

CGeomCutset region(const AcMemArray<CGeomPoint3d>& outer,
                   std::initializer_list<AcMemArray<CGeomPoint3d>> holes = {})
{
    AcObjArray<AcMemArray<CGeomPoint3d>> h;
    for (const AcMemArray<CGeomPoint3d>& a : holes) h.append(a);
    CGeomCutset r;
    r.FromPoints(outer, h);
    return r;
}

// Owns the lines that GetTileLines allocates. The destructor frees them also when a failed ASSERT
// leaves the test early.
struct Lines
{
    AcMemArray<CGeomLine*> a;
    ~Lines() { a.deleteAll(); }
};

}  // namespace

TEST(GeomCutset, TileLines)
{
    // The base point lies outside the square, at x = -5, and the line crosses the sides x = 0 and
    // x = 10 at y = 5.
    const CGeomLine3d across(CGeomPoint3d(-5, 5, 0), CGeomVector3d(1, 0, 0));
    {
        Lines out;
        EXPECT_EQ(1, region(square(0, 0, 10, 0, true)).GetTileLines(across, out.a));
        ASSERT_EQ(1, out.a.length());
        expectNear(CGeomPoint3d(0, 5, 0), out.a[0]->GetStart());
        expectNear(CGeomPoint3d(10, 5, 0), out.a[0]->GetFinish());
    }
    {
        // The hole is left out; the lines are appended to what the array held.
        Lines out;
        // This placeholder takes index 0, so the new lines are at 1 and 2. The hole spans x = 4 to
        // 6, which leaves the runs 0 to 4 and 6 to 10, each 4 long.
        out.a.append(new CGeomLine());
        const CGeomCutset r = region(square(0, 0, 10, 0, true), {square(4, 4, 2, 0, false)});
        EXPECT_EQ(1, r.GetTileLines(across, out.a));
        ASSERT_EQ(3, out.a.length());
        EXPECT_NEAR(4, out.a[1]->GetLength(), 1e-12);
        EXPECT_NEAR(4, out.a[2]->GetLength(), 1e-12);
        expectNear(CGeomPoint3d(6, 5, 0), out.a[2]->GetStart());
    }
    {
        Lines out;
        const CGeomLine3d miss(CGeomPoint3d(-5, 20, 0), CGeomVector3d(1, 0, 0));
        EXPECT_EQ(0, region(square(0, 0, 10, 0, true)).GetTileLines(miss, out.a));
        EXPECT_EQ(0, out.a.length());
        // Touching a diamond at a vertex: one crossing, an odd count.
        const CGeomCutset diamond = region(polygon({{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}}));
        EXPECT_EQ(0,
                  diamond.GetTileLines(CGeomLine3d(CGeomPoint3d(-5, 10, 0), CGeomVector3d(1, 0, 0)), out.a));
        EXPECT_EQ(0, out.a.length());
    }
    {
        // The diagonal finds each corner twice and counts it once.
        Lines out;
        // The line meets two sides at (0, 0) and two at (10, 10). Without merging, these four hits
        // would pair up wrongly; merged, they are two crossings and give one line.
        const CGeomLine3d diagonal(CGeomPoint3d(-5, -5, 0), CGeomVector3d(1, 1, 0));
        EXPECT_EQ(1, region(square(0, 0, 10, 0, true)).GetTileLines(diagonal, out.a));
        ASSERT_EQ(1, out.a.length());
        expectNear(CGeomPoint3d(0, 0, 0), out.a[0]->GetStart());
        expectNear(CGeomPoint3d(10, 10, 0), out.a[0]->GetFinish());
    }
}

TEST(GeomCutset, SegmentClockwiseWithHole)
{
    // At z = 0 and above it: the uncut hole goes to the piece that holds it either way.
    for (double z : {0.0, 5.0}) {
        SCOPED_TRACE(z);
        // The hole spans y = 6 to 8, wholly above the cut at y = 5, so it must arrive complete in
        // one piece and be absent from the other.
        const CGeomCutset r = region(square(0, 0, 10, z, true), {square(4, 6, 2, z, true)});
        AcObjArray<CGeomCutset> pos, other;
        other.append(CGeomCutset());  // emptied first
        // For a line along +X, the first array receives the part with the larger y and the second
        // the rest. A length of 1 in the second also shows that its earlier element is gone.
        ASSERT_EQ(1, r.Segment(CGeomLine3d(CGeomPoint3d(-5, 5, z), CGeomVector3d(1, 0, 0)), pos, other));
        ASSERT_EQ(1, pos.length());
        ASSERT_EQ(1, other.length());
        EXPECT_EQ(1, pos[0].m_cut.isClosed());
        EXPECT_EQ(1, other[0].m_cut.isClosed());
        expectNear(CGeomPoint3d(0, 5, z), pos[0].m_cut.getMinPoint());
        expectNear(CGeomPoint3d(10, 10, z), pos[0].m_cut.getMaxPoint());
        expectNear(CGeomPoint3d(0, 0, z), other[0].m_cut.getMinPoint());
        expectNear(CGeomPoint3d(10, 5, z), other[0].m_cut.getMaxPoint());
        ASSERT_EQ(1, pos[0].m_aHoles.length());
        EXPECT_EQ(0, other[0].m_aHoles.length());
        expectNear(CGeomPoint3d(4, 6, z), pos[0].m_aHoles[0][0]->GetStart());
        // The region itself is not changed.
        EXPECT_EQ(4, r.m_cut.length());
    }
}

TEST(GeomCutset, SegmentWithoutResult)
{
    // In these cases Segment answers 0 and both arrays stay empty, so a caller can tell "not
    // split" from the result alone. The diagonal is refused here although GetTileLines accepts it
    // and returns a line from corner to corner.
    struct Case
    {
        const char* name;
        AcMemArray<CGeomPoint3d> outer;
        CGeomLine3d line;
    } cases[] = {
        // On the positive side the chain ends at the nearer crossing, on the other at the
        // farther one: the partner rule finds none.
        {"counter-clockwise", square(0, 0, 10, 0, false),
         CGeomLine3d(CGeomPoint3d(-5, 5, 0), CGeomVector3d(1, 0, 0))},
        {"miss", square(0, 0, 10, 0, true), CGeomLine3d(CGeomPoint3d(-5, 20, 0), CGeomVector3d(1, 0, 0))},
        {"two corners", square(0, 0, 10, 0, true),
         CGeomLine3d(CGeomPoint3d(-5, -5, 0), CGeomVector3d(1, 1, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcObjArray<CGeomCutset> pos, other;
        EXPECT_EQ(0, region(c.outer).Segment(c.line, pos, other));
        EXPECT_EQ(0, pos.length());
        EXPECT_EQ(0, other.length());
    }
}

TEST(GeomCutset, PointsCopyAndTransform)
{
    const AcMemArray<CGeomPoint3d> outer = square(0, 0, 10, 0, true);
    const AcMemArray<CGeomPoint3d> hole = square(4, 4, 2, 0, false);
    CGeomCutset r = region(outer, {hole});
    AcMemArray<CGeomPoint3d> outBack;
    AcObjArray<AcMemArray<CGeomPoint3d>> holesBack;
    r.ToPoints(outBack, holesBack);
    ASSERT_EQ(4, outBack.length());
    ASSERT_EQ(1, holesBack.length());
    ASSERT_EQ(4, holesBack[0].length());
    // Corner i is compared with corner i, so the round trip has to keep the starting corner and
    // the winding, not merely the set of points.
    for (int i = 0; i < 4; ++i) {
        expectNear(outer[i], outBack[i]);
        expectNear(hole[i], holesBack[0][i]);
    }

    CGeomCutset copy(r);
    const CGeomCutset& self = copy;
    // Self-assignment goes through a reference. An assignment that cleared its target before
    // copying would lose the hole here.
    copy = self;
    ASSERT_EQ(1, copy.m_aHoles.length());
    // Moving the copy by 3 along Z must leave the hole of r at z = 0, which shows that the two
    // regions share no items.
    copy.transformBy(CGeomMatrix3d::translation(CGeomVector3d(0, 0, 3)));
    expectNear(CGeomPoint3d(4, 4, 3), copy.m_aHoles[0][0]->GetStart());
    expectNear(CGeomPoint3d(4, 4, 0), r.m_aHoles[0][0]->GetStart());
    copy.clear();
    EXPECT_EQ(0, copy.m_cut.length());
    EXPECT_EQ(0, copy.m_aHoles.length());
}

TEST(GeomCutset, Record)
{
    const CGeomCutset r =
        region(square(0, 0, 10, 0, true), {square(4, 4, 2, 0, false), square(1, 1, 1, 0, false)});
    CMemoryFiler f;
    ASSERT_TRUE(r.Save(&f));
    EXPECT_EQ(CMemoryFiler::kChar, f.tokenType(0));
    f.rewind();
    // The target starts with a contour and one hole of its own. Ending with two holes, not three,
    // shows that Open replaces the contents and does not add to them.
    CGeomCutset back = region(square(0, 0, 1, 0, true), {square(0, 0, 1, 0, true)});
    ASSERT_TRUE(back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_TRUE(back.m_cut.isEqualTo(r.m_cut, CGeomFunc3d::g_fTolerance));
    ASSERT_EQ(2, back.m_aHoles.length());
    EXPECT_TRUE(back.m_aHoles[1].isEqualTo(r.m_aHoles[1], CGeomFunc3d::g_fTolerance));

    // Every failing call fails the whole read and write.
    expectEveryReadFailure(f, [&](CMemoryFiler& rd) { return back.Open(&rd); });
    expectEveryWriteFailure([&](CMemoryFiler& w) { return r.Save(&w); });

    // A negative hole count reads as no holes.
    CMemoryFiler neg;
    // In order: the region's version, the contour's version and its item count of 0, then the hole
    // count, which is stored as a short.
    neg.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Int(0)).put(FilerTok::Short(-1));
    ASSERT_TRUE(back.Open(&neg));
    EXPECT_EQ(0, back.m_aHoles.length());
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_FALSE(back.Open(&bad));
}
