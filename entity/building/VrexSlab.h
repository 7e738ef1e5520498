#pragma once

// CVrexSlab: the host object of a floor slab, held by a CGeomEntSlab: an outline in plan with its
// holes (shafts, openings) and the slab's thickness. The class adds its record, whose older
// versions kept the outline as a wire and the thickness as a variable, the drawing of the holes,
// the end-point snap and a pair of grips on every outline curve.
//
// Record, after the entity base record: the class marker, version 5, the slab's internal block.

#include "GeomEntSlab.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexSlab : public CVrexEntityOf<CGeomEntSlab, kObjectSlab>
{
    VREX_DECLARE_ENTITY(CVrexSlab)
public:
    CVrexSlab();
    // Only the entity base part (the saved colour).
    CVrexSlab(const CVrexSlab& other);
    ~CVrexSlab() override;

    // The entity's drawing, then the holes of the outline.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // End points (1): the whole point list, also for the preview snap cache; other modes as the
    // entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // Per outline curve i: its middle (an arc's through-point) with type 11, its finish with type
    // 12, both index i, raised or lowered half the thickness by the slab's hold setting.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;

    // Versions 0 to 5. Before version 3 the outline is the wire's curves; before version 4 the
    // thickness is the variable "Height"; versions 0 and 1 also rename their old size variables.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexSlab& operator=(const CVrexSlab& other);
};
