#pragma once

// CVrexEquip: the host object of a piece of equipment that ducts and pipes connect to
// (CGeomEntEquip). Beyond the entity base it has its record and its end snaps at its connectors.
//
// Record, after the entity base record: the class marker, version 1, the equipment's internal
// block. Version 0 stops after the version byte: the equipment of such a record has no connectors.

#include "GeomEntEquip.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class ZOLTENTITY_API CVrexEquip : public CVrexEntityOf<CGeomEntEquip, kObjectEquipment>
{
    VREX_DECLARE_ENTITY(CVrexEquip)
public:
    CVrexEquip();
    // Only the entity base part (the saved colour): the copy has no geometry until it is read or
    // written.
    CVrexEquip(const CVrexEquip& other);
    ~CVrexEquip() override;

    // End (1): the origin of every duct connector, then of every pipe connector, the preview snap
    // cache's entry growing with each; other modes as the base.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;

private:
    CVrexEquip& operator=(const CVrexEquip& other);
};
