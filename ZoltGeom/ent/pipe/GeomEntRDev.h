#pragma once

// An air device at the end of the ductwork: a body and a neck where a duct or a flexible duct
// connects. As the grille, without plenum, further sizes or outlines.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomConnNeck.h"
#include "GeomEntityOf.h"
#include "GeomSubId.h"

class ZOLTGEOM_API CGeomEntRDev : public CGeomEntityOf<CGeomEntRDev, kObjectAirDevice>
{
public:
    CGeomEntRDev();

    // End-point snapping only: the neck's origin.
    void getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                        AcMemArray<CGeomPoint3d>& aPoints) override;
    // The entity part, then the neck.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, every size, the reference and the neck's mesh.
    void clear() override;
    // The point of the body the settings hold air devices by.
    CGeomPoint3d pointHold() const override;
    // From the heights while the neck stands vertical, else from the neck's section.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Moves the device vertically only; nothing where the neck cannot give the elevation.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Reads versions 0 to 2; writes version 2.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    void getSnapEndPoints(_GEOMOSNAPMODE nMode, const CGeomPoint3d& ptPick, const CGeomMatrix3d& matView,
                          AcMemArray<CGeomPoint3d>& aPoints) const;

    CGeomSubId m_id;
    CGeomConnNeck m_neck;
    double m_fNeckSize;
    double m_fHeight;
    double m_fNeckHeight;
};
