/*
 * Builds the 256-colour palette from constant expressions and resolves a colour held either as an
 * index or as a plain RGB value. The lookup in entry answers the fixed colours and the greys
 * itself and leaves indices 10 to 249 to shade, which converts hue, saturation and value to RGB.
 * setIndex stores the palette's RGB beside the index and setColor drops the index, so getRGB can
 * let a valid index win over the stored value.
 */
#include "GeomColor.h"

namespace {

constexpr unsigned long rgb(int r, int g, int b)
{
    return static_cast<unsigned long>(r) | (static_cast<unsigned long>(g) << 8) |
           (static_cast<unsigned long>(b) << 16);
}

constexpr unsigned long scaled(double r, double g, double b)
{
    // Truncated, not rounded: the host's palette has them so.
    return rgb(static_cast<int>(r * 255.0), static_cast<int>(g * 255.0), static_cast<int>(b * 255.0));
}

// Entries 10..249: 24 hues 15 degrees apart from red, each in ten shades: five
// values, and at each value full and half saturation.
constexpr unsigned long shade(int nIndex)
{
    // Index 34 gives k = 24: hue 30, full saturation, level 2 and so value 0.5. That falls in
    // sector 0 with f = 0.5, p = 0 and t = 0.25, and is truncated to red 127, green 63, blue 0.
    const int k = nIndex - 10;
    const double hue = 15.0 * (k / 10);
    const double s = (k % 2 == 0) ? 1.0 : 0.5;
    const int level = (k % 10) / 2;
    const double v = level == 0 ? 1.0 : level == 1 ? 0.65 : level == 2 ? 0.5 : level == 3 ? 0.3 : 0.15;

    const double h = hue / 60.0;
    const int sector = static_cast<int>(h);  // hue >= 0: truncation is the floor
    const double f = h - sector;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    switch (sector) {
        case 0:
            return scaled(v, t, p);
        case 1:
            return scaled(q, v, p);
        case 2:
            return scaled(p, v, t);
        case 3:
            return scaled(p, q, v);
        case 4:
            return scaled(t, p, v);
        default:
            return scaled(v, p, q);
    }
}

constexpr unsigned long entry(int i)
{
    switch (i) {
        case 0:
            return rgb(255, 255, 255);
        case 1:
            return rgb(255, 0, 0);
        case 2:
            return rgb(255, 255, 0);
        case 3:
            return rgb(0, 255, 0);
        case 4:
            return rgb(0, 255, 255);
        case 5:
            return rgb(0, 0, 255);
        case 6:
            return rgb(255, 0, 255);
        case 7:
            return rgb(255, 255, 255);
        case 8:
            return rgb(128, 128, 128);
        case 9:
            return rgb(192, 192, 192);
        default:
            break;
    }
    if (i >= 250) return rgb((i - 250) * 51, (i - 250) * 51, (i - 250) * 51);  // greys, black to white
    return shade(i);
}

}  // namespace

// Constant-initialised, so it is complete before any initialiser of a library reads it.
#define ZOLT_CLR4(i) entry(i), entry(i + 1), entry(i + 2), entry(i + 3)
#define ZOLT_CLR16(i) ZOLT_CLR4(i), ZOLT_CLR4(i + 4), ZOLT_CLR4(i + 8), ZOLT_CLR4(i + 12)
#define ZOLT_CLR64(i) ZOLT_CLR16(i), ZOLT_CLR16(i + 16), ZOLT_CLR16(i + 32), ZOLT_CLR16(i + 48)
const unsigned long CGeomColor::g_clrACAD[256] = {ZOLT_CLR64(0), ZOLT_CLR64(64), ZOLT_CLR64(128),
                                                  ZOLT_CLR64(192)};
#undef ZOLT_CLR64
#undef ZOLT_CLR16
#undef ZOLT_CLR4

CGeomColor::~CGeomColor() {}

unsigned long CGeomColor::getRGB() const
{
    // Index 0 and the constructor's -1 both mean that no palette entry is set, so both fall
    // through to the stored RGB.
    if (m_nIndex >= 1 && m_nIndex <= 255) return g_clrACAD[m_nIndex];
    return m_clrRGB;
}

void CGeomColor::setColor(unsigned long rgbValue)
{
    m_clrRGB = rgbValue;
    m_nIndex = 0;
}

void CGeomColor::setIndex(int nIndex)
{
    // Must come before the lookup, which would otherwise leave the table. A rejected index also
    // replaces the old RGB, with entry 0, white.
    if (nIndex < 1 || nIndex > 255) nIndex = 0;
    m_nIndex = nIndex;
    m_clrRGB = g_clrACAD[nIndex];
}
