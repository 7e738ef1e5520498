// The tag's content renderer: the arrow's construction and its six styles drawn and exploded, the
// cells with their borders in the grid centred in the tag box, and the area outline.

#include <cmath>
#include <memory>

#include "EntityFixture.h"
#include "GeomAccTagArea.h"
#include "GeomAccTagArrow.h"
#include "GeomAccTagFrame.h"
#include "GeomConst.h"
#include "GeomEntTag.h"
#include "GeomShell.h"
#include "VrexAccTag.h"
#include "VrexGeomMap.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

const double kEps = 1e-9;

// A tag at the world origin, its X and Z the world's: tag coordinates are world coordinates.
std::unique_ptr<CGeomEntTag> ArrowTag(int nStyle, double fAngle, double fThick = 1.0)
{
    auto pTag = std::make_unique<CGeomEntTag>();
    CGeomAccTagArrow arrow;
    arrow.m_nStyle = nStyle;
    arrow.m_fAngle = fAngle;
    arrow.m_fLength = 10;
    arrow.m_fWidth = 3;
    arrow.m_fThick = fThick;
    pTag->SetTagInfo(arrow);
    return pTag;
}

void ExpectPoint(double x, double y, const CGeomPoint3d& pt)
{
    EXPECT_NEAR(x, pt.x, kEps);
    EXPECT_NEAR(y, pt.y, kEps);
    EXPECT_NEAR(0.0, pt.z, kEps);
}

void ExpectPoint(double x, double y, const AcGePoint3d& pt)
{
    ExpectPoint(x, y, CVrexGeomMap::point(pt));
}

// What one world pass of the renderer drew.
HostGiRecording::List Drawn(const CGeomEntTag& tag, const AcDbEntity* pEntity = nullptr)
{
    HostWorldDraw draw;
    EXPECT_EQ(1, CVrexAccTag(&tag).commonDraw(&draw, pEntity));
    return draw.recording().primitives();
}

struct CExploded
{
    explicit CExploded(const CGeomEntTag& tag) { CVrexAccTag(&tag).explode(aEntities); }
    ~CExploded()
    {
        for (int i = 0; i < aEntities.length(); ++i) delete aEntities[i];
    }
    int lines() const
    {
        int n = 0;
        for (int i = 0; i < aEntities.length(); ++i) n += AcDbLine::cast(aEntities[i]) != nullptr ? 1 : 0;
        return n;
    }
    const AcDbLine* line(int i) const { return AcDbLine::cast(aEntities[i]); }
    AcMemArray<AcDbEntity*> aEntities;
};

class VrexAccTagTest : public CEntityFixture
{};

}  // namespace

TEST_F(VrexAccTagTest, ArrowConstructionByAngle)
{
    const double g30 = std::tan(GeomConst::kPi / 6.0);
    const struct
    {
        double fAngle, fHead, fHalfBase;
    } aCases[] = {
        {90, 1.5, 1.5},
        // The half base would pass half the width: the length is half the width instead.
        {60, 1.5, 1.5 * g30},
        // No angle reads as a right angle.
        {0, 1.5, 1.5},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.fAngle);
        const auto pTag = ArrowTag(0, c.fAngle);
        const CVrexAccTag::tagARROW arrow =
            CVrexAccTag::ArrowPoints(*pTag, static_cast<const CGeomAccTagArrow&>(*pTag->GetTagInfo()));
        EXPECT_NEAR(c.fHead, arrow.fHead, kEps);
        EXPECT_NEAR(c.fHalfBase, arrow.fHalfBase, kEps);
        ExpectPoint(1, -1.8, arrow.pt[0]);
        ExpectPoint(11, -1.8, arrow.pt[1]);
        ExpectPoint(11 - c.fHead, -1.8, arrow.pt[2]);
        ExpectPoint(11 - c.fHead, -1.8 + c.fHalfBase, arrow.pt[3]);
        ExpectPoint(11 - c.fHead, -1.8 - c.fHalfBase, arrow.pt[4]);
        EXPECT_NEAR(10 - c.fHead, arrow.fShaft, kEps);
    }
}

TEST_F(VrexAccTagTest, ArrowStylesDrawAndExplode)
{
    const struct
    {
        int nStyle;
        int nPolylines, nPolygons, nShells;
        int nLines;  // exploded
    } aCases[] = {
        {0, 3, 0, 0, 3}, {1, 0, 0, 2, -1},  // the meshes' edges
        {2, 1, 0, 0, 7}, {3, 0, 2, 0, 3},   // filled when drawn, lines when exploded
        {4, 2, 0, 0, 2}, {5, 0, 0, 0, 3},   // the tag's host leader shows it
        {9, 0, 0, 0, 3},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nStyle);
        const auto pTag = ArrowTag(c.nStyle, 90);
        HostWorldDraw draw;
        draw.subEntityTraits().setFillType(kAcGiFillNever);
        CVrexAccTag(pTag.get()).commonDraw(&draw, nullptr);
        const HostGiRecording& rec = draw.recording();
        EXPECT_EQ(c.nPolylines, rec.count(HostGiPrimitive::kPolyline));
        EXPECT_EQ(c.nPolygons, rec.count(HostGiPrimitive::kPolygon));
        EXPECT_EQ(c.nShells, rec.count(HostGiPrimitive::kShell));
        const CExploded exploded(*pTag);
        EXPECT_EQ(exploded.aEntities.length(), exploded.lines());
        if (c.nLines >= 0)
            EXPECT_EQ(c.nLines, exploded.lines());
        else
            EXPECT_GT(exploded.lines(), 12);
    }
}

TEST_F(VrexAccTagTest, ArrowThicknessMakesTheShaft)
{
    // Styles 2 and 3: a shaft 2 units wide for a thickness of 1.
    {
        const auto pTag = ArrowTag(2, 90);
        const HostGiRecording::List drawn = Drawn(*pTag);
        ASSERT_EQ(1u, drawn.size());
        const std::vector<AcGePoint3d>& p = drawn[0].points;
        ASSERT_EQ(8u, p.size());
        const double aXY[8][2] = {{1, -2.8},   {9.5, -2.8}, {9.5, -3.3}, {11, -1.8},
                                  {9.5, -0.3}, {9.5, -0.8}, {1, -0.8},   {1, -2.8}};
        for (int i = 0; i < 8; ++i) ExpectPoint(aXY[i][0], aXY[i][1], p[i]);
    }
    {
        const auto pTag = ArrowTag(3, 90);
        AcDbLine props;
        const HostGiRecording::List drawn = Drawn(*pTag, &props);
        ASSERT_EQ(2u, drawn.size());
        // The shaft's outline runs 0, 1, 3, 2 of its corners; the head is the triangle.
        ASSERT_EQ(4u, drawn[0].points.size());
        ExpectPoint(1, -2.8, drawn[0].points[0]);
        ExpectPoint(1, -0.8, drawn[0].points[3]);
        ASSERT_EQ(3u, drawn[1].points.size());
        ExpectPoint(11, -1.8, drawn[1].points[1]);
        for (const HostGiPrimitive& p : drawn) EXPECT_EQ(kAcGiFillAlways, p.traits.fillType);
    }
    {
        // Style 1: the shaft's mesh has the thickness as its diameter, round the line P0-P2.
        const auto pTag = ArrowTag(1, 90);
        const HostGiRecording::List drawn = Drawn(*pTag);
        ASSERT_EQ(2u, drawn.size());
        const std::vector<AcGePoint3d>& shaft = drawn[1].points;
        ASSERT_FALSE(shaft.empty());
        for (const AcGePoint3d& p : shaft) {
            EXPECT_GE(p.x, 1 - kEps);
            EXPECT_LE(p.x, 9.5 + kEps);
            EXPECT_NEAR(0.5, std::hypot(p.y + 1.8, p.z), 1e-6);
        }
    }
}

TEST_F(VrexAccTagTest, ArrowsNeedTheirContentAndADrawingGeometry)
{
    CGeomEntTag tag;
    tag.SetTagInfo(CGeomAccTagArrow());
    HostWorldDraw draw;
    EXPECT_EQ(1, CVrexAccTag(&tag).commonDrawArrow(&draw, nullptr));
    EXPECT_EQ(0, CVrexAccTag(nullptr).commonDrawArrow(&draw, nullptr));
    EXPECT_EQ(0, CVrexAccTag(&tag).commonDrawArrow(nullptr, nullptr));
    // The cells' renderer has no arrow content to draw; the area's finds none.
    EXPECT_EQ(0, CVrexAccTag(&tag).commonDrawArea(&draw, nullptr));
    EXPECT_EQ(1, CVrexAccTag(nullptr).commonDraw(&draw, nullptr));
}

TEST_F(VrexAccTagTest, CellsDrawTheirTextAndSetBordersInTheCentredGrid)
{
    CGeomEntTag tag;
    // A fixed box of 10 x 4 round a grid of 6 x 2: the grid starts at (2, -1).
    tag.m_pFrame->m_fWidth = 10;
    tag.m_pFrame->m_fHeight = 4;
    tag.m_sizeLayout = {6, 2};
    tag.m_font.m_fHeight = 1;
    CGeomSketchFieldTag cell;
    cell.m_text.m_strText = L"Q";
    cell.m_ptFirst.set(0, 0);
    cell.m_ptSecond.set(6, -2);
    cell.m_ptText.set(0.5, -0.5);
    cell.SetBorders(0x01000001);  // left and bottom
    tag.m_aFields.append(cell);
    CGeomSketchFieldTag empty = cell;  // an empty cell draws neither text nor borders
    empty.m_text.m_strText = L"";
    tag.m_aFields.append(empty);

    const HostGiRecording::List drawn = Drawn(tag);
    ASSERT_EQ(3u, drawn.size());
    EXPECT_EQ(HostGiPrimitive::kText, drawn[0].kind);
    EXPECT_EQ(L"Q", drawn[0].text);
    // Bottom (right, bottom)-(left, bottom) first, then left (left, top)-(left, bottom).
    ASSERT_EQ(HostGiPrimitive::kPolyline, drawn[1].kind);
    ExpectPoint(8, -3, drawn[1].points[0]);
    ExpectPoint(2, -3, drawn[1].points[1]);
    ExpectPoint(2, -1, drawn[2].points[0]);
    ExpectPoint(2, -3, drawn[2].points[1]);

    const CExploded exploded(tag);
    ASSERT_EQ(3, exploded.aEntities.length());
    ASSERT_NE(nullptr, AcDbMText::cast(exploded.aEntities[0]));
    ExpectPoint(2.5, -1.5, AcDbMText::cast(exploded.aEntities[0])->location());
    ExpectPoint(8, -3, exploded.line(1)->startPoint());
    ExpectPoint(2, -3, exploded.line(2)->endPoint());
}

TEST_F(VrexAccTagTest, AreaIsOneClosedOutlineOrFourLines)
{
    CGeomEntTag tag;
    tag.m_pShell->m_ptOrigin = CGeomPoint3d(1, 1, 0);
    CGeomAccTagArea area;
    area.m_fLength = 4;
    area.m_fWidth = 2;
    tag.SetTagInfo(area);
    const HostGiRecording::List drawn = Drawn(tag);
    ASSERT_EQ(1u, drawn.size());
    const double aXY[5][2] = {{1, 1}, {1, -1}, {5, -1}, {5, 1}, {1, 1}};
    ASSERT_EQ(5u, drawn[0].points.size());
    for (int i = 0; i < 5; ++i) ExpectPoint(aXY[i][0], aXY[i][1], drawn[0].points[i]);
    const CExploded exploded(tag);
    ASSERT_EQ(4, exploded.lines());
    for (int i = 0; i < 4; ++i) {
        ExpectPoint(aXY[i][0], aXY[i][1], exploded.line(i)->startPoint());
        ExpectPoint(aXY[i + 1][0], aXY[i + 1][1], exploded.line(i)->endPoint());
    }
}
