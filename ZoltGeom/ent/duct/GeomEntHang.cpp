/*
 * Works out where the rods of a duct hanger sit and how high it stands, from its sizes and the
 * style bits of its kind word. GetHangerPoints splits that word into family and arrangement, which
 * together choose the shift of the centre and the spread of the rods. The elevation methods
 * convert between inches and drawing units, and SetElevation ends in a single vertical
 * transformBy. The filed record has grown with the versions, so reading an older one fills fewer
 * members.
 */
#include "GeomEntHang.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomMeasure.h"
#include "GeomShell.h"

#include <cmath>

namespace {

const char kInternalVersion = 4;

const DWORD kFamilyMask = 0x7;
const DWORD kArrangeMask = 0xFF00;
const DWORD kArrangeOffset = 0x100;
const DWORD kArrangePairB = 0x200;
const DWORD kArrangePairA = 0x300;
const DWORD kArrangePairFamily2 = 0x500;
const DWORD kArrangeSlanted = 0x800;

// The lowest set bit of the three family bits; 0 when none is set.
DWORD family(DWORD dwKind)
{
    // Adding 1 to the complement leaves only the lowest set bit in common with f: 6 gives 2, 5
    // gives 1 and 0 stays 0. A word with several family bits thus still yields one family.
    const DWORD f = dwKind & kFamilyMask;
    return f & (~f + 1);
}

}  // namespace

CGeomEntHang::CGeomEntHang()
    : m_fTop(0.0),
      m_fHeight(0.0),
      m_fWidth(0.0),
      m_fRodGap1(0.0),
      m_fRodGap2(0.0),
      m_fSizeA(0.0),
      m_fSizeB(0.0),
      m_fAngle(0.0)
{}

void CGeomEntHang::clear()
{
    CGeomEntity::clear();
    m_connId.clear();
    m_idHungFrom.setNull();
    m_fTop = m_fHeight = m_fWidth = m_fRodGap1 = m_fRodGap2 = m_fSizeA = m_fSizeB = m_fAngle = 0.0;
}

void CGeomEntHang::GetHangerPoints(CGeomPoint3d& ptCentre, CGeomPoint3d& ptRod1, CGeomPoint3d& ptRod2) const
{
    const CGeomShell& axis = *m_pShell;
    const CGeomVector3d vX = axis.m_vXDir;
    const CGeomVector3d vY = axis.vYDir();
    const DWORD f = family(m_dwKind);
    const DWORD s = m_dwKind & kArrangeMask;

    // u shifts the centre along X and w widens the spread of a pair. Both stay 0 when no family
    // bit is set, whatever the arrangement.
    double u = 0.0;
    double w = 0.0;
    if (f != 0) {
        switch (s) {
            case kArrangeOffset:
                u = -m_fSizeA / 2.0;
                break;
            case kArrangePairB:
                w = m_fSizeB / 2.0;
                break;
            case kArrangePairA:
                w = m_fSizeA / 2.0;
                break;
            case kArrangePairFamily2:
                // This pair is widened for family 0x2 only; the others spread by width and gap
                // alone.
                if (f == 0x2) w = m_fSizeB / 2.0;
                break;
            case kArrangeSlanted:
                if (f == 0x1) w = m_fSizeB / 2.0;
                break;
            default:
                break;
        }
    }

    // The top is measured along the hanger's own Z, so the points stay right when it is tilted.
    ptCentre = axis.m_ptOrigin + axis.m_vZDir * m_fTop + vX * u;
    switch (s) {
        case kArrangePairB:
        case kArrangePairA:
        case kArrangePairFamily2: {
            // Half the spread, the same on both sides because only the first gap counts: gap 2,
            // width 20 and w 1.5 put each rod 13.5 from the centre, 27 apart.
            const double a = m_fRodGap1 + m_fWidth / 2.0 + w;
            ptRod1 = ptCentre - vX * a;
            ptRod2 = ptCentre + vX * a;
            break;
        }
        case kArrangeSlanted: {
            // Each side has its own gap, so b1 and b2 may differ. Every rod moves along Y by its
            // distance times the tangent, in opposite senses, which keeps both rods and the centre
            // on one straight line turned by m_fAngle from X. With b1 = 10 and a tangent of 0.5,
            // the first rod lies at -10 in X and +5 in Y.
            const double t = std::tan(m_fAngle);
            const double b1 = m_fWidth / 2.0 + m_fSizeB / 2.0 + m_fRodGap1;
            const double b2 = m_fWidth / 2.0 + m_fSizeB / 2.0 + m_fRodGap2;
            ptRod1 = ptCentre - vX * b1 + vY * (b1 * t);
            ptRod2 = ptCentre + vX * b2 - vY * (b2 * t);
            break;
        }
        default:
            // The offset rod lands here too, its shift already being part of ptCentre.
            ptRod1 = ptCentre;
            ptRod2 = ptCentre;
            break;
    }
}

// A hanger turned upside down is not upright either: its angle is then a half turn, not near zero.
bool CGeomEntHang::isUpright() const
{
    return m_pShell->m_vZDir.angleTo(CGeomVector3d::kZAxis) < GeomConst::kFixedEps;
}

double CGeomEntHang::GetElevation(_ELEVATIONTYPE nType) const
{
    const double s = CGeomMeasure::ScaleLength();
    const double z = m_pShell->m_ptOrigin.z / s;
    if (isUpright()) {
        if (nType == kElevationTop) return z + m_fTop / s;
        // The centre is half of m_fHeight, which is a size apart from m_fTop, so it need not lie
        // halfway to the top.
        if (nType == kElevationCentre) return z + m_fHeight / s / 2.0;
    }
    return z;
}

void CGeomEntHang::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    const double s = CGeomMeasure::ScaleLength();
    const double zOld = m_pShell->m_ptOrigin.z;
    double z = zOld;
    const bool bUpright = isUpright();
    // Solves the formulas of GetElevation for the insertion z. On a tilted hanger only the bottom
    // can be set; top and centre leave z at zOld and the shift is zero.
    if (nType == kElevationTop && bUpright)
        z = s * fValue - m_fTop;
    else if (nType == kElevationCentre && bUpright)
        z = s * fValue - m_fHeight / 2.0;
    else if (nType == kElevationBottom)
        z = s * fValue;
    CGeomMatrix3d m;
    m.setToTranslation(CGeomVector3d(0, 0, z - zOld));
    transformBy(m);
}

int CGeomEntHang::SaveInternal(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    // The order must match the last branch of the switch in OpenInternal, which reads the values
    // back one by one.
    return pFiler->set(kInternalVersion) && m_connId.Save(pFiler) && pFiler->set(m_idHungFrom) &&
                   pFiler->set(m_fTop) && pFiler->set(m_fHeight) && pFiler->set(m_fWidth) &&
                   pFiler->set(m_fRodGap1) && pFiler->set(m_fRodGap2) && pFiler->set(m_fSizeA) &&
                   pFiler->set(m_fSizeB) && pFiler->set(m_fAngle)
               ? 1
               : 0;
}

int CGeomEntHang::OpenInternal(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion) || cVersion < 0 || cVersion > kInternalVersion) return 0;
    if (!m_connId.Open(pFiler)) return 0;
    // Before version 4 the hung-from object was filed as an old object reference.
    const int bId =
        cVersion == kInternalVersion ? pFiler->get(&m_idHungFrom) : pFiler->getAdesk(&m_idHungFrom);
    if (!bId || !pFiler->get(&m_fTop) || !pFiler->get(&m_fHeight)) return 0;
    // Connector, hung-from object, top and height are common to all versions. Version 1 adds the
    // width and first gap, version 2 also sizes A and B, versions 3 and 4 the second gap and the
    // angle. The second gap sits before the sizes, so an older record is not just a shorter newer
    // one and needs its own branch.
    switch (cVersion) {
        case 0:
            return 1;
        case 1:
            return pFiler->get(&m_fWidth) && pFiler->get(&m_fRodGap1) ? 1 : 0;
        case 2:
            return pFiler->get(&m_fWidth) && pFiler->get(&m_fRodGap1) && pFiler->get(&m_fSizeA) &&
                           pFiler->get(&m_fSizeB)
                       ? 1
                       : 0;
        default:
            return pFiler->get(&m_fWidth) && pFiler->get(&m_fRodGap1) && pFiler->get(&m_fRodGap2) &&
                           pFiler->get(&m_fSizeA) && pFiler->get(&m_fSizeB) && pFiler->get(&m_fAngle)
                       ? 1
                       : 0;
    }
}
