#pragma once

// CVrexGeomMap: the static conversions between ZoltGeom's values and the host's. Components are
// copied unchanged: scaling by the length unit is the caller's business.

#include "GeomArray.h"
#include "GeomMatrix3d.h"
#include "GeomObjId.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"
#include "ZoltEntityExport.h"
#include "host/ge.h"
#include "host/gecurve.h"
#include "host/idtypes.h"

class ZOLTENTITY_API CVrexGeomMap
{
public:
    // Defined here: drawing converts every point it hands the host.
    static AcGePoint3d point(const CGeomPoint3d& p) { return AcGePoint3d(p.x, p.y, p.z); }
    static CGeomPoint3d point(const AcGePoint3d& p) { return CGeomPoint3d(p.x, p.y, p.z); }
    static AcGeVector3d vector(const CGeomVector3d& v) { return AcGeVector3d(v.x, v.y, v.z); }
    static CGeomVector3d vector(const AcGeVector3d& v) { return CGeomVector3d(v.x, v.y, v.z); }
    // The same sixteen values, row by row.
    static CGeomMatrix3d matrix(const AcGeMatrix3d& m);
    static AcGeMatrix3d matrix(const CGeomMatrix3d& m);
    static AcGePoint3d center(const CGeomPoint3d& a, const CGeomPoint3d& b);
    static AcGeLineSeg3d segment(const CGeomPoint3d& a, const CGeomPoint3d& b);
    // Flag 1 and the host id's value (0 for the null id).
    static CGeomObjId id(const AcDbObjectId& id);
    // A reference without the host flag gives the null id.
    static AcDbObjectId id(const CGeomObjId& id);

    // Each destination becomes the converted source, element by element.
    static void point(const AcMemArray<CGeomPoint3d>& aSource, AcGePoint3dArray& aDest);
    static void point(const AcGePoint3dArray& aSource, AcMemArray<CGeomPoint3d>& aDest);
    static void idarray(const AcObjArray<CGeomObjId>& aSource, AcDbObjectIdArray& aDest);
    static void idarray(const AcDbObjectIdArray& aSource, AcObjArray<CGeomObjId>& aDest);
};
