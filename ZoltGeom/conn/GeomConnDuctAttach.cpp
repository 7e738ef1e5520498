// The attach test of two duct ends, the transforms that mate or align them, and the rotation
// steps a section allows.

#include "GeomConnDuct.h"
#include "GeomConst.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"

#include <cmath>

namespace {

using GeomConst::kPi;
using GeomConst::kTwoPi;

// Sizes and positions of connectors are equal strictly within this.
bool sameSize(double a, double b)
{
    return GeomConst::nearZero(a - b);
}

// Parallel in either sense.
bool alongEitherWay(const CGeomVector3d& a, const CGeomVector3d& b)
{
    return a.angleTo(b) < GeomConst::kFixedEps || a.angleTo(-b) < GeomConst::kFixedEps;
}

bool isRoundLooking(const CGeomConnDuct& c)
{
    return sameSize(c.GetConnectorX(0), c.GetConnectorY(0));
}

// How the sizes of one wall pair are compared.
enum SizeRule
{
    kWidthOnly,  // round ends
    kStraight,   // width with width, height with height
    kTurned      // width with the other's height and the other way round
};

bool sameWallSize(const CGeomConnDuct& a, int kA, const CGeomConnDuct& b, int kB, SizeRule rule)
{
    switch (rule) {
        case kWidthOnly:
            return sameSize(a.GetConnectorX(kA), b.GetConnectorX(kB));
        case kStraight:
            return sameSize(a.GetConnectorX(kA), b.GetConnectorX(kB)) &&
                   sameSize(a.GetConnectorY(kA), b.GetConnectorY(kB));
        case kTurned:
        default:
            return sameSize(a.GetConnectorX(kA), b.GetConnectorY(kB)) &&
                   sameSize(a.GetConnectorY(kA), b.GetConnectorX(kB));
    }
}

// Do the names of this wall kT and the other's wall kO fit? A turned end is checked with the
// name the other end presents turned.
bool namesFit(const CGeomConnDuct& self, int kT, const CGeomConnDuct& other, int kO, SizeRule rule)
{
    const CString strOther = rule == kTurned ? other.ComplementName(kO) : other.m_strName[kO];
    return self.CheckCompatible(strOther, kT) != kFitConnNone;
}

bool bothNamed(const CGeomConnDuct& self, int kT, const CGeomConnDuct& other, int kO)
{
    return !self.m_strName[kT].IsEmpty() && !other.m_strName[kO].IsEmpty();
}

// Sizes and names of the walls that face each other.
_GEOMNODEATTACH compareWalls(const CGeomConnDuct& self, const CGeomConnDuct& other, int bOuterOnly,
                             SizeRule rule)
{
    const int t = rule == kTurned ? 1 : 0;
    if (self.m_bDoubleWall && other.m_bDoubleWall) {
        const bool bSame = sameWallSize(self, 1, other, 1, rule) &&
                           (bOuterOnly == 1 || sameWallSize(self, 0, other, 0, rule));
        for (int k = 0; k < 2; ++k) {
            if (bothNamed(self, k, other, k) && !namesFit(self, k, other, k, rule))
                return static_cast<_GEOMNODEATTACH>((bSame ? kNodeAttachName : kNodeAttachSizeName) + t);
        }
        return static_cast<_GEOMNODEATTACH>(bSame ? kNodeAttachOk : kNodeAttachSize + t);
    }

    // One double-wall end meets a single-wall one with its outer wall unless the settings ask
    // for the inner walls to be compared.
    const CGeomSetting* pSetting = CGeomSetting::GetSetting();
    const bool bInnerOnly = pSetting && pSetting->m_nDoubleWallCompare != 0;
    const int kT = self.m_bDoubleWall && !bInnerOnly ? 1 : 0;
    const int kO = other.m_bDoubleWall && !bInnerOnly ? 1 : 0;
    const bool bSame = sameWallSize(self, kT, other, kO, rule);
    if (!bothNamed(self, kT, other, kO))
        return bSame ? kNodeAttachOk : static_cast<_GEOMNODEATTACH>(kNodeAttachSize + t);
    const bool bFit = namesFit(self, kT, other, kO, rule);
    if (bSame) return bFit ? kNodeAttachOk : static_cast<_GEOMNODEATTACH>(kNodeAttachName + t);
    return static_cast<_GEOMNODEATTACH>((bFit ? kNodeAttachSize : kNodeAttachSizeName) + t);
}

bool knownShape(int nShape)
{
    return nShape == kGeomNodeRect || nShape == kGeomNodeRound || nShape == kGeomNodeOval;
}

}  // namespace

const CGeomConnAcc* CGeomConnDuct::findLink(const CGeomConnDuct& other) const
{
    const CString& strMate = other.m_strName[other.currentWall()];
    const AcObjArray<CGeomConnAcc>& aLinks = m_aLink[currentWall()];
    for (int i = 0; i < aLinks.length(); ++i) {
        if (aLinks[i].m_nKind == kConnAccSleeve && aLinks[i].m_strMateName.CompareNoCase(strMate) == 0)
            return &aLinks[i];
    }
    return nullptr;
}

_GEOMNODEATTACH CGeomConnDuct::TryAttach(const CGeomConnDuct& other, int bOuterOnly) const
{
    const int a = m_nShape, b = other.m_nShape;
    if (!knownShape(a) || !knownShape(b)) return kNodeAttachUnsupported;
    if (a != b) {
        if (a == kGeomNodeRect || b == kGeomNodeRect) return kNodeAttachShape;
        // Round against oval: only an oval as wide as it is high.
        const CGeomConnDuct& oval = a == kGeomNodeOval ? *this : other;
        if (!sameSize(oval.m_fDimensionX, oval.m_fDimensionY)) return kNodeAttachUnsupported;
    }

    // The coupling length is a drawing length as stored; the remaining distance is compared in
    // the internal unit.
    double d = getEnd().distanceTo(other.getEnd());
    if (const CGeomConnAcc* pLink = findLink(other)) d -= pLink->realLength();
    if (!GeomConst::nearZero(d / CGeomMeasure::ScaleLength())) return kNodeAttachApart;

    if (!(m_vZDir.angleTo(-other.m_vZDir) < GeomConst::kFixedEps)) return kNodeAttachDirection;

    switch (a) {
        case kGeomNodeRect:
            return TryAttach_Rct(other, bOuterOnly);
        case kGeomNodeRound:
            return TryAttach_Rnd(other, bOuterOnly);
        default:
            return TryAttach_Ovl(other, bOuterOnly);
    }
}

_GEOMNODEATTACH CGeomConnDuct::TryAttach_Rct(const CGeomConnDuct& other, int bOuterOnly) const
{
    if (alongEitherWay(m_vXDir, other.m_vXDir)) return compareWalls(*this, other, bOuterOnly, kStraight);
    if (alongEitherWay(vYDir(), other.m_vXDir)) return compareWalls(*this, other, bOuterOnly, kTurned);
    return kNodeAttachRotation;
}

_GEOMNODEATTACH CGeomConnDuct::TryAttach_Rnd(const CGeomConnDuct& other, int bOuterOnly) const
{
    const bool bRound =
        other.m_nShape == kGeomNodeRound || (other.m_nShape == kGeomNodeOval && isRoundLooking(other));
    if (!bRound) return kNodeAttachShape;
    return compareWalls(*this, other, bOuterOnly, kWidthOnly);
}

_GEOMNODEATTACH CGeomConnDuct::TryAttach_Ovl(const CGeomConnDuct& other, int bOuterOnly) const
{
    if (other.m_nShape == kGeomNodeRound) {
        if (!isRoundLooking(*this)) return kNodeAttachShape;
    } else if (other.m_nShape == kGeomNodeOval) {
        if (!alongEitherWay(m_vXDir, other.m_vXDir)) return kNodeAttachRotation;
    } else {
        return kNodeAttachShape;
    }
    return compareWalls(*this, other, bOuterOnly, kStraight);
}

CGeomMatrix3d CGeomConnDuct::ConnectMatrix(const CGeomConnDuct& other, double fAngle) const
{
    CGeomConnDuct c(other);
    c.rotate(fAngle);
    const CGeomConnAcc* pLink = c.findLink(*this);
    const double a = pLink ? pLink->realLength() : 0.0;
    c.reverse();
    const CGeomPoint3d P = c.getEnd() - c.m_vZDir * a;
    return CGeomMatrix3d::alignCoordSys(getEnd(), m_vXDir, vYDir(), m_vZDir, P, c.m_vXDir, c.vYDir(),
                                        c.m_vZDir);
}

CGeomMatrix3d CGeomConnDuct::ConnectMatrix(const CGeomAxis& axis) const
{
    return CGeomMatrix3d::alignCoordSys(getEnd(), m_vXDir, vYDir(), m_vZDir, axis.m_ptOrigin, -axis.m_vXDir,
                                        axis.vYDir(), -axis.m_vZDir);
}

CGeomMatrix3d CGeomConnDuct::AlignMatrix(const CGeomConnDuct& other) const
{
    return CGeomMatrix3d::alignCoordSys(getEnd(), m_vXDir, vYDir(), m_vZDir, other.getEnd(), other.m_vXDir,
                                        other.vYDir(), other.m_vZDir);
}

double CGeomConnDuct::discretAngle(double fAngle) const
{
    // A rotation that is not a number snaps to no rotation at all.
    if (!std::isfinite(fAngle)) return 0.0;
    double a = std::fmod(fAngle, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    if (a >= kTwoPi) a = 0.0;

    double fStep = 0.0;
    switch (m_nShape) {
        case kGeomNodeRect:
            fStep = 90.0;
            break;
        case kGeomNodeRound:
            fStep = 5.0;
            break;
        case kGeomNodeOval:
            fStep = 180.0;
            break;
        default:
            return a;
    }
    const double b = a * 180.0 / kPi;
    double n = std::floor((b + fStep / 2.0) / fStep) * fStep;
    if (n >= 360.0) n = std::fmod(n, 360.0);
    return n * kPi / 180.0;
}
