// Text conversions and the fixed case mapping used by the string classes.
#include "TextCodec.h"

// Converts between UTF-8 bytes and wide strings and maps letters between cases by fixed code
// ranges. Narrow input is first tried as strict UTF-8 and, if that fails anywhere, reread whole
// with one character per byte. The reverse direction does not fail: it substitutes a replacement
// character for bad values. The functions keep no state, and the code relies on one wchar_t
// holding a full code point, so no surrogate pairs are built or joined.
static_assert(sizeof(wchar_t) == 4, "wide characters hold whole code points here");

namespace zplatform {

bool DecodeUtf8(const char* p, size_t n, std::wstring& out)
{
    out.clear();
    // A sequence gives at most one character per byte, so n is enough room.
    out.reserve(n);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        size_t extra;
        // least is the smallest code point that needs this sequence length; anything below it was
        // encoded overlong.
        unsigned cp, least;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Written as a subtraction because i < n holds here, so it cannot wrap, and no byte past n
        // is read.
        if (n - i - 1 < extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned b = s[i + k];
            if ((b & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        // C0 80, for example, decodes to 0, below its least of 0x80, and is refused.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(static_cast<wchar_t>(cp));
        i += extra + 1;
    }
    return true;
}

std::wstring WideFromNarrow(const char* p, size_t n)
{
    std::wstring out;
    if (!p || n == 0) return out;
    if (DecodeUtf8(p, n, out)) return out;
    // Overwrites whatever the failed decoding left in out. A lone E9 byte fails as a cut-off
    // sequence and becomes U+00E9 here; the unsigned cast keeps it from being sign-extended.
    out.assign(n, L'\0');
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<wchar_t>(static_cast<unsigned char>(p[i]));
    return out;
}

std::string Utf8FromWide(const wchar_t* p, size_t n)
{
    std::string out;
    if (!p) return out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so a negative wchar_t lands above 0x10FFFF and is replaced as well.
        uint32_t cp = static_cast<uint32_t>(p[i]);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC is written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

// Latin Extended-A pairs an upper-case letter with the next code; in two runs
// the upper-case letter sits on the odd code, elsewhere on the even one.
bool LatinExtAUpperIsOdd(unsigned u)
{
    return (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
}
// Letters of the block without a simple pair (dotted/dotless i, kra, n-apostrophe, long s).
bool LatinExtAUnpaired(unsigned u)
{
    return u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F;
}
// Cyrillic supplement letters paired even (upper) with odd (lower).
bool CyrillicEvenPair(unsigned u)
{
    return (u >= 0x460 && u <= 0x481) || (u >= 0x48A && u <= 0x4BF) || (u >= 0x4D0 && u <= 0x4FF);
}

}  // namespace

wchar_t ToLowerChar(wchar_t ch) noexcept
{
    unsigned u = static_cast<unsigned>(ch);
    if (u < 0x80) return (u >= 'A' && u <= 'Z') ? static_cast<wchar_t>(u + 0x20) : ch;
    // 0xD7 is the multiplication sign in the middle of the capitals and has no lower case.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<wchar_t>(u + 0x20);
    if (u >= 0x100 && u <= 0x17F) {
        if (LatinExtAUnpaired(u)) return ch;
        // Y with diaeresis has its small form back in Latin-1. Tested before the parity rule,
        // which would take the even code for a capital and answer 0x179.
        if (u == 0x178) return static_cast<wchar_t>(0xFF);
        // So 0x100 gives 0x101, while 0x139, in an odd run, gives 0x13A.
        bool isUpper = LatinExtAUpperIsOdd(u) ? (u & 1) != 0 : (u & 1) == 0;
        return isUpper ? static_cast<wchar_t>(u + 1) : ch;
    }
    // The accented Greek capitals lie at irregular distances from their small letters and are
    // handled one group at a time; 0x3A2 is an unassigned gap in the plain alphabet.
    if (u >= 0x386 && u <= 0x3AB) {
        if (u == 0x386) return static_cast<wchar_t>(0x3AC);
        if (u >= 0x388 && u <= 0x38A) return static_cast<wchar_t>(u + 0x25);
        if (u == 0x38C) return static_cast<wchar_t>(0x3CC);
        if (u == 0x38E || u == 0x38F) return static_cast<wchar_t>(u + 0x3F);
        if (u >= 0x391 && u != 0x3A2) return static_cast<wchar_t>(u + 0x20);
        return ch;
    }
    if (u >= 0x400 && u <= 0x40F) return static_cast<wchar_t>(u + 0x50);
    if (u >= 0x410 && u <= 0x42F) return static_cast<wchar_t>(u + 0x20);
    if (u >= 0x460 && u <= 0x4FF) {
        // Codes 0x482 to 0x489 are outside the pairs and stay unchanged.
        if (CyrillicEvenPair(u)) return (u & 1) ? ch : static_cast<wchar_t>(u + 1);
        if (u == 0x4C0) return static_cast<wchar_t>(0x4CF);
        // In this run the capital is the odd code, so 0x4C1 gives 0x4C2.
        if (u >= 0x4C1 && u <= 0x4CE) return (u & 1) ? static_cast<wchar_t>(u + 1) : ch;
    }
    return ch;
}

wchar_t ToUpperChar(wchar_t ch) noexcept
{
    unsigned u = static_cast<unsigned>(ch);
    if (u < 0x80) return (u >= 'a' && u <= 'z') ? static_cast<wchar_t>(u - 0x20) : ch;
    // 0xF7 is the division sign. Sharp s at 0xDF lies below the range and stays as it is.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<wchar_t>(u - 0x20);
    if (u == 0xFF) return static_cast<wchar_t>(0x178);
    if (u >= 0x100 && u <= 0x17F) {
        if (LatinExtAUnpaired(u) || u == 0x178) return ch;
        // A small letter follows its capital, so the code before it must belong to the same kind
        // of run: 0x17A goes to 0x179, and 0x101 to 0x100.
        bool isLower = LatinExtAUpperIsOdd(u) ? (u & 1) == 0 && LatinExtAUpperIsOdd(u - 1)
                                              : (u & 1) != 0 && !LatinExtAUpperIsOdd(u - 1);
        return isLower ? static_cast<wchar_t>(u - 1) : ch;
    }
    if (u >= 0x3AC && u <= 0x3CE) {
        if (u == 0x3AC) return static_cast<wchar_t>(0x386);
        if (u >= 0x3AD && u <= 0x3AF) return static_cast<wchar_t>(u - 0x25);
        if (u == 0x3CC) return static_cast<wchar_t>(0x38C);
        if (u == 0x3CD || u == 0x3CE) return static_cast<wchar_t>(u - 0x3F);
        // Must precede the general range, which would give the unassigned 0x3A2. Lowering the
        // result gives 0x3C3, so this letter does not survive a round trip.
        if (u == 0x3C2) return static_cast<wchar_t>(0x3A3);  // final sigma
        if (u >= 0x3B1 && u <= 0x3CB) return static_cast<wchar_t>(u - 0x20);
        return ch;
    }
    if (u >= 0x430 && u <= 0x44F) return static_cast<wchar_t>(u - 0x20);
    if (u >= 0x450 && u <= 0x45F) return static_cast<wchar_t>(u - 0x50);
    if (u >= 0x460 && u <= 0x4FF) {
        if (CyrillicEvenPair(u)) return (u & 1) ? static_cast<wchar_t>(u - 1) : ch;
        if (u == 0x4CF) return static_cast<wchar_t>(0x4C0);
        if (u >= 0x4C1 && u <= 0x4CE) return (u & 1) ? ch : static_cast<wchar_t>(u - 1);
    }
    return ch;
}

}  // namespace zplatform
