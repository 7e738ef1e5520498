/*
 * Files and compares a single stiffener: one option byte and three doubles on top of the base
 * accessory. Both record versions hold these parameters in the same order and differ in what
 * surrounds them.
 */
#include "GeomAccStif.h"

#include "GeomFiler.h"
#include "wintypes.h"

namespace {
const char kVersion = 1;
}  // namespace

CGeomAccStif::CGeomAccStif() : m_bOption(1), m_fValue1(1.0), m_fValue2(1.0), m_fValue3(2.0) {}

int CGeomAccStif::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    const CGeomAccStif* p = static_cast<const CGeomAccStif*>(pOther);
    // The option must match exactly; the doubles only within the accessory tolerance.
    return m_bOption == p->m_bOption && isSameValue(m_fValue1, p->m_fValue1) &&
                   isSameValue(m_fValue2, p->m_fValue2) && isSameValue(m_fValue3, p->m_fValue3)
               ? 1
               : 0;
}

int CGeomAccStif::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    ResetBase();
    if (cVersion == 1) {
        // In version 1 the mesh is part of the base record and so comes before the parameters.
        if (!CGeomAccFitBase::Open(pFiler)) return 0;
    } else {
        // Version 0 opens with a text and a GUID that nothing uses, and ends with the bare mesh.
        CString strDropped;
        // Both items are read only to bring the filer to the parameters; the name stays empty
        // after ResetBase.
        _GUID guid;
        if (!pFiler->get(&strDropped) || !pFiler->get(&guid)) return 0;
    }
    if (!pFiler->get(&m_bOption) || !pFiler->get(&m_fValue1) || !pFiler->get(&m_fValue2) ||
        !pFiler->get(&m_fValue3))
        return 0;
    // Version 0 has its mesh here, so reading it any earlier would take parameter bytes for mesh
    // data.
    return cVersion == 0 ? CGeomShell::Open(pFiler) : 1;
}

int CGeomAccStif::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kVersion) && CGeomAccFitBase::Save(pFiler) && pFiler->set(m_bOption) &&
                   pFiler->set(m_fValue1) && pFiler->set(m_fValue2) && pFiler->set(m_fValue3)
               ? 1
               : 0;
}
