/*
 * Holds one set of geometry settings, hands out the shared instance, answers questions about
 * marks, stock lengths and rotation steps, and files the whole set. Filing is table driven: Open
 * reads a record version, which picks a list of blocks; each block reads its own version, which
 * picks a list of items. VisitField matches plain items to fields for both reading and writing,
 * and OpenSpecial and SaveSpecial handle the rest. Save writes the newest layout of each block.
 * Loading goes straight into the live object, so a failed Open leaves it partly changed.
 */
#include "GeomSetting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "GeomConst.h"
#include "GeomFilerField.h"

// ---------------------------------------------------------------------------
// Construction and copying
// ---------------------------------------------------------------------------

namespace {

// Starting value for both m_aHold and m_aSnap, and the filler OpenSpecial reads surplus hold
// entries into. It is constant data, so it is ready when the shared setting is built during
// library load.
const tagHOLDSETTING kDefaultHold = {1, 1, 1, 0};

// Object types whose byte list starts with the single element 1.
const int kTypesWithList[] = {4, 5, 14, 18, 28, 36, 41, 47, 51};

using GeomConst::kPi;

// The array length is part of both parameter types, so a source with too few or too many elements
// does not compile.
template <class T, size_t N>
void CopyArray(T (&aTarget)[N], const T (&aSource)[N])
{
    std::copy(aSource, aSource + N, aTarget);
}

}  // namespace

// These defaults also matter when loading old data: an item that a block version lacks, and that
// OpenBlock does not reset, keeps the value it had. For a setting that was just built, that is the
// value given here.
CGeomSettingFields::CGeomSettingFields()
{
    std::fill(m_aTypeByte, m_aTypeByte + kTypeCount, static_cast<unsigned char>(0));
    // Appends, so it relies on the lists starting out empty. The numbers are indexes into
    // m_aTypeList and must stay below kTypeCount.
    for (int nType : kTypesWithList) m_aTypeList[nType].append(1);
    std::fill(m_aHold, m_aHold + kTypeCount, kDefaultHold);
    std::fill(m_aSnap, m_aSnap + kTypeCount, kDefaultHold);
    m_cObjByte1 = 0;
    m_cObjByte2 = 0;
    m_bCompareSpecInstructions = 1;
    m_bCompareSpecification = 1;
    m_bCompareZone = 1;
    m_bCompareSysNumber = 1;
    m_nObjValue5 = 1;
    m_nObjValue6 = 0;
    std::fill(m_aRect, m_aRect + kRectCount, RECT{0, 0, 0, 0});

    m_cGroup2Byte1 = 0;
    m_cGroup2Byte2 = 0;
    std::fill(m_aGroup2Number, m_aGroup2Number + 3, 0.0);

    m_nRotationValue = 0;
    m_nRotationSnap = 0;

    m_aGroup12Value[0] = 1;
    m_aGroup12Value[1] = 0;
    m_aGroup12Byte[0] = 0;
    m_aGroup12Byte[1] = 0;

    m_nDuctValue1 = 0;
    m_nDuctValue2 = 1;
    m_nDuctValue3 = 1;
    m_nDuctValue4 = 1;
    m_guidDuctValue5 = GUID_NULL;
    m_nDuctValue6 = 0;
    m_nDuctValue7 = 1;
    m_fPlanSideAngleTol = 0.0;
    m_nDuctValue9 = 0;
    m_nDuctValue10 = 1;
    m_nDoubleWallCompare = 0;
    m_nDuctValue12 = 1;
    m_bKeepRotatedNames = 1;
    m_nDuctValue14 = 0;
    std::fill(m_aDuctValue15, m_aDuctValue15 + 9, 0);
    for (int i = 0; i < kStockCount; ++i) {
        // One length per list makes default index 0 valid from the start, so DefaultStockLength
        // answers 60.0 on a setting that was never loaded.
        m_aStockLength[i].append(60.0);
        m_nStockDefault[i] = 0;
        m_fMinLeftOver[i] = 0.0;
    }
    m_nDuctValue18 = 1;
    m_nDuctValue19 = 2;
    m_nDuctValue20 = 0;
    m_nDuctValue22 = 1;
    m_nDuctValue23 = 1;
    m_nDuctValue24 = 0;
    m_nDuctValue25 = 0;
    m_fDuctValue26 = 1.0;
    m_fDuctValue27 = 1.0;
    m_nDuctValue28 = 0;
    m_bFreeConnMark = 0;
    m_fFreeConnMarkSize = 5.0;
    m_nFreeConnMarkColor = 1;
    m_nDuctValue35 = 0;

    m_nPipeValue1 = 0;
    m_nPipeValue2 = 1;
    m_fPipeAngleTol = 5.729577951308232e-05;  // one millionth of a radian
    m_bPipeElevSecondDiameter = 0;
    std::fill(m_aPipeValue, m_aPipeValue + 8, 0);

    m_nPairIndex = 0;
    // One starting pair keeps m_nPairIndex, set to 0 just above, inside the list.
    m_aPair.append(AcTwoObject<double>(1.0, 0.0));
    m_aGroup7[0] = m_aGroup8[0] = 1.0;
    m_aGroup7[1] = m_aGroup8[1] = 0.0;
    m_aGroup9[0] = m_aGroup9[1] = 0;
    m_nGroup10 = 1;
    // Member arrays cannot be assigned from a braced list, so the values go through a local array
    // and CopyArray.
    const int aGroup13[4] = {1, 1, 1, 0};
    CopyArray(m_aGroup13, aGroup13);
    const int aGroup14[4] = {1, 0, 1, 0};
    CopyArray(m_aGroup14, aGroup14);
    m_aGroup14Number[0] = 45.0;
    m_aGroup14Number[1] = 0.0;
    const int aGroup15[5] = {0, 0, 0, 1, 0};
    CopyArray(m_aGroup15, aGroup15);
    const int aGroup16[7] = {4, 2, 0, 0, 1, 1, 1};
    CopyArray(m_aGroup16, aGroup16);
}

// m_pConnMarkDefault is owned and is set from here on. GetConnMark, filing and copying all use it
// without a null test, so nothing may leave it null.
CGeomSetting::CGeomSetting() : m_pConnMarkDefault(new CGeomUpDnInfo) {}

namespace {

typedef std::vector<std::unique_ptr<CGeomUpDnInfo>> MarkCopies;

// Makes deep copies, in list order, held by unique_ptr. If a later allocation or copy throws, the
// ones already made are freed. The source entries are dereferenced without a test, so they must
// not be null.
MarkCopies CopyMarks(const AcMemArray<CGeomUpDnInfo*>& aMark)
{
    MarkCopies copies;
    for (int i = 0; i < aMark.length(); ++i) copies.emplace_back(new CGeomUpDnInfo(*aMark[i]));
    return copies;
}

}  // namespace

// Made whole first, so that a copy that throws part way is destroyed like any other.
CGeomSetting::CGeomSetting(const CGeomSetting& other) : CGeomSetting()
{
    *this = other;
}

// The work that allocates marks comes first, while this object still has its old ones; only then
// are fields replaced and old marks deleted. The result is not an exact duplicate, because
// SetCopyChoices changes three values afterwards. Assigning an object to itself returns early and
// leaves those three values alone.
CGeomSetting& CGeomSetting::operator=(const CGeomSetting& other)
{
    if (&other == this) return *this;
    // The new marks are made before the old ones go.
    std::unique_ptr<CGeomUpDnInfo> pDefault(new CGeomUpDnInfo(*other.m_pConnMarkDefault));
    MarkCopies marks = CopyMarks(other.m_aConnMark);
    CGeomSettingFields::operator=(other);
    // Has to follow the base assignment, which would otherwise overwrite these values with those
    // of the source.
    SetCopyChoices();
    ClearConnMarks();
    for (std::unique_ptr<CGeomUpDnInfo>& pMark : marks) {
        // Append comes before release: if append throws, the unique_ptr still owns the mark and
        // frees it. Once it succeeds, the list is the owner.
        m_aConnMark.append(pMark.get());
        pMark.release();
    }
    // The old default mark goes only now, with its replacement already built, so the pointer is
    // not left dangling by a failed allocation.
    delete m_pConnMarkDefault;
    m_pConnMarkDefault = pDefault.release();
    return *this;
}

CGeomSetting::~CGeomSetting()
{
    ClearConnMarks();
    delete m_pConnMarkDefault;
}

// The list owns its marks. Assignment and OpenBlock append new marks right after this call, so
// they count on the list being empty when it returns. Pointers handed out earlier by GetConnMark
// for named marks are dead afterwards.
void CGeomSetting::ClearConnMarks()
{
    m_aConnMark.deleteAll();
}

// Applied by copy construction and assignment alike, since the copy constructor goes through
// operator=. Whatever the source holds, a copy ends with these two zeros for type 13 and a
// vertical snap of 2 for type 47.
void CGeomSetting::SetCopyChoices()
{
    m_aHold[13].nVertical = 0;
    m_aHold[13].nLength = 0;
    m_aSnap[47].nVertical = 2;
}

CGeomSetting* CGeomSetting::GetSetting()
{
    // A function-local static is built on the first call, whichever code makes it, so the setting
    // exists even if another initializer asks before s_pSettingAtLoad is reached. Callers share
    // this one object and must not delete it.
    static CGeomSetting s_setting;
    return &s_setting;
}

namespace {
// Built when the library loads, before anything asks for it.
[[maybe_unused]] CGeomSetting* const s_pSettingAtLoad = CGeomSetting::GetSetting();
}  // namespace

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

CGeomLayerParam* CGeomSetting::GetConnMark(const wchar_t* pszName, int bUp)
{
    // The default mark is the answer for a null name, an empty name and a name that is not in the
    // list, so the result is not null. Names are compared without regard to case, and the first
    // match wins when two marks share a name.
    CGeomUpDnInfo* pMark = m_pConnMarkDefault;
    if (pszName && *pszName) {
        for (int i = 0; i < m_aConnMark.length(); ++i) {
            if (m_aConnMark[i] && m_aConnMark[i]->m_strName.CompareNoCase(pszName) == 0) {
                pMark = m_aConnMark[i];
                break;
            }
        }
    }
    // The pointer leads into the mark itself: changes made through it alter the setting, and it
    // lasts only until that mark is deleted by a load, an assignment or destruction.
    return bUp ? &pMark->m_layerUp : &pMark->m_layerDn;
}

// nKinds is a bit mask in which bit i stands for stock list i. The lowest set bit decides and the
// others are ignored: 6 is binary 110, so list 1 is returned although bit 2 is set too. Without a
// matching bit the result is null and pIndex is left untouched, which is why callers initialize
// their index.
const AcMemArray<double>* CGeomSetting::StockList(unsigned long nKinds, int* pIndex) const
{
    for (int i = 0; i < kStockCount; ++i) {
        if (nKinds & (1ul << i)) {
            if (pIndex) *pIndex = i;
            return &m_aStockLength[i];
        }
    }
    return nullptr;
}

// Returns 0.0 when no list matches or the list is empty, so callers can tell that there is no
// stock length.
double CGeomSetting::DefaultStockLength(unsigned long nKinds) const
{
    int nList = 0;
    const AcMemArray<double>* pList = StockList(nKinds, &nList);
    if (!pList || pList->isEmpty()) return 0.0;
    const int nDefault = m_nStockDefault[nList];
    // The index is loaded from the file without a range check, so it is checked here. With three
    // lengths, an index of 3 or more, or a negative one, falls back to the first length.
    return (nDefault < 0 || nDefault >= pList->length()) ? (*pList)[0] : (*pList)[nDefault];
}

// Picks the list entry closest to fLength, longer or shorter; the list need not be sorted. An
// unmatched kind or an empty list gives 0.0, not fLength.
double CGeomSetting::SnapStockLength(unsigned long nKinds, double fLength) const
{
    const AcMemArray<double>* pList = StockList(nKinds, nullptr);
    if (!pList || pList->isEmpty()) return 0.0;
    int nBest = 0;
    // The comparison accepts equality, so a tie goes to the later entry. With lengths 48 and 60
    // and a wish of 54, both are 6 away and 60 is chosen.
    for (int i = 1; i < pList->length(); ++i)
        if (std::fabs((*pList)[i] - fLength) <= std::fabs((*pList)[nBest] - fLength)) nBest = i;
    return (*pList)[nBest];
}

// Chooses its list as DefaultStockLength does, so both answer for the same stock when several bits
// are set. An unmatched kind gives 0.0.
double CGeomSetting::GetMinLeftOver(unsigned long nKinds) const
{
    int nList = 0;
    return StockList(nKinds, &nList) ? m_fMinLeftOver[nList] : 0.0;
}

// Rounds an angle in radians to the nearest multiple of a grid and brings it into the range from 0
// up to, but not including, a full turn. The grid is fStep when m_nRotationSnap is 0, and a fixed
// 5, 10, 15, 30, 45 or 90 degrees for 1 to 6. Where no rounding is possible, the angle comes back
// exactly as given, so it may then lie outside that range.
double CGeomSetting::DiscretRotationAngle(double fAngle, double fStep) const
{
    double fGrid = 0.0;
    switch (m_nRotationSnap) {
        case 0:
            // A step this close to zero means no grid; going on would divide by it below.
            if (std::fabs(fStep) < GeomConst::kFixedEps) return fAngle;
            fGrid = fStep;
            break;
        case 1:
            fGrid = kPi / 36;
            break;
        case 2:
            fGrid = kPi / 18;
            break;
        case 3:
            fGrid = kPi / 12;
            break;
        case 4:
            fGrid = kPi / 6;
            break;
        case 5:
            fGrid = kPi / 4;
            break;
        case 6:
            fGrid = kPi / 2;
            break;
        default:
            return fAngle;
    }
    // Catches infinities and NaN from the caller, which would otherwise pass through the rounding
    // and fmod as NaN.
    if (!std::isfinite(fAngle) || !std::isfinite(fGrid)) return fAngle;

    // Truncated in double: a tiny step would overflow any integer.
    const double fSteps = std::trunc((fAngle > 0 ? fAngle + fGrid / 2 : fAngle - fGrid / 2) / fGrid);
    // Half a grid was added away from zero before truncating, so halves round outwards. On a 15
    // degree grid, 50 becomes 57.5 / 15 = 3.83, cut to 3, giving 45; -50 gives -45 the same way.
    double fResult = fSteps * fGrid;
    if (!std::isfinite(fResult)) return fAngle;
    const double fTurn = 2 * kPi;
    // fmod keeps the sign of its first argument, so a negative angle needs one turn added: -45
    // degrees becomes 315.
    fResult = std::fmod(fResult, fTurn);
    if (fResult < 0) fResult += fTurn;
    // Adding a turn to a very small negative remainder can round to exactly one turn, which must
    // be reported as 0.
    if (fResult >= fTurn) fResult -= fTurn;
    return fResult;
}

// ---------------------------------------------------------------------------
// Filing
//
// Every block is described by one item list per version it reads; one reader
// and one writer walk those lists. The newest list is also what Save writes.
// ---------------------------------------------------------------------------

namespace {

// Names for the entries of the layout lists. The numbers themselves are not filed, so items may be
// added or moved, with one condition: VisitField turns some runs, such as kD15a to kD15i or kP8a
// to kP8h, into array indexes by subtraction, so each run must stay unbroken and in order. Values
// must also fit an unsigned char.
enum Item : unsigned char
{
    // group 1
    kTypeBytes,
    kHold,
    kSnap,
    kTypeLists,
    kObjByte1,
    kObjByte2,
    kCmpSpecInstr,
    kCmpSpec,
    kCmpZone,
    kCmpSysNumber,
    kObjValue5,
    kObjValue6,
    kRects,
    // group 2
    kG2Byte1,
    kG2Byte2,
    kG2Number1,
    kG2Number2,
    kG2Number3,
    // group 3
    kRotValue,
    kRotSnap,
    // group 4, by item number
    kD1,
    kD2,
    kD3,
    kD4,
    kD5,
    kD6,
    kD7,
    kD8,
    kD9,
    kD10,
    kD11,
    kD12,
    kD13,
    kD14,
    kD15a,
    kD15b,
    kD15c,
    kD15d,
    kD15e,
    kD15f,
    kD15g,
    kD15h,
    kD15i,
    kD18,
    kD19,
    kD20,
    kD21a,
    kD21b,
    kD21c,
    kD22,
    kD23,
    kD24,
    kD25,
    kD26,
    kD27,
    kD28,
    kD31,
    kD32,
    kD33,
    kD35,
    // Two filings of the stock lists. kStockSingle holds one length per list and leaves the
    // minimum left over to the kD21 items; kStockFull holds the default index, all lengths and the
    // left over together. A version uses one or the other.
    kStockSingle,
    kStockFull,
    // Older filings of two values that later versions hold as kD19 and kD18. They can only be
    // read; OpenSpecial translates them.
    kCharC,
    kCharD,
    kMarks,
    kDuctLayers,
    // Stands for one filed character with no field to go to. It has to be listed where it occurs,
    // or each later item of the block would be read one byte early.
    kSkipChar,
    // group 5
    kP1,
    kP2,
    kPTol,
    kPElev,
    kP8a,
    kP8b,
    kP8c,
    kP8d,
    kP8e,
    kP8f,
    kP8g,
    kP8h,
    kPipeLayers,
    // groups 6 to 16
    kPairs,
    kG7a,
    kG7b,
    kG8a,
    kG8b,
    kG9a,
    kG9b,
    kG10Int,
    kG10Str,
    kG11Str,
    kG12Value1,
    kG12Value2,
    kG12Byte1,
    kG12Byte2,
    kG13a,
    kG13b,
    kG13c,
    kG13d,
    kG14a,
    kG14b,
    kG14c,
    kG14d,
    kG14Number1,
    kG14Number2,
    kG15a,
    kG15b,
    kG15c,
    kG15d,
    kG15e,
    kG16a,
    kG16b,
    kG16c,
    kG16d,
    kG16e,
    kG16f,
    kG16g
};

// An int filed as one byte and read into its lowest byte (I is int or const int).
template <class I>
struct ByteInt
{
    // The wrapper holds a reference, so the assertion stops a narrower or wider field from being
    // filed as a byte by accident. Const is removed first because writing visits a const setting.
    static_assert(std::is_same<typename std::remove_const<I>::type, int>::value,
                  "only int fields are filed as a byte");
    I& n;
};

// Deduces constness from the field: a const setting gives ByteInt<const int>, which FieldReader
// does not accept, so reading into a const setting cannot compile.
template <class I>
ByteInt<I> AsByte(I& n)
{
    return ByteInt<I>{n};
}

// What VisitField answers for an item read and written by its own code.
const int kSpecialItem = -1;

// An ordered list of small numbers: item numbers for a block, but block numbers in
// kRecordVersions. The order is the filing order.
struct Layout
{
    const unsigned char* pItems;  // null: the version is not read
    int nItems;
};

// The index into pVersions is the version byte in the file. New versions may therefore only be
// added at the end; inserting or removing one would make existing files read with the wrong list.
struct BlockDef
{
    const Layout* pVersions;
    int nVersions;  // the newest version is nVersions - 1
};

// sizeof gives the number of entries only because the lists are arrays of unsigned char. A list
// with a wider element type would get too large a count.
#define LAYOUT(a)                      \
    {                                  \
        a, static_cast<int>(sizeof(a)) \
    }
#define NO_LAYOUT  \
    {              \
        nullptr, 0 \
    }
#define BLOCK(a)                                      \
    {                                                 \
        a, static_cast<int>(sizeof(a) / sizeof(a[0])) \
    }

// Group 1.
const unsigned char g1v0[] = {kTypeBytes, kHold, kSnap, kCmpSpecInstr, kCmpSpec, kObjValue5};
const unsigned char g1v1[] = {kTypeBytes, kHold, kSnap, kCmpSpecInstr, kCmpSpec, kObjValue5, kObjValue6};
const unsigned char g1v2[] = {kTypeBytes,    kHold,    kSnap,      kTypeLists,
                              kCmpSpecInstr, kCmpSpec, kObjValue5, kObjValue6};
const unsigned char g1v3[] = {kTypeBytes, kHold,         kSnap,    kTypeLists, kObjByte1,
                              kObjByte2,  kCmpSpecInstr, kCmpSpec, kObjValue5, kObjValue6};
const unsigned char g1v4[] = {kTypeBytes,    kHold,    kSnap,      kTypeLists, kObjByte1, kObjByte2,
                              kCmpSpecInstr, kCmpSpec, kObjValue5, kObjValue6, kRects};
const unsigned char g1v5[] = {kTypeBytes, kHold,         kSnap,    kTypeLists, kObjByte1,
                              kObjByte2,  kCmpSpecInstr, kCmpSpec, kCmpZone,   kCmpSysNumber,
                              kObjValue5, kObjValue6,    kRects};
// Versions 6 to 8 are refused on reading. Version 9 has the same items as version 5, and as the
// last entry it is the version number SaveBlock writes.
const Layout g1[] = {LAYOUT(g1v0), LAYOUT(g1v1), LAYOUT(g1v2), LAYOUT(g1v3), LAYOUT(g1v4),
                     LAYOUT(g1v5), NO_LAYOUT,    NO_LAYOUT,    NO_LAYOUT,    LAYOUT(g1v5)};

// Group 2.
const unsigned char g2v0[] = {kG2Number1, kG2Number2, kG2Number3};
const unsigned char g2v1[] = {kG2Byte1, kG2Byte2, kG2Number1, kG2Number2, kG2Number3};
const Layout g2[] = {LAYOUT(g2v0), LAYOUT(g2v1)};

// Group 3.
const unsigned char g3v0[] = {kRotValue};
const unsigned char g3v1[] = {kRotValue, kRotSnap};
const Layout g3[] = {LAYOUT(g3v0), LAYOUT(g3v1)};

// Group 4.
#define D15_NO_E kD15a, kD15b, kD15c, kD15d, kD15f, kD15g, kD15h, kD15i
// D15_NO_E serves block versions 0 to 4, where the fifth of these nine values is not filed; from
// version 5 on all nine are present.
#define D15_ALL kD15a, kD15b, kD15c, kD15d, kD15e, kD15f, kD15g, kD15h, kD15i
#define D21 kD21a, kD21b, kD21c
const unsigned char g4v0[] = {kD1,       kD2, kD3,  kD9,  kD10, kD12,   D15_NO_E, kSkipChar, kStockSingle,
                              kSkipChar, D21, kD22, kD23, kD24, kCharC, kD26,     kD27,      kMarks};
const unsigned char g4v1[] = {kD1,       kD2,          kD3,       kD9,  kD10,  kD12, D15_NO_E,
                              kSkipChar, kStockSingle, kSkipChar, D21,  kD22,  kD23, kD24,
                              kCharC,    kD25,         kD26,      kD27, kMarks};
const unsigned char g4v2[] = {kD1,       kD2,       kD3,       kD9,          kD10,      kD12, D15_NO_E,
                              kSkipChar, kSkipChar, kSkipChar, kStockSingle, kSkipChar, D21,  kD22,
                              kD23,      kD24,      kCharC,    kD25,         kD26,      kD27, kMarks};
const unsigned char g4v3[] = {kD1,      kD2,       kD3,       kD7,       kD8,          kD9,       kD10,  kD12,
                              D15_NO_E, kSkipChar, kSkipChar, kSkipChar, kStockSingle, kSkipChar, D21,   kD22,
                              kD23,     kD24,      kCharC,    kD25,      kD26,         kD27,      kMarks};
const unsigned char g4v4[] = {
    kD1,          kD2,       kD3, kD7,  kD8,  kD9,  kD10,   kD12, D15_NO_E, kSkipChar, kSkipChar, kSkipChar,
    kStockSingle, kSkipChar, D21, kD22, kD23, kD24, kCharC, kD25, kCharD,   kD26,      kD27,      kMarks};
const unsigned char g4v5[] = {
    kD1,          kD2,       kD3, kD7,  kD8,  kD9,  kD10,   kD12, D15_ALL, kSkipChar, kSkipChar, kSkipChar,
    kStockSingle, kSkipChar, D21, kD22, kD23, kD24, kCharC, kD25, kCharD,  kD26,      kD27,      kMarks};
// From this version on, kStockFull takes the place of the single lengths, the skipped characters
// and D21, and kD18 and kD19 replace kCharC and kCharD.
const unsigned char g4v6[] = {kD1,  kD2,  kD3,  kD7,  kD8,  kD9,  kD10, kD12, D15_ALL, kStockFull,
                              kD18, kD19, kD20, kD22, kD23, kD24, kD25, kD26, kD27,    kMarks};
const unsigned char g4v7[] = {kD1,  kD2,  kD3,  kD7,  kD8,  kD9,  kD10, kD12, kD13, D15_ALL, kStockFull,
                              kD18, kD19, kD20, kD22, kD23, kD24, kD25, kD26, kD27, kMarks};
const unsigned char g4v8[] = {kD1,        kD2,  kD3,  kD7,  kD8,  kD9,  kD10, kD12, kD13, kD14, D15_ALL,
                              kStockFull, kD18, kD19, kD20, kD22, kD23, kD24, kD25, kD26, kD27, kMarks};
const unsigned char g4v9[] = {kD1,  kD2,  kD3,  kD4,     kD7,        kD8,  kD9,   kD10,
                              kD12, kD13, kD14, D15_ALL, kStockFull, kD18, kD19,  kD20,
                              kD22, kD23, kD24, kD25,    kD26,       kD27, kMarks};
const unsigned char g4v10[] = {kD1,  kD2,  kD3,  kD4,  kD6,     kD7,        kD8,  kD9,
                               kD10, kD12, kD13, kD14, D15_ALL, kStockFull, kD18, kD19,
                               kD20, kD22, kD23, kD24, kD25,    kD26,       kD27, kMarks};
const unsigned char g4v11[] = {kD1,  kD2,  kD3,  kD4,     kD6,        kD7,  kD8,   kD9,  kD10,
                               kD12, kD13, kD14, D15_ALL, kStockFull, kD18, kD19,  kD20, kD22,
                               kD23, kD24, kD25, kD26,    kD27,       kD28, kMarks};
const unsigned char g4v12[] = {kD1,  kD2,  kD3,  kD4,     kD6,        kD7,  kD8,    kD9,        kD10,
                               kD12, kD13, kD14, D15_ALL, kStockFull, kD18, kD19,   kD20,       kD22,
                               kD23, kD24, kD25, kD26,    kD27,       kD28, kMarks, kDuctLayers};
const unsigned char g4v13[] = {kD1,  kD2,  kD3,  kD4,  kD6,     kD7,        kD8,  kD9,    kD10,
                               kD11, kD12, kD13, kD14, D15_ALL, kStockFull, kD18, kD19,   kD20,
                               kD22, kD23, kD24, kD25, kD26,    kD27,       kD28, kMarks, kDuctLayers};
// Differs from version 13 only by one skipped character between kD25 and kD26. Version 15 drops it
// again, which is why the table below points that version back at g4v13.
const unsigned char g4v14[] = {
    kD1,        kD2,  kD3,  kD4,  kD6,  kD7,  kD8,  kD9,  kD10,      kD11, kD12, kD13, kD14,   D15_ALL,
    kStockFull, kD18, kD19, kD20, kD22, kD23, kD24, kD25, kSkipChar, kD26, kD27, kD28, kMarks, kDuctLayers};
const unsigned char g4v16[] = {kD1,  kD2,  kD3,  kD4,     kD6,        kD7,  kD8,    kD9,        kD10, kD11,
                               kD12, kD13, kD14, D15_ALL, kStockFull, kD18, kD19,   kD20,       kD35, kD22,
                               kD23, kD24, kD25, kD26,    kD27,       kD28, kMarks, kDuctLayers};
const unsigned char g4v17[] = {
    kD1,  kD2,  kD3,  kD4,  kD5,  kD6,  kD7,  kD8,  kD9,  kD10, kD11, kD12, kD13, kD14, D15_ALL, kStockFull,
    kD18, kD19, kD20, kD35, kD22, kD23, kD24, kD25, kD26, kD27, kD28, kD31, kD32, kD33, kMarks,  kDuctLayers};
// The last entry is also the one written, so it may contain only items that VisitField or
// SaveSpecial can write. Ending the table with a list that uses kStockSingle, kSkipChar, kCharC or
// kCharD would make each save fail.
const Layout g4[] = {LAYOUT(g4v0),  LAYOUT(g4v1),  LAYOUT(g4v2),  LAYOUT(g4v3),  LAYOUT(g4v4),
                     LAYOUT(g4v5),  LAYOUT(g4v6),  LAYOUT(g4v7),  LAYOUT(g4v8),  LAYOUT(g4v9),
                     LAYOUT(g4v10), LAYOUT(g4v11), LAYOUT(g4v12), LAYOUT(g4v13), LAYOUT(g4v14),
                     LAYOUT(g4v13), LAYOUT(g4v16), LAYOUT(g4v17)};

// Group 5.
const unsigned char g5v0[] = {kP1, kP2, kPTol, kPElev, kP8a, kP8b, kP8c, kP8d, kP8e, kP8f, kP8g, kP8h};
const unsigned char g5v1[] = {kP1,  kP2,  kPTol, kPElev, kP8a, kP8b,       kP8c,
                              kP8d, kP8e, kP8f,  kP8g,   kP8h, kPipeLayers};
const Layout g5[] = {LAYOUT(g5v0), LAYOUT(g5v1)};

// Groups 6 to 16.
const unsigned char g6v0[] = {kPairs};
const Layout g6[] = {LAYOUT(g6v0)};
const unsigned char g7v0[] = {kG7a, kG7b};
const Layout g7[] = {LAYOUT(g7v0)};
const unsigned char g8v0[] = {kG8a, kG8b};
const Layout g8[] = {LAYOUT(g8v0)};
const unsigned char g9v0[] = {kG9a};
const unsigned char g9v1[] = {kG9a, kG9b};
const Layout g9[] = {LAYOUT(g9v0), LAYOUT(g9v1)};
const unsigned char g10v0[] = {kG10Int};
const unsigned char g10v1[] = {kG10Int, kG10Str};
const Layout g10[] = {LAYOUT(g10v0), LAYOUT(g10v1)};
const unsigned char g11v0[] = {kG11Str};
const Layout g11[] = {LAYOUT(g11v0)};
const unsigned char g12v0[] = {kG12Value1};
const unsigned char g12v1[] = {kG12Value1, kG12Value2};
const unsigned char g12v2[] = {kG12Value1, kG12Value2, kG12Byte1, kG12Byte2};
const Layout g12[] = {LAYOUT(g12v0), LAYOUT(g12v1), LAYOUT(g12v2)};
const unsigned char g13v0[] = {kG13a, kG13b, kG13c, kG13d};
const Layout g13[] = {LAYOUT(g13v0)};
const unsigned char g14v0[] = {kG14a, kG14b, kG14c, kG14d, kG14Number1, kG14Number2};
const Layout g14[] = {LAYOUT(g14v0)};
// The fourth value is filed before the third, and version 1 puts the fifth in front of them all.
// The file order differs from the array order and must not be tidied up.
const unsigned char g15v0[] = {kG15a, kG15b, kG15d, kG15c};
const unsigned char g15v1[] = {kG15e, kG15a, kG15b, kG15d, kG15c};
const Layout g15[] = {LAYOUT(g15v0), LAYOUT(g15v1)};
const unsigned char g16v0[] = {kG16a, kG16b};
const unsigned char g16v1[] = {kG16a, kG16b, kG16c};
const unsigned char g16v2[] = {kG16a, kG16b, kG16c, kG16d, kG16e};
const unsigned char g16v3[] = {kG16a, kG16b, kG16c, kG16d, kG16e, kG16f};
const unsigned char g16v4[] = {kG16a, kG16b, kG16c, kG16d, kG16e, kG16f, kG16g};
const Layout g16[] = {LAYOUT(g16v0), LAYOUT(g16v1), LAYOUT(g16v2), LAYOUT(g16v3), LAYOUT(g16v4)};

// Indexed by group number; 0 is unused.
const BlockDef kBlocks[] = {{nullptr, 0}, BLOCK(g1),  BLOCK(g2),  BLOCK(g3),  BLOCK(g4),  BLOCK(g5),
                            BLOCK(g6),    BLOCK(g7),  BLOCK(g8),  BLOCK(g9),  BLOCK(g10), BLOCK(g11),
                            BLOCK(g12),   BLOCK(g13), BLOCK(g14), BLOCK(g15), BLOCK(g16)};
// Has to match the number of real entries in kBlocks. It bounds the groups OpenBlock accepts and
// the loop in Save.
const int kGroupCount = 16;

// The blocks of each record version; the two old default-display-record
// lists of the first versions come last.
enum
{
    kOldDuctList = 17,
    kOldPipeList = 18
};
// These entries are group numbers for OpenBlock, not items. Old records have fewer blocks: group 9
// appears in version 1, 16 in version 2, 10 in version 4, 11 in version 5 and 12 in version 6.
// Groups missing from a record keep the values the setting already had.
const unsigned char r0[] = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, kOldDuctList, kOldPipeList};
const unsigned char r1[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, kOldDuctList, kOldPipeList};
const unsigned char r2[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, kOldDuctList, kOldPipeList};
const unsigned char r3[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16};
const unsigned char r4[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16};
const unsigned char r5[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16};
const unsigned char r6[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Layout kRecordVersions[] = {LAYOUT(r0), LAYOUT(r1), LAYOUT(r2), LAYOUT(r3),
                                  LAYOUT(r4), LAYOUT(r5), LAYOUT(r6)};
// Must be the last index of kRecordVersions. Save writes this number and then groups 1 to 16 in
// order, which is exactly what r6 says, so a new record version has to keep the list and that loop
// in step.
const int kRecordVersion = 6;

#undef LAYOUT
#undef NO_LAYOUT
#undef BLOCK
#undef D15_NO_E
#undef D15_ALL
#undef D21

// The largest count that survives a signed byte. The type lists read their count back as signed,
// so 128 would return as -128, no entries would be read and the rest of the record would be out of
// step. Longer lists are cut to this length when saved.
const int kMaxListCount = 127;  // lists filed with a one-byte count
// Counts of marks and pairs are read back as a signed short. Unlike the byte lists, too many
// entries make the save fail and are not cut off.
const int kMaxShortCount = 32767;

// A type-indexed section: a short count; entries beyond the 54 types are read
// and dropped so the rest of the record stays aligned.
template <class ReadEntry>
int OpenTypeSection(IGeomFiler* pFiler, ReadEntry readEntry)
{
    // The section says how many types it holds. With fewer than kTypeCount, the remaining types
    // keep their values; a zero or negative count reads nothing and still succeeds.
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // The callback gets -1 for an entry that has no type and must still read all its bytes. With a
    // count of 56, entries 0 to 53 are stored while 54 and 55 are read and thrown away.
    for (int i = 0; i < nCount; ++i)
        if (!readEntry(i < CGeomSetting::kTypeCount ? i : -1)) return 0;
    return 1;
}

int SkipChars(IGeomFiler* pFiler, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        char c = 0;
        if (!pFiler->get(&c)) return 0;
    }
    return 1;
}

// The file order is length, vertical, width, connector, and SaveHold must use the same. A failed
// read stops the chain, leaving the members before it already changed.
int OpenHold(IGeomFiler* pFiler, tagHOLDSETTING& hold)
{
    return GeomGetLowByte(pFiler, hold.nLength) && GeomGetLowByte(pFiler, hold.nVertical) &&
           GeomGetLowByte(pFiler, hold.nWidth) && GeomGetLowByte(pFiler, hold.nConnector);
}

int SaveHold(IGeomFiler* pFiler, const tagHOLDSETTING& hold)
{
    return GeomSetByte(pFiler, hold.nLength) && GeomSetByte(pFiler, hold.nVertical) &&
           GeomSetByte(pFiler, hold.nWidth) && GeomSetByte(pFiler, hold.nConnector);
}

// A coordinate is filed as its low 16 bits and read back zero-extended.
int OpenCoordinate(IGeomFiler* pFiler, LONG& nValue)
{
    // Starts at zero because only the low 16 bits are filled in. A coordinate of -5 is filed as
    // 65531 and comes back as 65531.
    int n = 0;
    if (!GeomGetLowShort(pFiler, n)) return 0;
    nValue = n;
    return 1;
}

// Plain items: each field is handed to the visitor as what it is filed as (an int filed as one
// byte comes wrapped in ByteInt), so a field and its filing cannot disagree. S is CGeomSetting
// when reading and const CGeomSetting when writing; other items answer kSpecialItem.
template <class S, class Visit>
int VisitField(S& s, int nItem, Visit&& visit)
{
    // One switch serves both directions, so a new plain field needs a case here plus a place in a
    // layout list, and nothing in OpenItem or SaveItem. A visitor may answer anything but
    // kSpecialItem, which would send the item on to the special code.
    switch (nItem) {
        case kObjByte1:
            return visit(s.m_cObjByte1);
        case kObjByte2:
            return visit(s.m_cObjByte2);
        case kCmpSpecInstr:
            return visit(AsByte(s.m_bCompareSpecInstructions));
        case kCmpSpec:
            return visit(AsByte(s.m_bCompareSpecification));
        case kCmpZone:
            return visit(AsByte(s.m_bCompareZone));
        case kCmpSysNumber:
            return visit(AsByte(s.m_bCompareSysNumber));
        case kObjValue5:
            return visit(AsByte(s.m_nObjValue5));
        case kObjValue6:
            return visit(AsByte(s.m_nObjValue6));

        case kG2Byte1:
            return visit(s.m_cGroup2Byte1);
        case kG2Byte2:
            return visit(s.m_cGroup2Byte2);
        case kG2Number1:
        case kG2Number2:
        case kG2Number3:
            // The item's distance from the first of its run is the array index: kG2Number3 gives
            // 2.
            return visit(s.m_aGroup2Number[nItem - kG2Number1]);

        case kRotValue:
            return visit(AsByte(s.m_nRotationValue));
        case kRotSnap:
            return visit(AsByte(s.m_nRotationSnap));

        case kD1:
            return visit(AsByte(s.m_nDuctValue1));
        case kD2:
            return visit(AsByte(s.m_nDuctValue2));
        case kD3:
            return visit(AsByte(s.m_nDuctValue3));
        case kD4:
            return visit(AsByte(s.m_nDuctValue4));
        case kD5:
            return visit(s.m_guidDuctValue5);
        case kD6:
            return visit(AsByte(s.m_nDuctValue6));
        case kD7:
            return visit(AsByte(s.m_nDuctValue7));
        case kD8:
            return visit(s.m_fPlanSideAngleTol);
        case kD9:
            return visit(AsByte(s.m_nDuctValue9));
        case kD10:
            return visit(AsByte(s.m_nDuctValue10));
        case kD11:
            return visit(AsByte(s.m_nDoubleWallCompare));
        case kD12:
            return visit(AsByte(s.m_nDuctValue12));
        case kD13:
            return visit(AsByte(s.m_bKeepRotatedNames));
        case kD14:
            return visit(AsByte(s.m_nDuctValue14));
        case kD15a:
        case kD15b:
        case kD15c:
        case kD15d:
        case kD15e:
        case kD15f:
        case kD15g:
        case kD15h:
        case kD15i:
            return visit(AsByte(s.m_aDuctValue15[nItem - kD15a]));
        case kD18:
            return visit(AsByte(s.m_nDuctValue18));
        case kD19:
            return visit(AsByte(s.m_nDuctValue19));
        case kD20:
            return visit(AsByte(s.m_nDuctValue20));
        case kD21a:
        case kD21b:
        case kD21c:
            return visit(s.m_fMinLeftOver[nItem - kD21a]);
        case kD22:
            return visit(AsByte(s.m_nDuctValue22));
        case kD23:
            return visit(AsByte(s.m_nDuctValue23));
        case kD24:
            return visit(AsByte(s.m_nDuctValue24));
        case kD25:
            return visit(AsByte(s.m_nDuctValue25));
        case kD26:
            return visit(s.m_fDuctValue26);
        case kD27:
            return visit(s.m_fDuctValue27);
        case kD28:
            return visit(AsByte(s.m_nDuctValue28));
        case kD31:
            return visit(s.m_bFreeConnMark);
        case kD32:
            return visit(s.m_fFreeConnMarkSize);
        case kD33:
            // Passed without AsByte, so it is filed at its full width. Adding or removing the
            // wrapper here or elsewhere changes the number of bytes filed and needs a new block
            // version.
            return visit(s.m_nFreeConnMarkColor);
        case kD35:
            return visit(AsByte(s.m_nDuctValue35));

        case kP1:
            return visit(AsByte(s.m_nPipeValue1));
        case kP2:
            return visit(AsByte(s.m_nPipeValue2));
        case kPTol:
            return visit(s.m_fPipeAngleTol);
        case kPElev:
            return visit(AsByte(s.m_bPipeElevSecondDiameter));
        case kP8a:
        case kP8b:
        case kP8c:
        case kP8d:
        case kP8e:
        case kP8f:
        case kP8g:
        case kP8h:
            return visit(AsByte(s.m_aPipeValue[nItem - kP8a]));

        case kG7a:
        case kG7b:
            return visit(s.m_aGroup7[nItem - kG7a]);
        case kG8a:
        case kG8b:
            return visit(s.m_aGroup8[nItem - kG8a]);
        case kG9a:
        case kG9b:
            return visit(AsByte(s.m_aGroup9[nItem - kG9a]));
        case kG10Int:
            return visit(AsByte(s.m_nGroup10));
        case kG10Str:
            return visit(s.m_strGroup10);
        case kG11Str:
            return visit(s.m_strGroup11);
        case kG12Value1:
        case kG12Value2:
            return visit(AsByte(s.m_aGroup12Value[nItem - kG12Value1]));
        case kG12Byte1:
        case kG12Byte2:
            return visit(s.m_aGroup12Byte[nItem - kG12Byte1]);
        case kG13a:
        case kG13b:
        case kG13c:
        case kG13d:
            return visit(AsByte(s.m_aGroup13[nItem - kG13a]));
        case kG14a:
        case kG14b:
        case kG14c:
        case kG14d:
            return visit(AsByte(s.m_aGroup14[nItem - kG14a]));
        case kG14Number1:
        case kG14Number2:
            return visit(s.m_aGroup14Number[nItem - kG14Number1]);
        case kG15a:
        case kG15b:
        case kG15c:
        case kG15d:
        case kG15e:
            return visit(AsByte(s.m_aGroup15[nItem - kG15a]));
        case kG16a:
        case kG16b:
        case kG16c:
        case kG16d:
        case kG16e:
        case kG16f:
        case kG16g:
            // Unlike the int arrays of the groups before it, this one is filed as whole ints.
            return visit(s.m_aGroup16[nItem - kG16a]);
        default:
            return kSpecialItem;
    }
}

// Reads a plain item's field.
struct FieldReader
{
    IGeomFiler* pFiler;
    // The overload is chosen by the field's type, so the type of a field decides how it is read.
    // Changing a member from int to double, for example, silently changes the file format.
    int operator()(ByteInt<int> f) const { return GeomGetLowByte(pFiler, f.n); }
    int operator()(unsigned char& c) const
    {
        // Read into a local first, so the field keeps its value if the read fails.
        char v = 0;
        if (!pFiler->get(&v)) return 0;
        c = static_cast<unsigned char>(v);
        return 1;
    }
    int operator()(int& n) const { return pFiler->get(&n); }
    int operator()(double& f) const { return pFiler->get(&f); }
    int operator()(_GUID& g) const { return pFiler->get(&g); }
    int operator()(CString& str) const { return pFiler->get(&str); }
};

// Writes a plain item's field.
struct FieldWriter
{
    IGeomFiler* pFiler;
    // The overloads mirror those of FieldReader one for one. Each pair has to use the same width,
    // or a saved record could not be read back.
    int operator()(ByteInt<const int> f) const { return GeomSetByte(pFiler, f.n); }
    int operator()(const unsigned char& c) const { return GeomSetByte(pFiler, c); }
    int operator()(const int& n) const { return pFiler->set(n); }
    int operator()(const double& f) const { return pFiler->set(f); }
    int operator()(const _GUID& g) const { return pFiler->set(g); }
    int operator()(const CString& str) const { return pFiler->set(str); }
};

}  // namespace

// Tries the plain fields first; only kSpecialItem leads on to OpenSpecial. An ordinary 0 is a
// failed read and is returned as such, so a failed item is not tried a second time.
int CGeomSetting::OpenItem(IGeomFiler* pFiler, int nItem)
{
    const int nResult = VisitField(*this, nItem, FieldReader{pFiler});
    return nResult != kSpecialItem ? nResult : OpenSpecial(pFiler, nItem);
}

int CGeomSetting::SaveItem(IGeomFiler* pFiler, int nItem) const
{
    const int nResult = VisitField(*this, nItem, FieldWriter{pFiler});
    return nResult != kSpecialItem ? nResult : SaveSpecial(pFiler, nItem);
}

// Reads the items that need counts, lists or translation. An item unknown to both this switch and
// VisitField ends in the default branch and fails the load.
int CGeomSetting::OpenSpecial(IGeomFiler* pFiler, int nItem)
{
    switch (nItem) {
        case kTypeBytes:
            return OpenTypeSection(pFiler, [&](int nType) {
                char c = 0;
                if (!pFiler->get(&c)) return 0;
                if (nType >= 0) m_aTypeByte[nType] = static_cast<unsigned char>(c);
                return 1;
            });
        case kHold:
        case kSnap: {
            tagHOLDSETTING* aHold = nItem == kHold ? m_aHold : m_aSnap;
            return OpenTypeSection(pFiler, [&](int nType) {
                // Surplus entries are read into this local, which keeps the stream in step without
                // writing past the array.
                tagHOLDSETTING dropped = kDefaultHold;
                return OpenHold(pFiler, nType >= 0 ? aHold[nType] : dropped);
            });
        }
        case kTypeLists:
            return OpenTypeSection(pFiler, [&](int nType) {
                AcMemArray<unsigned char> aDropped;
                AcMemArray<unsigned char>& aList = nType >= 0 ? m_aTypeList[nType] : aDropped;
                // The filed list replaces the old one. Without this the bytes would be added
                // behind the 1 that the constructor puts into some lists.
                aList.setLogicalLength(0);
                char cCount = 0;
                if (!pFiler->get(&cCount)) return 0;
                // Cast explicitly because the signedness of plain char depends on the compiler. A
                // negative count gives an empty list.
                const int nCount = static_cast<signed char>(cCount);
                for (int i = 0; i < nCount; ++i) {
                    char c = 0;
                    if (!pFiler->get(&c)) return 0;
                    aList.append(static_cast<unsigned char>(c));
                }
                return 1;
            });
        case kRects: {
            short nCount = 0;
            if (!pFiler->get(&nCount)) return 0;
            // Rectangles beyond the seven are read and dropped.
            for (int i = 0; i < nCount; ++i) {
                RECT dropped = {0, 0, 0, 0};
                RECT& rect = i < kRectCount ? m_aRect[i] : dropped;
                if (!OpenCoordinate(pFiler, rect.left) || !OpenCoordinate(pFiler, rect.top) ||
                    !OpenCoordinate(pFiler, rect.right) || !OpenCoordinate(pFiler, rect.bottom))
                    return 0;
            }
            return 1;
        }
        case kStockSingle:
            for (int i = 0; i < kStockCount; ++i) {
                // Each list is about to hold exactly one length, so 0 is the only index that fits.
                m_nStockDefault[i] = 0;
                double fLength = 0.0;
                if (!pFiler->get(&fLength)) return 0;
                m_aStockLength[i].setLogicalLength(0);
                m_aStockLength[i].append(fLength);
            }
            return 1;
        case kStockFull:
            for (int i = 0; i < kStockCount; ++i) {
                char nCount = 0;
                // The default index comes before the count, so it cannot be checked against the
                // list yet; DefaultStockLength does that when it is used.
                if (!GeomGetLowByte(pFiler, m_nStockDefault[i]) || !pFiler->get(&nCount)) return 0;
                AcMemArray<double>& aList = m_aStockLength[i];
                aList.setLogicalLength(0);
                // This count is read as unsigned, so up to 255 lengths are accepted, although
                // saving writes at most 127.
                for (int k = 0; k < static_cast<unsigned char>(nCount); ++k) {
                    double fLength = 0.0;
                    if (!pFiler->get(&fLength)) return 0;
                    aList.append(fLength);
                }
                if (!pFiler->get(&m_fMinLeftOver[i])) return 0;
            }
            return 1;
        case kCharC: {
            char c = 0;
            if (!pFiler->get(&c)) return 0;
            // The old character is translated, not copied: 0 becomes 2 and anything else becomes
            // 1.
            m_nDuctValue19 = c == 0 ? 2 : 1;
            return 1;
        }
        case kCharD: {
            char d = 0;
            if (!pFiler->get(&d)) return 0;
            m_nDuctValue18 = d != 0 ? 1 : 0;
            return 1;
        }
        case kSkipChar:
            return SkipChars(pFiler, 1);
        case kMarks: {
            short nCount = 0;
            // The default mark is filed ahead of the count and is read into the existing object,
            // so its address stays the same. The named marks were already cleared by OpenBlock.
            if (!m_pConnMarkDefault->Open(pFiler) || !pFiler->get(&nCount)) return 0;
            for (int i = 0; i < nCount; ++i) {
                CGeomUpDnInfo* pMark = new CGeomUpDnInfo;
                // Appended before it is read, so that the list owns the mark and ClearConnMarks
                // frees it even when the read fails.
                m_aConnMark.append(pMark);
                if (!pMark->Open(pFiler)) return 0;
            }
            return 1;
        }
        case kDuctLayers:
        case kPipeLayers: {
            short nCount = 0;
            if (!pFiler->get(&nCount)) return 0;
            return CGeomLayerParam::OpenArray(pFiler, nItem == kDuctLayers ? m_aDuctLayer : m_aPipeLayer,
                                              nCount);
        }
        case kPairs: {
            short nCount = 0;
            if (!pFiler->get(&nCount)) return 0;
            for (int i = 0; i < nCount; ++i) {
                AcTwoObject<double> pair;
                if (!pFiler->get(&pair.first) || !pFiler->get(&pair.second)) return 0;
                // Only appends; OpenBlock has emptied the list before this item is reached.
                m_aPair.append(pair);
            }
            m_nPairIndex = 0;
            // Zeroed first, because the read fills only the low 16 bits and would leave older high
            // bits in place.
            if (!GeomGetLowShort(pFiler, m_nPairIndex)) return 0;
            // An index past the end is moved to the last pair: 5 with three pairs becomes 2. With
            // no pairs at all it becomes -1.
            m_nPairIndex = std::min(m_nPairIndex, m_aPair.length() - 1);
            return 1;
        }
        default:
            return 0;
    }
}

// Must write each item exactly as OpenSpecial reads it, with the same counts, order and widths.
// Only items found in the newest layouts have a case here.
int CGeomSetting::SaveSpecial(IGeomFiler* pFiler, int nItem) const
{
    switch (nItem) {
        case kTypeBytes:
            // All types are written, whether or not they differ from the defaults, so a reader
            // gets a complete section.
            if (!GeomSetShort(pFiler, kTypeCount)) return 0;
            for (int i = 0; i < kTypeCount; ++i)
                if (!GeomSetByte(pFiler, m_aTypeByte[i])) return 0;
            return 1;
        case kHold:
        case kSnap: {
            const tagHOLDSETTING* aHold = nItem == kHold ? m_aHold : m_aSnap;
            if (!GeomSetShort(pFiler, kTypeCount)) return 0;
            for (int i = 0; i < kTypeCount; ++i)
                if (!SaveHold(pFiler, aHold[i])) return 0;
            return 1;
        }
        case kTypeLists:
            if (!GeomSetShort(pFiler, kTypeCount)) return 0;
            for (int i = 0; i < kTypeCount; ++i) {
                // The count is limited before it is written, and the loop uses the same limited
                // number, so count and contents agree: a list of 130 entries is filed as 127
                // followed by 127 bytes.
                const int nCount = std::min(m_aTypeList[i].length(), kMaxListCount);
                if (!GeomSetByte(pFiler, nCount)) return 0;
                for (int k = 0; k < nCount; ++k)
                    if (!GeomSetByte(pFiler, m_aTypeList[i][k])) return 0;
            }
            return 1;
        case kRects:
            if (!GeomSetShort(pFiler, kRectCount)) return 0;
            for (const RECT& rect : m_aRect)
                if (!GeomSetShort(pFiler, rect.left) || !GeomSetShort(pFiler, rect.top) ||
                    !GeomSetShort(pFiler, rect.right) || !GeomSetShort(pFiler, rect.bottom))
                    return 0;
            return 1;
        case kStockFull:
            for (int i = 0; i < kStockCount; ++i) {
                const int nCount = std::min(m_aStockLength[i].length(), kMaxListCount);
                // The order here is default index, count, lengths, left over, repeated for each
                // list; the lists are interleaved and not filed one kind of value at a time.
                if (!GeomSetByte(pFiler, m_nStockDefault[i]) || !GeomSetByte(pFiler, nCount)) return 0;
                for (int k = 0; k < nCount; ++k)
                    if (!pFiler->set(m_aStockLength[i][k])) return 0;
                if (!pFiler->set(m_fMinLeftOver[i])) return 0;
            }
            return 1;
        case kMarks: {
            const int nCount = m_aConnMark.length();
            // Tested before the default mark is written, so this item adds nothing to the output
            // when there are too many marks.
            if (nCount > kMaxShortCount) return 0;
            if (!m_pConnMarkDefault->Save(pFiler) || !GeomSetShort(pFiler, nCount)) return 0;
            for (int i = 0; i < nCount; ++i)
                if (!m_aConnMark[i]->Save(pFiler)) return 0;
            return 1;
        }
        case kDuctLayers:
            return CGeomLayerParam::SaveArray(pFiler, m_aDuctLayer);
        case kPipeLayers:
            return CGeomLayerParam::SaveArray(pFiler, m_aPipeLayer);
        case kPairs: {
            const int nCount = m_aPair.length();
            if (nCount > kMaxShortCount) return 0;
            if (!GeomSetShort(pFiler, nCount)) return 0;
            for (int i = 0; i < nCount; ++i)
                if (!pFiler->set(m_aPair[i].first) || !pFiler->set(m_aPair[i].second)) return 0;
            // The index follows the pairs, so that on loading it can be limited by the list just
            // read.
            return GeomSetShort(pFiler, m_nPairIndex);
        }
        default:
            return 0;  // items only old versions hold are never written
    }
}

// Reads one block: a version byte, then the items of that version in order. It returns 0 for an
// unknown group or version and for the first item that fails, without putting back what was
// already read or reset.
int CGeomSetting::OpenBlock(IGeomFiler* pFiler, int nGroup)
{
    // The two old lists are numbered beyond kGroupCount and have no entry in kBlocks, so they must
    // be dealt with before the range check.
    if (nGroup == kOldDuctList) return OpenOldLayer(pFiler, m_aDuctLayer);
    if (nGroup == kOldPipeList) return OpenOldLayer(pFiler, m_aPipeLayer);
    if (nGroup < 1 || nGroup > kGroupCount) return 0;

    // kPairs only appends, so the pairs from the constructor or an earlier load have to go first.
    if (nGroup == 6) m_aPair.setLogicalLength(0);  // even before the version byte
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // Fields each block resets once its version byte is read.
    switch (nGroup) {
        case 1:
            std::fill(m_aRect, m_aRect + kRectCount, RECT{0, 0, 0, 0});
            break;
        case 2:
            m_cGroup2Byte1 = m_cGroup2Byte2 = 0;
            break;
        case 4:
            ClearConnMarks();
            break;
        case 9:
            m_aGroup9[0] = m_aGroup9[1] = 0;
            break;
        case 10:
            m_nGroup10 = 1;
            break;
        case 12:
            m_aGroup12Value[0] = m_aGroup12Value[1] = 0;
            break;
        default:
            break;
    }

    const BlockDef& block = kBlocks[nGroup];
    // Checked after the resets, so even a refused version leaves those fields reset.
    if (nVersion < 0 || nVersion >= block.nVersions) return 0;
    const Layout& layout = block.pVersions[static_cast<int>(nVersion)];
    // A version number inside the table can still be a gap, such as 6 to 8 of block 1.
    if (!layout.pItems) return 0;
    for (int i = 0; i < layout.nItems; ++i)
        if (!OpenItem(pFiler, layout.pItems[i])) return 0;
    return 1;
}

// nGroup is used as an index without a check; Save passes only 1 to kGroupCount.
int CGeomSetting::SaveBlock(IGeomFiler* pFiler, int nGroup) const
{
    const BlockDef& block = kBlocks[nGroup];
    // The version written is the position of the last layout, so adding a layout to a table is
    // enough to make saving use it: block 1 writes 9 and block 4 writes 17.
    const int nVersion = block.nVersions - 1;
    const Layout& layout = block.pVersions[nVersion];
    if (!GeomSetByte(pFiler, nVersion)) return 0;
    for (int i = 0; i < layout.nItems; ++i)
        if (!SaveItem(pFiler, layout.pItems[i])) return 0;
    return 1;
}

// Stops at the first failure and returns 0. What was written up to then stays with the filer, so
// the caller has to discard an incomplete record.
int CGeomSetting::Save(IGeomFiler* pFiler) const
{
    if (!GeomSetByte(pFiler, kRecordVersion)) return 0;
    for (int nGroup = 1; nGroup <= kGroupCount; ++nGroup)
        if (!SaveBlock(pFiler, nGroup)) return 0;
    return 1;
}

// Reads the record version and then its blocks in the listed order. Nothing is restored on
// failure; a caller that needs the old settings must keep a copy, bearing in mind that copying
// changes three of the hold and snap values.
int CGeomSetting::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    if (nVersion < 0 || nVersion > kRecordVersion) return 0;
    const Layout& layout = kRecordVersions[static_cast<int>(nVersion)];
    for (int i = 0; i < layout.nItems; ++i)
        if (!OpenBlock(pFiler, layout.pItems[i])) return 0;
    return 1;
}

// Reads a layer list in the form used by record versions 0 to 2. There it comes after the numbered
// blocks, so it replaces any layers that block 4 or 5 has loaded.
int CGeomSetting::OpenOldLayer(IGeomFiler* pFiler, AcObjArray<CGeomLayerParam>& aLayer)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // Emptied before the version is checked, so an unsupported version returns 0 with an empty
    // list.
    aLayer.setLogicalLength(0);
    if (nVersion < 0 || nVersion > 2) return 0;
    // Versions 1 and 2 have one more character ahead of the count; version 0 goes straight to it.
    if (nVersion >= 1 && !SkipChars(pFiler, 1)) return 0;
    // The count is a whole int here, while the newer layer items file it as a short.
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // Versions 0 and 1 hold records in an older form and need OpenOldRecord; version 2 passes null
    // for the reader, as its records are not in that form.
    return CGeomLayerParam::OpenArray(pFiler, aLayer, nCount,
                                      nVersion == 2 ? nullptr : &CGeomLayerParam::OpenOldRecord);
}
