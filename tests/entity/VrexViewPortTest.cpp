// The readers of stored views in the layouts of older entity records.

#include <cstring>
#include <functional>

#include "EntityFixture.h"
#include "GeomEntity.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "VrexEntity.h"
#include "VrexFiler.h"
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
