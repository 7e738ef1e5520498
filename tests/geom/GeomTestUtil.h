/*
 * Compares vectors and points axis by axis within an absolute tolerance; a mismatch does not stop
 * the test, so every differing axis is reported in one run.
 */
#pragma once
// Comparisons of kernel values shared by the geometry tests.

#include "GeomPoint3d.h"

#include <gtest/gtest.h>

inline void expectNear(const CGeomVector3d& expected, const CGeomVector3d& actual, double eps = 1e-12)
{
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

inline void expectNear(const CGeomPoint3d& expected, const CGeomPoint3d& actual, double eps = 1e-12)
{
    expectNear(expected.asVector(), actual.asVector(), eps);
}

const double kTestPi = 3.141592653589793;
