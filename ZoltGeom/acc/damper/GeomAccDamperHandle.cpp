/*
 * Builds, copies and files the handle at the end of a damper side's shaft extension. CreateShell
 * starts at the damper's side point, follows the extension's style to its end, sets the handle's
 * frame there and then meshes by type. The label record is tied to the type: setType creates or
 * deletes it, copying duplicates it, moving swaps it together with the type, and Open and Save
 * file it only for a text handle.
 */
#include "GeomAccDamperHandle.h"

#include "GeomAccDamper.h"
#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"
#include "GeomPlace.h"

#include <utility>

namespace {
const char kVersion = 0;
const double kStep = GeomConst::kPi / 4.0;
}  // namespace

CGeomAccDamperHandle::CGeomAccDamperHandle() : m_nType(kDamperHandleNone), m_pTextInfo(nullptr) {}

// Default construction comes first because the assignment goes through setType, which reads
// m_nType and deletes m_pTextInfo; both must hold real values by then.
CGeomAccDamperHandle::CGeomAccDamperHandle(const CGeomAccDamperHandle& other) : CGeomAccDamperHandle()
{
    *this = other;
}

CGeomAccDamperHandle& CGeomAccDamperHandle::operator=(const CGeomAccDamperHandle& other)
{
    if (&other == this) return *this;
    CGeomAccDamperBase::operator=(other);
    setType(other.m_nType);
    // After setType both handles have the same type, so the rule's contents are copied into this
    // handle's own object and the two never share a pointer.
    if (m_pTextInfo && other.m_pTextInfo) *m_pTextInfo = *other.m_pTextInfo;
    m_vecOffset = other.m_vecOffset;
    return *this;
}

CGeomAccDamperHandle::CGeomAccDamperHandle(CGeomAccDamperHandle&& other) noexcept : CGeomAccDamperHandle()
{
    *this = std::move(other);
}

CGeomAccDamperHandle& CGeomAccDamperHandle::operator=(CGeomAccDamperHandle&& other) noexcept
{
    if (&other == this) return *this;
    CGeomAccDamperBase::operator=(std::move(other));
    // Type and rule are swapped as a pair, so each handle still has a rule that fits its type.
    // This handle's former rule goes to the other one, whose destructor deletes it.
    std::swap(m_nType, other.m_nType);
    std::swap(m_pTextInfo, other.m_pTextInfo);
    m_vecOffset = other.m_vecOffset;
    return *this;
}

CGeomAccDamperHandle::~CGeomAccDamperHandle()
{
    delete m_pTextInfo;
}

void CGeomAccDamperHandle::setType(_DAMPERHANDLE nType)
{
    // Setting the same type again keeps the existing rule with its settings instead of replacing
    // it by a default one.
    if (nType == m_nType) return;
    delete m_pTextInfo;
    m_pTextInfo = nullptr;
    m_nType = nType;
    if (nType != kDamperHandleText) return;
    // The label follows the damper's own Z: as reference and as text direction.
    m_pTextInfo = new CGeomPlace();
    m_pTextInfo->m_nView = kTextViewTop;
    m_pTextInfo->m_vecRef.m_nKind = kPlaceVectorDamperZ;
    m_pTextInfo->m_vecRef.m_dLength = 1.0;
    m_pTextInfo->m_posMain.m_ptBase.m_nKind = kPlacePointNone;
    m_pTextInfo->m_posMain.m_vecText.m_nKind = kPlaceVectorDamperZ;
    m_pTextInfo->m_posMain.m_vecText.m_dLength = 1.0;
}

int CGeomAccDamperHandle::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion != kVersion) return 0;
    // Going through type none discards the old rule. Without this, a text handle reading another
    // text record would hit the early return in setType and read into its used rule instead of a
    // fresh default.
    setType(kDamperHandleNone);
    if (!CGeomAccDamperBase::Open(pFiler) || !pFiler->get(&m_vecOffset)) return 0;
    char cType = 0;
    if (!pFiler->get(&cType)) return 0;
    // The unsigned step keeps a byte above 127 from turning negative where char is signed. A value
    // above 6 is kept as it is, gets no rule and later produces no mesh.
    setType(static_cast<_DAMPERHANDLE>(static_cast<unsigned char>(cType)));
    return m_pTextInfo ? m_pTextInfo->Open(pFiler) : 1;
}

int CGeomAccDamperHandle::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    if (!pFiler->set(kVersion) || !CGeomAccDamperBase::Save(pFiler) || !pFiler->set(m_vecOffset) ||
        !pFiler->set(static_cast<char>(m_nType)))
        return 0;
    if (m_nType != kDamperHandleText) return 1;
    // A type-5 record always carries a rule: a handle without one files the default.
    return m_pTextInfo ? m_pTextInfo->Save(pFiler) : CGeomPlace().Save(pFiler);
}

CGeomText CGeomAccDamperHandle::getText() const
{
    CGeomText text(*this);
    text.m_strText = m_vars.GetVarStrValue(L"Contents");
    text.m_font.m_strStyle = m_vars.GetVarStrValue(L"TextStyle");
    text.m_font.m_strFace = m_vars.GetVarStrValue(L"Font");
    text.m_font.m_fHeight = scaledVar(L"FontSize");
    return text;
}

int CGeomAccDamperHandle::CreateShell(CGeomAccDamper* pDamper, int nSide)
{
    // Clearing comes before the null test, so a call without a damper still drops the previous
    // mesh and reports 1.
    clear();
    if (!pDamper) return 1;
    const double& tol = CGeomFunc3d::g_fTolerance;
    const CGeomAccDamper::SideGeometry g = pDamper->sideGeometry(nSide);
    const CGeomVector3d vZ = pDamper->m_vZDir;
    CGeomPoint3d P = g.ptSide;
    CGeomVector3d d = g.vSide;
    // To the end of this side's extension.
    switch (pDamper->m_pRodAdds[nSide ? 1 : 0].m_nStyle) {
        case 1:
            P += d * g.fLength;
            break;
        case 2:
            // With the side point at (10, 0, 0), side direction (1, 0, 0), damper Z (0, 0, 1) and
            // length 5, P goes to (15, 0, 0), then up to (15, 0, 5), and the handle points along
            // Z.
            P += d * g.fLength;
            d = vZ;
            P += vZ * g.fLength;
            break;
        case 3:
            // With the same numbers the direction is about (0.707, 0, 0.707) and P ends near
            // (13.54, 0, 3.54).
            d = ((d + vZ) / 2.0).normal(tol);
            P += d * g.fLength;
            break;
        default:
            break;
    }
    m_ptOrigin = P;
    m_vZDir = d;
    m_vXDir = nSide ? -vZ : vZ;

    switch (m_nType) {
        case kDamperHandleSphere: {
            const double D = scaledVar(L"Diameter");
            // The centre lies one radius beyond the end point, so the ball touches the extension
            // instead of swallowing its end: a diameter of 4 puts it 2 further along d.
            createSphere(P + d * (D / 2.0), d * (D / 2.0), kStep);
            break;
        }
        case kDamperHandleHemisphere:
            createHemisphere(P, d * (scaledVar(L"Diameter") / 2.0), kStep);
            break;
        case kDamperHandleCylinder:
            createRoundShape(P, d * scaledVar(L"Length"), scaledVar(L"Diameter") / 2.0, kStep, 1);
            break;
        case kDamperHandleBox: {
            const CGeomVector3d Y = pDamper->vYDir();
            // This is the box's cross direction, perpendicular to both the damper Y and d. With Y
            // (0, 1, 0) and d (1, 0, 0) it is (0, 0, -1), so OffsetX and Width then run along the
            // damper's -Z.
            const CGeomVector3d u = Y.crossProduct(d).normal(tol);
            const double L = scaledVar(L"Length");
            // Half the length along d puts the near face, not the centre, at the extension's end;
            // the two offsets only shift the box sideways.
            const CGeomPoint3d C = P + u * scaledVar(L"OffsetX") + Y * scaledVar(L"OffsetY") + d * (L / 2.0);
            createBox(C, u * (scaledVar(L"Width") / 2.0), d * (L / 2.0), scaledVar(L"Depth") / 2.0);
            break;
        }
        case kDamperHandleText:
            // A label gets a frame only, replacing the one set above: its Z stays the damper's Z
            // however the extension bends.
            m_vXDir = nSide ? pDamper->m_vXDir : -pDamper->m_vXDir;
            m_vZDir = vZ;
            break;
        case kDamperHandleCone: {
            createCone(P, d * scaledVar(L"Length"), scaledVar(L"Diameter") / 2.0, kStep);
            break;
        }
        default:
            break;
    }
    return 1;
}
