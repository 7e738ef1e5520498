/*
 * Folds case character by character, converts wide strings to and from UTF-8, and copies text into
 * fixed buffers. The functions share no state, so they can be called in any order. Null source
 * strings give empty results, while surrogates, values beyond Unicode and broken UTF-8 sequences
 * become U+FFFD instead of failing.
 */
#include "WinText.h"

#include <cstring>

namespace zwin {

wchar_t FoldChar(wchar_t c)
{
    if (c >= L'A' && c <= L'Z') return wchar_t(c + 32);
    // 0xD7 is the multiplication sign, which has no lower case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return wchar_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return wchar_t(c + 32);  // А..Я
    // This block lies 80 below its small letters, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return wchar_t(c + 80);  // Ѐ..Џ
    return c;
}

std::wstring Fold(const wchar_t* s)
{
    std::wstring out;
    if (!s) return out;
    for (; *s; ++s) out += FoldChar(*s);
    return out;
}

std::string ToUtf8(const wchar_t* s)
{
    std::string out;
    if (!s) return out;
    for (; *s; ++s) {
        uint32_t c = uint32_t(*s);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const char* s)
{
    std::wstring out;
    if (!s) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned char b = *p;
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out += wchar_t(0xFFFD);
            ++p;
            continue;
        }
        uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        int i = 1;
        for (; i <= extra; ++i) {
            // The terminating zero fails this test too, so a sequence cut off by the end of the
            // string isn't read past it.
            if ((p[i] & 0xC0) != 0x80) break;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (i <= extra) {  // truncated sequence: skip its lead byte only
            out += wchar_t(0xFFFD);
            ++p;
            continue;
        }
        out += wchar_t(c);
        p += extra + 1;
    }
    return out;
}

int CopyTruncated(const std::wstring& text, wchar_t* buffer, int cch)
{
    if (!buffer || cch <= 0) return 0;
    size_t n = text.size();
    // Leaves room for the terminator: "Hello" with cch 4 is cut to "Hel" and answers 3.
    if (n > size_t(cch - 1)) n = size_t(cch - 1);
    if (n) std::memcpy(buffer, text.data(), n * sizeof(wchar_t));
    buffer[n] = 0;
    return int(n);
}

}  // namespace zwin
