#pragma once

// A planar region: an outer contour and any number of hole contours. The region is expected to lie
// in a plane perpendicular to the world Z axis: the cutting operations cut it with vertical planes
// and test points about the Z axis.

#include "GeomArray.h"
#include "GeomCut.h"
#include "ZoltGeomExport.h"

class CGeomLine3d;

class ZOLTGEOM_API CGeomCutset
{
public:
    CGeomCutset();
    CGeomCutset(const CGeomCutset& other);
    CGeomCutset& operator=(const CGeomCutset& other);

    virtual ~CGeomCutset();
    virtual int Open(IGeomFiler* pFiler);
    virtual int Save(IGeomFiler* pFiler) const;
    virtual void transformBy(const CGeomMatrix3d& mat);
    virtual void clear();

    void FromPoints(const AcMemArray<CGeomPoint3d>& aOuter,
                    const AcObjArray<AcMemArray<CGeomPoint3d>>& aHoles);
    void ToPoints(AcMemArray<CGeomPoint3d>& aOuter, AcObjArray<AcMemArray<CGeomPoint3d>>& aHoles) const;
    // Appends the pieces of the line inside the region, holes excluded; the caller owns the new
    // lines. The line is expected to start outside the region. 1 when a piece was found.
    int GetTileLines(const CGeomLine3d& line, AcMemArray<CGeomLine*>& aLines) const;
    // Splits the region by the vertical plane through the line into the pieces on its positive
    // side (left of the line seen from above) and the others. Fits an outer contour that runs
    // clockwise about +Z. 1 when both sides got pieces.
    int Segment(const CGeomLine3d& line, AcObjArray<CGeomCutset>& aPositive,
                AcObjArray<CGeomCutset>& aOther) const;

    CGeomCut m_cut;
    AcObjArray<CGeomCut> m_aHoles;
};
