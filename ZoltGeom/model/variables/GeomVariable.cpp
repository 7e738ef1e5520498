/*
 * Stores one named value as an integer, double, text or size, converts it between those kinds,
 * files it, and translates names and values for turned fittings. The value sits in a union that
 * m_nType and m_bValue describe, so setters pass through changeType, which releases a held text
 * before another kind takes over the bytes. Getters read whatever kind is held and convert it, and
 * setType, setValue and Save are built on them. Open clears the variable, then reads the fields in
 * the order Save writes them. The rotation functions touch no variable: they look up constant
 * tables, either from stored to displayed or back.
 */
#include "GeomVariable.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <wchar.h>

#include <utility>

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomSetting.h"

namespace {

// Texts of variables are parsed the same way whatever locale the process runs in.
locale_t CLocale()
{
    // Built once on the first call and shared by both parsers afterwards. Under a locale with a
    // decimal comma, "1.5" would stop at the point and read as 1.
    static locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}

// Truncates toward zero; values beyond the int range stop at its ends, NaN reads as 0.
int ClampToInt(double f)
{
    if (std::isnan(f)) return 0;
    // The ends are tested before the cast because converting a double outside the int range is
    // undefined in C++. Within the range the fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
    if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(f);
}

// A base-10 integer: leading white space and a sign allowed, stops at the first other
// character, 0 when there is none. `long` is wider than int here, so clamp explicitly.
int ParseInteger(const wchar_t* sz)
{
    // A number too long even for long comes back as the nearest end of long, so the tests below
    // still bring it to the matching end of int. "12.9" gives 12, since the point ends the number.
    const long n = wcstol_l(sz, nullptr, 10, CLocale());
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

// The longest prefix that reads as a floating number; 0 when there is none.
double ParseDouble(const wchar_t* sz)
{
    return wcstod_l(sz, nullptr, CLocale());
}

bool SameNoCase(const wchar_t* a, const wchar_t* b)
{
    return CString(a).CompareNoCase(b) == 0;
}

// Returns a new array that the caller must release with delete[]. Null and empty text both give
// null, so whoever reads the copy has to accept null as "no name".
wchar_t* CopyText(const wchar_t* sz)
{
    if (!sz || !*sz) return nullptr;
    const size_t n = wcslen(sz) + 1;
    wchar_t* p = new wchar_t[n];
    wmemcpy(p, sz, n);
    return p;
}

// A row of a rotation name table: the stored name, the name it is shown under, and the
// factor a numeric value takes when it moves from the first to the second.
struct RotationRow
{
    const wchar_t* szSource;
    const wchar_t* szDisplay;
    int nSign;
};

// The "Far" and "Near" tables differ only in the rows of the offsets, which sit between
// the width/depth rows and the stiffener rows.
const RotationRow g_aRotationWidthDepth[] = {
    {L"WidthIn", L"DepthIn", 1},
    {L"DepthIn", L"WidthIn", 1},
    {L"WidthOut", L"DepthOut", 1},
    {L"DepthOut", L"WidthOut", 1},
    {L"WidthOutL", L"DepthOutL", 1},
    {L"DepthOutL", L"WidthOutL", 1},
    {L"WidthOutR", L"DepthOutR", 1},
    {L"DepthOutR", L"WidthOutR", 1},
    {L"ShellWidthIn", L"ShellDepthIn", 1},
    {L"ShellDepthIn", L"ShellWidthIn", 1},
    {L"ShellWidthOut", L"ShellDepthOut", 1},
    {L"ShellDepthOut", L"ShellWidthOut", 1},
    {L"ShellWidthOutL", L"ShellDepthOutL", 1},
    {L"ShellDepthOutL", L"ShellWidthOutL", 1},
    {L"ShellWidthOutR", L"ShellDepthOutR", 1},
    {L"ShellDepthOutR", L"ShellWidthOutR", 1},
};

// Following the offsets through four turns comes back to the start with the sign restored:
// TopChange becomes OffsetR (1), then BottomChange (-1), OffsetL (1) and TopChange (-1), a product
// of 1. Changing one row breaks that cycle.
const RotationRow g_aRotationOffsetsFar[] = {
    {L"CenterChange", L"OffsetC", 1},  {L"TopChange", L"OffsetR", 1},     {L"BottomChange", L"OffsetL", 1},
    {L"OffsetC", L"CenterChange", -1}, {L"OffsetR", L"BottomChange", -1}, {L"OffsetL", L"TopChange", -1},
};

// These rows undo the "Far" ones, sign included: "Far" shows TopChange as OffsetR with 1, and here
// OffsetR shows as TopChange with 1. The two tables have to be edited together.
const RotationRow g_aRotationOffsetsNear[] = {
    {L"CenterChange", L"OffsetC", -1}, {L"TopChange", L"OffsetL", -1}, {L"BottomChange", L"OffsetR", -1},
    {L"OffsetC", L"CenterChange", 1},  {L"OffsetR", L"TopChange", 1},  {L"OffsetL", L"BottomChange", 1},
};

const RotationRow g_aRotationStiffeners[] = {
    {L"TieRodWidth", L"TieRodDepth", 1},
    {L"TieRodDepth", L"TieRodWidth", 1},
    {L"StifExtWidth", L"StifExtDepth", 1},
    {L"StifExtDepth", L"StifExtWidth", 1},
};

// Each pair is listed both ways with the same sign, so the display and source lookups agree for
// this side. Names that are not listed, such as WidthIn, keep their name and a factor of 1.
const RotationRow g_aRotationBottom[] = {
    {L"AngleR", L"AngleL", 1},
    {L"AngleL", L"AngleR", 1},
    {L"RadiusR", L"RadiusL", 1},
    {L"RadiusL", L"RadiusR", 1},
    {L"WidthOutL", L"WidthOutR", 1},
    {L"WidthOutR", L"WidthOutL", 1},
    {L"DepthOutR", L"DepthOutL", 1},
    {L"DepthOutL", L"DepthOutR", 1},
    {L"CenterChange", L"CenterChange", -1},
    {L"TopChange", L"BottomChange", -1},
    {L"BottomChange", L"TopChange", -1},
    {L"CenterChangeR", L"CenterChangeL", -1},
    {L"TopChangeR", L"BottomChangeL", -1},
    {L"BottomChangeR", L"TopChangeL", -1},
    {L"CenterChangeL", L"CenterChangeR", -1},
    {L"TopChangeL", L"BottomChangeR", -1},
    {L"BottomChangeL", L"TopChangeR", -1},
    {L"OffsetC", L"OffsetC", -1},
    {L"OffsetR", L"OffsetL", -1},
    {L"OffsetL", L"OffsetR", -1},
};

// Each row is a cycle of four values a variable steps through as the fitting turns by a
// quarter.
struct RotationValueRow
{
    const wchar_t* szVarName;
    const wchar_t* aValues[4];
};

// A variable name may own several cycles, as EXPLODENAME does here, so a lookup has to go on to
// later rows when the value is not in the first one. The order within a cycle is what the shifts
// in RemapValue count on.
const RotationValueRow g_aRotationValues[] = {
    {L"EXPLODENAME", {L"2U-Right", L"2U-Bottom", L"2U-Left", L"2U-Top"}},
    {L"EXPLODENAMELIN", {L"2U-Right", L"2U-Bottom", L"2U-Left", L"2U-Top"}},
    {L"EXPLODENAMEINS", {L"2U-Right", L"2U-Bottom", L"2U-Left", L"2U-Top"}},
    {L"EXPLODENAME", {L"3-br", L"3-bl", L"3-tl", L"3-tr"}},
    {L"EXPLODENAMELIN", {L"3-br", L"3-bl", L"3-tl", L"3-tr"}},
    {L"EXPLODENAMEINS", {L"3-br", L"3-bl", L"3-tl", L"3-tr"}},
};

// A table is scanned part by part, in order; the first matching row wins.
struct RotationPart
{
    const RotationRow* pRows;
    size_t nRows;
};

// Taking the array by reference lets the compiler supply the row count, so a table can grow
// without a count to maintain.
template <size_t N>
RotationPart Part(const RotationRow (&rows)[N])
{
    return RotationPart{rows, N};
}

// Looks a name up in the tables of one side, by stored name or, with bToSource, by displayed name.
// A missing side or name, an unknown side and an unlisted name all give the name back with a
// factor of 1.
tagINTTOSTRING RemapName(ULONG nKind, const wchar_t* szSide, const wchar_t* szName, bool bToSource)
{
    tagINTTOSTRING result(1, szName);
    if (!szSide || !*szSide || !szName || !*szName) return result;

    // Items the user asked to keep their names after turning.
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    if (pSetting && pSetting->m_bKeepRotatedNames && (nKind & 0x1) && (nKind & (0x400 | 0x2000)))
        return result;

    // Zeroed parts have no rows, so the scan passes over the slots that a side leaves unused.
    RotationPart parts[3] = {};
    if (SameNoCase(szSide, L"Near")) {
        parts[0] = Part(g_aRotationWidthDepth);
        parts[1] = Part(g_aRotationOffsetsNear);
        parts[2] = Part(g_aRotationStiffeners);
    } else if (SameNoCase(szSide, L"Bottom")) {
        parts[0] = Part(g_aRotationBottom);
    } else if (SameNoCase(szSide, L"Far")) {
        parts[0] = Part(g_aRotationWidthDepth);
        parts[1] = Part(g_aRotationOffsetsFar);
        parts[2] = Part(g_aRotationStiffeners);
    } else {
        return result;
    }

    // The factor serves both directions because 1 and -1 are their own inverses. The direction
    // still matters for the name: on "Far", OffsetR displays as BottomChange with -1, while its
    // source is TopChange with 1.
    for (const RotationPart& part : parts) {
        for (size_t i = 0; i < part.nRows; ++i) {
            const RotationRow& row = part.pRows[i];
            if (SameNoCase(szName, bToSource ? row.szDisplay : row.szSource))
                return tagINTTOSTRING(row.nSign, bToSource ? row.szSource : row.szDisplay);
        }
    }
    return result;
}

// Moves a value along its cycle by the quarter turns of the side. Unlike RemapName it consults
// neither the setting nor kind bits, and it returns the value unchanged when the side, variable or
// value is not listed.
CString RemapValue(const wchar_t* szVarName, const wchar_t* szSide, const wchar_t* szValue, bool bToSource)
{
    const CString strValue(szValue);
    if (!szSide) return strValue;

    // The shift back is 4 minus the shift forward, which keeps the index positive under %. On
    // "Far", "3-br" at 0 displays as "3-bl" at 1, and back (1 + 3) % 4 is 0 again. "Bottom" is
    // half a cycle, so 2 serves both ways.
    int nShift;
    if (SameNoCase(szSide, L"Near"))
        nShift = bToSource ? 1 : 3;
    else if (SameNoCase(szSide, L"Bottom"))
        nShift = 2;
    else if (SameNoCase(szSide, L"Far"))
        nShift = bToSource ? 3 : 1;
    else
        return strValue;

    for (const RotationValueRow& row : g_aRotationValues) {
        if (!SameNoCase(szVarName, row.szVarName)) continue;
        for (int j = 0; j < 4; ++j) {
            if (strValue.CompareNoCase(row.aValues[j]) == 0) return CString(row.aValues[(j + nShift) % 4]);
        }
    }
    return strValue;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tagINTTOSTRING

tagINTTOSTRING::tagINTTOSTRING() : nSign(1), szName(nullptr) {}

tagINTTOSTRING::tagINTTOSTRING(int sign, const wchar_t* name) : nSign(sign), szName(CopyText(name)) {}

tagINTTOSTRING::tagINTTOSTRING(const tagINTTOSTRING& other)
    : nSign(other.nSign), szName(CopyText(other.szName))
{}

tagINTTOSTRING& tagINTTOSTRING::operator=(const tagINTTOSTRING& other)
{
    // The copy is made before the old name is released, so assigning an object to itself works and
    // a failed allocation leaves the old name intact.
    wchar_t* pCopy = CopyText(other.szName);
    delete[] szName;
    szName = pCopy;
    nSign = other.nSign;
    return *this;
}

tagINTTOSTRING::~tagINTTOSTRING()
{
    delete[] szName;
}

// ---------------------------------------------------------------------------------------------
// CGeomVariable: construction

CGeomVariable::CGeomVariable(const wchar_t* szName)
    : m_strName(szName ? szName : L""), m_nLock(0), m_nType(kMathNone), m_szValue(nullptr), m_bValue(false)
{}

// The name constructor runs first and leaves no kind and no value. The setter depends on that,
// because changeType and freeValue read both members before they write.
CGeomVariable::CGeomVariable(const wchar_t* szName, const wchar_t* szText) : CGeomVariable(szName)
{
    setString(szText);
}

CGeomVariable::CGeomVariable(const wchar_t* szName, int nValue) : CGeomVariable(szName)
{
    setInteger(nValue);
}

CGeomVariable::CGeomVariable(const wchar_t* szName, double fValue) : CGeomVariable(szName)
{
    setDouble(fValue);
}

CGeomVariable::CGeomVariable(const wchar_t* szName, const tagSIZEVAR& size) : CGeomVariable(szName)
{
    setSize(size);
}

// Starting from an empty variable gives the assignment initialised members to inspect and release.
CGeomVariable::CGeomVariable(const CGeomVariable& other) : CGeomVariable()
{
    *this = other;
}

CGeomVariable& CGeomVariable::operator=(const CGeomVariable& other)
{
    if (this == &other) return *this;
    m_strName = other.m_strName;
    m_nLock = other.m_nLock;
    // The kind is taken over even when the source holds no value, so a typed but empty variable
    // copies as one. Between two texts nothing is freed here, which lets setString reuse the
    // storage.
    changeType(other.m_nType);
    if (!other.m_bValue) {
        freeValue();
        return *this;
    }
    switch (other.m_nType) {
        case kMathInteger:
            setInteger(other.m_nValue);
            break;
        case kMathDouble:
            setDouble(other.m_fValue);
            break;
        case kMathString:
            setString(other.m_szValue);
            break;
        case kMathSize:
            setSize(other.m_size);
            break;
        default:
            freeValue();
            break;
    }
    return *this;
}

CGeomVariable::CGeomVariable(CGeomVariable&& other) noexcept : CGeomVariable()
{
    *this = std::move(other);
}

CGeomVariable& CGeomVariable::operator=(CGeomVariable&& other) noexcept
{
    if (this == &other) return *this;
    std::swap(m_strName, other.m_strName);
    std::swap(m_nLock, other.m_nLock);
    std::swap(m_nType, other.m_nType);
    std::swap(m_bValue, other.m_bValue);
    // The value's bytes, whatever member holds them: the size is the widest.
    static_assert(sizeof m_size >= sizeof m_fValue && sizeof m_size >= sizeof m_szValue &&
                      sizeof m_size >= sizeof m_nValue,
                  "the size must be the widest value");
    // Swapping raw bytes hands a text's pointer over without allocating. The kind and the flag are
    // swapped along with it, so exactly one of the two variables owns each text afterwards.
    unsigned char value[sizeof m_size];
    std::memcpy(value, &m_size, sizeof value);
    std::memcpy(&m_size, &other.m_size, sizeof value);
    std::memcpy(&other.m_size, value, sizeof value);
    return *this;
}

CGeomVariable::~CGeomVariable()
{
    freeValue();
}

void CGeomVariable::freeValue()
{
    // Only a text holds storage of its own.
    if (m_nType == kMathString && m_bValue) delete[] m_szValue;
    // The kind stays as it was; callers that want another one set it after this call. Setting
    // m_nType first would hide a held text from the test above and leak it.
    m_szValue = nullptr;
    m_bValue = false;
}

// Must run before a new value is written, since freeValue reads the old pointer and then
// overwrites the shared bytes. With an unchanged kind the value is kept, which setString needs for
// reuse.
void CGeomVariable::changeType(_MATHVARIABLE nType)
{
    if (m_nType == nType) return;
    freeValue();
    m_nType = nType;
}

// ---------------------------------------------------------------------------------------------
// Getters

int CGeomVariable::getInteger() const
{
    if (!m_bValue) return 0;
    switch (m_nType) {
        case kMathInteger:
            return m_nValue;
        case kMathDouble:
            return ClampToInt(m_fValue);
        case kMathString:
            return ParseInteger(m_szValue);
        case kMathSize:
            return ClampToInt(m_size.fSize);
        default:
            return 0;
    }
}

double CGeomVariable::getDouble() const
{
    if (!m_bValue) return 0.0;
    switch (m_nType) {
        case kMathInteger:
            return m_nValue;
        case kMathDouble:
            return m_fValue;
        case kMathString:
            return ParseDouble(m_szValue);
        case kMathSize:
            return m_size.fSize;
        default:
            return 0.0;
    }
}

CString CGeomVariable::getString() const
{
    CString str;
    if (!m_bValue) return str;
    switch (m_nType) {
        case kMathInteger:
            str.Format(L"%d", m_nValue);
            break;
        case kMathDouble:
            str.Format(L"%.6f", m_fValue);
            break;
        case kMathString:
            str = m_szValue;
            break;
        case kMathSize: {
            const tagSIZEVAR& size = m_size;
            // A size of 12.5 with the letter m gives "12.500000m". Parsing that text yields 12.5
            // again, but the letter is not recovered.
            str.Format(L"%.6f", size.fSize);
            if (size.cUnit != 0) str += size.cUnit;
            break;
        }
        default:
            break;
    }
    return str;
}

// Only a held size brings a unit letter. Other kinds pass through getDouble and get the letter 0.
tagSIZEVAR CGeomVariable::getSize() const
{
    tagSIZEVAR size = {0.0, 0};
    if (!m_bValue) return size;
    if (m_nType == kMathSize)
        size = m_size;
    else
        size.fSize = getDouble();
    return size;
}

// ---------------------------------------------------------------------------------------------
// Setters

void CGeomVariable::setInteger(int nValue)
{
    changeType(kMathInteger);
    m_nValue = nValue;
    m_bValue = true;
}

void CGeomVariable::setDouble(double fValue)
{
    changeType(kMathDouble);
    m_fValue = fValue;
    m_bValue = true;
}

void CGeomVariable::setSize(const tagSIZEVAR& size)
{
    // The argument is copied first because changeType may clear the union, and the reference could
    // point into it.
    const tagSIZEVAR copy = size;
    changeType(kMathSize);
    m_size = copy;
    m_bValue = true;
}

// Null drops the value but leaves the kind as text, whereas an empty text is a value of its own.
// The argument may point into the text already held.
void CGeomVariable::setString(const wchar_t* szText)
{
    changeType(kMathString);
    if (!szText) {
        freeValue();
        return;
    }
    const size_t n = wcslen(szText) + 1;
    wchar_t* pOld = m_bValue ? m_szValue : nullptr;
    // Room is judged by the current text's length, not by the size first allocated. After "abcdef"
    // is replaced by "abc" in place, "abcde" gets a new array. A part of the held text is never
    // longer than the whole, so it always takes this branch.
    if (pOld && wcslen(pOld) + 1 >= n) {
        // The text may be the held one: move, not copy.
        wmemmove(pOld, szText, n);
        return;
    }
    wchar_t* pNew = new wchar_t[n];
    wmemcpy(pNew, szText, n);
    delete[] pOld;
    m_szValue = pNew;
    m_bValue = true;
}

// Each getter finishes reading before the setter releases the old value. A variable without a
// value gains one here: 0 for the numeric kinds, an empty text for text. Going from a size to an
// integer loses both fraction and letter.
void CGeomVariable::setType(_MATHVARIABLE nType)
{
    switch (nType) {
        case kMathInteger:
            setInteger(getInteger());
            break;
        case kMathDouble:
            setDouble(getDouble());
            break;
        case kMathString: {
            const CString str = getString();
            setString(str);
            break;
        }
        case kMathSize:
            setSize(getSize());
            break;
        default:
            freeValue();
            m_nType = kMathNone;
            break;
    }
}

void CGeomVariable::setValue(const CGeomVariable& src)
{
    if (this == &src) return;
    // A variable without a kind adopts the source's, and a double becomes a size so that the unit
    // letter survives. Otherwise the own kind wins: an integer given 2.9 holds 2.
    if (m_nType == kMathNone || (m_nType == kMathDouble && src.m_nType == kMathSize)) {
        freeValue();
        m_nType = src.m_nType;
    }
    switch (m_nType) {
        case kMathInteger:
            setInteger(src.getInteger());
            break;
        case kMathDouble:
            setDouble(src.getDouble());
            break;
        case kMathString:
            setString(src.getString());
            break;
        case kMathSize:
            setSize(src.getSize());
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Comparison

bool operator==(const CGeomVariable& a, const CGeomVariable& b)
{
    if (a.getType() == kMathString && b.getType() == kMathString)
        return a.getString().CompareNoCase(b.getString()) == 0;
    // With at most one text involved, both sides are read as numbers: the text "12" equals the
    // integer 12, and a size's unit letter plays no part.
    const double d = a.getDouble() - b.getDouble();
    return GeomConst::nearZero(d);
}

// Returns 1 for equal and 0 otherwise, including for a null pointer or different kinds. Signs are
// applied before comparing, so 5 with sign 1 matches -5 with sign -1. Doubles and sizes must match
// exactly here, without the tolerance of operator==; texts ignore the signs.
int CGeomVariable::CompareVarsWithOrientation(const CGeomVariable* pVarA, int nSignA,
                                              const CGeomVariable* pVarB, int nSignB)
{
    if (!pVarA || !pVarB || pVarA->getType() != pVarB->getType()) return 0;
    switch (pVarA->getType()) {
        case kMathInteger:
            // Widened: a sign of -1 on INT_MIN must not overflow.
            return static_cast<long long>(nSignA) * pVarA->getInteger() ==
                   static_cast<long long>(nSignB) * pVarB->getInteger();
        case kMathDouble:
        case kMathSize:
            return nSignA * pVarA->getDouble() == nSignB * pVarB->getDouble();
        default:
            return *pVarA == *pVarB;
    }
}

// ---------------------------------------------------------------------------------------------
// Rotation remapping

tagINTTOSTRING CGeomVariable::GetRotationDisplay(ULONG nKind, const wchar_t* szSide, const wchar_t* szName)
{
    return RemapName(nKind, szSide, szName, false);
}

// The inverse of GetRotationDisplay: given the name shown on the turned side, it finds the stored
// one. The returned szName is null when the name passed in was empty.
tagINTTOSTRING CGeomVariable::GetRotationSource(ULONG nKind, const wchar_t* szSide, const wchar_t* szName)
{
    return RemapName(nKind, szSide, szName, true);
}

CString CGeomVariable::GetRotationValueDisplay(const wchar_t* szVarName, const wchar_t* szSide,
                                               const wchar_t* szValue)
{
    return RemapValue(szVarName, szSide, szValue, false);
}

CString CGeomVariable::GetRotationValueSource(const wchar_t* szVarName, const wchar_t* szSide,
                                              const wchar_t* szValue)
{
    return RemapValue(szVarName, szSide, szValue, true);
}

// ---------------------------------------------------------------------------------------------
// Filing

int CGeomVariable::Open(IGeomFiler* pFiler)
{
    // Clearing first means a failed read never leaves the old value behind. The name may already
    // be replaced by then, and once the kind has been read a failure leaves that kind without a
    // value.
    freeValue();
    m_nLock = 0;
    m_nType = kMathNone;

    char c = 0;
    if (!pFiler->get(&c) || c != 0) return 0;
    if (!pFiler->get(&m_strName)) return 0;
    if (!GeomGetLowByte(pFiler, m_nLock)) return 0;
    int nType = 0;
    if (!GeomGetLowByte(pFiler, nType)) return 0;
    // An unknown kind could carry no value; the variable stays without kind.
    if (nType < kMathInteger || nType > kMathSize) return 0;
    m_nType = static_cast<_MATHVARIABLE>(nType);

    switch (m_nType) {
        case kMathInteger: {
            int n = 0;
            if (!pFiler->get(&n)) return 0;
            setInteger(n);
            break;
        }
        case kMathDouble: {
            double f = 0.0;
            if (!pFiler->get(&f)) return 0;
            setDouble(f);
            break;
        }
        case kMathString: {
            CString str;
            if (!pFiler->get(&str)) return 0;
            setString(str);
            break;
        }
        default: {
            char cUnit = 0;
            double f = 0.0;
            if (!pFiler->get(&cUnit) || !pFiler->get(&f)) return 0;
            // Going through unsigned char keeps a letter above 127 from being sign-extended: the
            // byte 0xB0 becomes 176 rather than a negative number.
            const tagSIZEVAR size = {f, static_cast<wchar_t>(static_cast<unsigned char>(cUnit))};
            setSize(size);
            break;
        }
    }
    return 1;
}

// Writes a zero version byte, name, lock and kind, then the value in the form of its kind; Open
// depends on this order. The getters stand in for a missing value, so a typed but empty variable
// is filed as 0 or an empty text and holds that value when read back.
int CGeomVariable::Save(IGeomFiler* pFiler) const
{
    const char cVersion = 0;
    if (!pFiler->set(cVersion) || !pFiler->set(m_strName) || !GeomSetByte(pFiler, m_nLock) ||
        !GeomSetByte(pFiler, m_nType))
        return 0;

    switch (m_nType) {
        case kMathInteger: {
            const int n = getInteger();
            return pFiler->set(n) ? 1 : 0;
        }
        case kMathDouble: {
            const double f = getDouble();
            return pFiler->set(f) ? 1 : 0;
        }
        case kMathString: {
            const CString str = getString();
            return pFiler->set(str) ? 1 : 0;
        }
        case kMathSize: {
            const tagSIZEVAR size = getSize();
            // The unit goes out as a single byte ahead of the number, as Open expects.
            const char cUnit = static_cast<char>(size.cUnit & 0xFF);
            return pFiler->set(cUnit) && pFiler->set(size.fSize) ? 1 : 0;
        }
        default:
            // A name without a value cannot be filed.
            return 0;
    }
}
