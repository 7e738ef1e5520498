#pragma once

// What the placement records share: reading a byte into an int, and the angle-interval arithmetic
// of label placement sectors and the old damper-text record. Angles are degrees. Angles come from the outside
// application and from files, so a value that is not finite is refused, and large values are brought into
// range in one step.

#include "GeomArray.h"
#include "GeomConst.h"
#include "GeomDouble2.h"
#include "GeomFiler.h"

#include <cmath>

namespace GeomPlaceUtil {

// A byte of the record into an int, 0 to 255; the int is cleared first.
inline int getByte(IGeomFiler* pFiler, int& nOut)
{
    nOut = 0;
    char c = 0;
    if (!pFiler->get(&c)) return 0;
    nOut = static_cast<unsigned char>(c);
    return 1;
}

constexpr double kTol = GeomConst::kFixedEps;

// Into [0, 360).
inline double toHalfOpen(double a)
{
    if (a >= 360.0 || a < 0.0) a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

// Into [0, 360]: a positive whole number of turns stays a full turn.
inline double toClosed(double a)
{
    if (a > 360.0) {
        a = std::fmod(a, 360.0);
        if (a == 0.0) a = 360.0;
    }
    if (a < 0.0) {
        a = std::fmod(a, 360.0);
        if (a < 0.0) a += 360.0;
    }
    return a;
}

// 1 when some interval holds x, the bounds counting with the tolerance.
inline int holds(const AcMemArray<tagDOUBLE2>& aIntervals, double x)
{
    for (int i = 0; i < aIntervals.length(); ++i) {
        if (aIntervals[i].cx - x < kTol && aIntervals[i].cy - x > -kTol) return 1;
    }
    return 0;
}

// Appends (a, b) and merges every interval that touches or overlaps another, in one pass from the
// last: each interval folds into the first later-scanned one it meets. 0, and nothing changed, for
// an empty, reversed or not finite interval.
inline int add(AcMemArray<tagDOUBLE2>& aIntervals, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b)) return 0;
    a = toHalfOpen(a);
    b = toClosed(b);
    if (a - b > -kTol) return 0;
    aIntervals.append(tagDOUBLE2{a, b});
    for (int i = aIntervals.length() - 1; i >= 0; --i) {
        for (int k = aIntervals.length() - 1; k >= 0; --k) {
            if (k == i) continue;
            tagDOUBLE2& dst = aIntervals[k];
            const tagDOUBLE2 src = aIntervals[i];
            if (!(src.cx <= dst.cy && dst.cx <= src.cy)) continue;
            if (src.cx < dst.cx) dst.cx = src.cx;
            if (src.cy > dst.cy) dst.cy = src.cy;
            aIntervals.removeAt(i);
            break;
        }
    }
    return 1;
}

}  // namespace GeomPlaceUtil
