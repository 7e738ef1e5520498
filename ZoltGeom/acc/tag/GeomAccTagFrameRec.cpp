/*
 * Builds, copies and files one frame record that owns three heap objects: a selection and the
 * displays of the two passes. The default constructor creates all three, and copying, filing and
 * destruction rely on that without null tests. Assignment copies their contents and not their
 * addresses, so no two records share an object that both would delete.
 */
#include "GeomAccTagFrameRec.h"

#include "GeomFiler.h"
#include "GeomLayerInfo.h"
#include "GeomVarSelect.h"

namespace {
const char kVersion = 1;
}  // namespace

CGeomAccTagFrameRec::CGeomAccTagFrameRec()
    : m_fWidth(0.0),
      m_fHeight(0.0),
      m_pSelect(new CGeomVarSelect),
      m_pLayerOuter(new CGeomLayerInfo),
      m_pLayerInner(new CGeomLayerInfo)
{
    // A new record thus draws without the enlarged second pass.
    m_pLayerOuter->m_bVisible = 0;
}

// Runs the default constructor first because the assignment writes into the owned objects, which
// must exist by then.
CGeomAccTagFrameRec::CGeomAccTagFrameRec(const CGeomAccTagFrameRec& other) : CGeomAccTagFrameRec()
{
    *this = other;
}

CGeomAccTagFrameRec& CGeomAccTagFrameRec::operator=(const CGeomAccTagFrameRec& other)
{
    m_strName = other.m_strName;
    m_strShape = other.m_strShape;
    m_fWidth = other.m_fWidth;
    m_fHeight = other.m_fHeight;
    *m_pSelect = *other.m_pSelect;
    *m_pLayerOuter = *other.m_pLayerOuter;
    *m_pLayerInner = *other.m_pLayerInner;
    return *this;
}

CGeomAccTagFrameRec::~CGeomAccTagFrameRec()
{
    delete m_pSelect;
    delete m_pLayerOuter;
    delete m_pLayerInner;
}

int CGeomAccTagFrameRec::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || (cVersion != 0 && cVersion != 1)) return 0;
    if (!pFiler->get(&m_strName) || !pFiler->get(&m_strShape)) return 0;
    if (cVersion == 1) {
        if (!pFiler->get(&m_fWidth) || !pFiler->get(&m_fHeight)) return 0;
    } else {
        // Version 0 kept one size of no further use; the fixed sizes stay as they were.
        double fDropped = 0.0;
        if (!pFiler->get(&fDropped)) return 0;
    }
    // The outer display is filed before the inner one, the reverse of the drawing order; Save
    // keeps the same sequence.
    return m_pSelect->Open(pFiler) && m_pLayerOuter->Open(pFiler) && m_pLayerInner->Open(pFiler) ? 1 : 0;
}

int CGeomAccTagFrameRec::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kVersion) && pFiler->set(m_strName) && pFiler->set(m_strShape) &&
                   pFiler->set(m_fWidth) && pFiler->set(m_fHeight) && m_pSelect->Save(pFiler) &&
                   m_pLayerOuter->Save(pFiler) && m_pLayerInner->Save(pFiler)
               ? 1
               : 0;
}
