#pragma once

// A flexible duct: a round hose from its start, the frame of the entity's mesh, to its finish, a
// frame of its own. Its diameter is the size variable "Diameter" (inches). Its elevations refer to
// the start.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomAxis.h"
#include "GeomConnNeck.h"
#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntFlex : public CGeomEntityOf<CGeomEntFlex, kObjectFlexDuct>
{
public:
    CGeomEntFlex();

    // End-point snapping only: the start, then the finish.
    void getOsnapPoints(_GEOMOSNAPMODE nMode, CGeomPoint3d& ptPick, CGeomMatrix3d& matView,
                        AcMemArray<CGeomPoint3d>& aPoints) override;
    // The entity part (and with its mesh the start), then the finish.
    void transformBy(const CGeomMatrix3d& m) override;
    // The entity part; the finish stays.
    void clear() override;
    // Top and bottom differ from the centre only while the hose leaves its start horizontally.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Moves the hose so that its start takes the elevation, whatever the start's direction.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Reads versions 0 to 2; writes version 2.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    CGeomAxis getStart() const;
    // The mesh's frame only; its vertices stay where they are.
    void setStart(const CGeomAxis& axis);
    CGeomAxis getFinish() const { return m_axisFinish; }
    void setFinish(const CGeomAxis& axis) { m_axisFinish = axis; }
    // "Diameter", 0 when missing.
    double getDiameter() const;

    // Round sections of the hose's diameter: the start's faces out of the hose (its X and Z
    // turned round), the finish's lies on the finish frame.
    CGeomConnNeck GetStartNeck() const;
    CGeomConnNeck GetFinishNeck() const;

    void getSnapEndPoints(_GEOMOSNAPMODE nMode, const CGeomPoint3d& ptPick, const CGeomMatrix3d& matView,
                          AcMemArray<CGeomPoint3d>& aPoints) const;

    CGeomAxis m_axisFinish;
};
