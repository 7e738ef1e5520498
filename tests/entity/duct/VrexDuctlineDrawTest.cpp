// The duct line's drawing: the markers of its ducts, which centre lines show and in which
// colour, the scratch fitting drawing each duct anew, and the host's standard display.

#include <vector>

#include "DuctlineTree.h"
#include "EntityFixture.h"
#include "VrexDuctline.h"
#include "VrexGeomMap.h"
#include "host/gi.h"

namespace {

class VrexDuctlineDrawTest : public CEntityFixture
{
protected:
    // A world pass that is not the standard display, its traits on a layer in colour 7.
    void WorldDraw(CVrexDuctline& line, HostWorldDraw& draw)
    {
        draw.setRegenType(kAcGiHideOrShadeCommand);
        draw.subEntityTraits().setLayer(m_pDb->clayer());
        draw.subEntityTraits().setColor(kColor);
        EXPECT_TRUE(line.subWorldDraw(&draw));
    }

    static constexpr Adesk::UInt16 kColor = 7;
};

using namespace ductline_tree;

struct tagLINE
{
    Adesk::LongPtr marker;
    Adesk::UInt16 color;
    CGeomPoint3d a, b;
};

// The centre lines drawn: the two-point polylines.
std::vector<tagLINE> CentreLines(const HostGiRecording& rec)
{
    std::vector<tagLINE> out;
    for (const HostGiPrimitive& p : rec.primitives()) {
        if (p.kind == HostGiPrimitive::kPolyline && p.points.size() == 2)
            out.push_back({p.traits.marker, p.traits.color, CVrexGeomMap::point(p.points[0]),
                           CVrexGeomMap::point(p.points[1])});
    }
    return out;
}

std::vector<Adesk::LongPtr> LineMarkers(const HostGiRecording& rec)
{
    std::vector<Adesk::LongPtr> out;
    for (const tagLINE& line : CentreLines(rec)) out.push_back(line.marker);
    return out;
}

std::vector<Adesk::LongPtr> ShellMarkers(const HostGiRecording& rec)
{
    std::vector<Adesk::LongPtr> out;
    for (const HostGiPrimitive& p : rec.primitives()) {
        if (p.kind == HostGiPrimitive::kShell) out.push_back(p.traits.marker);
    }
    return out;
}

// The box of the shells drawn under a marker.
bool BoxOf(const HostGiRecording& rec, Adesk::LongPtr marker, CGeomPoint3d& ptMin, CGeomPoint3d& ptMax)
{
    bool bAny = false;
    for (const HostGiPrimitive& p : rec.primitives()) {
        if (p.kind != HostGiPrimitive::kShell || p.traits.marker != marker) continue;
        for (const AcGePoint3d& pt : p.points) {
            const CGeomPoint3d q = CVrexGeomMap::point(pt);
            if (!bAny) ptMin = ptMax = q;
            ptMin.setToMin(q);
            ptMax.setToMax(q);
            bAny = true;
        }
    }
    return bAny;
}

}  // namespace

TEST_F(VrexDuctlineDrawTest, DuctsCarryTheirPositionAndNodeAsMarker)
{
    CVrexDuctline line;
    Build(*line.setGeom());
    HostWorldDraw world;
    WorldDraw(line, world);
    // The root's A, the null (counted), B and the node fitting, then the tap fitting.
    const std::vector<Adesk::LongPtr> expected = {0x10001, 0x30001, 0x40001, 0x10003};
    EXPECT_EQ(expected, ShellMarkers(world.recording()));

    // The viewport pass draws the same ducts through the scratch fitting's viewport drawing.
    HostViewportDraw viewport;
    viewport.subEntityTraits().setLayer(m_pDb->clayer());
    line.subViewportDraw(&viewport);
    std::vector<Adesk::LongPtr> seen;
    for (const HostGiPrimitive& p : viewport.recording().primitives()) {
        if ((p.traits.marker >> 16) != 0 && (seen.empty() || seen.back() != p.traits.marker))
            seen.push_back(p.traits.marker);
    }
    EXPECT_EQ(expected, seen);
}

TEST_F(VrexDuctlineDrawTest, CentreLinesByMarkingModeAndKind)
{
    CVrexDuctline* pLine = new CVrexDuctline();
    tagTREE tree = Build(*pLine->setGeom());
    pLine->writeGsMarker(2);

    // Without an object id (being placed) every segment shows, the current one in colour 1.
    {
        HostWorldDraw world;
        WorldDraw(*pLine, world);
        const std::vector<tagLINE> lines = CentreLines(world.recording());
        ASSERT_EQ(5u, lines.size());
        const std::vector<Adesk::LongPtr> walk = {1, 2, 4, 5, 3};
        EXPECT_EQ(walk, LineMarkers(world.recording()));
        for (const tagLINE& l : lines) EXPECT_EQ(l.marker == 2 ? 1 : kColor, l.color) << l.marker;
        EXPECT_TRUE(lines[1].a.isEqualTo(CGeomPoint3d(100, 0, 0), 1e-9));
        EXPECT_TRUE(lines[1].b.isEqualTo(CGeomPoint3d(100, 80, 0), 1e-9));
        EXPECT_TRUE(lines[4].a.isEqualTo(CGeomPoint3d(50, 0, 0), 1e-9));  // the tap's start
        EXPECT_EQ(kColor, world.subEntityTraits().color());               // popped after
    }

    // In a drawing and not highlighted: only segments without ducts, and neither kind 19 nor
    // kind 1 under a node fitting; no current item.
    addEntity(pLine);
    {
        HostWorldDraw world;
        WorldDraw(*pLine, world);
        const std::vector<tagLINE> lines = CentreLines(world.recording());
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(2, lines[0].marker);
        EXPECT_EQ(kColor, lines[0].color);
        EXPECT_EQ(4u, ShellMarkers(world.recording()).size());
    }
    // Without the node fitting, kind 1 shows its line.
    CGeomEntDuct* pNodeFitting = tree.pRoot->m_pNodeDuct;
    tree.pRoot->m_pNodeDuct = nullptr;
    {
        HostWorldDraw world;
        WorldDraw(*pLine, world);
        EXPECT_EQ((std::vector<Adesk::LongPtr>{2, 5}), LineMarkers(world.recording()));
    }
    tree.pRoot->m_pNodeDuct = pNodeFitting;

    // Highlighted, every line again; unhighlighted, back to the one.
    pLine->highlight();
    {
        HostWorldDraw world;
        WorldDraw(*pLine, world);
        EXPECT_EQ(5u, CentreLines(world.recording()).size());
    }
    pLine->unhighlight();
    {
        HostWorldDraw world;
        WorldDraw(*pLine, world);
        EXPECT_EQ(1u, CentreLines(world.recording()).size());
    }

    // Outside the marking mode the current item counts as 0: a segment numbered with low word 0
    // shows in colour 1.
    tree.pChild->m_nValue = 0x10000;
    {
        HostWorldDraw world;
        WorldDraw(*pLine, world);
        const std::vector<tagLINE> lines = CentreLines(world.recording());
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(0, lines[0].marker);
        EXPECT_EQ(1, lines[0].color);
    }
    pLine->close();
}

TEST_F(VrexDuctlineDrawTest, EachDuctIsDrawnAsItself)
{
    // A is 20 wide, B 30: the scratch fitting keeps nothing of the duct drawn before.
    CVrexDuctline line;
    const tagTREE tree = Build(*line.setGeom());
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass);
        HostWorldDraw world;
        WorldDraw(line, world);
        const struct
        {
            Adesk::LongPtr marker;
            const CGeomEntDuct* pDuct;
        } cases[] = {{0x10001, tree.pA}, {0x30001, tree.pB}, {0x10003, tree.pTapFitting}};
        for (const auto& c : cases) {
            CGeomPoint3d ptMin, ptMax, ptDuctMin, ptDuctMax;
            ASSERT_TRUE(BoxOf(world.recording(), c.marker, ptMin, ptMax)) << c.marker;
            c.pDuct->m_pShell->MinMaxBox(ptDuctMin, ptDuctMax);
            EXPECT_TRUE(ptMin.isEqualTo(ptDuctMin, 1e-9) && ptMax.isEqualTo(ptDuctMax, 1e-9)) << c.marker;
        }
    }
}

TEST_F(VrexDuctlineDrawTest, StandardDisplaySetsTheExtentsForTheViewportPass)
{
    CVrexDuctline line;
    HostWorldDraw empty;
    EXPECT_TRUE(line.subWorldDraw(&empty));
    EXPECT_FALSE(empty.recording().hasExtents());

    Build(*line.setGeom());
    HostWorldDraw world;  // the standard display
    EXPECT_FALSE(line.subWorldDraw(&world));
    ASSERT_TRUE(world.recording().hasExtents());
    EXPECT_TRUE(world.recording().primitives().empty());
    CGeomPoint3d ptMin, ptMax;
    line.getGeom()->getExtents(ptMin, ptMax);
    EXPECT_TRUE(CVrexGeomMap::point(world.recording().extents().minPoint()).isEqualTo(ptMin, 1e-9));
    EXPECT_TRUE(CVrexGeomMap::point(world.recording().extents().maxPoint()).isEqualTo(ptMax, 1e-9));
    EXPECT_TRUE(ptMin.isEqualTo(CGeomPoint3d(0, -60, -7.5), 1e-9));
    EXPECT_TRUE(ptMax.isEqualTo(CGeomPoint3d(180, 80, 7.5), 1e-9));

    AcDbExtents extents;
    EXPECT_EQ(Acad::eOk, line.subGetGeomExtents(extents));
    CVrexDuctline none;
    EXPECT_EQ(Acad::eNoGeometry, none.subGetGeomExtents(extents));
}
