#pragma once

// A grille or diffuser at the end of the ductwork: a plenum box and a neck where a duct or a
// flexible duct connects. Its sizes are fields in drawing units; the hold point reads the size
// variables (inches). The reference, the fifth and sixth sizes belong to the outside application:
// they are kept, copied and filed here. Outline polylines are in drawing coordinates and move
// with the grille; the record counts them, and their points, in shorts.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomConnNeck.h"
#include "GeomEntityOf.h"
#include "GeomSubId.h"

class ZOLTGEOM_API CGeomEntGrill : public CGeomEntityOf<CGeomEntGrill, kObjectGrill>
{
public:
    CGeomEntGrill();

    // End-point snapping only: the neck's origin.
    void getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                        AcMemArray<CGeomPoint3d>& aPoints) override;
    // The entity part, the neck and every outline point.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part, every size, the reference, the neck's mesh and the outlines.
    void clear() override;
    // The point of the box the settings hold grilles by.
    CGeomPoint3d pointHold() const override;
    // From the heights while the neck stands vertical, else from the neck's section.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Moves the grille vertically; nothing where the neck cannot give the elevation.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Reads versions 0 to 3; writes version 3.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0 when the outlines hold more than a short can count.
    int SaveInternal(IGeomFiler* pFiler) const override;

    void getSnapEndPoints(_GEOMOSNAPMODE nMode, const CGeomPoint3d& ptPick, const CGeomMatrix3d& matView,
                          AcMemArray<CGeomPoint3d>& aPoints) const;

    CGeomSubId m_id;
    CGeomConnNeck m_neck;
    double m_fNeckSize;
    double m_fHeight;
    double m_fNeckHeight;
    double m_fPlenumHeight;
    double m_fValue5;
    double m_fValue6;
    AcObjArray<AcMemArray<CGeomPoint3d>> m_aOutline;
};
