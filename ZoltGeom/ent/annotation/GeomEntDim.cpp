/*
 * Files a dimension's two anchors behind a version byte, in the same order both ways, and empties
 * them along with the entity.
 */
#include "GeomEntDim.h"

#include "GeomFiler.h"

namespace {

const char kInternalVersion = 0;

}  // namespace

CGeomEntDim::CGeomEntDim() : m_fLinearFactor(0.0), m_fRotation(0.0), m_fTextRotation(0.0) {}

void CGeomEntDim::clear()
{
    CGeomEntity::clear();
    m_aAnchor[0].clear();
    m_aAnchor[1].clear();
}

int CGeomEntDim::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    // An unknown version is refused before either anchor is touched.
    if (!pFiler->get(&cVersion) || cVersion != kInternalVersion) return 0;
    return m_aAnchor[0].Open(pFiler) && m_aAnchor[1].Open(pFiler) ? 1 : 0;
}

int CGeomEntDim::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kInternalVersion) && m_aAnchor[0].Save(pFiler) && m_aAnchor[1].Save(pFiler) ? 1 : 0;
}
