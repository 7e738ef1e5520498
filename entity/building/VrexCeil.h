#pragma once

// CVrexCeil: the host object of a ceiling grid, held by a CGeomEntCeil: an outline region with
// holes in the ceiling's plane and the points node snapping offers on it (grid crossings). The
// class fills the region with a host hatch of its own making, whose pattern, scale and angle are
// the ceiling's variables "PatternType", "PatternName", "PatternScale" and "PatternAngle". The
// hatch lives only in memory: rebuilt by RecalcLayout (and after every read), drawn and moved with
// the ceiling, never filed.
//
// Record, after the entity base record: the class marker, version 6, the ceiling's internal block.

#include "GeomEntCeil.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcDbHatch;

class ZOLTENTITY_API CVrexCeil : public CVrexEntityOf<CGeomEntCeil, kObjectCeiling>
{
    VREX_DECLARE_ENTITY(CVrexCeil)
public:
    CVrexCeil();
    // Only the entity base part (the saved colour): the copy has no hatch until its next layout.
    CVrexCeil(const CVrexCeil& other);
    ~CVrexCeil() override;

    // The mesh, the wire, the hole contours and the hatch, in every regeneration mode.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // The geometry, then the hatch.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The wire's box; the host's extents without a wire.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Per outline segment i: its middle (an arc's through-point) with type 13 and its end with
    // type 14, both index i.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // End (1): the point list; node (4): the ceiling's snap points; both also to the preview snap
    // cache. Other modes as the entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    // Versions 0 to 6, then the hatch is rebuilt. Versions 0 and 1 kept the outline as points,
    // 2 and 3 as the wire; versions 0 to 3 had no snap points of their own.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // Rebuilds the hatch from the outline and the pattern variables; any host failure leaves none.
    void RecalcLayout() override;

    // The hatch; null while there is none.
    const AcDbHatch* getHatch() const { return m_pHatch; }

private:
    CVrexCeil& operator=(const CVrexCeil& other);
    int openOld(CVrexFiler* pFiler, CGeomEntCeil& ceil, char cVersion);
    void deleteHatch();

    AcDbHatch* m_pHatch;  // owned; null when none
};
