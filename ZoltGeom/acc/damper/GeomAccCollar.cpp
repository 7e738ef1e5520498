/*
 * Keeps a collar together with the damper it owns through copying, moving, transforming and
 * filing. Each constructor makes a damper first, and the other methods use the pointer without
 * testing it, so it must never become null. Sizes stay in inches and are scaled only where a
 * position in the drawing is computed.
 */
#include "GeomAccCollar.h"

#include "GeomFiler.h"
#include "GeomMeasure.h"

#include <utility>

namespace {
const char kVersion = 13;
const int kRoundShape = 2;
}  // namespace

CGeomAccCollar::CGeomAccCollar()
    : m_nFlags(0),
      m_dSize1(0.0),
      m_dSize2(0.0),
      m_dExitDiameter(0.0),
      m_dExitLength(0.0),
      m_strInstall(L"Shop"),
      m_pDamper(new CGeomAccDamper()),
      m_dSize3(0.0),
      m_dSize4(12.0),
      m_dSize5(0.0)
{}

// Delegating to the default constructor comes first because the assignment writes through
// m_pDamper, which must already point to a damper.
CGeomAccCollar::CGeomAccCollar(const CGeomAccCollar& other) : CGeomAccCollar()
{
    *this = other;
}

CGeomAccCollar& CGeomAccCollar::operator=(const CGeomAccCollar& other)
{
    if (&other == this) return *this;
    CGeomAccFitBase::operator=(other);
    m_nFlags = other.m_nFlags;
    m_dSize1 = other.m_dSize1;
    m_dSize2 = other.m_dSize2;
    m_dExitDiameter = other.m_dExitDiameter;
    m_dExitLength = other.m_dExitLength;
    m_strInstall = other.m_strInstall;
    m_strKind = other.m_strKind;
    *m_pDamper = *other.m_pDamper;
    m_dSize3 = other.m_dSize3;
    m_dSize4 = other.m_dSize4;
    m_dSize5 = other.m_dSize5;
    m_idLink = other.m_idLink;
    return *this;
}

CGeomAccCollar::CGeomAccCollar(CGeomAccCollar&& other) noexcept : CGeomAccCollar()
{
    *this = std::move(other);
}

CGeomAccCollar& CGeomAccCollar::operator=(CGeomAccCollar&& other) noexcept
{
    if (&other == this) return *this;
    // The base takes only its own part of other, so the collar's fields can still be read from it
    // below.
    CGeomAccFitBase::operator=(std::move(other));
    m_nFlags = other.m_nFlags;
    m_dSize1 = other.m_dSize1;
    m_dSize2 = other.m_dSize2;
    m_dExitDiameter = other.m_dExitDiameter;
    m_dExitLength = other.m_dExitLength;
    m_strInstall = std::move(other.m_strInstall);
    m_strKind = std::move(other.m_strKind);
    // Exchanging the pointers leaves each collar with exactly one damper to delete; taking the
    // pointer and leaving null would break the methods that use it untested.
    std::swap(m_pDamper, other.m_pDamper);
    m_dSize3 = other.m_dSize3;
    m_dSize4 = other.m_dSize4;
    m_dSize5 = other.m_dSize5;
    m_idLink = other.m_idLink;
    return *this;
}

CGeomAccCollar::~CGeomAccCollar()
{
    delete m_pDamper;
}

void CGeomAccCollar::transformBy(const CGeomMatrix3d& m)
{
    // The damper is held by pointer and is no part of the collar's mesh, so the base transform
    // would leave it behind.
    m_pDamper->transformBy(m);
    CGeomAccFitBase::transformBy(m);
}

int CGeomAccCollar::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    // The cast relies on the base comparison having refused a null pointer and a fitting of
    // another type.
    const CGeomAccCollar* p = static_cast<const CGeomAccCollar*>(pOther);
    return m_nFlags == p->m_nFlags && m_strKind.Compare(p->m_strKind) == 0 &&
                   m_strInstall.Compare(p->m_strInstall) == 0 &&
                   isSameValue(m_dExitDiameter, p->m_dExitDiameter) &&
                   isSameValue(m_dExitLength, p->m_dExitLength)
               ? 1
               : 0;
}

CGeomConnNeck CGeomAccCollar::GetExitNeck() const
{
    CGeomConnNeck neck(static_cast<const CGeomShell&>(*this));
    neck.m_ptOrigin = getSnapPoint();
    neck.m_nShape = kRoundShape;
    // The diameter is passed on unscaled, while the origin set above is already in drawing units.
    neck.m_fDimensionX = m_dExitDiameter;
    neck.m_fDimensionY = m_dExitDiameter;
    return neck;
}

CGeomPoint3d CGeomAccCollar::getSnapPoint() const
{
    // With an exit length of 4 and a scale of 25.4, the point lies 101.6 units along Z from the
    // collar's origin.
    return m_ptOrigin + m_vZDir * (m_dExitLength * CGeomMeasure::ScaleLength());
}

int CGeomAccCollar::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 12 || cVersion > kVersion) return 0;
    if (!CGeomAccFitBase::Open(pFiler)) return 0;
    m_nFlags = 0;
    char cFlags = 0;
    if (!pFiler->get(&cFlags)) return 0;
    // Going through unsigned char keeps the value positive: a stored byte 0xC8 comes back as 200,
    // not -56 where char is signed.
    m_nFlags = static_cast<unsigned char>(cFlags);
    if (!pFiler->get(&m_dSize1) || !pFiler->get(&m_dSize2) || !pFiler->get(&m_dExitDiameter) ||
        !pFiler->get(&m_dExitLength) || !pFiler->get(&m_strKind) || !pFiler->get(&m_strInstall) ||
        !pFiler->get(&m_dSize5) || !pFiler->get(&m_dSize3) || !pFiler->get(&m_dSize4))
        return 0;
    if (cVersion == 12) {
        // The old reference form: no flag byte, the value in the form the id's own flag says.
        if (m_idLink.m_bHost) {
            if (!pFiler->getAdesk(&m_idLink)) return 0;
        } else if (!pFiler->get(&m_idLink.m_nValue)) {
            return 0;
        }
    } else if (!pFiler->get(&m_idLink)) {
        return 0;
    }
    return m_pDamper->Open(pFiler);
}

int CGeomAccCollar::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // Only the low byte is filed: flags of 0x1C8 (456) are written as 0xC8 and read back as 200.
    const char cFlags = static_cast<char>(m_nFlags & 0xFF);
    return pFiler->set(kVersion) && CGeomAccFitBase::Save(pFiler) && pFiler->set(cFlags) &&
                   pFiler->set(m_dSize1) && pFiler->set(m_dSize2) && pFiler->set(m_dExitDiameter) &&
                   pFiler->set(m_dExitLength) && pFiler->set(m_strKind) && pFiler->set(m_strInstall) &&
                   pFiler->set(m_dSize5) && pFiler->set(m_dSize3) && pFiler->set(m_dSize4) &&
                   pFiler->set(m_idLink) && m_pDamper->Save(pFiler)
               ? 1
               : 0;
}
