// The palette's value texts and words.
#include "PaletteText.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

#include "windows.h"

namespace zhost {

namespace {

// Turns property values into the texts the palette shows. paletteValueText chooses by the row's
// value name: it sends angles to formatAngle and lengths to formatDistance, writes plain numbers
// and lineweights itself, and lets the rest convert to a string. Both formatters round before they
// split a value into parts, so that a carry reaches the larger unit, and build their text from
// decimal, dms or fraction. The formats come from paletteFormatsOf, and the only shared data are
// constant word tables.
const double kPi = 3.14159265358979323846;

// Keeps places within 0 to 8 (-1 gives 0, 12 gives 8), which also bounds the shift in fraction to
// a denominator of 256.
int clampPlaces(int n)
{
    return n < 0 ? 0 : n > 8 ? 8 : n;
}

std::wstring printed(const wchar_t* szFormat, int nPlaces, double v)
{
    wchar_t buf[64];
    // swprintf answers a negative number when the text does not fit, so a value like 1e70 in fixed
    // notation gives an empty string, not a cut one.
    const int n = std::swprintf(buf, sizeof buf / sizeof buf[0], szFormat, nPlaces, v);
    return n > 0 ? std::wstring(buf, size_t(n)) : std::wstring();
}

// Fixed places; a value that rounds to zero has no sign.
std::wstring decimal(double v, int nPlaces)
{
    std::wstring s = printed(L"%.*f", clampPlaces(nPlaces), v);
    // The search starts after the sign: "-0.00" becomes "0.00", while "-0.05" and "-inf" keep
    // theirs.
    if (!s.empty() && s[0] == L'-' && s.find_first_not_of(L"0.", 1) == std::wstring::npos) s.erase(0, 1);
    return s;
}

// A whole number and a fraction of a power-of-two denominator (1/2^places), reduced; the whole
// part is given back separately so that feet can take the carry.
void fraction(double v, int nPlaces, long long& nWhole, long long& nNum, long long& nDen)
{
    nDen = 1LL << clampPlaces(nPlaces);
    // Rounding to whole units of the smallest fraction comes first: at 4 places 5.375 is 86
    // sixteenths, so 5 and 6/16, reduced to 3/8, and 2.99 becomes 48 sixteenths, so 3 exactly.
    const long long nUnits = std::llround(v * double(nDen));
    nWhole = nUnits / nDen;
    nNum = nUnits % nDen;
    // The denominator is a power of two, so halving is enough; a zero numerator must stay out, as
    // it would halve forever.
    while (nNum != 0 && nNum % 2 == 0) {
        nNum /= 2;
        nDen /= 2;
    }
}

std::wstring wholeAndFraction(long long nWhole, long long nNum, long long nDen)
{
    std::wstring s = std::to_wstring(nWhole);
    if (nNum != 0) s += L" " + std::to_wstring(nNum) + L"/" + std::to_wstring(nDen);
    return s;
}

// Degrees as degrees, minutes and seconds, the places choosing how far: 0 degrees only, 1 or 2
// with minutes, 3 or 4 with seconds, more with decimals of seconds.
std::wstring dms(double fDegrees, int nPlaces)
{
    nPlaces = clampPlaces(nPlaces);
    const int nSecondPlaces = nPlaces > 4 ? nPlaces - 4 : 0;
    // The smallest unit shown, in seconds: a degree, a minute, or a second and its decimal parts
    // (5 places give 0.1).
    const double fUnit = nPlaces == 0 ? 3600.0 : nPlaces <= 2 ? 60.0 : std::pow(10.0, -nSecondPlaces);
    // Rounded before the split, so 59.9999 degrees at 4 places gives 60d0'0" and never 60 seconds.
    const double fSeconds = std::round(fDegrees * 3600.0 / fUnit) * fUnit;
    // The small addition keeps a quotient just under a whole number from being cut to the one
    // below.
    const long long nDegrees = (long long)(fSeconds / 3600.0 + 1e-9);
    const long long nMinutes = (long long)((fSeconds - double(nDegrees) * 3600.0) / 60.0 + 1e-9);
    const double fRest = fSeconds - double(nDegrees) * 3600.0 - double(nMinutes) * 60.0;
    std::wstring s = std::to_wstring(nDegrees) + L"d";
    if (nPlaces >= 1) s += std::to_wstring(nMinutes) + L"'";
    // That addition can leave the rest a hair below zero, hence the floor.
    if (nPlaces >= 3) s += decimal(fRest < 0 ? 0 : fRest, nSecondPlaces) + L"\"";
    return s;
}

}  // namespace

PaletteFormats paletteFormatsOf(const AcDbDatabase* pDb)
{
    PaletteFormats f;
    // Without a database the struct's defaults stand: decimal lengths of four places and decimal
    // degrees.
    if (pDb) {
        f.lunits = pDb->lunits();
        f.luprec = pDb->luprec();
        f.aunits = pDb->aunits();
        f.auprec = pDb->auprec();
    }
    return f;
}

std::wstring formatDistance(double v, int nFormat, int nPlaces)
{
    // Infinities and NaN leave here, since converting them to an integer below would be undefined.
    if (!std::isfinite(v)) return decimal(v, 0);
    nPlaces = clampPlaces(nPlaces);
    switch (nFormat) {
        case 1:
            return printed(L"%.*E", nPlaces, v);
        case 3:
        case 4: {
            // Feet and inches of a drawing in inches: decimal inches, or inches and a fraction.
            const std::wstring sign = v < 0 ? L"-" : L"";
            const double a = std::fabs(v);
            long long nFeet = (long long)(a / 12.0);
            std::wstring inches;
            if (nFormat == 3) {
                double fInches = std::round((a - 12.0 * double(nFeet)) * std::pow(10.0, nPlaces)) /
                                 std::pow(10.0, nPlaces);
                // Inches that round up to 12 pass into feet: 23.999 at 2 places is 1 foot 12.00,
                // shown as 2'-0.00".
                if (fInches >= 12.0) ++nFeet, fInches -= 12.0;
                inches = decimal(fInches, nPlaces);
            } else {
                long long nWhole = 0, nNum = 0, nDen = 1;
                fraction(a - 12.0 * double(nFeet), nPlaces, nWhole, nNum, nDen);
                if (nWhole >= 12) ++nFeet, nWhole -= 12;
                inches = wholeAndFraction(nWhole, nNum, nDen);
            }
            // A length that rounds to nothing loses its sign and its feet.
            if (nFeet == 0 && inches.find_first_not_of(L"0.") == std::wstring::npos) return L"0\"";
            return sign + std::to_wstring(nFeet) + L"'-" + inches + L"\"";
        }
        case 5: {
            long long nWhole = 0, nNum = 0, nDen = 1;
            fraction(std::fabs(v), nPlaces, nWhole, nNum, nDen);
            const std::wstring s = wholeAndFraction(nWhole, nNum, nDen);
            // The sign depends on the rounded parts: -2.5 gives "-2 1/2", but -0.01 at 4 places
            // gives "0".
            return (v < 0 && (nWhole != 0 || nNum != 0) ? L"-" : L"") + s;
        }
        default:
            return decimal(v, nPlaces);
    }
}

std::wstring formatAngle(double fRadians, int nFormat, int nPlaces)
{
    if (!std::isfinite(fRadians)) return decimal(fRadians, 0);
    double fDegrees = std::fmod(fRadians * 180.0 / kPi, 360.0);
    // fmod keeps the sign of its argument, so -450 degrees arrives as -90 and becomes 270.
    if (fDegrees < 0) fDegrees += 360.0;
    // A value that rounds up to a full turn shows as none.
    if (std::round(fDegrees * std::pow(10.0, clampPlaces(nPlaces))) >=
        360.0 * std::pow(10.0, clampPlaces(nPlaces)))
        fDegrees = 0.0;
    switch (nFormat) {
        case 1:
            return dms(fDegrees, nPlaces);
        case 2:
            return decimal(fDegrees * 400.0 / 360.0, nPlaces) + L"g";
        case 3:
            return decimal(fDegrees * kPi / 180.0, nPlaces) + L"r";
        case 4: {
            // A bearing: from north or south towards east or west.
            if (std::fabs(fDegrees - 90.0) < 1e-9) return L"N";
            if (std::fabs(fDegrees - 270.0) < 1e-9) return L"S";
            if (fDegrees < 1e-9) return L"E";
            if (std::fabs(fDegrees - 180.0) < 1e-9) return L"W";
            const bool bNorth = fDegrees < 180.0;
            // The angle is taken from the nearer of north (90) and south (270): 30 degrees reads N
            // 60d E, 200 reads S 70d W.
            const double fFrom = bNorth ? std::fabs(90.0 - fDegrees) : std::fabs(270.0 - fDegrees);
            const bool bEast = bNorth ? fDegrees < 90.0 : fDegrees > 270.0;
            return std::wstring(bNorth ? L"N " : L"S ") + dms(fFrom, nPlaces) + (bEast ? L" E" : L" W");
        }
        default:
            return decimal(fDegrees, nPlaces);
    }
}

std::wstring paletteValueText(const HostPaletteRow& row, const PaletteFormats& f)
{
    if (FAILED(row.valueResult)) return std::wstring();
    VARIANT number;
    VariantInit(&number);
    // Converted into a separate VARIANT, so the row stays as it was; when this fails the value
    // falls through to the text conversion.
    const bool bNumber = SUCCEEDED(VariantChangeType(&number, &row.value, 0, VT_R8));
    const double v = bNumber ? number.dblVal : 0.0;
    VariantClear(&number);
    const std::wstring& name = row.valueName;
    if (bNumber && name == L"ACAD_ANGLE") return formatAngle(v, f.aunits, f.auprec);
    if (bNumber && name == L"ACAD_NOUNITS") return decimal(v, f.luprec);
    if (bNumber && name == L"ACAD_LWEIGHT") {
        // Lineweights are hundredths of a millimetre, so 25 shows as 0.25 mm; the three negative
        // values are words instead.
        const long long n = std::llround(v);
        if (n == -1) return paletteWord(kWordByLayer);
        if (n == -2) return paletteWord(kWordByBlock);
        if (n == -3) return paletteWord(kWordDefault);
        return decimal(double(n) / 100.0, 2) + L" " + paletteWord(kWordMillimetres);
    }
    // An unnamed value is a length only if declared VT_R8; an unnamed integer also converts to a
    // number but is shown as text.
    const bool bLength = name == L"ACAD_DISTANCE" || (name.empty() && row.valueType == VT_R8);
    if (bNumber && bLength) return formatDistance(v, f.lunits, f.luprec);
    VARIANT text;
    VariantInit(&text);
    std::wstring s;
    // The characters are copied by the BSTR's own length before VariantClear frees it.
    if (SUCCEEDED(VariantChangeType(&text, &row.value, 0, VT_BSTR)) && text.bstrVal)
        s.assign(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return s;
}

const wchar_t* paletteWord(PaletteWord nWord)
{
    // Both tables must follow the order of PaletteWord, which indexes them; the returned pointers
    // are to static text and are not freed.
    static const wchar_t* const kEnglish[] = {L"General", L"(read-only)", L"(dialog)", L"ByLayer",
                                              L"ByBlock", L"Default",     L"mm"};
    static const wchar_t* const kRussian[] = {L"Общие",   L"(только чтение)", L"(диалог)", L"ПоСлою",
                                              L"ПоБлоку", L"По умолчанию",    L"мм"};
    // Read at each call, so a change of the thread's locale shows at once; the regional variant of
    // Russian does not matter.
    const bool bRussian = PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())) == LANG_RUSSIAN;
    return (bRussian ? kRussian : kEnglish)[nWord];
}

}  // namespace zhost
