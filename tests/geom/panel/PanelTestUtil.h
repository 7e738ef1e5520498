#pragma once
// Building and comparing point polylines in the side-panel tests.

#include "GeomPoly.h"
#include "GeomTestUtil.h"

#include <initializer_list>

inline CGeomPoly poly(std::initializer_list<CGeomPoint3d> pts)
{
    CGeomPoly p;
    for (const CGeomPoint3d& pt : pts) p.append(pt);
    return p;
}

inline void expectPoints(std::initializer_list<CGeomPoint3d> expected, const CGeomPoly& actual)
{
    ASSERT_EQ(static_cast<int>(expected.size()), actual.length());
    int i = 0;
    for (const CGeomPoint3d& pt : expected) expectNear(pt, actual[i++], 1e-9);
}
