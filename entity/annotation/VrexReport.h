#pragma once

// CVrexReport: the host object of a report table, held by a CGeomEntReport: text cells in one or
// more pages that the outside application fills, at the entity's insertion frame. Drawing, grips
// and explode go through a CVrexAccReport built around the geometry for the one call; moving a grip,
// snaps and properties are the entity base's.
//
// Record, after the entity base record: the class marker, version 2, the report's internal block.

#include "GeomEntReport.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexReport : public CVrexEntityOf<CGeomEntReport, kObjectReport>
{
    VREX_DECLARE_ENTITY(CVrexReport)
public:
    CVrexReport();
    // Only the entity base part (the saved colour): no geometry.
    CVrexReport(const CVrexReport& other);
    ~CVrexReport() override;

    // Every page; true also without geometry, so the viewport pass is never asked for.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // Type 1 at the four corners of every page, numbered through the pages (4 a page).
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // A multi-line text and a line per border for every cell, with the entity's properties.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

    // Versions 0 to 2. Versions 0 and 1 keep the listed ids after the internal block in the host's
    // old form, version 0 after a list of pairs that is dropped.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexReport& operator=(const CVrexReport& other);
};
