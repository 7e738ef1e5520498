/*
 * Carries trim data beside a tap and owns a variable scope on the heap. Every constructor goes
 * through the default one, so the scope exists before anything is copied into it.
 */
#include "GeomConnTapTrim.h"

#include "GeomVarScope.h"

CGeomConnTapTrim::CGeomConnTapTrim()
    : CGeomConnTap(), m_idTrim(), m_fTrim{0.0, 0.0}, m_pTrimVars(new CGeomVarScope), m_axTrim(), m_nTrim(0)
{}

CGeomConnTapTrim::CGeomConnTapTrim(const CGeomConnTapTrim& other) : CGeomConnTapTrim()
{
    // The object counts as constructed once the default constructor has returned, so an exception
    // from here on still runs the destructor and frees the scope.
    CGeomConnTap::operator=(other);
    copyTrimFields(other);
}

CGeomConnTapTrim::CGeomConnTapTrim(const CGeomConnTap& tap) : CGeomConnTapTrim()
{
    CGeomConnTap::operator=(tap);
}

CGeomConnTapTrim& CGeomConnTapTrim::operator=(const CGeomConnTapTrim& other)
{
    if (&other == this) return *this;
    CGeomConnTap::operator=(other);
    copyTrimFields(other);
    return *this;
}

CGeomConnTapTrim& CGeomConnTapTrim::operator=(const CGeomConnTap& tap)
{
    CGeomConnTap::operator=(tap);
    return *this;
}

CGeomConnTapTrim::~CGeomConnTapTrim()
{
    delete m_pTrimVars;
}

void CGeomConnTapTrim::copyTrimFields(const CGeomConnTapTrim& other)
{
    m_idTrim = other.m_idTrim;
    m_fTrim[0] = other.m_fTrim[0];
    m_fTrim[1] = other.m_fTrim[1];
    *m_pTrimVars = *other.m_pTrimVars;
    m_axTrim = other.m_axTrim;
    m_nTrim = other.m_nTrim;
}
