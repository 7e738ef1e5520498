// The ceiling: the hatch its pattern variables and outline make (and what a failing host call
// leaves), the records of every version with their conversions, drawing, grips and snaps.

#include <cmath>

#include "EntityFixture.h"
#include "GeomArc.h"
#include "GeomConst.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "GripList.h"
#include "OldRecord.h"
#include "VrexCeil.h"
#include "host/gi.h"
#include "host/hatch.h"

namespace {

// Checks how a ceiling turns its region and pattern variables into a hatch, and how its old
// records are converted. Fill sets up the geometry and the variables and then calls RecalcLayout,
// after which the tests look at the hatch or draw the ceiling. Old records are written by hand for
// versions 0 to 4, and the outline each of them yields is compared. Some tests make the simulated
// host fail or find a pattern file through HostHooks, whose settings are static and would outlive
// a test, so the fixture resets them.
class VrexCeilTest : public CEntityFixture
{
protected:
    // The destructor runs even when a failed ASSERT leaves the test early, so a host failure set
    // up there cannot spill into the next test.
    ~VrexCeilTest() override
    {
        HostHooks::setEvaluateHatchFails(false);
        HostHooks::failSetPatternAt(0);
        HostHooks::clearFindFiles();
    }
};

CGeomCut Polygon(std::initializer_list<CGeomPoint3d> points)
{
    std::vector<CGeomPoint3d> a(points);
    CGeomCut cut;
    // The index wraps around, so the last line leads back to the first point and n points give n
    // lines.
    for (size_t i = 0; i < a.size(); ++i) cut.append(new CGeomLine(a[i], a[(i + 1) % a.size()]));
    return cut;
}

// A 10 x 8 ceiling on the world frame with a 2 x 2 hole, its outline as its wire, filled with
// the pattern of the variables.
void Fill(CVrexCeil& ceil, const wchar_t* szType, const wchar_t* szName, double fScale = 1, double fAngle = 0)
{
    CGeomEntCeil* pCeil = ceil.setGeom();
    pCeil->m_cutset.m_cut = Polygon({{0, 0, 0}, {10, 0, 0}, {10, 8, 0}, {0, 8, 0}});
    pCeil->m_cutset.m_aHoles.append(Polygon({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}));
    CGeomWire wire;
    // The wire gets copies, so that the outline and the wire each have curves of their own.
    for (int i = 0; i < pCeil->m_cutset.m_cut.length(); ++i)
        wire.appendLine(pCeil->m_cutset.m_cut[i]->MakeCopy());
    pCeil->setWire(&wire);
    ceil.AddPropString(L"PatternType", szType);
    ceil.AddPropString(L"PatternName", szName);
    ceil.AddPropDouble(L"PatternScale", fScale);
    ceil.AddPropDouble(L"PatternAngle", fAngle);
    // Has to come last: the hatch is made here from the region and the four variables set above.
    ceil.RecalcLayout();
}

bool Near(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.isEqualTo(b, 1e-9);
}

}  // namespace

TEST_F(VrexCeilTest, PatternVariablesChooseTheHatch)
{
    // Lets the host find the file of the custom pattern TILES; the fixture's destructor takes the
    // entry away again.
    HostHooks::setFindFile(L"TILES.pat", L"/patterns/TILES.pat");
    const struct
    {
        const wchar_t* szType;
        const wchar_t* szName;
        double fScale, fAngle;
        AcDbHatch::HatchPatternType nType;
        const wchar_t* szHatchName;
        // The scale 0 must become 1, and the angle of 45 degrees pi / 4 radians. A user-defined
        // hatch keeps its scale of 2, but its name ANSI31 gives way to _U.
        double fHatchScale, fHatchAngle;
    } cases[] = {
        {L"UserDefined", L"ANSI31", 2, 0, AcDbHatch::kUserDefined, L"_U", 2, 0},
        // The words are compared as written: anything but the two is a custom pattern.
        {L"userdefined", L"TILES", 1, 0, AcDbHatch::kCustomDefined, L"TILES", 1, 0},
        {L"Custom", L"TILES", 1, 0, AcDbHatch::kCustomDefined, L"TILES", 1, 0},
        {L"Predefined", L"ANSI31", 0, 45, AcDbHatch::kPreDefined, L"ANSI31", 1, GeomConst::kPi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szType << " " << c.szName);
        CVrexCeil ceil;
        Fill(ceil, c.szType, c.szName, c.fScale, c.fAngle);
        const AcDbHatch* pHatch = ceil.getHatch();
        ASSERT_NE(nullptr, pHatch);
        EXPECT_EQ(c.nType, pHatch->patternType());
        EXPECT_STREQ(c.szHatchName, pHatch->patternName());
        EXPECT_DOUBLE_EQ(c.fHatchScale, pHatch->patternScale());
        EXPECT_NEAR(c.fHatchAngle, pHatch->patternAngle(), 1e-12);
        EXPECT_FALSE(pHatch->associative());
        EXPECT_GT(pHatch->numPatternLines(), 0);
        // The outline comes first as the external loop and the hole second as a default one.
        ASSERT_EQ(2, pHatch->numLoops());
        EXPECT_EQ(AcDbHatch::kExternal, pHatch->loopTypeAt(0));
        EXPECT_EQ(AcDbHatch::kDefault, pHatch->loopTypeAt(1));
    }
}

TEST_F(VrexCeilTest, LoopsDropRepeatsCloseOddCountsAndLeaveOutPointHoles)
{
    CVrexCeil ceil;
    CGeomEntCeil* pCeil = ceil.setGeom();
    // A triangle gives three points: a fourth is put between the last and the first.
    pCeil->m_cutset.m_cut = Polygon({{0, 0, 0}, {8, 0, 0}, {0, 6, 0}});
    CGeomCut dot;
    // A line from a point to itself: once the repeated point is dropped one point remains, which
    // encloses nothing, so this hole must not become a loop.
    dot.append(new CGeomLine(CGeomPoint3d(1, 1, 0), CGeomPoint3d(1, 1, 0)));
    pCeil->m_cutset.m_aHoles.append(dot);
    pCeil->m_cutset.m_aHoles.append(Polygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}));
    ceil.AddPropString(L"PatternType", L"Predefined");
    ceil.AddPropString(L"PatternName", L"ANSI31");
    ceil.RecalcLayout();
    const AcDbHatch* pHatch = ceil.getHatch();
    ASSERT_NE(nullptr, pHatch);
    // The outline and the square hole; the point hole would make it 3.
    ASSERT_EQ(2, pHatch->numLoops());
    AcGePoint2dArray outer;
    ASSERT_EQ(Acad::eOk, pHatch->getLoopPointsAt(0, outer));
    ASSERT_GE(outer.length(), 4);
    // The last corner is (0, 6) and the first (0, 0), so the added point lies halfway between them
    // at (0, 3) and does not change the shape.
    EXPECT_TRUE(outer[3].isEqualTo(AcGePoint2d(0, 3)));
    EXPECT_EQ(AcDbHatch::kDefault, pHatch->loopTypeAt(1));
}

TEST_F(VrexCeilTest, FailingHostCallsLeaveNoHatchAndTheOutlineStillDraws)
{
    const std::function<void()> failures[] = {
        [] { HostHooks::failSetPatternAt(1); },                 // the first setting of the pattern
        [] { HostHooks::failSetPatternAt(2); },                 // the second, after scale and angle
        [] { HostHooks::setEvaluateHatchFails(true); }, [] {},  // a pattern the host does not know
    };
    int nCase = 0;
    for (const auto& fail : failures) {
        SCOPED_TRACE(nCase);
        // Must come before Fill, because the hatch is made inside it.
        fail();
        CVrexCeil ceil;
        Fill(ceil, L"Predefined", nCase == 3 ? L"NOSUCH" : L"ANSI31");
        // The host works again from here on, so what the drawing shows depends on the hatch that
        // was not made and not on further failing calls.
        HostHooks::setEvaluateHatchFails(false);
        HostHooks::failSetPatternAt(0);
        EXPECT_EQ(nullptr, ceil.getHatch());
        HostGiRecording recording;
        HostWorldDraw draw(&recording);
        EXPECT_TRUE(ceil.worldDraw(&draw));
        // The wire's four sides and the hole's four.
        EXPECT_EQ(8, recording.count(HostGiPrimitive::kPolyline));
        ++nCase;
    }
    // With a hatch the same drawing adds the pattern's lines.
    CVrexCeil filled;
    Fill(filled, L"Predefined", L"ANSI31");
    HostGiRecording recording;
    HostWorldDraw draw(&recording);
    filled.worldDraw(&draw);
    // The same eight sides plus at least one line of the pattern, which shows that the 8 above was
    // a drawing without a hatch.
    EXPECT_GT(recording.count(HostGiPrimitive::kPolyline), 8);
}

TEST_F(VrexCeilTest, CurrentRecordKeepsItsWireAndSnapPoints)
{
    CVrexCeil ceil;
    Fill(ceil, L"Predefined", L"ANSI31");
    ceil.setGeom()->m_aSnapPoints.append(CGeomPoint3d(5, 5, 0));
    NewestRoundTripsAndNextIsRefused(ceil, L"CVrexCeil", 6);

    // A second trip written out here, because the wire, the snap points and the hatch of the read
    // entity are to be looked at.
    HostDwgFiler dwg;
    ASSERT_EQ(Acad::eOk, ceil.dwgOutFields(&dwg));
    dwg.rewind();
    CVrexCeil read;
    ASSERT_EQ(Acad::eOk, read.dwgInFields(&dwg));
    ASSERT_NE(nullptr, read.getGeom()->getWire());
    EXPECT_EQ(4, read.getGeom()->getWire()->m_aItems.length());
    EXPECT_EQ(1, read.getGeom()->m_aSnapPoints.length());
    // Reading rebuilds the hatch, and the extents are the wire's.
    EXPECT_NE(nullptr, read.getHatch());
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, read.getGeomExtents(extents));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(10, 8, 0)));
}

TEST_F(VrexCeilTest, VersionZeroBuildsOutlineWireAndTileSizesFromItsPoints)
{
    CVrexCeil source;
    // Old names of the tile sizes: Width becomes TileLength, Height TileWidth and CeilAngle
    // TileAngle, with the values 2, 3 and 30 unchanged.
    Source(source, {{L"Width", 2}, {L"Height", 3}, {L"CeilAngle", 30}});
    const std::vector<CGeomPoint3d> points = {{5, 5, 0}, {9, 5, 0}, {9, 8, 0}, {5, 8, 0}};
    for (int nVersion : {0, 1}) {
        SCOPED_TRACE(nVersion);
        CVrexCeil read;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexCeil", nVersion,
                                     [&](CVrexFiler& f) { PointList(f, points); }));
        const CGeomEntCeil* pCeil = read.getGeom();
        ASSERT_EQ(4, pCeil->m_cutset.m_cut.length());
        ASSERT_NE(nullptr, pCeil->getWire());
        ASSERT_EQ(4, pCeil->getWire()->m_aItems.length());
        for (int i = 0; i < 4; ++i) {
            // The outline is checked at the start of each curve and the wire at its end, where
            // curve 3 must come back to point 0.
            EXPECT_TRUE(Near(points[i], pCeil->m_cutset.m_cut[i]->GetStart()));
            EXPECT_TRUE(Near(points[(i + 1) % 4], pCeil->getWire()->m_aItems[i]->GetFinish()));
        }
        EXPECT_EQ(4, pCeil->m_aPoints.length());
        EXPECT_DOUBLE_EQ(2, read.GetPropDouble(L"TileLength"));
        EXPECT_DOUBLE_EQ(3, read.GetPropDouble(L"TileWidth"));
        EXPECT_DOUBLE_EQ(30, read.GetPropDouble(L"TileAngle"));
        // Only version 0 moved the insertion point to the first point.
        EXPECT_TRUE(Near(nVersion == 0 ? points[0] : CGeomPoint3d(1, 2, 3), pCeil->m_pShell->m_ptOrigin));
    }
}

TEST_F(VrexCeilTest, OldVersionsTakeTheirOutlineFromTheWireAndSnapAtMeshVerticesAndFaceMiddles)
{
    CVrexCeil source;
    Source(source, {});
    CGeomShell& shell = *source.setGeom()->m_pShell;
    shell.m_aPoints.append(CGeomPoint3d(0, 0, 0));
    shell.m_aPoints.append(CGeomPoint3d(4, 0, 0));
    shell.m_aPoints.append(CGeomPoint3d(4, 2, 0));
    CGeomFace face;
    for (short n : {0, 1, 2}) face.m_aLoop.append(n);
    shell.m_aFaces.append(face);
    // A face whose indices are all outside the mesh stands at the origin.
    CGeomFace broken;
    // The mesh has the vertices 0 to 2, so both -1 and 7 must be passed over without being used as
    // an index.
    for (short n : {-1, 7}) broken.m_aLoop.append(n);
    shell.m_aFaces.append(broken);
    CGeomWire wire;
    wire.appendLine(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0)));
    wire.appendLine(new CGeomLine(CGeomPoint3d(4, 0, 0), CGeomPoint3d(4, 2, 0)));
    source.setGeom()->setWire(&wire);

    for (int nVersion : {2, 3}) {
        SCOPED_TRACE(nVersion);
        CVrexCeil read;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexCeil", nVersion, [&](CVrexFiler& f) {
                      // Version 3 files a region, here an empty one. The outline still has the
                      // wire's two curves, so the wire wins over what was filed.
                      if (nVersion == 3) CGeomCutset().Save(&f);
                  }));
        EXPECT_EQ(2, read.getGeom()->m_cutset.m_cut.length());
        // The curves have gone over to the outline and no wire remains, unlike in versions 0 and
        // 1, which end up with both.
        EXPECT_EQ(nullptr, read.getGeom()->getWire());
        AcGePoint3dArray snaps;
        AcDbIntArray ids;
        ASSERT_EQ(Acad::eOk, read.getOsnapPoints(AcDb::kOsModeNode, 0, AcGePoint3d(), AcGePoint3d(),
                                                 AcGeMatrix3d(), snaps, ids));
        // The three vertices, then one point per face. The triangle's middle (2, 1, 0) is that of
        // its bounding box, from (0, 0) to (4, 2); the mean of its corners would be about (2.67,
        // 0.67).
        const CGeomPoint3d expected[] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 1, 0}, {0, 0, 0}};
        ASSERT_EQ(5, snaps.length());
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(expected[i], CVrexGeomMap::point(snaps[i])));
    }
}

TEST_F(VrexCeilTest, VersionFourTakesTheSecondOutlineAndKeepsTheFirstHoles)
{
    CVrexCeil source;
    Source(source, {});
    CGeomCutset first;
    // The first region has three sides and one hole, the second four sides and no hole, so the
    // counts 4 and 1 show which region each part was taken from.
    first.m_cut = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    first.m_aHoles.append(Polygon({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}));
    CGeomCutset second;
    second.m_cut = Polygon({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}});
    CVrexCeil read;
    ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexCeil", 4, [&](CVrexFiler& f) {
                  first.Save(&f);
                  second.Save(&f);
                  // The points that follow the two regions become the snap points.
                  PointList(f, {CGeomPoint3d(1, 1, 0)});
              }));
    EXPECT_EQ(4, read.getGeom()->m_cutset.m_cut.length());
    EXPECT_EQ(1, read.getGeom()->m_cutset.m_aHoles.length());
    EXPECT_EQ(1, read.getGeom()->m_aSnapPoints.length());
}

TEST_F(VrexCeilTest, GripsStandOnEverySegmentsMiddleAndEnd)
{
    CVrexCeil ceil;
    CGeomEntCeil* pCeil = ceil.setGeom();
    pCeil->m_cutset.m_cut.append(new CGeomLine(CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 0, 0)));
    // An arc through three points with the centre (4, 1) and the radius 1, so its middle is the
    // second point (5, 1), off the chord between its ends.
    pCeil->m_cutset.m_cut.append(
        new CGeomArc(CGeomPoint3d(4, 0, 0), CGeomPoint3d(5, 1, 0), CGeomPoint3d(4, 2, 0)));
    const std::vector<tagGRIP> grips = Grips(ceil);
    ASSERT_EQ(4u, grips.size());
    // Each segment gives a grip of type 13 at its middle and then one of type 14 at its end, both
    // with the segment's index. No grip stands on the start of the first segment.
    const tagGRIP expected[] = {
        {13, 0, {2, 0, 0}}, {14, 0, {4, 0, 0}}, {13, 1, {5, 1, 0}}, {14, 1, {4, 2, 0}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].nType, grips[i].nType);
        EXPECT_EQ(expected[i].nIndex, grips[i].nIndex);
        EXPECT_TRUE(Near(expected[i].pt, grips[i].pt));
    }
    CVrexCeil empty;
    // A ceiling that was never given a geometry must answer with eNoGeometry.
    Grips(empty, Acad::eNoGeometry);
}

TEST_F(VrexCeilTest, MovingTheCeilingMovesItsHatch)
{
    CVrexCeil ceil;
    Fill(ceil, L"Predefined", L"ANSI31");
    AcGeMatrix3d up;
    up.setToTranslation(AcGeVector3d(0, 0, 7));
    ASSERT_EQ(Acad::eOk, ceil.transformBy(up));
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, ceil.getHatch()->getGeomExtents(extents));
    // The ceiling was made at the height 0, so 7 here and in the outline below shows that the
    // hatch and the region moved together and by the same amount.
    EXPECT_DOUBLE_EQ(7, extents.minPoint().z);
    EXPECT_DOUBLE_EQ(7, ceil.getGeom()->m_cutset.m_cut[0]->GetStart().z);
}
