// Walls, slabs, ceilings and lights: elevations about the middle of a size or from the bottom,
// moving with their regions, snap points and outlines, clearing and copying.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "GeomEntCeil.h"
#include "GeomEntLight.h"
#include "GeomEntSlab.h"
#include "GeomEntWall.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomTestUtil.h"
#include "StateGuard.h"

namespace {

// A square of side 10 at height z with a square hole in it.
CGeomCutset squareRegion(double z)
{
    // The contour has four points and the hole below three, which makes the seven that
    // expectRegionAt counts on. Changing either list means changing that count too.
    AcMemArray<CGeomPoint3d> outer;
    outer.append(CGeomPoint3d(0, 0, z));
    outer.append(CGeomPoint3d(10, 0, z));
    outer.append(CGeomPoint3d(10, 10, z));
    outer.append(CGeomPoint3d(0, 10, z));
    AcObjArray<AcMemArray<CGeomPoint3d>> holes;
    AcMemArray<CGeomPoint3d> hole;
    hole.append(CGeomPoint3d(4, 4, z));
    hole.append(CGeomPoint3d(6, 4, z));
    hole.append(CGeomPoint3d(6, 6, z));
    holes.append(hole);
    CGeomCutset region;
    region.FromPoints(outer, holes);
    return region;
}

// The z of every point of the region's outer contour and holes.
std::vector<double> regionHeights(const CGeomCutset& region)
{
    // ToPoints fills two separate lists, so the heights are flattened with the outer contour first
    // and then hole by hole.
    AcMemArray<CGeomPoint3d> outer;
    AcObjArray<AcMemArray<CGeomPoint3d>> holes;
    region.ToPoints(outer, holes);
    std::vector<double> v;
    for (int i = 0; i < outer.length(); ++i) v.push_back(outer[i].z);
    for (int h = 0; h < holes.length(); ++h) {
        for (int i = 0; i < holes[h].length(); ++i) v.push_back(holes[h][i].z);
    }
    return v;
}

// Works only for regions built by squareRegion. The count is checked before the heights because an
// emptied region would otherwise pass with nothing to compare.
void expectRegionAt(const CGeomCutset& region, double z)
{
    const std::vector<double> v = regionHeights(region);
    ASSERT_EQ(7u, v.size());
    for (double f : v) EXPECT_DOUBLE_EQ(z, f);
}

// The insertion point at height z, the frame upright or, when bOnSide, with its Z along world X.
void placeAt(CGeomEntity& e, double z, bool bOnSide = false)
{
    // Only the frame is written. Regions, snap points and outlines stay where they are, so a test
    // that wants them level with the insertion has to build them at the same z.
    CGeomShell& f = *e.m_pShell;
    f.m_ptOrigin = CGeomPoint3d(3, 4, z);
    // X turns together with Z to keep the two perpendicular: on its side, X is world Y and Z is
    // world X.
    f.m_vXDir = bOnSide ? CGeomVector3d(0, 1, 0) : CGeomVector3d(1, 0, 0);
    f.m_vZDir = bOnSide ? CGeomVector3d(1, 0, 0) : CGeomVector3d(0, 0, 1);
}

struct Elevations
{
    double top, centre, bottom;
};

Elevations elevations(const CGeomEntity& e)
{
    return {e.GetElevation(kElevationTop), e.GetElevation(kElevationCentre),
            e.GetElevation(kElevationBottom)};
}

}  // namespace

TEST(GeomEntWall, ElevationsAboutTheMiddleOfTheHeight)
{
    // The test pushes a length unit near its end and never pops it, so restoring the unit for
    // later tests rests on this guard.
    MeasureGuard units;
    CGeomEntWall wall;
    EXPECT_EQ(kObjectWall, wall.getType());
    wall.m_fHeight = 240.0;
    wall.m_cutset = squareRegion(120.0);
    placeAt(wall, 120.0);
    // Half the height goes each way from the insertion: 120 + 240/2 = 240 and 120 - 240/2 = 0.
    Elevations e = elevations(wall);
    EXPECT_DOUBLE_EQ(240.0, e.top);
    EXPECT_DOUBLE_EQ(120.0, e.centre);
    EXPECT_DOUBLE_EQ(0.0, e.bottom);
    // A type outside the named ones reads as the centre, whereas the setter ignores such a type.
    EXPECT_DOUBLE_EQ(120.0, wall.GetElevation(static_cast<_ELEVATIONTYPE>(7)));

    // The bottom at 10 lifts the wall by 10, its region along with it.
    wall.SetElevation(kElevationBottom, 10.0);
    // The new insertion is 10 + 240/2 = 130. The region gets the same shift of 10, from 120 to
    // 130.
    EXPECT_DOUBLE_EQ(130.0, wall.m_pShell->m_ptOrigin.z);
    EXPECT_DOUBLE_EQ(3.0, wall.m_pShell->m_ptOrigin.x);
    expectRegionAt(wall.m_cutset, 130.0);
    wall.SetElevation(kElevationTop, 300.0);
    // 300 - 240/2 = 180.
    EXPECT_DOUBLE_EQ(180.0, wall.m_pShell->m_ptOrigin.z);
    wall.SetElevation(kElevationCentre, 50.0);
    EXPECT_DOUBLE_EQ(50.0, wall.m_pShell->m_ptOrigin.z);
    wall.SetElevation(static_cast<_ELEVATIONTYPE>(3), 500.0);
    EXPECT_DOUBLE_EQ(50.0, wall.m_pShell->m_ptOrigin.z);
    // A height that is not finite moves nothing rather than spoiling every point.
    wall.SetElevation(kElevationCentre, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(50.0, wall.m_pShell->m_ptOrigin.z);
    // The region has followed each valid move, 130 to 180 to 50, and the rejected NaN left its
    // points alone too.
    expectRegionAt(wall.m_cutset, 50.0);

    // In millimetres the sizes stay drawing units and the answers inches.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // 508 mm is 20 inches and the insertion at 2540 mm is 100 inches, so the ends lie 10 inches
    // either side, at 110 and 90.
    wall.m_fHeight = 508.0;
    placeAt(wall, 2540.0);
    e = elevations(wall);
    EXPECT_DOUBLE_EQ(110.0, e.top);
    EXPECT_DOUBLE_EQ(100.0, e.centre);
    EXPECT_DOUBLE_EQ(90.0, e.bottom);
    wall.SetElevation(kElevationTop, 50.0);
    // The top at 50 inches less half the height, 10, puts the insertion at 40 inches, stored as
    // 1016 drawing units. The tolerance allows for rounding in the conversion.
    EXPECT_NEAR(25.4 * 40.0, wall.m_pShell->m_ptOrigin.z, 1e-9);
}

TEST(GeomEntSlab, ThicknessCountsOnlyWhileTheSlabIsUpright)
{
    MeasureGuard units;
    CGeomEntSlab slab;
    EXPECT_EQ(kObjectSlab, slab.getType());
    slab.m_fThickness = 12.0;
    placeAt(slab, 100.0);
    Elevations e = elevations(slab);
    // Half the thickness, 6, lies on each side of the insertion, so the setters below give 200 - 6
    // = 194 and 200 + 6 = 206.
    EXPECT_DOUBLE_EQ(106.0, e.top);
    EXPECT_DOUBLE_EQ(100.0, e.centre);
    EXPECT_DOUBLE_EQ(94.0, e.bottom);
    slab.SetElevation(kElevationTop, 200.0);
    EXPECT_DOUBLE_EQ(194.0, slab.m_pShell->m_ptOrigin.z);
    slab.SetElevation(kElevationBottom, 200.0);
    EXPECT_DOUBLE_EQ(206.0, slab.m_pShell->m_ptOrigin.z);

    // On its side: top and bottom are the insertion's, and only the centre moves it.
    slab.m_cutset = squareRegion(100.0);
    placeAt(slab, 100.0, true);
    e = elevations(slab);
    EXPECT_DOUBLE_EQ(100.0, e.top);
    EXPECT_DOUBLE_EQ(100.0, e.bottom);
    // Both calls must leave the insertion and the region at 100. Moving just one of them would
    // pull the slab apart.
    slab.SetElevation(kElevationTop, 40.0);
    slab.SetElevation(kElevationBottom, 40.0);
    EXPECT_DOUBLE_EQ(100.0, slab.m_pShell->m_ptOrigin.z);
    expectRegionAt(slab.m_cutset, 100.0);
    slab.SetElevation(kElevationCentre, 40.0);
    EXPECT_DOUBLE_EQ(40.0, slab.m_pShell->m_ptOrigin.z);
    expectRegionAt(slab.m_cutset, 40.0);
}

TEST(GeomEntCeil, ElevationIsTheBasesAndPointsMoveWithIt)
{
    CGeomEntCeil ceil;
    EXPECT_EQ(kObjectCeiling, ceil.getType());
    ceil.m_cutset = squareRegion(96.0);
    ceil.m_aSnapPoints.append(CGeomPoint3d(1, 2, 96));
    ceil.m_aSnapPoints.append(CGeomPoint3d(5, 5, 96));
    placeAt(ceil, 96.0);
    // No size is added for a ceiling: each of these types reads the insertion's own z.
    for (int t : {0, 1, 2}) EXPECT_DOUBLE_EQ(96.0, ceil.GetElevation(static_cast<_ELEVATIONTYPE>(t)));
    ceil.SetElevation(kElevationTop, 10.0);  // the base moves by the centre only
    EXPECT_DOUBLE_EQ(96.0, ceil.m_pShell->m_ptOrigin.z);
    // The shift is 108 - 96 = 12, applied to the region and to both snap points, whose x and y
    // stay as they were.
    ceil.SetElevation(kElevationCentre, 108.0);
    EXPECT_DOUBLE_EQ(108.0, ceil.m_pShell->m_ptOrigin.z);
    expectRegionAt(ceil.m_cutset, 108.0);
    expectNear(CGeomPoint3d(1, 2, 108), ceil.m_aSnapPoints[0]);
    expectNear(CGeomPoint3d(5, 5, 108), ceil.m_aSnapPoints[1]);

    ceil.clear();
    EXPECT_EQ(0, ceil.m_aSnapPoints.length());
    // A physical length of zero shows that the array's storage is given up, not just its logical
    // length reset.
    EXPECT_EQ(0, ceil.m_aSnapPoints.physicalLength());
    EXPECT_TRUE(regionHeights(ceil.m_cutset).empty());
}

TEST(GeomEntLight, TopOnlyWhenUprightWhileTheTopSetterIgnoresTheFrame)
{
    CGeomEntLight light;
    EXPECT_EQ(kObjectLight, light.getType());
    light.m_fHeight = 6.0;
    AcMemArray<CGeomPoint3d> outline;
    outline.append(CGeomPoint3d(0, 0, 108));
    outline.append(CGeomPoint3d(24, 0, 108));
    light.m_aOutline.append(outline);
    placeAt(light, 108.0);
    const Elevations e = elevations(light);
    // The light's whole height stands above its insertion, 108 + 6 = 114, so centre and bottom are
    // both the insertion's z.
    EXPECT_DOUBLE_EQ(114.0, e.top);
    EXPECT_DOUBLE_EQ(108.0, e.centre);
    EXPECT_DOUBLE_EQ(108.0, e.bottom);

    for (bool bOnSide : {false, true}) {
        SCOPED_TRACE(bOnSide ? "on its side" : "upright");
        placeAt(light, 0.0, bOnSide);
        light.SetElevation(kElevationTop, 114.0);
        // The setter takes off the height in either position, 114 - 6 = 108. On its side the
        // getter adds nothing back, so the top then reads 108 and not the 114 just set.
        EXPECT_DOUBLE_EQ(108.0, light.m_pShell->m_ptOrigin.z);
        EXPECT_DOUBLE_EQ(bOnSide ? 108.0 : 114.0, light.GetElevation(kElevationTop));
    }
    // Read after the loop because each pass puts only the frame back to 0, while the setter
    // carries the outline up another 108. The move to 50 then shifts it by 50 - 108 = -58.
    const CGeomPoint3d ptBefore = light.m_aOutline[0][1];
    light.SetElevation(kElevationBottom, 50.0);
    EXPECT_DOUBLE_EQ(50.0, light.m_pShell->m_ptOrigin.z);
    expectNear(ptBefore - CGeomVector3d(0, 0, 58), light.m_aOutline[0][1]);  // the outline goes along
    light.SetElevation(kElevationCentre, 60.0);
    EXPECT_DOUBLE_EQ(60.0, light.m_pShell->m_ptOrigin.z);
    light.SetElevation(static_cast<_ELEVATIONTYPE>(5), 70.0);
    EXPECT_DOUBLE_EQ(60.0, light.m_pShell->m_ptOrigin.z);

    light.clear();
    EXPECT_EQ(0.0, light.m_fHeight);
    EXPECT_EQ(0, light.m_aOutline.length());
}
