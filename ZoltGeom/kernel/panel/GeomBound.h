#pragma once

// One bound piece of a combined side-panel piece: a polyline with the normal and the kind of the
// piece it came from.

#include "GeomDrawSideType.h"
#include "GeomPoly.h"
#include "GeomVector3d.h"

class ZOLTGEOM_API CGeomBound : public CGeomPoly
{
public:
    CGeomBound();
    CGeomBound(const CGeomBound&) = default;
    // The points only: zero normal, no kind.
    explicit CGeomBound(const CGeomPoly& poly);
    CGeomBound(_DRAWSIDETYPE nType, const CGeomVector3d& vNormal, const CGeomPoly& poly);
    ~CGeomBound() override;

    CGeomBound& operator=(const CGeomBound&) = default;
    // The points only; normal and kind stay.
    CGeomBound& operator=(const CGeomPoly& poly);

    // Absorbs a bound of the same normal and kind that continues this one in a straight line.
    int Continue3dLine(const CGeomBound& other);

    CGeomVector3d m_vNormal;
    int m_nType;
};
