/*
 * Looks up a fitting's ends, taps, accessories and tag points, and decides whether two fittings
 * count as the same piece. Accessory queries go through visitAccessories, which offers each typed
 * list in turn, and the callback picks the lists it wants. Lookups answer pointers into the
 * fitting's own lists, so these must not be kept across a change to the list or a call of clear.
 * IsIdentical runs a chain of tests in which the first difference ends the comparison with 0.
 */
#include "GeomEntDuct.h"

#include "GeomSetting.h"
#include "GeomVarScope.h"
#include "GeomVariable.h"

namespace {

// Two fittings with a linked collar or tap that is not installed in the field are separate
// pieces of work, whatever else they share.
bool isShopLink(const CGeomObjId& id, const CString& strInstall)
{
    // The comparison is case-sensitive: a linked item marked "field" still counts as a shop link,
    // one marked "Field" does not.
    return id.get() != 0 && strInstall.Compare(L"Field") != 0;
}

bool hasShopLink(const AcObjArray<CGeomAccCollar>& a)
{
    for (int i = 0; i < a.length(); ++i) {
        if (isShopLink(a[i].m_idLink, a[i].m_strInstall)) return true;
    }
    return false;
}

bool hasShopLink(const AcObjArray<CGeomConnTap>& a)
{
    for (int i = 0; i < a.length(); ++i) {
        if (isShopLink(a[i].m_idBranch, a[i].m_strMount)) return true;
    }
    return false;
}

template <class T>
bool sameByIndex(const AcObjArray<T>& a, const AcObjArray<T>& b)
{
    // Items are paired by position, so the same accessories stored in another order count as
    // different.
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i) {
        if (!a[i].IsIdentical(&b[i])) return false;
    }
    return true;
}

// Sizes that describe the fitting's placement, not the piece.
bool isPlacementVariable(const wchar_t* szName)
{
    const CString name(szName ? szName : L"");
    // The first test is a prefix of ten letters, so "TapSettler2" matches too; the other two names
    // must match whole.
    return name.Left(10).CompareNoCase(L"tapsettler") == 0 || name.CompareNoCase(L"Orientation") == 0 ||
           name.CompareNoCase(L"Airflow") == 0;
}

}  // namespace

CGeomEntDuct::CGeomEntDuct() : m_fInnerThickness(0.0), m_connHold(1) {}

void CGeomEntDuct::clear()
{
    CGeomEntity::clear();
    // The qualified call empties the hold connector's mesh only; its remaining connector data
    // stays.
    m_connHold.CGeomShell::clear();
    m_aConn.setPhysicalLength(0);
    m_aMulti.setPhysicalLength(0);
    m_aTap.setPhysicalLength(0);
    visitAccessories(*this, [](_OBJECTTYPE, auto& a) { a.setPhysicalLength(0); });
    m_aTagPoint.setPhysicalLength(0);
    m_fInnerThickness = 0.0;
    m_subId.clearAll();
}

int CGeomEntDuct::ConnectorSize() const
{
    return m_aConn.length() + 1;
}

const CGeomConnDuct* CGeomEntDuct::Connector(int i) const
{
    // The remainder keeps the sign of i: every index at or below 0 that is not reached from
    // above gives the hold connector.
    const int m = i % ConnectorSize();
    // With three list connectors the size is 4: index 5 gives remainder 1 and so m_aConn[0], while
    // 4 and -1 both give the hold connector. The size is at least 1, so the remainder is always
    // defined.
    return m > 0 ? &m_aConn[m - 1] : &m_connHold;
}

const CGeomConnDuct* CGeomEntDuct::ConnectorHold() const
{
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    // A configured index beyond this fitting's ends wraps: 3 on a fitting with two ends gives
    // connector 1. Without settings the hold connector is used.
    return Connector(pSetting ? pSetting->m_aHold[kObjectDuct].nConnector : 0);
}

CGeomConnTap& CGeomEntDuct::AddTap(const CGeomConnTap& tap)
{
    if (CGeomConnTap* pTap = GetTap(tap.m_idBranch)) {
        *pTap = tap;
        return *pTap;
    }
    m_aTap.append(tap);
    // Refers to the stored copy, not the argument; a later append may move the list and leave the
    // reference dangling.
    return m_aTap[m_aTap.length() - 1];
}

int CGeomEntDuct::DelTap(const CGeomObjId& id)
{
    for (int i = 0; i < m_aTap.length(); ++i) {
        if (m_aTap[i].m_idBranch != id) continue;
        // Only the first match goes. AddTap keeps one tap per branch, but the list is public and
        // can be filled without it.
        m_aTap.removeAt(i);
        return 1;
    }
    return 0;
}

CGeomConnTap* CGeomEntDuct::GetTap(const CGeomObjId& id)
{
    return const_cast<CGeomConnTap*>(static_cast<const CGeomEntDuct*>(this)->GetTap(id));
}

const CGeomConnTap* CGeomEntDuct::GetTap(const CGeomObjId& id) const
{
    for (int i = 0; i < m_aTap.length(); ++i) {
        if (m_aTap[i].m_idBranch == id) return &m_aTap[i];
    }
    return nullptr;
}

int CGeomEntDuct::AccessorySize(_OBJECTTYPE nType) const
{
    int n = 0;
    visitAccessories(*this, [&](_OBJECTTYPE t, const auto& a) {
        // A type outside the ten lists matches nothing and leaves the count at 0.
        if (t == nType) n = a.length();
    });
    return n;
}

const CGeomAccFitBase* CGeomEntDuct::GetAccessory(_OBJECTTYPE nType, int i) const
{
    const CGeomAccFitBase* p = nullptr;
    visitAccessories(*this, [&](_OBJECTTYPE t, const auto& a) {
        if (t == nType && i >= 0 && i < a.length()) p = &a[i];
    });
    return p;
}

const CGeomAccFitBase* CGeomEntDuct::GetAccessory(_OBJECTTYPE nType, const wchar_t* szName) const
{
    const CGeomAccFitBase* p = nullptr;
    const wchar_t* szFind = szName ? szName : L"";
    visitAccessories(*this, [&](_OBJECTTYPE t, const auto& a) {
        // The test of p keeps the first match; without it a later accessory of the same name would
        // replace it.
        for (int i = 0; t == nType && !p && i < a.length(); ++i) {
            if (a[i].m_strName.CompareNoCase(szFind) == 0) p = &a[i];
        }
    });
    return p;
}

void CGeomEntDuct::GetAccessories(_OBJECTTYPE nType, AcMemArray<const CGeomAccFitBase*>& aOut) const
{
    visitAccessories(*this, [&](_OBJECTTYPE t, const auto& a) {
        if (t != nType) return;
        for (int i = 0; i < a.length(); ++i) aOut.append(&a[i]);
    });
}

void CGeomEntDuct::GetAccessories(AcMemArray<const CGeomAccFitBase*>& aOut) const
{
    visitAccessories(*this, [&](_OBJECTTYPE, const auto& a) {
        for (int i = 0; i < a.length(); ++i) aOut.append(&a[i]);
    });
}

const CGeomPoint* CGeomEntDuct::FindTagPoint(_TEXTPOSITION nKind) const
{
    for (int i = 0; i < m_aTagPoint.length(); ++i) {
        if (m_aTagPoint[i].m_nKey == nKind) return &m_aTagPoint[i];
    }
    return nullptr;
}

int CGeomEntDuct::IsIdentical(const CGeomEntity* pOther) const
{
    if (!pOther || pOther->getType() != kObjectDuct || !IsSamePattern(pOther)) return 0;
    const CGeomEntDuct* p = static_cast<const CGeomEntDuct*>(pOther);

    // Sizes compare as the fittings show them: a fitting turned onto another side names them apart.
    const CGeomVarScope& mine = *m_pSizeVars;
    const CGeomVarScope& theirs = *p->m_pSizeVars;
    // Placement variables are counted here although their values are skipped below, so one extra
    // "Airflow" variable already makes two fittings differ.
    if (mine.Size() != theirs.Size()) return 0;
    const wchar_t* szSide = m_connHold.GetPlanSideName();
    const wchar_t* szOtherSide = p->m_connHold.GetPlanSideName();
    for (int i = 0; i < mine.Size(); ++i) {
        const CGeomVariable* pVar = mine.Variable(i);
        if (!pVar || isPlacementVariable(pVar->getName())) continue;
        // Goes from this fitting's own name to the displayed name, then back to the name the other
        // fitting uses for it. If "A" here and "B" there are both displayed as "C", A is compared
        // with B, each with the sign its side gives it.
        const tagINTTOSTRING shown = CGeomVariable::GetRotationDisplay(m_dwKind, szSide, pVar->getName());
        const tagINTTOSTRING source =
            CGeomVariable::GetRotationSource(p->m_dwKind, szOtherSide, shown.szName ? shown.szName : L"");
        const CGeomVariable* pMatch = theirs.Variable(source.szName ? source.szName : L"");
        if (!CGeomVariable::CompareVarsWithOrientation(pVar, shown.nSign, pMatch, source.nSign)) return 0;
    }

    if (!IsSameIdentification(pOther)) return 0;
    if (!sameByIndex(m_aRod, p->m_aRod) || !sameByIndex(m_aDamper, p->m_aDamper) ||
        !sameByIndex(m_aVaneRad, p->m_aVaneRad))
        return 0;
    // One shop link on either fitting is enough, so a fitting with such a collar is not even
    // identical to itself. The same holds for the sub-object and tap tests below.
    if (hasShopLink(m_aCollar) || hasShopLink(p->m_aCollar)) return 0;
    if (!sameByIndex(m_aDuctGrill, p->m_aDuctGrill) || !sameByIndex(m_aAccessDoor, p->m_aAccessDoor))
        return 0;
    // A piece of another object is that object's business.
    if (m_subId.get() != 0 || p->m_subId.get() != 0) return 0;
    if (hasShopLink(m_aTap) || hasShopLink(p->m_aTap)) return 0;
    return 1;
}
