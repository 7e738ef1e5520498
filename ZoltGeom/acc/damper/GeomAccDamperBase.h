#pragma once

// Base of the five parts a damper is assembled from (two handles, the frame, the shaft and two
// shaft extensions): a mesh on its own frame, built on request and filed with the part, and the
// part's named size and text variables (inches, scaled where they meet drawing coordinates).
//
// The virtual operations are those of CGeomShell; keep their order.

#include "GeomShell.h"
#include "GeomVarScope.h"
#include "ZoltGeomExport.h"

class CGeomAccDamper;

class ZOLTGEOM_API CGeomAccDamperBase : public CGeomShell
{
public:
    CGeomAccDamperBase();

    // Reads versions 0 (a counted list of variables) and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomVarScope m_vars;

protected:
    // The part's own variable in drawing units.
    double scaledVar(const wchar_t* szName) const;
    // Appends the mesh of a cylinder from the base along the axis, both ends closed.
    void appendCylinder(const CGeomPoint3d& ptBase, const CGeomVector3d& vAxis, double fRadius);
    // The record of the frame, shaft and extension: version 0, the base record, the style byte.
    int OpenStyled(IGeomFiler* pFiler, int& nStyle);
    int SaveStyled(IGeomFiler* pFiler, int nStyle) const;
};
