// The tag leader: defaults, copies, moving, and its records of versions 0 and 1.

#include <gtest/gtest.h>

#include <climits>

#include "GeomAccTagLead.h"
#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"
#include "RecordFailures.h"

namespace {

// Checks the leader of a tag as an object and as a record: default values, copying, moving by a
// matrix, and reading both record versions. The sample leader has switches opposite to the
// defaults and three vertices, so a lost value shows after a copy or a read. Records are compared
// token by token or built by hand, then opened into leaders that already hold other data, which
// shows what Open clears and what it keeps. The last tests cover vertex counts that are negative,
// larger than the record or too large to file.
CGeomAccTagLead sampleLeader()
{
    CGeomAccTagLead l;
    l.m_bLeader = 1;
    l.m_bMLeader = 1;
    l.m_bSpline = 1;
    l.m_bArrow = 0;
    l.m_strStyle = L"Leader \u0416";
    l.m_aVertex.append(CGeomPoint3d(1, 2, 3));
    l.m_aVertex.append(CGeomPoint3d(-4, 5, 0));
    l.m_aVertex.append(CGeomPoint3d(7, -8, 9.5));
    return l;
}

// Compares the vertices with tolerance 0, so a copy or a record must give back identical
// coordinates. The length check is fatal because the loop indexes both arrays by the length of the
// first.
void expectSame(const CGeomAccTagLead& a, const CGeomAccTagLead& b)
{
    EXPECT_EQ(a.m_bLeader, b.m_bLeader);
    EXPECT_EQ(a.m_bMLeader, b.m_bMLeader);
    EXPECT_EQ(a.m_bSpline, b.m_bSpline);
    EXPECT_EQ(a.m_bArrow, b.m_bArrow);
    EXPECT_EQ(a.m_strStyle, b.m_strStyle);
    ASSERT_EQ(a.m_aVertex.length(), b.m_aVertex.length());
    for (int i = 0; i < a.m_aVertex.length(); ++i) expectNear(a.m_aVertex[i], b.m_aVertex[i], 0.0);
}

// A version-0 record: shown, spline, arrowhead, style, the points.
void putOldLeader(CMemoryFiler& f, int shown, int spline, int arrow, int count)
{
    // Version 0 has three switch bytes where version 1 has four, so the spline comes directly
    // after the shown switch.
    f.put(FilerTok::Char(0))
        .put(FilerTok::Char(shown))
        .put(FilerTok::Char(spline))
        .put(FilerTok::Char(arrow));
    f.put(FilerTok::String(L"OLD")).put(FilerTok::Short(count));
    // Point i is (i, 2i, 0), so a count of 2 gives (0, 0, 0) and (1, 2, 0).
    for (int i = 0; i < count; ++i) f.put(FilerTok::Point3d(i, 2 * i, 0));
}

}  // namespace

TEST(GeomAccTagLead, DefaultsCopiesAndMoving)
{
    const CGeomAccTagLead def;
    EXPECT_EQ(0, def.m_bLeader);
    EXPECT_EQ(0, def.m_bMLeader);
    EXPECT_EQ(0, def.m_bSpline);
    EXPECT_EQ(1, def.m_bArrow);
    EXPECT_EQ(L"STANDARD", def.m_strStyle);
    EXPECT_EQ(0, def.m_aVertex.length());

    const CGeomAccTagLead src = sampleLeader();
    CGeomAccTagLead copy(src);
    expectSame(src, copy);
    CGeomAccTagLead target;
    target = src;
    expectSame(src, target);
    // Assigning through a reference to the same object must leave the three vertices intact. An
    // assignment that cleared its own list before copying would end up empty.
    CGeomAccTagLead& alias = target;
    target = alias;
    expectSame(src, target);

    const CGeomMatrix3d move = CGeomMatrix3d::translation(CGeomVector3d(10, -1, 2));
    // Moves the vertices and nothing else: (1, 2, 3) becomes (11, 1, 5). The sums are exact in
    // floating point, so tolerance 0 still holds.
    target.transformBy(move);
    ASSERT_EQ(3, target.m_aVertex.length());
    for (int i = 0; i < 3; ++i)
        expectNear(src.m_aVertex[i] + CGeomVector3d(10, -1, 2), target.m_aVertex[i], 0.0);
    EXPECT_EQ(src.m_bSpline, target.m_bSpline);
    EXPECT_EQ(src.m_strStyle, target.m_strStyle);

    CGeomAccTagLead empty;
    empty.transformBy(move);
    EXPECT_EQ(0, empty.m_aVertex.length());
}

TEST(GeomAccTagLead, RecordOfVersionOne)
{
    const CGeomAccTagLead src = sampleLeader();
    CMemoryFiler f;
    ASSERT_EQ(1, src.Save(&f));
    // Fixes the whole layout: version, four switches with the arrowhead last, style, a short
    // count, then the points. Records already saved depend on this order.
    EXPECT_TRUE(
        f.matches({FilerTok::Char(1), FilerTok::Char(1), FilerTok::Char(1), FilerTok::Char(1),
                   FilerTok::Char(0), FilerTok::String(L"Leader \u0416"), FilerTok::Short(3),
                   FilerTok::Point3d(1, 2, 3), FilerTok::Point3d(-4, 5, 0), FilerTok::Point3d(7, -8, 9.5)}));
    f.rewind();
    CGeomAccTagLead back;
    // This extra vertex must be gone after the read; if Open merely appended, there would be four.
    back.m_aVertex.append(CGeomPoint3d(100, 100, 100));
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    expectSame(src, back);

    expectEveryFilerCallFailure(src);
}

TEST(GeomAccTagLead, RecordOfVersionZero)
{
    // No multi-leader byte: a default leader keeps 0, and the arrowhead byte is taken as read.
    CMemoryFiler f;
    putOldLeader(f, 1, 1, 0, 2);
    CGeomAccTagLead l;
    ASSERT_EQ(1, l.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, l.m_bLeader);
    EXPECT_EQ(0, l.m_bMLeader);
    EXPECT_EQ(1, l.m_bSpline);
    EXPECT_EQ(0, l.m_bArrow);
    EXPECT_EQ(L"OLD", l.m_strStyle);
    ASSERT_EQ(2, l.m_aVertex.length());
    expectNear(CGeomPoint3d(1, 2, 0), l.m_aVertex[1], 0.0);

    // The multi-leader switch keeps its value; the three others are cleared before reading.
    CMemoryFiler g;
    putOldLeader(g, 0, 0, 1, 0);
    // The sample has leader 1, spline 1 and arrowhead 0, the reverse of the record's 0, 0 and 1,
    // so a switch left unread would show.
    CGeomAccTagLead m = sampleLeader();
    ASSERT_EQ(1, m.Open(&g));
    EXPECT_EQ(1, m.m_bMLeader);
    EXPECT_EQ(0, m.m_bLeader);
    EXPECT_EQ(0, m.m_bSpline);
    EXPECT_EQ(1, m.m_bArrow);
    EXPECT_EQ(0, m.m_aVertex.length());

    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomAccTagLead back;
        return back.Open(&r);
    });
}

TEST(GeomAccTagLead, UntrustedCountsAndOtherVersions)
{
    CMemoryFiler neg;
    neg.put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::Char(0)).put(FilerTok::Char(0));
    neg.put(FilerTok::Char(1)).put(FilerTok::String(L"S")).put(FilerTok::Short(-2));
    CGeomAccTagLead l = sampleLeader();
    // A count of -2 means no vertices. The read still succeeds and the three sample vertices are
    // removed.
    ASSERT_EQ(1, l.Open(&neg));
    EXPECT_EQ(0, l.m_aVertex.length());

    // A count above the points present: the points read stay, the read fails.
    CMemoryFiler big;
    big.put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::Char(0)).put(FilerTok::Char(0));
    big.put(FilerTok::Char(1)).put(FilerTok::String(L"S")).put(FilerTok::Short(SHRT_MAX));
    big.put(FilerTok::Point3d(1, 1, 1));
    EXPECT_EQ(0, l.Open(&big));
    EXPECT_EQ(1, l.m_aVertex.length());

    // Unknown versions are refused on either side of the valid range. The sample's vertices are
    // gone even so, so a caller cannot count on the old leader surviving a failed Open.
    for (int version : {2, -1}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(version)).put(FilerTok::Char(1)).put(FilerTok::Char(1)).put(FilerTok::Char(1));
        CGeomAccTagLead m = sampleLeader();
        EXPECT_EQ(0, m.Open(&bad)) << version;
        EXPECT_EQ(0, m.m_aVertex.length());
    }
}

TEST(GeomAccTagLead, SaveRefusesMoreVerticesThanAShortCounts)
{
    CGeomAccTagLead l;
    l.m_aVertex.setLogicalLength(SHRT_MAX + 1);
    for (int i = 0; i < l.m_aVertex.length(); ++i) l.m_aVertex[i] = CGeomPoint3d(i, 0, 0);
    CMemoryFiler f;
    EXPECT_EQ(0, l.Save(&f));
    // The count is checked before the first token is written, so a refused save leaves no partial
    // record. That is also why the same filer can take the next save.
    EXPECT_EQ(0, f.tokenCount());

    l.m_aVertex.setLogicalLength(SHRT_MAX);
    ASSERT_EQ(1, l.Save(&f));
    f.rewind();
    CGeomAccTagLead back;
    ASSERT_EQ(1, back.Open(&f));
    ASSERT_EQ(SHRT_MAX, back.m_aVertex.length());
    // With the largest allowed count the final vertex has index 32766, and its x equals its index,
    // so the end of the list was read correctly.
    EXPECT_EQ(SHRT_MAX - 1.0, back.m_aVertex[SHRT_MAX - 1].x);
}
