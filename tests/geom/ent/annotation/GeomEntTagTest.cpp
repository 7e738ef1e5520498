// The tag entity: content and kind, copies, size and matrices, drawing, texts, nearest point.

#include <gtest/gtest.h>

#include <cmath>

#include "ent/EntTestUtil.h"
#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagElev.h"
#include "GeomAccTagFrame.h"
#include "GeomAccTagGen.h"
#include "GeomAccTagLead.h"
#include "GeomAccTagProp.h"
#include "GeomAccTagSize.h"
#include "GeomColor.h"
#include "GeomEntTag.h"
#include "GeomNote.h"
#include "GeomTagId.h"
#include "GeomTestUtil.h"
#include "GeomVarScope.h"
#include "GeomText.h"
#include "RecordingWorld.h"
#include "TagTestUtil.h"

namespace {

CGeomAccTagArrow arrowInfo(int nStyle, double fAngle, double fLength, double fWidth, double fThick)
{
    CGeomAccTagArrow arrow;
    arrow.m_nStyle = nStyle;
    arrow.m_fAngle = fAngle;
    arrow.m_fLength = fLength;
    arrow.m_fWidth = fWidth;
    arrow.m_fThick = fThick;
    return arrow;
}

}  // namespace

// A new tag already holds its id, leader and frame parts but no content, and that state is kind 0.
TEST(GeomEntTag, NewTagIsEmptyWithItsPartsAndCastsByType)
{
    CGeomEntTag tag;
    EXPECT_EQ(kObjectTag, tag.getType());
    EXPECT_EQ(0, tag.GetTagType());
    EXPECT_EQ(nullptr, tag.GetTagInfo());
    EXPECT_NE(nullptr, tag.m_pTagId);
    EXPECT_NE(nullptr, tag.m_pLeader);
    EXPECT_NE(nullptr, tag.m_pFrame);
    EXPECT_TRUE(tag.isDrawEmpty());

    CGeomEntity* pEntity = &tag;
    EXPECT_EQ(&tag, CGeomEntTag::cast(pEntity));
    EXPECT_EQ(&tag, CGeomEntTag::cast(static_cast<const CGeomEntity*>(pEntity)));
    CTestEntity other;
    EXPECT_EQ(nullptr, CGeomEntTag::cast(static_cast<CGeomEntity*>(&other)));
    // The typed null picks the const overload; a bare nullptr would fit both overloads and not
    // compile.
    EXPECT_EQ(nullptr, CGeomEntTag::cast(static_cast<const CGeomEntity*>(nullptr)));
}

TEST(GeomEntTag, EachContentSetsItsKindAndTheTagsOwnContentCanBeGivenBack)
{
    CGeomEntTag tag;
    tag.SetTagInfo(CGeomAccTagGen());
    EXPECT_EQ(1, tag.GetTagType());
    tag.SetTagInfo(CGeomAccTagSize());
    EXPECT_EQ(2, tag.GetTagType());
    tag.SetTagInfo(CGeomAccTagElev());
    EXPECT_EQ(3, tag.GetTagType());
    tag.SetTagInfo(CGeomAccTagProp());
    EXPECT_EQ(4, tag.GetTagType());
    // The kind number comes from the class of the content given: the area is 6 and the arrow 5, so
    // the numbers do not follow the order of these calls.
    tag.SetTagInfo(CGeomAccTagArea());
    EXPECT_EQ(6, tag.GetTagType());
    tag.SetTagInfo(arrowInfo(2, 45, 10, 4, 1));
    EXPECT_EQ(5, tag.GetTagType());
    EXPECT_NE(nullptr, dynamic_cast<const CGeomAccTagArrow*>(tag.GetTagInfo()));

    // The tag's own content, given back: copied before the old one is freed.
    tag.SetTagInfo(*static_cast<const CGeomAccTagArrow*>(tag.GetTagInfo()));
    // This stops the test unless the kind is still 5, because the static_cast below is valid only
    // for an arrow.
    ASSERT_EQ(5, tag.GetTagType());
    // The length of 10 was set through arrowInfo above. Freeing the old content first would have
    // left the copy reading released memory.
    EXPECT_EQ(10.0, static_cast<const CGeomAccTagArrow*>(tag.GetTagInfo())->m_fLength);
}

TEST(GeomEntTag, CopiesAreDeepAndSelfAssignmentKeepsEverything)
{
    const CGeomEntTag source = fullTag();
    CGeomEntTag copy(source);
    expectSameTag(source, copy);
    // expectSameTag compares neither m_dwKind nor the rows of the content, so both are checked
    // here by hand.
    EXPECT_EQ(0x11u, copy.m_dwKind);
    // A tag deletes its content when it is replaced, so two tags sharing one pointer would free it
    // twice.
    EXPECT_NE(source.GetTagInfo(), copy.GetTagInfo());
    EXPECT_NE(source.m_pLeader, copy.m_pLeader);
    EXPECT_EQ(CString(L"Flow"), static_cast<const CGeomAccTagGen*>(copy.GetTagInfo())->m_aRows[0].m_strName);

    CGeomEntTag& alias = copy;
    // Both sides are the same object here. An assignment that dropped its own content before
    // copying would lose the "Flow" row.
    copy = alias;
    expectSameTag(source, copy);
    ASSERT_NE(nullptr, copy.GetTagInfo());
    EXPECT_EQ(CString(L"Flow"), static_cast<const CGeomAccTagGen*>(copy.GetTagInfo())->m_aRows[0].m_strName);

    // clone returns a raw pointer that the caller owns, and the unique_ptr frees it as a
    // CGeomEntity.
    std::unique_ptr<CGeomEntity> pClone(source.clone());
    const CGeomEntTag* pTag = CGeomEntTag::cast(pClone.get());
    ASSERT_NE(nullptr, pTag);
    expectSameTag(source, *pTag);
}

TEST(GeomEntTag, AKindWithoutItsContentCopiesAsKindZero)
{
    // force hands pInfo over to the probe, which then owns it, so the content of each case can be
    // used only once.
    struct Case
    {
        int nType;
        CGeomAccTagInfo* pInfo;
    };
    const Case cases[] = {
        {2, nullptr},                 // a size kind without content
        {2, new CGeomAccTagGen()},    // a content of another kind
        {9, new CGeomAccTagArrow()},  // a kind outside 1 to 6
        {-1, new CGeomAccTagArrow()},
    };
    for (const Case& c : cases) {
        CTagProbe broken;
        broken.force(c.nType, c.pInfo);
        broken.m_aFields.append(tagCell(0, 0, 0, 0, L"kept"));
        // The target starts as kind 1 with two cells. Ending with kind 0 and one cell shows that
        // the old content is dropped while the rest of the broken tag is still copied.
        CGeomEntTag tag = fullTag();
        tag = broken;
        EXPECT_EQ(0, tag.GetTagType()) << c.nType;
        EXPECT_EQ(nullptr, tag.GetTagInfo()) << c.nType;
        EXPECT_EQ(1, tag.m_aFields.length()) << c.nType;
    }
}

TEST(GeomEntTag, CopyTakesOnlyATag)
{
    const CGeomEntTag source = fullTag();
    CGeomEntTag tag;
    CTestEntity other;
    // This value is a marker: if copy took even the common entity part from an object that is no
    // tag, the tag's kind would become 5 instead of staying 0.
    other.m_dwKind = 5;
    tag.copy(&other);
    EXPECT_EQ(0u, tag.m_dwKind);
    // A null source is ignored as well, and the tag can still take a real copy afterwards.
    tag.copy(nullptr);
    tag.copy(&source);
    expectSameTag(source, tag);
}

TEST(GeomEntTag, ClearDropsTheContentAndKeepsTheGrid)
{
    CGeomEntTag tag = fullTag();
    tag.getVars(1)->AddVariable(CGeomVariable(L"Width", 3.0));
    tag.clear();
    EXPECT_EQ(0, tag.GetTagType());
    EXPECT_EQ(nullptr, tag.GetTagInfo());
    // getVars(1) still answers after clear, but the variable added above is gone.
    EXPECT_EQ(0, tag.getVars(1)->Size());
    // These counts are those of fullTag: two cells, two columns and two leader vertices. The
    // layout size and the frame type survive along with them.
    EXPECT_EQ(2, tag.m_aFields.length());
    EXPECT_EQ(2, tag.m_aColumns.length());
    EXPECT_EQ(12.5, tag.m_sizeLayout.cx);
    EXPECT_EQ(CString(L"Bubble"), tag.m_strFrameType);
    EXPECT_EQ(2, tag.m_pLeader->m_aVertex.length());
}

TEST(GeomEntTag, TransformMovesTheAxisAndTheLeader)
{
    CGeomEntTag tag = fullTag();
    // fullTag has its axis at the origin and its vertices at (1, 2, 0) and (4, 5, 0), so each
    // expected point is the old one plus (10, 0, 1).
    tag.transformBy(CGeomMatrix3d::translation(CGeomVector3d(10, 0, 1)));
    expectNear(CGeomPoint3d(10, 0, 1), tag.pointHold());
    expectNear(CGeomPoint3d(11, 2, 1), tag.m_pLeader->m_aVertex[0]);
    expectNear(CGeomPoint3d(14, 5, 1), tag.m_pLeader->m_aVertex[1]);
}

// The size starts from the frame's sides, and the current record replaces each side it sets. If
// either resulting side is still unset, both sides come from the layout, never a mix of the two
// sources. With frame 0 x 0 and record 6 x 0 the result is 6 x 0, so the layout's 4 x 2 is used.
// Sides as small as 1e-7, or negative, count as unset.
TEST(GeomEntTag, TagSizeFromFrameRecordOrLayout)
{
    struct Case
    {
        double fFrameW, fFrameH;
        bool bRecord;
        double fRecW, fRecH;
        signed char nCurrent;
        double fW, fH;
    };
    const Case cases[] = {
        {8, 0, false, 0, 0, -1, 4, 2},  // a side of 0: the layout size
        {8, 3, false, 0, 0, -1, 8, 3},
        {8, 3, true, 0, 5, 0, 8, 5},  // the record's set side replaces the frame's
        {8, 3, true, 6, 5, 0, 6, 5},
        {8, 3, true, 6, 5, 3, 8, 3},  // an index past the records: no current record
        {0, 0, true, 6, 0, 0, 4, 2},
        {8, 3, true, 1e-7, -1e-7, 0, 8, 3},
    };
    for (const Case& c : cases) {
        CGeomEntTag tag;
        tag.m_sizeLayout = {4, 2};
        tag.m_pFrame->m_fWidth = c.fFrameW;
        tag.m_pFrame->m_fHeight = c.fFrameH;
        // At most one record is added, so index 0 is the only one that finds a record. Index 3
        // lies past the end, and -1 goes with the cases that have none.
        if (c.bRecord) tag.m_pFrame->m_aRecords.append(frameRec(c.fRecW, c.fRecH));
        tag.m_pFrame->m_nCurrent = c.nCurrent;
        const tagDOUBLE2 size = tag.GetTagSize();
        // The sides are compared exactly, as they are expected to be handed on unchanged and not
        // computed.
        EXPECT_EQ(c.fW, size.cx) << c.fFrameW << " " << c.fFrameH << " " << c.fRecW << " " << c.fRecH;
        EXPECT_EQ(c.fH, size.cy) << c.fFrameW << " " << c.fFrameH << " " << c.fRecW << " " << c.fRecH;
    }
}

TEST(GeomEntTag, MatricesMapTagAndCentredGridCoordinates)
{
    CGeomEntTag tag;
    tag.m_pShell->m_ptOrigin = CGeomPoint3d(10, 20, 0);
    tag.m_pShell->m_vXDir = CGeomVector3d(0, 1, 0);  // y of the tag: Z x X = -x of the world
    tag.m_pFrame->m_fWidth = 8;
    tag.m_pFrame->m_fHeight = 3;
    tag.m_sizeLayout = {4, 1};
    // Tag x runs along world y and tag y along world -x. So (2, -1) goes 2 up in world y and 1
    // forward in world x from (10, 20), giving (11, 22).
    expectNear(CGeomPoint3d(10 + 1, 20 + 2, 0), tag.GetTagMatrix() * CGeomPoint3d(2, -1, 0));
    // The grid (4 x 1) centred in the tag box (8 x 3): grid (0, 0) is tag (2, -1).
    expectNear(tag.GetTagMatrix() * CGeomPoint3d(2, -1, 0), tag.GetGridMatrix() * CGeomPoint3d(0, 0, 0));
    // The grid offset is half of what the box has over the layout: (8 - 4) / 2 = 2 to the right
    // and (3 - 1) / 2 = 1 down. Grid (4, -1) is therefore tag (6, -2).
    expectNear(tag.GetTagMatrix() * CGeomPoint3d(6, -2, 0), tag.GetGridMatrix() * CGeomPoint3d(4, -1, 0));
}

// --- drawing ---

TEST(GeomEntTag, ArrowHeadLength)
{
    struct Case
    {
        double fAngle, fWidth, fLength;
        // k is how far the head reaches back along the shaft, and g is the tangent of half the
        // head angle, so each stroke ends g * k away from the shaft. With b as half the width, k
        // is the smaller of b and b / g. For 120 degrees and width 2, b / g is about 0.577, which
        // is shorter than b = 1.
        double k, g;
    };
    const double kTan30 = std::tan(kTestPi / 6);
    const Case cases[] = {
        {0, 4, 10, 2, 1},  // drawn as 90 degrees: k = B / 2
        {90, 4, 10, 2, 1},
        {60, 2, 10, 1, kTan30},  // b / g = sqrt 3 is longer than b: k = b
        {120, 2, 10, 1 / std::tan(kTestPi / 3), std::tan(kTestPi / 3)},
    };
    for (const Case& c : cases) {
        CGeomEntTag tag;
        tag.SetTagInfo(arrowInfo(0, c.fAngle, c.fLength, c.fWidth, 0.5));
        CRecordingWorld w;
        EXPECT_TRUE(tag.worldDraw(&w));
        // Style 0 gives the shaft first and then the two head strokes, the order in which the
        // primitives are indexed below.
        ASSERT_EQ(3u, w.count(CRecordingWorld::kPolyline)) << c.fAngle;
        // The arrow lies 0.6 widths below the tag's top and starts a tenth of its length in. Width
        // 4 and length 10 put the shaft at y = -2.4, from x = 1 to x = 11.
        const double y = -0.6 * c.fWidth;
        const std::vector<CRecordingWorld::Primitive>& p = w.primitives();
        expectNear(CGeomPoint3d(0.1 * c.fLength, y, 0), p[0].points[0]);
        expectNear(CGeomPoint3d(1.1 * c.fLength, y, 0), p[0].points[1]);
        // For 60 degrees and width 2 the upper stroke ends at (11 - 1, -1.2 + 0.577). The tangents
        // are rounded, hence the tolerance.
        expectNear(CGeomPoint3d(1.1 * c.fLength - c.k, y + c.g * c.k, 0), p[1].points[1], 1e-9);
        expectNear(CGeomPoint3d(1.1 * c.fLength - c.k, y - c.g * c.k, 0), p[2].points[1], 1e-9);
    }
}

TEST(GeomEntTag, ArrowPrimitivesPerStyle)
{
    struct Case
    {
        int nStyle;
        size_t nShells, nPolylines;
    };
    // Each entry is the style, the shells and the polylines. Style 4 gives two strokes without a
    // shaft, and style 7 gives the same counts as style 0.
    const Case cases[] = {{1, 2, 0}, {2, 0, 1}, {3, 0, 1}, {4, 0, 2}, {0, 0, 3}, {7, 0, 3}};
    for (const Case& c : cases) {
        CGeomEntTag tag;
        tag.SetTagInfo(arrowInfo(c.nStyle, 60, 10, 2, 0.5));
        CRecordingWorld w;
        EXPECT_TRUE(tag.worldDraw(&w));
        EXPECT_EQ(c.nShells, w.count(CRecordingWorld::kShell)) << c.nStyle;
        EXPECT_EQ(c.nPolylines, w.count(CRecordingWorld::kPolyline)) << c.nStyle;
    }

    // The outline: shaft sides at the thickness, round the head, closed.
    CGeomEntTag tag;
    // A head of 90 degrees and width 4 has k = 2, so it starts at x = 11 - 2 = 9. The thickness of
    // 0.5 is applied to each side of the axis, which makes the shaft 1 high.
    tag.SetTagInfo(arrowInfo(2, 90, 10, 4, 0.5));
    CRecordingWorld w;
    tag.worldDraw(&w);
    const std::vector<CGeomPoint3d>& pts = w.primitives()[0].points;
    // There are seven corners, two at the tail, two where the shaft meets the head and three of
    // the head, and then the first point again to close the outline.
    ASSERT_EQ(8u, pts.size());
    expectNear(CGeomPoint3d(1, -2.4 - 0.5, 0), pts[0]);
    expectNear(CGeomPoint3d(9, -2.4 - 0.5, 0), pts[1]);
    expectNear(CGeomPoint3d(11, -2.4, 0), pts[3]);
    expectNear(pts[0], pts[7]);

    // Without content there is no arrow.
    CTagProbe empty;
    // The probe calls the arrow drawing directly. The world still holds the outline from above,
    // which does not matter because only the result is read.
    EXPECT_FALSE(empty.drawArrow(&w));
}

TEST(GeomEntTag, DrawsContentInTheWorldsColourAndTheFrameInItsOwn)
{
    CGeomEntTag tag;
    // Style 4 draws just two strokes, so the frame's sides start at index 2.
    tag.SetTagInfo(arrowInfo(4, 60, 10, 2, 0.5));
    tag.m_pColor->setColor(0x0000FF);
    tag.m_strFrameType = L"Rectangular";
    tag.m_pFrame->m_fWidth = 12;
    tag.m_pFrame->m_fHeight = 3;
    CRecordingWorld w;
    w.setInitialColor(0x00FF00);
    EXPECT_TRUE(tag.worldDraw(&w));
    const std::vector<CRecordingWorld::Primitive>& p = w.primitives();
    ASSERT_EQ(6u, p.size());  // two head strokes, four frame sides
    EXPECT_EQ(0x00FF00u, p[0].color);
    EXPECT_EQ(0x00FF00u, p[1].color);
    for (size_t i = 2; i < p.size(); ++i) EXPECT_EQ(0x0000FFu, p[i].color);
    // Drawing the frame changes the current colour, so the old one must be back at the end, with
    // no restore too many.
    EXPECT_EQ(0u, w.colorDepth());
    EXPECT_EQ(0, w.unbalancedRestores());
}

TEST(GeomEntTag, CellsDrawTheirTextAndBordersThroughTheGridMatrix)
{
    // Cells are measured through the outside application, so the measurer has to be in place
    // before the tag is drawn. It answers "AB" with a width of 2 and a height of 2.
    CCellMeasurer measure(1.0, 2.0);
    CGeomEntTag tag;
    tag.m_pShell->m_ptOrigin = CGeomPoint3d(100, 0, 0);
    tag.m_font.m_strFace = L"Arial";
    tag.m_font.m_fHeight = 2.5;
    tag.m_pFrame->m_fWidth = 14;
    tag.m_pFrame->m_fHeight = 6;
    tag.m_sizeLayout = {10, 4};  // grid offset (2, -1)
    CGeomSketchFieldTag cell = tagCell(0, 0, 0, 0, L"AB");
    cell.m_ptFirst.set(0, 0);
    cell.m_ptSecond.set(10, -4);
    cell.m_ptText.set(1, -1);
    cell.SetBorders(0x01010101);
    tag.m_aFields.append(cell);
    CGeomSketchFieldTag own = tagCell(0, 1, 0, 1, L"C");
    own.m_text.m_font.m_strFace = L"Courier";
    tag.m_aFields.append(own);
    tag.m_aFields.append(tagCell(0, 2, 0, 2, L""));  // no text: nothing at all
    CRecordingWorld w;
    EXPECT_TRUE(tag.worldDraw(&w));
    const std::vector<CRecordingWorld::Primitive>& p = w.primitives();
    // Six primitives: the text "AB", its four borders, and the text "C", which has no borders.
    ASSERT_EQ(6u, p.size());
    ASSERT_EQ(CRecordingWorld::kText, p[0].kind);
    // The text point (1, -1), the grid offset (2, -1) and the origin (100, 0) add up to (103, -2).
    expectNear(CGeomPoint3d(103, -2, 0), p[0].points[0]);
    EXPECT_EQ(L"AB", p[0].text);
    EXPECT_EQ(L"Arial", p[0].face);
    expectNear(CGeomVector3d(0, 0, 1), p[0].normal);
    expectNear(CGeomVector3d(1, 0, 0), p[0].direction);
    // Borders top, right, bottom, left.
    const CGeomPoint3d c1(102, -1, 0), c2(112, -5, 0);
    // The corners are the cell's (0, 0) and (10, -4), moved by (102, -1). The direction of each
    // line matters: the bottom runs from right to left, and the left side from the top down.
    const CGeomPoint3d ends[4][2] = {{c1, CGeomPoint3d(112, -1, 0)},
                                     {CGeomPoint3d(112, -1, 0), c2},
                                     {c2, CGeomPoint3d(102, -5, 0)},
                                     {c1, CGeomPoint3d(102, -5, 0)}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(CRecordingWorld::kPolyline, p[1 + i].kind);
        expectNear(ends[i][0], p[1 + i].points[0]);
        expectNear(ends[i][1], p[1 + i].points[1]);
    }
    // A cell's own face goes before the tag's; the first cell names none and gets Arial.
    EXPECT_EQ(L"Courier", p[5].face);
}

TEST(GeomEntTag, DrawEmptyUnlessArrowOrSomeCellHasText)
{
    CGeomEntTag tag;
    tag.m_aFields.append(tagCell(0, 0, 0, 0, L""));
    tag.m_aFields.append(tagCell(1, 0, 1, 0, L""));
    EXPECT_TRUE(tag.isDrawEmpty());
    // An arrow is something to draw in itself, so it needs no text in the cells.
    tag.SetTagInfo(CGeomAccTagArrow());
    EXPECT_FALSE(tag.isDrawEmpty());
    // The area content replaces the arrow but draws nothing by itself, so the tag is empty again
    // until a cell gets text.
    tag.SetTagInfo(CGeomAccTagArea());
    EXPECT_TRUE(tag.isDrawEmpty());
    tag.m_aFields[1].m_text.m_strText = L"x";
    EXPECT_FALSE(tag.isDrawEmpty());
}

TEST(GeomEntTag, FullTextGivesOneTextPerCellWithText)
{
    CGeomEntTag tag;
    tag.m_pShell->m_ptOrigin = CGeomPoint3d(0, 0, 5);
    tag.m_font.m_strFace = L"Arial";
    tag.m_font.m_fHeight = 2.5;
    CGeomSketchFieldTag cell = tagCell(0, 0, 0, 0, L"A");
    cell.m_ptText.set(1, -2);
    tag.m_aFields.append(cell);
    tag.m_aFields.append(tagCell(0, 1, 0, 1, L""));
    CGeomSketchFieldTag sized = tagCell(0, 2, 0, 2, L"B");
    sized.m_text.m_font.m_fHeight = 4;
    sized.m_text.m_font.m_strFace = L"Courier";
    tag.m_aFields.append(sized);
    CGeomNote note;
    tag.CreateFullText(note);
    ASSERT_EQ(2, note.m_aTexts.length());
    // Neither a frame nor a layout size is set, so the grid has no offset. The text point is only
    // moved by the origin, which lifts it to z = 5.
    expectNear(CGeomPoint3d(1, -2, 5), note.m_aTexts[0]->m_ptOrigin);
    EXPECT_EQ(CString(L"A"), note.m_aTexts[0]->m_strText);
    EXPECT_EQ(CString(L"Arial"), note.m_aTexts[0]->m_font.m_strFace);
    EXPECT_EQ(2.5, note.m_aTexts[0]->m_font.m_fHeight);
    // Index 1 is the third cell, because the empty second one leaves no gap in the note. Its own
    // face and height replace the tag's.
    EXPECT_EQ(CString(L"Courier"), note.m_aTexts[1]->m_font.m_strFace);
    EXPECT_EQ(4.0, note.m_aTexts[1]->m_font.m_fHeight);
}

TEST(GeomEntTag, ClosestPointOfTheBoxWithoutAnOutline)
{
    CGeomEntTag tag;
    tag.m_pShell->m_ptOrigin = CGeomPoint3d(100, 50, 0);
    tag.m_sizeLayout = {10, 4};
    struct Case
    {
        double x, y, z;  // tag coordinates of the point
        double ex, ey;   // the box point expected
    };
    // The box runs from (0, 0) to (10, -4), and without an outline only its corners and side
    // middles can be chosen, not points between them. That is why (6, 0) snaps to (5, 0) although
    // it lies on the edge itself.
    const Case cases[] = {
        {6, 0, 0, 5, 0},    // right of the middle on the top edge, nearer the middle
        {8, 0, 3, 10, 0},   // nearer the corner; off the plane, projected first
        {7.5, 0, 0, 5, 0},  // equally near (w, 0) and (w / 2, 0): the later wins
        {-3, -2.2, 0, 0, -2}, {5, -9, 0, 5, -4},
    };
    for (const Case& c : cases) {
        const CGeomPoint3d pt = tag.closestPointTo(CGeomPoint3d(100 + c.x, 50 + c.y, c.z));
        expectNear(CGeomPoint3d(100 + c.ex, 50 + c.ey, 0), pt);
    }

    // A bubble of width 0 has no outline: the box points, not the world origin.
    tag.m_strFrameType = L"Bubble";
    tag.m_sizeLayout = {0, 4};
    // In tag coordinates the point is (3, -1.5). The box has shrunk to a line with points at y =
    // 0, -2 and -4, and -2 is nearest, which is world y = 48.
    expectNear(CGeomPoint3d(100, 48, 0), tag.closestPointTo(CGeomPoint3d(103, 48.5, 0)));

    // With an outline, its nearest point.
    tag.m_strFrameType = L"Rectangular";
    tag.m_sizeLayout = {10, 4};
    // The outline allows any point along an edge, so x stays 106; the box points alone would give
    // 105. The height of 7 is projected away first.
    expectNear(CGeomPoint3d(106, 50, 0), tag.closestPointTo(CGeomPoint3d(106, 51, 7)));
}
