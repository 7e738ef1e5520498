/*
 * Files a view of a spool's items: the shared face record, the items, the view's two directions,
 * its base point and the scale. Open tests the version at each point where the layouts part, and
 * Save writes the newest one.
 */
#include "GeomAccSpoolFaceImage.h"

#include "GeomFiler.h"
#include "GeomListFiling.h"

namespace {

const char kVersion = 4;

// A counted GUID list of the old records, read and dropped.
int skipGuids(IGeomFiler* pFiler)
{
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // A count of 0 or less reads nothing more and still succeeds.
    for (int i = 0; i < nCount; ++i) {
        _GUID g;
        if (!pFiler->get(&g)) return 0;
    }
    return 1;
}

}  // namespace

CGeomAccSpoolFaceImage::CGeomAccSpoolFaceImage() : m_fScale(1.0) {}

int CGeomAccSpoolFaceImage::openOldItems(IGeomFiler* pFiler)
{
    int nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    for (int i = 0; i < nCount; ++i) {
        CGeomAccSpoolObj item;
        // The qualified call bypasses the item's own Open, which expects a further version byte
        // and two connector lists that these records do not hold. If an item fails, those before
        // it stay in m_aObj.
        if (!item.CGeomAccCrossObj::Open(pFiler)) return 0;
        m_aObj.append(item);
    }
    return 1;
}

int CGeomAccSpoolFaceImage::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    m_aObj.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!CGeomAccSpoolFace::Open(pFiler)) return 0;
    if (!(cVersion == kVersion
              ? GeomOpenRecords<int>(pFiler, m_aObj, GeomListStart::kClearFirst, GeomListFailed::kDropped)
              : openOldItems(pFiler)))
        return 0;
    if (!pFiler->get(&m_vView) || !pFiler->get(&m_vUp) || !pFiler->get(&m_ptBase)) return 0;
    if (cVersion >= 1 && !pFiler->get(&m_fScale)) return 0;
    // The lists must be read even though nothing is kept, so that the filer ends up behind this
    // record and what follows is read from the right place.
    return cVersion >= 3 || (skipGuids(pFiler) && skipGuids(pFiler)) ? 1 : 0;
}

int CGeomAccSpoolFaceImage::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && CGeomAccSpoolFace::Save(pFiler) &&
                   GeomSaveRecords<int>(pFiler, m_aObj) && pFiler->set(m_vView) && pFiler->set(m_vUp) &&
                   pFiler->set(m_ptBase) && pFiler->set(m_fScale)
               ? 1
               : 0;
}
