// Viewports: the view of an object with the parts other objects hide taken out, grouped by the
// hiding object's type; the record of each version.

#include <gtest/gtest.h>

#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "GeomViewPort.h"
#include "GeomViewShell.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// Feeds a viewport lines, a mesh or texts together with a list of hider views, then checks how the
// content is split between visible and hidden groups. The duct line runs along x at z = 0 and the
// flat hiders stand nearer the viewer, so each cut can be read as an x coordinate. A hider acts
// only through its hide records, which name the type being hidden and give the display of the
// hidden part. The frames of viewport and hider must agree, since the comparison is made in eye
// space. The remaining tests pass records through an in-memory filer, which needs a rewind between
// Save and Open.
typedef AcTwoObject<CGeomPoint3d> Pair;

// Records differ only in type, colour and visibility; the other display values are fixed, so a
// group's colour tells which record it was made from.
CGeomLayerParam record(_OBJECTTYPE nType, int nColor, int bVisible = 1)
{
    return CGeomLayerParam(static_cast<char>(nType), bVisible, nColor, VrexDb::kLnWtByLayer, L"Hidden", 1.0);
}

// A square wall panel facing +z at height z, spanning x0..x1 and y -2..2, hiding ducts.
struct Wall
{
    // The hider lists store the address of this member, so a Wall must outlive every call that
    // uses such a list.
    CGeomViewShell view;

    Wall(double x0, double x1, double z, int nHideColor, int bHideVisible = 1,
         _OBJECTTYPE nType = kObjectWall)
    {
        CGeomShell mesh;
        // The plane takes a centre and two half-extents: x0 = 3, x1 = 4 gives centre 3.5 and
        // half-width 0.5.
        mesh.createPlane(CGeomPoint3d((x0 + x1) / 2, 0, z), CGeomVector3d((x1 - x0) / 2, 0, 0),
                         CGeomVector3d(0, 2, 0));
        // This frame equals a new viewport's default one (origin zero, up y, normal z), so tests
        // that leave the viewport's frame alone can compare world coordinates directly.
        view.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, mesh);
        view.m_nType = nType;
        // The record names what is hidden, a duct, while m_nType above says what does the hiding.
        view.m_aHideRecords.append(record(kObjectDuct, nHideColor, bHideVisible));
    }
};

// An empty outer list gives an empty array, and a line may hold a single point; the edge case test
// relies on both.
AcObjArray<AcMemArray<CGeomPoint3d>> polylines(
    std::initializer_list<std::initializer_list<CGeomPoint3d>> lines)
{
    AcObjArray<AcMemArray<CGeomPoint3d>> out;
    for (const auto& line : lines) {
        AcMemArray<CGeomPoint3d> pts;
        for (const CGeomPoint3d& p : line) pts.append(p);
        out.append(pts);
    }
    return out;
}

// The ends are compared in order, so a piece running the opposite way fails even if it covers the
// same stretch.
void expectPair(const Pair& actual, const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    expectNear(a, actual.first, 1e-9);
    expectNear(b, actual.second, 1e-9);
}

const AcObjArray<AcMemArray<CGeomPoint3d>> kDuct =
    polylines({{CGeomPoint3d(-5, 0, 0), CGeomPoint3d(5, 0, 0)}});

// One wall panel over x -2..2 hiding ducts (hidden parts in colour 6), a duct record of colour 3.
class GeomViewPortOneWall : public testing::Test
{
protected:
    GeomViewPortOneWall() : wall(-2, 2, 5, 6), own(record(kObjectDuct, 3)) { hiders.append(&wall.view); }

    // Declared before hiders, which keeps a pointer to its view. The test framework builds a new
    // fixture for each test, so the viewport also starts empty each time.
    Wall wall;
    AcMemArray<CGeomViewShell*> hiders;
    CGeomViewPort port;
    const CGeomLayerParam own;
};

}  // namespace

TEST(GeomViewPort, NothingHiddenStaysInactiveAndFilesTwoBytes)
{
    Wall wall(-2, 2, 5, 1);
    // The panel still covers x -2..2 of the line, so only the type mismatch keeps the duct whole.
    wall.view.m_aHideRecords[0].m_nType = kObjectPipe;  // hides pipes only
    AcMemArray<CGeomViewShell*> hiders;
    // A null entry in the list must be passed over without ending the search or failing the call.
    hiders.append(nullptr);
    hiders.append(&wall.view);
    CGeomViewPort port;
    const CGeomLayerParam own = record(kObjectDuct, 3);
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, kDuct, hiders, &own));
    // The flag tells whether anything was hidden, not whether the viewport holds lines: the whole
    // line is stored below while it stays 0.
    EXPECT_EQ(port.m_bActive, 0);
    ASSERT_EQ(port.m_aVisibleSets.length(), 1);
    EXPECT_EQ(port.m_aVisibleSets[0].m_nColor, 3);
    ASSERT_EQ(port.m_aVisibleSets[0].m_aLines.length(), 1);
    expectPair(port.m_aVisibleSets[0].m_aLines[0], CGeomPoint3d(-5, 0, 0), CGeomPoint3d(5, 0, 0));
    EXPECT_TRUE(port.m_aHiddenSets.isEmpty());

    CMemoryFiler f;
    ASSERT_EQ(1, port.Save(&f));
    // The first byte is the version, the second the active flag. The stored visible group is not
    // written for an inactive viewport.
    EXPECT_TRUE(f.matches({FilerTok::Char(1), FilerTok::Char(0)}));
}

TEST(GeomViewPort, NullRecordChangesNothing)
{
    AcMemArray<CGeomViewShell*> hiders;
    CGeomViewPort port;
    EXPECT_EQ(0, port.CreateViewportSet(kObjectDuct, kDuct, hiders, nullptr));
    AcObjArray<CGeomText> texts;
    // The list holds one text, so the 0 returned comes from the null record and not from having
    // nothing to do.
    texts.append(CGeomText());
    EXPECT_EQ(0, port.CreateViewportText(kObjectDuct, texts, hiders, nullptr));
    EXPECT_TRUE(port.m_aVisibleSets.isEmpty());
    EXPECT_TRUE(port.m_aVisibleTexts.isEmpty());
}

TEST_F(GeomViewPortOneWall, HiddenPiecesGoToTheHidersGroup)
{
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, kDuct, hiders, &own));
    EXPECT_EQ(port.m_bActive, 1);
    ASSERT_EQ(port.m_aVisibleSets.length(), 1);
    const CGeomViewSet& visible = port.m_aVisibleSets[0];
    // The line -5..5 is cut at the panel's edges -2 and 2. The outer pieces stay in one visible
    // group, in the order they lie along the line.
    ASSERT_EQ(visible.m_aLines.length(), 2);
    expectPair(visible.m_aLines[0], CGeomPoint3d(-5, 0, 0), CGeomPoint3d(-2, 0, 0));
    expectPair(visible.m_aLines[1], CGeomPoint3d(2, 0, 0), CGeomPoint3d(5, 0, 0));
    ASSERT_EQ(port.m_aHiddenSets.length(), 1);
    const CGeomViewSet& hidden = port.m_aHiddenSets[0];
    EXPECT_EQ(hidden.m_nColor, 6);
    // The hidden group takes its colour from the wall's hide record but keeps the type of the
    // object drawn.
    EXPECT_EQ(hidden.m_nType, kObjectDuct);
    ASSERT_EQ(hidden.m_aLines.length(), 1);
    expectPair(hidden.m_aLines[0], CGeomPoint3d(-2, 0, 0), CGeomPoint3d(2, 0, 0));

    CMemoryFiler f;
    ASSERT_EQ(1, port.Save(&f));
    f.rewind();
    CGeomViewPort back;
    ASSERT_EQ(1, back.Open(&f));
    // Reaching the end shows that Open reads exactly as many tokens as Save wrote.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(back.m_bActive, 1);
    ASSERT_EQ(back.m_aHiddenSets.length(), 1);
    expectPair(back.m_aHiddenSets[0].m_aLines[0], CGeomPoint3d(-2, 0, 0), CGeomPoint3d(2, 0, 0));
    EXPECT_EQ(back.m_aVisibleSets[0].m_aLines.length(), 2);

    expectEveryFilerCallFailure(port);
}

TEST(GeomViewPort, TwoHidersOfOneTypeShareOneGroup)
{
    // The two walls carry different colours, 6 and 9, so the shared group shows which wall's
    // record it took.
    Wall left(-4, -3, 5, 6), right(3, 4, 5, 9);
    Wall slab(-1, 1, 5, 2, 1, kObjectSlab);
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(&left.view);
    // The slab stands between the walls in the list, so grouping has to find the earlier wall
    // group again rather than compare with the last one made.
    hiders.append(&slab.view);
    hiders.append(&right.view);
    CGeomViewPort port;
    const CGeomLayerParam own = record(kObjectDuct, 3);
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, kDuct, hiders, &own));
    ASSERT_EQ(port.m_aHiddenSets.length(), 2);
    // The walls' group comes first, with the first wall's display and the duct's own type.
    const CGeomViewSet& walls = port.m_aHiddenSets[0];
    EXPECT_EQ(walls.m_nColor, 6);
    EXPECT_EQ(walls.m_nType, kObjectDuct);
    ASSERT_EQ(walls.m_aLines.length(), 2);
    expectPair(walls.m_aLines[0], CGeomPoint3d(-4, 0, 0), CGeomPoint3d(-3, 0, 0));
    expectPair(walls.m_aLines[1], CGeomPoint3d(3, 0, 0), CGeomPoint3d(4, 0, 0));
    EXPECT_EQ(port.m_aHiddenSets[1].m_nColor, 2);
    // Three gaps in -5..5 leave four pieces: -5..-4, -3..-1, 1..3 and 4..5.
    EXPECT_EQ(port.m_aVisibleSets[0].m_aLines.length(), 4);
}

TEST(GeomViewPort, InvisibleHideRecordTakesPartsOutWithoutStoringThem)
{
    Wall wall(-2, 2, 5, 6, 0);
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(&wall.view);
    CGeomViewPort port;
    const CGeomLayerParam own = record(kObjectDuct, 3);
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, kDuct, hiders, &own));
    // Active even without a hidden group, because the visible lines no longer match the full
    // object.
    EXPECT_EQ(port.m_bActive, 1);
    EXPECT_TRUE(port.m_aHiddenSets.isEmpty());
    EXPECT_EQ(port.m_aVisibleSets[0].m_aLines.length(), 2);
}

TEST_F(GeomViewPortOneWall, PolylineFormEdgeCases)
{
    // No polyline, or one with a single point, counts as success but creates no group, not even an
    // empty one.
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, polylines({}), hiders, &own));
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, polylines({{CGeomPoint3d(9, 9, 9)}}), hiders, &own));
    EXPECT_TRUE(port.m_aVisibleSets.isEmpty());
    EXPECT_EQ(port.m_bActive, 0);
    // A polyline of three points gives two pieces, joined on the view plane.
    ASSERT_EQ(1, port.CreateViewportSet(
                     kObjectDuct,
                     polylines({{CGeomPoint3d(3, 0, 0), CGeomPoint3d(4, 0, 0), CGeomPoint3d(5, 0, 0)}}),
                     hiders, &own));
    ASSERT_EQ(port.m_aVisibleSets.length(), 1);
    ASSERT_EQ(port.m_aVisibleSets[0].m_aLines.length(), 1);
    // The line starts at x = 3, beyond the panel's edge at 2, so nothing is cut and the shared
    // point at x = 4 disappears in the join.
    expectPair(port.m_aVisibleSets[0].m_aLines[0], CGeomPoint3d(3, 0, 0), CGeomPoint3d(5, 0, 0));
}

TEST(GeomViewPort, ViewFrameMapsEyeSpaceBackToTheWorld)
{
    // Seen from +X with Z up (eye x runs along world y); the wall in the plane x = 5 faces the viewer.
    CGeomShell mesh;
    mesh.createPlane(CGeomPoint3d(5, 0, 0), CGeomVector3d(0, 2, 0), CGeomVector3d(0, 0, 2));
    CGeomViewShell wall;
    // The origin is off zero so that a mapping that forgot to add it back would shift the result.
    // Hider and viewport are given the same origin, normal and up vector.
    wall.CreateViewShell(CGeomPoint3d(1, 1, 1), CGeomVector3d::kXAxis, CGeomVector3d::kZAxis, mesh);
    wall.m_nType = kObjectWall;
    wall.m_aHideRecords.append(record(kObjectDuct, 6));
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(&wall);
    CGeomViewPort port;
    // The frame has to be set before the lines are handed in, as it is used to take them into eye
    // space and back.
    port.m_ptOrigin = CGeomPoint3d(1, 1, 1);
    port.m_vUp = CGeomVector3d::kZAxis;
    port.m_vNormal = CGeomVector3d::kXAxis;
    const CGeomLayerParam own = record(kObjectDuct, 3);
    ASSERT_EQ(
        1, port.CreateViewportSet(kObjectDuct, polylines({{CGeomPoint3d(0, -5, 0), CGeomPoint3d(0, 5, 0)}}),
                                  hiders, &own));
    ASSERT_EQ(port.m_aHiddenSets.length(), 1);
    ASSERT_EQ(port.m_aHiddenSets[0].m_aLines.length(), 1);
    // With the origin at y = 1, the panel's y -2..2 becomes eye x -3..1 and the line's -5..5
    // becomes -6..4. The hidden part is -3..1, which maps back to world y -2..2.
    expectPair(port.m_aHiddenSets[0].m_aLines[0], CGeomPoint3d(0, -2, 0), CGeomPoint3d(0, 2, 0));
}

TEST_F(GeomViewPortOneWall, TextsHiddenByInsertionPoint)
{
    AcObjArray<CGeomText> texts;
    // This insertion point lies under the panel; the next one, at x = 9, is well clear of it. A
    // text goes whole to one side and is never cut.
    texts.append(CGeomText(CGeomAxis(CGeomPoint3d(0, 0, 0))));
    texts.append(CGeomText(CGeomAxis(CGeomPoint3d(9, 0, 0))));
    texts[0].m_strText = L"behind";
    texts[1].m_strText = L"clear";
    ASSERT_EQ(1, port.CreateViewportText(kObjectDuct, texts, hiders, &own));
    // The caller's array keeps both texts; sorting them into groups takes nothing out of it.
    EXPECT_EQ(texts.length(), 2);
    EXPECT_EQ(port.m_bActive, 1);
    ASSERT_EQ(port.m_aVisibleTexts.length(), 1);
    // The visible text group has kind 0, whereas the hidden one below carries the type of the
    // object the texts belong to.
    EXPECT_EQ(port.m_aVisibleTexts[0].m_nKind, 0);
    EXPECT_EQ(port.m_aVisibleTexts[0].m_nColor, 3);
    ASSERT_EQ(port.m_aVisibleTexts[0].m_aTexts.length(), 1);
    EXPECT_STREQ(port.m_aVisibleTexts[0].m_aTexts[0].m_strText, L"clear");
    ASSERT_EQ(port.m_aHiddenTexts.length(), 1);
    EXPECT_EQ(port.m_aHiddenTexts[0].m_nKind, kObjectDuct);
    EXPECT_EQ(port.m_aHiddenTexts[0].m_nColor, 6);
    ASSERT_EQ(port.m_aHiddenTexts[0].m_aTexts.length(), 1);
    EXPECT_STREQ(port.m_aHiddenTexts[0].m_aTexts[0].m_strText, L"behind");
    expectNear(CGeomPoint3d(0, 0, 0), port.m_aHiddenTexts[0].m_aTexts[0].m_ptOrigin);
}

TEST_F(GeomViewPortOneWall, TransformMovesContentNotFrame)
{
    port.CreateViewportSet(kObjectDuct, kDuct, hiders, &own);
    AcObjArray<CGeomText> texts;
    texts.append(CGeomText(CGeomAxis(CGeomPoint3d(0, 0, 0))));
    port.CreateViewportText(kObjectDuct, texts, hiders, &own);
    CGeomMatrix3d move;
    // The move runs along y, across the line, so the cut positions in x stay as they were and only
    // y changes to 10.
    move.setToTranslation(CGeomVector3d(0, 10, 0));
    port.transformBy(move);
    expectPair(port.m_aHiddenSets[0].m_aLines[0], CGeomPoint3d(-2, 10, 0), CGeomPoint3d(2, 10, 0));
    expectPair(port.m_aVisibleSets[0].m_aLines[0], CGeomPoint3d(-5, 10, 0), CGeomPoint3d(-2, 10, 0));
    expectNear(CGeomPoint3d(0, 10, 0), port.m_aHiddenTexts[0].m_aTexts[0].m_ptOrigin);
    // The frame still has its default values, so moving the content does not move the direction it
    // is seen from.
    expectNear(CGeomPoint3d(0, 0, 0), port.m_ptOrigin);
    expectNear(CGeomVector3d(0, 1, 0), port.m_vUp);
    expectNear(CGeomVector3d(0, 0, 1), port.m_vNormal);

    // Copies are deep; clear empties everything.
    CGeomViewPort copy(port);
    // The source is emptied after the copy is made, so the counts checked on the copy would drop
    // to zero if the two shared their arrays.
    port.clear();
    EXPECT_EQ(port.m_bActive, 0);
    EXPECT_TRUE(port.m_aHiddenSets.isEmpty());
    EXPECT_TRUE(port.m_aHiddenTexts.isEmpty());
    EXPECT_EQ(copy.m_bActive, 1);
    EXPECT_EQ(copy.m_aHiddenSets[0].m_aLines.length(), 1);
    // Self-assignment must keep the contents; clearing the target before copying would lose the
    // hidden text checked below.
    copy = *&copy;
    // The only text lies under the panel, so no visible text group was ever made.
    EXPECT_EQ(copy.m_aVisibleTexts.length(), 0);
    EXPECT_EQ(copy.m_aHiddenTexts.length(), 1);
}

TEST(GeomViewPort, OlderAndInactiveRecords)
{
    CGeomViewSet set(record(kObjectDuct, 4));
    set.m_aLines.append(Pair(CGeomPoint3d(1, 2, 3), CGeomPoint3d(4, 5, 6)));
    // Version 0: no active byte; the view follows at once and is in use.
    CMemoryFiler v0;
    // After the version byte come origin, up vector and normal, in that order; the three differ,
    // so a swap would show in the checks.
    v0.put(FilerTok::Char(0))
        .put(FilerTok::Point3d(7, 8, 9))
        .put(FilerTok::Vector3d(0, 0, 1))
        .put(FilerTok::Vector3d(1, 0, 0));
    // The count of visible sets precedes the sets themselves. The set writes its own tokens, which
    // keeps this hand-made record in step with its format.
    v0.put(FilerTok::Short(1));
    ASSERT_TRUE(set.Save(&v0));
    // Three more list counts follow. The negative one is read as an empty list: opening still
    // succeeds and no tokens are left over.
    v0.put(FilerTok::Short(0)).put(FilerTok::Short(-3)).put(FilerTok::Short(0));
    CGeomViewPort port;
    ASSERT_EQ(1, port.Open(&v0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(port.m_bActive, 1);
    expectNear(CGeomPoint3d(7, 8, 9), port.m_ptOrigin);
    expectNear(CGeomVector3d(0, 0, 1), port.m_vUp);
    expectNear(CGeomVector3d(1, 0, 0), port.m_vNormal);
    ASSERT_EQ(port.m_aVisibleSets.length(), 1);
    EXPECT_EQ(port.m_aVisibleSets[0].m_nColor, 4);
    EXPECT_TRUE(port.m_aVisibleTexts.isEmpty());

    // Version 1 with active byte 0 opens as a cleared viewport.
    CMemoryFiler v1;
    v1.put(FilerTok::Char(1)).put(FilerTok::Char(0));
    // The same viewport still holds the version 0 content, so this also checks that opening an
    // inactive record drops the old groups and restores the default frame.
    ASSERT_EQ(1, port.Open(&v1));
    EXPECT_TRUE(v1.atEnd());
    EXPECT_EQ(port.m_bActive, 0);
    EXPECT_TRUE(port.m_aVisibleSets.isEmpty());
    expectNear(CGeomPoint3d(0, 0, 0), port.m_ptOrigin);
    expectNear(CGeomVector3d(0, 1, 0), port.m_vUp);

    CMemoryFiler v2;
    v2.put(FilerTok::Char(2)).put(FilerTok::Char(1));
    // A version above 1 is refused, even though the active byte after it looks ordinary.
    EXPECT_EQ(0, port.Open(&v2));
}

TEST(GeomViewPort, SaveRefusesMoreSetsThanAShortCounts)
{
    CGeomViewPort port;
    // List counts are filed as 16-bit shorts, whose largest value is 32767; this is one more.
    port.m_aHiddenTexts.setLogicalLength(32768);
    CMemoryFiler f;
    // Inactive: nothing but the flag is written, so the lists do not matter.
    EXPECT_EQ(1, port.Save(&f));
    port.m_bActive = 1;
    CMemoryFiler g;
    EXPECT_EQ(0, port.Save(&g));
    // The length is checked before the first token goes out, so a refused save leaves no partial
    // record behind.
    EXPECT_EQ(0, g.tokenCount());
}

TEST(GeomViewPort, MeshFormUsesTheEdgesSeenInTheView)
{
    // A box seen from above shows its four top edges; a wall over x 0..4 hides their right half.
    CGeomShell box;
    box.createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 0, 1), 1.0);
    // The panel's edge at x = 0 cuts the two top edges that run along x. The two that run along y
    // fall whole to one side each, so four edges give three visible and three hidden pieces.
    Wall wall(0, 4, 5, 6);
    AcMemArray<CGeomViewShell*> hiders;
    hiders.append(&wall.view);
    CGeomViewPort port;
    const CGeomLayerParam own = record(kObjectDuct, 3);
    ASSERT_EQ(1, port.CreateViewportSet(kObjectDuct, box, hiders, &own));
    EXPECT_EQ(port.m_bActive, 1);
    ASSERT_EQ(port.m_aVisibleSets.length(), 1);
    ASSERT_EQ(port.m_aHiddenSets.length(), 1);
    const CGeomPointPairs& seen = port.m_aVisibleSets[0].m_aLines;
    const CGeomPointPairs& hidden = port.m_aHiddenSets[0].m_aLines;
    ASSERT_EQ(seen.length(), 3);
    ASSERT_EQ(hidden.length(), 3);
    for (int i = 0; i < 3; ++i) {
        // Cut pieces on both sides end at x = 0, so the tolerance lets that end belong to either
        // group.
        EXPECT_LE(seen[i].first.x, 1e-9);
        EXPECT_LE(seen[i].second.x, 1e-9);
        EXPECT_GE(hidden[i].first.x, -1e-9);
        EXPECT_GE(hidden[i].second.x, -1e-9);
        // The pieces keep the height of the box's top: they are cut where they lie, not flattened
        // onto the view plane or the panel.
        EXPECT_NEAR(seen[i].first.z, 1.0, 1e-9);
        EXPECT_NEAR(hidden[i].second.z, 1.0, 1e-9);
    }
}
