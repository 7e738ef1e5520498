#pragma once

// A tap with the trimming data the outside application keeps on it while it cuts the branch
// into a fitting: a sub-object id, two lengths, a variable scope, a frame and a flag. Filed as a
// plain tap: none of these is filed.

#include "ZoltGeomExport.h"
#include "GeomAxis.h"
#include "GeomConnTap.h"
#include "GeomSubId.h"

class CGeomVarScope;

class ZOLTGEOM_API CGeomConnTapTrim : public CGeomConnTap
{
public:
    CGeomConnTapTrim();
    CGeomConnTapTrim(const CGeomConnTapTrim& other);
    // The tap part copied; the trim fields at their defaults.
    explicit CGeomConnTapTrim(const CGeomConnTap& tap);
    // The scope is assigned into the one this tap owns, never replaced.
    CGeomConnTapTrim& operator=(const CGeomConnTapTrim& other);
    // The tap part only.
    CGeomConnTapTrim& operator=(const CGeomConnTap& tap);
    ~CGeomConnTapTrim() override;

    CGeomSubId m_idTrim;
    double m_fTrim[2];
    CGeomVarScope* m_pTrimVars;  // owned; never null
    CGeomAxis m_axTrim;
    int m_nTrim;

private:
    void copyTrimFields(const CGeomConnTapTrim& other);
};
