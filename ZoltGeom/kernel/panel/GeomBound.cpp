/*
 * Keeps a kind and a normal beside a polyline and lets a bound absorb another only when both agree
 * and the joined points form one straight line.
 */
#include "GeomBound.h"

#include "GeomFunc3d.h"

CGeomBound::CGeomBound() : m_nType(kDrawSideNone) {}

CGeomBound::CGeomBound(const CGeomPoly& poly) : CGeomPoly(poly), m_nType(kDrawSideNone) {}

CGeomBound::CGeomBound(_DRAWSIDETYPE nType, const CGeomVector3d& vNormal, const CGeomPoly& poly)
    : CGeomPoly(poly), m_vNormal(vNormal), m_nType(nType)
{}

CGeomBound::~CGeomBound() {}

CGeomBound& CGeomBound::operator=(const CGeomPoly& poly)
{
    CGeomPoly::operator=(poly);
    return *this;
}

int CGeomBound::Continue3dLine(const CGeomBound& other)
{
    if (!m_vNormal.isEqualTo(other.m_vNormal, CGeomFunc3d::g_fTolerance) || m_nType != other.m_nType)
        return 0;
    // Joined on a copy, so a refusal by AddBound or IsLine leaves this bound as it was.
    CGeomPoly joined(*this);
    if (!joined.AddBound(other, 0) || !joined.IsLine()) return 0;
    joined.MakeLines();
    CGeomPoly::operator=(joined);
    return 1;
}
