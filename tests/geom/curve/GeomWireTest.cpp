/*
 * Checks a wire, a list of lines and arcs that need not join up: turning it into points,
 * splitting, extents, copying, drawing, building ready-made figures and reading or writing
 * records. The wire owns the items given to appendLine, and the tests look at them directly
 * through m_aItems. Many tests reuse one wire for several steps, so later counts also show that
 * the figure builders and OpenDrawType replace what the wire held. The record tests lay out tokens
 * by hand in a CMemoryFiler, where their order is the format under test.
 */
#include "GeomArc.h"
#include "GeomAxis.h"
#include "GeomMatrix3d.h"
#include "GeomWire.h"

#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "RecordingWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Relies on IsArc answering exactly 0 or 1, so that the sum is a count.
int countArcs(const CGeomWire& w)
{
    int n = 0;
    for (int i = 0; i < w.m_aItems.length(); ++i) n += w.m_aItems[i]->IsArc();
    return n;
}

// Writes a line's own record without the kind byte that precedes it in item lists. An arc's record
// contains the same sequence between its leading byte and its middle point, so the version 1 test
// uses this for arcs too.
void putLineRecord(CMemoryFiler& f, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    f.put(FilerTok::Char(0)).put(FilerTok::Point3d(a)).put(FilerTok::Point3d(b));
}

}  // namespace

TEST(GeomWire, ApproximateAndDivide)
{
    CGeomWire w;
    w.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0)));
    w.appendLine(new CGeomLine(CGeomPoint3d(2, 0, 0), CGeomPoint3d(2, 2, 0)));
    AcMemArray<CGeomPoint3d> pts;
    // The joint at (2, 0, 0) is counted once, so two lines give 3 points. The next line starts
    // away from the chain and adds both its ends, giving 5.
    EXPECT_EQ(3, w.Approximate(pts));
    w.appendLine(new CGeomLine(CGeomPoint3d(5, 5, 0), CGeomPoint3d(6, 5, 0)));
    EXPECT_EQ(5, w.Approximate(pts));
    w.appendLine(new CGeomArc(CGeomPoint3d(6, 5, 0), CGeomPoint3d(7, 6, 0), CGeomPoint3d(8, 5, 0)));
    EXPECT_EQ(5 + 12, w.Approximate(pts));  // a half circle of 13 points, its first shared

    CGeomWire two;
    two.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 0, 0)));
    two.appendLine(new CGeomLine(CGeomPoint3d(3, 0, 0), CGeomPoint3d(4, 0, 0)));
    EXPECT_EQ(4, two.Approximate(pts));

    w.Divide(CGeomPoint3d(2, 0, 0));  // a shared end splits nothing
    EXPECT_EQ(4, w.m_aItems.length());
    // The two halves take the place of the split line, in order, and the later items move up by
    // one. Indices held across a call to Divide may therefore be out of date.
    w.Divide(CGeomPoint3d(1, 0, 0));
    ASSERT_EQ(5, w.m_aItems.length());
    expectNear(CGeomPoint3d(0, 0, 0), w.m_aItems[0]->GetStart());
    expectNear(CGeomPoint3d(1, 0, 0), w.m_aItems[0]->GetFinish());
    expectNear(CGeomPoint3d(1, 0, 0), w.m_aItems[1]->GetStart());
    expectNear(CGeomPoint3d(2, 0, 0), w.m_aItems[1]->GetFinish());

    // Every item through the point is split, not only the first.
    CGeomWire cross;
    cross.appendLine(new CGeomLine(CGeomPoint3d(-1, 0, 0), CGeomPoint3d(1, 0, 0)));
    cross.appendLine(new CGeomLine(CGeomPoint3d(0, -1, 0), CGeomPoint3d(0, 1, 0)));
    cross.Divide(CGeomPoint3d(0, 0, 0));
    EXPECT_EQ(4, cross.m_aItems.length());
}

TEST(GeomWire, Extents)
{
    CGeomWire w;
    // The value 9 is a marker: an empty wire answers 0 and must leave the caller's points as they
    // were.
    CGeomPoint3d lo(9, 9, 9), hi(9, 9, 9);
    EXPECT_EQ(0, w.MinMaxBox(lo, hi));
    EXPECT_EQ(0, CGeomWire::MinMaxBox(nullptr, lo, hi));
    expectNear(CGeomPoint3d(9, 9, 9), lo);
    // With no items the extents are inverted, maximum at the low limit and minimum at the high
    // one, so any ordinary point merged into them replaces both.
    expectNear(CGeomPoint3d(-2147483647.0, -2147483647.0, -2147483647.0), w.Maximum());
    expectNear(CGeomPoint3d(2147483647.0, 2147483647.0, 2147483647.0), w.Minimum());
    EXPECT_TRUE(CGeomWire::isEmpty(nullptr));
    EXPECT_TRUE(w.isEmpty());

    // Only end points count, not the bulge of an arc.
    w.appendLine(new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(0, 1, 0), CGeomPoint3d(-1, 0, 0)));
    w.appendLine(new CGeomLine(CGeomPoint3d(0, -3, 2), CGeomPoint3d(0, 0, -1)));
    // The arc passes through (0, 1, 0), yet the largest y is 0, because the ends of the two items
    // have y = 0, 0, -3 and 0.
    EXPECT_EQ(1, w.MinMaxBox(lo, hi));
    expectNear(CGeomPoint3d(-1, -3, -1), lo);
    expectNear(CGeomPoint3d(1, 0, 2), hi);
    expectNear(hi, w.Maximum());
    expectNear(lo, w.Minimum());
}

TEST(GeomWire, CopyReverseTransformAndDraw)
{
    CGeomWire w;
    w.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    w.appendLine(new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 1, 0), CGeomPoint3d(3, 0, 0)));
    CGeomWire copy(w);
    const CGeomWire& self = copy;
    copy = self;
    ASSERT_EQ(2, copy.m_aItems.length());
    EXPECT_NE(copy.m_aItems[0], w.m_aItems[0]);
    // Reversal turns the order of the items as well as each item: the arc, formerly last, is now
    // first and starts at its old finish (3, 0, 0).
    copy.reverse();
    expectNear(CGeomPoint3d(3, 0, 0), copy.m_aItems[0]->GetStart());
    EXPECT_EQ(1, copy.m_aItems[0]->IsArc());
    copy.transformBy(CGeomMatrix3d::translation(CGeomVector3d(0, 0, 1)));
    expectNear(CGeomPoint3d(3, 0, 1), copy.m_aItems[0]->GetStart());

    CRecordingWorld world;
    // Each item is drawn as its own primitive, even where the items join: a line as a polyline of
    // two points, an arc by its start, a point on it and its finish.
    ASSERT_TRUE(w.worldDraw(&world));
    ASSERT_EQ(2u, world.primitives().size());
    const CRecordingWorld::Primitive& line = world.primitives()[0];
    EXPECT_EQ(CRecordingWorld::kPolyline, line.kind);
    ASSERT_EQ(2u, line.points.size());
    expectNear(CGeomPoint3d(1, 0, 0), line.points[1]);
    const CRecordingWorld::Primitive& arc = world.primitives()[1];
    EXPECT_EQ(CRecordingWorld::kArc, arc.kind);
    ASSERT_EQ(3u, arc.points.size());
    expectNear(CGeomPoint3d(2, 1, 0), arc.points[1]);

    CRecordingWorld none;
    // A wire with nothing to draw answers false, so false here does not mean that drawing failed.
    EXPECT_FALSE(CGeomWire().worldDraw(&none));
    EXPECT_TRUE(none.primitives().empty());
}

TEST(GeomWire, Figures)
{
    CGeomWire w;
    // The apex is the first point and the base lies around the end of the axis vector. A step of
    // pi/2 gives 4 side lines and a base circle of 2 arcs. A side is sqrt(5*5 + 2*2) = sqrt(29)
    // long.
    w.createCone(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 5), 2, kTestPi / 2);
    EXPECT_EQ(6, w.m_aItems.length());
    EXPECT_EQ(2, countArcs(w));
    expectNear(CGeomPoint3d(0, 0, 0), w.m_aItems[0]->GetStart());
    EXPECT_NEAR(std::sqrt(29.0), w.m_aItems[0]->GetLength(), 1e-12);
    // A full turn divided by this step is 3: three side lines remain and the base circle is left
    // out.
    w.createCone(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 5), 2, 2 * kTestPi / 3);
    EXPECT_EQ(3, w.m_aItems.length());
    EXPECT_EQ(0, countArcs(w));
    // Input that describes no cone, with a zero radius or a zero axis, empties the wire and does
    // not keep the previous figure.
    w.createCone(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 5), 0, kTestPi / 2);
    EXPECT_TRUE(w.isEmpty());
    w.createCone(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 0), 2, kTestPi / 2);
    EXPECT_TRUE(w.isEmpty());

    // Two circles of 2 arcs each and 4 side lines make 8 items.
    w.createCylinder(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 5), 2, kTestPi / 2);
    EXPECT_EQ(8, w.m_aItems.length());
    EXPECT_EQ(4, countArcs(w));
    w.createCylinder(CGeomPoint3d(0, 0, 0), CGeomVector3d(0, 0, 5), 2, 1e-7);
    EXPECT_TRUE(w.isEmpty());

    // A grid of step 1 and size 5: n = 2, five lines each way at -2 .. 2.
    w.createPlane(CGeomAxis(), 1, 5);
    ASSERT_EQ(10, w.m_aItems.length());
    CGeomPoint3d lo, hi;
    w.MinMaxBox(lo, hi);
    expectNear(CGeomPoint3d(-2, -2, 0), lo);
    expectNear(CGeomPoint3d(2, 2, 0), hi);
    int nAlongY = 0;
    // The lines run from -2 to 2 and are 4 long, not 5: the size is cut down to whole steps on
    // both sides of the centre.
    for (int i = 0; i < 10; ++i) {
        const CGeomVector3d d = w.m_aItems[i]->GetDirection();
        EXPECT_NEAR(4, w.m_aItems[i]->GetLength(), 1e-12);
        if (std::fabs(d.y) > 0.5) ++nAlongY;
    }
    EXPECT_EQ(5, nAlongY);
    // Half the size is 2.5, less than one step of 3, so no grid line fits and the wire is left
    // empty.
    w.createPlane(CGeomAxis(), 3, 5);
    EXPECT_TRUE(w.isEmpty());

    // Step pi/4: N = 8, two latitude circles of two arcs and eight meridians.
    w.createSphere(CGeomPoint3d(1, 1, 1), CGeomVector3d(0, 0, 2), kTestPi / 4);
    ASSERT_EQ(12, w.m_aItems.length());
    EXPECT_EQ(12, countArcs(w));
    for (int i = 0; i < 12; ++i) {
        // The cast is valid only because the counts above show that all twelve items are arcs. The
        // radius is the length of the axis vector, here 2.
        const CGeomArc* a = static_cast<const CGeomArc*>(w.m_aItems[i]);
        EXPECT_NEAR(2, a->GetStart().distanceTo(CGeomPoint3d(1, 1, 1)), 1e-12) << i;
        EXPECT_NEAR(2, a->GetPoint().distanceTo(CGeomPoint3d(1, 1, 1)), 1e-12) << i;
    }
    // Items 0 to 3 are the latitude arcs, so item 4 is the first meridian. It runs from pole to
    // pole, (1, 1, 1) plus and minus (0, 0, 2).
    expectNear(CGeomPoint3d(1, 1, 3), w.m_aItems[4]->GetStart(), 1e-12);
    expectNear(CGeomPoint3d(1, 1, -1), w.m_aItems[4]->GetFinish(), 1e-12);

    // The arrow: a cone of six lines and two arcs at the tip, then the shaft.
    w.createArrow(CGeomPoint3d(0, 0, 0), CGeomVector3d(10, 0, 0), 1);
    // The cone's sides start at the arrow tip and reach back by the head size: from x = 10 to x =
    // 9. The shaft comes last, at index 8, and also ends at the tip.
    ASSERT_EQ(9, w.m_aItems.length());
    EXPECT_EQ(2, countArcs(w));
    expectNear(CGeomPoint3d(10, 0, 0), w.m_aItems[0]->GetStart());
    EXPECT_NEAR(9, w.m_aItems[0]->GetFinish().x, 1e-12);
    expectNear(CGeomPoint3d(10, 0, 0), w.m_aItems[8]->GetFinish());
    w.createArrow(CGeomPoint3d(0, 0, 0), CGeomVector3d(10, 0, 0), 0);
    EXPECT_TRUE(w.isEmpty());
}

TEST(GeomWire, Record)
{
    CGeomWire w;
    w.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)));
    w.appendLine(new CGeomArc(CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 1, 0), CGeomPoint3d(3, 0, 0)));
    CMemoryFiler f;
    ASSERT_TRUE(w.Save(&f));
    // Token 0 is the version and token 1 the count, a short. The line takes tokens 2 to 5 (kind,
    // version, two points), so token 6 is the kind byte of the arc.
    EXPECT_TRUE(f.token(1).sameAs(FilerTok::Short(2)));
    EXPECT_TRUE(f.token(6).sameAs(FilerTok::Char(1)));
    f.rewind();
    CGeomWire back;
    ASSERT_TRUE(back.Open(&f));
    ASSERT_EQ(2, back.m_aItems.length());
    EXPECT_EQ(1, back.m_aItems[1]->IsEqualTo(w.m_aItems[1], 0));

    // A failed item is deleted; the ones before it stay.
    f.rewind();
    // The read breaks off inside the arc, the second item, so only the line is left.
    // CGeomCut::Open differs here: it keeps the item that failed.
    f.failAt(f.tokenCount());
    EXPECT_FALSE(back.Open(&f));
    EXPECT_EQ(1, back.m_aItems.length());
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_FALSE(back.Open(&bad));
}

TEST(GeomWire, FilesAtMost32767Items)
{
    CGeomWire w;
    for (int i = 0; i < 40000; ++i) w.appendLine(new CGeomLine(CGeomPoint3d(i, 0, 0), CGeomPoint3d(i, 1, 0)));
    CMemoryFiler f;
    // The count is stored as a short, so Save writes the first 32767 items and still answers true;
    // the other 7233 are dropped. Each line takes 4 tokens after the two header tokens. Count and
    // items must be limited together, or the reader would lose its place in the record.
    ASSERT_TRUE(w.Save(&f));
    EXPECT_TRUE(f.token(1).sameAs(FilerTok::Short(32767)));
    EXPECT_EQ(2 + 32767 * 4, f.tokenCount());
    f.rewind();
    CGeomWire back;
    ASSERT_TRUE(back.Open(&f));
    ASSERT_EQ(32767, back.m_aItems.length());
    expectNear(CGeomPoint3d(32766, 0, 0), back.m_aItems[32766]->GetStart());
}

TEST(GeomWire, DrawTypeRecords)
{
    // The wire and the array both start with contents of their own, which the read has to replace.
    CGeomWire w;
    w.appendLine(new CGeomLine());
    AcMemArray<CGeomPoint3d> pts;
    pts.append(CGeomPoint3d(9, 9, 9));

    // Version 0: a polyline, then the points.
    CMemoryFiler v0;
    // The Int is the number of polyline vertices, not of lines: 3 vertices give 2 lines. This
    // version stores no draw type, so the answer is 0.
    v0.put(FilerTok::Char(0)).put(FilerTok::Double(1.5)).put(FilerTok::Int(3));
    v0.put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Point3d(1, 0, 0)).put(FilerTok::Point3d(1, 1, 0));
    v0.put(FilerTok::Int(1)).put(FilerTok::Point3d(5, 5, 5));
    EXPECT_EQ(0, w.OpenDrawType(&v0, pts));
    EXPECT_TRUE(v0.atEnd());
    ASSERT_EQ(2, w.m_aItems.length());
    expectNear(CGeomPoint3d(1, 0, 0), w.m_aItems[1]->GetStart());
    ASSERT_EQ(1, pts.length());
    expectNear(CGeomPoint3d(5, 5, 5), pts[0]);

    // Version 1: lines, then arcs, then points.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1)).put(FilerTok::Double(0)).put(FilerTok::Int(1));
    putLineRecord(v1, CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0));
    // Lines and arcs have separate counts here, so no kind bytes are needed. The Char(1) opens the
    // arc's own record, and its middle point follows the two ends.
    v1.put(FilerTok::Int(1)).put(FilerTok::Char(1));
    putLineRecord(v1, CGeomPoint3d(1, 0, 0), CGeomPoint3d(3, 0, 0));
    v1.put(FilerTok::Point3d(2, 1, 0)).put(FilerTok::Int(0));
    EXPECT_EQ(0, w.OpenDrawType(&v1, pts));
    EXPECT_TRUE(v1.atEnd());
    ASSERT_EQ(2, w.m_aItems.length());
    EXPECT_EQ(1, w.m_aItems[1]->IsArc());
    EXPECT_EQ(0, pts.length());

    // Versions 2 and 3: items with their kind bytes; only version 3 holds a draw type.
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        CMemoryFiler f;
        f.put(FilerTok::Char(version));
        if (version == 3)
            f.put(FilerTok::Char(5));
        else
            f.put(FilerTok::Double(0));
        f.put(FilerTok::Int(1)).put(FilerTok::Char(0));
        putLineRecord(f, CGeomPoint3d(0, 0, 0), CGeomPoint3d(0, 2, 0));
        f.put(FilerTok::Int(2)).put(FilerTok::Point3d(1, 1, 1)).put(FilerTok::Point3d(2, 2, 2));
        // For version 2 this form answers 0 on success, the same as for a failed read. Callers
        // that need to know the difference must use the form with three arguments.
        EXPECT_EQ(version == 3 ? 5 : 0, w.OpenDrawType(&f, pts));
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(1, w.m_aItems.length());
        EXPECT_EQ(2, pts.length());

        // The status form tells success from a failed read, whatever the draw type.
        char cDrawType = 9;
        f.rewind();
        EXPECT_EQ(1, w.OpenDrawType(&f, pts, cDrawType));
        EXPECT_EQ(version == 3 ? 5 : 0, cDrawType);

        // Any failing call answers 0, also after the draw type was read.
        expectEveryReadFailure(f, [&](CMemoryFiler& r) { return w.OpenDrawType(&r, pts); });
        expectEveryReadFailure(f, [&](CMemoryFiler& r) { return w.OpenDrawType(&r, pts, cDrawType); });
    }

    CMemoryFiler bad;
    // Version 4 is not known to the reader: it answers 0 and leaves the wire empty.
    bad.put(FilerTok::Char(4));
    EXPECT_EQ(0, w.OpenDrawType(&bad, pts));
    EXPECT_TRUE(w.isEmpty());

    // Counts far beyond the record size nothing ahead: the read stops where the record ends.
    CMemoryFiler huge;
    huge.put(FilerTok::Char(0))
        .put(FilerTok::Double(0))
        .put(FilerTok::Int(2000000000))
        .put(FilerTok::Point3d(0, 0, 0));
    huge.put(FilerTok::Point3d(1, 0, 0));
    // Of the two billion vertices announced, two are present; the one line between them stays in
    // the wire although the read failed.
    EXPECT_EQ(0, w.OpenDrawType(&huge, pts));
    EXPECT_EQ(1, w.m_aItems.length());
    CMemoryFiler hugePoints;
    // The negative vertex count reads as no polyline and the read goes on to the point count. The
    // single point present is kept when the record ends.
    hugePoints.put(FilerTok::Char(0))
        .put(FilerTok::Double(0))
        .put(FilerTok::Int(-5))
        .put(FilerTok::Int(1000000000));
    hugePoints.put(FilerTok::Point3d(7, 7, 7));
    EXPECT_EQ(0, w.OpenDrawType(&hugePoints, pts));
    EXPECT_EQ(0, w.m_aItems.length());
    EXPECT_EQ(1, pts.length());
}
