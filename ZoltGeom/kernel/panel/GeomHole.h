#pragma once

// An opening cut into a flat side panel: rectangular, round or oval, around a centre and along two
// directions that are not normalised (the outline scales with their length).

#include "ZoltGeomExport.h"
#include "GeomNodeType.h"
#include "GeomPoint3d.h"
#include "GeomVector3d.h"

class CGeomPoly;

struct ZOLTGEOM_API tagGEOMHOLE
{
    // A 0.5 by 0.5 rectangle at the origin along X and Y.
    tagGEOMHOLE();
    tagGEOMHOLE(_GEOMNODETYPE nShape, double fSizeX, double fSizeY, const CGeomPoint3d& ptCentre,
                const CGeomVector3d& vDir1, const CGeomVector3d& vDir2);
    tagGEOMHOLE(const tagGEOMHOLE& other) = default;
    tagGEOMHOLE& operator=(const tagGEOMHOLE& other) = default;
    virtual ~tagGEOMHOLE();

    // The closed outline (first point not repeated) replaces the polyline; its point count, 0 for a
    // shape without outline.
    int GetOutline(CGeomPoly& poly) const;

    int m_nShape;
    // Along the first direction (the diameter of a round hole) and along the second.
    double m_fSizeX;
    double m_fSizeY;
    CGeomPoint3d m_ptCentre;
    CGeomVector3d m_vDir1;
    CGeomVector3d m_vDir2;
};
