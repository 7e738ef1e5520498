/*
 * Places the end of a pipe piece in the drawing and decides whether two ends join. Attaching,
 * aligning and elevations work at getEnd, the origin moved along Z by the scaled length, while
 * snap points start from the origin itself. Name matching goes through CheckCompatible, which
 * consults the shared table g_matConnect unless the joint matches by name only. Save writes
 * version 2, and Open also reads versions 0 and 1, whose values by joint type pass through
 * openOldExtras.
 */
#include "GeomConnPipe.h"

#include "GeomConst.h"
#include "GeomFiler.h"
#include "GeomFilerField.h"
#include "GeomFunc3d.h"
#include "GeomMeasure.h"
#include "GeomSetting.h"

#include <algorithm>
#include <cmath>

#include <type_traits>

static_assert(std::is_nothrow_move_assignable<CGeomConnPipe>::value,
              "a pipe's ends move, not copy, as their list grows");

namespace {

using GeomConst::kPi;

// The pipe angle tolerance of the settings in radians, never below the fixed tolerance.
double pipeAngleTol()
{
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    // The setting is in degrees. Without settings the value is 0 and the fixed tolerance below
    // takes over.
    const double fTol = pSetting ? pSetting->m_fPipeAngleTol * kPi / 180.0 : 0.0;
    return std::max(GeomConst::kFixedEps, fTol);
}

int skipDouble(IGeomFiler* pFiler)
{
    // The value is read only to move the filer past it.
    double f = 0.0;
    return pFiler->get(&f);
}

}  // namespace

CGeomConnPipe::CGeomConnPipe(_PIPEJOINTTYPE nType)
    : CGeomAxis(), m_fDiameter(0.0), m_fDiameter2(0.0), m_fLength(0.0), m_fDepth(0.0), m_nType(nType)
{}

CGeomConnPipe::CGeomConnPipe(const CGeomAxis& axis) : CGeomConnPipe(kPipeJointDefault)
{
    CGeomAxis::operator=(axis);
}

CGeomConnPipe& CGeomConnPipe::operator=(const CGeomAxis& axis)
{
    CGeomAxis::operator=(axis);
    return *this;
}

CGeomConnPipe::~CGeomConnPipe() {}

void CGeomConnPipe::reset()
{
    CGeomAxis::reset();
    m_strName.Empty();
    m_fDiameter = 0.0;
    m_fDiameter2 = 0.0;
    m_fLength = 0.0;
    m_fDepth = 0.0;
    m_nType = kPipeJointDefault;
}

void CGeomConnPipe::reverse()
{
    // Uses the old Z, so it has to come before the axis is reversed. With scale 1, origin at 0 and
    // length 3, the origin moves to 6; Z then points back and the end is again at 6 - 3 = 3.
    m_ptOrigin += m_vZDir * (2.0 * CGeomMeasure::ScaleLength() * m_fLength);
    CGeomAxis::reverse();
}

void CGeomConnPipe::rotate(double angle)
{
    // The end lies on the Z line through the origin, so the origin stays in place too and only the
    // directions across the pipe turn.
    transformBy(CGeomMatrix3d::rotation(angle, m_vZDir, getEnd()));
}

CGeomPoint3d CGeomConnPipe::getEnd() const
{
    return m_ptOrigin + m_vZDir * (CGeomMeasure::ScaleLength() * m_fLength);
}

int CGeomConnPipe::getElevation(_ELEVATIONTYPE nType, double& fOut) const
{
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    // Without settings the first diameter is used.
    const double d = pSetting && pSetting->m_bPipeElevSecondDiameter ? m_fDiameter2 : m_fDiameter;
    // The end is in drawing units; dividing by the scale brings its height to the internal unit,
    // in which the diameter is held.
    const double z = getEnd().z / CGeomMeasure::ScaleLength();
    if (nType == kElevationCentre) {
        fOut = z;
        return 1;
    }
    if (nType != kElevationTop && nType != kElevationBottom) return 0;
    // Top and bottom are defined for a level pipe only.
    const double alpha = m_vZDir.angleTo(CGeomVector3d::kZAxis);
    // A level pipe has its Z at a right angle to the world Z, so alpha is compared with a quarter
    // turn. The centre, answered above, needs no such test.
    if (std::fabs(alpha - kPi / 2.0) > pipeAngleTol()) return 0;
    // With z = 100 and d = 4 the top is 102 and the bottom 98.
    fOut = nType == kElevationTop ? z + d / 2.0 : z - d / 2.0;
    return 1;
}

CGeomPoint3d CGeomConnPipe::getSnapPoint(_HOLDTYPEH nHorz, _HOLDTYPEV nVert, int bDeep) const
{
    const double fScale = CGeomMeasure::ScaleLength();
    CGeomPoint3d pt = m_ptOrigin;
    // The depth is measured back into the pipe, against Z. Other joint types ignore bDeep and snap
    // in the section at the origin.
    if (bDeep && (m_nType == kPipeJointType3 || m_nType == kPipeJointType5 || m_nType == kPipeJointType7))
        pt -= m_vZDir * (fScale * m_fDepth);
    // Half the first diameter serves both directions; the second diameter plays no part here. A
    // centre hold adds no offset.
    const double r = fScale * m_fDiameter / 2.0;
    if (nHorz == kHoldHMinus)
        pt -= m_vXDir * r;
    else if (nHorz == kHoldHPlus)
        pt += m_vXDir * r;
    const CGeomVector3d y = vYDir();
    if (nVert == kHoldVMinus)
        pt -= y * r;
    else if (nVert == kHoldVPlus)
        pt += y * r;
    return pt;
}

_GEOMNODEATTACH CGeomConnPipe::TryAttach(const CGeomConnPipe& other) const
{
    // Pipe ends meet in drawing units: the distance is not divided by the scale.
    if (!(getEnd().distanceTo(other.getEnd()) < GeomConst::kFixedEps)) return kNodeAttachApart;
    // Z points out of each pipe, so two ends that meet face each other: this Z is compared with
    // the other one reversed.
    if (!(m_vZDir.angleTo(-other.m_vZDir) <= pipeAngleTol())) return kNodeAttachDirection;
    // Only this joint's type and the table row of its name decide the fit; the other joint gives
    // just its name.
    const bool bFit = CheckCompatible(other.m_strName) != kPipeJointNone;
    // Position and direction have passed by now, so the result tells apart four cases: all fits,
    // only the name fails, only the size fails, or both fail.
    if (GeomConst::nearZero(m_fDiameter - other.m_fDiameter)) return bFit ? kNodeAttachOk : kNodeAttachName;
    return bFit ? kNodeAttachSize : kNodeAttachSizeName;
}

_PIPEJOINTLINK CGeomConnPipe::CheckCompatible(const CString& strOther) const
{
    // Two nameless joints never fit. Without this test, two empty names would compare equal in a
    // joint that matches by name.
    if (strOther.IsEmpty() && m_strName.IsEmpty()) return kPipeJointNone;
    if (m_nType == kPipeJointByName)
        return m_strName.CompareNoCase(strOther) == 0 ? kPipeJointLink : kPipeJointNone;
    // Other joints fit only as the table says, equal names included.
    tagPIPEJOINTLINKINFO cell;
    if (!g_matConnect.GetCell(m_strName, strOther, cell)) return kPipeJointNone;
    return static_cast<_PIPEJOINTLINK>(cell.m_nLink);
}

int CGeomConnPipe::GetCompatibles(CStringArray& aNames, int bWithOnRequest) const
{
    if (m_nType == kPipeJointByName) {
        // A joint that matches by name fits only its own name, so the table is not consulted.
        aNames.Add(m_strName);
        return 1;
    }
    return GetCompatibles(m_strName, aNames, bWithOnRequest);
}

int CGeomConnPipe::GetCompatibles(const wchar_t* pszName, CStringArray& aNames, int bWithOnRequest)
{
    const CGeomPipeJointMatrix& table = g_matConnect;
    // A null name is looked up as an empty one.
    const int r = table.FindKey(CString(pszName ? pszName : L""));
    if (r < 0) return 0;
    CString strPreferred;
    CStringArray aLinked, aOnRequest;
    for (int i = 0; i < table.GetCount(); ++i) {
        // Row r belongs to the given name and column i to the possible partner, the same order as
        // in CheckCompatible.
        const tagPIPEJOINTLINKINFO& cell = GeomConnCellAt(table, r, i);
        // Partners available on request are passed over unless the caller asks for them.
        if (cell.m_nLink != kPipeJointLink && !(cell.m_nLink == kPipeJointOnRequest && bWithOnRequest))
            continue;
        CString strKey;
        table.GetKey(i, strKey);
        // Tested before the kind of link, so a preferred partner goes to the front even when it is
        // available on request only.
        if (cell.m_bPreferred)
            strPreferred = strKey;
        else if (cell.m_nLink == kPipeJointLink)
            aLinked.Add(strKey);
        else
            aOnRequest.Add(strKey);
    }
    // Best first: the preferred name, then the plain links, then those on request. Names the
    // caller already had in the array stay in front.
    if (!strPreferred.IsEmpty()) aNames.Add(strPreferred);
    aNames.Append(aLinked);
    aNames.Append(aOnRequest);
    return aNames.GetSize() > 0 ? 1 : 0;
}

CGeomMatrix3d CGeomConnPipe::AlignMatrix(const CGeomConnPipe& other) const
{
    // Carries this end onto the other with Z pointing the same way, so the ends coincide and do
    // not face each other; ConnectMatrix makes them face.
    return CGeomMatrix3d::alignCoordSys(getEnd(), m_vXDir, vYDir(), m_vZDir, other.getEnd(), other.m_vXDir,
                                        other.vYDir(), other.m_vZDir);
}

CGeomMatrix3d CGeomConnPipe::ConnectMatrix(const CGeomConnPipe& other, const CGeomAxis& axis) const
{
    // Negating both X and Z turns the joint half round about Y. Y stays as it is, because (-Z) x
    // (-X) = Z x X, and the frame stays right-handed.
    const CGeomMatrix3d m1 = CGeomMatrix3d::alignCoordSys(
        getEnd(), -m_vXDir, vYDir(), -m_vZDir, axis.m_ptOrigin, axis.m_vXDir, axis.vYDir(), axis.m_vZDir);
    // Carries coordinates given in the other end's frame into the drawing.
    const CGeomMatrix3d m2 = CGeomMatrix3d::alignCoordSys(
        CGeomPoint3d::kOrigin, CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis,
        other.getEnd(), other.m_vXDir, other.vYDir(), other.m_vZDir);
    // The right-hand factor acts first: this end goes onto the axis, then the axis goes to its
    // place at the other end.
    return m2 * m1;
}

CGeomAxis CGeomConnPipe::GetAxisForSnap(CGeomVector3d v) const
{
    CGeomAxis axis;
    const CGeomVector3d n = m_vZDir.crossProduct(v);
    // When v is parallel or opposite to Z, or has no length, there is no normal to turn about and
    // the default frame is returned.
    if (n.isZeroLength(CGeomFunc3d::g_fTolerance)) return axis;
    // The angle runs from v to Z about n, so the rotation below takes -x to go from Z towards v.
    const double x = v.angleTo(m_vZDir, n);
    const CGeomMatrix3d m =
        CGeomMatrix3d::alignCoordSys(getEnd(), m_vXDir, vYDir(), m_vZDir, CGeomPoint3d::kOrigin,
                                     CGeomVector3d::kXAxis, CGeomVector3d::kYAxis, CGeomVector3d::kZAxis);
    CGeomVector3d n2 = n;
    // The normal is expressed in this end's own directions, so the resulting frame is relative to
    // the end and not to the drawing.
    n2.transformBy(m);
    axis.transformBy(CGeomMatrix3d::rotation(-x, n2, CGeomPoint3d::kOrigin));
    return axis;
}

int CGeomConnPipe::Save(IGeomFiler* pFiler) const
{
    if (!pFiler) return 0;
    const char cVersion = 2;
    return pFiler->set(cVersion) && CGeomAxis::Save(pFiler) && pFiler->set(m_strName) &&
                   pFiler->set(m_fDiameter) && pFiler->set(m_fDiameter2) && pFiler->set(m_fLength) &&
                   pFiler->set(m_fDepth) && GeomSetByte(pFiler, m_nType)
               ? 1
               : 0;
}

int CGeomConnPipe::Open(IGeomFiler* pFiler)
{
    if (!pFiler) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // Reset first, so a read that fails before the type leaves the default type and not the one
    // held earlier.
    m_nType = kPipeJointDefault;
    IGeomFiler* f = pFiler;
    switch (cVersion) {
        case 0: {
            double r = 0.0;
            if (!CGeomAxis::Open(f) || !f->get(&m_strName) || !f->get(&r)) return 0;
            // Version 0 stored one radius: 3 becomes 6 in both diameters.
            m_fDiameter = 2.0 * r;
            m_fDiameter2 = 2.0 * r;
            // The type has to be read before openOldExtras, which chooses by it how many values
            // follow.
            return f->get(&m_fLength) && GeomGetLowShort(f, m_nType) && openOldExtras(f) ? 1 : 0;
        }
        case 1:
            return CGeomAxis::Open(f) && f->get(&m_strName) && f->get(&m_fDiameter) &&
                           f->get(&m_fDiameter2) && f->get(&m_fLength) && GeomGetLowShort(f, m_nType) &&
                           openOldExtras(f)
                       ? 1
                       : 0;
        // The depth is stored for every type here, ahead of the type, so no values by type follow.
        case 2:
            return CGeomAxis::Open(f) && f->get(&m_strName) && f->get(&m_fDiameter) &&
                           f->get(&m_fDiameter2) && f->get(&m_fLength) && f->get(&m_fDepth) &&
                           GeomGetLowByte(f, m_nType)
                       ? 1
                       : 0;
        default:
            return 0;
    }
}

// Old records carry values by joint type; only the depth is kept.
int CGeomConnPipe::openOldExtras(IGeomFiler* pFiler)
{
    switch (m_nType) {
        case kPipeJointType2: {
            int n = 0;
            // Six values are stored for this type, and the depth is the second. The others are
            // read as well, since whatever follows in the stream starts behind them.
            return skipDouble(pFiler) && pFiler->get(&m_fDepth) && skipDouble(pFiler) && pFiler->get(&n) &&
                           skipDouble(pFiler) && skipDouble(pFiler)
                       ? 1
                       : 0;
        }
        case kPipeJointType3:
        case kPipeJointType4:
        case kPipeJointType5:
            return pFiler->get(&m_fDepth);
        case kPipeJointType6:
        case kPipeJointType7:
        case kPipeJointType8:
        case kPipeJointType10:
            return pFiler->get(&m_fDepth) && skipDouble(pFiler) ? 1 : 0;
        // These types stored no further values, so nothing is read.
        default:
            return 1;
    }
}
