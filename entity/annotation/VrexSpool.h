#pragma once

// CVrexSpool: the host object of a spool sheet, held by a CGeomEntSpool: a sheet on a grid of
// square cells growing right and down from the insertion point, whose faces each show a report
// table, a scaled view of the spool's items or a picture. Each face is drawn, framed and snapped by
// a CVrexAccSpoolFace built for the one call; the sheet adds the extents and the grips of the cells
// its faces cover. While it is in no drawing (being placed) only the face frames show.
//
// Record, after the entity base record: the class marker, version 2, the sheet's internal block.

#include "GeomEntSpool.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;

class ZOLTENTITY_API CVrexSpool : public CVrexEntityOf<CGeomEntSpool, kObjectSpool>
{
    VREX_DECLARE_ENTITY(CVrexSpool)
public:
    CVrexSpool();
    // Only the entity base part (the saved colour): no geometry.
    CVrexSpool(const CVrexSpool& other);
    ~CVrexSpool() override;

    // False in the standard display (the viewport pass draws); else every face.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // From the bottom-left to the top-right of the cells the faces reach.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Every face's snap points; also to the preview snap cache while a tag is placed.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // Type 1 at the four corners of the cells the faces reach (0 to 3 from the insertion point,
    // clockwise), type 21 at the middles of the left (0) and right (1) sides.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;

    // Versions 1 and 2; version 0 is refused. Version 1 holds the ids in the host's old form, then
    // the faces each after its kind byte, then the cell size; faces read before a failure stay.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexSpool& operator=(const CVrexSpool& other);
    int openOld(CVrexFiler* pFiler, CGeomEntSpool& sheet);
    void drawFaces(AcGiCommonDraw* pDraw, bool bViewport);
    // How far right and down the cells the faces reach go (0 at least), in drawing units, and the
    // sheet frame; false without geometry.
    bool reach(double& fRight, double& fBottom, CGeomMatrix3d& matSheet) const;
};
