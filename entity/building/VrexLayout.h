#pragma once

// CVrexLayout: the host object of a layout line, a straight reference line of the model from its
// start (the insertion point) to its finish, held by a CGeomEntLayout. It draws itself (a marker
// circle when the two points coincide), snaps to its ends and middle, moves its own grips without
// asking the outside application, and meets other objects as a host line would.
//
// Record, after the entity base record: the class marker, version 2, the layout's internal block.

#include "GeomEntLayout.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexLayout : public CVrexEntityOf<CGeomEntLayout, kObjectLayout>
{
    VREX_DECLARE_ENTITY(CVrexLayout)
public:
    CVrexLayout();
    // Only the entity base part (the saved colour).
    CVrexLayout(const CVrexLayout& other);
    ~CVrexLayout() override;

    // The line from start to finish; a circle of radius 1 round the start when they coincide.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // End (1) start and finish, centre (3) the middle, both for the preview snap cache too; every
    // other mode as a host line from start to finish answers it.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The middle (type 1), the start (type 2, index 0) and the finish (type 2, index 1).
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // The first grip decides: the middle (or a grip without data) moves the whole line, the start
    // or the finish grip that end only.
    using CVrexEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;
    // As a host line from start to finish meets the other entity (another layout as its line).
    using CVrexEntity::subIntersectWith;
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                       Adesk::GsMarker otherGsMarker) const override;

    // Versions 0 to 2; versions 0 and 1 file the two points.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexLayout& operator=(const CVrexLayout& other);
};
