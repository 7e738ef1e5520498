#include "GeomEntSlab.h"

#include "GeomEntElevation.h"
#include "GeomEntRegionFiling.h"

CGeomEntSlab::CGeomEntSlab() : m_fThickness(0.0) {}

CGeomEntSlab::CGeomEntSlab(const CGeomEntSlab& other) : CGeomEntSlab()
{
    *this = other;
}

CGeomEntSlab& CGeomEntSlab::operator=(const CGeomEntSlab& other)
{
    if (&other == this) return *this;
    CGeomEntity::operator=(other);
    m_cutset = other.m_cutset;
    m_fThickness = other.m_fThickness;
    return *this;
}

CGeomEntSlab::~CGeomEntSlab() {}

void CGeomEntSlab::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_cutset.transformBy(m);
}

void CGeomEntSlab::clear()
{
    CGeomEntity::clear();
    m_fThickness = 0.0;
    m_cutset.clear();
}

_OBJECTTYPE CGeomEntSlab::getType() const
{
    return kObjectSlab;
}

CGeomEntity* CGeomEntSlab::clone() const
{
    return new CGeomEntSlab(*this);
}

void CGeomEntSlab::copy(const CGeomEntity* pOther)
{
    copySame(*this, pOther);
}

double CGeomEntSlab::GetElevation(_ELEVATIONTYPE nType) const
{
    return GeomEntElevation::aboutMiddle(*this, m_fThickness, nType, GeomEntElevation::isUpright(*m_pShell));
}

void CGeomEntSlab::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    GeomEntElevation::setAboutMiddle(*this, m_fThickness, nType, fValue,
                                     GeomEntElevation::isUpright(*m_pShell));
}

int CGeomEntSlab::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenRegionSize(pFiler, m_cutset, m_fThickness);
}

int CGeomEntSlab::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveRegionSize(pFiler, m_cutset, m_fThickness);
}

CGeomEntSlab* CGeomEntSlab::cast(CGeomEntity* pEntity)
{
    return pEntity && pEntity->getType() == kObjectSlab ? static_cast<CGeomEntSlab*>(pEntity) : nullptr;
}

const CGeomEntSlab* CGeomEntSlab::cast(const CGeomEntity* pEntity)
{
    return pEntity && pEntity->getType() == kObjectSlab ? static_cast<const CGeomEntSlab*>(pEntity) : nullptr;
}
