// Formatting and text conversions of the host stand-in, on top of the
// platform's own wide formatting and codecs.
#include <string>

#include "../TextCodec.h"
#include "../WideFormat.h"
#include "HostInternal.h"

namespace zhost {

std::wstring vformat(const ACHAR* format, va_list args)
{
    std::wstring out;
    if (!format) return out;
    // The host's "%q" (a units mode and a number) becomes "%.0d" for the mode,
    // which prints nothing for mode 0, and "%.<n>g" for the number.
    std::wstring fmt;
    for (const ACHAR* p = format; *p;) {
        if (*p != L'%') {
            fmt += *p++;
            continue;
        }
        const ACHAR* start = p++;
        if (*p == L'%') {
            fmt += L"%%";
            ++p;
            continue;
        }
        int stars = 0, precision = -1;
        while (*p && std::wstring(L"-+ #0").find(*p) != std::wstring::npos) ++p;
        if (*p == L'*') {
            ++stars;
            ++p;
        }
        while (*p >= L'0' && *p <= L'9') ++p;
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                ++stars;
                ++p;
            } else {
                precision = 0;
                for (; *p >= L'0' && *p <= L'9'; ++p)
                    if (precision < 1000) precision = precision * 10 + (*p - L'0');
            }
        }
        const ACHAR* conv = p;
        while (*conv && std::wstring(L"hlLIzjtw0123456789").find(*conv) != std::wstring::npos) ++conv;
        if (*conv != L'q') {
            fmt.append(start, p);  // not ours: the platform formats it
            continue;
        }
        p = conv + 1;
        if (*p == L'*') ++p;
        for (int i = 0; i < stars; ++i) fmt += L"%.0d";
        int digits = precision < 0 || precision > 15 ? 15 : (precision == 0 ? 1 : precision);
        fmt += L"%.0d%." + std::to_wstring(digits) + L"g";
    }
    zplatform::FormatWide(out, fmt.c_str(), args);
    return out;
}

std::string toUtf8(const std::wstring& s)
{
    return zplatform::Utf8FromWide(s.data(), s.size());
}
std::wstring fromUtf8(const std::string& s)
{
    return zplatform::WideFromNarrow(s.data(), s.size());
}

}  // namespace zhost
