#pragma once

// CVrexHanger: the host object of a duct hanger (CGeomEntHang): the duct connector it carries,
// the object it hangs from, its sizes and its style. Drawing is the entity base's; it snaps at its
// insertion point and its points, offers its points as grips, and hands every grip move to the
// outside application: the system itself never moves a hanger by a grip.
//
// Record, after the entity base record: the class marker, version 3, the hanger's internal block.
// Versions 0 to 2 are read too: they take the top and the height from the size variables.

#include "GeomEntHang.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexHanger : public CVrexEntityOf<CGeomEntHang, kObjectHanger>
{
    VREX_DECLARE_ENTITY(CVrexHanger)
public:
    CVrexHanger();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexHanger(const CVrexHanger& other);
    ~CVrexHanger() override;

    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // End (1) the insertion point, node (4) the points; nothing to the preview snap cache.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The wire's grip points for draw type 1, else the points: three give types 24, 24 and 22,
    // any other number all 22.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // Offered to the outside application (request 4, subject 47) and answered 0 whatever it
    // answers: without it the hanger stays where it is. A zero offset 157, no grips or no actual
    // grip 24.
    using CVrexEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexHanger& operator=(const CVrexHanger& other);
    // The fields of the versions before 3 and their conversion.
    int openOld(CVrexFiler* pFiler, CGeomEntHang& hanger, int nVersion);
};
