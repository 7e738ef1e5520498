/*
 * Files and compares the parameters of a part set into a wall. Open and Save each spell out the
 * fields in the same order, so a change to one needs the same change in the other. Both chain
 * their calls with &&, so the first failure ends the record there.
 */
#include "GeomAccWallPart.h"

#include "GeomFiler.h"

namespace {
// Open takes this number and no other, so raising it alone would make Open refuse the records
// already saved.
const char kVersion = 0;
}  // namespace

CGeomAccWallPart::CGeomAccWallPart()
    : m_nOption(0),
      m_fValue1(0.0),
      m_fValue2(0.0),
      m_strMount(L"Shop"),
      m_fValue3(0.0),
      m_fValue4(12.0),
      m_fValue5(0.0),
      m_fValue6(0.0),
      m_fValue7(0.0)
{}

int CGeomAccWallPart::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    // Same type code, so the other is a part of this kind.
    const CGeomAccWallPart* p = static_cast<const CGeomAccWallPart*>(pOther);
    // The doubles must be exactly equal: a value computed as 0.1 + 0.2 does not match 0.3, and a
    // NaN makes a part differ even from itself. Compare is case-sensitive, so "Shop" and "shop"
    // differ too.
    return m_nOption == p->m_nOption && m_strMount.Compare(p->m_strMount) == 0 &&
                   m_strText1.Compare(p->m_strText1) == 0 && m_strText2.Compare(p->m_strText2) == 0 &&
                   m_fValue1 == p->m_fValue1 && m_fValue2 == p->m_fValue2 && m_fValue6 == p->m_fValue6 &&
                   m_fValue7 == p->m_fValue7
               ? 1
               : 0;
}

// The filed order is not the declaration order: m_fValue5 comes before m_fValue3 and m_fValue4,
// and the texts after them.
int CGeomAccWallPart::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    if (!CGeomAccFitBase::Open(pFiler)) return 0;
    char cOption = 0;
    if (!pFiler->get(&cOption)) return 0;
    // Goes through unsigned char because a plain char may be signed: the byte 0xC8 would otherwise
    // load as -56 and not as 200.
    m_nOption = static_cast<unsigned char>(cOption);
    // Each value goes straight into its field, so a record cut short returns 0 with the fields
    // before the cut already replaced.
    return pFiler->get(&m_fValue1) && pFiler->get(&m_fValue2) && pFiler->get(&m_strMount) &&
                   pFiler->get(&m_fValue5) && pFiler->get(&m_fValue3) && pFiler->get(&m_fValue4) &&
                   pFiler->get(&m_strText1) && pFiler->get(&m_strText2) && pFiler->get(&m_fValue6) &&
                   pFiler->get(&m_fValue7)
               ? 1
               : 0;
}

int CGeomAccWallPart::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // The low byte alone is filed: an option of 300 is written as 44 and loads as 44.
    const char cOption = static_cast<char>(m_nOption);
    return pFiler->set(kVersion) && CGeomAccFitBase::Save(pFiler) && pFiler->set(cOption) &&
                   pFiler->set(m_fValue1) && pFiler->set(m_fValue2) && pFiler->set(m_strMount) &&
                   pFiler->set(m_fValue5) && pFiler->set(m_fValue3) && pFiler->set(m_fValue4) &&
                   pFiler->set(m_strText1) && pFiler->set(m_strText2) && pFiler->set(m_fValue6) &&
                   pFiler->set(m_fValue7)
               ? 1
               : 0;
}
