// Tag frames: the sixteen outlines, the outer size of a shape, drawing in passes, and the records
// of the frame and its named records.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "GeomAccTagFrame.h"
#include "GeomArc.h"
#include "GeomCut.h"
#include "GeomLayerInfo.h"
#include "GeomMatrix3d.h"
#include "GeomTestUtil.h"
#include "GeomVarSelect.h"
#include "RecordFailures.h"
#include "RecordingWorld.h"

namespace {

// Tolerance for points and sizes that the tests work out themselves with square roots, where an
// exact match cannot be expected.
const double kEps = 1e-9;

// Answers the protected current record of a frame.
class FrameProbe : public CGeomAccTagFrame
{
public:
    using CGeomAccTagFrame::CurrentRecord;
};

// "L" for a segment, "A" for an arc, one letter per item.
std::string kinds(const CGeomCut& cut)
{
    std::string s;
    for (int i = 0; i < cut.length(); ++i) s += cut[i]->IsArc() ? 'A' : 'L';
    return s;
}

// The box hangs down from the origin, from (0, 0) to (w, -h), although h is given as a positive
// number. A refused name is reported but not fatal, and the cut comes back as it is, so callers
// check the length before they index into it.
CGeomCut outline(const CGeomAccTagFrame& frame, const wchar_t* name, double w, double h, int pass = 0,
                 const CGeomMatrix3d& mat = CGeomMatrix3d::kIdentity)
{
    CGeomCut cut;
    EXPECT_TRUE(frame.createFrame(cut, name, tagDOUBLE2{w, h}, mat, pass)) << name;
    return cut;
}

// A point of an item: 's' start, 'm' the point on an arc, 'f' finish.
struct KeyPoint
{
    int item;
    char which;
    double x;
    double y;
};

// The cast to an arc is unchecked, and any letter other than 's' and 'f' ends up there, so 'm' may
// be used just for items that are arcs.
CGeomPoint3d pointOf(const CGeomLine* p, char which)
{
    if (which == 's') return p->GetStart();
    if (which == 'f') return p->GetFinish();
    return static_cast<const CGeomArc*>(p)->GetPoint();
}

// The points are a selection, not the full outline; the kinds string is what fixes the number and
// order of the items.
struct ShapeCase
{
    const wchar_t* name;
    const char* kinds;
    std::vector<KeyPoint> points;
};

// The two displays get different colours and the outer one is made visible against its default, so
// a mix-up of the two shows. The selection value 200 is above 127 on purpose of the range: it must
// survive being filed as one byte.
CGeomAccTagFrameRec sampleRecord(const wchar_t* shape)
{
    CGeomAccTagFrameRec r;
    r.m_strName = L"Main";
    r.m_strShape = shape;
    r.m_fWidth = 12.5;
    r.m_fHeight = 3.25;
    r.m_pSelect->m_nValue = 200;
    r.m_pLayerOuter->m_bVisible = 1;
    r.m_pLayerOuter->m_nColor = 5;
    r.m_pLayerOuter->m_strLineType = L"DASHED";
    r.m_pLayerInner->m_nColor = 3;
    r.m_pLayerInner->m_fLineTypeScale = 2.0;
    return r;
}

// Compares what the pointers lead to, not the pointers, so it holds for a deep copy. The loop
// takes the inner display first and then the outer one.
void expectSameRecord(const CGeomAccTagFrameRec& a, const CGeomAccTagFrameRec& b)
{
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strShape, b.m_strShape);
    EXPECT_EQ(a.m_fWidth, b.m_fWidth);
    EXPECT_EQ(a.m_fHeight, b.m_fHeight);
    EXPECT_EQ(a.m_pSelect->m_nValue, b.m_pSelect->m_nValue);
    for (int k = 0; k < 2; ++k) {
        const CGeomLayerInfo& la = k ? *a.m_pLayerOuter : *a.m_pLayerInner;
        const CGeomLayerInfo& lb = k ? *b.m_pLayerOuter : *b.m_pLayerInner;
        EXPECT_EQ(la.m_bVisible, lb.m_bVisible);
        EXPECT_EQ(la.m_nColor, lb.m_nColor);
        EXPECT_EQ(la.m_strLineType, lb.m_strLineType);
        EXPECT_EQ(la.m_fLineTypeScale, lb.m_fLineTypeScale);
    }
}

// The current index 1 picks the second record, which is renamed so that the two records can be
// told apart.
CGeomAccTagFrame sampleFrame()
{
    CGeomAccTagFrame f;
    f.m_fWidth = 6;
    f.m_fHeight = 2;
    f.m_nCurrent = 1;
    f.m_aRecords.append(sampleRecord(L"Circle"));
    f.m_aRecords.append(sampleRecord(L"Hexagon"));
    f.m_aRecords[1].m_strName = L"Second";
    return f;
}

// The tokens of a display record (its version 0).
void putLayer(CMemoryFiler& f, int visible, int color)
{
    f.put(FilerTok::Char(0)).put(FilerTok::Char(visible)).put(FilerTok::Int(color)).put(FilerTok::Int(-1));
    f.put(FilerTok::String(L"")).put(FilerTok::Double(1.0));
}

// An empty selection record.
void putSelect(CMemoryFiler& f)
{
    f.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Short(0));
}

}  // namespace

// One box of 4 x 2: (0, 0) to (4, -2), centre (2, -1), diagonal sqrt(20).
TEST(GeomAccTagFrame, SixteenOutlinesOfOneBox)
{
    // The circle goes through the corners of the box: the diagonal is sqrt(16 + 4) = 4.472, so the
    // radius is 2.236. It also serves the semicircle and the inner outline of the double circle.
    const double s5 = std::sqrt(5.0);       // half the diagonal
    // Distance from the centre to a corner of the diamond or hexagon, 3.162. A diamond of that
    // size has its sides 3.162 / sqrt(2) = 2.236 from the centre, so it just encloses the circle.
    const double r = std::sqrt(10.0);       // diagonal * sqrt(2) / 2
    const double t60 = std::sqrt(3.0);      // tan 60
    const double u = 1.0 / std::sqrt(3.0);  // tan 30 * H / 2
    // Offset in x and y of a point on the circle at 45 degrees, 1.581, where the middle point of a
    // quarter arc lies.
    const double k45 = s5 * std::sqrt(0.5);
    // The top arc is centred at (2, -4), 4 below the top side. Its radius to the corner (0, 0) is
    // sqrt(4 + 16) = 4.472, so it rises 0.472 above the box.
    const double bubbleTop = std::sqrt(20.0) - 4.0;   // m - a with a = 4
    // The left arc is centred at (0.5, -1) with radius sqrt(0.25 + 1) = 1.118, so it bulges 0.618
    // to the left of the box.
    const double bubbleSide = std::sqrt(1.25) - 0.5;  // n - b with b = 0.5
    // The side is 6.725: the full width 2r plus 0.2 of space at both ends. Centred on (2, -1), it
    // puts the top left corner at (2 - q / 2, -1 + q / 2), which is (-1.362, 2.362).
    const double q = 2.0 * r + 0.4;                   // the square around a diamond or hexagon
    // Item order and direction are part of what is checked, and an outline need not run head to
    // tail: in the flat oval item 1 finishes at (0, 0), but item 2 starts at (4, 0) and runs back
    // to (0, 0). The double shapes list the inner outline first. Their second outline is wider by
    // a margin that depends on the shape: the circle's radius grows by the factor 1.1, the flat
    // oval by 0.2 on every side, and the rectangle around the oval stands 0.3 off it.
    const std::vector<ShapeCase> cases = {
        {L"Rectangular",
         "LLLL",
         {{0, 's', 0, 0}, {0, 'f', 0, -2}, {1, 'f', 4, -2}, {2, 'f', 4, 0}, {3, 'f', 0, 0}}},
        {L"Circle",
         "AAAA",
         {{0, 's', 2 - s5, -1},
          {0, 'm', 2 - k45, -1 + k45},
          {0, 'f', 2, -1 + s5},
          {1, 's', 2, -1 + s5},
          {1, 'f', 2 + s5, -1},
          {2, 'f', 2, -1 - s5},
          {3, 'f', 2 - s5, -1}}},
        {L"Bubble",
         "AAAA",
         {{0, 's', 0, 0},
          {0, 'm', 2, bubbleTop},
          {0, 'f', 4, 0},
          {1, 's', 0, -2},
          {1, 'm', -bubbleSide, -1},
          {2, 'm', 2, -2 - bubbleTop},
          {3, 's', 4, 0},
          {3, 'm', 4 + bubbleSide, -1}}},
        {L"Hexagon",
         "LLLLLL",
         {{0, 's', 2 - r / 2, -1 + r * t60 / 2},
          {1, 's', 2 - r, -1},
          {2, 's', 2 - r / 2, -1 - r * t60 / 2},
          {4, 's', 2 + r, -1},
          {5, 'f', 2 - r / 2, -1 + r * t60 / 2}}},
        {L"Diamond",
         "LLLL",
         {{0, 's', 2 - r, -1}, {1, 's', 2, -1 - r}, {2, 's', 2 + r, -1}, {3, 's', 2, -1 + r}}},
        {L"Semicircle",
         "AALLL",
         {{0, 's', 2 - s5, -1},
          {0, 'f', 2, -1 + s5},
          {1, 'f', 2 + s5, -1},
          {2, 's', 2 + s5, -1},
          {2, 'f', 2 + s5, -2},
          {3, 'f', 2 - s5, -2},
          {4, 'f', 2 - s5, -1}}},
        {L"Square",
         "LLLL",
         {{0, 's', 0, 1}, {0, 'f', 0, -3}, {1, 'f', 4, -3}, {2, 'f', 4, 1}, {3, 'f', 0, 1}}},
        {L"Triangle",
         "LLL",
         {{0, 's', -2 / t60, -2}, {1, 's', 2, 2 * t60}, {2, 's', 4 + 2 / t60, -2}, {2, 'f', -2 / t60, -2}}},
        {L"Stretched Hexagon",
         "LLLLLL",
         {{0, 's', 0, 0},
          {1, 's', 4, 0},
          {2, 's', 4 + u, -1},
          {3, 's', 4, -2},
          {4, 's', 0, -2},
          {5, 's', -u, -1},
          {5, 'f', 0, 0}}},
        {L"Flat Oval",
         "AALAAL",
         {{0, 's', 0, -2},
          {0, 'f', -1, -1},
          {1, 'f', 0, 0},
          {2, 's', 4, 0},
          {2, 'f', 0, 0},
          {3, 's', 4, 0},
          {3, 'f', 5, -1},
          {4, 'f', 4, -2},
          {5, 's', 0, -2},
          {5, 'f', 4, -2}}},
        {L"Circle Double",
         "AAAAAAAA",
         {{0, 's', 2 - s5, -1}, {4, 's', 2 - 0.55 * 2 * s5, -1}, {5, 's', 2, -1 + 0.55 * 2 * s5}}},
        {L"Flat Oval Double",
         "AALAALAALAAL",
         {{0, 's', 0, -2},
          {6, 's', 0, -2.2},
          {6, 'f', -1.2, -1},
          {8, 's', 4, 0.2},
          {8, 'f', 0, 0.2},
          {9, 'f', 5.2, -1},
          {11, 's', 0, -2.2},
          {11, 'f', 4, -2.2}}},
        {L"Circle Square",
         "AAAALLLL",
         {{0, 's', 2 - s5, -1},
          {4, 's', -0.2, 1.2},
          {5, 's', -0.2, -3.2},
          {6, 's', 4.2, -3.2},
          {7, 's', 4.2, 1.2}}},
        {L"Flat Oval Rectangular",
         "AALAALLLLL",
         {{0, 's', 0, -2},
          {6, 's', -1.3, 0.3},
          {6, 'f', -1.3, -2.3},
          {7, 'f', 5.3, -2.3},
          {8, 'f', 5.3, 0.3}}},
        {L"Diamond Square",
         "LLLLLLLL",
         {{0, 's', 2 - r, -1},
          {4, 's', -(q - 4) / 2, (q - 2) / 2},
          {6, 's', q - (q - 4) / 2, (q - 2) / 2 - q}}},
        {L"Hexagon Square",
         "LLLLLLLLLL",
         {{1, 's', 2 - r, -1},
          {6, 's', -(q - 4) / 2, (q - 2) / 2},
          {8, 's', q - (q - 4) / 2, (q - 2) / 2 - q}}},
    };
    ASSERT_EQ(16u, cases.size());
    const CGeomAccTagFrame frame;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CGeomCut cut = outline(frame, c.name, 4, 2);
        EXPECT_EQ(c.kinds, kinds(cut));
        for (const KeyPoint& k : c.points) {
            SCOPED_TRACE(testing::Message() << "item " << k.item << " " << k.which);
            // Must be fatal, because the next line indexes the cut. It ends the test, so the
            // shapes after a failing one are not checked.
            ASSERT_LT(k.item, cut.length());
            expectNear(CGeomPoint3d(k.x, k.y, 0), pointOf(cut[k.item], k.which), kEps);
        }
    }
}

// The sides rise at 60 degrees. The left one goes from (-1.155, -2) to the apex (2, 3.464), a
// slope of 5.464 / 3.155 = 1.732, and so meets (0, 0); the right one mirrors it through (4, 0).
TEST(GeomAccTagFrame, TriangleSidesPassThroughTheTopCorners)
{
    const CGeomCut cut = outline(CGeomAccTagFrame(), L"Triangle", 4, 2);
    ASSERT_EQ(3, cut.length());
    EXPECT_TRUE(cut[0]->isOn(CGeomPoint3d(0, 0, 0)));
    EXPECT_TRUE(cut[1]->isOn(CGeomPoint3d(4, 0, 0)));
}

TEST(GeomAccTagFrame, NamesIgnoreCaseAndUnknownNamesBuildNothing)
{
    const CGeomAccTagFrame frame;
    const CGeomCut upper = outline(frame, L"Circle", 4, 2);
    const CGeomCut lower = outline(frame, L"circle", 4, 2);
    EXPECT_TRUE(upper.isEqualTo(lower, kEps));
    EXPECT_EQ(6, outline(frame, L"FLAT OVAL", 4, 2).length());

    // Case is forgiven but spaces are not: a trailing blank or a missing inner one makes the name
    // unknown. The result is then false and the cut stays empty.
    for (const wchar_t* bad : {L"Octagon", L"", L"Circle ", L"FlatOval"}) {
        CGeomCut cut;
        EXPECT_FALSE(frame.createFrame(cut, bad, tagDOUBLE2{4, 2}, CGeomMatrix3d::kIdentity, 0));
        EXPECT_EQ(0, cut.length());
    }
}

TEST(GeomAccTagFrame, OuterPassGrowsTheBoxByATenth)
{
    const CGeomCut cut = outline(CGeomAccTagFrame(), L"Rectangular", 10, 4, 1);
    ASSERT_EQ(4, cut.length());
    // The growth is applied at both ends and per direction: 10 wide gives 1 on the left and right,
    // 4 high gives 0.4 above and below, so the outer box measures 12 by 4.8.
    expectNear(CGeomPoint3d(-1, 0.4, 0), cut[0]->GetStart(), kEps);
    expectNear(CGeomPoint3d(11, -4.4, 0), cut[1]->GetFinish(), kEps);
    // Any pass other than 0 is the outer one.
    EXPECT_TRUE(cut.isEqualTo(outline(CGeomAccTagFrame(), L"Rectangular", 10, 4, 7), kEps));
}

TEST(GeomAccTagFrame, TheWholeOutlineIsTransformed)
{
    // The right-hand factor acts first: (2, -1) turns to (1, 2) and then moves to (11, 22, 5).
    // With the factors swapped it would end at (-19, 12, 5).
    const CGeomMatrix3d mat =
        CGeomMatrix3d::translation(CGeomVector3d(10, 20, 5)) *
        CGeomMatrix3d::rotation(kTestPi / 2, CGeomVector3d(0, 0, 1), CGeomPoint3d::kOrigin);
    // This shape has lines and arcs in both its outlines, so an item or an outline left
    // untransformed would be found.
    const CGeomCut cut = outline(CGeomAccTagFrame(), L"Flat Oval Double", 4, 2, 0, mat);
    const CGeomCut plain = outline(CGeomAccTagFrame(), L"Flat Oval Double", 4, 2);
    ASSERT_EQ(plain.length(), cut.length());
    for (int i = 0; i < cut.length(); ++i) {
        expectNear(mat * plain[i]->GetStart(), cut[i]->GetStart(), kEps);
        expectNear(mat * plain[i]->GetFinish(), cut[i]->GetFinish(), kEps);
    }
    // (2, -1), the box centre turned a quarter and moved.
    expectNear(CGeomPoint3d(11, 22, 5), mat * CGeomPoint3d(2, -1, 0), kEps);
}

TEST(GeomAccTagFrame, CurrentRecordShapeReplacesTheTagsName)
{
    FrameProbe frame;
    frame.m_aRecords.append(sampleRecord(L"Rectangular"));
    // Written in lower case, so the name taken from a record is shown to ignore case just like a
    // name passed in.
    frame.m_aRecords.append(sampleRecord(L"diamond"));
    const CGeomCut diamond = outline(CGeomAccTagFrame(), L"Diamond", 4, 2);

    frame.m_nCurrent = 1;
    EXPECT_EQ(&frame.m_aRecords[1], frame.CurrentRecord());
    // The caller asks for a circle, yet the outline is the diamond of record 1: a current record
    // wins over the name argument.
    EXPECT_TRUE(diamond.isEqualTo(outline(frame, L"Circle", 4, 2), kEps));

    // Past the end or negative: no current record, the tag's name holds.
    for (int index : {2, 3, -1, -128, 127}) {
        // The index is held in a signed char, so -128 and 127 are its limits. With two records, 2
        // is the first index past the end.
        frame.m_nCurrent = static_cast<signed char>(index);
        EXPECT_EQ(nullptr, frame.CurrentRecord()) << index;
        EXPECT_EQ("AAAA", kinds(outline(frame, L"Circle", 4, 2))) << index;
    }
}

TEST(GeomAccTagFrame, BubbleOfNoWidthBuildsNothingButSucceeds)
{
    const CGeomAccTagFrame frame;
    // A side of 5e-7 counts as zero. The result is true with an empty cut, unlike an unknown name,
    // so a caller cannot take success to mean that there are items.
    for (tagDOUBLE2 size : {tagDOUBLE2{0, 2}, tagDOUBLE2{4, 0}, tagDOUBLE2{5e-7, 2}}) {
        CGeomCut cut;
        EXPECT_TRUE(frame.createFrame(cut, L"Bubble", size, CGeomMatrix3d::kIdentity, 0));
        EXPECT_EQ(0, cut.length());
    }
}

TEST(GeomAccTagFrame, EmptyFrameIsTheTransformedBox)
{
    const CGeomMatrix3d mat = CGeomMatrix3d::translation(CGeomVector3d(1, 2, 3));
    CGeomCut cut;
    EXPECT_TRUE(CGeomAccTagFrame().createEmpty(cut, tagDOUBLE2{4, 2}, mat));
    ASSERT_EQ(4, cut.length());
    // Same corner order as the rectangle: top left, bottom left, bottom right, top right. The box
    // corner (4, -2), for instance, moves to (5, 0, 3).
    const CGeomPoint3d expected[4] = {CGeomPoint3d(1, 2, 3), CGeomPoint3d(1, 0, 3), CGeomPoint3d(5, 0, 3),
                                      CGeomPoint3d(5, 2, 3)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(cut[i]->IsArc());
        expectNear(expected[i], cut[i]->GetStart(), kEps);
        // The remainder wraps the last side round to the first corner, which checks that the box
        // is closed.
        expectNear(expected[(i + 1) % 4], cut[i]->GetFinish(), kEps);
    }
}

// The size is changed in place and the result tells whether the shape has an outer size. For 3 x 4
// the diagonal is 5, which the circle takes for both sides; the square takes the longer side, 4. A
// result of 0 leaves the size as it was, for the double and flat oval shapes as well as for an
// unknown name.
TEST(GeomAccTagFrame, ExtendTagGrowsToTheOuterSize)
{
    // The diagonal 5 times sqrt(2), 7.071: the full width of a diamond or hexagon, twice its
    // distance from centre to corner.
    const double d2 = std::sqrt(2.0) * 5.0;
    const struct
    {
        const wchar_t* name;
        double w;
        double h;
        int result;
    } cases[] = {
        {L"Rectangular", 3, 4, 1},       {L"Circle", 5, 5, 1},
        {L"semicircle", 5, 5, 1},        {L"Hexagon", d2, d2, 1},
        {L"Diamond", d2, d2, 1},         {L"Square", 4, 4, 1},
        {L"TRIANGLE", 4, 4, 1},          {L"Stretched Hexagon", d2, 8, 1},
        {L"Bubble", 13.0 / 3.0, 5.5, 1}, {L"Flat Oval", 3, 4, 0},
        {L"Circle Double", 3, 4, 0},     {L"Nothing", 3, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each shape, since the call before may have enlarged it.
        tagDOUBLE2 size = {3, 4};
        EXPECT_EQ(c.result, CGeomAccTagFrame::ExtendTag(c.name, size));
        EXPECT_NEAR(c.w, size.cx, kEps);
        EXPECT_NEAR(c.h, size.cy, kEps);
    }
    for (const auto& c : cases) {
        // An empty size is refused whatever the name, and is compared exactly because it must not
        // be touched. The height -5e-7 shows that a tiny negative value counts as empty too.
        for (tagDOUBLE2 empty : {tagDOUBLE2{0, 4}, tagDOUBLE2{3, -5e-7}}) {
            tagDOUBLE2 size = empty;
            EXPECT_EQ(0, CGeomAccTagFrame::ExtendTag(c.name, size));
            EXPECT_EQ(empty.cx, size.cx);
            EXPECT_EQ(empty.cy, size.cy);
        }
    }
}

// The outer size of a bubble is the span of its outline.
TEST(GeomAccTagFrame, BubbleOuterSizeMatchesItsOutline)
{
    // For 3 x 4 the side arcs have radius 10/3 and their centres 8/3 inside the sides, so they
    // bulge by 2/3 and the width is 3 + 4/3 = 13/3. The top and bottom arcs have radius 15/8 and
    // offset 9/8, a bulge of 3/4, which gives the height 5.5.
    tagDOUBLE2 size = {3, 4};
    ASSERT_EQ(1, CGeomAccTagFrame::ExtendTag(L"Bubble", size));
    const CGeomCut cut = outline(CGeomAccTagFrame(), L"Bubble", 3, 4);
    ASSERT_EQ(4, cut.length());
    // The middle point of an arc is its farthest point from the box here. Items 1 and 3 are the
    // left and right arcs, 0 and 2 the top and bottom ones.
    const auto mid = [&cut](int i) { return static_cast<const CGeomArc*>(cut[i])->GetPoint(); };
    EXPECT_NEAR(size.cx, mid(3).x - mid(1).x, kEps);
    EXPECT_NEAR(size.cy, mid(0).y - mid(2).y, kEps);
}

TEST(GeomAccTagFrame, DrawsWithoutRecordInTheWorldsColour)
{
    CGeomAccTagFrame frame;
    CRecordingWorld world;
    world.setInitialColor(0x123456);
    EXPECT_TRUE(frame.commonDraw(&world, L"Rectangular", tagDOUBLE2{4, 2}, CGeomMatrix3d::kIdentity));
    ASSERT_EQ(4u, world.count(CRecordingWorld::kPolyline));
    // With no current record there is no display to take a colour from, so the world's colour must
    // be left alone and the primitives carry it.
    EXPECT_TRUE(world.setColorCalls().empty());
    for (const auto& p : world.primitives()) {
        EXPECT_EQ(0x123456u, p.color);
        // Each side of the rectangle is sent as its own line of two points, not as one closed
        // polyline.
        EXPECT_EQ(2u, p.points.size());
    }
    expectNear(CGeomPoint3d(0, 0, 0), world.primitives()[0].points[0]);
    expectNear(CGeomPoint3d(0, -2, 0), world.primitives()[0].points[1]);

    // Arcs go through the world's arc: start, point on the arc, finish.
    world.clear();
    EXPECT_TRUE(frame.commonDraw(&world, L"Semicircle", tagDOUBLE2{4, 2}, CGeomMatrix3d::kIdentity));
    // The expected points come from createFrame itself, so this ties drawing to the outline that
    // the other tests check by numbers.
    const CGeomCut cut = outline(frame, L"Semicircle", 4, 2);
    ASSERT_EQ(5u, world.primitives().size());
    EXPECT_EQ(2u, world.count(CRecordingWorld::kArc));
    for (int i = 0; i < 2; ++i) {
        const auto& p = world.primitives()[static_cast<size_t>(i)];
        ASSERT_EQ(CRecordingWorld::kArc, p.kind);
        expectNear(cut[i]->GetStart(), p.points[0]);
        expectNear(static_cast<const CGeomArc*>(cut[i])->GetPoint(), p.points[1]);
        expectNear(cut[i]->GetFinish(), p.points[2]);
    }

    // An unknown shape draws nothing and still succeeds.
    world.clear();
    EXPECT_TRUE(frame.commonDraw(&world, L"Cloud", tagDOUBLE2{4, 2}, CGeomMatrix3d::kIdentity));
    // Both drawing calls turn an unknown shape into a success, although createFrame answers false
    // for it; a missing world is what makes commonDraw fail.
    EXPECT_TRUE(frame.commonDrawRecord(&world, L"Cloud", tagDOUBLE2{4, 2}, CGeomMatrix3d::kIdentity, 1));
    EXPECT_TRUE(world.primitives().empty());
    EXPECT_FALSE(frame.commonDraw(nullptr, L"Circle", tagDOUBLE2{4, 2}, CGeomMatrix3d::kIdentity));
}

TEST(GeomAccTagFrame, DrawsTheVisiblePassesOfTheCurrentRecord)
{
    CGeomAccTagFrame frame;
    frame.m_aRecords.append(CGeomAccTagFrameRec());
    frame.m_nCurrent = 0;
    // The reference stays good because nothing is appended to the list after this point.
    CGeomAccTagFrameRec& rec = frame.m_aRecords[0];
    // The calls below pass a circle, but this shape is drawn: four lines for one pass instead of
    // four arcs.
    rec.m_strShape = L"Rectangular";
    rec.m_pLayerInner->m_nColor = 3;
    rec.m_pLayerOuter->m_nColor = 5;
    CRecordingWorld world;
    world.setInitialColor(0xABCDEF);

    // A default record: only the outline itself, in its display's colour.
    EXPECT_TRUE(frame.commonDraw(&world, L"Circle", tagDOUBLE2{10, 4}, CGeomMatrix3d::kIdentity));
    ASSERT_EQ(4u, world.primitives().size());
    // The colour is set once for a pass, not once for a line. The checks after it show that it is
    // restored when the pass is over, so the caller's colour survives the drawing.
    EXPECT_EQ(std::vector<unsigned long>{3}, world.setColorCalls());
    EXPECT_EQ(3u, world.primitives()[0].color);
    EXPECT_EQ(0u, world.colorDepth());
    EXPECT_EQ(0, world.unbalancedRestores());
    EXPECT_EQ(0xABCDEFu, world.currentColor());

    // Both shown: the outline, then the outer one.
    world.clear();
    rec.m_pLayerOuter->m_bVisible = 1;
    EXPECT_TRUE(frame.commonDraw(&world, L"Circle", tagDOUBLE2{10, 4}, CGeomMatrix3d::kIdentity));
    // Four lines for a pass: primitives 0 to 3 are the outline, 4 to 7 the outer one. The order
    // counts, since what is drawn later may cover what came before.
    ASSERT_EQ(8u, world.primitives().size());
    EXPECT_EQ((std::vector<unsigned long>{3, 5}), world.setColorCalls());
    EXPECT_EQ(3u, world.primitives()[0].color);
    EXPECT_EQ(5u, world.primitives()[4].color);
    expectNear(CGeomPoint3d(0, 0, 0), world.primitives()[0].points[0]);
    expectNear(CGeomPoint3d(-1, 0.4, 0), world.primitives()[4].points[0]);
    EXPECT_EQ(0u, world.colorDepth());
    EXPECT_EQ(0, world.unbalancedRestores());

    // Only the outer one.
    world.clear();
    rec.m_pLayerInner->m_bVisible = 0;
    EXPECT_TRUE(frame.commonDraw(&world, L"Circle", tagDOUBLE2{10, 4}, CGeomMatrix3d::kIdentity));
    ASSERT_EQ(4u, world.primitives().size());
    // The first point is the grown corner, so hiding the inner pass does not turn the outer one
    // into the plain outline.
    expectNear(CGeomPoint3d(-1, 0.4, 0), world.primitives()[0].points[0]);

    // Both hidden: nothing, and still a success.
    world.clear();
    rec.m_pLayerOuter->m_bVisible = 0;
    EXPECT_TRUE(frame.commonDraw(&world, L"Circle", tagDOUBLE2{10, 4}, CGeomMatrix3d::kIdentity));
    EXPECT_TRUE(world.primitives().empty());
    // A hidden pass does not even set its colour.
    EXPECT_TRUE(world.setColorCalls().empty());
}

TEST(GeomAccTagFrameRec, DefaultsAndDeepCopies)
{
    const CGeomAccTagFrameRec def;
    EXPECT_EQ(L"", def.m_strName);
    EXPECT_EQ(0.0, def.m_fWidth);
    // The two displays start out differently: the outline is shown and the outer one hidden, so a
    // new record draws a single frame.
    EXPECT_EQ(0, def.m_pLayerOuter->m_bVisible);
    EXPECT_EQ(1, def.m_pLayerInner->m_bVisible);

    const CGeomAccTagFrameRec src = sampleRecord(L"Bubble");
    CGeomAccTagFrameRec copy(src);
    expectSameRecord(src, copy);
    EXPECT_NE(src.m_pSelect, copy.m_pSelect);
    EXPECT_NE(src.m_pLayerInner, copy.m_pLayerInner);

    // Assignment fills the objects the record already owns.
    CGeomAccTagFrameRec target;
    // Kept to prove that assignment writes into the existing object. Pointers to a record's
    // displays that were taken earlier thus stay valid across it.
    const CGeomLayerInfo* pOuter = target.m_pLayerOuter;
    target = src;
    EXPECT_EQ(pOuter, target.m_pLayerOuter);
    expectSameRecord(src, target);
    target.m_pLayerOuter->m_nColor = 77;
    EXPECT_EQ(5, src.m_pLayerOuter->m_nColor);

    CGeomAccTagFrameRec& alias = target;
    // The colour was changed to 77 just before, so keeping it shows that self-assignment neither
    // resets nor reloads the record.
    target = alias;
    EXPECT_EQ(77, target.m_pLayerOuter->m_nColor);
    EXPECT_EQ(L"Bubble", target.m_strShape);
}

TEST(GeomAccTagFrameRec, RecordOfVersionOne)
{
    const CGeomAccTagFrameRec src = sampleRecord(L"Square");
    CMemoryFiler f;
    ASSERT_EQ(1, src.Save(&f));
    // Spells out the order of the record: version, name, shape, width, height, selection, then the
    // outer display before the inner one. Changing this order would make existing records
    // unreadable.
    CMemoryFiler expected;
    expected.put(FilerTok::Char(1)).put(FilerTok::String(L"Main")).put(FilerTok::String(L"Square"));
    expected.put(FilerTok::Double(12.5)).put(FilerTok::Double(3.25));
    // As a signed byte 200 is filed as -56. The comparison after Open expects 200 again, so the
    // byte has to be read back as unsigned.
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(static_cast<char>(200))).put(FilerTok::Short(0));
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(1)).put(FilerTok::Int(5)).put(FilerTok::Int(-1));
    expected.put(FilerTok::String(L"DASHED")).put(FilerTok::Double(1.0));
    expected.put(FilerTok::Char(0)).put(FilerTok::Char(1)).put(FilerTok::Int(3)).put(FilerTok::Int(-1));
    expected.put(FilerTok::String(L"")).put(FilerTok::Double(2.0));
    EXPECT_TRUE(f.matches(expected));

    f.rewind();
    CGeomAccTagFrameRec back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    expectSameRecord(src, back);

    expectEveryFilerCallFailure(src);
}

TEST(GeomAccTagFrameRec, RecordOfVersionZeroKeepsTheFixedSizes)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(0)).put(FilerTok::String(L"Old")).put(FilerTok::String(L"Triangle"));
    // Version 0 holds one number where version 1 has width and height. It must be read to reach
    // the selection, but its value goes to neither size.
    f.put(FilerTok::Double(99.0));
    putSelect(f);
    putLayer(f, 1, 7);
    putLayer(f, 0, 8);
    CGeomAccTagFrameRec rec;
    // Values that are neither the defaults nor 99, so the checks tell apart sizes left alone,
    // reset or taken from the record.
    rec.m_fWidth = 7;
    rec.m_fHeight = 8;
    ASSERT_EQ(1, rec.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(L"Old", rec.m_strName);
    EXPECT_EQ(L"Triangle", rec.m_strShape);
    EXPECT_EQ(7.0, rec.m_fWidth);
    EXPECT_EQ(8.0, rec.m_fHeight);
    EXPECT_EQ(1, rec.m_pLayerOuter->m_bVisible);
    EXPECT_EQ(7, rec.m_pLayerOuter->m_nColor);
    EXPECT_EQ(0, rec.m_pLayerInner->m_bVisible);
    EXPECT_EQ(8, rec.m_pLayerInner->m_nColor);

    // A new record is made for each run, so what an earlier failed read left behind cannot affect
    // the next.
    expectEveryReadFailure(f, [](CMemoryFiler& r) {
        CGeomAccTagFrameRec back;
        return back.Open(&r);
    });

    // Both neighbours of the known versions 0 and 1 are refused, so a negative version byte does
    // not pass as an old one.
    for (int version : {2, -1}) {
        CMemoryFiler bad;
        bad.put(FilerTok::Char(version)).put(FilerTok::String(L"X")).put(FilerTok::String(L"Circle"));
        CGeomAccTagFrameRec r;
        EXPECT_EQ(0, r.Open(&bad)) << version;
    }
}

TEST(GeomAccTagFrame, DefaultsAndDeepCopies)
{
    const FrameProbe def;
    EXPECT_EQ(0.0, def.m_fWidth);
    EXPECT_EQ(0.0, def.m_fHeight);
    EXPECT_EQ(-1, def.m_nCurrent);
    EXPECT_EQ(0, def.m_aRecords.length());
    EXPECT_EQ(nullptr, def.CurrentRecord());

    const CGeomAccTagFrame src = sampleFrame();
    CGeomAccTagFrame copy(src);
    EXPECT_EQ(1, copy.m_nCurrent);
    EXPECT_EQ(6.0, copy.m_fWidth);
    EXPECT_EQ(2.0, copy.m_fHeight);
    ASSERT_EQ(2, copy.m_aRecords.length());
    expectSameRecord(src.m_aRecords[1], copy.m_aRecords[1]);
    // The records own their displays through pointers, so the list copy must copy the records
    // deeply; a shared display would turn the source's 3 into 99.
    copy.m_aRecords[1].m_pLayerInner->m_nColor = 99;
    EXPECT_EQ(3, src.m_aRecords[1].m_pLayerInner->m_nColor);

    // A longer list shrinks to the source's.
    CGeomAccTagFrame target = sampleFrame();
    // The target now has three records against two in the source, so an assignment that just
    // overwrote matching places would leave the third.
    target.m_aRecords.append(CGeomAccTagFrameRec());
    target = src;
    EXPECT_EQ(2, target.m_aRecords.length());
    CGeomAccTagFrame& alias = target;
    target = alias;
    ASSERT_EQ(2, target.m_aRecords.length());
    EXPECT_EQ(L"Second", target.m_aRecords[1].m_strName);
}

TEST(GeomAccTagFrame, RecordRoundTrip)
{
    const CGeomAccTagFrame src = sampleFrame();
    CMemoryFiler f;
    ASSERT_EQ(1, src.Save(&f));
    // Even an empty frame has five tokens: version, current index, count, width and height. This
    // guards the reads by position below.
    ASSERT_GE(f.tokenCount(), 5);
    EXPECT_EQ(FilerTok::Char(0).n, f.token(0).n);
    EXPECT_EQ(1, f.token(1).n);
    EXPECT_EQ(CMemoryFiler::kShort, f.tokenType(2));
    EXPECT_EQ(2, f.token(2).n);
    // The sizes come after the records, so they are found by counting from the end and not from
    // the start.
    EXPECT_EQ(6.0, f.token(f.tokenCount() - 2).d[0]);
    EXPECT_EQ(2.0, f.token(f.tokenCount() - 1).d[0]);

    f.rewind();
    CGeomAccTagFrame back;
    // Three records are put in ahead of the two that are filed, so Open has to shorten the list as
    // well as fill it.
    back.m_aRecords.append(CGeomAccTagFrameRec());
    back.m_aRecords.append(CGeomAccTagFrameRec());
    back.m_aRecords.append(CGeomAccTagFrameRec());
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(1, back.m_nCurrent);
    EXPECT_EQ(6.0, back.m_fWidth);
    EXPECT_EQ(2.0, back.m_fHeight);
    ASSERT_EQ(2, back.m_aRecords.length());
    expectSameRecord(src.m_aRecords[0], back.m_aRecords[0]);
    expectSameRecord(src.m_aRecords[1], back.m_aRecords[1]);

    // No current record is filed as 255 and read back as -1.
    CGeomAccTagFrame none;
    CMemoryFiler g;
    ASSERT_EQ(1, none.Save(&g));
    EXPECT_TRUE(g.matches({FilerTok::Char(0), FilerTok::Char(-1), FilerTok::Short(0), FilerTok::Double(0),
                           FilerTok::Double(0)}));

    expectEveryFilerCallFailure(src);
}

TEST(GeomAccTagFrame, UntrustedCountsAndOtherVersions)
{
    // A negative count reads as no records.
    CMemoryFiler neg;
    // The sizes follow the count directly. Reading 4 as the width shows that no record was looked
    // for in between.
    neg.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Short(-3));
    neg.put(FilerTok::Double(4)).put(FilerTok::Double(5));
    CGeomAccTagFrame frame = sampleFrame();
    ASSERT_EQ(1, frame.Open(&neg));
    EXPECT_EQ(0, frame.m_aRecords.length());
    // The filed index is taken as it stands, even though there is no record 0; an index without a
    // record then means no current record.
    EXPECT_EQ(0, frame.m_nCurrent);
    EXPECT_EQ(4.0, frame.m_fWidth);

    // A count far above what the record holds stops at the first missing record.
    CMemoryFiler big;
    // The count promises 32767 records, but the tokens of just one follow.
    big.put(FilerTok::Char(0)).put(FilerTok::Char(0)).put(FilerTok::Short(SHRT_MAX));
    CMemoryFiler one;
    ASSERT_EQ(1, sampleRecord(L"Circle").Save(&one));
    for (int i = 0; i < one.tokenCount(); ++i) big.put(one.token(i));
    EXPECT_EQ(0, frame.Open(&big));
    // The record read before the failure stays in the list, and the length is 1, not 32767: the
    // list grows with the records actually read. A failed Open therefore leaves the frame partly
    // filled.
    EXPECT_EQ(1, frame.m_aRecords.length());

    CMemoryFiler v1;
    v1.put(FilerTok::Char(1)).put(FilerTok::Char(0)).put(FilerTok::Short(0));
    EXPECT_EQ(0, frame.Open(&v1));
}

TEST(GeomAccTagFrame, SaveRefusesMoreRecordsThanAShortCounts)
{
    CGeomAccTagFrame frame;
    // 32768 records are one more than a short can count. The save has to be refused before the
    // version byte goes out, so no half record is left in the filer.
    frame.m_aRecords.setLogicalLength(SHRT_MAX + 1);
    CMemoryFiler f;
    EXPECT_EQ(0, frame.Save(&f));
    EXPECT_EQ(0, f.tokenCount());

    // 32767 is still allowed and must come back in full, which pins the limit from both sides.
    frame.m_aRecords.setLogicalLength(SHRT_MAX);
    ASSERT_EQ(1, frame.Save(&f));
    f.rewind();
    CGeomAccTagFrame back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(SHRT_MAX, back.m_aRecords.length());
}
