#pragma once

// One end of a pipe piece: a local frame at the end of the pipe (origin in the end section, Z out
// of the pipe, X across) with a joint name, two diameters, the length to the joint end, the
// insertion depth and the joint type. Pipes, equipment and block references keep lists of them.
//
// Sizes are internal-unit lengths; the end point, snap points and elevations meet drawing
// coordinates through CGeomMeasure::ScaleLength.
//
// The virtual operations are those of CGeomAxis.

#include "ZoltGeomExport.h"
#include "GeomAxis.h"
#include "GeomConnLinkInfo.h"
#include "GeomElevationType.h"
#include "GeomHoldType.h"
#include "afx.h"

// Joint types with a behaviour of their own: 3, 5 and 7 snap at the insertion depth; 12 matches
// by name only. Old records carry extra values by type.
enum _PIPEJOINTTYPE : int
{
    kPipeJointDefault = 0,
    kPipeJointType2 = 2,
    kPipeJointType3 = 3,
    kPipeJointType4 = 4,
    kPipeJointType5 = 5,
    kPipeJointType6 = 6,
    kPipeJointType7 = 7,
    kPipeJointType8 = 8,
    kPipeJointType10 = 10,
    kPipeJointByName = 12
};

class ZOLTGEOM_API CGeomConnPipe : public CGeomAxis
{
public:
    explicit CGeomConnPipe(_PIPEJOINTTYPE nType = kPipeJointDefault);
    // The frame only: empty name, sizes and type 0.
    explicit CGeomConnPipe(const CGeomAxis& axis);
    CGeomConnPipe(const CGeomConnPipe&) = default;
    CGeomConnPipe& operator=(const CGeomConnPipe&) = default;
    CGeomConnPipe(CGeomConnPipe&&) = default;
    CGeomConnPipe& operator=(CGeomConnPipe&&) = default;
    // The frame only.
    CGeomConnPipe& operator=(const CGeomAxis& axis);
    ~CGeomConnPipe() override;

    // The default frame, no name, sizes and type 0.
    void reset() override;
    // A half turn that keeps the end point.
    void reverse() override;
    // About Z through the end point.
    void rotate(double angle) override;
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    CGeomPoint3d getEnd() const;
    // Top, centre or bottom of the pipe at its end, in the internal unit; 0, with fOut untouched,
    // when the pipe is not level (top and bottom) or the type is unknown.
    int getElevation(_ELEVATIONTYPE nType, double& fOut) const;
    // On the section at the origin (at the insertion depth when bDeep is set and the type has one).
    CGeomPoint3d getSnapPoint(_HOLDTYPEH nHorz, _HOLDTYPEV nVert, int bDeep) const;

    _GEOMNODEATTACH TryAttach(const CGeomConnPipe& other) const;
    _PIPEJOINTLINK CheckCompatible(const CString& strOther) const;
    // The names that fit this joint, best first, appended; 1 when the array then holds a name.
    int GetCompatibles(CStringArray& aNames, int bWithOnRequest) const;
    static int GetCompatibles(const wchar_t* pszName, CStringArray& aNames, int bWithOnRequest);

    CGeomMatrix3d AlignMatrix(const CGeomConnPipe& other) const;
    // Turns this joint round and puts its end on an axis given in the other joint's end frame.
    CGeomMatrix3d ConnectMatrix(const CGeomConnPipe& other, const CGeomAxis& axis) const;
    // The world frame turned as the direction v, taken in this end's frame, lies from Z.
    CGeomAxis GetAxisForSnap(CGeomVector3d v) const;

    CString m_strName;
    double m_fDiameter;
    double m_fDiameter2;  // for top and bottom elevations when the settings ask for it
    double m_fLength;
    double m_fDepth;
    int m_nType;  // _PIPEJOINTTYPE

    static CGeomPipeJointMatrix g_matConnect;

private:
    int openOldExtras(IGeomFiler* pFiler);
};
