#pragma once

#include "ZoltGeomExport.h"

// Holder of the kernel's one geometric tolerance and of its static geometric
// functions. It has no data of its own.
class ZOLTGEOM_API CGeomFunc3d
{
public:
    CGeomFunc3d() {}
    CGeomFunc3d(const CGeomFunc3d&) {}
    CGeomFunc3d& operator=(const CGeomFunc3d&) { return *this; }
    virtual ~CGeomFunc3d();

    // The tolerance every caller passes where an operation asks for one.
    // Writable, but nothing in the system writes it.
    static double g_fTolerance;
};
