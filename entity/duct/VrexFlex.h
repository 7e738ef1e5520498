#pragma once

// CVrexFlex: the host object of a flexible duct, a round hose from a start neck (the insertion
// frame) to a finish neck through a list of path points (CGeomEntFlex). Drawing is the entity
// base's; it snaps at its two ends and its path points, and offers grips at its ends and, with the
// outside application, at its path points and between them.
//
// Record, after the entity base record: the class marker, version 7, the hose's internal block.
// Versions 0 to 6 are read too; before version 5 they may hold an old draw block, whose draw type,
// points and wire the hose takes.

#include "GeomConnNeck.h"
#include "GeomEntFlex.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexFlex : public CVrexEntityOf<CGeomEntFlex, kObjectFlexDuct>
{
    VREX_DECLARE_ENTITY(CVrexFlex)
public:
    CVrexFlex();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexFlex(const CVrexFlex& other);
    ~CVrexFlex() override;

    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // End (1) the start, then the finish; node (4) the path points; nothing to the preview snap
    // cache. Other modes as the base.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The two ends (type 1, index 0 and 1); with the outside application also each path point
    // (type 5) and the middle before it (type 6), and the middle before the finish.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;

    // The round necks of the hose's diameter at its start (facing back out of the hose) and at
    // its finish; a default neck without geometry.
    CGeomConnNeck GetStartNeck() const;
    CGeomConnNeck GetFinishNeck() const;

private:
    CVrexFlex& operator=(const CVrexFlex& other);
    // The fields of the versions before 7 and their conversion.
    int openOld(CVrexFiler* pFiler, CGeomEntFlex& flex, int nVersion);
};
