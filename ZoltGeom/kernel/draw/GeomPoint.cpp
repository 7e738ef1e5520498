/*
 * Files and transforms a point with a direction and a key, writing version 1 and reading versions
 * 0 and 1.
 */
#include "GeomPoint.h"

#include "GeomFiler.h"

CGeomPoint::~CGeomPoint() {}

int CGeomPoint::Open(IGeomFiler* pFiler)
{
    char nVersion = 0;
    if (!pFiler->get(&nVersion)) return 0;
    // Version 0 has no key byte, so such a record ends with key 0, not the constructor's 1.
    m_nKey = 0;
    if (nVersion != 0 && nVersion != 1) return 0;
    if (!pFiler->get(&m_ptPoint) || !pFiler->get(&m_vDirection)) return 0;
    if (nVersion == 1) {
        char key = 0;
        if (!pFiler->get(&key)) return 0;
        // Where char is signed, key 200 is filed as -56; going through unsigned char brings it
        // back as 200.
        m_nKey = static_cast<unsigned char>(key);
    }
    return 1;
}

int CGeomPoint::Save(IGeomFiler* pFiler) const
{
    const char nVersion = 1;
    const char key = static_cast<char>(m_nKey & 0xFF);
    return pFiler->set(nVersion) && pFiler->set(m_ptPoint) && pFiler->set(m_vDirection) && pFiler->set(key)
               ? 1
               : 0;
}

void CGeomPoint::transformBy(const CGeomMatrix3d& m)
{
    m_ptPoint.transformBy(m);
    m_vDirection.transformBy(m);
}
