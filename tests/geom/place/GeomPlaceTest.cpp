// Label placement: sectors, positions, rules, placement vectors and base points, and the old
// damper-text record.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ent/duct/DuctTestUtil.h"
#include "GeomMeasure.h"
#include "GeomOldTextPlace.h"
#include "GeomPlace.h"
#include "GeomTestUtil.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

std::vector<std::pair<double, double>> intervals(const AcMemArray<tagDOUBLE2>& a)
{
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < a.length(); ++i) v.emplace_back(a[i].cx, a[i].cy);
    return v;
}

typedef std::vector<std::pair<double, double>> Intervals;

CGeomVector3d atDegrees(double deg)
{
    const double r = deg * 3.141592653589793 / 180.0;
    return CGeomVector3d(std::cos(r), std::sin(r), 0.0);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(GeomPlaceSector, CheckAngleNormalisesAndSnapsAFullTurnToZero)
{
    CGeomPlaceSector full;  // (0, 360)
    CGeomPlaceSector part;
    part.SetInterval(10, 20);
    CGeomPlaceSector low;
    low.SetInterval(0, 5);
    const struct
    {
        const CGeomPlaceSector* pSector;
        double x;
        int expected;
    } cases[] = {
        {&full, 0.0, 1},         {&full, 360.0 - 1e-7, 1}, {&full, -10.0, 1},       {&full, 1e300, 1},
        {&full, kInf, 0},        {&full, -kInf, 0},        {&full, kNaN, 0},        {&part, 370.0, 1},
        {&part, -345.0, 1},      {&part, 20.0 + 5e-7, 1},  {&part, 20.0 + 2e-6, 0}, {&part, 9.9999995, 1},
        {&part, 1e18 + 15.0, 0}, {&low, 360.0 - 5e-7, 1},  {&low, 720.0, 1},        {&low, 300.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.expected, c.pSector->CheckAngle(c.x));
    }
    CGeomPlaceSector none;
    none.m_arrIntervals.setLogicalLength(0);
    EXPECT_EQ(0, none.CheckAngle(10.0));
}

TEST(GeomPlaceSector, AddIntervalMergesInOnePass)
{
    const struct
    {
        std::vector<std::pair<double, double>> adds;
        std::vector<int> results;
        Intervals expected;
    } cases[] = {
        {{{10, 20}, {20, 30}}, {1, 1}, {{10, 30}}},
        {{{10, 20}, {30, 40}, {50, 60}, {15, 55}}, {1, 1, 1, 1}, {{10, 60}}},
        {{{10, 20}, {30, 40}}, {1, 1}, {{10, 20}, {30, 40}}},
        {{{350, 370}}, {0}, {}},
        {{{-30, 60}}, {0}, {}},
        {{{300, 360}, {0, 10}}, {1, 1}, {{300, 360}, {0, 10}}},
        {{{20, 20}}, {0}, {}},
        {{{370, 380}}, {1}, {{10, 20}}},
        {{{-350, -340}}, {1}, {{10, 20}}},
        {{{0, 720}}, {1}, {{0, 360}}},
        {{{kNaN, 10}, {0, kInf}, {-kInf, 10}}, {0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        CGeomPlaceSector s;
        s.m_arrIntervals.setLogicalLength(0);
        for (size_t i = 0; i < c.adds.size(); ++i)
            EXPECT_EQ(c.results[i], s.AddInterval(c.adds[i].first, c.adds[i].second)) << i;
        EXPECT_EQ(c.expected, intervals(s.m_arrIntervals));
    }
}

TEST(GeomPlaceSector, SetIntervalOrdersAndWrapsItsBounds)
{
    CGeomPlaceSector s;
    s.SetInterval(90, 45);
    EXPECT_EQ((Intervals{{45, 90}}), intervals(s.m_arrIntervals));
    s.SetInterval(-90, 400);
    EXPECT_EQ((Intervals{{40, 270}}), intervals(s.m_arrIntervals));
    s.SetInterval(kNaN, 10);  // refused: the intervals stay
    EXPECT_EQ((Intervals{{40, 270}}), intervals(s.m_arrIntervals));
}

TEST(GeomPlaceSector, BelongsByTheAngleFromTheViewXAboutTheViewZ)
{
    const CGeomAxis view = planView();
    CGeomPlaceSector s;
    s.SetInterval(80, 100);
    EXPECT_EQ(1, s.IsBelongTo(atDegrees(90) * 3.0, view));
    EXPECT_EQ(0, s.IsBelongTo(atDegrees(270), view));
    EXPECT_EQ(0, s.IsBelongTo(CGeomVector3d(0, 0, 5), view));  // nothing left in the view plane
    CGeomAxis below = view;                                    // seen from below, 90 is 270
    below.m_vZDir = CGeomVector3d(0, 0, -1);
    EXPECT_EQ(0, s.IsBelongTo(atDegrees(90), below));
    CGeomPlaceSector full;
    EXPECT_EQ(1, full.IsBelongTo(CGeomVector3d(1, 0, 0), view));
    EXPECT_EQ(1, full.IsBelongTo(atDegrees(360.0 - 1e-7), view));
    full.m_bDisabled = 1;
    EXPECT_EQ(0, full.IsBelongTo(CGeomVector3d(1, 0, 0), view));
}

TEST(GeomPlaceSector, RecordRoundTripAndOlderVersions)
{
    CGeomPlaceSector s;
    s.AddInterval(100, 120);
    s.m_ptBase = CGeomPoint3d(1, 2, 3);
    s.m_ptBase.m_nKind = 17;
    CGeomPlaceVector v(CGeomVector3d(0, 1, 0));
    v.m_nKind = 53;
    v.m_dLength = 2.5;
    s.m_arrOffsets.append(v);
    s.m_bDisabled = 1;
    CMemoryFiler f;
    ASSERT_EQ(1, s.Save(&f));
    f.rewind();
    CGeomPlaceSector back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(intervals(s.m_arrIntervals), intervals(back.m_arrIntervals));
    EXPECT_EQ(17, back.m_ptBase.m_nKind);
    ASSERT_EQ(1, back.m_arrOffsets.length());
    EXPECT_EQ(53, back.m_arrOffsets[0].m_nKind);
    EXPECT_EQ(2.5, back.m_arrOffsets[0].m_dLength);
    EXPECT_EQ(1, back.m_bDisabled);
    expectEveryWriteFailure([&](CMemoryFiler& w) { return s.Save(&w); });
    // Every read but the last fails the record; the disabled flag came late and may be missing.
    const int total = f.tokenCount();
    for (int n = 1; n <= total; ++n) {
        f.rewind();
        f.failAt(n);
        CGeomPlaceSector r;
        EXPECT_EQ(n == total ? 1 : 0, r.Open(&f)) << n;
    }
    f.failAt(0);

    // Version 1 has no flag: it keeps its value. Version 0 stores intervals as 2D points.
    CMemoryFiler pt;
    ASSERT_EQ(1, CGeomPlacePoint().Save(&pt));
    for (int nVersion : {0, 1}) {
        CMemoryFiler old;
        old.put(FilerTok::Char(nVersion)).put(FilerTok::Char(1));
        if (nVersion == 0)
            old.put(FilerTok::Point2d(30, 40));
        else
            old.put(FilerTok::Double(30)).put(FilerTok::Double(40));
        for (int i = 0; i < pt.tokenCount(); ++i) old.put(pt.token(i));
        old.put(FilerTok::Char(0));
        CGeomPlaceSector r;
        r.m_bDisabled = 7;
        ASSERT_EQ(1, r.Open(&old)) << nVersion;
        EXPECT_TRUE(old.atEnd());
        EXPECT_EQ((Intervals{{30, 40}}), intervals(r.m_arrIntervals));
        EXPECT_EQ(7, r.m_bDisabled);
    }
}

TEST(GeomPlaceSector, CountsAreUnsignedBytesAndLongerListsDoNotSave)
{
    CGeomPlaceSector s;
    s.m_arrIntervals.setLogicalLength(0);
    for (int i = 0; i < 200; ++i) s.m_arrIntervals.append(tagDOUBLE2{double(i), double(i) + 0.5});
    CMemoryFiler f;
    ASSERT_EQ(1, s.Save(&f));
    f.rewind();
    CGeomPlaceSector back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(200, back.m_arrIntervals.length());
    for (int i = 0; i < 56; ++i) s.m_arrIntervals.append(tagDOUBLE2{0, 1});
    CMemoryFiler g;
    EXPECT_EQ(0, s.Save(&g));
}

TEST(GeomPlacePos, AlignmentsAndShiftsMoveTheBasePoint)
{
    MeasureGuard units;
    CGeomPlacePos pos;
    pos.m_vecText = CGeomVector3d(0, 1, 0);  // text along world Y: across it is -X in the plan
    pos.m_vecText.m_dLength = 1.0;
    const struct
    {
        int h, v;
        CGeomPoint3d expected;
    } cases[] = {
        {2, 1, CGeomPoint3d(4, -10, 0)},
        {0, 0, CGeomPoint3d(2, -5, 0)},
        {1, 2, CGeomPoint3d(0, 0, 0)},
        {7, 9, CGeomPoint3d(0, 0, 0)},
    };
    for (const auto& c : cases) {
        pos.m_ptBase = CGeomPoint3d::kOrigin;
        pos.m_nAlignH = c.h;
        pos.m_nAlignV = c.v;
        pos.AlignBasePoint(CGeomVector3d::kZAxis, tagDOUBLE2{10, 4});
        expectPt(c.expected, pos.m_ptBase);
    }
    CGeomMeasure::PushLength(VrexDb::kLengthFeet);
    pos.m_ptBase = CGeomPoint3d::kOrigin;
    pos.m_dShiftAlong = 1.0;
    pos.m_dShiftAcross = 2.0;
    pos.ShiftBasePoint(CGeomVector3d::kZAxis);
    const double s = CGeomMeasure::ScaleLength();
    expectPt(CGeomPoint3d(-2.0 * s, 1.0 * s, 0), pos.m_ptBase);
}

TEST(GeomPlacePos, RecordOfBothVersions)
{
    CGeomPlacePos pos;
    pos.m_vecText.m_nKind = 53;
    pos.m_vecNorm.m_nKind = 8;
    pos.m_nAlignH = 2;
    pos.m_nAlignV = 1;
    pos.m_dShiftAlong = 1.5;
    pos.m_dShiftAcross = -2.5;
    pos.m_dAngle = 30.0;
    expectEveryFilerCallFailure(pos);
    CMemoryFiler f;
    ASSERT_EQ(1, pos.Save(&f));
    f.rewind();
    CGeomPlacePos back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(8, back.m_vecNorm.m_nKind);
    EXPECT_EQ(2, back.m_nAlignH);
    EXPECT_EQ(30.0, back.m_dAngle);

    // Version 0: the normal vector is missing.
    CMemoryFiler sector, text;
    ASSERT_EQ(1, CGeomPlaceSector().Save(&sector));
    ASSERT_EQ(1, pos.m_vecText.Save(&text));
    CMemoryFiler old;
    old.put(FilerTok::Char(0));
    for (int i = 0; i < sector.tokenCount(); ++i) old.put(sector.token(i));
    for (int i = 0; i < text.tokenCount(); ++i) old.put(text.token(i));
    old.put(FilerTok::Char(1)).put(FilerTok::Char(2)).put(FilerTok::Double(3)).put(FilerTok::Double(4));
    old.put(FilerTok::Double(5));
    CGeomPlacePos r;
    ASSERT_EQ(1, r.Open(&old));
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(0, r.m_vecNorm.m_nKind);
    EXPECT_EQ(53, r.m_vecText.m_nKind);
    EXPECT_EQ(5.0, r.m_dAngle);
}

TEST(GeomPlace, FindPositionTriesTheBuiltInPositionFirst)
{
    const CGeomAxis view = planView();
    CGeomPlace rule;
    rule.m_vecRef = atDegrees(90);
    rule.m_vecRef.m_dLength = 1.0;
    rule.m_posMain.SetInterval(0, 90);
    CGeomPlacePos further;
    further.SetInterval(90, 180);
    rule.m_arrPos.append(further);
    EXPECT_EQ(&rule.m_posMain, rule.FindPosition(view));
    rule.m_posMain.m_bDisabled = 1;
    EXPECT_EQ(&rule.m_arrPos[0], rule.FindPosition(view));
    rule.m_vecRef = atDegrees(200);
    EXPECT_EQ(nullptr, rule.FindPosition(view));
    rule.m_posMain.m_bDisabled = 0;
    rule.m_posMain.SetInterval(0, 360);
    rule.m_vecRef.m_dLength = 0.0;  // a zero reference matches nothing, not even a full turn
    EXPECT_EQ(nullptr, rule.FindPosition(view));
}

TEST(GeomPlace, InitPlaceByVectorProjectsTheReferenceIntoTheView)
{
    const CGeomAxis view = planView();
    CGeomPlace rule;
    rule.m_vecRef.m_nKind = kPlaceVectorWorldY;
    rule.m_vecRef.m_dLength = -1.0;
    ASSERT_EQ(1, rule.InitPlaceByVector(view, nullptr, kObjectWall, nullptr));
    expectVec(CGeomVector3d(0, -1, 0), rule.m_vecRef);
    EXPECT_EQ(-1.0, rule.m_vecRef.m_dLength);
    rule.m_vecRef.m_nKind = kPlaceVectorWorldZ;  // along the view Z: nothing in the view
    EXPECT_EQ(0, rule.InitPlaceByVector(view, nullptr, kObjectWall, nullptr));
    rule.m_vecRef.m_nKind = 49;
    EXPECT_EQ(0, rule.InitPlaceByVector(view, nullptr, kObjectWall, nullptr));
}

TEST(GeomPlace, RecordKeepsEveryPositionAndCopiesDeeply)
{
    CGeomPlace rule;
    rule.m_ptOrigin = CGeomPoint3d(1, 2, 3);
    rule.m_nView = 1;
    rule.m_bKeep = 1;
    rule.m_vecRef.m_nKind = 53;
    rule.m_vecRef.m_dLength = 1.0;
    rule.m_posMain.m_dAngle = 15.0;
    for (int i = 0; i < 3; ++i) {
        CGeomPlacePos pos;
        pos.SetInterval(i * 10.0, i * 10.0 + 5.0);
        rule.m_arrPos.append(pos);
    }
    CMemoryFiler f;
    ASSERT_EQ(1, rule.Save(&f));
    f.rewind();
    CGeomPlace back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_TRUE(f.atEnd());
    CMemoryFiler again;
    ASSERT_EQ(1, back.Save(&again));
    EXPECT_TRUE(again.matches(f));
    expectEveryFilerCallFailure(rule);

    CGeomPlace copy(rule);
    copy.m_arrPos[0].SetInterval(200, 210);
    EXPECT_EQ(0.0, rule.m_arrPos[0].m_arrIntervals[0].cx);
    const auto& same = copy;
    copy = same;  // self-assignment keeps everything
    EXPECT_EQ(3, copy.m_arrPos.length());

    CMemoryFiler bad;
    bad.put(FilerTok::Char(1));
    EXPECT_EQ(0, CGeomPlace().Open(&bad));
}

TEST(GeomPlace, AvailableKindsTable)
{
    ASSERT_EQ(16, CGeomPlace::g_nAvail);
    const int types[] = {3, 25, 18, 28, 14, 41, 36, 42, 4, 5, 12, 24, 34, 47, 15, 33};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(types[i], CGeomPlace::g_pAvail[i].nType) << i;
    const tagAVAILABLEPLACE& fitting = CGeomPlace::g_pAvail[0];
    EXPECT_EQ(14, fitting.nPoints);
    EXPECT_EQ(15, fitting.nTexts);
    EXPECT_EQ(4, fitting.nNorms);
    // 10-34, 57, 35, 36, 37, 58, 38, 39, 40, 59, 41, 42, 60-71, 43-48, 4, 5, 6
    ASSERT_EQ(25 + 11 + 12 + 6 + 3, fitting.nOffsets);
    EXPECT_EQ(57, fitting.pOffsets[25]);
    EXPECT_EQ(43, fitting.pOffsets[48]);
    EXPECT_EQ(6, fitting.pOffsets[fitting.nOffsets - 1]);
    const tagAVAILABLEPLACE& damper = CGeomPlace::g_pAvail[1];
    EXPECT_EQ(53, damper.pTexts[0]);
    EXPECT_EQ(6 + 3 + 25 + 11 + 12, damper.nOffsets);
    EXPECT_EQ(4, CGeomPlace::g_pAvail[3].nPoints);
    EXPECT_EQ(23, CGeomPlace::g_pAvail[3].nOffsets);
    EXPECT_EQ(22, CGeomPlace::g_pAvail[13].pPoints[3]);
}

TEST(GeomPlaceVector, ViewAndObjectKindsAndTheMemberVector)
{
    MeasureGuard units;
    const CGeomAxis view = planView();
    expectVec(CGeomVector3d(0, 1, 0),
              CGeomPlaceVector::GetVector(view, kPlaceVectorViewY, nullptr, kObjectWall, nullptr));
    expectVec(view.m_vXDir,
              CGeomPlaceVector::GetVector(view, kPlaceVectorViewX, nullptr, kObjectDuct, nullptr));
    expectVec(CGeomVector3d(),
              CGeomPlaceVector::GetVector(view, kPlaceVectorObjectZ, nullptr, kObjectDuct, nullptr));
    CGeomEntDuct duct = fourEndFitting();
    setFrame(*duct.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 1, 0), CGeomVector3d(1, 0, 0));
    for (int type : {kObjectDuct, kObjectDamper, kObjectPipe, kObjectWall}) {
        const _OBJECTTYPE t = static_cast<_OBJECTTYPE>(type);
        // The object's frame, then the view, whatever the type resolves itself.
        expectVec(CGeomVector3d(0, 0, 1),
                  CGeomPlaceVector::GetVector(view, kPlaceVectorObjectY, &duct, t, L"x"));
        expectVec(CGeomVector3d(0, 0, 1),
                  CGeomPlaceVector::GetVector(view, kPlaceVectorViewZ, &duct, t, L"x"));
        for (int k : {0, 49, 50, 72, -3})
            expectVec(CGeomVector3d(),
                      CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(k), &duct, t, L"x"));
    }

    CGeomPlaceVector v(CGeomVector3d(0, 3, 0));
    v.m_dLength = 2.5;
    expectVec(CGeomVector3d(0, 2.5, 0), v.GetVector());
    v.m_dLength = -1.0;
    expectVec(CGeomVector3d(0, -1, 0), v.GetVector());
    v.m_dLength = 0.0;
    expectVec(CGeomVector3d(), v.GetVector());
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    v.m_dLength = 2.0;
    expectVec(CGeomVector3d(0, 50.8, 0), v.GetVector());

    v.m_nKind = 60;
    CGeomPlaceVector w;
    w = static_cast<const CGeomVector3d&>(CGeomVector3d(1, 0, 0));  // the direction only
    w = v;
    EXPECT_EQ(60, w.m_nKind);
    w = CGeomVector3d(0, 0, 1);
    EXPECT_EQ(60, w.m_nKind);
    EXPECT_EQ(2.0, w.m_dLength);
    expectEveryFilerCallFailure(v);
}

TEST(GeomPlaceVector, FittingKindDecoding)
{
    const CGeomAxis view = planView();
    const CGeomEntDuct duct = fourEndFitting();
    // Connector kinds: (k - 10) / 6 the connector, variants 0-2 its X, Y and Z.
    for (int k = 10; k <= 33; ++k) {
        const CGeomConnDuct* c = duct.Connector((k - 10) / 6);
        const int v = (k - 10) % 6;
        if (v > 2) continue;
        const CGeomVector3d expected = v == 0 ? c->m_vXDir : v == 1 ? c->vYDir() : c->m_vZDir;
        SCOPED_TRACE(k);
        expectVec(expected, CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(k), &duct));
    }
    // Section lines of connector 1 (normal +X) in the plan: the line runs along Y.
    expectVec(CGeomVector3d(0, -1, 0),
              CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(19), &duct));
    expectVec(CGeomVector3d(0, 1, 0),
              CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(20), &duct));
    expectVec(CGeomVector3d(0, 1, 0),
              CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(21), &duct));
    // Connector 3's section plane is the view plane: the view X.
    for (int k : {31, 32, 33})
        expectVec(view.m_vXDir,
                  CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(k), &duct));

    // Layout (variant 0) and flow (variant 0) directions from connector 0.
    const struct
    {
        int kind;
        CGeomVector3d expected;
    } cases[] = {
        {34, CGeomVector3d(1, 0, 0)},
        {37, CGeomVector3d(0, 1, 0)},
        {40, CGeomVector3d(0, 0, 1)},
        {57, CGeomVector3d(0, -1, 0)},  // (1,0,0) x view Z
        {35, CGeomVector3d(1, 0, 0)},
        {36, CGeomVector3d(1, 0, 0)},
        {41, CGeomVector3d()},  // straight up: nothing in the view
        {60, CGeomVector3d(1, 1, 0) * (1.0 / std::sqrt(2.0))},
        {64, CGeomVector3d(0, 1, 0)},
        {68, CGeomVector3d(0, 1, 1) * (1.0 / std::sqrt(2.0))},
        {63, CGeomVector3d(1, 1, 0) * (1.0 / std::sqrt(2.0))},
        {43, CGeomVector3d()},  // no tag point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        expectVec(c.expected,
                  CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(c.kind), &duct));
    }
    // Flow variant 3 points towards +Y first, variant 2 towards +X first.
    CGeomEntDuct turned = duct;
    setFrame(turned.m_aConn[0], CGeomPoint3d(10, 0, 0), CGeomVector3d(0, 0, 1), CGeomVector3d(-1, 0, 0));
    expectVec(CGeomVector3d(-1, 1, 0) * (1.0 / std::sqrt(2.0)),
              CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(63), &turned));
    expectVec(CGeomVector3d(1, -1, 0) * (1.0 / std::sqrt(2.0)),
              CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(62), &turned));

    // Equal origins: the layout falls back to minus the first end's Z.
    CGeomEntDuct same = duct;
    same.m_aConn[0].m_ptOrigin = CGeomPoint3d::kOrigin;
    expectVec(CGeomVector3d(0, 1, 0), CGeomPlaceVector::GetVectorFitting(view, kPlaceVectorLayout1, &same));

    // Tag points 5-10 are kinds 43-48: the first of a kind, normalised.
    CGeomEntDuct tagged = duct;
    CGeomPoint tp;
    tp.m_nKey = 7;
    tp.m_vDirection = CGeomVector3d(0, 4, 0);
    tagged.m_aTagPoint.append(tp);
    tp.m_vDirection = CGeomVector3d(4, 0, 0);
    tagged.m_aTagPoint.append(tp);
    expectVec(CGeomVector3d(0, 1, 0),
              CGeomPlaceVector::GetVectorFitting(view, static_cast<_PLACEVECTOR>(45), &tagged));
}

TEST(GeomPlaceVector, DamperKindsFindTheDamperByNameIgnoringCase)
{
    const CGeomAxis view = planView();
    CGeomEntDuct duct = fourEndFitting();
    duct.m_pShell->createBox(CGeomPoint3d(-5, -5, -5), CGeomPoint3d(5, 5, 5));
    duct.m_aDamper.append(
        namedDamper(L"Blade", CGeomPoint3d(), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));
    expectVec(CGeomVector3d(0, 1, 0),
              CGeomPlaceVector::GetVector(view, kPlaceVectorDamperZ, &duct, kObjectDamper, L"bLADE"));
    expectVec(CGeomVector3d(0, 0, -1),
              CGeomPlaceVector::GetVector(view, kPlaceVectorDamperY, &duct, kObjectDamper, L"blade"));
    expectVec(CGeomVector3d(),
              CGeomPlaceVector::GetVector(view, kPlaceVectorDamperZ, &duct, kObjectDamper, L"other"));
    // The damper's section line in the plan runs along X; outside the fitting there is none.
    expectVec(CGeomVector3d(1, 0, 0), CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(55), &duct,
                                                                  kObjectDamper, L"blade"));
    duct.m_aDamper[0].m_ptOrigin = CGeomPoint3d(0, 50, 0);
    expectVec(CGeomVector3d(), CGeomPlaceVector::GetVector(view, static_cast<_PLACEVECTOR>(55), &duct,
                                                           kObjectDamper, L"blade"));
    // Other kinds resolve as for the fitting.
    expectVec(CGeomVector3d(1, 0, 0),
              CGeomPlaceVector::GetVector(view, kPlaceVectorLayout1, &duct, kObjectDamper, L"blade"));
}

TEST(GeomPlacePoint, KindsOfFittingsDampersAndTheView)
{
    CGeomAxis view = planView();
    view.m_ptOrigin = CGeomPoint3d(7, 8, 9);
    CGeomEntDuct duct = fourEndFitting();
    duct.m_pShell->createBox(CGeomPoint3d(0, 0, 0), CGeomPoint3d(4, 6, 8));
    duct.m_aDamper.append(
        namedDamper(L"Blade", CGeomPoint3d(1, 1, 1), CGeomVector3d(1, 0, 0), CGeomVector3d(0, 1, 0)));
    CGeomPoint tp;
    tp.m_nKey = 6;
    tp.m_ptPoint = CGeomPoint3d(3, 3, 3);
    duct.m_aTagPoint.append(tp);
    const struct
    {
        int kind;
        _OBJECTTYPE type;
        const wchar_t* name;
        CGeomPoint3d expected;
    } cases[] = {
        {1, kObjectDuct, nullptr, CGeomPoint3d()},
        {2, kObjectDuct, nullptr, CGeomPoint3d(7, 8, 9)},
        {3, kObjectDuct, nullptr, CGeomPoint3d()},
        {5, kObjectDuct, nullptr, CGeomPoint3d(10, 0, 0)},
        {7, kObjectDuct, nullptr, CGeomPoint3d(0, 0, 10)},
        {9, kObjectDuct, nullptr, CGeomPoint3d(0, 5, 0)},
        {4, kObjectDuct, nullptr, CGeomPoint3d(2, 3, 4)},
        {12, kObjectDuct, nullptr, CGeomPoint3d(3, 3, 3)},
        {13, kObjectDuct, nullptr, CGeomPoint3d(2, 3, 4)},
        {17, kObjectDamper, L"BLADE", CGeomPoint3d(1, 1, 1)},
        {17, kObjectDamper, L"none", CGeomPoint3d(2, 3, 4)},
        {5, kObjectDamper, L"none", CGeomPoint3d(10, 0, 0)},
        {17, kObjectDuct, nullptr, CGeomPoint3d()},
        {4, kObjectWall, nullptr, CGeomPoint3d(2, 3, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.type);
        expectPt(c.expected,
                 CGeomPlacePoint::GetPoint(view, static_cast<_PLACEPOINT>(c.kind), &duct, c.type, c.name));
    }
    expectPt(CGeomPoint3d(7, 8, 9),
             CGeomPlacePoint::GetPoint(view, kPlacePointView, nullptr, kObjectDuct, nullptr));
    expectPt(CGeomPoint3d(),
             CGeomPlacePoint::GetPoint(view, kPlacePointCentre, nullptr, kObjectDuct, nullptr));

    CGeomPlacePoint p;
    p.m_nKind = 17;
    p.m_nValue3 = 200;
    p = CGeomPoint3d(1, 2, 3);
    EXPECT_EQ(17, p.m_nKind);
    EXPECT_EQ(200, p.m_nValue3);
    CMemoryFiler f;
    ASSERT_EQ(1, p.Save(&f));
    f.rewind();
    CGeomPlacePoint back;
    ASSERT_EQ(1, back.Open(&f));
    EXPECT_EQ(200, back.m_nValue3);  // bytes read back unsigned
    expectPt(CGeomPoint3d(1, 2, 3), back);
    expectEveryFilerCallFailure(p);
}

TEST(GeomOldTextPlace, ReadsVersionZeroOnlyAndKeepsItsOldIntervalRules)
{
    CMemoryFiler f;
    f.put(FilerTok::Char(0));
    for (int v : {2, 3, 1, 3}) f.put(FilerTok::Char(v));
    f.put(FilerTok::Double(1.5)).put(FilerTok::Double(0)).put(FilerTok::Char(6)).put(FilerTok::Double(45));
    f.put(FilerTok::Char(2)).put(FilerTok::Char(200)).put(FilerTok::Double(0.5)).put(FilerTok::Double(-0.5));
    f.put(FilerTok::Char(2)).put(FilerTok::Point2d(10, 20)).put(FilerTok::Point2d(30, 40));
    CGeomOldTextPlace old;
    ASSERT_EQ(1, old.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(2, old.m_nValue1);
    EXPECT_EQ(3, old.m_nOffsetDir2);
    EXPECT_EQ(1.5, old.m_dOffset1);
    EXPECT_EQ(6, old.m_nTextDir);
    EXPECT_EQ(200, old.m_nAlignV);
    EXPECT_EQ(-0.5, old.m_dShiftAcross);
    EXPECT_EQ((Intervals{{10, 20}, {30, 40}}), intervals(old.m_arrIntervals));
    expectEveryReadFailure(f, [](CMemoryFiler& r) { return CGeomOldTextPlace().Open(&r); });

    CMemoryFiler v1;
    v1.put(FilerTok::Char(1));
    EXPECT_EQ(0, CGeomOldTextPlace().Open(&v1));

    CGeomOldTextPlace d;
    EXPECT_EQ(2, d.m_nTextDir);
    EXPECT_EQ(1, d.m_nOffsetDir2);
    EXPECT_EQ(1, d.CheckAngle(360.0));
    EXPECT_EQ(0, d.CheckAngle(370.0));  // no wrap-around
    d.SetInterval(90, 45);
    EXPECT_TRUE(d.m_arrIntervals.isEmpty());
    EXPECT_EQ(1, d.AddInterval(10, 20));
    EXPECT_EQ(1, d.AddInterval(15, 30));
    EXPECT_EQ((Intervals{{10, 30}}), intervals(d.m_arrIntervals));
    EXPECT_EQ(1, CGeomOldTextPlace::g_dwTextHold[0]);
    EXPECT_EQ(7u, CGeomOldTextPlace::g_dwDirFitting[6]);
}

TEST(GeomPlacePos, NormalAndOffsetVectorsResolveTheirKinds)
{
    MeasureGuard units;
    const CGeomAxis view = planView();
    CGeomEntDuct duct;
    setFrame(*duct.m_pShell, CGeomPoint3d(), CGeomVector3d(0, 0, 1), CGeomVector3d(1, 0, 0));
    CGeomPlacePos pos;
    CGeomAxis out(CGeomPoint3d(1, 1, 1), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 1, 0));
    ASSERT_EQ(1, pos.InitNormVector(view, &duct, kObjectDuct, nullptr, out));
    EXPECT_TRUE(out == view);
    // The object's Z as the normal: the label's X becomes the next axis round, the object's X.
    pos.m_vecNorm.m_nKind = kPlaceVectorObjectZ;
    ASSERT_EQ(1, pos.InitNormVector(view, &duct, kObjectDuct, nullptr, out));
    expectVec(CGeomVector3d(1, 0, 0), pos.m_vecNorm);
    expectVec(CGeomVector3d(0, 0, 1), out.m_vXDir);
    pos.m_vecNorm.m_nKind = kPlaceVectorViewY;  // not an object axis: the view's X stays
    ASSERT_EQ(1, pos.InitNormVector(view, &duct, kObjectDuct, nullptr, out));
    expectVec(view.m_vXDir, out.m_vXDir);
    pos.m_vecNorm.m_nKind = 49;
    EXPECT_EQ(0, pos.InitNormVector(view, &duct, kObjectDuct, nullptr, out));

    CGeomPlaceVector offset;
    offset.m_nKind = kPlaceVectorObjectX;
    offset.m_dLength = 3.0;
    pos.m_arrOffsets.append(offset);
    offset.m_nKind = kPlaceVectorViewY;
    offset.m_dLength = -1.0;
    pos.m_arrOffsets.append(offset);
    pos.m_ptBase = CGeomPoint3d(1, 1, 1);
    ASSERT_EQ(1, pos.InitOffsetVectors(view, &duct, kObjectDuct, nullptr));
    EXPECT_EQ(3.0, pos.m_arrOffsets[0].m_dLength);
    expectPt(CGeomPoint3d(1, 0, 4), pos.GetPosition());
    pos.OffsetBasePoint();
    expectPt(CGeomPoint3d(1, 0, 4), pos.m_ptBase);

    // The text direction turns by the angle about the view Z.
    pos.m_vecText.m_nKind = kPlaceVectorWorldX;
    pos.m_vecText.m_dLength = 1.0;
    pos.m_dAngle = 90.0;
    ASSERT_EQ(1, pos.InitTextVector(view, &duct, kObjectDuct, nullptr));
    expectVec(CGeomVector3d(0, 1, 0), pos.m_vecText);
    pos.m_vecText.m_nKind = kPlaceVectorWorldZ;
    EXPECT_EQ(0, pos.InitTextVector(view, &duct, kObjectDuct, nullptr));
}
