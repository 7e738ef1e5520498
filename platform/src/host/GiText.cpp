// Text styles of the drawing interfaces.
#include <cmath>
#include <cwchar>

#include "HostInternal.h"
#include "host/gi.h"
#include "host/services.h"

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

AcGePoint2d AcGiTextStyle::extents(const ACHAR* pStr, bool, int len, bool, AcGiWorldDraw*) const
{
    size_t n = pStr ? std::wcslen(pStr) : 0;
    if (len >= 0 && size_t(len) < n) n = size_t(len);
    if (n == 0) return AcGePoint2d(0.0, 0.0);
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
    style.setTextSize(pRec->textSize());
    style.setXScale(pRec->xScale());
    ZHostRecordAccess::setFont(*pRec, style);
    const ACHAR* file = nullptr;
    pRec->fileName(file);
    style.setFileName(file);
    pRec->close();
    return Acad::eOk;
}
