#pragma once

// One position's share of a label placement rule: the angle intervals (degrees, measured from the
// view X about the view Z) in which the reference direction must lie for the position to be taken,
// the base point and the offset vectors added to it. A disabled sector never matches.

#include "GeomArray.h"
#include "GeomDouble2.h"
#include "GeomPlacePoint.h"
#include "GeomPlaceVector.h"
#include "ZoltGeomExport.h"

class CGeomAxis;

class ZOLTGEOM_API CGeomPlaceSector
{
public:
    // One interval (0, 360): every direction.
    CGeomPlaceSector();
    CGeomPlaceSector(const CGeomPlaceSector&) = default;
    CGeomPlaceSector& operator=(const CGeomPlaceSector&) = default;

    virtual ~CGeomPlaceSector();
    // Reads versions 0 to 2; writes version 2. 0 when a list is longer than its one-byte count.
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;

    // 1 when the direction, seen in the view, lies in one of the intervals.
    int IsBelongTo(const CGeomVector3d& v, const CGeomAxis& view) const;
    // Brought into [0, 360) first, a hair below 360 counting as 0; 0 for a value that is not finite.
    int CheckAngle(double fDegrees) const;
    // Adds an interval and merges those that meet; 0 for an empty or reversed one.
    int AddInterval(double fStart, double fEnd);
    // Replaces every interval by the one between the two angles.
    void SetInterval(double a, double b);
    // The base point plus every offset vector.
    CGeomPoint3d GetPosition() const;

    AcMemArray<tagDOUBLE2> m_arrIntervals;
    CGeomPlacePoint m_ptBase;
    AcObjArray<CGeomPlaceVector> m_arrOffsets;
    int m_bDisabled;
};
