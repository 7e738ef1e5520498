#pragma once

// CVrexRDev: the host object of an air device, an air terminal with one neck on a body of a given
// height (CGeomEntRDev). Drawing, grips and transforms are the entity base's; it snaps at its neck
// and its points and shows the Tap rows only where it belongs to an owner.
//
// Record, after the entity base record: the class marker, version 7, the device's internal block.
// Versions 0 to 6 are read too. They filed no sizes: those, and before version 6 the neck, come
// from the size variables (OldNeck, OldNeckSize; the grille's old records use them as well).

#include "GeomConnNeck.h"
#include "GeomEntRDev.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexRDev : public CVrexEntityOf<CGeomEntRDev, kObjectAirDevice>
{
    VREX_DECLARE_ENTITY(CVrexRDev)
public:
    CVrexRDev();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexRDev(const CVrexRDev& other);
    ~CVrexRDev() override;

    // End (1) the neck's origin, node (4) the points, both also to the preview snap cache; other
    // modes as the base.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;
    // A Tap row shows for a device without geometry or with an owner; other rows as the base.
    int IsDisplayPropExist(tagVARDESCRIPTION* pDesc) override;

    // A copy of the neck; a default neck without geometry.
    CGeomConnNeck GetNeck() const;

    // --- shared with the grille
    // The neck of an old record that filed none: round of "NeckDiameter" when that is not zero,
    // else rectangular "NeckLength" wide and "NeckWidth" high (sizes in the internal unit, as the
    // variables hold them), on the entity's insertion frame moved fOffset x ScaleLength along its Z.
    static CGeomConnNeck OldNeck(const CVrexEntity& entity, double fOffset);
    // The neck size an old record did not file, in drawing units: "NeckDiameter", or when that is
    // zero the smaller of "NeckLength" and "NeckWidth".
    static double OldNeckSize(const CVrexEntity& entity);
    // Whether the row is one of the Tap category.
    static bool IsTapRow(const tagVARDESCRIPTION* pDesc);
    // The snaps of a terminal with a neck (null: the entity has no geometry, 506): end (1) the
    // neck's origin, node (4) the entity's points, each appended to the host's list and handed to
    // the preview snap cache under the entity's id; other modes as the entity base.
    static Acad::ErrorStatus NeckSnaps(const CVrexEntity& entity, const CGeomConnNeck* pNeck,
                                       AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                       const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                       const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                       AcDbIntArray& geomIds);

private:
    CVrexRDev& operator=(const CVrexRDev& other);
    // The fields of the versions before 7 and their conversion.
    int openOld(CVrexFiler* pFiler, CGeomEntRDev& device, int nVersion);
};
