// The records, copies and casts of the building entities: walls, slabs, ceilings, columns, steel
// members, bar joists and lights.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GeomEntBar.h"
#include "GeomEntCeil.h"
#include "GeomEntColumn.h"
#include "GeomEntLight.h"
#include "GeomEntSlab.h"
#include "GeomEntSteel.h"
#include "GeomEntWall.h"
#include "GeomShell.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"

namespace {

// A right triangle in the plane z = 5, built from its outer points and an empty second list.
CGeomCutset triangleRegion()
{
    AcMemArray<CGeomPoint3d> outer;
    outer.append(CGeomPoint3d(0, 0, 5));
    outer.append(CGeomPoint3d(10, 0, 5));
    outer.append(CGeomPoint3d(0, 10, 5));
    CGeomCutset region;
    region.FromPoints(outer, AcObjArray<AcMemArray<CGeomPoint3d>>());
    return region;
}

// Point i is (i, y, 2i), so no two points of a row are equal and a changed order shows up.
// Different y values keep whole rows apart.
AcMemArray<CGeomPoint3d> pointRow(int n, double y)
{
    AcMemArray<CGeomPoint3d> a;
    for (int i = 0; i < n; ++i) a.append(CGeomPoint3d(i, y, 2.0 * i));
    return a;
}

// Every field of each class set to something of its own, over an entity part with a frame and a
// point.
void fillBase(CGeomEntity& e)
{
    // These values differ from those the fill overloads set, so a mix-up between the entity part
    // and the class part would show in the record.
    e.m_dwKind = 9;
    e.m_pShell->m_ptOrigin = CGeomPoint3d(1, 2, 3);
    e.m_aPoints.append(CGeomPoint3d(4, 5, 6));
}

void fill(CGeomEntWall& e)
{
    e.m_cutset = triangleRegion();
    e.m_fHeight = 240.0;
}
void fill(CGeomEntSlab& e)
{
    e.m_cutset = triangleRegion();
    e.m_fThickness = 12.0;
}
void fill(CGeomEntCeil& e)
{
    e.m_cutset = triangleRegion();
    e.m_aSnapPoints = pointRow(3, 1.0);
}
void fill(CGeomEntColumn& e)
{
    e.m_fSize1 = 1;
    e.m_fSize2 = 2;
    e.m_fSize3 = 3;
    e.m_fSize4 = 4;
    e.m_fHeight = 5;
}
void fill(CGeomEntSteel& e)
{
    // Signs and values all differ, so swapping a minimum with a maximum, or x with y, changes the
    // record.
    e.m_fMinX = -1;
    e.m_fMaxX = 2;
    e.m_fMinY = -3;
    e.m_fMaxY = 4;
    e.m_fLength = 5;
}
void fill(CGeomEntBar& e)
{
    // The nine values are separate members, so an array of pointers lets one loop give them 1.5 to
    // 9.5.
    double* a[] = {&e.m_fValue1, &e.m_fValue2, &e.m_fValue3, &e.m_fValue4, &e.m_fValue5,
                   &e.m_fValue6, &e.m_fValue7, &e.m_fValue8, &e.m_fValue9};
    for (int i = 0; i < 9; ++i) *a[i] = i + 1.5;
}
void fill(CGeomEntLight& e)
{
    e.m_fHeight = 6.0;
    // The two polylines have different lengths, so a count filed with the wrong polyline is
    // noticed.
    e.m_aOutline.append(pointRow(4, 1.0));
    e.m_aOutline.append(pointRow(5, 2.0));
}

// The overload of fill is chosen by T. A class added to BuildingClasses needs its own overload, or
// this does not compile.
template <class T>
T filled()
{
    T e;
    fillBase(e);
    fill(e);
    return e;
}

// What an entity's whole record holds; two entities that save the same hold the same.
template <class T>
CMemoryFiler* saved(const T& e, CMemoryFiler& f)
{
    // This is an EXPECT because the fatal ASSERT macros work only in functions returning void. The
    // filer is returned so that a call can go straight on to matches.
    EXPECT_EQ(1, e.Save(&f));
    return &f;
}

template <class T>
class GeomEntBuildingRecord : public testing::Test
{};

typedef testing::Types<CGeomEntWall, CGeomEntSlab, CGeomEntCeil, CGeomEntColumn, CGeomEntSteel, CGeomEntBar,
                       CGeomEntLight>
    BuildingClasses;
TYPED_TEST_SUITE(GeomEntBuildingRecord, BuildingClasses);

}  // namespace

TYPED_TEST(GeomEntBuildingRecord, RoundTripCopiesAndCasts)
{
    const TypeParam src = filled<TypeParam>();
    CMemoryFiler fSrc;
    saved(src, fSrc);
    // Saving leaves the filer at its end, so it must go back to the start before it is read.
    fSrc.rewind();
    TypeParam back;
    ASSERT_EQ(1, back.Open(&fSrc));
    // Reading must use up exactly what was written; a leftover token would shift whatever is filed
    // after this entity.
    EXPECT_TRUE(fSrc.atEnd());
    CMemoryFiler fBack;
    EXPECT_TRUE(saved(back, fBack)->matches(fSrc));

    std::unique_ptr<CGeomEntity> pClone(src.clone());
    ASSERT_EQ(src.getType(), pClone->getType());
    CMemoryFiler fClone;
    EXPECT_TRUE(saved(*pClone, fClone)->matches(fSrc));

    // copy takes an entity of its own class only.
    TypeParam dst;
    CGeomEntLight light = filled<CGeomEntLight>();
    CGeomEntWall wall = filled<CGeomEntWall>();
    // The light serves as the foreign entity for every class but the light itself, which gets the
    // wall. The cast gives both branches the common type CGeomEntity.
    CGeomEntity& other = src.getType() == kObjectLight ? static_cast<CGeomEntity&>(wall) : light;
    CMemoryFiler fEmpty;
    // The record of the untouched entity is the baseline that must still match after the two
    // refused copies.
    saved(dst, fEmpty);
    dst.copy(&other);
    dst.copy(nullptr);
    CMemoryFiler fStill;
    EXPECT_TRUE(saved(dst, fStill)->matches(fEmpty));
    dst.copy(&src);
    CMemoryFiler fCopied;
    EXPECT_TRUE(saved(dst, fCopied)->matches(fSrc));
    const TypeParam& self = dst;
    dst = self;
    CMemoryFiler fSelf;
    EXPECT_TRUE(saved(dst, fSelf)->matches(fSrc));

    // dst is not const and src is, so these two lines go through the two overloads of cast.
    EXPECT_EQ(&dst, TypeParam::cast(&dst));
    EXPECT_EQ(&src, TypeParam::cast(static_cast<const CGeomEntity*>(&src)));
    EXPECT_EQ(nullptr, TypeParam::cast(&other));
    EXPECT_EQ(nullptr, TypeParam::cast(static_cast<CGeomEntity*>(nullptr)));

    // clear leaves what a new entity saves, with the entity part's frame and kind kept.
    dst.clear();
    TypeParam fresh;
    // Only the kind and the frame are carried over to the new entity. Anything else that is filed
    // and that clear left behind makes the records differ.
    fresh.m_dwKind = dst.m_dwKind;
    *fresh.m_pShell = *dst.m_pShell;
    CMemoryFiler fCleared, fFresh;
    EXPECT_TRUE(saved(dst, fCleared)->matches(*saved(fresh, fFresh)));
}

TYPED_TEST(GeomEntBuildingRecord, OnlyVersionZeroOfTheInternalBlockReads)
{
    const TypeParam src = filled<TypeParam>();
    CMemoryFiler block;
    ASSERT_EQ(1, src.SaveInternal(&block));
    // Without tokens after the version the loop below would test nothing but the version itself.
    ASSERT_TRUE(block.tokenCount() > 1);
    EXPECT_TRUE(block.token(0).sameAs(FilerTok::Char(0)));
    for (int nVersion : {0, 1, -1}) {
        SCOPED_TRACE(nVersion);
        CMemoryFiler f;
        f.put(FilerTok::Char(nVersion));
        // The rest of the block is repeated unchanged, so the version alone decides whether it
        // reads.
        for (int i = 1; i < block.tokenCount(); ++i) f.put(block.token(i));
        TypeParam back;
        EXPECT_EQ(nVersion == 0 ? 1 : 0, back.OpenInternal(&f));
    }
}

TYPED_TEST(GeomEntBuildingRecord, EveryFilerCallFailureFails)
{
    expectEveryFilerCallFailure(filled<TypeParam>());
}

TEST(GeomEntBuildingRecord, SizesAreFiledInTheirOrder)
{
    CMemoryFiler f;
    ASSERT_EQ(1, filled<CGeomEntColumn>().SaveInternal(&f));
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Double(1), FilerTok::Double(2), FilerTok::Double(3),
                           FilerTok::Double(4), FilerTok::Double(5)}));
    f.clear();
    ASSERT_EQ(1, filled<CGeomEntSteel>().SaveInternal(&f));
    // The order is minimum x, maximum x, minimum y, maximum y and then the length.
    EXPECT_TRUE(f.matches({FilerTok::Char(0), FilerTok::Double(-1), FilerTok::Double(2), FilerTok::Double(-3),
                           FilerTok::Double(4), FilerTok::Double(5)}));
    f.clear();
    ASSERT_EQ(1, filled<CGeomEntBar>().SaveInternal(&f));
    std::vector<FilerTok> bar = {FilerTok::Char(0)};
    for (int i = 0; i < 9; ++i) bar.push_back(FilerTok::Double(i + 1.5));
    EXPECT_TRUE(f.matches(bar));

    // Sizes read before a failure keep their new values.
    f.rewind();
    // The version is the first call and the first three values are the next three. The fifth call,
    // for m_fValue4, fails, so that member keeps its initial 0.
    f.failAt(5);
    CGeomEntBar back;
    EXPECT_EQ(0, back.OpenInternal(&f));
    EXPECT_EQ(1.5, back.m_fValue1);
    EXPECT_EQ(3.5, back.m_fValue3);
    EXPECT_EQ(0.0, back.m_fValue4);
}

TEST(GeomEntBuildingRecord, WallAndCeilingBlocks)
{
    const CGeomCutset region = triangleRegion();
    CMemoryFiler expected;
    expected.set(char(0));
    ASSERT_EQ(1, region.Save(&expected));
    // Taken before the height is added, this counts the version and the region, which is also
    // where the ceiling's points begin.
    const int nRegion = expected.tokenCount();
    expected.set(240.0);

    CMemoryFiler f;
    ASSERT_EQ(1, filled<CGeomEntWall>().SaveInternal(&f));
    EXPECT_TRUE(f.matches(expected));

    CMemoryFiler ceil;
    ASSERT_EQ(1, filled<CGeomEntCeil>().SaveInternal(&ceil));
    std::vector<FilerTok> tail = {FilerTok::Short(3)};
    for (int i = 0; i < 3; ++i) tail.push_back(FilerTok::Point3d(i, 1.0, 2.0 * i));
    // After the region come four tokens: one count and three points.
    ASSERT_EQ(nRegion + 4, ceil.tokenCount());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ceil.token(nRegion + i).sameAs(tail[i])) << i;
}

TEST(GeomEntBuildingRecord, CeilingPointCountsAreSignedShorts)
{
    // The points of the record replace the old ones; a negative count reads as none.
    CMemoryFiler f;
    f.put(FilerTok::Char(0));
    ASSERT_EQ(1, triangleRegion().Save(&f));
    const int nHead = f.tokenCount();
    f.put(FilerTok::Short(-2)).put(FilerTok::Point3d(1, 1, 1));
    f.rewind();
    // The ceiling starts with three points, so ending with none shows that they were removed and
    // not merely left unread.
    CGeomEntCeil ceil = filled<CGeomEntCeil>();
    EXPECT_EQ(1, ceil.OpenInternal(&f));
    EXPECT_EQ(0, ceil.m_aSnapPoints.length());

    // A count beyond the points: the points read stay, the record fails.
    CMemoryFiler shortRecord;
    for (int i = 0; i < nHead; ++i) shortRecord.put(f.token(i));
    // The record claims 30000 points but holds one. That one is kept, and the read fails on the
    // next.
    shortRecord.put(FilerTok::Short(30000)).put(FilerTok::Point3d(7, 8, 9));
    CGeomEntCeil back;
    EXPECT_EQ(0, back.OpenInternal(&shortRecord));
    ASSERT_EQ(1, back.m_aSnapPoints.length());
    EXPECT_TRUE(back.m_aSnapPoints[0].isEqualTo(CGeomPoint3d(7, 8, 9), 1e-12));

    // As many points as a short counts save; one more does not, and writes nothing.
    CGeomEntCeil many;
    // 32767 is the largest value of a signed 16-bit count; 32768 would come back negative and read
    // as no points.
    many.m_aSnapPoints = pointRow(32767, 0.0);
    CMemoryFiler fMany;
    ASSERT_EQ(1, many.SaveInternal(&fMany));
    fMany.rewind();
    CGeomEntCeil manyBack;
    ASSERT_EQ(1, manyBack.OpenInternal(&fMany));
    EXPECT_EQ(32767, manyBack.m_aSnapPoints.length());
    many.m_aSnapPoints.append(CGeomPoint3d());
    CMemoryFiler fTooMany;
    EXPECT_EQ(0, many.SaveInternal(&fTooMany));
    // Not even the version is written, so the count is checked before the first token goes out.
    EXPECT_EQ(0, fTooMany.tokenCount());
}

TEST(GeomEntBuildingRecord, LightFilesItsPolylinesByCount)
{
    CMemoryFiler f;
    ASSERT_EQ(1, filled<CGeomEntLight>().SaveInternal(&f));
    // The record holds the version, the height and the number of polylines, and then for each
    // polyline its own count followed by its points.
    std::vector<FilerTok> expected = {FilerTok::Char(0), FilerTok::Double(6.0), FilerTok::Short(2),
                                      FilerTok::Short(4)};
    for (int i = 0; i < 4; ++i) expected.push_back(FilerTok::Point3d(i, 1.0, 2.0 * i));
    expected.push_back(FilerTok::Short(5));
    for (int i = 0; i < 5; ++i) expected.push_back(FilerTok::Point3d(i, 2.0, 2.0 * i));
    EXPECT_TRUE(f.matches(expected));

    // Negative counts read as none, and the record's polylines replace the old ones.
    CMemoryFiler neg;
    neg.put(FilerTok::Char(0)).put(FilerTok::Double(3.0)).put(FilerTok::Short(2));
    // The polyline with count -1 still takes its place as an empty one, so the point belongs to
    // index 1.
    neg.put(FilerTok::Short(-1)).put(FilerTok::Short(1)).put(FilerTok::Point3d(1, 2, 3));
    CGeomEntLight light = filled<CGeomEntLight>();
    ASSERT_EQ(1, light.OpenInternal(&neg));
    EXPECT_EQ(3.0, light.m_fHeight);
    ASSERT_EQ(2, light.m_aOutline.length());
    EXPECT_EQ(0, light.m_aOutline[0].length());
    ASSERT_EQ(1, light.m_aOutline[1].length());
    EXPECT_TRUE(light.m_aOutline[1][0].isEqualTo(CGeomPoint3d(1, 2, 3), 1e-12));
    CMemoryFiler none;
    none.put(FilerTok::Char(0)).put(FilerTok::Double(3.0)).put(FilerTok::Short(-5));
    ASSERT_EQ(1, light.OpenInternal(&none));
    EXPECT_EQ(0, light.m_aOutline.length());

    // A damaged count sizes nothing: the record ends, the polylines read so far stay.
    CMemoryFiler damaged;
    damaged.put(FilerTok::Char(0)).put(FilerTok::Double(3.0)).put(FilerTok::Short(32000));
    // The first polyline is complete. The second claims 32000 points and has none, but it was
    // already added when the read failed, so two remain.
    damaged.put(FilerTok::Short(1)).put(FilerTok::Point3d(1, 2, 3)).put(FilerTok::Short(32000));
    CGeomEntLight back;
    EXPECT_EQ(0, back.OpenInternal(&damaged));
    EXPECT_EQ(2, back.m_aOutline.length());
    EXPECT_EQ(1, back.m_aOutline[0].length());
}

TEST(GeomEntBuildingRecord, LightRefusesCountsAShortCannotHold)
{
    CGeomEntLight light;
    light.m_aOutline.append(pointRow(32767, 0.0));
    CMemoryFiler f;
    EXPECT_EQ(1, light.SaveInternal(&f));
    // One polyline is an acceptable number, but its 32768 points are not. The whole save is
    // refused before anything is written.
    light.m_aOutline[0].append(CGeomPoint3d());
    CMemoryFiler fLong;
    EXPECT_EQ(0, light.SaveInternal(&fLong));
    EXPECT_EQ(0, fLong.tokenCount());

    CGeomEntLight many;
    // These are 32767 empty polylines, which test the outer count without filing a single point.
    many.m_aOutline.setLogicalLength(32767);
    CMemoryFiler fMany;
    EXPECT_EQ(1, many.SaveInternal(&fMany));
    many.m_aOutline.append(AcMemArray<CGeomPoint3d>());
    CMemoryFiler fTooMany;
    EXPECT_EQ(0, many.SaveInternal(&fTooMany));
    EXPECT_EQ(0, fTooMany.tokenCount());
}
