#pragma once
// Fittings, views and point checks shared by the placement, damper and fitting tests.

#include <gtest/gtest.h>

#include "GeomAxis.h"
#include "GeomEntDuct.h"

// The plan view: X = world X, Z = world Z, at the origin.
inline CGeomAxis planView()
{
    CGeomAxis view;
    view.InitViewAxis(kTextViewTop);
    return view;
}

inline void setFrame(CGeomAxis& axis, const CGeomPoint3d& origin, const CGeomVector3d& x,
                     const CGeomVector3d& z)
{
    axis.m_ptOrigin = origin;
    axis.m_vXDir = x;
    axis.m_vZDir = z;
}

// A fitting with the hold connector and three list connectors, each on a frame of its own, so that
// every connector kind resolves to a different direction.
inline CGeomEntDuct fourEndFitting()
{
    CGeomEntDuct duct;
    setFrame(duct.m_connHold, CGeomPoint3d(0, 0, 0), CGeomVector3d(1, 0, 0), CGeomVector3d(0, -1, 0));
    CGeomConnDuct c1, c2, c3;
    setFrame(c1, CGeomPoint3d(10, 0, 0), CGeomVector3d(0, 0, 1), CGeomVector3d(1, 0, 0));
    setFrame(c2, CGeomPoint3d(0, 10, 0), CGeomVector3d(0, 0, 1), CGeomVector3d(0, 1, 0));
    setFrame(c3, CGeomPoint3d(0, 0, 10), CGeomVector3d(0, 1, 0), CGeomVector3d(0, 0, 1));
    duct.m_aConn.append(c1);
    duct.m_aConn.append(c2);
    duct.m_aConn.append(c3);
    return duct;
}

// A damper of that name on the frame (origin, X, Z), with a box mesh of its own.
inline CGeomAccDamper namedDamper(const wchar_t* szName, const CGeomPoint3d& origin, const CGeomVector3d& x,
                                  const CGeomVector3d& z)
{
    CGeomAccDamper d;
    d.m_strName = szName;
    setFrame(d, origin, x, z);
    return d;
}

inline void expectPt(const CGeomPoint3d& expected, const CGeomPoint3d& actual, double tol = 1e-9)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

inline void expectVec(const CGeomVector3d& expected, const CGeomVector3d& actual)
{
    expectPt(CGeomPoint3d() + expected, CGeomPoint3d() + actual);
}
