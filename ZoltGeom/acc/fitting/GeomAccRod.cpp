/*
 * Files and compares one tie rod. Save writes a single layout, while Open accepts six: the newer
 * ones hold the base record followed by the parameters, the older ones their own field orders with
 * the mesh last. Records have no field names, so each read must match its layout's order exactly.
 */
#include "GeomAccRod.h"

#include "GeomFiler.h"
#include "wintypes.h"

namespace {
// Open also accepts version 5 and reads it exactly like version 4.
const char kVersion = 4;
}  // namespace

CGeomAccRod::CGeomAccRod()
    : m_fValue1(1.0),
      m_fValue2(0.0),
      m_bOption(0),
      m_fValue3(1.0),
      m_fValue4(1.0),
      m_fValue5(0.0),
      m_fValue6(12.0),
      m_fValue7(0.0),
      m_fValue8(0.0)
{}

int CGeomAccRod::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    // The cast is valid only because the base comparison has already matched the types.
    const CGeomAccRod* p = static_cast<const CGeomAccRod*>(pOther);
    return isSameValue(m_fValue1, p->m_fValue1) && isSameValue(m_fValue2, p->m_fValue2) &&
                   m_bOption == p->m_bOption && isSameValue(m_fValue3, p->m_fValue3) &&
                   isSameValue(m_fValue4, p->m_fValue4) && isSameValue(m_fValue8, p->m_fValue8)
               ? 1
               : 0;
}

int CGeomAccRod::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 5) return 0;
    ResetBase();
    if (cVersion <= 2) return OpenOld(pFiler, cVersion);
    if (!CGeomAccFitBase::Open(pFiler)) return 0;
    // Only version 3 can have a GUID between the base record and the parameters; leaving it unread
    // would shift every field after it.
    if (cVersion == 3 && !OpenKeyGuid(pFiler)) return 0;
    return OpenFields(pFiler);
}

// Versions 3 to 5 after the base record.
int CGeomAccRod::OpenFields(IGeomFiler* pFiler)
{
    // The filed order is 8, 1, 2, option, 3, 4, 7, 5, 6, not the declaration order, and Save must
    // follow it. A failed read stops the chain, but the fields already read keep their new values.
    return pFiler->get(&m_fValue8) && pFiler->get(&m_fValue1) && pFiler->get(&m_fValue2) &&
                   pFiler->get(&m_bOption) && pFiler->get(&m_fValue3) && pFiler->get(&m_fValue4) &&
                   pFiler->get(&m_fValue7) && pFiler->get(&m_fValue5) && pFiler->get(&m_fValue6)
               ? 1
               : 0;
}

// Versions 0 to 2 predate the base record: no key, visible, the bare mesh at the end.
int CGeomAccRod::OpenOld(IGeomFiler* pFiler, char cVersion)
{
    double fDropped = 0.0;
    if (cVersion == 2) {
        // Version 2 files values 5 to 8 ahead of 1 and 2, and has one extra double before the
        // option that must be consumed to stay in step.
        return OpenHeading(pFiler) && pFiler->get(&m_fValue5) && pFiler->get(&m_fValue6) &&
                       pFiler->get(&m_fValue7) && pFiler->get(&m_fValue8) && pFiler->get(&m_fValue1) &&
                       pFiler->get(&m_fValue2) && pFiler->get(&fDropped) && pFiler->get(&m_bOption) &&
                       pFiler->get(&m_fValue3) && pFiler->get(&m_fValue4) && CGeomShell::Open(pFiler)
                   ? 1
                   : 0;
    }
    // The angle was kept in quarter turns when the rod's flag (the second one from version 1
    // on) has bit 0 or bit 2 set.
    char cFlag = 0;
    if (!pFiler->get(&m_strName) || !pFiler->get(&cFlag)) return 0;
    // The second flag overwrites the first, so in version 1 only the second decides how the angle
    // is read.
    if (cVersion == 1 && !pFiler->get(&cFlag)) return 0;
    _GUID guid;
    if (!pFiler->get(&guid) || !pFiler->get(&fDropped) || !pFiler->get(&m_fValue5) ||
        !pFiler->get(&m_fValue6) || !pFiler->get(&m_fValue7))
        return 0;
    // The mask 5 is bits 0 and 2. With a flag of 4, a stored 2.0 becomes 180.0; with a flag of 2
    // it stays 2.0.
    if (cFlag & 5) m_fValue7 *= 90.0;
    // These two versions hold no option and no values 3, 4 or 8; those keep what the object had,
    // which is the constructor's defaults on a new one.
    return pFiler->get(&m_fValue1) && pFiler->get(&m_fValue2) && CGeomShell::Open(pFiler) ? 1 : 0;
}

int CGeomAccRod::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    return pFiler->set(kVersion) && CGeomAccFitBase::Save(pFiler) && pFiler->set(m_fValue8) &&
                   pFiler->set(m_fValue1) && pFiler->set(m_fValue2) && pFiler->set(m_bOption) &&
                   pFiler->set(m_fValue3) && pFiler->set(m_fValue4) && pFiler->set(m_fValue7) &&
                   pFiler->set(m_fValue5) && pFiler->set(m_fValue6)
               ? 1
               : 0;
}
