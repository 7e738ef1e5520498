#pragma once

// CVrexColumn: the host object of a building column. Everything it knows lives in its
// CGeomEntColumn (section sizes, height, mesh, wire and variables); the class adds its record,
// whose older versions kept the sizes in other places, and the column's own end-point snap.
//
// Record, after the entity base record: the class marker, version 4, the column's internal block.

#include "GeomEntColumn.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexColumn : public CVrexEntityOf<CGeomEntColumn, kObjectColumn>
{
    VREX_DECLARE_ENTITY(CVrexColumn)
public:
    CVrexColumn();
    // Only the entity base part (the saved colour).
    CVrexColumn(const CVrexColumn& other);
    ~CVrexColumn() override;

    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // End points (1): the points of the point list in the plane, at right angles to the wire's
    // first curve, that the column's snap setting picks (through the finish, through the start,
    // or the start's moved halfway along the curve). Other modes as the entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    // Versions 0 to 4; the sizes a version did not file are 0, the height of versions 0 to 2
    // comes from the variable "Height".
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexColumn& operator=(const CVrexColumn& other);
};
