#pragma once

// CVrexWall: the host object of a wall, held by a CGeomEntWall: its footprint in plan with holes
// for openings, and its height. The class adds its record, whose older versions kept the outline
// as a wire and the height as a variable, the drawing of the holes and the end-point snap at the
// wall's level.
//
// Record, after the entity base record: the class marker, version 6, the wall's internal block.

#include "GeomEntWall.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexWall : public CVrexEntityOf<CGeomEntWall, kObjectWall>
{
    VREX_DECLARE_ENTITY(CVrexWall)
public:
    CVrexWall();
    // Only the entity base part (the saved colour).
    CVrexWall(const CVrexWall& other);
    ~CVrexWall() override;

    // The entity's drawing, then the holes of the outline.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // End points (1): the points of the point list at the level the wall's snap setting picks
    // (its top, middle or bottom), also for the preview snap cache; other modes as the entity.
    // Every mode answers 506 while the outline is empty.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    // Versions 0 to 6. Before version 5 the outline is the wire's curves (versions 1 to 3 keep
    // every other one, raised to mid-height); before version 6 the height is the variable
    // "Height".
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    // Versions 1 to 3 filed more curves than the outline: every other one, less the last two, is
    // kept, and the outline is raised to mid-height.
    void reduceOldOutline();

    CVrexWall& operator=(const CVrexWall& other);
};
