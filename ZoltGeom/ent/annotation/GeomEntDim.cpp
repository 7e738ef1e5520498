#include "GeomEntDim.h"

#include "GeomFiler.h"

namespace {

const char kInternalVersion = 0;

}  // namespace

CGeomEntDim::CGeomEntDim() : m_fLinearFactor(0.0), m_fRotation(0.0), m_fTextRotation(0.0) {}

CGeomEntDim::CGeomEntDim(const CGeomEntDim& other) : CGeomEntDim()
{
    *this = other;
}

CGeomEntDim& CGeomEntDim::operator=(const CGeomEntDim& other)
{
    if (&other == this) return *this;
    CGeomEntity::operator=(other);
    m_aAnchor[0] = other.m_aAnchor[0];
    m_aAnchor[1] = other.m_aAnchor[1];
    m_ptXLine1 = other.m_ptXLine1;
    m_ptXLine2 = other.m_ptXLine2;
    m_ptText = other.m_ptText;
    m_vecNormal = other.m_vecNormal;
    m_fLinearFactor = other.m_fLinearFactor;
    m_fRotation = other.m_fRotation;
    m_fTextRotation = other.m_fTextRotation;
    m_strDimStyle = other.m_strDimStyle;
    return *this;
}

CGeomEntDim::~CGeomEntDim() {}

void CGeomEntDim::clear()
{
    CGeomEntity::clear();
    m_aAnchor[0].clear();
    m_aAnchor[1].clear();
}

_OBJECTTYPE CGeomEntDim::getType() const
{
    return kObjectDimension;
}

CGeomEntity* CGeomEntDim::clone() const
{
    return new CGeomEntDim(*this);
}

void CGeomEntDim::copy(const CGeomEntity* pOther)
{
    copySame(*this, pOther);
}

CGeomEntDim* CGeomEntDim::cast(CGeomEntity* pEntity)
{
    return pEntity && pEntity->getType() == kObjectDimension ? static_cast<CGeomEntDim*>(pEntity) : nullptr;
}

const CGeomEntDim* CGeomEntDim::cast(const CGeomEntity* pEntity)
{
    return pEntity && pEntity->getType() == kObjectDimension ? static_cast<const CGeomEntDim*>(pEntity)
                                                             : nullptr;
}

int CGeomEntDim::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kInternalVersion) return 0;
    return m_aAnchor[0].Open(pFiler) && m_aAnchor[1].Open(pFiler) ? 1 : 0;
}

int CGeomEntDim::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kInternalVersion) && m_aAnchor[0].Save(pFiler) && m_aAnchor[1].Save(pFiler) ? 1 : 0;
}
