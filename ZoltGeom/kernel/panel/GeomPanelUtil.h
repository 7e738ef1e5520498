#pragma once

// Small helpers shared by the side-panel classes; not part of the library's interface.

#include "GeomFunc3d.h"
#include "GeomPoly.h"

namespace GeomPanel {

// Points of side-panel meshing compare with the kernel's tolerance.
inline bool same(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a.isEqualTo(b, CGeomFunc3d::g_fTolerance);
}

inline CGeomPoly triangle(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& c)
{
    CGeomPoly t;
    t.append(a);
    t.append(b);
    t.append(c);
    return t;
}

}  // namespace GeomPanel
