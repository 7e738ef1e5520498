// Text styles of the drawing interfaces.
#include <cmath>
#include <cwchar>

#include "HostInternal.h"
#include "host/gi.h"
#include "host/services.h"

// Holds the settings of a text style and estimates the room a string takes from them, without
// reading any font. A null string given to a setter is stored as empty, and a size, scale or angle
// out of range leaves the old value. Two helpers replace the %% codes by their signs or count
// them, sharing one test so that text and length agree. The last function fills a style from a
// database record.
AcGiTextStyle::AcGiTextStyle(AcDbDatabase* pDb)
    : mpDb(pDb),
      mTextSize(0.2),
      mXScale(1.0),
      mOblique(0.0),
      mBold(false),
      mItalic(false),
      mCharset(0),
      mPitchAndFamily(0),
      mLoads(0)
{}
AcGiTextStyle::~AcGiTextStyle() = default;
AcGiTextStyle::AcGiTextStyle(const AcGiTextStyle& o) = default;
AcGiTextStyle& AcGiTextStyle::operator=(const AcGiTextStyle& o) = default;

void AcGiTextStyle::setTextSize(double size)
{
    // Zero passes, unlike for the x scale; NaN fails the comparison.
    if (size >= 0.0 && std::isfinite(size)) mTextSize = size;
}
void AcGiTextStyle::setXScale(double scale)
{
    if (scale > 0.0 && std::isfinite(scale)) mXScale = scale;
}
void AcGiTextStyle::setObliquingAngle(double angle)
{
    if (std::isfinite(angle)) mOblique = angle;
}

Acad::ErrorStatus AcGiTextStyle::font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                                      int& pitchAndFamily) const
{
    // The caller gets a new string of its own and has to free it.
    pTypeface = acutNewString(mTypeface.c_str());
    bold = mBold;
    italic = mItalic;
    charset = mCharset;
    pitchAndFamily = mPitchAndFamily;
    return Acad::eOk;
}
Acad::ErrorStatus AcGiTextStyle::setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset,
                                         int pitchAndFamily)
{
    mTypeface = pTypeface ? pTypeface : L"";
    mBold = bold;
    mItalic = italic;
    mCharset = charset;
    mPitchAndFamily = pitchAndFamily;
    return Acad::eOk;
}
void AcGiTextStyle::setFileName(const ACHAR* pName)
{
    mFileName = pName ? pName : L"";
}
void AcGiTextStyle::setBigFontFileName(const ACHAR* pName)
{
    mBigFont = pName ? pName : L"";
}
Acad::ErrorStatus AcGiTextStyle::setStyleName(const ACHAR* pName)
{
    mStyleName = pName ? pName : L"";
    return Acad::eOk;
}

int AcGiTextStyle::loadStyleRec(AcDbDatabase*) const
{
    ++mLoads;
    return mTypeface.empty() && mFileName.empty() ? 0 : 1;
}

namespace {
// The sign of the code that starts at s[i], 0 where none does.
wchar_t codeSign(std::wstring_view s, size_t i)
{
    // The subtraction is unsigned, so i must not exceed the size; both callers pass an index
    // inside the string.
    if (s.size() - i < 3 || s[i] != L'%' || s[i + 1] != L'%') return 0;
    switch (s[i + 2]) {
        case L'c':
        case L'C':
            return L'\u00D8';
        case L'd':
        case L'D':
            return L'\u00B0';
        case L'p':
        case L'P':
            return L'\u00B1';
        case L'%':
            return L'%';
        default:
            return 0;
    }
}
}  // namespace

std::wstring zhost::withCodeSigns(std::wstring_view s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t sign = codeSign(s, i);
        out += sign ? sign : s[i];
        // With the loop's own step this passes the code's three characters; an unknown code is
        // copied as it stands.
        if (sign) i += 2;
    }
    return out;
}
size_t zhost::shownLength(std::wstring_view s)
{
    size_t n = s.size();
    for (size_t i = s.find(L"%%"); i != std::wstring_view::npos; i = s.find(L"%%", i))
        if (codeSign(s, i)) {
            // Three characters show one sign: "45%%d" counts 5 - 2 = 3.
            n -= 2;
            i += 3;
        } else {
            // Without this step the same unknown code would be found forever.
            ++i;
        }
    return n;
}

// Unless raw, a code counts as the one sign it shows.
AcGePoint2d AcGiTextStyle::extents(const ACHAR* pStr, bool, int len, bool raw, AcGiWorldDraw*) const
{
    size_t n = pStr ? std::wcslen(pStr) : 0;
    // A negative len means the whole string. The cut comes before the codes are counted, so a code
    // it splits counts by its characters.
    if (len >= 0 && size_t(len) < n) n = size_t(len);
    if (!raw && n > 0) n = zhost::shownLength(std::wstring_view(pStr, n));
    if (n == 0) return AcGePoint2d(0.0, 0.0);
    // Ten characters at size 0.2 and x scale 1 give 10 * 0.6 * 0.2 = 1.2 wide and 0.2 high.
    return AcGePoint2d(double(n) * 0.6 * mTextSize * mXScale, mTextSize);
}

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& id)
{
    AcDbTextStyleTableRecord* pRec = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(pRec, id, AcDb::kForRead);
    if (es == Acad::eNotThatKindOfClass || es == Acad::eNullObjectId) return Acad::eInvalidInput;
    if (es != Acad::eOk) return es;
    const ACHAR* name = nullptr;
    pRec->getName(name);
    style.setStyleName(name);
    // A value the setter refuses leaves the style's earlier one, and the result is still eOk.
    style.setTextSize(pRec->textSize());
    style.setXScale(pRec->xScale());
    ZHostRecordAccess::setFont(*pRec, style);
    const ACHAR* file = nullptr;
    pRec->fileName(file);
    style.setFileName(file);
    pRec->close();
    return Acad::eOk;
}
