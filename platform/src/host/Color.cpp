// Entity colours and the host's colour palette.
#include <cmath>

#include "host/db.h"

// Keeps an entity colour as a method plus an index or an RGB value, and turns indexes into RGB.
// The setters keep the method in step with the value, and the readers go by the method first, so a
// value left from an earlier method is not read. Indexes 0 and 256 are not palette colours but
// mean by block and by layer.
Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::UInt16 index)
{
    if (index > 256) return Acad::eInvalidInput;
    mIndex = index;
    mMethod = index == 256 ? kByLayer : (index == 0 ? kByBlock : kByACI);
    return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setColorMethod(ColorMethod m)
{
    mMethod = m;
    if (m == kByLayer)
        mIndex = 256;
    else if (m == kByBlock)
        mIndex = 0;
    return Acad::eOk;
}

Adesk::UInt16 AcCmEntityColor::colorIndex() const
{
    switch (mMethod) {
        case kByLayer:
            return 256;
        case kByBlock:
            return 0;
        case kByACI:
            return mIndex;
        default:
            // An RGB colour has no index of its own and reports 7.
            return 7;
    }
}

Acad::ErrorStatus AcCmEntityColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue)
{
    mMethod = kByColor;
    mRGB = (Adesk::UInt32(red) << 16) | (Adesk::UInt32(green) << 8) | blue;
    return Acad::eOk;
}

Adesk::UInt32 AcCmEntityColor::rgb() const
{
    // By layer and by block both come out white here, as no layer or block is consulted.
    return mMethod == kByColor ? mRGB : lookUpRGB(colorIndex());
}

bool AcCmEntityColor::operator==(const AcCmEntityColor& o) const
{
    // By layer and by block need no further comparison, whatever index or RGB is left over.
    if (mMethod != o.mMethod) return false;
    if (mMethod == kByACI) return mIndex == o.mIndex;
    if (mMethod == kByColor) return mRGB == o.mRGB;
    return true;
}

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt16 index)
{
    static const Adesk::UInt32 first[10] = {0xFFFFFF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                            0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    if (index < 10) return first[index];
    if (index >= 250) {
        if (index > 255) return 0xFFFFFF;
        // Six greys in even steps: 250 gives 51, 251 gives 92, 255 gives 255.
        Adesk::UInt32 level = Adesk::UInt32(std::lround(51.0 + (index - 250) * 40.8));
        return (level << 16) | (level << 8) | level;
    }
    // The wheel: hue steps of 15 degrees, five shades each, full then half saturation.
    const int k = index - 10;
    const double hue = (k / 10) * 15.0;
    static const double shades[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // Neighbouring indexes share a shade: the even one is fully saturated, the odd one half.
    const double value = shades[(k % 10) / 2];
    const double sat = (k % 2) ? 0.5 : 1.0;
    const double c = value * sat, h = hue / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    // Lifts all three channels to reach the shade. Index 31: hue 30, value 1, c 0.5, x 0.25, m
    // 0.5, so FFBF80.
    const double m = value - c;
    auto byte = [m](double v) { return Adesk::UInt32(std::lround((v + m) * 255.0)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}
