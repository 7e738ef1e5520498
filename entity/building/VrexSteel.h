#pragma once

// CVrexSteel: the host object of a support steel member, a straight member along the Z axis of its
// insertion frame with a section bounded along X and Y, held by a CGeomEntSteel. The class adds
// its record, whose older versions kept the length as a variable, grips at the member's start,
// middle and end on the side its hold setting picks, snaps of its own, and the elevations of its
// far end.
//
// Record, after the entity base record: the class marker, version 5, the member's internal block.

#include "GeomEntSteel.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexSteel : public CVrexEntityOf<CGeomEntSteel, kObjectSteel>
{
    VREX_DECLARE_ENTITY(CVrexSteel)
public:
    CVrexSteel();
    // Only the entity base part (the saved colour).
    CVrexSteel(const CVrexSteel& other);
    ~CVrexSteel() override;

    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // The middle (type 1), the start and the end (type 10, index 0 and 1) of the member's line
    // through the hold base point.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // End (1), middle (2), node (4) and near (10) points of its own, each also for the preview
    // snap cache; other modes as the entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    // Versions 0 to 5; before version 4 the length comes from the variable "Length".
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;
    // The palette asks its elevation rows here: the far end's ("EndTopAbs", "EndCenterAbs",
    // "EndBottomAbs") as GetDisplayElevPropValue gives them, the others as the entity.
    int GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value) override;

    // The elevations of the member and of its far end (the vertical part of its length added), in
    // the drawing's unit; 0 for another row, without a row or without geometry.
    virtual int GetDisplayElevPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value);

protected:
    // The points of one snap mode, appended to the host's list and handed to the preview snap
    // cache; 506 without geometry.
    Acad::ErrorStatus getOsnapEndPoints(AcGePoint3dArray& snapPoints) const;
    Acad::ErrorStatus getOsnapMiddlePoints(Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
                                           const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                           AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const;
    Acad::ErrorStatus getOsnapNodePoints(AcGePoint3dArray& snapPoints) const;
    Acad::ErrorStatus getOsnapNearPoints(Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
                                         const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform,
                                         AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const;

private:
    // Appends the points and files them in the preview snap cache under the mode.
    void offerSnapPoints(AcDb::OsnapMode osnapMode, const AcGePoint3dArray& aPoints,
                         AcGePoint3dArray& snapPoints) const;

    CVrexSteel& operator=(const CVrexSteel& other);
};
