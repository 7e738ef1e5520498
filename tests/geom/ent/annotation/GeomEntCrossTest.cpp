// The cross-section view: copies, casts, moving, the section matrix, the header and notation
// offsets and the internal block.

#include <gtest/gtest.h>

#include <vector>

#include "GeomCell.h"
#include "GeomConst.h"
#include "GeomEntCross.h"
#include "GeomEntTag.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "ScriptedArx.h"
#include "ent/duct/DuctTestUtil.h"

namespace {

// The section from (0,0,0) to (10,0,0) seen along world Y: its frame has X = world X, Z = world -Y
// and Y = world Z. One cut object holds a piece spanning world z from -1 to 3.
CGeomEntCross sectionView()
{
    CGeomEntCross cross;
    cross.m_ptEnd = CGeomPoint3d(10, 0, 0);
    cross.m_vView = CGeomVector3d(0, 1, 0);
    cross.m_fDepth = 2.0;
    cross.m_strLetter = L"A";
    cross.m_fontNotation.m_fHeight = 2.0;
    CGeomAccCrossObj obj;
    CGeomShell box;
    box.createBox(CGeomPoint3d(2, 0, -1), CGeomPoint3d(4, 1, 3));
    obj.m_aShell.append(CGeomAccCrossShell(box));
    obj.m_aShell.append(CGeomAccCrossShell());  // empty pieces do not count
    obj.m_id = 55;
    cross.m_aCross.append(obj);
    return cross;
}

// Answers every text cell with 4 x 1 and keeps the texts asked for.
struct CellAnswers
{
    CScriptedArx app;
    std::vector<CString> texts;
    CellAnswers()
    {
        app.on(ARXREQ_CELLSIZE, [this](tagARXREQUEST* r) {
            CGeomCell* pCell = static_cast<CGeomCell*>(r->m_pData);
            texts.push_back(pCell->m_strText);
            pCell->m_fWidth = 4.0;
            pCell->m_fHeight = 1.0;
            return 1;
        });
    }
};

}  // namespace

TEST(GeomEntCross, DefaultsCopiesAndCasts)
{
    CGeomEntCross cross;
    EXPECT_EQ(kObjectCrossSection, cross.getType());
    EXPECT_EQ(1, cross.m_nHeaderAlignH);
    EXPECT_EQ(2, cross.m_nHeaderAlignV);
    EXPECT_EQ(0, cross.m_nHeader);
    EXPECT_EQ(0, cross.m_nNotation);
    EXPECT_EQ(-1, cross.m_nLineWeight);
    EXPECT_EQ(0.0, cross.m_fDepth);

    CGeomEntCross view = sectionView();
    CGeomEntity* pClone = view.clone();
    ASSERT_NE(nullptr, CGeomEntCross::cast(pClone));
    view.m_aCross[0].m_id = 1;
    EXPECT_EQ(55, CGeomEntCross::cast(pClone)->m_aCross[0].m_id.get());
    EXPECT_EQ(CString(L"A"), CGeomEntCross::cast(pClone)->m_strLetter);
    delete pClone;

    CGeomEntTag tag;
    EXPECT_EQ(nullptr, CGeomEntCross::cast(&tag));
    EXPECT_EQ(nullptr, CGeomEntCross::cast(static_cast<const CGeomEntity*>(&tag)));
    EXPECT_EQ(nullptr, CGeomEntCross::cast(static_cast<CGeomEntity*>(nullptr)));
    cross.copy(&tag);  // another class: nothing
    EXPECT_TRUE(cross.m_aCross.isEmpty());
    cross.copy(&view);
    EXPECT_EQ(1, cross.m_aCross.length());
    EXPECT_EQ(2.0, cross.m_fDepth);
    const CGeomEntCross& self = cross;
    cross = self;
    EXPECT_EQ(1, cross.m_aCross.length());

    cross.m_nLineWeight = 30;
    cross.m_nHeaderAlignH = 0;
    cross.m_fontHeader.m_strFace = L"Arial";
    cross.clear();
    EXPECT_TRUE(cross.m_aCross.isEmpty());
    EXPECT_TRUE(cross.m_strLetter.IsEmpty());
    EXPECT_TRUE(cross.m_fontHeader.m_strFace.IsEmpty());
    EXPECT_EQ(-1, cross.m_nLineWeight);
    EXPECT_EQ(1, cross.m_nHeaderAlignH);
    EXPECT_EQ(CGeomPoint3d(), cross.m_ptEnd);
}

TEST(GeomEntCross, MovingMovesOnlyTheView)
{
    CGeomEntCross cross = sectionView();
    // The insertion frame starts as the world frame; the section's Y (world Z) becomes its Y.
    const CGeomMatrix3d before = cross.getCrossMatrix();
    CGeomPoint3d p(3, 0, 2);
    p.transformBy(before);
    expectPt(CGeomPoint3d(3, 2, 0), p);

    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(100, 0, 0));
    cross.m_aPoints.append(CGeomPoint3d(1, 1, 1));
    cross.transformBy(m);
    expectPt(CGeomPoint3d(100, 0, 0), cross.m_pShell->m_ptOrigin);
    EXPECT_EQ(CGeomPoint3d(), cross.m_ptStart);
    EXPECT_EQ(CGeomPoint3d(10, 0, 0), cross.m_ptEnd);
    EXPECT_EQ(CGeomVector3d(0, 1, 0), cross.m_vView);
    CGeomPoint3d lo, hi;
    cross.m_aCross[0].m_aShell[0].MinMaxBox(lo, hi);
    expectPt(CGeomPoint3d(2, 0, -1), lo);
    EXPECT_EQ(CGeomPoint3d(1, 1, 1), cross.m_aPoints[0]);
    CGeomPoint3d q(3, 0, 2);
    q.transformBy(cross.getCrossMatrix());
    expectPt(CGeomPoint3d(103, 2, 0), q);

    // A stored view moves along rather than being dropped.
    CGeomViewPort v;
    v.m_bActive = 1;
    cross.setView(&v);
    cross.transformBy(m);
    EXPECT_NE(nullptr, cross.getView());
}

TEST(GeomEntCross, HeaderOffsetsFollowTheAlignments)
{
    CellAnswers cells;
    CGeomEntCross cross = sectionView();
    cross.m_nHeaderAlignH = 1;
    cross.m_nHeaderAlignV = 2;
    cross.recalcLayout();
    ASSERT_EQ(2u, cells.texts.size());
    EXPECT_EQ(CString(L"A - A"), cells.texts[0]);
    EXPECT_EQ(CString(L"A"), cells.texts[1]);

    // Along: start, centred, end, with L = 10 and the header 4 wide. Across, with the pieces from
    // -1 to 3 and the header 1 high: above, centred, below.
    struct Case
    {
        int h, v;
        double x, y;
    } cases[] = {{0, 2, 0.0, -3.0}, {1, 2, 3.0, -3.0}, {2, 2, 6.0, -3.0}, {7, 0, 3.0, 4.0}, {0, 1, 0.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.v);
        cross.m_nHeaderAlignH = c.h;
        cross.m_nHeaderAlignV = c.v;
        cross.m_vHeader = CGeomVector3d(9, 9, 9);
        cross.recalcLayout();
        expectVec(CGeomVector3d(c.x, c.y, 0), cross.m_vHeader);
    }

    // Along the insertion frame wherever it was moved.
    CGeomMatrix3d turn;
    turn.setToRotation(GeomConst::kPi / 2, CGeomVector3d(0, 0, 1), CGeomPoint3d());
    cross.transformBy(turn);
    cross.m_nHeaderAlignH = 2;
    cross.m_nHeaderAlignV = 0;
    cross.recalcLayout();
    expectVec(CGeomVector3d(-4, 6, 0), cross.m_vHeader);

    // Without pieces the header lands far away.
    cross.m_aCross.setLogicalLength(0);
    cross.recalcLayout();
    EXPECT_GT(cross.m_vHeader.length(), 1e9);
}

TEST(GeomEntCross, NotationOffsets)
{
    CellAnswers cells;
    CGeomEntCross cross = sectionView();
    cross.m_vNotationStart = CGeomVector3d(1, 2, 3);
    cross.m_vNotationEnd = CGeomVector3d(4, 5, 6);
    for (int style : {0, 3}) {
        cross.m_nNotation = style;
        cross.recalcLayout();
        EXPECT_EQ(CGeomVector3d(1, 2, 3), cross.m_vNotationStart);
        EXPECT_EQ(CGeomVector3d(4, 5, 6), cross.m_vNotationEnd);
    }
    // Style 1: twice the font height (2) out along the line and back against the view, less half
    // the letter's cell (4 x 1); style 2: once the font height.
    cross.m_nNotation = 1;
    cross.recalcLayout();
    expectVec(CGeomVector3d(2, -4.5, 0), cross.m_vNotationStart);
    expectVec(CGeomVector3d(-6, -4.5, 0), cross.m_vNotationEnd);
    cross.m_nNotation = 2;
    cross.recalcLayout();
    expectVec(CGeomVector3d(0, -2.5, 0), cross.m_vNotationStart);
    expectVec(CGeomVector3d(-4, -2.5, 0), cross.m_vNotationEnd);
}

TEST(GeomEntCross, InternalBlock)
{
    // A default view: zero points and vectors, alignments 1 and 2, lineweight -1 last.
    const CGeomEntCross empty;
    CMemoryFiler f;
    ASSERT_EQ(1, empty.SaveInternal(&f));
    CMemoryFiler fonts;
    empty.m_fontHeader.Save(&fonts);
    std::vector<FilerTok> expected = {FilerTok::Char(0),
                                      FilerTok::Point3d(0, 0, 0),
                                      FilerTok::Point3d(0, 0, 0),
                                      FilerTok::Vector3d(0, 0, 0),
                                      FilerTok::Double(0),
                                      FilerTok::Short(0),
                                      FilerTok::Int(1),
                                      FilerTok::Int(2),
                                      FilerTok::Int(0),
                                      FilerTok::Int(0),
                                      FilerTok::Vector3d(0, 0, 0),
                                      FilerTok::Vector3d(0, 0, 0),
                                      FilerTok::Vector3d(0, 0, 0)};
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < fonts.tokenCount(); ++i) expected.push_back(fonts.token(i));
    }
    expected.push_back(FilerTok::String(L""));
    expected.push_back(FilerTok::Int(-1));
    EXPECT_TRUE(f.matches(expected));

    CGeomEntCross cross = sectionView();
    cross.m_nHeader = 2;
    cross.m_nNotation = 1;
    cross.m_nLineWeight = 35;
    cross.m_vHeader = CGeomVector3d(1, 2, 3);
    cross.m_fontHeader.m_strFace = L"Arial";
    CMemoryFiler g;
    ASSERT_EQ(1, cross.SaveInternal(&g));
    g.rewind();
    CGeomEntCross back;
    back.m_aCross.append(CGeomAccCrossObj());
    ASSERT_EQ(1, back.OpenInternal(&g));
    EXPECT_TRUE(g.atEnd());
    ASSERT_EQ(1, back.m_aCross.length());
    EXPECT_EQ(55, back.m_aCross[0].m_id.get());
    EXPECT_EQ(2, back.m_aCross[0].m_aShell.length());
    EXPECT_EQ(CGeomPoint3d(10, 0, 0), back.m_ptEnd);
    EXPECT_EQ(CGeomVector3d(0, 1, 0), back.m_vView);
    EXPECT_EQ(2.0, back.m_fDepth);
    EXPECT_EQ(2, back.m_nHeader);
    EXPECT_EQ(1, back.m_nNotation);
    EXPECT_EQ(CGeomVector3d(1, 2, 3), back.m_vHeader);
    EXPECT_EQ(CString(L"Arial"), back.m_fontHeader.m_strFace);
    EXPECT_EQ(2.0, back.m_fontNotation.m_fHeight);
    EXPECT_EQ(CString(L"A"), back.m_strLetter);
    EXPECT_EQ(35, back.m_nLineWeight);

    // The whole record of the entity, and a failure at every filer call.
    expectEveryFilerCallFailure(cross);

    // Another version fails; a count beyond the objects there fails without allocating for it.
    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_EQ(0, CGeomEntCross().OpenInternal(&bad));
    CMemoryFiler shortList;
    shortList.put(FilerTok::Char(0)).put(FilerTok::Point3d(0, 0, 0)).put(FilerTok::Point3d(0, 0, 0));
    shortList.put(FilerTok::Vector3d(0, 0, 0)).put(FilerTok::Double(0)).put(FilerTok::Short(32000));
    CGeomEntCross fromShort;
    EXPECT_EQ(0, fromShort.OpenInternal(&shortList));
    EXPECT_TRUE(fromShort.m_aCross.isEmpty());
    // A negative count reads as no cut objects.
    CMemoryFiler negative;
    ASSERT_EQ(1, empty.SaveInternal(&negative));
    CMemoryFiler patched;
    for (int i = 0; i < negative.tokenCount(); ++i)
        patched.put(i == 5 ? FilerTok::Short(-4) : negative.token(i));
    CGeomEntCross fromNegative;
    EXPECT_EQ(1, fromNegative.OpenInternal(&patched));
    EXPECT_TRUE(fromNegative.m_aCross.isEmpty());
}
