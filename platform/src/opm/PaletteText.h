#pragma once

// How the host's palette shows values and its own words: a value by the type its property
// declares, in the drawing's formats of lengths and angles, and the palette's texts in the
// language of the thread's locale (English or Russian).

#include <string>

#include "opm/palette.h"

namespace zhost {

// The formats of lengths and angles of a drawing (its LUNITS, LUPREC, AUNITS and AUPREC).
struct PaletteFormats
{
    int lunits = 2, luprec = 4, aunits = 0, auprec = 0;
};
PaletteFormats paletteFormatsOf(const AcDbDatabase* pDb);

// A length in a linear format with its places, as the host writes it.
std::wstring formatDistance(double fValue, int nFormat, int nPlaces);
// An angle given in radians, in an angular format with its places.
std::wstring formatAngle(double fRadians, int nFormat, int nPlaces);

// The row's value as the palette shows it: "ACAD_ANGLE" as an angle, "ACAD_NOUNITS" as a plain
// number, "ACAD_LWEIGHT" as a lineweight, a double without a value name (or "ACAD_DISTANCE") as a
// length, anything else as text; empty when there is no value.
std::wstring paletteValueText(const HostPaletteRow& row, const PaletteFormats& formats);

// The palette's own words in the thread's language.
enum PaletteWord
{
    kWordGeneral,
    kWordReadOnly,
    kWordDialog,
    kWordByLayer,
    kWordByBlock,
    kWordDefault,
    kWordMillimetres,
};
const wchar_t* paletteWord(PaletteWord nWord);

}  // namespace zhost
