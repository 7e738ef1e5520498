/*
 * Checks how CGeomMeasure turns unit codes into scale factors, and how it stores those codes with
 * a table of money rates. The Push, Pop, Scale and conversion calls share one process-wide
 * instance, reached through GetMeasure, and the tests that push count on finding it with its
 * default codes. The record tests work on local instances instead: they put tokens into a
 * CMemoryFiler by hand or through Save, let Open read them, and look up single rates by key pair.
 * The duct size list is a second piece of global state, refilled according to the current length
 * code.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "GeomMeasure.h"
#include "GeomVarDblList.h"
#include "MemoryFiler.h"
#include "RecordFailures.h"
#include "StateGuard.h"

namespace {

using VrexDb::LengthValue;

// Both members guard state that outlives a test: pushes change the process-wide measure and
// FillDuctSizeList rewrites g_listDuctSize. A test such as OneSavedLevelPerQuantity expects inches
// after its first pop without setting them, so a code left over from another test would break it.
class GeomMeasureTest : public ::testing::Test
{
protected:
    MeasureGuard m_guard;
    StateGuard<CGeomVarDblList> m_sizes{CGeomVarDblList::g_listDuctSize};
};

// The tokens of a record's fixed head: version, then the code chars and the key count.
void PutHead(CMemoryFiler& f, std::initializer_list<int> chars)
{
    // A version 3 head has eight chars: version, length, area, volume, weight, time, money and the
    // highest key. The last one is not a number of keys: 6 announces the seven keys 0 to 6 and so
    // 28 rates.
    for (int c : chars) f.put(FilerTok::Char(c));
}

void PutRates(CMemoryFiler& f, int nLastKey, double fRate)
{
    // Writes the lower triangle with its diagonal, row by row, because a pair's rate is stored
    // once for both orders. A last key of n gives (n + 1)(n + 2) / 2 rates, so 6 gives 28 and 1
    // gives 3.
    for (int i = 0; i <= nLastKey; ++i)
        for (int j = 0; j <= i; ++j) f.put(FilerTok::Double(fRate));
}

// Rates that tell their pair: the rate of keys (i, j), j <= i, is 10 i + j.
void PutNumberedRates(CMemoryFiler& f, int nLastKey)
{
    // The numbering makes a shifted or swapped read visible: keys (6, 5) hold 65, while their
    // neighbour (6, 4) holds 64. Equal rates would hide such an error.
    for (int i = 0; i <= nLastKey; ++i)
        for (int j = 0; j <= i; ++j) f.put(FilerTok::Double(10.0 * i + j));
}

// Opens a default-coded record whose rates are numbered up to the last key; it reads whole.
void OpenNumbered(CGeomMeasure& m, int nLastKey)
{
    CMemoryFiler f;
    PutHead(f, {3, 1, 2, 2, 4, 3, 1, nLastKey});
    PutNumberedRates(f, nLastKey);
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's later
    // checks still run and may fail as well.
    ASSERT_EQ(1, m.Open(&f));
    EXPECT_TRUE(f.atEnd());
}

double Rate(const CGeomMeasure& m, int a, int b)
{
    // No rate in these tests is negative, so a lookup that leaves r untouched shows up as a
    // mismatch with -1.
    double r = -1.0;
    m.m_rates.GetCell(static_cast<VrexDb::MoneyValue>(a), static_cast<VrexDb::MoneyValue>(b), r);
    return r;
}

}  // namespace

// Local defaults come first, then the factors they lead to. Length stays in inches, while area and
// volume are shown in feet, hence 1/12 squared and 1/12 cubed.
TEST_F(GeomMeasureTest, DefaultsAreInternalUnitsShownInFeetForAreaAndVolume)
{
    const CGeomMeasure fresh;
    EXPECT_EQ(VrexDb::kLengthInches, fresh.m_nLength);
    EXPECT_EQ(VrexDb::kLengthInches, fresh.m_nLengthSaved);
    EXPECT_EQ(VrexDb::kLengthFeet, fresh.m_nArea);
    EXPECT_EQ(VrexDb::kLengthFeet, fresh.m_nVolumeSaved);
    EXPECT_EQ(VrexDb::kWeightPounds, fresh.m_nWeight);
    EXPECT_EQ(VrexDb::kTimeHours, fresh.m_nTimeSaved);
    EXPECT_EQ(VrexDb::kMoneyInternal, fresh.m_nMoney);
    // Seven rows with keys 0 to 6 in row order; the default record relies on this range for its
    // highest key of 6.
    ASSERT_EQ(7, fresh.m_rates.GetCount());
    for (int i = 0; i < 7; ++i) {
        VrexDb::MoneyValue key{};
        ASSERT_EQ(1, fresh.m_rates.GetKey(i, key));
        EXPECT_EQ(i, key);
    }

    // The process instance as loaded.
    *CGeomMeasure::GetMeasure() = fresh;
    EXPECT_DOUBLE_EQ(1.0, CGeomMeasure::ScaleLength());
    EXPECT_DOUBLE_EQ(1.0 / 144.0, CGeomMeasure::ScaleArea());
    EXPECT_DOUBLE_EQ(1.0 / 1728.0, CGeomMeasure::ScaleVolume());
    EXPECT_EQ(1.0, CGeomMeasure::ScaleWeight());
    EXPECT_EQ(1.0, CGeomMeasure::ScaleTime());
    EXPECT_EQ(1.0, CGeomMeasure::ScaleMoney());
}

// Push copies the current code to the saved slot and sets the new one; Pop copies the saved code
// back and leaves the slot as it is. It is a single slot per quantity, not a stack.
TEST_F(GeomMeasureTest, OneSavedLevelPerQuantity)
{
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    EXPECT_DOUBLE_EQ(25.4, CGeomMeasure::ScaleLength());
    CGeomMeasure::PopLength();
    EXPECT_EQ(VrexDb::kLengthInches, CGeomMeasure::CurLength());
    EXPECT_EQ(1.0, CGeomMeasure::ScaleLength());

    // A second push overwrites the first saved code.
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    // The saved slot now holds millimeters and the original inches are gone. The first pop
    // restores millimeters and the second restores them again, so nested pushes of one quantity
    // can't be unwound.
    CGeomMeasure::PushLength(VrexDb::kLengthMeters);
    CGeomMeasure::PopLength();
    CGeomMeasure::PopLength();
    EXPECT_EQ(VrexDb::kLengthMillimeters, CGeomMeasure::CurLength());

    // The other quantities keep their own levels.
    CGeomMeasure::PushWeight(VrexDb::kWeightKilograms);
    CGeomMeasure::PushTime(VrexDb::kTimeMinutes);
    EXPECT_DOUBLE_EQ(0.45359, CGeomMeasure::ScaleWeight());
    EXPECT_EQ(60.0, CGeomMeasure::ScaleTime());
    CGeomMeasure::PopWeight();
    EXPECT_EQ(VrexDb::kWeightPounds, CGeomMeasure::CurWeight());
    EXPECT_EQ(VrexDb::kTimeMinutes, CGeomMeasure::CurTime());
    EXPECT_EQ(VrexDb::kLengthMillimeters, CGeomMeasure::CurLength());
}

// Area and volume factors are the square and cube of the length factor for their own code, so
// pushing a length unit alone leaves the area at 1/144.
TEST_F(GeomMeasureTest, AreaAndVolumeUseTheirOwnCodes)
{
    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    EXPECT_DOUBLE_EQ(1.0 / 144.0, CGeomMeasure::ScaleArea());
    CGeomMeasure::PushArea(VrexDb::kLengthCentimeters);
    CGeomMeasure::PushVolume(VrexDb::kLengthMeters);
    EXPECT_DOUBLE_EQ(2.54 * 2.54, CGeomMeasure::ScaleArea());
    EXPECT_DOUBLE_EQ(0.0254 * 0.0254 * 0.0254, CGeomMeasure::ScaleVolume());
    EXPECT_EQ(VrexDb::kLengthMillimeters, CGeomMeasure::CurLength());
    EXPECT_DOUBLE_EQ(25.4, CGeomMeasure::ScaleLength());
}

TEST_F(GeomMeasureTest, LengthFactorsAndUnknownCodes)
{
    // Each factor is the number of shown units in one inch: code 2 gives 1/12, so 12 inches show
    // as 1. The last three codes lie outside the range 1 to 20 and fall back to a factor of 1.
    const struct
    {
        int nCode;
        double fFactor;
    } cases[] = {{2, 1.0 / 12.0},
                 {3, 1.0 / 63360.0},
                 {7, 0.0000254},
                 {8, 1000000.0},
                 {10, 1.0 / 36.0},
                 {11, 254000000.0},
                 {17, 2.54e-11},
                 {18, 1.6978609625668448e-13},
                 {20, 8.235728600966953e-19},
                 {0, 1.0},
                 {-3, 1.0},
                 {21, 1.0}};
    for (const auto& c : cases) {
        CGeomMeasure::PushLength(static_cast<LengthValue>(c.nCode));
        EXPECT_DOUBLE_EQ(c.fFactor, CGeomMeasure::ScaleLength()) << "code " << c.nCode;
    }
    // Weight and time codes without a factor of their own fall back to 1 in the same way, leaving
    // values unscaled.
    CGeomMeasure::PushWeight(static_cast<VrexDb::WeightValue>(9));
    CGeomMeasure::PushTime(static_cast<VrexDb::TimeValue>(0));
    EXPECT_EQ(1.0, CGeomMeasure::ScaleWeight());
    EXPECT_EQ(1.0, CGeomMeasure::ScaleTime());
}

TEST_F(GeomMeasureTest, ScaleMoneyReadsTheRateOfTheInternalCurrency)
{
    CGeomMeasure* m = CGeomMeasure::GetMeasure();
    // SetCell reports 1 on success. The factor for currency 3 is the cell that pairs it with the
    // internal currency, so an internal amount of 10 shows as 10 * 0.8 = 8.
    ASSERT_EQ(1, m->m_rates.SetCell(static_cast<VrexDb::MoneyValue>(3), VrexDb::kMoneyInternal, 0.8));
    CGeomMeasure::PushMoney(static_cast<VrexDb::MoneyValue>(3));
    EXPECT_EQ(0.8, CGeomMeasure::ScaleMoney());
    EXPECT_DOUBLE_EQ(8.0, CGeomMeasure::InternalToScreen(10.0, &CGeomMeasure::g_measureMoney));
    // The table has no key 12, so the lookup finds no rate and the factor falls back to 1.
    CGeomMeasure::PushMoney(static_cast<VrexDb::MoneyValue>(12));
    EXPECT_EQ(1.0, CGeomMeasure::ScaleMoney());
}

// A description holds one exponent per quantity. InternalToScreen multiplies the value by each
// quantity's factor raised to its exponent, and ScreenToInternal undoes this; a null description
// returns the value unchanged.
TEST_F(GeomMeasureTest, ConversionsByUnitExponents)
{
    // Volume has exponent 1 and time -1: 1728 cubic inches per hour times 1/1728, divided by 1 for
    // hours, gives 1 cubic foot per hour.
    EXPECT_DOUBLE_EQ(1.0, CGeomMeasure::InternalToScreen(1728.0, &CGeomMeasure::g_measureVolumePerTime));
    EXPECT_DOUBLE_EQ(1728.0, CGeomMeasure::ScreenToInternal(1.0, &CGeomMeasure::g_measureVolumePerTime));
    EXPECT_EQ(3.25, CGeomMeasure::InternalToScreen(3.25, nullptr));
    EXPECT_EQ(3.25, CGeomMeasure::ScreenToInternal(3.25, nullptr));

    CGeomMeasure::PushLength(VrexDb::kLengthMillimeters);
    CGeomMeasure::PushWeight(VrexDb::kWeightKilograms);
    CGeomMeasure::PushTime(VrexDb::kTimeSeconds);
    // With all exponents zero the value must come back exactly, even though length, weight and
    // time now have factors other than 1.
    EXPECT_EQ(7.5, CGeomMeasure::InternalToScreen(7.5, &CGeomMeasure::g_measureNoUnits));
    EXPECT_EQ(7.5, CGeomMeasure::ScreenToInternal(7.5, &CGeomMeasure::g_measureNoUnits));
    EXPECT_DOUBLE_EQ(2.0 * 0.45359 / 25.4,
                     CGeomMeasure::InternalToScreen(2.0, &CGeomMeasure::g_measureWeightPerLength));
    // Cubic feet per second: one cubic foot per hour is 1/3600.
    EXPECT_DOUBLE_EQ(1.0 / 3600.0,
                     CGeomMeasure::InternalToScreen(1728.0, &CGeomMeasure::g_measureVolumePerTime));

    const tagMEASUREDESCRIPTION* all[] = {
        &CGeomMeasure::g_measureLength,        &CGeomMeasure::g_measureArea,
        &CGeomMeasure::g_measureWeight,        &CGeomMeasure::g_measureWeightPerLength,
        &CGeomMeasure::g_measureVolumeDensity, &CGeomMeasure::g_measureVolumePerTime,
        &CGeomMeasure::g_measureMoney,         &CGeomMeasure::g_measureMoneyPerLength};
    // Exponents beyond 1 and -1 act as real powers. The length factor 25.4 is cubed, and the area
    // factor, still 1/144, is raised to -2, which gives 144 * 144.
    const tagMEASUREDESCRIPTION cubeAndSquare = {3, -2, 0, 0, 0, 0};
    for (const tagMEASUREDESCRIPTION* d : all) {
        const double shown = CGeomMeasure::InternalToScreen(12.5, d);
        // A tolerance is used because scaling there and back rounds twice and need not return the
        // exact value.
        EXPECT_NEAR(12.5, CGeomMeasure::ScreenToInternal(shown, d), 1e-12);
    }
    EXPECT_DOUBLE_EQ(25.4 * 25.4 * 25.4 * 144.0 * 144.0, CGeomMeasure::InternalToScreen(1.0, &cubeAndSquare));
}

// Pins the sign and place of each exponent. Weight per length, for instance, is weight 1 and
// length -1; a swapped sign would still survive the round trip in the conversion test.
TEST_F(GeomMeasureTest, DescriptionConstants)
{
    const struct
    {
        const tagMEASUREDESCRIPTION* d;
        signed char e[6];
    } cases[] = {
        {&CGeomMeasure::g_measureLength, {1, 0, 0, 0, 0, 0}},
        {&CGeomMeasure::g_measureArea, {0, 1, 0, 0, 0, 0}},
        {&CGeomMeasure::g_measureWeight, {0, 0, 0, 1, 0, 0}},
        {&CGeomMeasure::g_measureWeightPerLength, {-1, 0, 0, 1, 0, 0}},
        {&CGeomMeasure::g_measureVolumeDensity, {0, 0, -1, 1, 0, 0}},
        {&CGeomMeasure::g_measureVolumePerTime, {0, 0, 1, 0, -1, 0}},
        {&CGeomMeasure::g_measureMoney, {0, 0, 0, 0, 0, 1}},
        {&CGeomMeasure::g_measureMoneyPerLength, {-1, 0, 0, 0, 0, 1}},
        {&CGeomMeasure::g_measureNoUnits, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const signed char got[6] = {c.d->cLength, c.d->cArea, c.d->cVolume,
                                    c.d->cWeight, c.d->cTime, c.d->cMoney};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.e[i], got[i]);
    }
}

TEST_F(GeomMeasureTest, IsStandardLengthByCode)
{
    // The range runs past both ends of the codes 1 to 20, so it also shows that unknown codes such
    // as 0 and 21 count as standard.
    for (int code = -1; code <= 22; ++code) {
        CGeomMeasure::PushLength(static_cast<LengthValue>(code));
        const bool metric = (code >= 4 && code <= 7) || (code >= 11 && code <= 20);
        EXPECT_EQ(metric ? 0 : 1, CGeomMeasure::IsStandardLength()) << "code " << code;
    }
}

TEST_F(GeomMeasureTest, DuctSizeListFollowsTheLengthCode)
{
    CGeomVarDblList& list = CGeomVarDblList::g_listDuctSize;
    // A stray value put in beforehand: the count of 19 below holds only if the fill empties the
    // list first.
    list.AddValue(99.0);

    CGeomMeasure::PushLength(VrexDb::kLengthMeters);
    CGeomMeasure::FillDuctSizeList();
    ASSERT_EQ(19, list.Size());
    // Sizes are kept in inches whatever unit is shown, so the metric sizes are round millimeter
    // values divided by 25.4: 50 mm is stored as about 1.97. The limits follow suit, with 9842.52
    // inches being 250000 mm.
    EXPECT_DOUBLE_EQ(50.0 / 25.4, list.GetValue(0));
    EXPECT_DOUBLE_EQ(500.0 / 25.4, list.GetValue(9));
    EXPECT_DOUBLE_EQ(600.0 / 25.4, list.GetValue(10));
    EXPECT_DOUBLE_EQ(1200.0 / 25.4, list.GetValue(15));
    EXPECT_DOUBLE_EQ(1800.0 / 25.4, list.GetValue(18));
    EXPECT_DOUBLE_EQ(1.968503937007874, list.m_fMin);
    EXPECT_DOUBLE_EQ(9842.519685039371, list.m_fMax);

    // Codes 11 to 13 are not standard lengths, yet they take the inch list.
    for (int code : {1, 13, 11, 20, 0}) {
        // Code 20 gets the inch list too, although IsStandardLength answers 0 for it, so the
        // choice of list can't be replaced by that call. The unknown code 0 ends up here as well.
        CGeomMeasure::PushLength(static_cast<LengthValue>(code));
        CGeomMeasure::FillDuctSizeList();
        ASSERT_EQ(38, list.Size()) << "code " << code;
        EXPECT_EQ(1.0, list.GetValue(0));
        EXPECT_EQ(18.0, list.GetValue(17));
        EXPECT_EQ(20.0, list.GetValue(18));
        EXPECT_EQ(48.0, list.GetValue(32));
        EXPECT_EQ(52.0, list.GetValue(33));
        EXPECT_EQ(68.0, list.GetValue(37));
        EXPECT_EQ(1.0, list.m_fMin);
        EXPECT_EQ(1000.0, list.m_fMax);
    }

    // Going back to a metric list after the 38 inch sizes shows again that a fill replaces the
    // list rather than adding to it.
    CGeomMeasure::PushLength(VrexDb::kLengthDecimeters);
    CGeomMeasure::FillDuctSizeList();
    EXPECT_EQ(19, list.Size());
}

TEST_F(GeomMeasureTest, SaveOfTheDefaultRecord)
{
    const CGeomMeasure fresh;
    CMemoryFiler f;
    ASSERT_EQ(1, fresh.Save(&f));
    std::vector<FilerTok> expected;
    // The default codes in record order: version 3, inches, feet, feet, pounds, hours, internal
    // money, highest key 6. The saved codes have no place in the record.
    for (int c : {3, 1, 2, 2, 4, 3, 1, 6}) expected.push_back(FilerTok::Char(c));
    for (int i = 0; i < 28; ++i) expected.push_back(FilerTok::Double(1.0));
    EXPECT_TRUE(f.matches(expected));
}

TEST_F(GeomMeasureTest, RoundTripKeepsCodesAndRates)
{
    CGeomMeasure source;
    source.m_nLength = VrexDb::kLengthMillimeters;
    source.m_nWeight = VrexDb::kWeightTonnes;
    source.m_nMoney = static_cast<VrexDb::MoneyValue>(5);
    ASSERT_EQ(1, source.m_rates.SetCell(static_cast<VrexDb::MoneyValue>(5),
                                        static_cast<VrexDb::MoneyValue>(1), 0.25));
    // The smaller key comes first here, while the check below asks for (6, 0): a rate belongs to
    // the pair, whichever order its keys are given in.
    ASSERT_EQ(1, source.m_rates.SetCell(static_cast<VrexDb::MoneyValue>(0),
                                        static_cast<VrexDb::MoneyValue>(6), 3.0));
    CMemoryFiler f;
    ASSERT_EQ(1, source.Save(&f));
    f.rewind();

    CGeomMeasure target;
    // Open must leave this alone, since the record carries current codes only. Feet differs from
    // the default inches, so a reset would be noticed.
    target.m_nLengthSaved = VrexDb::kLengthFeet;
    ASSERT_EQ(1, target.Open(&f));
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(VrexDb::kLengthMillimeters, target.m_nLength);
    EXPECT_EQ(VrexDb::kLengthFeet, target.m_nLengthSaved);
    EXPECT_EQ(VrexDb::kWeightTonnes, target.m_nWeight);
    EXPECT_EQ(5, target.m_nMoney);
    EXPECT_EQ(0.25, Rate(target, 1, 5));
    EXPECT_EQ(3.0, Rate(target, 6, 0));
    EXPECT_EQ(1.0, Rate(target, 2, 2));
}

TEST_F(GeomMeasureTest, OlderVersionsKeepTheLengthCode)
{
    // version, codes (length only in 3), the extra char of version 1, the highest key.
    const struct
    {
        std::vector<int> head;
    } cases[] = {
        {{0, 1, 1, 2, 1, 4, 6}},
        {{1, 1, 1, 2, 1, 4, 9, 6}},
        {{2, 1, 1, 2, 1, 4, 6}},
    };
    for (const auto& c : cases) {
        CGeomMeasure m;
        // Versions 0 to 2 store no length code, so the one already in the object must survive
        // Open. Meters is not the default, which tells keeping from resetting.
        m.m_nLength = VrexDb::kLengthMeters;
        CMemoryFiler f;
        for (int v : c.head) f.put(FilerTok::Char(v));
        PutRates(f, 6, 2.0);
        ASSERT_EQ(1, m.Open(&f)) << "version " << c.head[0];
        EXPECT_TRUE(f.atEnd());
        EXPECT_EQ(VrexDb::kLengthMeters, m.m_nLength);
        EXPECT_EQ(VrexDb::kLengthInches, m.m_nArea);
        EXPECT_EQ(VrexDb::kLengthInches, m.m_nVolume);
        EXPECT_EQ(VrexDb::kWeightKilograms, m.m_nWeight);
        EXPECT_EQ(VrexDb::kTimeSeconds, m.m_nTime);
        // In version 1 the money code 4 is followed by the extra 9, which has to be read and
        // dropped; otherwise 9 would be taken for the highest key.
        EXPECT_EQ(4, m.m_nMoney);
        EXPECT_EQ(2.0, Rate(m, 6, 3));
    }
}

TEST_F(GeomMeasureTest, CodesAreReadIntoTheLowByte)
{
    CGeomMeasure m;
    // Bits above the low byte are set beforehand. Open replaces just that byte with the stored 4,
    // giving 0x1204, so a target whose upper bytes aren't zero does not end up with a plain code.
    m.m_nLength = static_cast<LengthValue>(0x1200);
    CMemoryFiler f;
    PutHead(f, {3, 4, 2, 2, 4, 3, 1, -1});
    ASSERT_EQ(1, m.Open(&f));
    EXPECT_EQ(0x1204, m.m_nLength);
    EXPECT_TRUE(f.atEnd());  // a negative key count reads no rates
}

TEST_F(GeomMeasureTest, MoreThanSixRatesAreReadWholeAndTheSurplusDropped)
{
    CGeomMeasure m;
    CMemoryFiler f;
    PutHead(f, {3, 4, 2, 2, 4, 3, 1, 8});
    PutNumberedRates(f, 8);
    // Highest key 8 means 45 rates, of which 28 are for keys the default table has. If Open
    // stopped after those 28, the next read would meet a rate instead of 77 and the rest of the
    // stream would be out of step.
    f.put(FilerTok::Int(77));  // whatever follows the record
    ASSERT_EQ(1, m.Open(&f));
    int next = 0;
    ASSERT_EQ(1, f.get(&next));
    EXPECT_EQ(77, next);
    EXPECT_EQ(7, m.m_rates.GetCount());
    EXPECT_EQ(65.0, Rate(m, 5, 6));
    EXPECT_EQ(32.0, Rate(m, 2, 3));

    // Keys above 6 take no rate from a record, even when the table holds them.
    CGeomMeasure wide;
    wide.m_rates.SetSize(9, 1.0);
    // Rates are found by key and not by row position, so the rows need their keys before Open can
    // fill them.
    for (int i = 0; i < 9; ++i) wide.m_rates.GetRow(i)->m_key = static_cast<VrexDb::MoneyValue>(i);
    OpenNumbered(wide, 8);
    EXPECT_EQ(65.0, Rate(wide, 6, 5));
    EXPECT_EQ(1.0, Rate(wide, 7, 0));
    EXPECT_EQ(1.0, Rate(wide, 8, 8));

    // Fewer rates than keys leave the rest as they were.
    CGeomMeasure few;
    CMemoryFiler g;
    PutHead(g, {3, 1, 2, 2, 4, 3, 1, 1});
    PutRates(g, 1, 4.0);
    ASSERT_EQ(1, few.Open(&g));
    EXPECT_TRUE(g.atEnd());
    EXPECT_EQ(4.0, Rate(few, 1, 0));
    EXPECT_EQ(1.0, Rate(few, 2, 1));
}

TEST_F(GeomMeasureTest, RatesOfMissingKeysAreReadAndDropped)
{
    CGeomMeasure m;
    m.m_rates.SetSize(2, 1.0);
    m.m_rates.GetRow(0)->m_key = VrexDb::kMoneyInternal;
    // Row 1 holds key 4, so position and key differ. Open still consumes all 28 rates and keeps
    // the three whose keys are both present: (1, 1), (4, 1) and (4, 4).
    m.m_rates.GetRow(1)->m_key = static_cast<VrexDb::MoneyValue>(4);
    OpenNumbered(m, 6);
    EXPECT_EQ(41.0, Rate(m, 1, 4));
    EXPECT_EQ(11.0, Rate(m, 1, 1));
    EXPECT_EQ(44.0, Rate(m, 4, 4));

    // Save writes the default key range and 1.0 for pairs the table lacks.
    CMemoryFiler out;
    ASSERT_EQ(1, m.Save(&out));
    // Eight head chars come first, then the rate of (i, j) at i(i + 1)/2 + j. For (4, 1) that is
    // 10 + 1 = 11.
    ASSERT_EQ(8 + 28, out.tokenCount());
    EXPECT_TRUE(out.token(8 + 2).sameAs(FilerTok::Double(11.0)));   // (1, 1)
    EXPECT_TRUE(out.token(8 + 0).sameAs(FilerTok::Double(1.0)));    // (0, 0)
    EXPECT_TRUE(out.token(8 + 11).sameAs(FilerTok::Double(41.0)));  // (4, 1)
}

TEST_F(GeomMeasureTest, UnknownVersionFails)
{
    for (int version : {4, -1, 100}) {
        CGeomMeasure m;
        CMemoryFiler f;
        PutHead(f, {version, 4, 2, 2, 4, 3, 1, 6});
        // The rest of the record is complete and valid, so the version alone makes Open fail. The
        // length stays in inches although the head says 4, which shows that the version is checked
        // before any code is stored.
        PutRates(f, 6, 1.0);
        EXPECT_EQ(0, m.Open(&f)) << "version " << version;
        EXPECT_EQ(VrexDb::kLengthInches, m.m_nLength);
    }
}

TEST_F(GeomMeasureTest, EveryFilerFailureIsReported)
{
    const CGeomMeasure fresh;
    CMemoryFiler written;
    ASSERT_EQ(1, fresh.Save(&written));
    // Save makes one filer call per token: 8 for the head and 28 for the rates.
    const int total = written.calls();
    ASSERT_EQ(36, total);
    expectEveryFilerCallFailure(fresh);
    CMemoryFiler truncated;
    PutHead(truncated, {3, 4, 2, 2, 4, 3, 1, 6});
    // The head promises 28 rates but 21 follow, so Open runs out of tokens at the first rate of
    // key 6. A failed Open does not roll back, and the object may be left partly read.
    PutRates(truncated, 5, 1.0);
    CGeomMeasure m;
    EXPECT_EQ(0, m.Open(&truncated));
    EXPECT_EQ(VrexDb::kLengthMillimeters, m.m_nLength);  // read before the failure, kept
}

TEST_F(GeomMeasureTest, CopiesAreDeep)
{
    CGeomMeasure source;
    source.m_nTimeSaved = VrexDb::kTimeMinutes;
    ASSERT_EQ(1, source.m_rates.SetCell(static_cast<VrexDb::MoneyValue>(2),
                                        static_cast<VrexDb::MoneyValue>(3), 5.0));
    CGeomMeasure copy(source);
    // Built first and assigned on the next line, so that the assignment operator is tested and not
    // the copy constructor again.
    CGeomMeasure assigned;
    assigned = source;
    // The source changes after both copies were made; a shared rate table would show 6 in them
    // instead of 5.
    ASSERT_EQ(1, source.m_rates.SetCell(static_cast<VrexDb::MoneyValue>(2),
                                        static_cast<VrexDb::MoneyValue>(3), 6.0));
    for (const CGeomMeasure* c : {&copy, &assigned}) {
        EXPECT_EQ(VrexDb::kTimeMinutes, c->m_nTimeSaved);
        EXPECT_EQ(5.0, Rate(*c, 3, 2));
    }
}
