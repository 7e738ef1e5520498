/*
 * Keeps a list of numbers and an option on top of a base accessory, and files and compares them.
 * Open follows three record layouts, parting at the base data and again after the numbers, while
 * Save writes the newest alone.
 */
#include "GeomAccVaneRad.h"

#include "GeomFiler.h"

namespace {
const char kVersion = 2;
const int kMaxValues = 0xFFFF;
}  // namespace

// A new object starts with option 0, whereas a record too old to hold one loads as 1.
CGeomAccVaneRad::CGeomAccVaneRad() : m_nOption(0) {}

int CGeomAccVaneRad::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    const CGeomAccVaneRad* p = static_cast<const CGeomAccVaneRad*>(pOther);
    // The lengths must agree before the loop, which indexes both lists with one counter.
    if (m_nOption != p->m_nOption || m_aValue.length() != p->m_aValue.length()) return 0;
    for (int i = 0; i < m_aValue.length(); ++i) {
        if (!isSameValue(m_aValue[i], p->m_aValue[i])) return 0;
    }
    return 1;
}

int CGeomAccVaneRad::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    // Records before version 2 hold no option; they mean 1.
    m_nOption = 1;
    m_aValue.setLogicalLength(0);
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kVersion) return 0;
    ResetBase();
    // Version 0 has just the name and key here and its shell after the numbers, so it cannot go
    // through the base's Open.
    if (cVersion == 0) {
        if (!pFiler->get(&m_strName) || !pFiler->get(&m_strKey)) return 0;
    } else if (!CGeomAccFitBase::Open(pFiler)) {
        return 0;
    }
    short nCount = 0;
    if (!pFiler->get(&nCount)) return 0;
    // Grown number by number, so a damaged count allocates nothing ahead of the data.
    for (int i = 0, n = static_cast<unsigned short>(nCount); i < n; ++i) {
        double f = 0.0;
        if (!pFiler->get(&f)) return 0;
        m_aValue.append(f);
    }
    if (cVersion == 0) return CGeomShell::Open(pFiler);
    // Version 1 ends with the numbers, so the option keeps the 1 set at the start.
    if (cVersion == 1) return 1;
    short nOption = 0;
    if (!pFiler->get(&nOption)) return 0;
    m_nOption = nOption;
    return 1;
}

int CGeomAccVaneRad::Save(IGeomFiler* pFiler) const
{
    if (!pFiler || m_aValue.length() > kMaxValues) return 0;
    // A length of 40000 becomes the short -25536 here, and the cast to unsigned short in Open
    // turns it back into 40000.
    const short nCount = static_cast<short>(m_aValue.length());
    if (!pFiler->set(kVersion) || !CGeomAccFitBase::Save(pFiler) || !pFiler->set(nCount)) return 0;
    for (int i = 0; i < m_aValue.length(); ++i) {
        if (!pFiler->set(m_aValue[i])) return 0;
    }
    const short nOption = static_cast<short>(m_nOption);
    return pFiler->set(nOption);
}
