// Hidden-line removal by a view shell: splitting line pieces where they pass into or behind a
// cover, and hiding texts by their insertion points.

#include <gtest/gtest.h>

#include <vector>

#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "GeomViewShell.h"

namespace {

typedef AcTwoObject<CGeomPoint3d> Pair;

// The hider seen from above (eye space = world space): a plate at z = 5 over x, y in -2..2.
CGeomViewShell plateAbove()
{
    CGeomShell mesh;
    mesh.createPlane(CGeomPoint3d(0, 0, 5), CGeomVector3d(2, 0, 0), CGeomVector3d(0, 2, 0));
    CGeomViewShell view;
    view.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, mesh);
    return view;
}

struct Hidden
{
    CGeomPointPairs visible, hidden;
};

Hidden hide(const CGeomViewShell& view, std::initializer_list<Pair> pairs)
{
    Hidden out;
    for (const Pair& p : pairs) out.visible.append(p);
    EXPECT_EQ(1, view.HideLines(out.visible, out.hidden));
    return out;
}

void expectPairs(const CGeomPointPairs& actual, std::initializer_list<Pair> expected)
{
    ASSERT_EQ(static_cast<int>(expected.size()), actual.length());
    int i = 0;
    for (const Pair& p : expected) {
        SCOPED_TRACE(i);
        expectNear(p.first, actual[i].first, 1e-9);
        expectNear(p.second, actual[i].second, 1e-9);
        ++i;
    }
}

Pair P(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Pair(CGeomPoint3d(x1, y1, z1), CGeomPoint3d(x2, y2, z2));
}

}  // namespace

TEST(GeomViewShell, SegmentPassingBehindIsSplitAtTheSilhouette)
{
    const Hidden r = hide(plateAbove(), {P(-9, 0, 9, -8, 0, 9), P(-5, 0, 0, 5, 0, 0), P(8, 0, 0, 9, 0, 0)});
    // The pieces replace the pair in place; the pairs around it stay as they were.
    expectPairs(r.visible,
                {P(-9, 0, 9, -8, 0, 9), P(-5, 0, 0, -2, 0, 0), P(2, 0, 0, 5, 0, 0), P(8, 0, 0, 9, 0, 0)});
    expectPairs(r.hidden, {P(-2, 0, 0, 2, 0, 0)});
}

TEST(GeomViewShell, StartBehindEndClear)
{
    const Hidden r = hide(plateAbove(), {P(0, 0, 1, 0, 6, 1)});
    expectPairs(r.visible, {P(0, 2, 1, 0, 6, 1)});
    expectPairs(r.hidden, {P(0, 0, 1, 0, 2, 1)});
    // Wholly behind: the pair leaves the visible list; the next pair is examined next.
    const Hidden all = hide(plateAbove(), {P(-1, 0, 0, 1, 0, 0), P(7, 0, 0, 8, 0, 0)});
    expectPairs(all.visible, {P(7, 0, 0, 8, 0, 0)});
    expectPairs(all.hidden, {P(-1, 0, 0, 1, 0, 0)});
}

TEST(GeomViewShell, SegmentPiercingTheCoverHidesThePartBehind)
{
    // A duct passing through a wall: the part behind the wall must not show through it.
    const Hidden r = hide(plateAbove(), {P(-1, 0, 10, 1, 0, 0)});
    expectPairs(r.visible, {P(-1, 0, 10, 0, 0, 5)});
    expectPairs(r.hidden, {P(0, 0, 5, 1, 0, 0)});
    // Through the plate and out beyond its edge behind it: only the middle is hidden.
    const Hidden out = hide(plateAbove(), {P(0, 0, 8, 0, 4, 0)});
    expectPairs(out.visible, {P(0, 0, 8, 0, 1.5, 5), P(0, 2, 4, 0, 4, 0)});
    expectPairs(out.hidden, {P(0, 1.5, 5, 0, 2, 4)});
}

TEST(GeomViewShell, PiecesThatStayVisible)
{
    const Pair cases[] = {
        P(-1, 0, 5, 1, 0, 5),  // in the cover's plane, inside it
        P(-5, 0, 6, 5, 0, 6),  // in front of the cover
        P(-5, 3, 0, 5, 3, 0),  // beside it
        P(0, 0, 5, 0, 1, 9),   // from the cover toward the viewer
        P(1, 1, 1, 1, 1, 1),   // a single point
    };
    for (const Pair& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.x << "," << c.first.y << "," << c.first.z);
        const Hidden r = hide(plateAbove(), {c});
        expectPairs(r.visible, {c});
        EXPECT_TRUE(r.hidden.isEmpty());
    }
}

TEST(GeomViewShell, HidersThatHideNothing)
{
    // Turned away from the viewer: no covers.
    CGeomShell down;
    down.createPlane(CGeomPoint3d(0, 0, 5), CGeomVector3d(0, 2, 0), CGeomVector3d(2, 0, 0));
    CGeomViewShell away;
    away.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, down);
    Hidden r = hide(away, {P(-1, 0, 0, 1, 0, 0)});
    expectPairs(r.visible, {P(-1, 0, 0, 1, 0, 0)});
    EXPECT_TRUE(r.hidden.isEmpty());

    // A cover whose first three points are collinear has no test plane.
    CGeomShell flat;
    for (const CGeomPoint3d& p : {CGeomPoint3d(-2, -2, 5), CGeomPoint3d(0, -2, 5), CGeomPoint3d(2, -2, 5),
                                  CGeomPoint3d(2, 2, 5), CGeomPoint3d(-2, 2, 5)})
        flat.m_aPoints.append(p);
    CGeomFace face;
    face.m_vNormal = CGeomVector3d::kZAxis;
    for (short k = 0; k < 5; ++k) face.m_aLoop.append(k);
    flat.m_aFaces.append(face);
    CGeomViewShell collinear;
    collinear.CreateViewShell(CGeomPoint3d::kOrigin, CGeomVector3d::kZAxis, CGeomVector3d::kYAxis, flat);
    r = hide(collinear, {P(-5, 0, 0, 5, 0, 0)});
    expectPairs(r.visible, {P(-5, 0, 0, 5, 0, 0)});
    EXPECT_TRUE(r.hidden.isEmpty());
}

TEST(GeomViewShell, TextsByInsertionPoint)
{
    AcObjArray<CGeomText> visible, hidden;
    const CGeomPoint3d at[] = {CGeomPoint3d(0, 0, 0), CGeomPoint3d(2, 1, 0), CGeomPoint3d(5, 0, 0),
                               CGeomPoint3d(0, 0, 7), CGeomPoint3d(1, 1, 5)};
    for (const CGeomPoint3d& p : at) visible.append(CGeomText(CGeomAxis(p)));
    EXPECT_EQ(1, plateAbove().HideTexts(visible, hidden));
    // Behind the plate, and behind its boundary, are hidden; clear, in front and on it are not.
    ASSERT_EQ(hidden.length(), 2);
    expectNear(at[0], hidden[0].m_ptOrigin);
    expectNear(at[1], hidden[1].m_ptOrigin);
    ASSERT_EQ(visible.length(), 3);
    expectNear(at[2], visible[0].m_ptOrigin);
    expectNear(at[4], visible[2].m_ptOrigin);
}

TEST(GeomViewShell, HideRecordsAndCopies)
{
    CGeomViewShell view = plateAbove();
    view.m_nType = kObjectWall;
    view.m_aHideRecords.append(CGeomLayerParam(kObjectPipe, 1, 4, VrexDb::kLnWtByLayer, L"", 1.0));
    view.m_aHideRecords.append(CGeomLayerParam(kObjectDuct, 1, 5, VrexDb::kLnWtByLayer, L"", 1.0));
    view.m_aHideRecords.append(CGeomLayerParam(kObjectDuct, 1, 6, VrexDb::kLnWtByLayer, L"", 1.0));
    ASSERT_NE(view.FindHideRecord(kObjectDuct), nullptr);
    EXPECT_EQ(view.FindHideRecord(kObjectDuct)->m_nColor, 5);
    EXPECT_EQ(view.FindHideRecord(kObjectSlab), nullptr);

    CGeomViewShell copy(view);
    copy = *&copy;
    EXPECT_EQ(copy.m_nType, kObjectWall);
    EXPECT_EQ(copy.m_aHideRecords.length(), 3);
    const Hidden r = hide(copy, {P(-1, 0, 0, 1, 0, 0)});
    EXPECT_EQ(r.hidden.length(), 1);
}

TEST(GeomViewShell, QuickBoxTestKeepsWhatTheInsideTestCallsBoundary)
{
    // A point 1e-4 off a side 4 long counts as on it (the detour through it is below the
    // tolerance), so it is behind the plate; a point 0.01 off is not.
    AcObjArray<CGeomText> visible, hidden;
    visible.append(CGeomText(CGeomAxis(CGeomPoint3d(2.0001, 0, 0))));
    visible.append(CGeomText(CGeomAxis(CGeomPoint3d(2.01, 0, 0))));
    plateAbove().HideTexts(visible, hidden);
    ASSERT_EQ(hidden.length(), 1);
    EXPECT_EQ(hidden[0].m_ptOrigin.x, 2.0001);
    const Hidden r = hide(plateAbove(), {P(2.0001, -1, 0, 2.0001, 1, 0)});
    EXPECT_TRUE(r.visible.isEmpty());
    EXPECT_EQ(r.hidden.length(), 1);
}
