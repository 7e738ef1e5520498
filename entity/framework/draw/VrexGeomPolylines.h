#pragma once

// CVrexGeomPolylines: the adapter of a list of open polylines kept as point lists (the outlines of
// a grille's face or of a light fixture). It borrows the list and owns nothing.

#include "GeomArray.h"
#include "GeomPoint3d.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;

class ZOLTENTITY_API CVrexGeomPolylines
{
public:
    explicit CVrexGeomPolylines(const AcObjArray<AcMemArray<CGeomPoint3d>>* pPolylines);
    virtual ~CVrexGeomPolylines();

    // Each point list as one open polyline through the geometry of the pass (world or viewport),
    // in the traits in force: no normal, selection marker -1. A list of fewer than two points
    // draws nothing. 1.
    int commonDraw(AcGiCommonDraw* pDraw) const;

protected:
    CVrexGeomPolylines(const CVrexGeomPolylines&) = default;
    CVrexGeomPolylines& operator=(const CVrexGeomPolylines&) = default;

    const AcObjArray<AcMemArray<CGeomPoint3d>>* m_pPolylines;  // borrowed; may be null
};
