#include "GeomEntWall.h"

#include "GeomEntElevation.h"
#include "GeomEntRegionFiling.h"

CGeomEntWall::CGeomEntWall() : m_fHeight(0.0) {}

CGeomEntWall::CGeomEntWall(const CGeomEntWall& other) : CGeomEntWall()
{
    *this = other;
}

CGeomEntWall& CGeomEntWall::operator=(const CGeomEntWall& other)
{
    if (&other == this) return *this;
    CGeomEntity::operator=(other);
    m_cutset = other.m_cutset;
    m_fHeight = other.m_fHeight;
    return *this;
}

CGeomEntWall::~CGeomEntWall() {}

void CGeomEntWall::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_cutset.transformBy(m);
}

void CGeomEntWall::clear()
{
    CGeomEntity::clear();
    m_fHeight = 0.0;
    m_cutset.clear();
}

_OBJECTTYPE CGeomEntWall::getType() const
{
    return kObjectWall;
}

CGeomEntity* CGeomEntWall::clone() const
{
    return new CGeomEntWall(*this);
}

void CGeomEntWall::copy(const CGeomEntity* pOther)
{
    copySame(*this, pOther);
}

double CGeomEntWall::GetElevation(_ELEVATIONTYPE nType) const
{
    return GeomEntElevation::aboutMiddle(*this, m_fHeight, nType, true);
}

void CGeomEntWall::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    GeomEntElevation::setAboutMiddle(*this, m_fHeight, nType, fValue, true);
}

int CGeomEntWall::OpenInternal(IGeomFiler* pFiler)
{
    return GeomOpenRegionSize(pFiler, m_cutset, m_fHeight);
}

int CGeomEntWall::SaveInternal(IGeomFiler* pFiler) const
{
    return GeomSaveRegionSize(pFiler, m_cutset, m_fHeight);
}

CGeomEntWall* CGeomEntWall::cast(CGeomEntity* pEntity)
{
    return pEntity && pEntity->getType() == kObjectWall ? static_cast<CGeomEntWall*>(pEntity) : nullptr;
}

const CGeomEntWall* CGeomEntWall::cast(const CGeomEntity* pEntity)
{
    return pEntity && pEntity->getType() == kObjectWall ? static_cast<const CGeomEntWall*>(pEntity) : nullptr;
}
