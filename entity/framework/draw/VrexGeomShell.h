#pragma once

// CVrexGeomShell: the adapter of a mesh: one host shell in the world pass, its visible edges in
// the viewport pass (a duct body's connector edges under the connector display record), host
// lines when exploded. It borrows the mesh and owns nothing.

#include "GeomArray.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcGiCommonDraw;
class AcGiViewportDraw;
class AcGiWorldDraw;
class CGeomMatrix3d;
class CGeomSegm;
class CGeomShell;
class CVrexLayerTable;

class ZOLTENTITY_API CVrexGeomShell
{
public:
    explicit CVrexGeomShell(const CGeomShell* pShell);
    virtual ~CVrexGeomShell();

    // One host shell call (also for a mesh without points); always 1.
    int worldDraw(AcGiWorldDraw* pDraw);
    // The edges seen from the viewport's eye, as two-point polylines.
    void viewportDraw(AcGiViewportDraw* pDraw);
    // The same for a duct body (a CGeomShellDuct): body edges first, then the connector edges under
    // the table's connector record when that record is visible. The table may be null.
    void viewportDrawDuct(AcGiViewportDraw* pDraw, CVrexLayerTable* pTable);
    // The viewport or the world drawing, by the kind of the context.
    void commonDraw(AcGiCommonDraw* pDraw);
    // One new host line per edge with two distinct vertices; the array's owner takes them.
    void explode(AcMemArray<AcDbEntity*>& aEntities) const;
    // The host's snap points of the exploded edges.
    void getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                        AcDbIntArray& geomIds) const;

protected:
    CVrexGeomShell(const CVrexGeomShell&) = default;
    CVrexGeomShell& operator=(const CVrexGeomShell&) = default;

    // The edges' eye segments of the viewport's view and the matrix back to world coordinates.
    void eyeSegments(AcGiViewportDraw* pDraw, AcMemArray<CGeomSegm>& aSegms, CGeomMatrix3d& toWorld) const;
    // Draws the visible segments whose edges pass the filter (all without a list; else those in,
    // or not in, the list).
    static void drawEdges(AcGiViewportDraw* pDraw, const AcMemArray<CGeomSegm>& aSegms,
                          const CGeomMatrix3d& toWorld, const AcMemArray<short>* pList, bool bInList);

    const CGeomShell* m_pShell;  // borrowed; may be null
};
