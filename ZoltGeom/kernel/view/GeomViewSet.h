#pragma once

// A list of straight line pieces drawn with one display record: what a viewport stores of an
// object's visible or hidden lines. The pieces are built in eye space, combined on the view plane
// and then moved to world coordinates.
//
// The virtual operations replace those of CGeomLayerParam; do not reorder.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomLayerParam.h"
#include "GeomPoint3d.h"

class CGeomMatrix3d;

typedef AcMemArray<AcTwoObject<CGeomPoint3d>> CGeomPointPairs;

class ZOLTGEOM_API CGeomViewSet : public CGeomLayerParam
{
public:
    CGeomViewSet();
    CGeomViewSet(const CGeomViewSet& other);
    // The record's six fields, no lines.
    explicit CGeomViewSet(const CGeomLayerParam& record);
    ~CGeomViewSet() override;

    int Open(IGeomFiler* pFiler) override;
    // 0 for more pairs than a short can count.
    int Save(IGeomFiler* pFiler) const override;

    CGeomViewSet& operator=(const CGeomViewSet& other);
    // The record fields only; the lines stay.
    CGeomViewSet& operator=(const CGeomLayerParam& record);

    // Seen on the plane: removes duplicates, joins collinear pieces that continue each other and
    // drops the shorter of two collinear pieces that overlap from a common end. The tests are
    // made on projected copies; the stored pieces keep their own coordinates. Always 1.
    int CombineLinesOnPlane(CGeomPoint3d ptOrigin, CGeomVector3d vNormal);
    // Combined on the eye-space view plane (z = 0), then moved by the matrix. Always 1.
    int CreateViewportLines(const CGeomMatrix3d& m);
    // The lines become a copy of the pairs first.
    int CreateViewportLines(const CGeomMatrix3d& m, const CGeomPointPairs& aPairs);
    void transformBy(const CGeomMatrix3d& m);

    CGeomPointPairs m_aLines;
};
