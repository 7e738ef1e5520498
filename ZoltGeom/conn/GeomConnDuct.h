#pragma once

// One end of a duct piece: the end section plus what joins it to the end of another piece. Per
// wall (0 inner, 1 outer) a connector name, an inset, an axial length, two profile sizes and a
// profile style that drive the connector body, accessories and couplings; an insulation gap that
// makes the end a double-wall end; and four flags.
//
// The section of the neck is the inner wall's; the mesh is the connector body. A double-wall end
// answers every geometric query from wall 1. Sizes, insets, lengths and gaps are internal-unit
// lengths; end points, snap points and body vertices are scaled by CGeomMeasure::ScaleLength.
//
// Adds no virtual operation to those of CGeomConnNeck.

#include "ZoltGeomExport.h"
#include "GeomArray.h"
#include "GeomConnAcc.h"
#include "GeomConnLinkInfo.h"
#include "GeomConnNeck.h"
#include "GeomHoldType.h"
#include "afx.h"

class CGeomDrawSide;

class ZOLTGEOM_API CGeomConnDuct : public CGeomConnNeck
{
public:
    // An empty end; the argument is the start-end flag (a fitting's first end is built with 1).
    explicit CGeomConnDuct(int bStartEnd = 0);
    // The defaults with the start-end flag set, then the neck part of the argument.
    explicit CGeomConnDuct(const CGeomConnNeck& neck);
    CGeomConnDuct(const CGeomConnDuct& other);
    CGeomConnDuct& operator=(const CGeomConnDuct& other);
    // Mesh, names and accessory lists taken without copying (see CGeomShell's move).
    CGeomConnDuct(CGeomConnDuct&& other) noexcept;
    CGeomConnDuct& operator=(CGeomConnDuct&& other) noexcept;
    // The neck part only; the connector data stay.
    CGeomConnDuct& operator=(const CGeomConnNeck& neck);

    ~CGeomConnDuct() override;
    // Mesh and frame, then every accessory and coupling of both walls.
    void transformBy(const CGeomMatrix3d& m) override;
    // The frame (not the mesh) and the connector data; insets and flags stay.
    void reset() override;
    // A half turn about Y through the end point; the end point stays and the start-end flag toggles.
    void reverse() override;
    // About the Z axis through the end point.
    void rotate(double angle) override;
    // From the plane through the end point with normal Z.
    double signedZDistanceTo(const CGeomPoint3d& p) const override;
    int Open(IGeomFiler* pFiler) override;
    // 0 when the filer fails, an item cannot be saved or a wall holds more than 127 items in a list.
    int Save(IGeomFiler* pFiler) const override;
    // Any orientation, the gap included; 0 for a type other than top, centre and bottom, with fOut
    // at the centre.
    int getElevation(_ELEVATIONTYPE nType, double& fOut) const override;
    // The neck's swap, then each wall takes the name it presents turned; always 1.
    int swapToComplement() override;

    // The wall every geometric query answers from.
    int currentWall() const { return m_bDoubleWall ? 1 : 0; }

    double GetOutputX(int nWall) const;
    double GetOutputY(int nWall) const;
    double GetConnectorX(int nWall) const;
    double GetConnectorY(int nWall) const;
    double getInsulationGap() const { return m_fInsulationGap; }
    void setInsulationGap(double fGap) { m_fInsulationGap = fGap; }

    CGeomPoint3d getEnd() const;
    double getPerimeter() const;
    CGeomPoint3d getSnapPoint(_HOLDTYPEH nHorz, _HOLDTYPEV nVert) const;
    // "Top", "Bottom", "Near" or "Far" for a horizontal end; null for a vertical one or an
    // orientation between the four.
    const wchar_t* GetPlanSideName() const;

    // Rebuilds the body from the connector data by shape; 0, with no mesh, for an unknown shape.
    int CreateShell();

    // Compatibility of connector names, from the tables of this end's shape.
    _FITCONNLINK CheckCompatible(const CString& strOther, int nWall) const;
    // The name a mating end should carry: the preferred partner, else the first that fits.
    CString CompatibleName(int nWall) const;
    // The name this end presents when turned by 90 degrees.
    CString ComplementName(int nWall) const;

    // Whether the two ends join where they are, and if not, why. bOuterOnly 1 leaves the inner
    // walls of two double-wall ends out of the size comparison.
    _GEOMNODEATTACH TryAttach(const CGeomConnDuct& other, int bOuterOnly) const;
    // The coupling of this end that fits the other end's name; null when none does.
    const CGeomConnAcc* findLink(const CGeomConnDuct& other) const;
    // Moves this piece so that its end mates with the other end turned by fAngle about its axis.
    CGeomMatrix3d ConnectMatrix(const CGeomConnDuct& other, double fAngle) const;
    // Puts the end point on the axis origin, facing along -Z of the axis.
    CGeomMatrix3d ConnectMatrix(const CGeomAxis& axis) const;
    // Same orientation and end point as the other end, not facing it.
    CGeomMatrix3d AlignMatrix(const CGeomConnDuct& other) const;
    // The nearest rotation step the section shape allows, in [0, 2 pi).
    double discretAngle(double fAngle) const;

    // A lid on the free end of the connector, added to a mesh of someone else; 0 for an empty mesh
    // or an unknown shape. Points are scaled here and added without the mesh's scaling.
    int AppendClosedCap(CGeomShell& shell, double fWidth, double fHeight) const;
    // The sides of the insulation gap round the end, unscaled, appended to the array.
    void CreateGapHalfSides(double fGap, AcObjArray<CGeomDrawSide>& aSides) const;
    // Cuts the mesh back behind each wall of recessed-frame profile.
    void TrimFitShell(CGeomShell& shell) const;

    static CGeomComplementMatrix g_matComplementRect;
    static CGeomFitConnMatrix g_matConnectOval;
    static CGeomFitConnMatrix g_matConnectRect;
    static CGeomFitConnMatrix g_matConnectRound;

    int m_bStartEnd;    // never filed
    int m_bDoubleWall;  // the current wall
    int m_bDraw;
    int m_bOption;   // kept and filed for the outside application
    int m_bHasData;  // 0: an empty end, filed as its flag byte alone
    CString m_strName[2];
    double m_fInset[2];
    double m_fLength[2];
    double m_fProfileA[2];
    double m_fProfileB[2];
    int m_nProfile[2];
    AcObjArray<CGeomConnAcc> m_aAcc[2];
    AcObjArray<CGeomConnAcc> m_aLink[2];
    double m_fInsulationGap;

protected:
    _GEOMNODEATTACH TryAttach_Rct(const CGeomConnDuct& other, int bOuterOnly) const;
    _GEOMNODEATTACH TryAttach_Rnd(const CGeomConnDuct& other, int bOuterOnly) const;
    _GEOMNODEATTACH TryAttach_Ovl(const CGeomConnDuct& other, int bOuterOnly) const;

    int CreateShellRct();
    int CreateShellRnd();
    int CreateShellOvl();

private:
    void copyValues(const CGeomConnDuct& other);
    int openBody(IGeomFiler* pFiler, int nVersion);
    // The accessory and coupling bodies of a wall, by the section shape; 0 at the first that fails.
    int buildItems(int nWall, int (CGeomConnAcc::*pBuild)(const CGeomConnDuct*, int));
};
