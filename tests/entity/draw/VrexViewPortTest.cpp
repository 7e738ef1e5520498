// The readers of stored views in the layouts of older entity records.

#include <cstring>
#include <functional>

#include "EntityFixture.h"
#include "GeomEntity.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
#include "VrexLayerTable.h"
#include "GeomLayerSet.h"
#include "host/gi.h"
#include "VrexViewPort.h"
#include "host/filer.h"

namespace {

class VrexViewPortTest : public CEntityFixture
{};

void Write(HostDwgFiler& dwg, const std::function<void(CVrexFiler&)>& fill)
{
    CVrexFiler f(&dwg);
    fill(f);
    dwg.rewind();
}

// An old line set of version 0 with an item of kind 0 and the given pairs.
void OldSet(CVrexFiler& f, int nKind, const std::vector<std::pair<CGeomPoint3d, CGeomPoint3d>>& pairs)
{
    f.set(char(0));
    f.set(char(nKind));
    f.set(short(25));
    f.set(char(1));
    f.set(int(3));
    f.set(int(pairs.size()));
    for (const auto& pair : pairs) {
        f.set(pair.first);
        f.set(pair.second);
    }
}

void ViewHead(CVrexFiler& f, char cVersion)
{
    f.set(cVersion);
    f.set(CGeomPoint3d(0, 0, 0));
    f.set(CGeomVector3d(0, 1, 0));
    f.set(CGeomVector3d(0, 0, 1));
}

}  // namespace

TEST_F(VrexViewPortTest, OldViewVersions)
{
    // The same segment twice, once reversed: merged on the view's plane in versions 0 and 1.
    const std::vector<std::pair<CGeomPoint3d, CGeomPoint3d>> pairs = {
        {CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)}, {CGeomPoint3d(1, 0, 0), CGeomPoint3d(0, 0, 0)}};
    HostDwgFiler v0;
    Write(v0, [&](CVrexFiler& f) {
        ViewHead(f, 0);
        f.set(int(1));
        OldSet(f, 0, pairs);
        f.set(int(0));
    });
    CGeomViewPort view;
    view.m_aVisibleTexts.setLogicalLength(2);
    CVrexFiler in0(&v0);
    ASSERT_EQ(1, CVrexViewPort::Open(view, &in0));
    EXPECT_TRUE(v0.atEnd());
    EXPECT_EQ(0, view.m_bActive);  // the flag is the caller's
    ASSERT_EQ(1, view.m_aVisibleSets.length());
    EXPECT_EQ(1, view.m_aVisibleSets[0].m_aLines.length());
    EXPECT_EQ(25, view.m_aVisibleSets[0].m_nType);
    EXPECT_EQ(3, view.m_aVisibleSets[0].m_nColor);
    EXPECT_EQ(2, view.m_aVisibleTexts.length());  // version 0 has no texts: they keep what they held

    // Version 2 keeps the pairs as read and carries texts of both versions.
    HostDwgFiler v2;
    Write(v2, [&](CVrexFiler& f) {
        ViewHead(f, 2);
        f.set(int(0));
        f.set(int(1));
        OldSet(f, 0, pairs);
        f.set(int(1));
        f.set(char(1));
        f.set(char(33));
        f.set(int(6));
        f.set(short(1));
        CGeomText(CGeomAxis(CGeomPoint3d(1, 2, 3))).Save(&f);
        f.set(int(1));
        f.set(char(0));
        f.set(int(7));
        f.set(short(0));
    });
    CVrexFiler in2(&v2);
    ASSERT_EQ(1, CVrexViewPort::Open(view, &in2));
    ASSERT_EQ(1, view.m_aHiddenSets.length());
    EXPECT_EQ(2, view.m_aHiddenSets[0].m_aLines.length());
    ASSERT_EQ(1, view.m_aVisibleTexts.length());
    EXPECT_EQ(33, view.m_aVisibleTexts[0].m_nKind);
    EXPECT_EQ(1, view.m_aVisibleTexts[0].m_aTexts.length());
    ASSERT_EQ(1, view.m_aHiddenTexts.length());
    EXPECT_EQ(0, view.m_aHiddenTexts[0].m_nKind);
    EXPECT_EQ(7, view.m_aHiddenTexts[0].m_nColor);

    // A line-set item of kind 6 fails the whole view.
    HostDwgFiler bad;
    Write(bad, [&](CVrexFiler& f) {
        ViewHead(f, 1);
        f.set(int(1));
        OldSet(f, 6, pairs);
    });
    CVrexFiler inBad(&bad);
    EXPECT_EQ(0, CVrexViewPort::Open(view, &inBad));
}

TEST_F(VrexViewPortTest, EntityOfVersion7TakesItsOldView)
{
    HostDwgFiler dwg;
    CVrexEntity host;
    ASSERT_EQ(Acad::eOk, host.AcDbEntity::dwgOutFields(&dwg));
    {
        CVrexFiler f(&dwg);
        f.set(char(7));
        const _GUID id = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
        f.set(id);
        CGeomShell().Save(&f);
        f.set(char(1));
        ViewHead(f, 1);
        f.set(int(0));
        f.set(int(0));
        f.set(int(0));
        f.set(int(0));
    }
    dwg.rewind();
    CVrexEntity e;
    ASSERT_EQ(Acad::eOk, e.dwgInFields(&dwg));
    const CGeomViewPort* pView = e.getGeometry()->getView();
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(1, pView->m_bActive);
    EXPECT_TRUE(pView->m_vUp == CGeomVector3d(0, 1, 0));
}

// ------------------------------------------------------------------ drawing the stored view

namespace {

CGeomViewSet LineSet(int nKind, double fY)
{
    CGeomViewSet set;
    set.m_nType = char(nKind);
    set.m_bVisible = 1;
    set.m_aLines.append(AcTwoObject<CGeomPoint3d>(CGeomPoint3d(0, fY, 0), CGeomPoint3d(1, fY, 0)));
    return set;
}

CGeomViewText TextSet(int nColor, const wchar_t* szText)
{
    CGeomViewText set;
    set.m_nColor = nColor;
    CGeomText text;
    text.m_vXDir = CGeomVector3d(1, 0, 0);
    text.m_vZDir = CGeomVector3d(0, 0, 1);
    text.m_strText = szText;
    text.m_font.m_strStyle = L"Standard";
    set.m_aTexts.append(text);
    return set;
}

// A plan view: a hidden set (y 1), a visible set (y 2), a visible set of a switched-off kind
// (y 3) and of a kind the table lacks (y 4), one hidden and one visible text.
CGeomViewPort PlanView()
{
    CGeomViewPort view;
    view.m_bActive = 1;
    view.m_vNormal = CGeomVector3d(0, 0, 1);
    view.m_vUp = CGeomVector3d(0, 1, 0);
    view.m_aVisibleSets.append(LineSet(25, 2));
    view.m_aVisibleSets.append(LineSet(26, 3));
    view.m_aVisibleSets.append(LineSet(99, 4));
    view.m_aHiddenSets.append(LineSet(25, 1));
    view.m_aVisibleTexts.append(TextSet(3, L"seen"));
    view.m_aHiddenTexts.append(TextSet(5, L"hidden"));
    return view;
}

}  // namespace

TEST_F(VrexViewPortTest, TheViewIsDrawnOnlyAlongItsNormalHiddenBeforeVisible)
{
    CVrexLayerTable* pTable = CVrexLayerTable::openLayerTable(kObjectDuct, AcDb::kForWrite, m_pDb);
    ASSERT_NE(nullptr, pTable);
    CGeomLayerParam* pOff = pTable->setGeometry()->AddRecord(_OBJECTTYPE(26));
    ASSERT_NE(nullptr, pOff);
    pOff->m_bVisible = 0;
    ASSERT_EQ(nullptr, pTable->getGeometry()->GetRecord(_OBJECTTYPE(99)));
    pTable->close();

    const CGeomViewPort view = PlanView();
    struct Case
    {
        AcGePoint3d camera;
        AcGeVector3d up;
        int drawn;
    } cases[] = {
        {AcGePoint3d(0, 0, 10), AcGeVector3d(0, 1, 0), 1},
        {AcGePoint3d(0, 0, 10), AcGeVector3d(1, 1, 0), 1},     // twisted plan view
        {AcGePoint3d(2e-5, 0, 10), AcGeVector3d(0, 1, 0), 0},  // 2e-6 off in x
        {AcGePoint3d(10, 10, 10), AcGeVector3d(0, 0, 1), 0},   // isometric
        {AcGePoint3d(0, 0, -10), AcGeVector3d(0, 1, 0), 0},    // from below
    };
    for (const Case& c : cases) {
        HostViewportDraw vd;
        vd.hostViewport().setCamera(c.camera, AcGePoint3d(0, 0, 0), c.up);
        vd.subEntityTraits().setColor(7);
        EXPECT_EQ(c.drawn, CVrexViewPort(&view).viewportDraw(&vd, m_pDb));
        const auto& prims = vd.recording().primitives();
        if (!c.drawn) {
            EXPECT_TRUE(prims.empty());
            continue;
        }
        ASSERT_EQ(5u, prims.size());
        EXPECT_DOUBLE_EQ(1.0, prims[0].points[0].y);  // hidden first
        EXPECT_DOUBLE_EQ(2.0, prims[1].points[0].y);
        EXPECT_DOUBLE_EQ(4.0, prims[2].points[0].y);  // kind 26 is off, kind 99 has no record
        EXPECT_EQ(L"hidden", prims[3].text);
        EXPECT_EQ(5, prims[3].traits.color);
        EXPECT_EQ(L"seen", prims[4].text);
        EXPECT_EQ(3, prims[4].traits.color);
        EXPECT_EQ(7, vd.subEntityTraits().color());  // the colour is put back
    }

    CGeomViewPort invalid = PlanView();
    invalid.m_bActive = 0;
    HostViewportDraw vd;
    vd.hostViewport().setCamera(AcGePoint3d(0, 0, 10), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0));
    EXPECT_EQ(0, CVrexViewPort(&invalid).viewportDraw(&vd, m_pDb));
    EXPECT_EQ(0, CVrexViewPort(nullptr).viewportDraw(&vd, m_pDb));
    EXPECT_TRUE(vd.recording().primitives().empty());
}

TEST_F(VrexViewPortTest, TheEntityDrawsItsStoredViewInsteadOfItself)
{
    CVrexEntity entity;
    CGeomEntity* pGeometry = entity.setGeometry();
    ASSERT_NE(nullptr, pGeometry);
    pGeometry->m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0),
                                   1.0);
    const CGeomViewPort view = PlanView();
    pGeometry->setView(&view);

    HostViewportDraw plan;
    plan.hostViewport().setCamera(AcGePoint3d(0, 0, 10), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0));
    entity.viewportDraw(&plan);
    EXPECT_EQ(6u, plan.recording().primitives().size());  // every set is on in the fallback table

    HostViewportDraw side;
    side.hostViewport().setCamera(AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1));
    entity.viewportDraw(&side);
    EXPECT_EQ(0, side.recording().count(HostGiPrimitive::kText));
    EXPECT_GT(side.recording().count(HostGiPrimitive::kPolyline), 0);
}

TEST_F(VrexViewPortTest, OldViewCountsSizeNothingAndNegativeCountsReadAsEmpty)
{
    // Negative counts of sets and texts: an empty view that reads.
    HostDwgFiler negative;
    Write(negative, [&](CVrexFiler& f) {
        ViewHead(f, 1);
        for (int i = 0; i < 4; ++i) f.set(int(-7));
    });
    CGeomViewPort view;
    CVrexFiler in(&negative);
    ASSERT_EQ(1, CVrexViewPort::Open(view, &in));
    EXPECT_EQ(0, view.m_aVisibleSets.length());
    EXPECT_EQ(0, view.m_aHiddenSets.length());
    EXPECT_EQ(0, view.m_aVisibleTexts.length());
    EXPECT_EQ(0, view.m_aHiddenTexts.length());

    // A count far beyond what follows: the read fails at the first missing set, having kept only
    // what was read.
    HostDwgFiler huge;
    Write(huge, [&](CVrexFiler& f) {
        ViewHead(f, 2);
        f.set(int(0x7FFFFFFF));
        OldSet(f, 0, {{CGeomPoint3d(0, 0, 0), CGeomPoint3d(1, 0, 0)}});
    });
    CGeomViewPort partial;
    CVrexFiler inHuge(&huge);
    EXPECT_EQ(0, CVrexViewPort::Open(partial, &inHuge));
    EXPECT_EQ(1, partial.m_aVisibleSets.length());
}
