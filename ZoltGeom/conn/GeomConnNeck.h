#pragma once

// The cross-section at one end of a duct piece, an air device neck or a flexible duct end: a mesh on
// a local frame with a shape code and two sizes. The frame's origin lies in the section plane, X runs
// across the width, Z points out of the piece and Y = Z x X along the height.
//
// Sizes are internal-unit lengths (inch) and are never scaled in the object; they meet drawing
// coordinates only through CGeomMeasure::ScaleLength.
//
// The virtual operations continue the table of CGeomShell; do not reorder.

#include "ZoltGeomExport.h"
#include "GeomElevationType.h"
#include "GeomPoint2d.h"
#include "GeomShell.h"

class ZOLTGEOM_API CGeomConnNeck : public CGeomShell
{
public:
    CGeomConnNeck();
    CGeomConnNeck(const CGeomConnNeck&) = default;
    // The frame only: empty mesh, shape 0, sizes 0.
    explicit CGeomConnNeck(const CGeomAxis& axis);
    // Mesh and frame: shape 0, sizes 0.
    explicit CGeomConnNeck(const CGeomShell& shell);

    CGeomConnNeck& operator=(const CGeomConnNeck&) = default;
    CGeomConnNeck(CGeomConnNeck&&) = default;
    CGeomConnNeck& operator=(CGeomConnNeck&&) = default;
    // The frame only; mesh, shape and sizes stay.
    CGeomConnNeck& operator=(const CGeomAxis& axis);
    // Mesh and frame; shape and sizes stay.
    CGeomConnNeck& operator=(const CGeomShell& shell);

    ~CGeomConnNeck() override;
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // The footprint of the section turned by fAngle degrees in its own plane, as (x, y).
    virtual CGeomPoint2d getTapSize(double fAngle) const;
    // The elevation of the section's top, centre or bottom in the internal unit; 0, with fOut
    // untouched, where the orientation or the shape leaves it undefined.
    virtual int getElevation(_ELEVATIONTYPE nType, double& fOut) const;
    // Turns a rectangular section by 90 degrees about Z, exchanging its sizes; 0 for any other shape.
    virtual int swapToComplement();

    double getDimensionX() const { return m_fDimensionX; }
    double getDimensionY() const { return m_fDimensionY; }
    void setDimensionX(double f) { m_fDimensionX = f; }
    void setDimensionY(double f) { m_fDimensionY = f; }

    int m_nShape;          // _GEOMNODETYPE: 1 rectangular, 2 round, 3 oval; 0 none
    double m_fDimensionX;  // width along X; the diameter of a round section
    double m_fDimensionY;  // height along Y; a round section may hold 0
};
