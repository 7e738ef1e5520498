// Wide printf-style formatting by the platform's rules. The format is walked
// here; each number is formatted by the C library in the "C" locale, never by
// its wide printf, whose %s means a narrow string on this platform.
#include "WideFormat.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <locale.h>

#include "TextCodec.h"

namespace zplatform {

namespace {

// Widths and precisions beyond this are taken as this, so that a hostile
// format cannot ask for gigabytes of padding.
const int kMaxField = 1 << 20;

// Length prefix of a conversion. The same value can mean different things: l leaves an integer at
// 32 bits but makes a string or character wide, and longDouble before an integer conversion reads
// 64 bits.
enum class Size
{
    none,
    hh,
    h,
    l,
    ll,
    ptr,
    longDouble,
    wide
};

// One parsed conversion. A precision of -1 means none was given, which differs from 0: "%.0d"
// prints nothing for the value 0.
struct Spec
{
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    Size size = Size::none;
};

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope
{
public:
    CLocaleScope()
    {
        // Created once and kept for the life of the process, since any thread may have it in use.
        // If it cannot be created, the thread's locale is left alone and the destructor has
        // nothing to restore.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        m_previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    }
    ~CLocaleScope()
    {
        if (m_previous) uselocale(m_previous);
    }
    // A copy would restore the earlier locale a second time, possibly after someone else had
    // changed it.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

void AppendPadded(std::wstring& out, const wchar_t* text, size_t n, const Spec& spec)
{
    // Width is a minimum counted in wide characters: longer text is never cut. Zeros are used only
    // on the left, as zeros on the right would change a number.
    size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    size_t pad = width > n ? width - n : 0;
    if (!spec.left) out.append(pad, spec.zero ? L'0' : L' ');
    out.append(text, n);
    if (spec.left) out.append(pad, L' ');
}

// Builds the narrow conversion for the C library from the parsed flags.
std::string NarrowSpec(const Spec& spec, const char* length, char conversion)
{
    // Flags, width, precision, length and conversion must come in this order. A left-aligned width
    // 8 with precision 3 and "ll" gives "%-8.3lld".
    std::string f = "%";
    if (spec.left) f += '-';
    if (spec.plus) f += '+';
    if (spec.space) f += ' ';
    if (spec.alt) f += '#';
    if (spec.zero) f += '0';
    if (spec.width > 0) f += std::to_string(spec.width);
    if (spec.precision >= 0) f += '.' + std::to_string(spec.precision);
    f += length;
    f += conversion;
    return f;
}

// T must be the type that the length and conversion in format name, because snprintf takes it on
// trust.
template <class T>
void AppendNumber(std::wstring& out, const std::string& format, T value)
{
    char small[128];
    int n = snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0) return;
    const char* text = small;
    std::string big;
    // n leaves out the terminator, so a result of exactly 128 characters already needs the larger
    // buffer. The value is then formatted again from the start.
    if (static_cast<size_t>(n) >= sizeof small) {
        big.assign(static_cast<size_t>(n) + 1, '\0');
        snprintf(&big[0], big.size(), format.c_str(), value);
        text = big.data();
    }
    for (int i = 0; i < n; ++i) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
}

// No flag, width or precision: the conversion writes the number alone.
bool IsPlain(const Spec& spec)
{
    // The precision test matters even for 0, which suppresses the digit of a zero value.
    return !spec.left && !spec.plus && !spec.space && !spec.alt && !spec.zero && spec.width == 0 &&
           spec.precision < 0;
}

// A plain %d, the commonest conversion (a drawing's texts make thousands), written as the C
// library writes it without its pass over a narrow format.
void AppendDecimal(std::wstring& out, long long value)
{
    // A 64-bit value has at most 20 decimal digits.
    wchar_t digits[24];
    int n = 0;
    // Negated as unsigned, because the smallest long long has no positive counterpart.
    unsigned long long u =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Digits come out lowest first, 305 as 5, 0, 3, and are written back in reverse. The do loop
    // gives the value 0 its one digit.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0) out.push_back(L'-');
    while (n > 0) out.push_back(digits[--n]);
}

// Reads a width or precision: digits or '*' from the arguments.
int ReadField(const wchar_t*& p, va_list& args, bool& fromArgs)
{
    fromArgs = false;
    if (*p == L'*') {
        ++p;
        fromArgs = true;
        // May be negative or huge; the caller sorts that out.
        return va_arg(args, int);
    }
    int value = 0;
    while (*p >= L'0' && *p <= L'9') {
        // Stops adding once the limit is reached, so value cannot overflow, yet the remaining
        // digits are still skipped. No digits at all give 0, so "%.f" means precision 0.
        if (value < kMaxField) value = value * 10 + (*p - L'0');
        ++p;
    }
    return value > kMaxField ? kMaxField : value;
}

int ClampField(int v)
{
    return v > kMaxField ? kMaxField : v;
}

// Moves p past the prefix, if there is one, and leaves it on the conversion character.
Size ReadSize(const wchar_t*& p)
{
    switch (*p) {
        case L'h':
            ++p;
            if (*p == L'h') {
                ++p;
                return Size::hh;
            }
            return Size::h;
        case L'l':
            ++p;
            if (*p == L'l') {
                ++p;
                return Size::ll;
            }
            return Size::l;
        case L'w':
            ++p;
            return Size::wide;
        case L'L':
            ++p;
            return Size::longDouble;
        case L'j':
            ++p;
            return Size::ll;
        case L'z':
        case L't':
            ++p;
            return Size::ptr;
        case L'I':
            // The terminator fails the first comparison it meets, so nothing past the end of the
            // format is read.
            if (p[1] == L'6' && p[2] == L'4') {
                p += 3;
                return Size::ll;
            }
            if (p[1] == L'3' && p[2] == L'2') {
                p += 3;
                return Size::none;
            }
            ++p;
            return Size::ptr;
        default:
            return Size::none;
    }
}

long long ReadSigned(va_list& args, Size size)
{
    // Variadic calls pass small types as int, so hh and h cut the value back: 300 with %hhd prints
    // 44. The result is widened to suit the "ll" given to NarrowSpec.
    switch (size) {
        case Size::hh:
            return static_cast<signed char>(va_arg(args, int));
        case Size::h:
            return static_cast<short>(va_arg(args, int));
        case Size::ll:
        case Size::longDouble:
            return va_arg(args, long long);
        case Size::ptr:
            return static_cast<long long>(va_arg(args, intptr_t));
        default:
            return va_arg(args, int);  // long is 32-bit on the platform
    }
}

unsigned long long ReadUnsigned(va_list& args, Size size)
{
    // Widening from the unsigned type adds zeros, so -1 with %x prints ffffffff, not sixteen
    // digits.
    switch (size) {
        case Size::hh:
            return static_cast<unsigned char>(va_arg(args, unsigned));
        case Size::h:
            return static_cast<unsigned short>(va_arg(args, unsigned));
        case Size::ll:
        case Size::longDouble:
            return va_arg(args, unsigned long long);
        case Size::ptr:
            return static_cast<unsigned long long>(va_arg(args, uintptr_t));
        default:
            return va_arg(args, unsigned);
    }
}

void AppendString(std::wstring& out, va_list& args, const Spec& spec, bool wide)
{
    // The limit also bounds the reading, so an unterminated buffer is fine when the precision
    // covers no more than its length.
    size_t limit = spec.precision >= 0 ? static_cast<size_t>(spec.precision) : SIZE_MAX;
    if (wide) {
        const wchar_t* s = va_arg(args, const wchar_t*);
        if (!s) s = L"(null)";
        AppendPadded(out, s, wcsnlen(s, limit), spec);
        return;
    }
    const char* s = va_arg(args, const char*);
    if (!s) s = "(null)";
    // Precision counts source bytes here, before conversion, while the width applies to the
    // converted characters.
    std::wstring w = WideFromNarrow(s, strnlen(s, limit));
    AppendPadded(out, w.data(), w.size(), spec);
}

void AppendChar(std::wstring& out, va_list& args, const Spec& spec, bool wide)
{
    int v = va_arg(args, int);
    // A narrow character is taken as its Latin-1 code. The length passed below is 1, so even a
    // null character is written.
    wchar_t ch = wide ? static_cast<wchar_t>(v) : static_cast<wchar_t>(static_cast<unsigned char>(v));
    AppendPadded(out, &ch, 1, spec);
}

void AppendPointer(std::wstring& out, va_list& args, const Spec& spec)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
    wchar_t digits[sizeof(void*) * 2];
    const int count = static_cast<int>(sizeof(void*) * 2);
    // Filled from the last digit back, with leading zeros kept: 16 digits where pointers have 64
    // bits.
    for (int i = count - 1; i >= 0; --i, v >>= 4) digits[i] = L"0123456789ABCDEF"[v & 0xF];
    Spec padding = spec;
    // Extra width is filled with spaces even under the 0 flag.
    padding.zero = false;
    AppendPadded(out, digits, static_cast<size_t>(count), padding);
}

}  // namespace

void FormatWide(std::wstring& out, const wchar_t* pszFormat, va_list argsIn)
{
    if (!pszFormat) return;
    CLocaleScope cLocale;
    va_list args;
    // The caller's list stays where it was, and the helpers take this copy by reference so that
    // each goes on where the last one stopped.
    va_copy(args, argsIn);
    const wchar_t* p = pszFormat;
    while (*p) {
        if (*p != L'%') {
            const wchar_t* next = wcschr(p, L'%');
            size_t n = next ? static_cast<size_t>(next - p) : wcslen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        // Remembered so that an unknown conversion can be copied out as written.
        const wchar_t* start = p++;
        Spec spec;
        for (;; ++p) {
            if (*p == L'-')
                spec.left = true;
            else if (*p == L'+')
                spec.plus = true;
            else if (*p == L' ')
                spec.space = true;
            else if (*p == L'#')
                spec.alt = true;
            else if (*p == L'0')
                spec.zero = true;
            else
                break;
        }
        bool fromArgs = false;
        int width = ReadField(p, args, fromArgs);
        // A negative width from '*' means left alignment: -6 with 42 gives "42" and four spaces.
        // INT32_MIN cannot be negated and goes straight to the limit.
        if (width < 0) {
            spec.left = true;
            width = width == INT32_MIN ? kMaxField : -width;
        }
        spec.width = ClampField(width);
        if (*p == L'.') {
            ++p;
            int precision = ReadField(p, args, fromArgs);
            // A negative precision from '*' counts as not given.
            spec.precision = precision < 0 ? -1 : ClampField(precision);
        }
        // Done after the width is read, since a negative '*' also sets left.
        if (spec.left) spec.zero = false;
        spec.size = ReadSize(p);
        wchar_t conversion = *p;
        // A format ending inside a conversion leaves p on the terminator, so the loop ends after
        // the default case copies the unfinished text.
        if (conversion) ++p;
        switch (conversion) {
            case L'd':
            case L'i':
                if (IsPlain(spec))
                    AppendDecimal(out, ReadSigned(args, spec.size));
                else
                    AppendNumber(out, NarrowSpec(spec, "ll", 'd'), ReadSigned(args, spec.size));
                break;
            case L'u':
            case L'o':
            case L'x':
            case L'X':
                AppendNumber(out, NarrowSpec(spec, "ll", static_cast<char>(conversion)),
                             ReadUnsigned(args, spec.size));
                break;
            case L'f':
            case L'F':
            case L'e':
            case L'E':
            case L'g':
            case L'G':
            case L'a':
            case L'A':
                if (spec.size == Size::longDouble)
                    AppendNumber(out, NarrowSpec(spec, "L", static_cast<char>(conversion)),
                                 va_arg(args, long double));
                else
                    AppendNumber(out, NarrowSpec(spec, "", static_cast<char>(conversion)),
                                 va_arg(args, double));
                break;
            case L's':
            case L'S': {
                // The prefix decides first; without one, %s is wide and %S narrow. So %hs is
                // narrow and %lS wide.
                bool wide = spec.size == Size::l || spec.size == Size::wide ||
                            (conversion == L's' && spec.size != Size::h && spec.size != Size::hh);
                AppendString(out, args, spec, wide);
                break;
            }
            case L'c':
            case L'C': {
                bool wide = spec.size == Size::l || spec.size == Size::wide ||
                            (conversion == L'c' && spec.size != Size::h && spec.size != Size::hh);
                AppendChar(out, args, spec, wide);
                break;
            }
            case L'p':
                AppendPointer(out, args, spec);
                break;
            case L'n':
                // Writing through an argument is refused, as the platform does by default.
                (void)va_arg(args, void*);
                break;
            case L'%':
                out.push_back(L'%');
                break;
            default:
                // Not a conversion: keep the text as written.
                out.append(start, static_cast<size_t>(p - start));
                break;
        }
    }
    va_end(args);
}

}  // namespace zplatform
