#pragma once

// CVrexLight: the host object of a light fixture in a ceiling. Its CGeomEntLight holds the common
// parts of an entity, the fixture's height and its outlines (open polylines in drawing
// coordinates); the class adds its record, the outlines' drawing and the end and node snaps.
//
// Record, after the entity base record: the class marker, version 3, the light's internal block.

#include "GeomEntLight.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;

class ZOLTENTITY_API CVrexLight : public CVrexEntityOf<CGeomEntLight, kObjectLight>
{
    VREX_DECLARE_ENTITY(CVrexLight)
public:
    CVrexLight();
    // Only the entity base part (the saved colour).
    CVrexLight(const CVrexLight& other);
    ~CVrexLight() override;

    // The entity's drawing, then, for draw type 0, every outline as an open polyline.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // End (1) the insertion point, node (4) the point list; other modes as the entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    // Versions 0 to 3: versions 0 and 1 have no outlines, version 0 keeps its points as the
    // entity's point list.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    // The outlines, when the draw type is 0.
    void drawOutlines(AcGiCommonDraw* pDraw) const;

    CVrexLight& operator=(const CVrexLight& other);
};
