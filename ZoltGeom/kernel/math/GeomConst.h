#pragma once

// Fixed numbers of the geometry rules, stated once for the whole kernel.

namespace GeomConst {

// The fixed threshold of the geometry rules. A size, length, step, angle difference, determinant,
// discriminant or cross-product component is zero when it lies strictly within (-kFixedEps,
// kFixedEps). It never changes. Comparisons of points and vectors (isEqualTo, isZeroLength,
// parallel and perpendicular tests, vertex merging) take CGeomFunc3d::g_fTolerance instead: that is
// the tolerance callers pass on, and only its starting value is the same.
constexpr double kFixedEps = 1e-6;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// Where an empty box starts (its low corner at +kBoxStart on every axis, its high corner at
// -kBoxStart) and where a search for the nearest item starts its best distance.
constexpr double kBoxStart = 2147483647.0;

// True when f is zero under the fixed threshold.
constexpr bool nearZero(double f)
{
    return -kFixedEps < f && f < kFixedEps;
}

}  // namespace GeomConst
