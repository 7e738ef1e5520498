// Records of the column, layout, light, slab, wall, bar joist and steel: the newest through the
// host's filers, the older versions written by hand (what each fills, the sizes taken from the
// variables, the old outlines converted), and damaged old wire records and lists refused.

#include <vector>

#include "EntityFixture.h"
#include "GeomCurveUtil.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomVector2d.h"
#include "GeomWire.h"
#include "OldRecord.h"
#include "VrexBar.h"
#include "VrexColumn.h"
#include "VrexLayout.h"
#include "VrexLight.h"
#include "VrexSlab.h"
#include "VrexSteel.h"
#include "VrexWall.h"

namespace {

// Checks the records of seven building entities: what is written now must come back unchanged, and
// what older versions wrote must still read. An old record is made by giving ReadOld a source
// entity, a version number and a function that sets that version's own fields, while the source
// supplies the base part with its variables and wire. The read entity is then compared with
// expected values, for several classes through a table with one row per version. Many targets are
// filled with other values beforehand, so that a field the reader leaves alone is noticed.
class VrexBuildingRecordTest : public CEntityFixture
{};

// The old wire record: its kind (3, which files the draw type), the curves as a chain of lines
// through the points, then the point list that replaces the geometry's.
void OldWire(CVrexFiler& f, char cDrawType, const std::vector<CGeomPoint3d>& chain,
             const std::vector<CGeomPoint3d>& points)
{
    CGeomWire wire;
    // Joins neighbouring points, so k points give k - 1 lines, and a chain of no or one point
    // gives an empty wire.
    for (size_t i = 1; i < chain.size(); ++i) wire.appendLine(new CGeomLine(chain[i - 1], chain[i]));
    f.set(char(3));
    f.set(cDrawType);
    f.set(int(wire.m_aItems.length()));
    GeomCurve::SaveItems(&f, wire.m_aItems, wire.m_aItems.length());
    // The point list has its own count, which is written even when it is 0: the fields of the
    // version follow directly, and a reader that did not find the count would take it from them.
    f.set(int(points.size()));
    for (const CGeomPoint3d& pt : points) f.set(pt);
}

// A chain of n lines along X, one unit each, at the height z.
std::vector<CGeomPoint3d> Chain(int n, double z = 0.0)
{
    std::vector<CGeomPoint3d> chain;
    // n lines need n + 1 points, hence the <=. Y alternates between 0 and 1, so Chain(2) runs (0,
    // 0), (1, 1), (2, 0): even lines rise and odd lines fall, which lets the wall test tell which
    // curves were kept.
    for (int i = 0; i <= n; ++i) chain.push_back(CGeomPoint3d(i, i % 2, z));
    return chain;
}

void Pairs(CVrexFiler& f)
{
    // The values 1 to 4 in filing order, so that a table can expect i + 1 in field i and two
    // swapped fields show up.
    f.set(CGeomVector2d(1, 2));
    f.set(CGeomVector2d(3, 4));
}

// A closed square contour of side a at the height z.
CGeomCut Square(double a, double z = 0.0)
{
    AcMemArray<CGeomPoint3d> corners;
    for (const CGeomPoint3d& pt :
         {CGeomPoint3d(0, 0, z), CGeomPoint3d(a, 0, z), CGeomPoint3d(a, a, z), CGeomPoint3d(0, a, z)})
        corners.append(pt);
    CGeomCut cut;
    // The four corners become four curves, the last one leading back to the first corner; the slab
    // and wall tests rely on this length of 4.
    cut.FromPoints(corners);
    return cut;
}

// The wire a source's base record brings: a chain of n lines.
template <class T>
void WithWire(T& source, int n)
{
    CGeomWire wire;
    const std::vector<CGeomPoint3d> chain = Chain(n);
    for (size_t i = 1; i < chain.size(); ++i) wire.appendLine(new CGeomLine(chain[i - 1], chain[i]));
    // The wire becomes part of the source's geometry, so it has to be set before the record that
    // should bring it is written.
    source.setGeom()->setWire(&wire);
}

int WireItems(const CGeomEntity& geometry)
{
    // No wire and an empty wire both count as 0, so the tables need no separate case for a null
    // pointer.
    return geometry.getWire() != nullptr ? geometry.getWire()->m_aItems.length() : 0;
}

}  // namespace

TEST_F(VrexBuildingRecordTest, ClassesAreRegisteredWithTheirTypesAndDxfNames)
{
    // Each row holds the descriptor, the class name, the DXF name and the type number. The class
    // name is the same string that the record tests pass as the name of the record, so the two
    // must change together.
    const tagHOSTCLASS classes[] = {{CVrexSlab::desc(), L"CVrexSlab", L"VREX_SLAB", 4},
                                    {CVrexWall::desc(), L"CVrexWall", L"VREX_WALL", 5},
                                    {CVrexLayout::desc(), L"CVrexLayout", L"VREX_LAYOUT", 11},
                                    {CVrexSteel::desc(), L"CVrexSteel", L"VREX_STEEL", 14},
                                    {CVrexColumn::desc(), L"CVrexColumn", L"VREX_COLUMN", 18},
                                    {CVrexLight::desc(), L"CVrexLight", L"VREX_LIGHT", 34},
                                    {CVrexBar::desc(), L"CVrexBar", L"VREX_BAR", 41}};
    for (const tagHOSTCLASS& c : classes) ExpectHostClass(c);
}

TEST_F(VrexBuildingRecordTest, NewestRecordsRoundTripAndNewerAreRefused)
{
    {
        // The number passed with each class is one above the highest version that the old-record
        // tests below write by hand: 6 here, against the bar's cases 0 to 5. When a record gets a
        // new version, both places have to follow.
        CVrexBar bar;
        Source(bar, {});
        // The first and the last of the five lengths get a value other than 0, so a record that
        // dropped either end of the list would not come back equal.
        bar.setGeom()->m_fValue5 = 100;
        bar.setGeom()->m_fValue9 = 6;
        NewestRoundTripsAndNextIsRefused(bar, L"CVrexBar", 6);
    }
    {
        CVrexColumn column;
        Source(column, {});
        column.setGeom()->m_fHeight = 120;
        NewestRoundTripsAndNextIsRefused(column, L"CVrexColumn", 4);
    }
    {
        CVrexSlab slab;
        Source(slab, {});
        // An outline together with a hole makes the round trip pass through both parts of the
        // region, and their different sizes keep them apart.
        slab.setGeom()->m_cutset.m_cut = Square(100);
        slab.setGeom()->m_cutset.m_aHoles.append(Square(10));
        slab.setGeom()->m_fThickness = 8;
        NewestRoundTripsAndNextIsRefused(slab, L"CVrexSlab", 5);
    }
    {
        CVrexWall wall;
        Source(wall, {});
        wall.setGeom()->m_cutset.m_cut = Square(100);
        wall.setGeom()->m_fHeight = 96;
        NewestRoundTripsAndNextIsRefused(wall, L"CVrexWall", 6);
    }
    {
        CVrexLayout layout;
        Source(layout, {});
        // A finish with a height of 3 differs from the start in more than one coordinate, so a
        // lost Z would be seen.
        layout.setGeom()->setFinish(CGeomPoint3d(40, 0, 3));
        NewestRoundTripsAndNextIsRefused(layout, L"CVrexLayout", 2);
    }
    {
        CVrexSteel steel;
        Source(steel, {});
        steel.setGeom()->m_fMaxY = 4;
        steel.setGeom()->m_fLength = 60;
        NewestRoundTripsAndNextIsRefused(steel, L"CVrexSteel", 5);
    }
    {
        CVrexLight light;
        Source(light, {});
        // One outline of two points is enough to exercise both nested counts, that of the outlines
        // and that of the points in them.
        AcMemArray<CGeomPoint3d> outline;
        outline.append(CGeomPoint3d(0, 0, 0));
        outline.append(CGeomPoint3d(5, 0, 0));
        light.setGeom()->m_aOutline.append(outline);
        light.setGeom()->m_fHeight = 3;
        NewestRoundTripsAndNextIsRefused(light, L"CVrexLight", 3);
    }
}

TEST_F(VrexBuildingRecordTest, OldBarJoistsTakeWhatTheyDidNotFileFromTheVariables)
{
    // In a millimetre drawing: a size from a variable (inches) is scaled, a filed one is not.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // Millimetres per inch: the variable of 100 must arrive as 2540 and the seat depth of 3 as
    // 76.2.
    const double mm = 25.4;
    CVrexBar source;
    // The variables sit on the source and not on the entity that reads. They reach it through the
    // base part of the record, which is read before the fields of the version and can therefore
    // fill what these lack.
    Source(source, {{L"TopCordLength", 100},
                    {L"BottomCordLength", 90},
                    {L"SeatDepth", 3},
                    {L"JoistDepth", 20},
                    {L"BearingLength", 4}});
    const std::vector<double> fromVariables = {100 * mm, 90 * mm, 3 * mm, 20 * mm, 4 * mm};
    const struct
    {
        int nVersion;
        OldFields fields;
        // Whether the version files the four values of Pairs. Where it does not, the reader must
        // set them to 0 and not leave what was there.
        bool bPairs;
        std::vector<double> lengths;  // top and bottom chord, seat, depth, bearing
        int nPoints, nWireItems;
    } cases[] = {
        {0,
         [](CVrexFiler& f) {
             // Version 0 has a plain point list and no wire, so its two points arrive as the
             // entity's points and the wire count stays 0.
             PointList(f, {CGeomPoint3d(), CGeomPoint3d(1, 0, 0)});
         },
         false, fromVariables, 2, 0},
        {1, [](CVrexFiler& f) { OldWire(f, 0, Chain(3), {CGeomPoint3d()}); }, false, fromVariables, 1, 3},
        // Version 2 carries the old wire and then the pairs, version 3 only the pairs.
        {2,
         [](CVrexFiler& f) {
             // The old wire has two curves and an empty point list, which gives the expected 0
             // points and 2 items. The pairs come right behind it, so a reader that took too few
             // or too many wire fields would get wrong values for 1 to 4.
             OldWire(f, 0, Chain(2), {});
             Pairs(f);
         },
         true, fromVariables, 0, 2},
        {3, Pairs, true, fromVariables, 0, 0},
        // Version 4 files the chords: a "TopCordLength" variable does not override them.
        {4,
         [](CVrexFiler& f) {
             Pairs(f);
             // Filed lengths are in drawing units already: 50 must stay 50 and not become 1270,
             // while the three sizes not filed yet still come scaled from the variables.
             f.set(50.0);
             f.set(45.0);
         },
         true,
         {50, 45, 3 * mm, 20 * mm, 4 * mm},
         0,
         0},
        {5,
         [](CVrexFiler& f) {
             Pairs(f);
             // All five lengths are filed in the order of the table, top chord, bottom chord,
             // seat, depth and bearing, so none of the variables may show through.
             for (double d : {50.0, 45.0, 7.0, 8.0, 9.0}) f.set(d);
         },
         true,
         {50, 45, 7, 8, 9},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CVrexBar read;
        read.setGeom()->m_fValue1 = read.setGeom()->m_fValue4 = 99;  // what an older version leaves as new
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexBar", c.nVersion, c.fields));
        const CGeomEntBar* pBar = read.getGeom();
        const double aPairs[4] = {pBar->m_fValue1, pBar->m_fValue2, pBar->m_fValue3, pBar->m_fValue4};
        // Pairs filed 1 to 4, so field i holds i + 1. In versions without the pairs the 0 also
        // proves that the 99 put into the first and fourth fields was overwritten.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.bPairs ? i + 1 : 0, aPairs[i]) << i;
        const std::vector<double> lengths = {pBar->m_fValue5, pBar->m_fValue6, pBar->m_fValue7,
                                             pBar->m_fValue8, pBar->m_fValue9};
        // Compared with a tolerance of a few units in the last place, because the expected lengths
        // are products with 25.4.
        for (size_t i = 0; i < lengths.size(); ++i) EXPECT_DOUBLE_EQ(c.lengths[i], lengths[i]) << i;
        EXPECT_EQ(c.nPoints, pBar->m_aPoints.length());
        EXPECT_EQ(c.nWireItems, WireItems(*pBar));
    }
    CGeomMeasure::PopLength();
}

TEST_F(VrexBuildingRecordTest, OldColumnsTakeTheirHeightFromTheVariable)
{
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CVrexColumn source;
    // One variable is enough, as the height is the one size that older columns lack: 100 inches
    // become 2540 in a millimetre drawing, and the 60 that version 3 files stays 60.
    Source(source, {{L"Height", 100}});
    const struct
    {
        int nVersion;
        OldFields fields;
        bool bPairs;
        double fHeight;
        int nPoints;
    } cases[] = {
        {0, [](CVrexFiler& f) { PointList(f, {CGeomPoint3d()}); }, false, 2540, 1},
        {1,
         [](CVrexFiler& f) {
             // The two points of the wire's own list are what the entity must hold afterwards; the
             // single curve adds none to them.
             OldWire(f, 0, Chain(1), {CGeomPoint3d(), CGeomPoint3d()});
         },
         false, 2540, 2},
        {2, Pairs, true, 2540, 0},
        {3,
         [](CVrexFiler& f) {
             Pairs(f);
             f.set(60.0);
         },
         true, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CVrexColumn read;
        read.setGeom()->m_fSize1 = 99;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexColumn", c.nVersion, c.fields));
        const CGeomEntColumn* pColumn = read.getGeom();
        // The first and the last of the four sizes stand for all: 1 and 4 when the pairs were
        // filed, otherwise 0, which for the first one means that the 99 is gone.
        EXPECT_EQ(c.bPairs ? 1 : 0, pColumn->m_fSize1);
        EXPECT_EQ(c.bPairs ? 4 : 0, pColumn->m_fSize4);
        EXPECT_DOUBLE_EQ(c.fHeight, pColumn->m_fHeight);
        EXPECT_EQ(c.nPoints, pColumn->m_aPoints.length());
    }
    CGeomMeasure::PopLength();
}

TEST_F(VrexBuildingRecordTest, OldSlabsBuildTheirOutlineFromTheWireAndRenameTheirSizes)
{
    CVrexSlab source;
    // Depth differs from Width so that the renaming can be followed: Length must become 120 and
    // Width 80. Length has to be taken first, since after Width had received the depth both would
    // be 80.
    Source(source, {{L"Width", 120}, {L"Depth", 80}, {L"Height", 6}});
    WithWire(source, 4);
    CGeomCutset filed;
    filed.m_cut = Square(50);
    filed.m_aHoles.append(Square(5));
    const struct
    {
        int nVersion;
        OldFields fields;
        int nOuter, nHoles;
        double fThickness;
        bool bRenamed;  // "Length" takes "Width", "Width" takes "Depth"
    } cases[] = {
        // The outer contour is a copy of the wire the base record brought.
        {0, [](CVrexFiler& f) { PointList(f, {CGeomPoint3d()}); }, 4, 0, 6, true},
        // Version 1's own wire replaces it.
        {1, [](CVrexFiler& f) { OldWire(f, 0, Chain(3), {}); }, 3, 0, 6, true},
        {2, [](CVrexFiler&) {}, 4, 0, 6, false},
        {3, [&](CVrexFiler& f) { filed.Save(&f); }, 4, 1, 6, false},
        {4,
         [&](CVrexFiler& f) {
             // Region first, then the thickness: the filed 9 wins over the 6 of the Height
             // variable, which version 3 still has to use.
             filed.Save(&f);
             f.set(9.0);
         },
         4, 1, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        // A slab read again keeps nothing of its old region.
        CVrexSlab read;
        read.setGeom()->m_cutset.m_cut = Square(7);
        // Two holes are there before the reading. Versions without a filed region must end with
        // none, and versions 3 and 4 with one; appending to the old ones would give three.
        read.setGeom()->m_cutset.m_aHoles.append(Square(1));
        read.setGeom()->m_cutset.m_aHoles.append(Square(2));
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexSlab", c.nVersion, c.fields));
        const CGeomEntSlab* pSlab = read.getGeom();
        EXPECT_EQ(c.nOuter, pSlab->m_cutset.m_cut.length());
        EXPECT_EQ(c.nHoles, pSlab->m_cutset.m_aHoles.length());
        EXPECT_EQ(c.fThickness, pSlab->m_fThickness);
        // A variable that does not exist reads as 0, so the 0 says that versions 2 and later did
        // not create a Length, and their Width keeps its 120.
        EXPECT_EQ(c.bRenamed ? 120 : 0, read.GetPropDouble(L"Length"));
        EXPECT_EQ(c.bRenamed ? 80 : 120, read.GetPropDouble(L"Width"));
    }
}

TEST_F(VrexBuildingRecordTest, OldWallsKeepEveryOtherCurveRaisedToMidHeight)
{
    CVrexWall source;
    Source(source, {{L"Height", 8}});
    // Ten curves: 0, 2, 4 and 6 stay, raised by half the height; of two curves nothing stays.
    CVrexWall ten;
    // The curves lie at the height 1 and the wall is 8 high, so the kept ones must lie at 1 + 8 /
    // 2 = 5. Curve 8 is even too but is not kept. The three lengths tested, 10, 6 and 2 curves,
    // leave 4, 2 and 0, which is n / 2 - 1.
    ASSERT_EQ(Acad::eOk, ReadOld(ten, source, L"CVrexWall", 1,
                                 [](CVrexFiler& f) { OldWire(f, 0, Chain(10, 1.0), {}); }));
    const CGeomCut& outline = ten.getGeom()->m_cutset.m_cut;
    ASSERT_EQ(4, outline.length());
    for (int i = 0; i < 4; ++i) {
        // Kept curve i was curve 2i of the chain, a rising one: for i = 3 it runs from (6, 0) to
        // (7, 1).
        EXPECT_TRUE(outline[i]->GetStart().isEqualTo(CGeomPoint3d(2 * i, 0, 5), 1e-9)) << i;
        EXPECT_TRUE(outline[i]->GetFinish().isEqualTo(CGeomPoint3d(2 * i + 1, 1, 5), 1e-9)) << i;
    }
    EXPECT_EQ(8, ten.getGeom()->m_fHeight);
    CVrexWall two;
    ASSERT_EQ(Acad::eOk,
              ReadOld(two, source, L"CVrexWall", 1, [](CVrexFiler& f) { OldWire(f, 0, Chain(2), {}); }));
    EXPECT_EQ(0, two.getGeom()->m_cutset.m_cut.length());

    // Versions 2 and 3 end with a list of points no longer used: version 2 only after a flag 0,
    // version 3 after a byte of no meaning. They are read to the end and dropped.
    const struct
    {
        int nVersion;
        char cFlag;
        // Whether a point list follows the flag. With version 2 and flag 1 none is written, so a
        // reader that looked for one would run past the end; version 3 has the list although its
        // byte is 1.
        bool bList;
    } trailing[] = {{2, 0, true}, {2, 1, false}, {3, 1, true}};
    for (const auto& c : trailing) {
        SCOPED_TRACE(testing::Message() << c.nVersion << " flag " << int(c.cFlag));
        HostDwgFiler dwg;
        // The record is put together here, without ReadOld, because the filer is needed afterwards
        // to see whether it was read to its end. The qualified call writes the host's part alone;
        // a plain dwgOutFields would dispatch to the wall and add its current record.
        ASSERT_EQ(Acad::eOk, source.AcDbEntity::dwgOutFields(&dwg));
        {
            CVrexFiler f(&dwg);
            ASSERT_TRUE(source.CVrexEntity::Save(&f));
            // The name and version come after the base part and before the fields of the version,
            // and they make the reader choose the old layout.
            f.setHead(L"CVrexWall", char(c.nVersion));
            OldWire(f, 0, Chain(6), {CGeomPoint3d(1, 1, 1)});
            f.set(c.cFlag);
            if (c.bList) PointList(f, {CGeomPoint3d(), CGeomPoint3d()});
        }
        dwg.rewind();
        CVrexWall read;
        ASSERT_EQ(Acad::eOk, read.dwgInFields(&dwg));
        // At the end of the stream the unused list has been taken in full, or was rightly not
        // looked for.
        EXPECT_TRUE(dwg.atEnd());
        EXPECT_EQ(2, read.getGeom()->m_cutset.m_cut.length());
        // The one point is from the old wire. The two points of the trailing list must not replace
        // it or be added to it.
        EXPECT_EQ(1, read.getGeom()->m_aPoints.length());
    }
    // Cut in the trailing list, the record fails with its outline already converted.
    CVrexWall cut;
    EXPECT_NE(Acad::eOk, ReadOld(cut, source, L"CVrexWall", 2, [](CVrexFiler& f) {
                  OldWire(f, 0, Chain(6), {});
                  f.set(char(0));
                  // The list announces three points and the record ends after one.
                  f.set(short(3));
                  f.set(CGeomPoint3d());
              }));
    EXPECT_EQ(2, cut.getGeom()->m_cutset.m_cut.length());

    // Version 4 takes the base record's wire, version 5 files its region; both take the height.
    WithWire(source, 3);
    CGeomCutset filed;
    filed.m_cut = Square(50);
    for (int nVersion : {0, 4, 5}) {
        SCOPED_TRACE(nVersion);
        CVrexWall read;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexWall", nVersion, [&](CVrexFiler& f) {
                      // Version 0 files a point list, here an empty one, and version 5 a region;
                      // version 4 has no fields of its own, so nothing is written for it.
                      if (nVersion == 0) PointList(f, {});
                      if (nVersion == 5) filed.Save(&f);
                  }));
        EXPECT_EQ(nVersion == 5 ? 4 : 3, read.getGeom()->m_cutset.m_cut.length());
        EXPECT_EQ(8, read.getGeom()->m_fHeight);
    }
}

TEST_F(VrexBuildingRecordTest, LayoutOfVersionZeroEqualsVersionOne)
{
    CVrexLayout source;
    Source(source, {});
    const CGeomPoint3d ptStart(5, 6, 7), ptFinish(25, 6, 7);
    CVrexLayout v0, v1;
    ASSERT_EQ(Acad::eOk, ReadOld(v0, source, L"CVrexLayout", 0, [&](CVrexFiler& f) {
                  f.set(ptStart);
                  f.set(ptFinish);
                  // Two trailing numbers that version 1 no longer has. They must be read but leave
                  // no trace, which the comparison of the two entities shows.
                  f.set(3.0);
                  f.set(4.0);
              }));
    ASSERT_EQ(Acad::eOk, ReadOld(v1, source, L"CVrexLayout", 1, [&](CVrexFiler& f) {
                  f.set(ptStart);
                  f.set(ptFinish);
              }));
    EXPECT_EQ(Internal(v0), Internal(v1));
    EXPECT_TRUE(ptStart.isEqualTo(v1.getGeom()->getStart(), 1e-9));
    EXPECT_TRUE(ptFinish.isEqualTo(v1.getGeom()->getFinish(), 1e-9));
    // Without its two trailing values, a version 0 record is cut short.
    CVrexLayout cut;
    // Both points are complete, but the fields of the version are not, so the reading must not
    // report success.
    EXPECT_NE(Acad::eOk, ReadOld(cut, source, L"CVrexLayout", 0, [&](CVrexFiler& f) {
                  f.set(ptStart);
                  f.set(ptFinish);
              }));
}

TEST_F(VrexBuildingRecordTest, OldSteelTakesItsLengthFromTheVariable)
{
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CVrexSteel source;
    Source(source, {{L"Length", 10}});
    const struct
    {
        int nVersion;
        OldFields fields;
        bool bSizes;
        // 254 is the Length variable's 10 inches in millimetres; version 4 files 70 in drawing
        // units, which stays as it is.
        double fLength;
        int nWireItems;
    } cases[] = {
        {0, [](CVrexFiler& f) { PointList(f, {CGeomPoint3d()}); }, false, 254, 0},
        {1, [](CVrexFiler& f) { OldWire(f, 0, Chain(1), {}); }, false, 254, 1},
        {2,
         [](CVrexFiler& f) {
             OldWire(f, 0, Chain(2), {});
             Pairs(f);
         },
         true, 254, 2},
        {3, Pairs, true, 254, 0},
        {4,
         [](CVrexFiler& f) {
             // The first pair is the range in X and the second the range in Y, so 1 to 4 become
             // min X, max X, min Y and max Y.
             Pairs(f);
             f.set(70.0);
         },
         true, 70, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CVrexSteel read;
        read.setGeom()->m_fMinX = 99;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexSteel", c.nVersion, c.fields));
        const CGeomEntSteel* pSteel = read.getGeom();
        const double aSizes[4] = {pSteel->m_fMinX, pSteel->m_fMaxX, pSteel->m_fMinY, pSteel->m_fMaxY};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.bSizes ? i + 1 : 0, aSizes[i]) << i;
        EXPECT_DOUBLE_EQ(c.fLength, pSteel->m_fLength);
        EXPECT_EQ(c.nWireItems, WireItems(*pSteel));
    }
    CGeomMeasure::PopLength();
}

TEST_F(VrexBuildingRecordTest, OldLightsReadTheirOutlinesOneByOne)
{
    CVrexLight source;
    Source(source, {});
    // Writes the number of outlines, then for each its number of points and the points. Point k of
    // outline i is (i, k, 0), so each point tells where it belongs.
    auto outlines = [](CVrexFiler& f, std::vector<int> counts) {
        f.set(short(counts.size()));
        for (size_t i = 0; i < counts.size(); ++i) {
            f.set(short(counts[i]));
            for (int k = 0; k < counts[i]; ++k) f.set(CGeomPoint3d(double(i), double(k), 0));
        }
    };
    AcMemArray<CGeomPoint3d> old;
    old.append(CGeomPoint3d());

    // Version 2: the height, then outlines of 4 and 3 points replacing those the light had.
    CVrexLight v2;
    v2.setGeom()->m_aOutline.append(old);
    ASSERT_EQ(Acad::eOk, ReadOld(v2, source, L"CVrexLight", 2, [&](CVrexFiler& f) {
                  f.set(12.0);
                  outlines(f, {4, 3});
              }));
    const CGeomEntLight* pLight = v2.getGeom();
    EXPECT_EQ(12, pLight->m_fHeight);
    // The light had one outline before, so 2 means that the old one was replaced; appending would
    // give 3. The test stops here if the count is wrong, because the next lines index into the
    // list.
    ASSERT_EQ(2, pLight->m_aOutline.length());
    EXPECT_EQ(4, pLight->m_aOutline[0].length());
    EXPECT_EQ(3, pLight->m_aOutline[1].length());
    EXPECT_TRUE(CGeomPoint3d(1, 2, 0).isEqualTo(pLight->m_aOutline[1][2], 1e-9));

    // Version 0: five points replace the entity's, then the height; version 1 only the height.
    // Neither has outlines.
    for (int nVersion : {0, 1}) {
        SCOPED_TRACE(nVersion);
        CVrexLight read;
        read.setGeom()->m_aOutline.append(old);
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexLight", nVersion, [&](CVrexFiler& f) {
                      if (nVersion == 0)
                          PointList(f, {CGeomPoint3d(), CGeomPoint3d(1, 0, 0), CGeomPoint3d(2, 0, 0),
                                        CGeomPoint3d(3, 0, 0), CGeomPoint3d(4, 0, 0)});
                      f.set(7.0);
                  }));
        EXPECT_EQ(7, read.getGeom()->m_fHeight);
        // Neither version files outlines, yet the one put in beforehand must be gone.
        EXPECT_EQ(0, read.getGeom()->m_aOutline.length());
        EXPECT_EQ(nVersion == 0 ? 5 : 0, read.getGeom()->m_aPoints.length());
    }

    // A negative count reads none; a count far beyond the stream fails at the first missing
    // outline without having made room for them all.
    CVrexLight negative;
    ASSERT_EQ(Acad::eOk, ReadOld(negative, source, L"CVrexLight", 2, [&](CVrexFiler& f) {
                  f.set(1.0);
                  // The record still succeeds, since a count below 0 is taken like 0 and nothing
                  // is left over to read.
                  f.set(short(-1));
              }));
    EXPECT_EQ(0, negative.getGeom()->m_aOutline.length());
    CVrexLight huge;
    EXPECT_NE(Acad::eOk, ReadOld(huge, source, L"CVrexLight", 2, [&](CVrexFiler& f) {
                  f.set(1.0);
                  // The count promises 30000 outlines, but a single one with one point follows. At
                  // most that one may be in the list after the failure, hence the check for a
                  // length below 2.
                  f.set(short(30000));
                  f.set(short(1));
                  f.set(CGeomPoint3d());
              }));
    EXPECT_LT(huge.getGeom()->m_aOutline.length(), 2);
}

TEST_F(VrexBuildingRecordTest, DamagedOldWireRecordsFailTheRecord)
{
    // An old wire of an unknown kind, or one cut inside its curves, is not read as draw type 0:
    // the record fails although fields that would read follow it.
    const OldFields unknownKind = [](CVrexFiler& f) {
        // Kind 9 instead of the 3 that OldWire writes. The four values and the number behind it
        // are readable, so the failure has to come from the kind itself.
        f.set(char(9));
        Pairs(f);
        f.set(1.0);
    };
    const OldFields cutShort = [](CVrexFiler& f) {
        f.set(char(0));
        f.set(0.0);
        // Announces five curves, but the record ends after a single point.
        f.set(int(5));
        f.set(CGeomPoint3d());
    };
    CVrexBar bar;
    CVrexColumn column;
    CVrexSlab slab;
    CVrexWall wall;
    CVrexSteel steel;
    for (CVrexEntity* pSource : std::vector<CVrexEntity*>{&bar, &column, &slab, &wall, &steel})
        pSource->setGeometry();
    // The versions listed have an old wire as the first of their own fields, so both damaged
    // records hit it directly. The std::function hides the entity's class, and each call reads
    // into a fresh entity, so the first failure cannot influence the second.
    const struct
    {
        const char* szCase;
        std::function<Acad::ErrorStatus(const OldFields&)> read;
    } cases[] = {
        {"bar 1",
         [&](const OldFields& f) {
             CVrexBar r;
             return ReadOld(r, bar, L"CVrexBar", 1, f);
         }},
        {"bar 2",
         [&](const OldFields& f) {
             CVrexBar r;
             return ReadOld(r, bar, L"CVrexBar", 2, f);
         }},
        {"column 1",
         [&](const OldFields& f) {
             CVrexColumn r;
             return ReadOld(r, column, L"CVrexColumn", 1, f);
         }},
        {"slab 1",
         [&](const OldFields& f) {
             CVrexSlab r;
             return ReadOld(r, slab, L"CVrexSlab", 1, f);
         }},
        {"wall 1",
         [&](const OldFields& f) {
             CVrexWall r;
             return ReadOld(r, wall, L"CVrexWall", 1, f);
         }},
        {"wall 3",
         [&](const OldFields& f) {
             CVrexWall r;
             return ReadOld(r, wall, L"CVrexWall", 3, f);
         }},
        {"steel 1",
         [&](const OldFields& f) {
             CVrexSteel r;
             return ReadOld(r, steel, L"CVrexSteel", 1, f);
         }},
        {"steel 2",
         [&](const OldFields& f) {
             CVrexSteel r;
             return ReadOld(r, steel, L"CVrexSteel", 2, f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        EXPECT_NE(Acad::eOk, c.read(unknownKind));
        EXPECT_NE(Acad::eOk, c.read(cutShort));
    }
}
