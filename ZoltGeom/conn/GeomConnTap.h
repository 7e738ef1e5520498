#pragma once

// A branch tap cut into the side of a duct fitting: the duct end of the branch outlet, the branch
// object it feeds, the side of the fitting it sits on, five tap parameters kept for the outside
// application (the fourth an angle in degrees about the tap axis) and the mount.
//
// The virtual operations are those of CGeomConnDuct.

#include "ZoltGeomExport.h"
#include "GeomConnDuct.h"
#include "GeomObjId.h"

class ZOLTGEOM_API CGeomConnTap : public CGeomConnDuct
{
public:
    CGeomConnTap();
    // The defaults, then the duct part of the argument.
    explicit CGeomConnTap(const CGeomConnDuct& conn);
    // The defaults, then the neck part of the argument.
    explicit CGeomConnTap(const CGeomConnNeck& neck);
    CGeomConnTap(const CGeomConnTap& other);
    CGeomConnTap& operator=(const CGeomConnTap& other);
    // The duct part only.
    CGeomConnTap& operator=(const CGeomConnDuct& conn);
    // The neck part only.
    CGeomConnTap& operator=(const CGeomConnNeck& neck);
    ~CGeomConnTap() override;

    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    // Side, parameters and mount equal exactly; the end itself and the branch are not compared.
    int IsIdentical(const CGeomConnTap& other) const;

    CGeomObjId m_idBranch;
    CString m_strSide;
    double m_fTapParam[5];
    CString m_strMount;  // "Shop" or "Field"

private:
    void copyTapFields(const CGeomConnTap& other);
    int openBody(IGeomFiler* pFiler, int nVersion);
    // The first records measured the tap from the other side: turns the frame and parameter 3.
    void convertSide();
};
