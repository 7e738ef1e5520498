// Records of the air device, flexible duct, grille, hanger and equipment, the newest through the
// host's filers and the older versions written by hand: what each older layout fills, the sizes
// and necks taken from the variables, refused versions and damaged lists.

#include <functional>
#include <vector>

#include "EntityFixture.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomVariable.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "OldRecord.h"
#include "VrexEquip.h"
#include "VrexFiler.h"
#include "VrexFlex.h"
#include "VrexGrill.h"
#include "VrexHanger.h"
#include "VrexRDev.h"
#include "host/filer.h"

namespace {

class VrexTerminalRecordTest : public CEntityFixture
{};

// A function that writes the fields of one old layout, those that follow the class name and
// version in the record.
typedef OldFields Fields;

// Compares with a tolerance, since many of the expected positions are sums or scaled lengths.
bool Near(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.isEqualTo(b, 1e-9);
}

}  // namespace

// Each row gives the class descriptor, the class name, the DXF name and the type number. Drawings
// carry the two names to find the class again, so changing one here means that existing drawings
// no longer match.
TEST_F(VrexTerminalRecordTest, ClassesAreRegisteredWithTheirTypesAndDxfNames)
{
    const tagHOSTCLASS classes[] = {{CVrexRDev::desc(), L"CVrexRDev", L"VREX_AIR_DEVICE", 12},
                                    {CVrexFlex::desc(), L"CVrexFlex", L"VREX_FLEX", 28},
                                    {CVrexGrill::desc(), L"CVrexGrill", L"VREX_GRILL", 24},
                                    {CVrexHanger::desc(), L"CVrexHanger", L"VREX_HANGER", 47},
                                    {CVrexEquip::desc(), L"CVrexEquip", L"VREX_EQUIPMENT", 52}};
    for (const tagHOSTCLASS& c : classes) ExpectHostClass(c);
}

// The number passed last is the newest version of the class, and the one after it must be refused.
// When a layout gains a version, raise that number and add the former newest to the tests of old
// layouts: for the air device 7 is the newest, and versions 0 to 6 are written by hand below.
TEST_F(VrexTerminalRecordTest, NewestRecordsRoundTripAndNewerAreRefused)
{
    {
        CVrexRDev device;
        Source(device, {});
        device.setGeom()->m_fNeckSize = 7;
        device.setGeom()->m_neck.m_fDimensionX = 9;
        NewestRoundTripsAndNextIsRefused(device, L"CVrexRDev", 7);
    }
    {
        CVrexFlex flex;
        Source(flex, {});
        flex.setGeom()->m_aPoints.append(CGeomPoint3d(4, 5, 6));
        CGeomAxis finish;
        finish.m_ptOrigin = CGeomPoint3d(20, 0, 0);
        flex.setGeom()->setFinish(finish);
        NewestRoundTripsAndNextIsRefused(flex, L"CVrexFlex", 7);
    }
    {
        CVrexGrill grill;
        Source(grill, {});
        AcMemArray<CGeomPoint3d> outline;
        outline.append(CGeomPoint3d(0, 0, 0));
        outline.append(CGeomPoint3d(5, 0, 0));
        grill.setGeom()->m_aOutline.append(outline);
        grill.setGeom()->m_fPlenumHeight = 3;
        NewestRoundTripsAndNextIsRefused(grill, L"CVrexGrill", 3);
    }
    {
        CVrexHanger hanger;
        Source(hanger, {});
        hanger.setGeom()->m_fTop = 6;
        hanger.setGeom()->m_fRodGap1 = 2;
        NewestRoundTripsAndNextIsRefused(hanger, L"CVrexHanger", 3);
    }
    {
        CVrexEquip equip;
        Source(equip, {});
        CGeomConnDuct duct;
        duct.m_ptOrigin = CGeomPoint3d(10, 0, 0);
        equip.setGeom()->m_aConnDuct.append(duct);
        NewestRoundTripsAndNextIsRefused(equip, L"CVrexEquip", 1);
    }
}

TEST_F(VrexTerminalRecordTest, OldAirDeviceTakesNeckAndSizesFromTheVariables)
{
    // Version 3: points, then how far the neck stands up the insertion Z.
    CVrexRDev round;
    // Source also gives the entity its insertion point, (1, 2, 3), from which the expected neck
    // positions here are counted.
    Source(round, {{L"NeckDiameter", 10}, {L"Height", 4}, {L"NeckHeight", 2}});
    CVrexRDev read;
    // The function writes only what version 3 adds after the head; the part common to all entities
    // comes from the source entity.
    ASSERT_EQ(Acad::eOk, ReadOld(read, round, L"CVrexRDev", 3, [](CVrexFiler& f) {
                  PointList(f, {CGeomPoint3d(7, 7, 7)});
                  f.set(5.0);
              }));
    const CGeomEntRDev* pDevice = read.getGeom();
    // A diameter that is not zero makes the neck round, and both of its dimensions then take that
    // diameter, 10.
    EXPECT_EQ(kGeomNodeRound, pDevice->m_neck.m_nShape);
    EXPECT_EQ(10, pDevice->m_neck.m_fDimensionX);
    EXPECT_EQ(10, pDevice->m_neck.m_fDimensionY);
    // The stored distance 5 is added to the insertion point's Z: 3 + 5 = 8, with X and Y
    // unchanged.
    EXPECT_TRUE(Near(CGeomPoint3d(1, 2, 8), pDevice->m_neck.m_ptOrigin));
    EXPECT_EQ(10, pDevice->m_fNeckSize);
    EXPECT_EQ(4, pDevice->m_fHeight);
    EXPECT_EQ(2, pDevice->m_fNeckHeight);
    ASSERT_EQ(1, pDevice->m_aPoints.length());
    EXPECT_TRUE(Near(CGeomPoint3d(7, 7, 7), pDevice->m_aPoints[0]));

    // Rectangular necks: a diameter that is zero (or nearly) gives way to length and width; the
    // neck size is the smaller, the width on a tie. Sizes scale into drawing units, the neck's
    // own sizes do not.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    const struct
    {
        // Each row holds the three variables and the neck size expected. A length of 12 and width
        // of 8 give 8, and a length of 6 and width of 9 give 6. The diameter 5e-7 shows that the
        // test for zero has a tolerance.
        double fDiameter, fLength, fWidth, fSize;
    } cases[] = {{0, 12, 8, 8}, {5e-7, 12, 8, 8}, {0, 8, 8, 8}, {0, 6, 9, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fDiameter << " " << c.fLength << " " << c.fWidth);
        CVrexRDev source;
        Source(source,
               {{L"NeckDiameter", c.fDiameter}, {L"NeckLength", c.fLength}, {L"NeckWidth", c.fWidth}});
        CVrexRDev rect;
        ASSERT_EQ(Acad::eOk, ReadOld(rect, source, L"CVrexRDev", 5, [](CVrexFiler& f) {
                      // Version 5 has no point list, so the distance comes first, followed by a
                      // reference.
                      f.set(1.0);
                      f.set(AcDbObjectId());
                  }));
        EXPECT_EQ(kGeomNodeRect, rect.getGeom()->m_neck.m_nShape);
        EXPECT_EQ(c.fLength, rect.getGeom()->m_neck.m_fDimensionX);
        EXPECT_EQ(c.fWidth, rect.getGeom()->m_neck.m_fDimensionY);
        // With a smaller side of 8 the size is 8 * 25.4 = 203.2, while the dimensions above stay
        // at 12 and 8.
        EXPECT_DOUBLE_EQ(c.fSize * 25.4, rect.getGeom()->m_fNeckSize);
        // The filed distance is scaled as well, 1 to 25.4, but the insertion point is not, so the
        // neck stands at Z 3 + 25.4 = 28.4.
        EXPECT_TRUE(Near(CGeomPoint3d(1, 2, 3 + 25.4), rect.getGeom()->m_neck.m_ptOrigin));
    }
    // Balances the push above; without it, millimeters would stay in force for whatever reads
    // sizes next.
    CGeomMeasure::PopLength();
}

TEST_F(VrexTerminalRecordTest, EveryOldAirDeviceLayoutReadsToItsEnd)
{
    // All the layouts share these variables, so a neck size of 6 and a height of 3 are expected
    // whatever the version.
    CVrexRDev source;
    Source(source, {{L"NeckDiameter", 6}, {L"Height", 3}});
    CGeomConnNeck stored;
    stored.m_nShape = kGeomNodeRect;
    // 14 differs from the diameter 6 in the variables, so the result tells a neck that was read
    // from one that was rebuilt.
    stored.m_fDimensionX = 14;
    stored.m_ptOrigin = CGeomPoint3d(0, 0, 9);
    const AcGePoint3d ptA(0, 0, 2), ptB(5, 5, 5);
    const struct
    {
        int nVersion;
        Fields fields;
        double fNeckZ;  // where the neck ends up
        bool bPoints;
    } cases[] = {
        {0,
         [&](CVrexFiler& f) {
             PointList(f, {CGeomPoint3d()});
             f.set(ptA);
             f.set(ptB);
         },
         5, true},
        {1,
         [&](CVrexFiler& f) {
             PointList(f, {CGeomPoint3d()});
             f.set(ptA);
             f.set(ptB);
             f.set(ptB);
             f.set(AcGeVector3d(0, 1, 0));
         },
         5, true},
        {2,
         [&](CVrexFiler& f) {
             PointList(f, {CGeomPoint3d()});
             // Only the vector's Z raises the neck, not its length: 3 + 3 = 6.
             f.set(AcGeVector3d(1, 1, 3));
         },
         6, true},
        {4,
         [&](CVrexFiler& f) {
             PointList(f, {CGeomPoint3d()});
             // The distance 4 is counted from the insertion point's Z of 3, which gives 7; version
             // 5 below gives the same without the point list.
             f.set(4.0);
             f.set(AcDbObjectId());
         },
         7, true},
        {5,
         [&](CVrexFiler& f) {
             f.set(4.0);
             f.set(AcDbObjectId());
         },
         7, false},
        // Version 6 keeps the neck it files; its sizes still come from the variables.
        {6,
         [&](CVrexFiler& f) {
             // The neck brings its own origin, so its Z of 9 is kept and nothing is added to the
             // insertion point.
             stored.Save(&f);
             f.set(AcDbObjectId());
         },
         9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nVersion);
        CVrexRDev read;
        HostDwgFiler dwg;
        // The record is built in the order in which dwgInFields reads it: the host's entity data,
        // the common part, the class name with the version, then the fields of that version.
        ASSERT_EQ(Acad::eOk, source.AcDbEntity::dwgOutFields(&dwg));
        {
            CVrexFiler f(&dwg);
            // The qualified call writes only the common part. A plain call would reach the air
            // device's own Save, if it has one, and write the newest fields too.
            ASSERT_TRUE(source.CVrexEntity::Save(&f));
            f.setHead(L"CVrexRDev", char(c.nVersion));
            c.fields(f);
        }
        dwg.rewind();
        ASSERT_EQ(Acad::eOk, read.dwgInFields(&dwg));
        // Reading without an error is not enough: bytes left over would mean that a field of this
        // layout was missed.
        EXPECT_TRUE(dwg.atEnd());
        const CGeomEntRDev* pDevice = read.getGeom();
        EXPECT_DOUBLE_EQ(c.fNeckZ, pDevice->m_neck.m_ptOrigin.z);
        EXPECT_EQ(c.nVersion == 6 ? 14 : 6, pDevice->m_neck.m_fDimensionX);
        EXPECT_EQ(6, pDevice->m_fNeckSize);
        EXPECT_EQ(3, pDevice->m_fHeight);
        EXPECT_EQ(c.bPoints ? 1 : 0, pDevice->m_aPoints.length());

        // Cut short by a byte, the record fails.
        const std::vector<unsigned char>& bytes = dwg.data();
        HostDwgFiler cut;
        // The last byte belongs to the last field of the layout, so this checks that a failure at
        // the very end is still reported.
        cut.setData(std::vector<unsigned char>(bytes.begin(), bytes.end() - 1));
        CVrexRDev broken;
        EXPECT_NE(Acad::eOk, broken.dwgInFields(&cut));
    }
}

TEST_F(VrexTerminalRecordTest, OldFlexibleDucts)
{
    CVrexFlex source;
    Source(source, {{L"Diameter", 8}});
    const std::vector<CGeomPoint3d> path = {CGeomPoint3d(0, 0, 0), CGeomPoint3d(10, 0, 0),
                                            CGeomPoint3d(10, 10, 0)};

    // Version 0: the path as a chain of lines, the finish still the world frame.
    CVrexFlex v0;
    // Three points make a chain of two lines, and the points themselves are kept as the path.
    ASSERT_EQ(Acad::eOk, ReadOld(v0, source, L"CVrexFlex", 0, [&](CVrexFiler& f) { PointList(f, path); }));
    ASSERT_NE(nullptr, v0.getGeom()->getWire());
    EXPECT_EQ(2, v0.getGeom()->getWire()->m_aItems.length());
    EXPECT_EQ(3, v0.getGeom()->m_aPoints.length());
    // The finish is not moved to the last point of the path, (10, 10, 0); it stays at the origin
    // with Z upwards.
    EXPECT_TRUE(Near(CGeomPoint3d(0, 0, 0), v0.getGeom()->m_axisFinish.m_ptOrigin));
    EXPECT_TRUE(v0.getGeom()->m_axisFinish.m_vZDir.isEqualTo(CGeomVector3d(0, 0, 1), 1e-9));
    CVrexFlex single;
    ASSERT_EQ(Acad::eOk,
              ReadOld(single, source, L"CVrexFlex", 0, [&](CVrexFiler& f) { PointList(f, {path[1]}); }));
    EXPECT_TRUE(CGeomWire::isEmpty(single.getGeom()->getWire()));

    // Version 1: the ends' origins and Z directions; the X directions stay.
    CVrexFlex v1;
    // The draw block comes first, then for each end a reference, an origin and a Z direction. The
    // values carry no names, so a changed order would be read as the wrong fields.
    ASSERT_EQ(Acad::eOk, ReadOld(v1, source, L"CVrexFlex", 1, [&](CVrexFiler& f) {
                  f.set(char(0));  // an old draw block: a polyline of no points, and one point
                  f.set(0.0);
                  f.set(int(0));
                  f.set(int(1));
                  // This point of the draw block becomes the path of the duct, as the last checks
                  // on this version show.
                  f.set(CGeomPoint3d(5, 5, 0));
                  f.set(AcDbObjectId());
                  f.set(CGeomPoint3d(2, 0, 0));
                  f.set(CGeomVector3d(0, 1, 0));
                  f.set(AcDbObjectId());
                  f.set(CGeomPoint3d(30, 0, 0));
                  f.set(CGeomVector3d(0, -1, 0));
                  f.set(int(0));
              }));
    const CGeomEntFlex* pFlex = v1.getGeom();
    EXPECT_TRUE(Near(CGeomPoint3d(2, 0, 0), pFlex->m_pShell->m_ptOrigin));
    EXPECT_TRUE(pFlex->m_pShell->m_vZDir.isEqualTo(CGeomVector3d(0, 1, 0), 1e-9));
    // The record has no X direction. The default (1, 0, 0) is at right angles to both of the Z
    // directions written here, so it can stay.
    EXPECT_TRUE(pFlex->m_pShell->m_vXDir.isEqualTo(CGeomVector3d(1, 0, 0), 1e-9));
    EXPECT_TRUE(Near(CGeomPoint3d(30, 0, 0), pFlex->m_axisFinish.m_ptOrigin));
    EXPECT_TRUE(pFlex->m_axisFinish.m_vZDir.isEqualTo(CGeomVector3d(0, -1, 0), 1e-9));
    EXPECT_TRUE(pFlex->m_axisFinish.m_vXDir.isEqualTo(CGeomVector3d(1, 0, 0), 1e-9));
    ASSERT_EQ(1, pFlex->m_aPoints.length());
    EXPECT_TRUE(Near(CGeomPoint3d(5, 5, 0), pFlex->m_aPoints[0]));

    // Version 5 replaces the finish and the points, version 6 only the finish.
    CVrexFlex withPoint;
    Source(withPoint, {});
    // This point travels in the common part of the record, which is written for both versions.
    withPoint.setGeom()->m_aPoints.append(CGeomPoint3d(-1, -1, -1));
    CGeomAxis finish;
    finish.m_ptOrigin = CGeomPoint3d(40, 0, 0);
    for (int nVersion : {5, 6}) {
        SCOPED_TRACE(nVersion);
        CVrexFlex read;
        ASSERT_EQ(Acad::eOk, ReadOld(read, withPoint, L"CVrexFlex", nVersion, [&](CVrexFiler& f) {
                      finish.Save(&f);
                      // Version 5 files its own list after the finish, and version 6 stops at the
                      // finish.
                      if (nVersion == 5) PointList(f, path);
                  }));
        EXPECT_TRUE(Near(CGeomPoint3d(40, 0, 0), read.getGeom()->m_axisFinish.m_ptOrigin));
        // Version 5 ends with 3 points, not 4, because its list replaces the common part's point.
        // Version 6 has no list, so that one point remains.
        EXPECT_EQ(nVersion == 5 ? 3 : 1, read.getGeom()->m_aPoints.length());
    }
}

TEST_F(VrexTerminalRecordTest, OldGrillesReadTheirOutlinesOneByOne)
{
    CVrexGrill source;
    // The zero diameter makes the neck rectangular, so the length and width are used.
    Source(source, {{L"NeckDiameter", 0},
                    {L"NeckLength", 24},
                    {L"NeckWidth", 24},
                    {L"Height", 5},
                    {L"NeckHeight", 2},
                    {L"PlenumHeight", 3}});
    // Writes the number of outlines, then for each one its number of points and the points. X is
    // the number of the outline and Y that of the point, so a point read back shows where it came
    // from.
    auto outlines = [](CVrexFiler& f, std::vector<int> counts) {
        f.set(short(counts.size()));
        for (size_t i = 0; i < counts.size(); ++i) {
            f.set(short(counts[i]));
            for (int k = 0; k < counts[i]; ++k) f.set(CGeomPoint3d(double(i), double(k), 0));
        }
    };

    // Version 1: two outlines of 5 and 4 points replace those the grille had, in order; the neck
    // is rebuilt from the variables, rectangular 24 by 24 with its size from the width.
    CVrexGrill v1;
    // The grille starts with three outlines and the record has two. Appending would give 5 and
    // overwriting in place would leave 3, so only a real replacement gives the 2 expected below.
    AcMemArray<CGeomPoint3d> old;
    old.append(CGeomPoint3d());
    v1.setGeom()->m_aOutline.append(old);
    v1.setGeom()->m_aOutline.append(old);
    v1.setGeom()->m_aOutline.append(old);
    ASSERT_EQ(Acad::eOk, ReadOld(v1, source, L"CVrexGrill", 1, [&](CVrexFiler& f) {
                  outlines(f, {5, 4});
                  f.set(1.0);
              }));
    const CGeomEntGrill* pGrill = v1.getGeom();
    ASSERT_EQ(2, pGrill->m_aOutline.length());
    EXPECT_EQ(5, pGrill->m_aOutline[0].length());
    EXPECT_EQ(4, pGrill->m_aOutline[1].length());
    // The fourth point of the second outline was written as (1, 3, 0), which shows that neither
    // outlines nor points were mixed up.
    EXPECT_TRUE(Near(CGeomPoint3d(1, 3, 0), pGrill->m_aOutline[1][3]));
    EXPECT_EQ(kGeomNodeRect, pGrill->m_neck.m_nShape);
    EXPECT_EQ(24, pGrill->m_neck.m_fDimensionX);
    EXPECT_EQ(24, pGrill->m_neck.m_fDimensionY);
    EXPECT_EQ(24, pGrill->m_fNeckSize);
    // The distance 1 filed after the outlines raises the neck from Z 3 to 4.
    EXPECT_TRUE(Near(CGeomPoint3d(1, 2, 4), pGrill->m_neck.m_ptOrigin));

    // Version 2 keeps its neck and takes four sizes from the variables, scaled.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomConnNeck stored;
    stored.m_nShape = kGeomNodeRound;
    // 11 appears in none of the variables, so finding it again proves that the neck came from the
    // record.
    stored.m_fDimensionX = stored.m_fDimensionY = 11;
    CVrexGrill v2;
    ASSERT_EQ(Acad::eOk, ReadOld(v2, source, L"CVrexGrill", 2, [&](CVrexFiler& f) {
                  stored.Save(&f);
                  outlines(f, {3});
                  f.set(AcDbObjectId());
              }));
    pGrill = v2.getGeom();
    EXPECT_EQ(kGeomNodeRound, pGrill->m_neck.m_nShape);
    EXPECT_EQ(11, pGrill->m_neck.m_fDimensionX);
    // The size comes from the variables even though the neck itself is round and 11 wide: 24 *
    // 25.4 = 609.6. The neck's own dimension is not scaled.
    EXPECT_DOUBLE_EQ(24 * 25.4, pGrill->m_fNeckSize);
    EXPECT_DOUBLE_EQ(5 * 25.4, pGrill->m_fHeight);
    EXPECT_DOUBLE_EQ(2 * 25.4, pGrill->m_fNeckHeight);
    EXPECT_DOUBLE_EQ(3 * 25.4, pGrill->m_fPlenumHeight);
    // None of the variables fills this field, so it stays at 0.
    EXPECT_EQ(0, pGrill->m_fValue5);
    CGeomMeasure::PopLength();

    // A negative outline count reads none; a count far beyond what the stream holds fails at the
    // first missing outline without having made room for them all.
    CVrexGrill negative;
    ASSERT_EQ(Acad::eOk, ReadOld(negative, source, L"CVrexGrill", 1, [&](CVrexFiler& f) {
                  f.set(short(-1));
                  // The distance is still read after the negative count, so the rest of the record
                  // stays in step.
                  f.set(1.0);
              }));
    EXPECT_EQ(0, negative.getGeom()->m_aOutline.length());
    CVrexGrill huge;
    EXPECT_NE(Acad::eOk, ReadOld(huge, source, L"CVrexGrill", 1, [&](CVrexFiler& f) {
                  // The count promises 30000 outlines, but the stream holds a single one of two
                  // points.
                  f.set(short(30000));
                  f.set(short(2));
                  f.set(CGeomPoint3d());
                  f.set(CGeomPoint3d());
              }));
    // At most the complete outline and one just begun may be there; room made ahead for all of
    // them would show as a length of 30000.
    EXPECT_LT(huge.getGeom()->m_aOutline.length(), 3);
}

TEST_F(VrexTerminalRecordTest, OldHangers)
{
    // Version 0 stood on the top of its rods: the insertion point moves back along Z by the height,
    // and "WidthAdd1" is copied into "WidthAdd"; version 1 keeps the point. Neither reads more.
    CVrexHanger source;
    // With Depth at 0 the hanger's m_fHeight is expected from Diameter, 8, while Height, 6, goes
    // to m_fTop.
    Source(source, {{L"Height", 6}, {L"Depth", 0}, {L"Diameter", 8}, {L"WidthAdd1", 2}});
    for (int nVersion : {0, 1}) {
        SCOPED_TRACE(nVersion);
        CVrexHanger read;
        ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexHanger", nVersion, [](CVrexFiler&) {}));
        const CGeomEntHang* pHanger = read.getGeom();
        EXPECT_EQ(6, pHanger->m_fTop);
        EXPECT_EQ(8, pHanger->m_fHeight);
        // The height taken off is m_fTop, not m_fHeight: 3 - 6 = -3 for version 0, and version 1
        // stays at 3.
        EXPECT_TRUE(Near(CGeomPoint3d(1, 2, nVersion == 0 ? -3 : 3), pHanger->m_pShell->m_ptOrigin));
        // The value is copied, not moved, so the old variable is still there in both versions.
        EXPECT_EQ(2, read.GetPropDouble(L"WidthAdd1"));
        CGeomVariable var;
        // GetPropValue answers 0 when the variable is missing, as it must be after version 1,
        // which makes no copy.
        EXPECT_EQ(nVersion == 0, read.GetPropValue(L"WidthAdd", var) != 0);
        if (nVersion == 0) {
            EXPECT_EQ(2, var.getDouble());
        }
    }

    // Version 2 reads the two references; cut short, it fails with the sizes already set.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomConnId conn;
    conn.m_nConn = 3;
    CVrexHanger v2;
    ASSERT_EQ(Acad::eOk, ReadOld(v2, source, L"CVrexHanger", 2, [&](CVrexFiler& f) {
                  conn.Save(&f);
                  f.set(AcDbObjectId());
              }));
    EXPECT_EQ(3, v2.getGeom()->m_connId.m_nConn);
    // The sizes are scaled on reading: 8 * 25.4 = 203.2.
    EXPECT_DOUBLE_EQ(8 * 25.4, v2.getGeom()->m_fHeight);
    CVrexHanger cut;
    // Only the first of the two references is written, so the read fails at the second.
    EXPECT_NE(Acad::eOk, ReadOld(cut, source, L"CVrexHanger", 2, [&](CVrexFiler& f) { conn.Save(&f); }));
    // A failed read does not undo what it has set: the top is already 6 * 25.4 = 152.4, so a
    // caller has to go by the status and not by the contents.
    EXPECT_DOUBLE_EQ(6 * 25.4, cut.getGeom()->m_fTop);
    CGeomMeasure::PopLength();
}

TEST_F(VrexTerminalRecordTest, EquipmentOfVersionZeroHasNoConnectors)
{
    CVrexEquip source;
    Source(source, {});
    CVrexEquip read;
    CGeomConnDuct left;
    // The entity read into already has a connector. Version 0 files none, so reading has to clear
    // the list itself or the old one would remain.
    read.setGeom()->m_aConnDuct.append(left);
    ASSERT_EQ(Acad::eOk, ReadOld(read, source, L"CVrexEquip", 0, [](CVrexFiler&) {}));
    EXPECT_EQ(0, read.getGeom()->m_aConnDuct.length());
    EXPECT_EQ(0, read.getGeom()->m_aConnPipe.length());
    CVrexEquip negative;
    // A version below zero is refused too, and does not pass as an old layout.
    EXPECT_NE(Acad::eOk, ReadOld(negative, source, L"CVrexEquip", -1, [](CVrexFiler&) {}));
}
