/*
 * Keeps and files the name, key and visible flag that duct accessories share, followed by their
 * mesh. Derived classes call the base Open, Save and IsIdentical before handling their own fields.
 * The protected helpers read the older layouts, after ResetBase has cleared what such records may
 * lack.
 */
#include "GeomAccFitBase.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "wintypes.h"

namespace {
const char kVersion = 1;
const double kAccTolerance = GeomConst::kFixedEps;
}  // namespace

CGeomAccFitBase::CGeomAccFitBase() : m_bVisible(1) {}

_OBJECTTYPE CGeomAccFitBase::getType() const
{
    return kObjectBase;
}

int CGeomAccFitBase::IsIdentical(const CGeomAccFitBase* pOther) const
{
    // The type test is also what allows derived classes to cast pOther to their own class once
    // this call has returned 1.
    if (!pOther || pOther->getType() != getType()) return 0;
    return m_strKey.Compare(pOther->m_strKey) == 0 ? 1 : 0;
}

int CGeomAccFitBase::CreateFullShell(CGeomShell& out) const
{
    out = static_cast<const CGeomShell&>(*this);
    return 1;
}

int CGeomAccFitBase::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    if (!pFiler->get(&m_strName) || !pFiler->get(&m_strKey)) return 0;
    // Version 0 has no flag byte, so the object must not keep a hidden state from before.
    m_bVisible = 1;
    if (cVersion >= 1) {
        char cVisible = 1;
        if (!pFiler->get(&cVisible)) return 0;
        m_bVisible = static_cast<unsigned char>(cVisible);
    }
    return CGeomShell::Open(pFiler);
}

int CGeomAccFitBase::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Any nonzero flag is filed as 1: a flag of 256 must not come back hidden.
    const char cVisible = m_bVisible ? 1 : 0;
    return pFiler->set(kVersion) && pFiler->set(m_strName) && pFiler->set(m_strKey) &&
                   pFiler->set(cVisible) && CGeomShell::Save(pFiler)
               ? 1
               : 0;
}

bool CGeomAccFitBase::isSameValue(double a, double b)
{
    const double d = a - b;
    // Values 1.0 and 1.0000005 are equal, while a NaN equals nothing. Equality does not chain: 0
    // and 0.0000014 differ though both equal 0.0000007.
    return -kAccTolerance < d && d < kAccTolerance;
}

void CGeomAccFitBase::ResetBase()
{
    m_strName.Empty();
    m_strKey.Empty();
    m_bVisible = 1;
}

int CGeomAccFitBase::OpenHeading(IGeomFiler* pFiler)
{
    _GUID guid;
    return pFiler->get(&m_strName) && pFiler->get(&guid) ? 1 : 0;
}

int CGeomAccFitBase::OpenKeyGuid(IGeomFiler* pFiler) const
{
    // This looks at the key just read, so the base record must be opened first.
    if (!m_strKey.IsEmpty()) return 1;
    _GUID guid;
    return pFiler->get(&guid);
}

int CGeomAccFitBase::OpenSetHead(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 2) return 0;
    ResetBase();
    // A version 0 heading carries no mesh, so none is read here.
    if (cVersion == 0) return OpenHeading(pFiler);
    if (!CGeomAccFitBase::Open(pFiler)) return 0;
    return cVersion == 1 ? OpenKeyGuid(pFiler) : 1;
}

int CGeomAccFitBase::OpenPlain(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > 1) return 0;
    ResetBase();
    return cVersion == 0 ? CGeomShell::Open(pFiler) : CGeomAccFitBase::Open(pFiler);
}

int CGeomAccFitBase::SavePlain(IGeomFiler* pFiler) const
{
    // This is an outer version byte; the base record that follows writes its own.
    const char cVersion = 1;
    return pFiler && pFiler->set(cVersion) && CGeomAccFitBase::Save(pFiler) ? 1 : 0;
}
