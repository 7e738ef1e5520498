#pragma once

// The placement record older drawings kept with a damper's text label, before labels carried a
// placement rule. It is only read: the reader of old damper records turns it into the built-in
// position of the label's new rule. Its interval operations are the older forms of those of the
// placement sector: CheckAngle and SetInterval do not bring angles into range.

#include "GeomArray.h"
#include "GeomDouble2.h"
#include "ZoltGeomExport.h"

class IGeomFiler;

class ZOLTGEOM_API CGeomOldTextPlace
{
public:
    CGeomOldTextPlace();
    CGeomOldTextPlace(const CGeomOldTextPlace&) = default;
    CGeomOldTextPlace& operator=(const CGeomOldTextPlace&) = default;

    virtual ~CGeomOldTextPlace();
    // Version 0 only.
    virtual int Open(IGeomFiler* pFiler);

    int AddInterval(double fStart, double fEnd);
    int CheckAngle(double fDegrees) const;
    // One interval (a, b) when a lies below b; otherwise none at all.
    void SetInterval(double a, double b);

    // The codes the outside application offered for the old placement.
    static const unsigned long g_dwTextHold[3];
    static const unsigned long g_dwPosCommon[3];
    static const unsigned long g_dwPosFitting[11];
    static const unsigned long g_dwDirCommon[3];
    static const unsigned long g_dwDirFitting[7];
    static const unsigned long g_dwDirSteel[4];

    AcMemArray<tagDOUBLE2> m_arrIntervals;
    int m_nValue1;
    int m_nValue2;
    int m_nOffsetDir1;
    int m_nOffsetDir2;
    double m_dOffset1;
    double m_dOffset2;
    int m_nTextDir;
    double m_dAngle;
    int m_nAlignH;
    int m_nAlignV;
    double m_dShiftAlong;
    double m_dShiftAcross;
};
