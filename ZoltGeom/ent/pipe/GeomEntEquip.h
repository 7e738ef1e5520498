#pragma once

// A piece of equipment that ducts and pipes connect to: a body with duct connectors and pipe
// joints, snapped at the connectors' origins. Each list is filed with a one-byte count, so an
// equipment holds at most 127 of each.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomConnDuct.h"
#include "GeomConnPipe.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntEquip : public CGeomEntityOf<CGeomEntEquip, kObjectEquipment>
{
public:
    CGeomEntEquip();

    // End-point snapping only: the connector and joint origins.
    void getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                        AcMemArray<CGeomPoint3d>& aPoints) override;
    // The entity part, then every duct connector and every pipe joint.
    void transformBy(const CGeomMatrix3d& m) override;
    void clear() override;
    // Reads versions 0 (no connectors) and 1; writes version 1.
    int OpenInternal(IGeomFiler* pFiler) override;
    // 0 when a list holds more than its one-byte count can describe.
    int SaveInternal(IGeomFiler* pFiler) const override;

    // Duct connectors plus pipe joints.
    int ConnectorSize() const;
    // Appends the origin of every duct connector, then of every pipe joint (not their ends).
    void getSnapEndPoints(_GEOMOSNAPMODE nMode, const CGeomPoint3d& ptPick, const CGeomMatrix3d& matView,
                          AcMemArray<CGeomPoint3d>& aPoints) const;

    AcObjArray<CGeomConnDuct> m_aConnDuct;
    AcObjArray<CGeomConnPipe> m_aConnPipe;
};
