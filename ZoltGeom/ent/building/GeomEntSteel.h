#pragma once

// The geometry of a steel member: a section bounded by signed least and greatest coordinates
// along the frame's X and Y (measured from the insertion point) and a length along its Z. The
// elevations follow from whichever of X and Y lies level; the extents box is what the host class
// draws and clears ductwork against. Sizes are in drawing units.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntSteel : public CGeomEntityOf<CGeomEntSteel, kObjectSteel>
{
public:
    CGeomEntSteel();

    // The entity part, every size 0.
    void clear() override;
    // In inches. Top and bottom reach across the section along the level one of X and Y (X
    // first), scaled by the member's tilt; the insertion point's when neither is level.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // The inverse; top and bottom move nothing when neither X nor Y is level.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    // Replaces the shell by the box spanning the section and the length in the member's frame;
    // what CGeomShell::createBox answers.
    int CreateExtentsBox(CGeomShell& shell) const;

    double m_fMinX;
    double m_fMaxX;
    double m_fMinY;
    double m_fMaxY;
    double m_fLength;

private:
    // The height of the top (or bottom) above the insertion point, drawing units; false when
    // neither X nor Y is level.
    bool offset(_ELEVATIONTYPE nType, double& fOffset) const;
};
