// View line sets and view texts: the cleaning of line pieces on a plane, the records and copies.

#include <gtest/gtest.h>

#include <vector>

#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"
#include "GeomViewSet.h"
#include "GeomViewText.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Checks how a set of line pairs merges collinear pieces that meet or overlap in projection, and
// how line sets and text sets are moved for a viewport, copied and passed through a filer. Line
// tests build their input with setOf, which adds a known display record, and compare results
// through expectLines. Record tests save into a memory filer, check its tokens or rewind it, then
// open it into an object that already holds other values, so leftovers would show. Save, Open and
// the combining and viewport calls are expected to return 1 on success, and Save and Open 0 on
// refusal.
typedef AcTwoObject<CGeomPoint3d> Pair;

Pair P(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Pair(CGeomPoint3d(x1, y1, z1), CGeomPoint3d(x2, y2, z2));
}

// The record's values are ones later tests look for: type 3, visible 1, colour 7 and line type
// "Dashed".
CGeomViewSet setOf(std::initializer_list<Pair> pairs)
{
    CGeomViewSet set(CGeomLayerParam(3, 1, 7, static_cast<VrexDb::LineWeight>(25), L"Dashed", 2.0));
    for (const Pair& p : pairs) set.m_aLines.append(p);
    return set;
}

// Order and direction both count: a piece running from its end to its start fails. The length
// assertion leaves only this helper, so it protects the indexing below while the calling test
// carries on.
void expectLines(const CGeomViewSet& set, std::initializer_list<Pair> expected)
{
    ASSERT_EQ(static_cast<int>(expected.size()), set.m_aLines.length());
    int i = 0;
    for (const Pair& p : expected) {
        SCOPED_TRACE(i);
        expectNear(p.first, set.m_aLines[i].first);
        expectNear(p.second, set.m_aLines[i].second);
        ++i;
    }
}

CGeomText textAt(double x, double y, double z, const wchar_t* psz)
{
    CGeomText text(CGeomAxis(CGeomPoint3d(x, y, z)));
    text.m_strText = psz;
    return text;
}

}  // namespace

TEST(GeomViewSet, CombineLinesOnXYPlane)
{
    struct Case
    {
        const char* name;
        std::vector<Pair> in;
        std::vector<Pair> out;
    };
    // The expected pairs fix direction as well as extent: pieces 0 to 1 and 0 to -1 come out as -1
    // to 1, not 1 to -1. The perpendicular pair shares a point and the parallel pair shares a
    // direction, yet both stay as two pieces, so neither condition is enough by itself.
    const Case cases[] = {
        {"reversed duplicate", {P(0, 0, 0, 1, 0, 0), P(1, 0, 0, 0, 0, 0)}, {P(0, 0, 0, 1, 0, 0)}},
        {"continuation joined", {P(0, 0, 0, 1, 0, 0), P(1, 0, 0, 2, 0, 0)}, {P(0, 0, 0, 2, 0, 0)}},
        {"shorter overlap dropped", {P(0, 0, 0, 2, 0, 0), P(0, 0, 0, 1, 0, 0)}, {P(0, 0, 0, 2, 0, 0)}},
        {"longer later piece kept", {P(0, 0, 0, 1, 0, 0), P(0, 0, 0, 3, 0, 0)}, {P(0, 0, 0, 3, 0, 0)}},
        // Joined in projection; the stored coordinates stay.
        {"projected join", {P(0, 0, 5, 1, 0, 5), P(1, 0, 0, 2, 0, 0)}, {P(0, 0, 5, 2, 0, 0)}},
        {"opposite from a common start", {P(0, 0, 0, 1, 0, 0), P(0, 0, 0, -1, 0, 0)}, {P(-1, 0, 0, 1, 0, 0)}},
        {"opposite to a common end", {P(0, 0, 0, 1, 0, 0), P(2, 0, 0, 1, 0, 0)}, {P(0, 0, 0, 2, 0, 0)}},
        {"same way, k before j", {P(1, 0, 0, 2, 0, 0), P(0, 0, 0, 1, 0, 0)}, {P(0, 0, 0, 2, 0, 0)}},
        {"perpendicular pair",
         {P(0, 0, 0, 1, 0, 0), P(1, 0, 0, 1, 1, 0)},
         {P(0, 0, 0, 1, 0, 0), P(1, 0, 0, 1, 1, 0)}},
        {"parallel apart",
         {P(0, 0, 0, 1, 0, 0), P(0, 1, 0, 1, 1, 0)},
         {P(0, 0, 0, 1, 0, 0), P(0, 1, 0, 1, 1, 0)}},
        // A piece that grew is itself joined when its own index comes up.
        {"chain of three",
         {P(0, 0, 0, 1, 0, 0), P(1, 0, 0, 2, 0, 0), P(2, 0, 0, 3, 0, 0)},
         {P(0, 0, 0, 3, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeomViewSet set;
        for (const Pair& p : c.in) set.m_aLines.append(p);
        // The result is 1 even for the cases where nothing is joined, so it doesn't tell whether
        // the set changed.
        EXPECT_EQ(1, set.CombineLinesOnPlane(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis));
        ASSERT_EQ(static_cast<int>(c.out.size()), set.m_aLines.length());
        for (size_t i = 0; i < c.out.size(); ++i) {
            expectNear(c.out[i].first, set.m_aLines[static_cast<int>(i)].first);
            expectNear(c.out[i].second, set.m_aLines[static_cast<int>(i)].second);
        }
    }
}

TEST(GeomViewSet, CombineOnATiltedPlaneUsesThatProjection)
{
    // Seen along X the two pieces lie on one line of the YZ plane and continue each other.
    CGeomViewSet set = setOf({P(4, 0, 0, 9, 1, 0), P(-3, 1, 0, 0, 2, 0)});
    set.CombineLinesOnPlane(CGeomPoint3d(7, 0, 0), CGeomVector3d::kXAxis);
    // In projection the pieces cover y 0 to 1 and 1 to 2. The outer ends keep their own x, 4 and
    // 0, rather than moving to the plane at x = 7, and the gap between x = 9 and x = -3 at the
    // joint is ignored.
    expectLines(set, {P(4, 0, 0, 0, 2, 0)});
}

TEST(GeomViewSet, CreateViewportLinesCombinesOnTheViewPlaneThenMoves)
{
    CGeomMatrix3d move;
    move.setToTranslation(CGeomVector3d(10, 0, 0));
    CGeomViewSet set;
    const CGeomPointPairs pairs = setOf({P(0, 0, 3, 1, 0, 3), P(1, 0, -2, 2, 0, -2)}).m_aLines;
    EXPECT_EQ(1, set.CreateViewportLines(move, pairs));
    expectLines(set, {P(10, 0, 3, 12, 0, -2)});
    // Its own lines given as the pairs.
    EXPECT_EQ(1, set.CreateViewportLines(move, set.m_aLines));
    // The shift adds to the earlier one, 10 + 10 = 20. Emptying the set before reading the pairs
    // would lose the input here, since both are the same array.
    expectLines(set, {P(20, 0, 3, 22, 0, -2)});
}

TEST(GeomViewSet, CopiesAndRecordAssignment)
{
    CGeomViewSet set = setOf({P(0, 0, 0, 1, 0, 0)});
    CGeomViewSet copy(set);
    EXPECT_EQ(copy.m_nColor, 7);
    expectLines(copy, {P(0, 0, 0, 1, 0, 0)});

    // A bare record changes the display and keeps the lines.
    copy = CGeomLayerParam(9, 0, 2, VrexDb::kLnWtByLayer, L"", 1.0);
    EXPECT_EQ(copy.m_nType, 9);
    EXPECT_EQ(copy.m_nColor, 2);
    EXPECT_EQ(copy.m_bVisible, 0);
    expectLines(copy, {P(0, 0, 0, 1, 0, 0)});

    // Self-assignment: an operator that cleared its lines before copying would leave none.
    copy = *&copy;
    expectLines(copy, {P(0, 0, 0, 1, 0, 0)});
    copy = set;
    // Assigning a whole set brings its display record too, so the type goes from 9 back to 3.
    EXPECT_EQ(copy.m_nType, 3);
}

TEST(GeomViewSet, RecordRoundTripAndLayout)
{
    const CGeomViewSet set = setOf({P(0, 0, 0, 1, 2, 3), P(4, 5, 6, 7, 8, 9)});
    CMemoryFiler f;
    ASSERT_EQ(1, set.Save(&f));
    CMemoryFiler expected;
    expected.put(FilerTok::Char(0));
    // The qualified call writes just the base record, so the expected stream takes that part from
    // the same code and pins only what the set puts around it.
    ASSERT_TRUE(set.CGeomLayerParam::Save(&expected));
    // The count is of pairs, not points: 2 is followed by four points.
    expected.put(FilerTok::Short(2))
        .put(FilerTok::Point3d(0, 0, 0))
        .put(FilerTok::Point3d(1, 2, 3))
        .put(FilerTok::Point3d(4, 5, 6))
        .put(FilerTok::Point3d(7, 8, 9));
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    // Three old pairs against two stored ones: an Open that appended, or overwrote without
    // shortening, would end with the wrong length.
    CGeomViewSet back = setOf({P(1, 1, 1, 2, 2, 2), P(1, 1, 1, 2, 2, 2), P(1, 1, 1, 2, 2, 2)});
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(back.m_nType, 3);
    EXPECT_STREQ(back.m_strLineType, L"Dashed");
    expectLines(back, {P(0, 0, 0, 1, 2, 3), P(4, 5, 6, 7, 8, 9)});

    expectEveryFilerCallFailure(set);
}

TEST(GeomViewSet, OpenOfEmptyNegativeAndUnknownRecords)
{
    CGeomLayerParam record;
    // A negative count is accepted as an empty list, and the old pair must go in both cases.
    for (int nCount : {0, -4}) {
        SCOPED_TRACE(nCount);
        CMemoryFiler f;
        f.put(FilerTok::Char(0));
        ASSERT_TRUE(record.Save(&f));
        f.put(FilerTok::Short(nCount));
        CGeomViewSet set = setOf({P(0, 0, 0, 1, 0, 0)});
        EXPECT_EQ(1, set.Open(&f));
        EXPECT_TRUE(set.m_aLines.isEmpty());
        EXPECT_TRUE(f.atEnd());
    }
    CMemoryFiler f;
    f.put(FilerTok::Char(1));
    CGeomViewSet set = setOf({P(0, 0, 0, 1, 0, 0)});
    EXPECT_EQ(0, set.Open(&f));
    EXPECT_TRUE(set.m_aLines.isEmpty());

    // A count far beyond the pairs that follow reads what is there and fails.
    CMemoryFiler g;
    g.put(FilerTok::Char(0));
    ASSERT_TRUE(record.Save(&g));
    g.put(FilerTok::Short(30000)).put(FilerTok::Point3d(1, 2, 3)).put(FilerTok::Point3d(4, 5, 6));
    EXPECT_EQ(0, set.Open(&g));
    // Failure doesn't roll back: the one complete pair read before the data ran out stays in the
    // set.
    expectLines(set, {P(1, 2, 3, 4, 5, 6)});
}

TEST(GeomViewSet, SaveRefusesMorePairsThanAShortCounts)
{
    CGeomViewSet set;
    // 32767 is the largest signed 16-bit count; the pair appended below makes 32768, which would
    // wrap to a negative number.
    set.m_aLines.setLogicalLength(32767);
    CMemoryFiler f;
    EXPECT_EQ(1, set.Save(&f));
    set.m_aLines.append(P(0, 0, 0, 1, 0, 0));
    CMemoryFiler g;
    EXPECT_EQ(0, set.Save(&g));
    // The length is checked before the version byte is written, so a refused save leaves no
    // partial record.
    EXPECT_EQ(0, g.tokenCount());
}

TEST(GeomViewText, RecordKeepsTheLowByteOfTheKind)
{
    CGeomViewText texts;
    texts.m_nKind = 300;
    texts.m_nColor = 1234;
    texts.m_aTexts.append(textAt(1, 2, 3, L"A"));
    texts.m_aTexts.append(textAt(4, 5, 6, L"B"));
    CMemoryFiler f;
    ASSERT_EQ(1, texts.Save(&f));
    ASSERT_GE(f.tokenCount(), 4);
    EXPECT_TRUE(f.token(0).sameAs(FilerTok::Char(0)));
    // 300 = 256 + 44, so only 44 is stored, while the colour 1234 keeps its full value as an int.
    EXPECT_TRUE(f.token(1).sameAs(FilerTok::Char(44)));
    EXPECT_TRUE(f.token(2).sameAs(FilerTok::Int(1234)));
    EXPECT_TRUE(f.token(3).sameAs(FilerTok::Short(2)));

    f.rewind();
    CGeomViewText back;
    back.m_nKind = -1;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(back.m_nKind, 44);
    EXPECT_EQ(back.m_nColor, 1234);
    ASSERT_EQ(back.m_aTexts.length(), 2);
    EXPECT_STREQ(back.m_aTexts[1].m_strText, L"B");
    expectNear(CGeomPoint3d(4, 5, 6), back.m_aTexts[1].m_ptOrigin);

    // A kind of 200 is read zero-extended.
    texts.m_nKind = 200;
    CMemoryFiler g;
    ASSERT_EQ(1, texts.Save(&g));
    g.rewind();
    ASSERT_EQ(1, back.Open(&g));
    // Read as a signed char, the same byte would give 200 - 256 = -56.
    EXPECT_EQ(back.m_nKind, 200);

    expectEveryFilerCallFailure(texts);
}

TEST(GeomViewText, OpenOfAnUnknownVersionClearsAndFails)
{
    CGeomViewText texts;
    texts.m_nKind = 5;
    texts.m_aTexts.append(textAt(0, 0, 0, L"A"));
    CMemoryFiler f;
    f.put(FilerTok::Char(1));
    EXPECT_EQ(0, texts.Open(&f));
    // The kind is reset along with the texts even though the open fails.
    EXPECT_EQ(texts.m_nKind, 0);
    EXPECT_TRUE(texts.m_aTexts.isEmpty());

    CMemoryFiler g;
    g.put(FilerTok::Char(0)).put(FilerTok::Char(3)).put(FilerTok::Int(256)).put(FilerTok::Short(-1));
    EXPECT_EQ(1, texts.Open(&g));
    EXPECT_TRUE(texts.m_aTexts.isEmpty());
}

TEST(GeomViewText, SaveRefusesMoreTextsThanAShortCounts)
{
    CGeomViewText texts;
    texts.m_aTexts.setLogicalLength(32768);
    CMemoryFiler f;
    EXPECT_EQ(0, texts.Save(&f));
    EXPECT_EQ(0, f.tokenCount());
}

TEST(GeomViewText, CopiesAndViewportTexts)
{
    CGeomViewText texts;
    texts.m_nKind = 12;
    texts.m_nColor = 3;
    AcObjArray<CGeomText> given;
    given.append(textAt(1, 0, 0, L"A"));
    CGeomMatrix3d move;
    move.setToTranslation(CGeomVector3d(0, 0, 4));
    EXPECT_EQ(1, texts.CreateViewportTexts(move, given));
    expectNear(CGeomPoint3d(1, 0, 4), texts.m_aTexts[0].m_ptOrigin);
    // The texts are moved as copies; the caller's array keeps z = 0.
    expectNear(CGeomPoint3d(1, 0, 0), given[0].m_ptOrigin);

    CGeomViewText copy(texts);
    copy = *&copy;
    // Kind and colour were set before CreateViewportTexts, so these checks also show that it
    // leaves them alone.
    EXPECT_EQ(copy.m_nKind, 12);
    EXPECT_EQ(copy.m_nColor, 3);
    ASSERT_EQ(copy.m_aTexts.length(), 1);
    EXPECT_STREQ(copy.m_aTexts[0].m_strText, L"A");
}
