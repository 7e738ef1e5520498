#pragma once

// The geometry of a bar joist, running along its frame's X from the insertion point. Its nine
// sizes, in drawing units and filing order: b1, b2 the least and greatest coordinate across
// (along Y); b3, b4 the lowest and highest coordinate of the section along Z; b5 the length
// along X (the top chord's length); b6 the bottom chord's length; b7 the seat depth; b8 the
// joist's depth; b9 the bearing length, that of each end seat of the top chord. The chord boxes
// are what the host class draws.
//
// The virtual operations continue the table of CGeomEntity; do not reorder.

#include "GeomEntityOf.h"

class ZOLTGEOM_API CGeomEntBar : public CGeomEntityOf<CGeomEntBar, kObjectBarJoist>
{
public:
    CGeomEntBar();

    // The entity part, every size 0.
    void clear() override;
    // In inches. Top and bottom follow the section and the joist's tilt when its Y lies level; the
    // insertion point's otherwise.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // The inverse; top and bottom move nothing unless Y lies level.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;
    // Version 0 only.
    int OpenInternal(IGeomFiler* pFiler) override;
    int SaveInternal(IGeomFiler* pFiler) const override;

    // Replace the shell by the bottom chord's box (what CGeomShell::createBox answers), or by the
    // top chord: its middle box and its two end seats in one shell (always 1).
    int CreateExtentsBotCordBox(CGeomShell& shell) const;
    int CreateExtentsTopCordBox(CGeomShell& shell) const;

    double m_fValue1;
    double m_fValue2;
    double m_fValue3;
    double m_fValue4;
    double m_fValue5;
    double m_fValue6;
    double m_fValue7;
    double m_fValue8;
    double m_fValue9;

private:
    // A chord box: its middle at fAlong on X and fUp on Z from the middle of the width, with half
    // sizes fHalfUp on Z and fHalfAlong on X.
    int chordBox(CGeomShell& shell, double fAlong, double fUp, double fHalfUp, double fHalfAlong) const;
    // The height of the top (or bottom) above the insertion point, drawing units; false unless Y
    // lies level.
    bool offset(_ELEVATIONTYPE nType, double& fOffset) const;
};
