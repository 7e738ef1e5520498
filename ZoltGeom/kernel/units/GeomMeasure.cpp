/*
 * Converts values between fixed internal units and the units currently chosen for length, area,
 * volume, weight, time and money. The conversions read the one instance s_measure: pushes and pops
 * change its unit codes, the scale methods turn the codes into factors, and Convert multiplies a
 * value by each factor raised to its exponent. Save and Open instead work on the object they are
 * called on and must keep the same field order.
 */
#include "GeomMeasure.h"

#include "GeomFiler.h"
#include "GeomFilerField.h"

const tagMEASUREDESCRIPTION CGeomMeasure::g_measureLength = {1, 0, 0, 0, 0, 0};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureArea = {0, 1, 0, 0, 0, 0};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureWeight = {0, 0, 0, 1, 0, 0};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureWeightPerLength = {-1, 0, 0, 1, 0, 0};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureVolumeDensity = {0, 0, -1, 1, 0, 0};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureVolumePerTime = {0, 0, 1, 0, -1, 0};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureMoney = {0, 0, 0, 0, 0, 1};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureMoneyPerLength = {-1, 0, 0, 0, 0, 1};
const tagMEASUREDESCRIPTION CGeomMeasure::g_measureNoUnits = {0, 0, 0, 0, 0, 0};

namespace {

// Built at load, destroyed at unload.
CGeomMeasure s_measure;

const int kRecordVersion = 3;
// Money codes 0 to 6 exist by default and are the ones a record writes.
const int kDefaultMoneyKeys = 7;

// One inch in each length unit; an unknown code is taken as the inch.
double LengthFactor(int nCode)
{
    switch (nCode) {
        case VrexDb::kLengthInches:
            return 1.0;
        case VrexDb::kLengthFeet:
            return 1.0 / 12.0;
        case VrexDb::kLengthMiles:
            return 1.0 / 63360.0;
        case VrexDb::kLengthMillimeters:
            return 25.4;
        case VrexDb::kLengthCentimeters:
            return 2.54;
        case VrexDb::kLengthMeters:
            return 0.0254;
        case VrexDb::kLengthKilometers:
            return 0.0000254;
        case VrexDb::kLengthMicroinches:
            return 1000000.0;
        case VrexDb::kLengthMils:
            return 1000.0;
        case VrexDb::kLengthYards:
            return 1.0 / 36.0;
        case VrexDb::kLengthAngstroms:
            return 254000000.0;
        case VrexDb::kLengthNanometers:
            return 25400000.0;
        case VrexDb::kLengthMicrons:
            return 25400.0;
        case VrexDb::kLengthDecimeters:
            return 0.254;
        case VrexDb::kLengthDekameters:
            return 0.00254;
        case VrexDb::kLengthHectometers:
            return 0.000254;
        case VrexDb::kLengthGigameters:
            return 2.54e-11;
        case VrexDb::kLengthAstronomical:
            return 1.6978609625668448e-13;
        case VrexDb::kLengthLightYears:
            return 2.6848475239152267e-18;
        case VrexDb::kLengthParsecs:
            return 8.235728600966953e-19;
        default:
            return 1.0;
    }
}

double WeightFactor(int nCode)
{
    switch (nCode) {
        case VrexDb::kWeightGrams:
            return 453.59;
        case VrexDb::kWeightKilograms:
            return 0.45359;
        case VrexDb::kWeightTonnes:
            return 0.00045359;
        case VrexDb::kWeightShortTons:
            return 0.0005;
        default:
            return 1.0;
    }
}

double TimeFactor(int nCode)
{
    switch (nCode) {
        case VrexDb::kTimeSeconds:
            return 3600.0;
        case VrexDb::kTimeMinutes:
            return 60.0;
        default:
            return 1.0;
    }
}

// Factor raised to a small exponent by repeated multiplication or division.
double Term(double fFactor, signed char nExponent)
{
    // A zero exponent enters neither loop and gives 1, so that quantity drops out of the product;
    // -2 divides twice.
    double fTerm = 1.0;
    for (int i = 0; i < nExponent; ++i) fTerm *= fFactor;
    for (int i = 0; i > nExponent; --i) fTerm /= fFactor;
    return fTerm;
}

// Multiplies the value by the current factors raised to the description's exponents. With feet and
// pounds current, 1 pound per inch has length exponent -1, so 1 / (1/12) gives 12 pounds per foot.
double Convert(double fValue, const tagMEASUREDESCRIPTION* pDesc, bool bToScreen)
{
    if (!pDesc) return fValue;
    // The slots stand in the field order of tagMEASUREDESCRIPTION, and the product below pairs
    // them by position. The area and volume factors come already squared and cubed, so a square
    // foot has area exponent 1, not 2.
    double f[6] = {CGeomMeasure::ScaleLength(), CGeomMeasure::ScaleArea(), CGeomMeasure::ScaleVolume(),
                   CGeomMeasure::ScaleWeight(), CGeomMeasure::ScaleTime(), CGeomMeasure::ScaleMoney()};
    // Inverting every factor while keeping the exponents undoes the display conversion: 12 pounds
    // per foot becomes 12 / 12 = 1 pound per inch.
    if (!bToScreen)
        for (double& x : f) x = 1.0 / x;
    return Term(f[0], pDesc->cLength) * fValue * Term(f[1], pDesc->cArea) * Term(f[2], pDesc->cVolume) *
           Term(f[3], pDesc->cWeight) * Term(f[4], pDesc->cTime) * Term(f[5], pDesc->cMoney);
}

// A filed code is one byte, read into the low byte of its field.
template <class E>
int ReadCode(IGeomFiler* pFiler, E& nCode)
{
    // Starting from the present code keeps the bytes above the low one; a failed read returns
    // before the field is assigned, leaving it as it was.
    int n = nCode;
    if (!GeomGetLowByte(pFiler, n)) return 0;
    nCode = static_cast<E>(n);
    return 1;
}

}  // namespace

// Length starts in inches but area and volume in feet, so areas show in square feet and volumes in
// cubic feet. The saved codes equal the current ones, so a pop before any push changes nothing.
CGeomMeasure::CGeomMeasure()
    : m_nLength(VrexDb::kLengthInches),
      m_nLengthSaved(VrexDb::kLengthInches),
      m_nArea(VrexDb::kLengthFeet),
      m_nAreaSaved(VrexDb::kLengthFeet),
      m_nVolume(VrexDb::kLengthFeet),
      m_nVolumeSaved(VrexDb::kLengthFeet),
      m_nWeight(VrexDb::kWeightPounds),
      m_nWeightSaved(VrexDb::kWeightPounds),
      m_nTime(VrexDb::kTimeHours),
      m_nTimeSaved(VrexDb::kTimeHours),
      m_nMoney(VrexDb::kMoneyInternal),
      m_nMoneySaved(VrexDb::kMoneyInternal)
{
    // SetSize fills the cells but not the keys, so each row must get its key here before FindKey
    // can find it. Rates of 1 make the default currencies equal.
    m_rates.SetSize(kDefaultMoneyKeys, 1.0);
    for (int i = 0; i < kDefaultMoneyKeys; ++i) m_rates.GetRow(i)->m_key = static_cast<VrexDb::MoneyValue>(i);
}

// Every member copies itself.
CGeomMeasure::CGeomMeasure(const CGeomMeasure& other) = default;
CGeomMeasure& CGeomMeasure::operator=(const CGeomMeasure& other) = default;
CGeomMeasure::~CGeomMeasure() = default;

CGeomMeasure* CGeomMeasure::GetMeasure()
{
    return &s_measure;
}

VrexDb::LengthValue CGeomMeasure::CurLength()
{
    return s_measure.m_nLength;
}
VrexDb::LengthValue CGeomMeasure::CurArea()
{
    return s_measure.m_nArea;
}
VrexDb::LengthValue CGeomMeasure::CurVolume()
{
    return s_measure.m_nVolume;
}
VrexDb::WeightValue CGeomMeasure::CurWeight()
{
    return s_measure.m_nWeight;
}
VrexDb::TimeValue CGeomMeasure::CurTime()
{
    return s_measure.m_nTime;
}
VrexDb::MoneyValue CGeomMeasure::CurMoney()
{
    return s_measure.m_nMoney;
}

void CGeomMeasure::PushLength(VrexDb::LengthValue nCode)
{
    s_measure.m_nLengthSaved = s_measure.m_nLength;
    s_measure.m_nLength = nCode;
}
void CGeomMeasure::PushArea(VrexDb::LengthValue nCode)
{
    s_measure.m_nAreaSaved = s_measure.m_nArea;
    s_measure.m_nArea = nCode;
}
void CGeomMeasure::PushVolume(VrexDb::LengthValue nCode)
{
    s_measure.m_nVolumeSaved = s_measure.m_nVolume;
    s_measure.m_nVolume = nCode;
}
void CGeomMeasure::PushWeight(VrexDb::WeightValue nCode)
{
    s_measure.m_nWeightSaved = s_measure.m_nWeight;
    s_measure.m_nWeight = nCode;
}
void CGeomMeasure::PushTime(VrexDb::TimeValue nCode)
{
    s_measure.m_nTimeSaved = s_measure.m_nTime;
    s_measure.m_nTime = nCode;
}
void CGeomMeasure::PushMoney(VrexDb::MoneyValue nCode)
{
    s_measure.m_nMoneySaved = s_measure.m_nMoney;
    s_measure.m_nMoney = nCode;
}

void CGeomMeasure::PopLength()
{
    // The saved code stays in place, so a second pop without a push in between sets the same unit
    // again.
    s_measure.m_nLength = s_measure.m_nLengthSaved;
}
void CGeomMeasure::PopArea()
{
    s_measure.m_nArea = s_measure.m_nAreaSaved;
}
void CGeomMeasure::PopVolume()
{
    s_measure.m_nVolume = s_measure.m_nVolumeSaved;
}
void CGeomMeasure::PopWeight()
{
    s_measure.m_nWeight = s_measure.m_nWeightSaved;
}
void CGeomMeasure::PopTime()
{
    s_measure.m_nTime = s_measure.m_nTimeSaved;
}
void CGeomMeasure::PopMoney()
{
    s_measure.m_nMoney = s_measure.m_nMoneySaved;
}

double CGeomMeasure::ScaleLength()
{
    return LengthFactor(s_measure.m_nLength);
}

double CGeomMeasure::ScaleArea()
{
    // Area is kept as a length code, so the factor is squared: feet give 1/12 * 1/12 = 1/144
    // square foot per square inch.
    const double f = LengthFactor(s_measure.m_nArea);
    return f * f;
}

double CGeomMeasure::ScaleVolume()
{
    const double f = LengthFactor(s_measure.m_nVolume);
    return f * f * f;
}

double CGeomMeasure::ScaleWeight()
{
    return WeightFactor(s_measure.m_nWeight);
}

double CGeomMeasure::ScaleTime()
{
    return TimeFactor(s_measure.m_nTime);
}

double CGeomMeasure::ScaleMoney()
{
    // A current code with no row in the table makes GetCell fail and leave this 1 in place, so the
    // amount shows unconverted. In the default table code 3 reads row 3, position 1, since the
    // larger index picks the row.
    double fRate = 1.0;
    s_measure.m_rates.GetCell(VrexDb::kMoneyInternal, s_measure.m_nMoney, fRate);
    return fRate;
}

double CGeomMeasure::InternalToScreen(double fValue, const tagMEASUREDESCRIPTION* pDesc)
{
    return Convert(fValue, pDesc, true);
}

double CGeomMeasure::ScreenToInternal(double fValue, const tagMEASUREDESCRIPTION* pDesc)
{
    return Convert(fValue, pDesc, false);
}

namespace {

// Lengths of the metric system, from the angstrom up to the parsec.
bool IsMetricLength(int nCode)
{
    switch (nCode) {
        case VrexDb::kLengthMillimeters:
        case VrexDb::kLengthCentimeters:
        case VrexDb::kLengthMeters:
        case VrexDb::kLengthKilometers:
        case VrexDb::kLengthAngstroms:
        case VrexDb::kLengthNanometers:
        case VrexDb::kLengthMicrons:
        case VrexDb::kLengthDecimeters:
        case VrexDb::kLengthDekameters:
        case VrexDb::kLengthHectometers:
        case VrexDb::kLengthGigameters:
        case VrexDb::kLengthAstronomical:
        case VrexDb::kLengthLightYears:
        case VrexDb::kLengthParsecs:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Undefined and unknown codes count as standard along with the inch-based ones, because
// IsMetricLength names only the metric codes.
int CGeomMeasure::IsStandardLength()
{
    return IsMetricLength(s_measure.m_nLength) ? 0 : 1;
}

// The codes saved by the pushes are not filed. A failed write returns 0 with the earlier fields
// already out.
int CGeomMeasure::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = kRecordVersion;
    if (!pFiler->set(cVersion)) return 0;
    if (!GeomSetByte(pFiler, m_nLength) || !GeomSetByte(pFiler, m_nArea) || !GeomSetByte(pFiler, m_nVolume) ||
        !GeomSetByte(pFiler, m_nWeight) || !GeomSetByte(pFiler, m_nTime) || !GeomSetByte(pFiler, m_nMoney))
        return 0;
    const char cLastKey = kDefaultMoneyKeys - 1;
    if (!pFiler->set(cLastKey)) return 0;
    // Seven keys give 1 + 2 + ... + 7 = 28 rates, in the order (0,0), (1,0), (1,1), (2,0) and so
    // on. Rows with higher keys are not written.
    for (int i = 0; i < kDefaultMoneyKeys; ++i) {
        for (int j = 0; j <= i; ++j) {
            double fRate = 1.0;
            m_rates.GetCell(static_cast<VrexDb::MoneyValue>(i), static_cast<VrexDb::MoneyValue>(j), fRate);
            if (!pFiler->set(fRate)) return 0;
        }
    }
    return 1;
}

// Reads straight into the members, so a failure part way leaves the fields read up to then
// changed. The saved codes are untouched: a pop afterwards brings back a code from before the
// read.
int CGeomMeasure::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // Plain char may be signed or unsigned depending on the platform; the cast makes bytes from
    // 128 up negative everywhere, so the range check below refuses them.
    const int nVersion = static_cast<signed char>(cVersion);
    if (nVersion < 0 || nVersion > kRecordVersion) return 0;
    // Versions before 3 did not file the length code: it keeps its value.
    if (nVersion == kRecordVersion && !ReadCode(pFiler, m_nLength)) return 0;
    if (!ReadCode(pFiler, m_nArea) || !ReadCode(pFiler, m_nVolume) || !ReadCode(pFiler, m_nWeight) ||
        !ReadCode(pFiler, m_nTime) || !ReadCode(pFiler, m_nMoney))
        return 0;
    // Version 1 has one more byte before the highest key; it is skipped so that the next read
    // lands on the key.
    if (nVersion == 1) {
        char cUnused = 0;
        if (!pFiler->get(&cUnused)) return 0;
    }
    char cLastKey = 0;
    if (!pFiler->get(&cLastKey)) return 0;
    // The record holds the whole triangle up to its highest key. Every rate is read so
    // that the fields after it stay in step; only keys 0 to 6 are taken, and of those
    // only the ones the table holds.
    const int nLastKey = static_cast<signed char>(cLastKey);
    // A negative last key reads no rates and still succeeds. A last key of 8 reads 45 rates but
    // offers only the first 28 to the table.
    for (int i = 0; i <= nLastKey; ++i) {
        for (int j = 0; j <= i; ++j) {
            double fRate = 0.0;
            if (!pFiler->get(&fRate)) return 0;
            if (i < kDefaultMoneyKeys)
                m_rates.SetCell(static_cast<VrexDb::MoneyValue>(i), static_cast<VrexDb::MoneyValue>(j),
                                fRate);
        }
    }
    return 1;
}
