/*
 * Files the five texts of a property tag behind a version byte and the base record. Version 0 held
 * four texts, without m_strName2; version 1 files that one right after m_strName. Each read or
 * write runs only if the one before it succeeded, so the first failure ends the work and answers
 * 0.
 */
#include "GeomAccTagProp.h"

#include "GeomFiler.h"

namespace {
const char kVersion = 1;
}  // namespace

CGeomAccTagProp::~CGeomAccTagProp() {}

int CGeomAccTagProp::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != kVersion) || !CGeomAccTagInfo::Open(pFiler))
        return 0;
    if (cVersion == 0) {
        if (!pFiler->get(&m_strName) || !pFiler->get(&m_strText) || !pFiler->get(&m_strPrefix) ||
            !pFiler->get(&m_strSuffix))
            return 0;
        // Version 0 has no second name, so it takes the first: a filed name A gives A for both.
        m_strName2 = m_strName;
        return 1;
    }
    return pFiler->get(&m_strName) && pFiler->get(&m_strName2) && pFiler->get(&m_strText) &&
                   pFiler->get(&m_strPrefix) && pFiler->get(&m_strSuffix)
               ? 1
               : 0;
}

int CGeomAccTagProp::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && CGeomAccTagInfo::Save(pFiler) && pFiler->set(m_strName) &&
                   pFiler->set(m_strName2) && pFiler->set(m_strText) && pFiler->set(m_strPrefix) &&
                   pFiler->set(m_strSuffix)
               ? 1
               : 0;
}
