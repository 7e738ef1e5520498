#pragma once

// CVrexBar: the host object of a bar joist, held by a CGeomEntBar (its section, its chords' and
// seats' sizes, its mesh, wire and variables). The class adds its record, whose older versions
// kept the sizes as variables, the drawing, snaps and grips of the wire's first curve (the joist's
// line when it is drawn as a wire), and the elevations of its far end.
//
// Record, after the entity base record: the class marker, version 6, the joist's internal block.

#include "GeomEntBar.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexBar : public CVrexEntityOf<CGeomEntBar, kObjectBarJoist>
{
    VREX_DECLARE_ENTITY(CVrexBar)
public:
    CVrexBar();
    // Only the entity base part (the saved colour).
    CVrexBar(const CVrexBar& other);
    ~CVrexBar() override;

    // Drawn as a wire (draw type 1), only the wire's first curve; otherwise as the entity.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // Drawn as a wire, the snaps of the wire's first curve; otherwise as the entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The grip points of the wire's first curve, whatever the draw type, each of type 1 index 0.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;

    // Versions 0 to 6; the sizes an older version did not file come from the variables
    // "TopCordLength", "BottomCordLength", "SeatDepth", "JoistDepth" and "BearingLength".
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;
    // The palette asks its elevation rows here: the far end's ("EndTopAbs", "EndCenterAbs",
    // "EndBottomAbs") as GetDisplayElevPropValue gives them, the others as the entity.
    int GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value) override;

    // The elevations of the joist and of its far end (the rise along X over the chord's length
    // added), in the drawing's unit; 0 for another row, without a row or without geometry.
    virtual int GetDisplayElevPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value);

private:
    CVrexBar& operator=(const CVrexBar& other);
};
