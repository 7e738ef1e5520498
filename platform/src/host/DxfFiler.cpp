// The host's DXF filer interface and the stand-in's group-code text filer.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <locale.h>
#include <ostream>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "HostInternal.h"
#include "host/filer.h"

ZHOST_RX_DEFINE_MEMBERS(AcDbDxfFiler)
AcDbDxfFiler::AcDbDxfFiler() = default;
AcDbDxfFiler::~AcDbDxfFiler() = default;
AcDbDatabase* AcDbDxfFiler::database() const
{
    return nullptr;
}

namespace {

// What a group code carries, by the ranges of the DXF format.
// The three small integer kinds come first, then the two real ones: a read tells each group from
// the rest with one comparison.
enum Kind
{
    kInt16,
    kInt8,
    kBool,
    kReal,
    kPoint,
    kString,
    kLong,  // 32 bits in the format; the system's 64-bit values go under 90 too
    kInt32,
    kInt64,
    kBinary,
    kId
};

// The values a small integer kind holds, by kind, signed or unsigned as writers write either: from
// the lowest on, a span of values.
constexpr int kSmallLowest[] = {-32768, -128, 0};
constexpr unsigned kSmallSpan[] = {65535 + 32768, 255 + 128, 1};

// Whether a small integer kind holds the value (one comparison: the values of its read).
inline bool holdsSmall(unsigned kind, int v)
{
    return static_cast<unsigned>(v - kSmallLowest[kind]) <= kSmallSpan[kind];
}

// Whether an integer kind holds the value: a 32-bit group's signed or not, 90 to 99 the system's
// 64-bit values too.
inline bool holds(int kind, long long v)
{
    if (kind <= kBool)
        return v >= kSmallLowest[kind] && v <= kSmallLowest[kind] + static_cast<long long>(kSmallSpan[kind]);
    return kind != kInt32 || (v >= INT32_MIN && v <= static_cast<long long>(UINT32_MAX));
}

constexpr Kind kindByRanges(int code)
{
    if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
        (code >= 1010 && code <= 1013))
        return kPoint;
    if (code >= 0 && code <= 9) return kString;
    if (code >= 10 && code <= 59) return kReal;
    if (code >= 60 && code <= 79) return kInt16;
    if (code >= 90 && code <= 99) return kLong;
    if (code == 100 || code == 102) return kString;
    if (code == 105) return kId;
    if (code >= 110 && code <= 149) return kReal;
    if (code >= 160 && code <= 169) return kInt64;
    if (code >= 170 && code <= 179) return kInt16;
    if (code >= 210 && code <= 239) return kReal;
    if (code >= 270 && code <= 279) return kInt16;
    if (code >= 280 && code <= 289) return kInt8;
    if (code >= 290 && code <= 299) return kBool;
    if (code >= 300 && code <= 309) return kString;
    if (code >= 310 && code <= 319) return kBinary;
    if (code >= 320 && code <= 369) return kId;
    if (code >= 370 && code <= 389) return kInt16;
    if (code >= 390 && code <= 399) return kId;
    if (code >= 400 && code <= 409) return kInt16;
    if (code >= 420 && code <= 429) return kInt32;
    if (code >= 440 && code <= 459) return kInt32;
    if (code >= 460 && code <= 469) return kReal;
    if (code >= 480 && code <= 481) return kId;
    if (code == 1004) return kBinary;
    if (code >= 1010 && code <= 1059) return kReal;
    if (code >= 1060 && code <= 1070) return kInt16;
    if (code == 1071) return kInt32;
    return kString;
}

constexpr AcDb::DwgDataType dataTypeByRanges(int code)
{
    switch (kindByRanges(code)) {
        case kString:
            return AcDb::kDwgText;
        case kReal:
            return AcDb::kDwgReal;
        case kPoint:
            return AcDb::kDwg3Real;
        case kInt16:
            return AcDb::kDwgInt16;
        case kInt8:
            return AcDb::kDwgInt8;
        case kLong:
        case kInt32:
            return AcDb::kDwgInt32;
        case kInt64:
            return AcDb::kDwgInt64;
        case kBool:
            return AcDb::kDwgInt8;
        case kBinary:
            return AcDb::kDwgBChunk;
        case kId:
            if (code >= 330 && code <= 339) return AcDb::kDwgSoftPointerId;
            if (code >= 350 && code <= 359) return AcDb::kDwgSoftOwnershipId;
            if (code >= 360 && code <= 369) return AcDb::kDwgHardOwnershipId;
            if (code == 105 || (code >= 320 && code <= 329)) return AcDb::kDwgHandle;
            return AcDb::kDwgHardPointerId;
    }
    return AcDb::kDwgNotRecognized;
}

// Every value read asks for its code's kind and value class (twice, with the caller's check): the
// codes of the format are looked up in tables made at compile time from the ranges.
constexpr int kCodeTableSize = 1072;
struct CodeTable
{
    unsigned char kinds[kCodeTableSize] = {};
    AcDb::DwgDataType types[kCodeTableSize] = {};
    constexpr CodeTable()
    {
        for (int c = 0; c < kCodeTableSize; ++c) {
            kinds[c] = static_cast<unsigned char>(kindByRanges(c));
            types[c] = dataTypeByRanges(c);
        }
    }
};
constexpr CodeTable kCodes;

inline Kind kindOf(int code)
{
    return code >= 0 && code < kCodeTableSize ? static_cast<Kind>(kCodes.kinds[code]) : kindByRanges(code);
}

inline AcDb::DwgDataType dataTypeOf(int code)
{
    return code >= 0 && code < kCodeTableSize ? kCodes.types[code] : dataTypeByRanges(code);
}

// Plain text (printable ASCII without a caret) stands in the file as it is, the common case.
bool isPlain(wchar_t c)
{
    return c >= 32 && c < 127 && c != L'^';
}

// Whether a caret followed by c is one of DXF text's caret codes: "^" and a character from "@" to
// "_" stands for a control character (a NUL to unit separator, "^^" among them), "^ " for a caret.
// A caret before anything else stands for itself, as other programs write one ("\S1^2;", a
// multi-line text's stack).
inline bool startsCaretCode(wchar_t c)
{
    return (c >= 64 && c < 96) || c == L' ';
}

// Control characters become "^" and a letter, a caret "^ ", as DXF text has them. A caret is
// written so wherever it stands, as CAD programs and ezdxf write one: readers that take every "^"
// for a code (ezdxf does) would read a caret written alone as another character.
std::string escape(const wchar_t* s)
{
    const wchar_t* p = s;
    while (*p && isPlain(*p)) ++p;
    if (!*p) return std::string(s, p);
    std::wstring e;
    for (; *s; ++s) {
        const wchar_t c = *s;
        if (c == L'^')
            e += L"^ ";
        else if (c >= 0 && c < 32) {
            e += L'^';
            e += wchar_t(c + 64);
        } else
            e += c;
    }
    return zhost::toUtf8(e);
}

// A character that stands for itself in a file's text: ASCII but NUL, and not the escape '^'.
inline bool isPlainChar(char c)
{
    return static_cast<unsigned char>(c - 1) < 127 && c != '^';
}

bool isPlainText(std::string_view text)
{
    for (char c : text)
        if (!isPlainChar(c)) return false;
    return true;
}

void unescapeInto(std::string_view text, std::wstring& out)
{
    // Plain text (nearly every text of a drawing) is widened as it is checked, in the room the
    // string already has.
    out.resize(text.size());
    size_t i = 0;
    for (; i < text.size() && isPlainChar(text[i]); ++i) out[i] = wchar_t(text[i]);
    if (i == text.size()) return;
    out.clear();
    std::wstring s = zhost::fromUtf8(std::string(text));
    for (size_t k = 0; k < s.size(); ++k) {
        wchar_t c = s[k];
        if (c == L'^' && k + 1 < s.size() && startsCaretCode(s[k + 1])) {
            const wchar_t n = s[++k];
            c = n == L' ' ? L'^' : wchar_t(n - 64);
        }
        // A text ends at a NUL, as every text handed on ends there: read on, it would not be
        // the text written back. A drawing's text is read so before its items are
        // (zhost::dxfTextEnd), so that a name kept as the file held it names what records read.
        if (c == 0) break;
        out += c;
    }
}

// Whether a C library reading of s stopped after something and took the whole of it but trailing
// blanks. Its end is where the reading stopped: one at a NUL inside the text took only what came
// before it, and that is no number.
bool tookWhole(const std::string& s, const char* end)
{
    if (!end || end == s.c_str()) return false;
    const char* last = s.c_str() + s.size();
    while (end != last && (*end == ' ' || *end == '\t')) ++end;
    return end == last;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A number of a DXF file is a decimal: an optional sign, digits (a real's with an optional point
// and exponent), blanks around it. The fast readers below take the common value, a plain decimal
// with nothing after it but spaces, tabs or a carriage return; the general readings take every
// other spelling of one (leading blanks, "+", a long or far value) and refuse the rest: hex,
// "inf", "nan", a real beyond the doubles, an integer beyond 64 bits, an embedded NUL.
bool onlyTrailingBlanks(const char* p, const char* end)
{
    for (; p != end; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r') return false;
    return true;
}

bool startsDecimal(const char* p, const char* end, bool allowPoint)
{
    if (p != end && *p == '-') ++p;
    return p != end && ((*p >= '0' && *p <= '9') || (allowPoint && *p == '.'));
}

// Past the leading blanks and a plus to where from_chars reads (it takes a minus only); null when
// no decimal starts there.
const char* decimalStart(const char* p, const char* end, bool allowPoint)
{
    while (p != end && (*p == ' ' || *p == '\t')) ++p;
    const bool bPlus = p != end && *p == '+';
    if (bPlus) ++p;
    if ((bPlus && p != end && *p == '-') || !startsDecimal(p, end, allowPoint)) return nullptr;
    return p;
}

// Everything but the plain decimal: kept out of line so that the fast path stays small.
[[gnu::noinline]] bool readIntInGeneral(std::string_view s, long long& v)
{
    const char *end = s.data() + s.size(), *p = decimalStart(s.data(), end, false);
    if (!p) return false;
    long long n;
    const std::from_chars_result r = std::from_chars(p, end, n, 10);
    if (r.ec != std::errc() || !onlyTrailingBlanks(r.ptr, end)) return false;
    v = n;
    return true;
}

inline bool readInt(std::string_view s, long long& v)
{
    const char *p = s.data(), *end = p + s.size();
    const bool bNegative = p != end && *p == '-';
    const char *digits = p + (bNegative ? 1 : 0), *q = digits;
    // Up to 18 digits cannot overflow; a longer number takes the general path.
    unsigned long long n = 0;
    while (q != end && q - digits < 18 && static_cast<unsigned>(*q - '0') < 10)
        n = n * 10 + unsigned(*q++ - '0');
    if (q != digits && onlyTrailingBlanks(q, end)) {
        v = bNegative ? -static_cast<long long>(n) : static_cast<long long>(n);
        return true;
    }
    return readIntInGeneral(s, v);
}

// Reading a real exactly. A plain decimal with at most 19 significant digits is w * 10^q, w < 2^64.
// With q = -k, 1 <= k <= 27, it is w / 5^k scaled by 2^-k; 5^k < 2^63. The quotient is had by one
// multiplication with R = floor(2^(127 + m) / 5^k) + 1, m the bit length of 5^k, which exceeds
// 2^(127 + m) / 5^k by at most 1: the product overshoots the exact value by less than w, so less
// than 2^64 in its lowest bits, and only a product whose dropped bits lie that close above the
// halfway point between two doubles cannot tell which side the exact value is on.
constexpr int kLastExactPower = 27;

struct Reciprocals
{
    unsigned long long hi[kLastExactPower + 1] = {};
    unsigned long long lo[kLastExactPower + 1] = {};
    int bits[kLastExactPower + 1] = {};  // bit length of 5^k
    unsigned long long five[kLastExactPower + 1] = {};
    constexpr Reciprocals()
    {
        unsigned long long p = 1;
        for (int k = 0; k <= kLastExactPower; ++k, p *= 5) {
            five[k] = p;
            int m = 0;
            while (m < 64 && (p >> m) != 0) ++m;
            bits[k] = m;
            if (k == 0) continue;
            // 2^(127 + m) / p by long division, 64 bits at a time: the dividend's top word is
            // 2^(m - 1) (m - 1 < 63), then two zero words.
            using u128 = unsigned __int128;
            // The quotient's top word, 2^(m - 1) / p, is 0 (p > 2^(m - 1)).
            u128 r = u128(1) << (m - 1);
            const unsigned long long q1 = static_cast<unsigned long long>((r << 64) / p);
            r = (r << 64) % p;
            const unsigned long long q0 = static_cast<unsigned long long>((r << 64) / p);
            const u128 rec = ((u128(q1) << 64) | q0) + 1;
            hi[k] = static_cast<unsigned long long>(rec >> 64);
            lo[k] = static_cast<unsigned long long>(rec);
        }
    }
};
constexpr Reciprocals kReciprocals;

constexpr double kExactDoublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLastExactDoublePower = 22;

inline int bitLength(unsigned long long v)
{
    return v == 0 ? 0 : 64 - __builtin_clzll(v);
}

// The double of 53-bit significand mant (2^52 <= mant <= 2^53, 2^53 being a carry) times 2^e,
// within the normal range.
inline double composeDouble(unsigned long long mant, int e)
{
    // The significand's leading bit is added to the exponent field below it: 2^52 adds one, the
    // carry 2^53 two (and leaves the fraction bits zero), so no case stands apart.
    const unsigned long long bits = (static_cast<unsigned long long>(e + 52 + 1022) << 52) + mant;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Eight characters as one little-endian word: each byte becomes 0x33 when it is a digit, and
// something else when it is not.
inline unsigned long long digitPattern(unsigned long long chunk)
{
    return (chunk & 0xF0F0F0F0F0F0F0F0ull) | (((chunk + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4);
}
constexpr unsigned long long kEightDigits = 0x3333333333333333ull;

// All eight of them digits?
inline bool eightDigits(unsigned long long chunk)
{
    return digitPattern(chunk) == kEightDigits;
}

// The number eight digits of such a word write, the first character the most significant.
inline unsigned long long valueOfEightDigits(unsigned long long chunk)
{
    chunk = ((chunk & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
    chunk = ((chunk & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    return ((chunk & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
}

#if defined(__SSE2__)
// The number sixteen characters write, when all are digits. As sixteen bytes: each digit's value,
// checked, then pairs, fours and eights of them by multiply-and-add steps on 16-bit lanes (the
// signed steps hold: at most 9999 * 10000 + 9999).
inline bool sixteenDigits(__m128i chars, unsigned long long& value)
{
    const __m128i digits = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    // A character below '0' wraps round to 0xD0 and up: above 9 like those above '9'.
    const __m128i over = _mm_subs_epu8(digits, _mm_set1_epi8(9));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) != 0xFFFF) return false;
    const __m128i tens = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    const __m128i pairs =
        _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, _mm_setzero_si128()), tens),
                        _mm_madd_epi16(_mm_unpackhi_epi8(digits, _mm_setzero_si128()), tens));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const unsigned long long both = static_cast<unsigned long long>(_mm_cvtsi128_si64(eights));
    value = (both & 0xFFFFFFFFull) * 100000000 + (both >> 32);
    return true;
}

// The first sixteen digits of the seventeen characters from p, when they are one to fifteen
// digits, a point and digits: the number they write without the point, and how many stand
// before it. A real written with 16 or 17 significant digits ("-238.42839529173901") is read so,
// wherever its point stands: the characters after the point are taken one place to the left.
inline bool sixteenDigitsAroundPoint(const char* p, unsigned long long& value, int& nWhole)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i digits = _mm_sub_epi8(first, _mm_set1_epi8('0'));
    const unsigned notDigits = ~static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(digits, _mm_set1_epi8(9)), _mm_setzero_si128())));
    const int at = __builtin_ctz(notDigits);  // a bit of the upper half is always set
    if (at == 0 || at > 15 || p[at] != '.') return false;
    const __m128i before = _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                          _mm_set1_epi8(char(at)));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    if (!sixteenDigits(_mm_or_si128(_mm_and_si128(before, first), _mm_andnot_si128(before, after)), value))
        return false;
    nWhole = at;
    return true;
}
#else
// Without the vector unit the general digit loops read every real.
inline bool sixteenDigitsAroundPoint(const char*, unsigned long long&, int&)
{
    return false;
}
#endif

// Appends the run of digits from p on to w, moving p past it. False when w would pass 19 digits
// (leading zeros do not count).
inline bool appendDigitsOneByOne(const char*& p, const char* end, unsigned long long& w)
{
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d > 9) break;
        if (w >= 1000000000000000000ull) return false;
        w = w * 10 + d;
    }
    return true;
}

// The same eight at a time where they are: for the long run of a real's decimals.
inline bool appendDigits(const char*& p, const char* end, unsigned long long& w)
{
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        while (end - p >= 8 && w < 100000000000ull) {
            unsigned long long chunk;
            std::memcpy(&chunk, p, sizeof chunk);
            if (!eightDigits(chunk)) break;
            w = w * 100000000 + valueOfEightDigits(chunk);
            p += 8;
        }
    }
    return appendDigitsOneByOne(p, end, w);
}

// A real as the filer writes it ("%.17g": a minus, digits, a point, digits, an exponent) with at
// most 19 significant digits and a decimal exponent within 10^27 either way, read to the correctly
// rounded double:
// - digits that fit a double's 53 bits, scaled by an exact power of ten in double arithmetic: one
//   rounding, so the nearest double;
// - larger digits times 5^q (q >= 0): an exact 128-bit product, rounded to 53 bits, halfway to even;
// - larger digits over 5^k: through the reciprocal above; a product that cannot tell is left.
// False, and v untouched, for anything else (blanks before, "+", hex, "inf", more digits, a far
// exponent...) and the undecided: the general reading takes or refuses those. Whatever it gives is
// finite. The value lies in the text from textStart on.
[[gnu::always_inline]] inline bool readPlainReal(const char* textStart, const char* p, const char* end,
                                                 double& v)
{
    // A lone digit (a zero, a unit normal's one) is the most common real of all.
    if (end - p == 1 && static_cast<unsigned>(*p - '0') <= 9) {
        v = static_cast<double>(*p - '0');
        return true;
    }
    const bool bNegative = p != end && *p == '-';
    if (bNegative) ++p;
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        // Most other reals of a drawing are whole numbers of a few digits (sizes, coordinates): up
        // to eight digits are read as one word, the eight characters ending the value with those
        // before it replaced by zeros.
        const size_t n = static_cast<size_t>(end - p);
        if (n - 1 < 8 && end - textStart >= 8) {
            unsigned long long chunk;
            std::memcpy(&chunk, end - 8, sizeof chunk);
            const unsigned dropped = 8 * static_cast<unsigned>(8 - n);
            chunk = (chunk >> dropped << dropped) | (0x3030303030303030ull & ((1ull << dropped) - 1));
            if (eightDigits(chunk)) {
                const double d = static_cast<double>(valueOfEightDigits(chunk));
                v = bNegative ? -d : d;
                return true;
            }
        }
    }
    unsigned long long w = 0;
    int nFraction = 0;
    int nWhole;
    if (end - p >= 17 && sixteenDigitsAroundPoint(p, w, nWhole)) {
        // Most reals that are not whole numbers are written with 16 or 17 significant digits:
        // those sixteen are taken at once, wherever the point stands among them.
        p += 17;
        nFraction = 16 - nWhole;
        // A seventeenth and an eighteenth digit end most of them: w < 10^16 before them, so they
        // need no test of its size.
        for (int i = 0; i < 2 && p != end && static_cast<unsigned>(*p - '0') <= 9; ++i, ++p, ++nFraction)
            w = w * 10 + static_cast<unsigned>(*p - '0');
        if (p != end) {
            const char* const more = p;
            if (!appendDigitsOneByOne(p, end, w)) return false;
            nFraction += static_cast<int>(p - more);
        }
    } else {
        // The whole part is mostly a digit or two.
        const char* const whole = p;
        if (!appendDigitsOneByOne(p, end, w)) return false;
        bool bDigits = p != whole;
        if (p != end && *p == '.') {
            const char* const fraction = ++p;
            if (!appendDigits(p, end, w)) return false;
            nFraction = static_cast<int>(p - fraction);
            bDigits = bDigits || nFraction != 0;
        }
        if (!bDigits) return false;
    }
    int nExponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool bNegativeExponent = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        const char* const digits = p;
        for (; p != end && p - digits < 4; ++p) {
            const unsigned d = static_cast<unsigned>(*p - '0');
            if (d > 9) break;
            nExponent = nExponent * 10 + static_cast<int>(d);
        }
        if (p == digits) return false;
        if (bNegativeExponent) nExponent = -nExponent;
    }
    if (!onlyTrailingBlanks(p, end)) return false;
    if (w == 0) {
        v = bNegative ? -0.0 : 0.0;
        return true;
    }
    const int q = nExponent - nFraction;
    double d;
    if (w <= (1ull << 53) && q >= -kLastExactDoublePower && q <= kLastExactDoublePower) {
        const double digits = static_cast<double>(w);
        d = q < 0 ? digits / kExactDoublePowers[-q] : digits * kExactDoublePowers[q];
    } else if (q >= 0) {
        if (q > kLastExactPower) return false;
        using u128 = unsigned __int128;
        const u128 product = u128(w) * kReciprocals.five[q];
        const unsigned long long top = static_cast<unsigned long long>(product >> 64);
        const int b = top != 0 ? 64 + bitLength(top) : bitLength(static_cast<unsigned long long>(product));
        const int t = b - 53;  // at least 1: the product exceeds 2^53
        const unsigned long long kept = static_cast<unsigned long long>(product >> t);
        const u128 rest = product & ((u128(1) << t) - 1), half = u128(1) << (t - 1);
        const bool bUp = rest > half || (rest == half && (kept & 1) != 0);
        d = composeDouble(kept + (bUp ? 1 : 0), t + q);
    } else {
        const int k = -q;
        if (k > kLastExactPower) return false;
        using u128 = unsigned __int128;
        const int lz = __builtin_clzll(w);
        const unsigned long long wn = w << lz;
        // wn * (hi:lo), 192 bits: top word H, middle word M (the low word is below the slack).
        const unsigned long long carried =
            static_cast<unsigned long long>((u128(wn) * kReciprocals.lo[k]) >> 64);
        const u128 high = u128(wn) * kReciprocals.hi[k];
        const unsigned long long M = static_cast<unsigned long long>(high) + carried;
        const unsigned long long H = static_cast<unsigned long long>(high >> 64) + (M < carried ? 1 : 0);
        // wn >= 2^63 and R > 2^127, so H >= 2^62: it is 63 or 64 bits long, and 53 of them are kept.
        const int t = 10 + static_cast<int>(H >> 63);
        const unsigned long long kept = H >> (t - 1);  // and the first bit dropped, the rounding bit
        // Halfway in H with nothing in the middle word: the exact value may lie either side.
        if ((kept & 1) != 0 && (H << (65 - t)) == 0 && M == 0) return false;
        // P is wn * 2^(127 + m) / 5^k and kept its bits from t + 128 up.
        d = composeDouble((kept >> 1) + (kept & 1), t + 1 - kReciprocals.bits[k] - lz - k);
    }
    v = bNegative ? -d : d;
    return true;
}

// Everything but the plain form: kept out of line so that the quick reading stays small.
[[gnu::noinline]] bool readRealInGeneral(std::string_view s, double& v)
{
    const char *end = s.data() + s.size(), *p = decimalStart(s.data(), end, true);
    if (!p) return false;
    // The general format reads no hex, "inf" or "nan".
    double d;
    const std::from_chars_result r = std::from_chars(p, end, d);
    if (!onlyTrailingBlanks(r.ptr, end)) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the doubles, or below the least of them: strtod tells which, and gives the
        // nearest (0) for the latter. Read in the C locale, whatever the process's.
        static const locale_t s_c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (!s_c) return false;
        d = strtod_l(std::string(p, r.ptr).c_str(), nullptr, s_c);
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(d)) return false;
    v = d;
    return true;
}

[[gnu::always_inline]] inline bool readReal(const char* textStart, std::string_view s, double& v)
{
    return readPlainReal(textStart, s.data(), s.data() + s.size(), v) || readRealInGeneral(s, v);
}

// Enough for any double in fixed notation with 16 decimals.
constexpr size_t kRealTextSize = 400;

// The decimal digit pairs "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "%.17g" of a fraction of a drawing's usual size (|v| from 2^-9 up to where doubles stop having
// fractions, 2^52), worked out exactly in integers; null for any other value. |v| = m / 2^s, so
// its 17 significant digits are m * 10^p / 2^s rounded half to even, as printf rounds, where
// 10^16 <= that < 10^17. In this range p <= 19 and m * 10^p < 2^117, so no digit is ever
// approximated; "%.17g" then writes the digits in fixed notation without trailing zeros.
char* fractionText(double v, char* first)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = int(bits >> 52 & 0x7FF);
    const int e2 = biased - 1023;  // 2^e2 <= |v| < 2^(e2 + 1)
    if (e2 < -9 || e2 > 51) return nullptr;
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(1) << 52;
    const int s = 1075 - biased;  // |v| = m / 2^s, 1 <= s <= 61 here
    static constexpr std::uint64_t kPow10[] = {1ull,
                                               10ull,
                                               100ull,
                                               1000ull,
                                               10000ull,
                                               100000ull,
                                               1000000ull,
                                               10000000ull,
                                               100000000ull,
                                               1000000000ull,
                                               10000000000ull,
                                               100000000000ull,
                                               1000000000000ull,
                                               10000000000000ull,
                                               100000000000000ull,
                                               1000000000000000ull,
                                               10000000000000000ull,
                                               100000000000000000ull,
                                               1000000000000000000ull,
                                               10000000000000000000ull};
    // The decimal exponent x is floor(e2 log10 2) or one more (78913 / 2^18 is log10 2 within a
    // millionth, close enough for these exponents); the digits before rounding tell which.
    const int t = e2 * 78913;
    int x = t >= 0 ? t / (1 << 18) : -((-t + (1 << 18) - 1) / (1 << 18));
    unsigned __int128 n = static_cast<unsigned __int128>(m) * kPow10[16 - x];
    std::uint64_t q = std::uint64_t(n >> s);
    if (q >= kPow10[17]) {
        ++x;
        n = static_cast<unsigned __int128>(m) * kPow10[16 - x];
        q = std::uint64_t(n >> s);
    }
    if (q < kPow10[16] || q >= kPow10[17]) return nullptr;  // not where the estimate said: printf's way
    const unsigned __int128 rest = n & ((static_cast<unsigned __int128>(1) << s) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    if (q == kPow10[17]) {
        q = kPow10[16];
        ++x;
    }
    // The 17 digits, then placed: x >= 0 puts x + 1 of them before the point; x < 0 puts "0."
    // and -x - 1 zeros before them all.
    char digits[17];
    for (int i = 15; i >= 1; i -= 2) {
        std::memcpy(digits + i, kDigitPairs + 2 * (q % 100), 2);
        q /= 100;
    }
    digits[0] = char('0' + q);
    int nDigits = 17;
    while (nDigits > 0 && digits[nDigits - 1] == '0') --nDigits;
    char* p = first;
    if (v < 0) *p++ = '-';
    if (x >= 0) {
        std::memcpy(p, digits, size_t(x) + 1);
        p += x + 1;
        if (nDigits > x + 1) {
            *p++ = '.';
            std::memcpy(p, digits + x + 1, size_t(nDigits - x - 1));
            p += nDigits - x - 1;
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > x; --i) *p++ = '0';
        std::memcpy(p, digits, size_t(nDigits));
        p += nDigits;
    }
    return p;
}

// The value as "%.17g" (precision < 0) or "%.*f" writes it (to_chars gives the same characters)
// into [first, last), which has room for kRealTextSize; where it ends.
char* realText(double v, int precision, char* first, char* last)
{
    // Most reals of a drawing are whole numbers (sizes, coordinates, zeros, unit normals), which
    // "%.17g" writes as their digits alone below 1e15: those go the integer way, far quicker.
    if (precision < 0 && v == std::trunc(v) && std::fabs(v) < 1e15) {
        if (v == 0.0 && std::signbit(v)) {
            first[0] = '-';
            first[1] = '0';
            return first + 2;
        }
        return std::to_chars(first, last, static_cast<long long>(v)).ptr;
    }
    // Most of the rest are fractions of ordinary size (lengths, angles, the parts of normals).
    if (precision < 0 && std::isfinite(v))
        if (char* end = fractionText(v, first)) return end;
    std::to_chars_result r = precision < 0 ? std::to_chars(first, last, v, std::chars_format::general, 17)
                                           : std::to_chars(first, last, v, std::chars_format::fixed,
                                                           precision > 16 ? 16 : precision);
    return r.ec == std::errc() ? r.ptr : first;
}

// The group-code lines of codes 0 to 999, "%3d" and a newline: four characters each.
struct CodeLines
{
    char text[1000][4];
    constexpr CodeLines() : text()
    {
        for (int code = 0; code < 1000; ++code) {
            text[code][0] = code >= 100 ? char('0' + code / 100) : ' ';
            text[code][1] = code >= 10 ? char('0' + code / 10 % 10) : ' ';
            text[code][2] = char('0' + code % 10);
            text[code][3] = '\n';
        }
    }
};
constexpr CodeLines kCodeLines;

// The group-code line ("%3d" and a newline) into buf, which has room for 16; its length.
inline size_t codeLine(char* buf, int code)
{
    if (code >= 0 && code < 1000) {
        std::memcpy(buf, kCodeLines.text[code], 4);
        return 4;
    }
    char digits[12];
    const size_t len = size_t(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
    size_t n = 0;
    for (; n + len < 3; ++n) buf[n] = ' ';
    std::memcpy(buf + n, digits, len);
    n += len;
    buf[n++] = '\n';
    return n;
}

// One item's two lines at the end of the text; answers where its value stands. A short item
// goes in with one append: a text of a million items is written item by item.
template <class Text>
size_t appendLines(Text& out, int code, std::string_view value)
{
    char line[96];
    size_t n = codeLine(line, code);
    const size_t valueAt = out.size() + n;
    if (value.size() < sizeof line - n) {
        if (!value.empty()) std::memcpy(line + n, value.data(), value.size());
        n += value.size();
        line[n++] = '\n';
        out.append(line, n);
    } else {
        out.append(line, n);
        out.append(value);
        out.push_back('\n');
    }
    return valueAt;
}

// Room for an item's two lines where its value is a number: the code line, the widest real and
// the newline.
constexpr size_t kNumberItemRoom = 16 + kRealTextSize + 1;

// Where the line from p ends (its newline, or the end of the text). Lines are mostly a few
// characters long: they are searched eight characters at a time where the text holds eight more.
inline const char* lineEnd(const char* p, const char* end)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; end - p >= 8; p += 8) {
        // A zero byte of w ^ newlines marks a newline. The test below marks every zero byte, and
        // may also mark a byte above one (the subtraction borrows upward only), so its lowest mark
        // is the first newline.
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t x = w ^ 0x0A0A0A0A0A0A0A0Aull;
        const std::uint64_t marks = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
        if (marks) return p + (__builtin_ctzll(marks) >> 3);
    }
#endif
    const char* stop = end - p > 16 ? p + 16 : end;
    for (; p != stop; ++p)
        if (*p == '\n') return p;
    if (p == end) return end;
    const void* nl = std::memchr(p, '\n', size_t(end - p));
    return nl ? static_cast<const char*>(nl) : end;
}

// The characters of a code line as its quick read sees them: a digit's class and value, a blank's
// class (its value 0), and every other character's class 0.
struct CodeChars
{
    unsigned char cls[256];
    unsigned char val[256];
};
constexpr unsigned kDigit = 1, kBlank = 2;
constexpr CodeChars makeCodeChars()
{
    CodeChars c{};
    for (int i = 0; i < 10; ++i) {
        c.cls['0' + i] = kDigit;
        c.val['0' + i] = static_cast<unsigned char>(i);
    }
    c.cls[unsigned(' ')] = kBlank;
    return c;
}
constexpr CodeChars kCodeChars = makeCodeChars();
// The three characters' classes as one key (first character lowest).
constexpr unsigned codeKey(unsigned c0, unsigned c1, unsigned c2)
{
    return c0 | c1 << 2 | c2 << 4;
}
// The keys of a code below 1000 as "%3d" writes it: three digits, a blank and two digits, or two
// blanks and a digit.
constexpr std::uint64_t kQuickCodeKeys = std::uint64_t(1) << codeKey(kDigit, kDigit, kDigit) |
                                         std::uint64_t(1) << codeKey(kBlank, kDigit, kDigit) |
                                         std::uint64_t(1) << codeKey(kBlank, kBlank, kDigit);

// The code of the three characters at p when they are such a code, else -1.
inline int quickCode3(const char* p)
{
    const unsigned char c0 = static_cast<unsigned char>(p[0]), c1 = static_cast<unsigned char>(p[1]),
                        c2 = static_cast<unsigned char>(p[2]);
    const unsigned key = codeKey(kCodeChars.cls[c0], kCodeChars.cls[c1], kCodeChars.cls[c2]);
    if (!((kQuickCodeKeys >> key) & 1)) return -1;
    return kCodeChars.val[c0] * 100 + kCodeChars.val[c1] * 10 + kCodeChars.val[c2];
}

}  // namespace

namespace zhost {
std::wstring dxfText(std::string_view value)
{
    std::wstring s;
    unescapeInto(value, s);
    return s;
}
size_t dxfTextEnd(int code, std::string_view value)
{
    if (kindOf(code) != kString) return value.size();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\0') return i;
        if (value[i] != '^' || i + 1 == value.size() || !startsCaretCode(wchar_t(value[i + 1]))) continue;
        // A caret code takes the character after its caret: "^@" is a NUL.
        if (value[i + 1] == '@') return i;
        ++i;
    }
    return value.size();
}
bool dxfInteger(int code, std::string_view value, long long& v)
{
    long long n;
    if (!readInt(value, n) || !holds(kindOf(code), n)) return false;
    v = n;
    return true;
}
bool dxfWhole(std::string_view value)
{
    const char *end = value.data() + value.size(), *p = decimalStart(value.data(), end, false);
    if (!p) return false;
    if (*p == '-') ++p;
    while (p != end && *p >= '0' && *p <= '9') ++p;
    return onlyTrailingBlanks(p, end);
}
bool dxfReal(std::string_view value, double& v)
{
    return readReal(value.data(), value, v);
}
}  // namespace zhost

AcDb::DwgDataType acdbGroupCodeToType(AcDb::DxfCode code)
{
    return dataTypeOf(code);
}

HostDxfFiler::HostDxfFiler(AcDb::FilerType type, AcDbDatabase* pDb)
    : mPos(0), mLastItemStart(0), mbCanPushBack(false), mStatus(Acad::eOk), mType(type), mpDb(pDb)
{
    refresh();
}
HostDxfFiler::~HostDxfFiler() = default;

Acad::ErrorStatus HostDxfFiler::fail(Acad::ErrorStatus es)
{
    mStatus = es;
    return es;
}

// A real that is not a finite number is refused as the binary form refuses it: the record that
// holds it is not written, and the save names its object.
Acad::ErrorStatus HostDxfFiler::refuseNonFinite()
{
    noteNonFinite();
    return fail(Acad::eInvalidInput);
}

void HostDxfFiler::refresh() const
{
    mpText = mText.data();
    mpTextEnd = mpText + mText.size();
    mpSlots = mSlots.data();
    mnSlots = mSlots.size();
    mnQuickSlots = mnSlots;
}

std::string_view HostDxfFiler::longValueOf(const Slot& s) const
{
    const char* p = mpText + s.offset;
    std::string_view line(p, size_t(lineEnd(p, mpTextEnd) - p));
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void HostWrittenText::grow(size_t n)
{
    // Doubling: a text written item by item is copied a bounded number of times over. It starts
    // small: the few items a read leaves of an object are kept with it in the room they were
    // written in, and a drawing of many objects kept 4 KB for each.
    mBuf.resize(std::max(mnSize + n, std::max<size_t>(2 * mBuf.size(), 64)));
}

void HostDxfFiler::tokenizeWritten() const
{
    // What the filer wrote always splits into the items written.
    tokenize(mText.data(), mnTokenized, mText.size());
    mnTokenized = mText.size();
    refresh();
}

void HostDxfFiler::ownBorrowed()
{
    std::string text;
    std::vector<Slot> slots;
    slots.reserve(mnSlots);
    for (size_t i = 0; i < mnSlots; ++i) {
        const size_t at = appendLines(text, mpSlots[i].code, valueOf(mpSlots[i]));
        slots.emplace_back(Adesk::UInt32(at), mpSlots[i].code, mpSlots[i].size);
    }
    mText.assign(std::move(text));
    mSlots.swap(slots);
    mnTokenized = mText.size();
    mbCanonical = true;
    mbBorrowed = false;
    refresh();
}

void HostDxfFiler::appendItem(int code, std::string_view value)
{
    own();
    appendLines(mText, code, value);
}

Acad::ErrorStatus HostDxfFiler::add(int code, std::string_view value)
{
    // A code the text cannot read back would make all of it unreadable.
    if (code < -32768 || code > 32767) return Acad::eInvalidInput;
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    appendItem(code, value);
    return Acad::eOk;
}

namespace {

// A real's item, written into the text as a number is.
inline void appendReal(HostWrittenText& text, int code, double v, int precision)
{
    char* p = text.room(kNumberItemRoom);
    char* end = realText(v, precision, p + codeLine(p, code), p + kNumberItemRoom - 1);
    *end++ = '\n';
    text.commit(size_t(end - p));
}

}  // namespace

// A point or vector: x under the code, y under code + 10, z under code + 20; finite, as every real.
Acad::ErrorStatus HostDxfFiler::addCoords(int code, const double* v, int n, int precision)
{
    if (code < -32768 || code + 10 * (n - 1) > 32767) return Acad::eInvalidInput;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return refuseNonFinite();
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    own();
    for (int i = 0; i < n; ++i) appendReal(mText, code + 10 * i, v[i], precision);
    return Acad::eOk;
}

template <class Format>
Acad::ErrorStatus HostDxfFiler::addNumber(int code, Format formatValue)
{
    if (code < -32768 || code > 32767) return Acad::eInvalidInput;
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    own();
    char* p = mText.room(kNumberItemRoom);
    char* end = formatValue(p + codeLine(p, code), p + kNumberItemRoom - 1);
    *end++ = '\n';
    mText.commit(size_t(end - p));
    return Acad::eOk;
}

Acad::ErrorStatus HostDxfFiler::writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id)
{
    // Upper-case hexadecimal, as "%X" writes it.
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, uint64_t(outHandle(id.asOldId())), 16).ptr;
    for (char* p = buf; p != end; ++p)
        if (*p >= 'a' && *p <= 'f') *p = char(*p - 'a' + 'A');
    return add(code, std::string_view(buf, size_t(end - buf)));
}
Acad::ErrorStatus HostDxfFiler::writeInt8(AcDb::DxfCode code, Adesk::Int8 v)
{
    return addNumber(code, [v](char* first, char* last) { return std::to_chars(first, last, int(v)).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeInt16(AcDb::DxfCode code, Adesk::Int16 v)
{
    return addNumber(code, [v](char* first, char* last) { return std::to_chars(first, last, v).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeInt32(AcDb::DxfCode code, Adesk::Int32 v)
{
    return addNumber(code, [v](char* first, char* last) { return std::to_chars(first, last, v).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeInt64(AcDb::DxfCode code, Adesk::Int64 v)
{
    return addNumber(code, [v](char* first, char* last) { return std::to_chars(first, last, v).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeUInt8(AcDb::DxfCode code, Adesk::UInt8 v)
{
    return addNumber(code,
                     [v](char* first, char* last) { return std::to_chars(first, last, unsigned(v)).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeUInt16(AcDb::DxfCode code, Adesk::UInt16 v)
{
    return addNumber(code, [v](char* first, char* last) { return std::to_chars(first, last, v).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeUInt32(AcDb::DxfCode code, Adesk::UInt32 v)
{
    return addNumber(code, [v](char* first, char* last) { return std::to_chars(first, last, v).ptr; });
}
Acad::ErrorStatus HostDxfFiler::writeBool(AcDb::DxfCode code, bool v)
{
    return add(code, v ? "1" : "0");
}
Acad::ErrorStatus HostDxfFiler::writeDouble(AcDb::DxfCode code, double v, int precision)
{
    // DXF holds finite decimals only: "inf" or "nan" would not read back.
    if (!std::isfinite(v)) return refuseNonFinite();
    return addNumber(code,
                     [v, precision](char* first, char* last) { return realText(v, precision, first, last); });
}
Acad::ErrorStatus HostDxfFiler::writeString(AcDb::DxfCode code, const ACHAR* s)
{
    return add(code, escape(s ? s : L""));
}
Acad::ErrorStatus HostDxfFiler::writePoint2d(AcDb::DxfCode code, const AcGePoint2d& p, int precision)
{
    double v[2] = {p.x, p.y};
    return addCoords(code, v, 2, precision);
}
Acad::ErrorStatus HostDxfFiler::writePoint3d(AcDb::DxfCode code, const AcGePoint3d& p, int precision)
{
    double v[3] = {p.x, p.y, p.z};
    return addCoords(code, v, 3, precision);
}
Acad::ErrorStatus HostDxfFiler::writeVector2d(AcDb::DxfCode code, const AcGeVector2d& p, int precision)
{
    double v[2] = {p.x, p.y};
    return addCoords(code, v, 2, precision);
}
Acad::ErrorStatus HostDxfFiler::writeVector3d(AcDb::DxfCode code, const AcGeVector3d& p, int precision)
{
    double v[3] = {p.x, p.y, p.z};
    return addCoords(code, v, 3, precision);
}
Acad::ErrorStatus HostDxfFiler::writeBChunk(AcDb::DxfCode code, const ads_binary& chunk)
{
    if (chunk.clen < 0 || (chunk.clen > 0 && !chunk.buf)) return Acad::eInvalidInput;
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < chunk.clen; ++i) {
        unsigned char b = (unsigned char)chunk.buf[i];
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return add(code, text);
}

Acad::ErrorStatus HostDxfFiler::writeResBuf(const resbuf& rb)
{
    switch (kindOf(rb.restype)) {
        case kString:
            return writeString(AcDb::DxfCode(rb.restype), rb.resval.rstring);
        case kReal:
            return writeDouble(AcDb::DxfCode(rb.restype), rb.resval.rreal);
        case kPoint:
            return writePoint3d(AcDb::DxfCode(rb.restype),
                                AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
        case kInt16:
        case kInt8:
            return writeInt16(AcDb::DxfCode(rb.restype), rb.resval.rint);
        case kBool:
            return writeBool(AcDb::DxfCode(rb.restype), rb.resval.rint != 0);
        case kLong:
        case kInt32:
        case kInt64:
            return writeInt64(AcDb::DxfCode(rb.restype), rb.resval.mnLongLong);
        case kBinary:
            return writeBChunk(AcDb::DxfCode(rb.restype), rb.resval.rbinary);
        case kId: {
            AcDbObjectId id;
            id.setFromOldId(Adesk::Int64(rb.resval.rlname[0]));
            return writeObjectId(AcDb::DxfCode(rb.restype), id);
        }
    }
    return Acad::eInvalidInput;
}

namespace {

// The caller's resbuf given an item's code and a value cleared for the member set next. Its chain
// (rbnext) stays as it was.
inline ads_u_val& valueFor(resbuf* pRb, int code)
{
    pRb->restype = short(code);
    std::memset(&pRb->resval, 0, sizeof pRb->resval);
    return pRb->resval;
}

// Of the four characters ending a value of n characters (n = 2 to 4), those of the value (the
// word's top n bytes), and zeros in place of those before it.
constexpr std::uint32_t kValueBytes[5] = {0, 0, 0xFFFF0000u, 0xFFFFFF00u, 0xFFFFFFFFu};
constexpr std::uint32_t kLeadingZeros[5] = {0, 0, 0x00003030u, 0x00000030u, 0};

// A small integer item's value as the filer writes it: an optional minus and one to five digits,
// with nothing around them. False for any other text (it is read the general way, which gives the
// same value for this one) and for a number beyond the 16 bits an item may hold, signed or not
// (from -32768 to 65535: the caller tells it from its kind's range). The value lies in the text
// from textStart on.
inline bool readPlainShort(const char* textStart, const char* p, size_t n, int& value)
{
    // Flags and kinds are one digit; a mesh's indices mostly up to four.
    if (n == 1 && static_cast<unsigned>(*p - '0') <= 9) {
        value = *p - '0';
        return true;
    }
    if (n == 2) {
        const unsigned tens = static_cast<unsigned>(p[0] - '0'), units = static_cast<unsigned>(p[1] - '0');
        if (tens <= 9 && units <= 9) {
            value = static_cast<int>(tens * 10 + units);
            return true;
        }
    }
    const char* const end = p + n;
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        if (n - 2 <= 2 && end - textStart >= 4) {
            // Two to four digits as one word: the four characters ending the value (those before
            // it replaced by zeros), all digits, and their number.
            std::uint32_t word;
            std::memcpy(&word, end - 4, sizeof word);
            word = (word & kValueBytes[n]) | kLeadingZeros[n];
            if (((word & 0xF0F0F0F0u) | (((word + 0x06060606u) & 0xF0F0F0F0u) >> 4)) == 0x33333333u) {
                word = ((word & 0x0F0F0F0Fu) * 2561) >> 8;
                value = static_cast<int>((((word & 0x00FF00FFu) * 6553601) >> 16) & 0xFFFF);
                return true;
            }
        }
    }
    if (n == 0 || n > 6) return false;
    const bool bNegative = *p == '-';
    if (bNegative && ++p == end) return false;
    if (end - p > 5) return false;
    unsigned v = 0;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (d > 9) return false;
        v = v * 10 + d;
    }
    if (bNegative ? v > 32768u : v > 65535u) return false;
    value = bNegative ? -static_cast<int>(v) : static_cast<int>(v);
    return true;
}

}  // namespace

Acad::ErrorStatus HostDxfFiler::readResBuf(resbuf* pRb)
{
    // Most items of a record are small integers (flags, counts, indices), written as a few digits:
    // those are read here, in a call that calls nothing (so it needs no frame of its own), while
    // no failure is to be injected and the items are split. Everything else, any integer text
    // but the plain one included, goes the general way, which gives the same value.
    // A failure to be injected masks the bound to none, so the test stands once for both.
    if (mPos >= (mnQuickSlots & noFailureMask())) return readNextItem(pRb);
    const Slot& item = mpSlots[mPos];
    const int code = item.code;
    if (static_cast<unsigned>(code) >= static_cast<unsigned>(kCodeTableSize)) return readNextItem(pRb);
    const unsigned kind = kCodes.kinds[code];
    int value;
    if (kind <= kBool) {
        // A number beyond its kind's range (an 8-bit or a boolean one's: the reading holds 16 bits)
        // is refused the general way.
        if (!readPlainShort(mpText, mpText + item.offset, item.size, value) ||
            (kind != kInt16 && !holdsSmall(kind, value)))
            return readNextItem(pRb);
        countUnfailedCall();
        if (pRb) valueFor(pRb, code).rint = static_cast<short>(value);
        mLastItemStart = mPos++;
        mbCanPushBack = true;
        return Acad::eOk;
    }
    // Reals and points have a call of their own.
    if (kind - kReal > kPoint - kReal) return readNextItem(pRb);
    countUnfailedCall();
    mbCanPushBack = false;
    return readRealItem(pRb, item, kind == kPoint);
}

Acad::ErrorStatus HostDxfFiler::readNextItem(resbuf* pRb)
{
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    mbCanPushBack = false;
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    sync();
    mnQuickSlots = mnSlots;
    // Group 0 starts the next object: this object's data ends before it.
    if (mPos >= mnSlots || mpSlots[mPos].code == 0) return fail(Acad::eEndOfObject);
    const Slot& item = mpSlots[mPos];
    const Kind kind = kindOf(item.code);
    if (kind == kReal || kind == kPoint) return readRealItem(pRb, item, kind == kPoint);
    return readItem(pRb, item, kind);
}

Acad::ErrorStatus HostDxfFiler::readRealItem(resbuf* pRb, const Slot& item, bool bPoint)
{
    const int code = item.code;
    double v[3] = {0, 0, 0};
    // A point's y follows under code + 10 and its z, when present, under code + 20. One loop reads
    // them all, so that the real reading stands once in it, inline.
    const size_t nMost = bPoint ? 3 : 1;
    size_t used = 0;
    for (const Slot* pItem = &item;;) {
        if (!readReal(mpText, valueOf(*pItem), v[used])) return fail(Acad::eWrongDataType);
        if (++used == nMost) break;
        const size_t at = mPos + used;
        if (at >= mnSlots || mpSlots[at].code != code + 10 * static_cast<int>(used)) break;
        pItem = &mpSlots[at];
    }
    if (bPoint && used < 2) return fail(Acad::eWrongDataType);
    if (pRb) {
        ads_u_val& out = valueFor(pRb, code);
        if (bPoint) {
            for (int i = 0; i < 3; ++i) out.rpoint[i] = v[i];
        } else
            out.rreal = v[0];
    }
    mLastItemStart = mPos;
    mPos += used;
    mbCanPushBack = true;
    return Acad::eOk;
}

Acad::ErrorStatus HostDxfFiler::readItem(resbuf* pRb, const Slot& item, int kindOfItem)
{
    const std::string_view value = valueOf(item);
    const int code = item.code;
    size_t used = 1;
    // Each kind reads its value and, only when it reads, gives it to the caller in the same
    // step: one dispatch on the kind per item, and a failed read leaves the caller's resbuf as
    // it was.
    switch (static_cast<Kind>(kindOfItem)) {
        case kString:
            unescapeInto(value, mLastString);
            if (pRb) valueFor(pRb, code).rstring = &mLastString[0];
            break;
        case kReal:
        case kPoint:
            return readRealItem(pRb, item, kindOfItem == kPoint);
        case kInt16:
        case kInt8:
        case kBool: {
            long long v;
            if (!readInt(value, v) || !holds(kindOfItem, v)) return fail(Acad::eWrongDataType);
            if (pRb) valueFor(pRb, code).rint = short(v);
            break;
        }
        case kLong:
        case kInt32:
        case kInt64: {
            long long v;
            if (!readInt(value, v) || !holds(kindOfItem, v)) return fail(Acad::eWrongDataType);
            if (pRb) valueFor(pRb, code).mnLongLong = v;
            break;
        }
        case kBinary: {
            const std::string text = trimmed(std::string(value));
            if (text.size() % 2 || text.size() / 2 > 32767) return fail(Acad::eWrongDataType);
            mLastBinary.assign(text.size() / 2, 0);
            for (size_t i = 0; i < mLastBinary.size(); ++i) {
                int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
                if (hi < 0 || lo < 0) return fail(Acad::eWrongDataType);
                mLastBinary[i] = char(hi * 16 + lo);
            }
            if (pRb) {
                ads_u_val& out = valueFor(pRb, code);
                out.rbinary.clen = short(mLastBinary.size());
                out.rbinary.buf = mLastBinary.empty() ? nullptr : mLastBinary.data();
            }
            break;
        }
        case kId: {
            const std::string text = trimmed(std::string(value));
            errno = 0;
            char* end = nullptr;
            unsigned long long v = std::strtoull(text.c_str(), &end, 16);
            if (text.empty() || errno || !tookWhole(text, end)) return fail(Acad::eWrongDataType);
            const Adesk::LongPtr id = Adesk::LongPtr(mapHandle(Adesk::Int64(v), code, mPos));
            if (pRb) valueFor(pRb, code).rlname[0] = id;
            break;
        }
    }
    mLastItemStart = mPos;
    mPos += used;
    mbCanPushBack = true;
    return Acad::eOk;
}

void HostDxfFiler::pushBackItem()
{
    if (!mbCanPushBack) return;
    mPos = mLastItemStart;
    mbCanPushBack = false;
}

bool HostDxfFiler::atEOF()
{
    sync();
    return mPos >= mnSlots;
}
bool HostDxfFiler::atEndOfObject()
{
    sync();
    return mPos >= mnSlots || mpSlots[mPos].code == 0;
}

bool HostDxfFiler::atSubclassData(const ACHAR* subClassName)
{
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) {
        if (setStatus) fail(es);
        return false;
    }
    sync();
    if (!subClassName || mPos >= mnSlots || mpSlots[mPos].code != AcDb::kDxfSubclass) return false;
    const std::string_view value = valueOf(mpSlots[mPos]);
    if (isPlainText(value)) {
        // Compared in place: the marker is read for every object's every section.
        size_t i = 0;
        for (; i < value.size() && subClassName[i] != 0 && subClassName[i] == wchar_t(value[i]); ++i) {}
        if (i != value.size() || subClassName[i] != 0) return false;
    } else {
        std::wstring name;
        unescapeInto(value, name);
        if (name != subClassName) return false;
    }
    mLastItemStart = mPos++;
    mbCanPushBack = true;
    return true;
}

std::vector<HostDxfFiler::Item> HostDxfFiler::items() const
{
    sync();
    std::vector<Item> out;
    out.reserve(mnSlots);
    for (size_t i = 0; i < mnSlots; ++i) out.push_back(item(i));
    return out;
}

std::string HostDxfFiler::text() const
{
    if (!mbBorrowed && mbCanonical) return std::string(mText.data(), mText.size());
    sync();
    std::string out;
    for (size_t i = 0; i < mnSlots; ++i) {
        appendLines(out, mpSlots[i].code, valueOf(mpSlots[i]));
    }
    return out;
}

std::string HostDxfFiler::takeText()
{
    std::string out;
    if (!mbBorrowed && mbCanonical)
        out = mText.take();
    else
        out = text();
    mText.clear();
    mSlots.clear();
    mnTokenized = 0;
    mbCanonical = true;
    mbBorrowed = false;
    refresh();
    rewind();
    return out;
}

// Appends the items of the text [from, to) of base, their values where they stand there; false,
// and the items as they were, for malformed text.
namespace {

// Splits the text [p, end) into items, handing each to item(code, value, size): its value's first
// character and the value's length before the carriage returns that end it. False for malformed
// text, the items before the fault handed already.
template <class Item>
bool splitItems(const char* p, const char* const end, Item&& item)
{
    auto nextLine = [&](std::string_view& line) {
        if (p >= end) return false;
        const char* eol = lineEnd(p, end);
        line = std::string_view(p, size_t(eol - p));
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        p = eol == end ? end : eol + 1;
        return true;
    };
    std::string_view codeLine, valueLine;
    while (p < end) {
        // The common item: a code below 1000 as "%3d" writes it and its newline, then the value
        // line, read straight through.
        if (end - p > 4 && p[3] == '\n') {
            const int code = quickCode3(p);
            if (code >= 0) {
                const char* value = p + 4;
                const char* eol = lineEnd(value, end);
                size_t size = size_t(eol - value);
                p = eol == end ? end : eol + 1;
                while (size != 0 && value[size - 1] == '\r') --size;
                item(code, value, size);
                continue;
            }
        }
        // Any other code line: right-aligned digits and a newline are read as they are scanned;
        // the rest goes the general way.
        const char* q = p;
        while (q != end && *q == ' ') ++q;
        const char* digits = q;
        int code = 0;
        while (q != end && q - digits < 5 && static_cast<unsigned>(*q - '0') < 10)
            code = code * 10 + (*q++ - '0');
        if (q != digits && q != end && *q == '\n' && code <= 32767) {
            p = q + 1;
        } else {
            nextLine(codeLine);
            // Its leading blanks go before the fast read.
            codeLine.remove_prefix(std::min(codeLine.find_first_not_of(" \t"), codeLine.size()));
            long long n;
            if (!readInt(codeLine, n) || n < -32768 || n > 32767) return false;
            code = int(n);
        }
        if (!nextLine(valueLine)) return false;
        item(code, valueLine.data(), valueLine.size());
    }
    return true;
}

}  // namespace

bool HostDxfFiler::tokenize(const char* base, size_t from, size_t to) const
{
    const size_t slotStart = mSlots.size();
    if (to > UINT32_MAX) return false;
    // No item is shorter than three characters ("0", newline, empty value, newline): room for the
    // most there can be is taken at once, so the items are never moved while they are read.
    // The room grows by half at least: text split piece by piece as it is written and read in
    // turn would otherwise move every item at every piece.
    const size_t most = slotStart + (to - from) / 3 + 1;
    if (most > mSlots.capacity()) mSlots.reserve(std::max(most, mSlots.capacity() + mSlots.capacity() / 2));
    const bool ok = splitItems(base + from, base + to, [&](int code, const char* value, size_t size) {
        mSlots.emplace_back(Adesk::UInt32(value - base), Adesk::Int16(code),
                            size < kLongValue ? Adesk::UInt16(size) : kLongValue);
    });
    if (!ok) mSlots.resize(slotStart);
    return ok;
}

bool HostDxfFiler::countItems(std::string_view text, size_t& count, size_t* pComments)
{
    count = 0;
    if (pComments) *pComments = 0;
    if (text.size() > UINT32_MAX) return false;
    size_t n = 0, comments = 0;
    if (!splitItems(text.data(), text.data() + text.size(), [&n, &comments](int code, const char*, size_t) {
            ++n;
            comments += code == AcDb::kDxfComment ? 1 : 0;
        }))
        return false;
    count = n;
    if (pComments) *pComments = comments;
    return true;
}

size_t HostDxfFiler::lengthThroughEof(std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* through = nullptr;
    splitItems(text.data(), end, [&](int code, const char* value, size_t size) {
        if (through || code != 0 || std::string_view(value, size) != "EOF") return;
        through = value + size;
        while (through != end && *through == '\r') ++through;
        if (through != end) ++through;  // the newline
    });
    return through ? size_t(through - text.data()) : std::string_view::npos;
}

bool HostDxfFiler::appendText(std::string_view text)
{
    // Checked on its own and put in as text() gives it: the filer's items are split from it only
    // when something reads them (a drawing being saved is written and never read).
    HostDxfFiler check;
    if (!check.readText(text)) return false;
    std::string again;
    for (size_t i = 0; i < check.mnSlots; ++i)
        appendLines(again, check.mpSlots[i].code, check.valueOf(check.mpSlots[i]));
    // An item of a point's z code right after that point's x and y would be read as its z: the
    // point gets its z first, 0, as it reads without one.
    const int first = check.mnSlots != 0 ? check.mpSlots[0].code : 0;
    bool bGiveZ = false;
    if (kindOf(first - 20) == kPoint) {
        sync();
        bGiveZ = mnSlots >= 2 && mpSlots[mnSlots - 2].code == first - 20 &&
                 mpSlots[mnSlots - 1].code == first - 10;
    }
    own();
    if (bGiveZ) appendReal(mText, first, 0.0, AcDb::kDfltPrec);
    mText.append(again == text ? text : std::string_view(again));
    return true;
}

bool HostDxfFiler::flushTo(std::ostream& out, size_t atLeast)
{
    if (mbBorrowed || !mbCanonical) {
        // Text it does not own, or not as text() gives it: flushed whole, as text() gives it.
        if (atLeast > 0) return true;
        const std::string t = takeText();
        return bool(out.write(t.data(), std::streamsize(t.size())));
    }
    if (mText.size() < atLeast || mText.empty()) return true;
    out.write(mText.data(), std::streamsize(mText.size()));
    // clear() keeps the room: the next piece is written where this one was.
    mText.clear();
    mSlots.clear();
    mnTokenized = 0;
    refresh();
    rewind();
    return bool(out);
}

bool HostDxfFiler::setText(std::string text)
{
    mText.assign(std::move(text));
    mSlots.clear();
    const bool ok = tokenize(mText.data(), 0, mText.size());
    if (!ok) mText.clear();
    mnTokenized = mText.size();
    mbCanonical = mText.empty();
    mbBorrowed = false;
    refresh();
    rewind();
    return ok;
}

bool HostDxfFiler::readText(std::string_view text)
{
    mText.clear();
    mSlots.clear();
    mnTokenized = 0;
    mbCanonical = true;
    mbBorrowed = false;
    const bool ok = tokenize(text.data(), 0, text.size());
    refresh();
    if (ok) {
        mpText = text.data();
        mpTextEnd = mpText + text.size();
        mbBorrowed = true;
    }
    rewind();
    return ok;
}

void HostDxfFiler::readItemsOf(const HostDxfFiler& source, size_t first, size_t last)
{
    last = std::min(last, source.itemCount());
    first = std::min(first, last);
    mText.clear();
    mSlots.clear();
    mnTokenized = 0;
    mbCanonical = true;
    mpText = source.mpText;
    mpTextEnd = source.mpTextEnd;
    mpSlots = source.mpSlots + first;
    mnSlots = last - first;
    mnQuickSlots = mnSlots;
    mbBorrowed = true;
    rewind();
}

void HostDxfFiler::rewind()
{
    mPos = 0;
    mbCanPushBack = false;
}

bool HostDxfFiler::saveToFile(const char* path) const
{
    FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return false;
    std::string t = text();
    bool ok = t.empty() || std::fwrite(t.data(), 1, t.size(), f) == t.size();
    return std::fclose(f) == 0 && ok;
}

bool HostDxfFiler::loadFromFile(const char* path)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::string t;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) t.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok && setText(std::move(t));
}
