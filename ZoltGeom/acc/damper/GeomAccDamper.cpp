/*
 * Manages a damper and the parts it owns on the heap, so that copying, moving, transforming and
 * filing treat them as one object. The constructor creates every part and the rest of the code
 * relies on them being there: copies write into the existing parts, moves swap them. Part meshes
 * are kept apart from the damper's own mesh and are joined only when a full shell is asked for.
 * The side geometry gives part builders their start points in drawing units.
 */
#include "GeomAccDamper.h"

#include "GeomFiler.h"
#include "GeomMeasure.h"

#include <utility>

namespace {
const char kVersion = 9;
}  // namespace

CGeomAccDamper::CGeomAccDamper()
    : m_nFlags(0),
      m_dWidth(0.0),
      m_dHeight(0.0),
      m_dSize3(0.0),
      m_dSize4(0.0),
      m_dValue5(0.0),
      m_dValue6(0.0),
      m_pHandles(new CGeomAccDamperHandle[2]),
      m_pFrame(new CGeomAccDamperFrame()),
      m_pRod(new CGeomAccDamperRod()),
      m_pRodAdds(new CGeomAccDamperRodAdd[2]),
      m_nValue7(1),
      m_dRodDiameter(0.0),
      m_dRodAddLength(0.0)
{}

// The default constructor runs first so that the parts exist before the assignment copies into
// them.
CGeomAccDamper::CGeomAccDamper(const CGeomAccDamper& other) : CGeomAccDamper()
{
    *this = other;
}

CGeomAccDamper& CGeomAccDamper::operator=(const CGeomAccDamper& other)
{
    if (&other == this) return *this;
    CGeomAccFitBase::operator=(other);
    copyValues(other);
    m_strText = other.m_strText;
    for (int i = 0; i < 2; ++i) {
        // The part objects are copied, not their addresses, so the two dampers never share a part
        // and each can delete its own.
        m_pHandles[i] = other.m_pHandles[i];
        m_pRodAdds[i] = other.m_pRodAdds[i];
    }
    *m_pFrame = *other.m_pFrame;
    *m_pRod = *other.m_pRod;
    return *this;
}

CGeomAccDamper::CGeomAccDamper(CGeomAccDamper&& other) noexcept : CGeomAccDamper()
{
    *this = std::move(other);
}

CGeomAccDamper& CGeomAccDamper::operator=(CGeomAccDamper&& other) noexcept
{
    if (&other == this) return *this;
    CGeomAccFitBase::operator=(std::move(other));
    copyValues(other);
    m_strText = std::move(other.m_strText);
    // After the swaps other owns the parts this damper had before, so it can still be assigned to,
    // transformed or destroyed.
    std::swap(m_pHandles, other.m_pHandles);
    std::swap(m_pFrame, other.m_pFrame);
    std::swap(m_pRod, other.m_pRod);
    std::swap(m_pRodAdds, other.m_pRodAdds);
    return *this;
}

// The plain number fields, for copying and moving alike.
void CGeomAccDamper::copyValues(const CGeomAccDamper& other)
{
    // Copy and move assignment both depend on this list, and the constructors go through them. A
    // new number field left out here would silently keep its old value in every copy.
    m_nFlags = other.m_nFlags;
    m_dWidth = other.m_dWidth;
    m_dHeight = other.m_dHeight;
    m_dSize3 = other.m_dSize3;
    m_dSize4 = other.m_dSize4;
    m_dValue5 = other.m_dValue5;
    m_dValue6 = other.m_dValue6;
    m_nValue7 = other.m_nValue7;
    m_dRodDiameter = other.m_dRodDiameter;
    m_dRodAddLength = other.m_dRodAddLength;
}

CGeomAccDamper::~CGeomAccDamper()
{
    // The pairs were made with new[] and the single parts with new, so the forms of delete must
    // match. The swaps in the move keep each pointer with its own kind.
    delete[] m_pHandles;
    delete m_pFrame;
    delete m_pRod;
    delete[] m_pRodAdds;
}

void CGeomAccDamper::transformBy(const CGeomMatrix3d& m)
{
    // Each part has its own mesh and frame, which the base transform does not reach. A part left
    // out here would stay behind when the damper moves.
    m_pHandles[0].transformBy(m);
    m_pHandles[1].transformBy(m);
    m_pFrame->transformBy(m);
    m_pRod->transformBy(m);
    m_pRodAdds[0].transformBy(m);
    m_pRodAdds[1].transformBy(m);
    CGeomAccFitBase::transformBy(m);
}

int CGeomAccDamper::IsIdentical(const CGeomAccFitBase* pOther) const
{
    if (!CGeomAccFitBase::IsIdentical(pOther)) return 0;
    // Reached only when the base comparison has succeeded; the cast relies on that having settled
    // the type.
    const CGeomAccDamper* p = static_cast<const CGeomAccDamper*>(pOther);
    return m_nFlags == p->m_nFlags && isSameValue(m_dWidth, p->m_dWidth) &&
                   isSameValue(m_dHeight, p->m_dHeight) && isSameValue(m_dSize3, p->m_dSize3) &&
                   isSameValue(m_dSize4, p->m_dSize4)
               ? 1
               : 0;
}

int CGeomAccDamper::CreateFullShell(CGeomShell& out) const
{
    // The shells are added to whatever out already holds, so a caller that wants the damper alone
    // must pass an empty shell.
    out.CombineShells(*this);
    out.CombineShells(m_pHandles[0]);
    out.CombineShells(m_pHandles[1]);
    out.CombineShells(*m_pRod);
    out.CombineShells(m_pRodAdds[0]);
    out.CombineShells(m_pRodAdds[1]);
    return 1;
}

CGeomAccDamper::SideGeometry CGeomAccDamper::sideGeometry(int nSide) const
{
    const double fScale = CGeomMeasure::ScaleLength();
    SideGeometry g;
    g.vSide = nSide ? m_vXDir : -m_vXDir;
    // With a width of 24, a scale of 1 and the origin at 0, side 0 starts at -12 along X and side
    // 1 at +12. Any non-zero nSide counts as side 1.
    g.ptSide = m_ptOrigin + g.vSide * (m_dWidth * fScale / 2.0);
    // Length and diameter are not in the record. A new damper that was only opened from a filer
    // gives 0 for both, so they must be set before the parts are built from this.
    g.fLength = m_dRodAddLength * fScale;
    g.fRadius = m_dRodDiameter * fScale / 2.0;
    return g;
}

int CGeomAccDamper::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 8 || cVersion > kVersion) return 0;
    if (!CGeomAccFitBase::Open(pFiler)) return 0;
    m_nFlags = 0;
    char cFlags = 0;
    if (!pFiler->get(&cFlags)) return 0;
    m_nFlags = static_cast<unsigned char>(cFlags);
    if (!pFiler->get(&m_dWidth) || !pFiler->get(&m_dHeight)) return 0;
    // Version 8 has no third and fourth size; for such a record both keep the values the object
    // already had.
    if (cVersion >= 9 && (!pFiler->get(&m_dSize3) || !pFiler->get(&m_dSize4))) return 0;
    // The sixth value comes before the fifth in the record, and Save writes them in the same
    // order. Reading stops at the first failure, with the earlier fields already changed.
    return pFiler->get(&m_dValue6) && pFiler->get(&m_dValue5) && pFiler->get(&m_strText) &&
                   m_pHandles[0].Open(pFiler) && m_pHandles[1].Open(pFiler) && m_pFrame->Open(pFiler) &&
                   m_pRod->Open(pFiler) && m_pRodAdds[0].Open(pFiler) && m_pRodAdds[1].Open(pFiler)
               ? 1
               : 0;
}

int CGeomAccDamper::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // The readers of old records add kinds above the low byte; the record has room for that byte
    // only, as drawings of every version hold it.
    const char cFlags = static_cast<char>(m_nFlags & 0xFF);
    return pFiler->set(kVersion) && CGeomAccFitBase::Save(pFiler) && pFiler->set(cFlags) &&
                   pFiler->set(m_dWidth) && pFiler->set(m_dHeight) && pFiler->set(m_dSize3) &&
                   pFiler->set(m_dSize4) && pFiler->set(m_dValue6) && pFiler->set(m_dValue5) &&
                   pFiler->set(m_strText) && m_pHandles[0].Save(pFiler) && m_pHandles[1].Save(pFiler) &&
                   m_pFrame->Save(pFiler) && m_pRod->Save(pFiler) && m_pRodAdds[0].Save(pFiler) &&
                   m_pRodAdds[1].Save(pFiler)
               ? 1
               : 0;
}
