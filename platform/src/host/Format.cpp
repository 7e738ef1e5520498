// Formatting with the platform's wide-format rules, and UTF-8 conversions.
#include <cwchar>
#include <string>

#include "HostInternal.h"

namespace zhost {

namespace {

std::wstring formatOne(const std::wstring& spec, ...) {
    va_list ap;
    va_start(ap, spec);
    std::wstring out(64, L'\0');
    for (;;) {
        va_list cp;
        va_copy(cp, ap);
        int n = std::vswprintf(&out[0], out.size(), spec.c_str(), cp);
        va_end(cp);
        if (n >= 0 && size_t(n) < out.size()) {
            out.resize(size_t(n));
            break;
        }
        if (out.size() > (1u << 24)) {
            out.clear();
            break;
        }
        out.resize(out.size() * 4);
    }
    va_end(ap);
    return out;
}

}  // namespace

std::wstring vformat(const ACHAR* format, va_list args) {
    std::wstring out;
    if (!format) return out;
    va_list ap;
    va_copy(ap, args);
    for (const ACHAR* p = format; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        const ACHAR* start = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        std::wstring spec = L"%";
        while (*p && std::wcschr(L"-+ #0", *p)) spec += *p++;
        int width = 0, precision = -1;
        bool starWidth = false, starPrecision = false;
        if (*p == L'*') {
            starWidth = true;
            ++p;
        } else
            while (*p >= L'0' && *p <= L'9') width = width * 10 + (*p++ - L'0');
        if (*p == L'.') {
            ++p;
            precision = 0;
            if (*p == L'*') {
                starPrecision = true;
                ++p;
            } else
                while (*p >= L'0' && *p <= L'9') precision = precision * 10 + (*p++ - L'0');
        }
        if (starWidth) width = va_arg(ap, int);
        if (starPrecision) precision = va_arg(ap, int);
        if (width > 4096) width = 4096;  // keep a hostile width from eating memory
        if (width < -4096) width = -4096;
        if (precision > 4096) precision = 4096;
        if (width < 0) {
            spec += L'-';
            width = -width;
        }
        if (width) spec += std::to_wstring(width);
        if (precision >= 0) spec += L"." + std::to_wstring(precision);
        // Length: h, hh, l, ll, I64, I32, z, L.
        int longs = 0;
        bool narrow = false, is64 = false, isSize = false;
        for (;;) {
            if (*p == L'h') {
                narrow = true;
                ++p;
            } else if (*p == L'l') {
                ++longs;
                ++p;
            } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                is64 = true;
                p += 3;
            } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
                p += 3;
            } else if (*p == L'z' || *p == L'I') {
                isSize = true;
                ++p;
            } else if (*p == L'L') {
                ++p;
            } else
                break;
        }
        ACHAR conv = *p ? *p++ : L'\0';
        switch (conv) {
        case L'd':
        case L'i':
            if (is64 || longs >= 2) out += formatOne(spec + L"lld", va_arg(ap, long long));
            else if (isSize || longs == 1) out += formatOne(spec + L"lld", (long long)va_arg(ap, intptr_t));
            else out += formatOne(spec + L"d", va_arg(ap, int));
            break;
        case L'u':
        case L'x':
        case L'X':
        case L'o': {
            std::wstring c(1, conv);
            if (is64 || longs >= 2) out += formatOne(spec + L"ll" + c, va_arg(ap, unsigned long long));
            else if (isSize || longs == 1) out += formatOne(spec + L"ll" + c, (unsigned long long)va_arg(ap, uintptr_t));
            else out += formatOne(spec + c, va_arg(ap, unsigned int));
            break;
        }
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            out += formatOne(spec + std::wstring(1, conv), va_arg(ap, double));
            break;
        case L'c':
        case L'C':
            if (narrow || conv == L'C') out += formatOne(spec + L"lc", (wint_t)(unsigned char)va_arg(ap, int));
            else out += formatOne(spec + L"lc", (wint_t)va_arg(ap, int));
            break;
        case L's':
        case L'S':
            if (narrow || conv == L'S') {
                const char* s = va_arg(ap, const char*);
                out += formatOne(spec + L"ls", fromUtf8(s ? s : "(null)").c_str());
            } else {
                const wchar_t* s = va_arg(ap, const wchar_t*);
                out += formatOne(spec + L"ls", s ? s : L"(null)");
            }
            break;
        case L'p':
            out += formatOne(spec + L"p", va_arg(ap, void*));
            break;
        case L'q': {
            (void)va_arg(ap, int);  // the units mode: always the drawing's decimal units here
            double v = va_arg(ap, double);
            if (*p == L'*') ++p;
            int digits = precision < 0 || precision > 15 ? 15 : (precision == 0 ? 1 : precision);
            out += formatOne(L"%.*g", digits, v);
            break;
        }
        case L'n':
            (void)va_arg(ap, void*);  // never written through
            break;
        default:
            out.append(start, p);  // not a conversion: keep the text as it stands
            break;
        }
    }
    va_end(ap);
    return out;
}

std::string toUtf8(const std::wstring& s) {
    std::string out;
    for (wchar_t wc : s) {
        uint32_t c = uint32_t(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) out += char(c);
        else if (c < 0x800) {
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

std::wstring fromUtf8(const std::string& s) {
    std::wstring out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = (unsigned char)s[i];
        uint32_t c;
        int extra;
        if (b < 0x80) c = b, extra = 0;
        else if ((b & 0xE0) == 0xC0) c = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0) c = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0) c = b & 0x07, extra = 3;
        else {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size() || (((unsigned char)s[i + size_t(k)]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (((unsigned char)s[i + size_t(k)]) & 0x3F);
        }
        if (!ok) {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        out += wchar_t(c);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace zhost
