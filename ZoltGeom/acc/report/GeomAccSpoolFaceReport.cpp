/*
 * Files a one-page table as a version byte followed by the face, the head and the page, each with
 * a version of its own. The first part to fail ends the chain, leaving the parts before it loaded
 * or written.
 */
#include "GeomAccSpoolFaceReport.h"

#include "GeomFiler.h"

namespace {

const char kVersion = 0;

}  // namespace

CGeomAccSpoolFaceReport::CGeomAccSpoolFaceReport() {}

int CGeomAccSpoolFaceReport::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    return CGeomAccSpoolFace::Open(pFiler) && m_head.Open(pFiler) && m_page.Open(pFiler) ? 1 : 0;
}

int CGeomAccSpoolFaceReport::Save(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kVersion) && CGeomAccSpoolFace::Save(pFiler) && m_head.Save(pFiler) &&
                   m_page.Save(pFiler)
               ? 1
               : 0;
}
