// The host's DXF filer interface and the stand-in's group-code text filer.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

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
enum Kind
{
    kString,
    kReal,
    kPoint,
    kInt16,
    kLong,
    kInt64,
    kBool,
    kBinary,
    kId
};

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
    if (code >= 270 && code <= 289) return kInt16;
    if (code >= 290 && code <= 299) return kBool;
    if (code >= 300 && code <= 309) return kString;
    if (code >= 310 && code <= 319) return kBinary;
    if (code >= 320 && code <= 369) return kId;
    if (code >= 370 && code <= 389) return kInt16;
    if (code >= 390 && code <= 399) return kId;
    if (code >= 400 && code <= 409) return kInt16;
    if (code >= 420 && code <= 429) return kLong;
    if (code >= 440 && code <= 459) return kLong;
    if (code >= 460 && code <= 469) return kReal;
    if (code >= 480 && code <= 481) return kId;
    if (code == 1004) return kBinary;
    if (code >= 1010 && code <= 1059) return kReal;
    if (code >= 1060 && code <= 1070) return kInt16;
    if (code == 1071) return kLong;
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
            return (code >= 280 && code <= 289) ? AcDb::kDwgInt8 : AcDb::kDwgInt16;
        case kLong:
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

// Control characters become "^" and a letter, a caret "^ ", as DXF text has them.
std::string escape(const std::wstring& s)
{
    std::wstring e;
    for (wchar_t c : s) {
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

std::wstring unescape(const std::string& text)
{
    std::wstring s = zhost::fromUtf8(text), out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'^' && i + 1 < s.size()) {
            wchar_t n = s[++i];
            out += n == L' ' ? L'^' : wchar_t(n >= 64 && n < 96 ? n - 64 : n);
        } else
            out += s[i];
    }
    return out;
}

bool parseInt(const std::string& s, long long& v)
{
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return errno == 0 && end && *end == 0;
}

bool parseUnsigned(const std::string& s, unsigned long long& v)
{
    if (s.empty() || s[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == 0;
}

bool parseReal(const std::string& s, double& v)
{
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return end && *end == 0;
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

// The fast readers below take the common value, a plain decimal with nothing after it but
// spaces, tabs or a carriage return, through from_chars: no copy, no locale, and the same
// correctly rounded value strtod gives. Anything else (leading blanks, "+", hex, overflow, an
// embedded NUL...) goes the general way above, so what is accepted and its value do not change.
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

bool readInt(std::string_view s, long long& v)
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
    return parseInt(trimmed(std::string(s)), v);
}

bool readReal(std::string_view s, double& v)
{
    const char *p = s.data(), *end = p + s.size();
    // Only digits or a point start the fast path: "inf" and "nan(...)" keep strtod's reading.
    if (startsDecimal(p, end, true)) {
        std::from_chars_result r = std::from_chars(p, end, v);
        if (r.ec == std::errc() && onlyTrailingBlanks(r.ptr, end)) return true;
    }
    return parseReal(trimmed(std::string(s)), v);
}

std::string realText(double v, int precision)
{
    char buf[64];
    if (precision < 0)
        std::snprintf(buf, sizeof buf, "%.17g", v);
    else
        std::snprintf(buf, sizeof buf, "%.*f", precision > 16 ? 16 : precision, v);
    return buf;
}

}  // namespace

AcDb::DwgDataType acdbGroupCodeToType(AcDb::DxfCode code)
{
    return dataTypeOf(code);
}

HostDxfFiler::HostDxfFiler(AcDb::FilerType type, AcDbDatabase* pDb)
    : mPos(0), mLastItemStart(0), mbCanPushBack(false), mStatus(Acad::eOk), mType(type), mpDb(pDb)
{}
HostDxfFiler::~HostDxfFiler() = default;

Acad::ErrorStatus HostDxfFiler::fail(Acad::ErrorStatus es)
{
    mStatus = es;
    return es;
}

Acad::ErrorStatus HostDxfFiler::begin(bool& setStatus)
{
    return countCall(setStatus);
}

Acad::ErrorStatus HostDxfFiler::add(int code, const std::string& value)
{
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    mItems.push_back(Item{code, value});
    return Acad::eOk;
}

// A point or vector: x under the code, y under code + 10, z under code + 20.
Acad::ErrorStatus HostDxfFiler::addCoords(int code, const double* v, int n, int precision)
{
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    for (int i = 0; i < n; ++i) mItems.push_back(Item{code + 10 * i, realText(v[i], precision)});
    return Acad::eOk;
}

Acad::ErrorStatus HostDxfFiler::writeObjectId(AcDb::DxfCode code, const AcDbObjectId& id)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIX64, uint64_t(id.asOldId()));
    return add(code, buf);
}
Acad::ErrorStatus HostDxfFiler::writeInt8(AcDb::DxfCode code, Adesk::Int8 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeInt16(AcDb::DxfCode code, Adesk::Int16 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeInt32(AcDb::DxfCode code, Adesk::Int32 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeInt64(AcDb::DxfCode code, Adesk::Int64 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeUInt8(AcDb::DxfCode code, Adesk::UInt8 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeUInt16(AcDb::DxfCode code, Adesk::UInt16 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeUInt32(AcDb::DxfCode code, Adesk::UInt32 v)
{
    return add(code, std::to_string(v));
}
Acad::ErrorStatus HostDxfFiler::writeBool(AcDb::DxfCode code, bool v)
{
    return add(code, v ? "1" : "0");
}
Acad::ErrorStatus HostDxfFiler::writeDouble(AcDb::DxfCode code, double v, int precision)
{
    return add(code, realText(v, precision));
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
            return writeInt16(AcDb::DxfCode(rb.restype), rb.resval.rint);
        case kBool:
            return writeBool(AcDb::DxfCode(rb.restype), rb.resval.rint != 0);
        case kLong:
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

Acad::ErrorStatus HostDxfFiler::readResBuf(resbuf* pRb)
{
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    mbCanPushBack = false;
    if (es != Acad::eOk) return setStatus ? fail(es) : es;
    // Group 0 starts the next object: this object's data ends before it.
    if (mPos >= mItems.size() || mItems[mPos].code == 0) return fail(Acad::eEndOfObject);
    const Item& item = mItems[mPos];
    resbuf rb;
    std::memset(&rb, 0, sizeof rb);
    rb.restype = short(item.code);
    size_t used = 1;
    const Kind kind = kindOf(item.code);
    switch (kind) {
        case kString:
            mLastString = unescape(item.value);
            rb.resval.rstring = &mLastString[0];
            break;
        case kReal:
            if (!readReal(item.value, rb.resval.rreal)) return fail(Acad::eWrongDataType);
            break;
        case kPoint: {
            // y follows under code + 10; z, when present, under code + 20.
            if (!readReal(item.value, rb.resval.rpoint[0])) return fail(Acad::eWrongDataType);
            if (mPos + 1 >= mItems.size() || mItems[mPos + 1].code != item.code + 10 ||
                !readReal(mItems[mPos + 1].value, rb.resval.rpoint[1]))
                return fail(Acad::eWrongDataType);
            used = 2;
            if (mPos + 2 < mItems.size() && mItems[mPos + 2].code == item.code + 20) {
                if (!readReal(mItems[mPos + 2].value, rb.resval.rpoint[2])) return fail(Acad::eWrongDataType);
                used = 3;
            }
            break;
        }
        case kInt16:
        case kBool: {
            long long v;
            if (!readInt(item.value, v) || v < SHRT_MIN || v > USHRT_MAX) return fail(Acad::eWrongDataType);
            rb.resval.rint = short(v);
            break;
        }
        case kLong:
        case kInt64: {
            long long v;
            unsigned long long u;
            if (readInt(item.value, v))
                rb.resval.mnLongLong = v;
            else if (parseUnsigned(trimmed(item.value), u))
                rb.resval.mnLongLong = Adesk::Int64(u);
            else
                return fail(Acad::eWrongDataType);
            break;
        }
        case kBinary: {
            const std::string value = trimmed(item.value);
            if (value.size() % 2 || value.size() / 2 > 32767) return fail(Acad::eWrongDataType);
            mLastBinary.assign(value.size() / 2, 0);
            for (size_t i = 0; i < mLastBinary.size(); ++i) {
                int hi = hexDigit(value[2 * i]), lo = hexDigit(value[2 * i + 1]);
                if (hi < 0 || lo < 0) return fail(Acad::eWrongDataType);
                mLastBinary[i] = char(hi * 16 + lo);
            }
            rb.resval.rbinary.clen = short(mLastBinary.size());
            rb.resval.rbinary.buf = mLastBinary.empty() ? nullptr : mLastBinary.data();
            break;
        }
        case kId: {
            const std::string value = trimmed(item.value);
            errno = 0;
            char* end = nullptr;
            unsigned long long v = std::strtoull(value.c_str(), &end, 16);
            if (value.empty() || errno || !end || *end) return fail(Acad::eWrongDataType);
            rb.resval.rlname[0] = Adesk::LongPtr(mapHandle(Adesk::Int64(v)));
            break;
        }
    }
    mLastItemStart = mPos;
    mPos += used;
    mbCanPushBack = true;
    if (pRb) {
        // The caller's chain (rbnext) stays as it was. The value goes over member by member: the
        // union copied whole would read back as wide words the narrow stores just made, and stall.
        pRb->restype = rb.restype;
        std::memset(&pRb->resval, 0, sizeof pRb->resval);
        switch (kind) {
            case kString:
                pRb->resval.rstring = rb.resval.rstring;
                break;
            case kReal:
                pRb->resval.rreal = rb.resval.rreal;
                break;
            case kPoint:
                for (int i = 0; i < 3; ++i) pRb->resval.rpoint[i] = rb.resval.rpoint[i];
                break;
            case kInt16:
            case kBool:
                pRb->resval.rint = rb.resval.rint;
                break;
            case kLong:
            case kInt64:
                pRb->resval.mnLongLong = rb.resval.mnLongLong;
                break;
            case kBinary:
                pRb->resval.rbinary = rb.resval.rbinary;
                break;
            case kId:
                pRb->resval.rlname[0] = rb.resval.rlname[0];
                break;
        }
    }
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
    return mPos >= mItems.size();
}
bool HostDxfFiler::atEndOfObject()
{
    return mPos >= mItems.size() || mItems[mPos].code == 0;
}

bool HostDxfFiler::atSubclassData(const ACHAR* subClassName)
{
    bool setStatus;
    Acad::ErrorStatus es = begin(setStatus);
    if (es != Acad::eOk) {
        if (setStatus) fail(es);
        return false;
    }
    if (!subClassName || mPos >= mItems.size() || mItems[mPos].code != AcDb::kDxfSubclass) return false;
    if (unescape(mItems[mPos].value) != subClassName) return false;
    mLastItemStart = mPos++;
    mbCanPushBack = true;
    return true;
}

std::string HostDxfFiler::text() const
{
    std::string out;
    char code[16];
    for (const Item& item : mItems) {
        std::snprintf(code, sizeof code, "%3d\n", item.code);
        out += code;
        out += item.value;
        out += '\n';
    }
    return out;
}

bool HostDxfFiler::setText(const std::string& text)
{
    std::vector<Item> items;
    size_t pos = 0;
    // Lines are views into the text: only the value an item keeps is copied.
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string::npos ? text.size() : nl;
        line = std::string_view(text).substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        return true;
    };
    std::string_view codeLine, valueLine;
    while (nextLine(codeLine)) {
        // The code is right-aligned ("%3d"): its leading blanks go before the fast read.
        codeLine.remove_prefix(std::min(codeLine.find_first_not_of(" \t"), codeLine.size()));
        long long code;
        if (!readInt(codeLine, code) || code < -32768 || code > 32767 || !nextLine(valueLine)) {
            mItems.clear();
            rewind();
            return false;
        }
        items.push_back(Item{int(code), std::string(valueLine)});
    }
    mItems.swap(items);
    rewind();
    return true;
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
    return ok && setText(t);
}
