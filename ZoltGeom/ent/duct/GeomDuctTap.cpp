/*
 * Wraps a tap point, an optional fitting and an optional link around an ordinary node, and works
 * out where the branch leaves its parent. Copying, filing and transforming handle these extra
 * members here and hand the rest to the node code. In a record the tap part comes first and the
 * complete node record follows, so openTap and saveTap must keep the same order.
 */
#include "GeomDuctTap.h"

#include <utility>

#include "GeomConst.h"
#include "GeomEntDuct.h"
#include "GeomFiler.h"

namespace {

const char kTapVersion = 3;

// Presence flags of the tap record of version 3; older ones hold one byte, nonzero with a fitting.
const char kFlagTapDuct = 0x02;
const char kFlagTapLink = 0x04;

const double kQuarterPi = GeomConst::kPi / 4.0;

}  // namespace

CGeomDuctTap::CGeomDuctTap(const CGeomDuctNode* pParent)
    : CGeomDuctNode(pParent), m_pTapLink(nullptr), m_pTapDuct(nullptr)
{}

// Delegating, so that the destructor frees what was copied when a copy fails half-way.
CGeomDuctTap::CGeomDuctTap(const CGeomDuctTap& other) : CGeomDuctTap(other.m_pParent)
{
    copyFrom(other);
    m_ptTap = other.m_ptTap;
    m_pTapLink = copyLink(other.m_pTapLink);
    if (other.m_pTapDuct) m_pTapDuct = new CGeomEntDuct(*other.m_pTapDuct);
}

CGeomDuctTap& CGeomDuctTap::operator=(const CGeomDuctTap& other)
{
    // As for a node: the source may lie in this tap's subtree.
    CGeomDuctTap copy(other);
    swapContents(copy);
    swapTap(copy);
    return *this;
}

CGeomDuctTap::~CGeomDuctTap()
{
    clearTap();
}

void CGeomDuctTap::clearTap()
{
    delete m_pTapDuct;
    m_pTapDuct = nullptr;
    delete m_pTapLink;
    m_pTapLink = nullptr;
}

void CGeomDuctTap::swapTap(CGeomDuctTap& other)
{
    std::swap(m_pTapLink, other.m_pTapLink);
    std::swap(m_ptTap, other.m_ptTap);
    std::swap(m_pTapDuct, other.m_pTapDuct);
}

int CGeomDuctTap::Open(IGeomFiler* pFiler)
{
    return openTap(pFiler, 1);
}

int CGeomDuctTap::Save(IGeomFiler* pFiler) const
{
    return pFiler && canSave(1) && saveTap(pFiler) ? 1 : 0;
}

int CGeomDuctTap::openTap(IGeomFiler* pFiler, int nDepth)
{
    if (!pFiler || nDepth > kMaxDepth) return 0;
    char cVersion = 0;
    if (!pFiler->get(&cVersion)) return 0;
    // Cleared only once a version byte has been read: a null filer, excess depth or a failed first
    // read leaves the tap as it was, while an unknown version costs it its fitting and link.
    clearTap();
    if (cVersion < 0 || cVersion > kTapVersion) return 0;
    CGeomPoint3d ptReserved;
    char cFlags = 0;
    if (!pFiler->get(&m_ptTap) || !pFiler->get(&ptReserved) || !pFiler->get(&cFlags)) return 0;
    // A byte of 1 means a fitting in version 2 but not in version 3, where only bit 0x02 counts.
    if (cVersion < 3 ? cFlags != 0 : (cFlags & kFlagTapDuct) != 0) {
        m_pTapDuct = new CGeomEntDuct;
        const RefForm nForm = cVersion == 0 ? kRefAdesk : (cVersion == 1 ? kRefPlain : kRefObjId);
        if (!openPiece(pFiler, nForm, *m_pTapDuct)) return 0;
    }
    if (cVersion == 3 && (cFlags & kFlagTapLink) && !openLink(pFiler, m_pTapLink)) return 0;
    // The tap and its node part are one nesting level, so the depth is not raised here.
    return openNode(pFiler, nDepth);
}

int CGeomDuctTap::saveTap(IGeomFiler* pFiler) const
{
    const char cFlags = static_cast<char>((m_pTapDuct ? kFlagTapDuct : 0) | (m_pTapLink ? kFlagTapLink : 0));
    // The origin fills the second point that openTap reads and drops; without it the flags would
    // be read from the wrong place.
    if (!pFiler->set(kTapVersion) || !pFiler->set(m_ptTap) || !pFiler->set(CGeomPoint3d::kOrigin) ||
        !pFiler->set(cFlags))
        return 0;
    if (m_pTapDuct && !savePiece(pFiler, *m_pTapDuct)) return 0;
    if (m_pTapLink && !saveLink(pFiler, *m_pTapLink)) return 0;
    return saveNode(pFiler);
}

void CGeomDuctTap::transformBy(const CGeomMatrix3d& m)
{
    m_ptTap.transformBy(m);
    if (m_pTapDuct) m_pTapDuct->transformBy(m);
    CGeomDuctNode::transformBy(m);
}

int CGeomDuctTap::getAllDuct(AcMemArray<CGeomEntDuct*>& aDuct) const
{
    if (m_pTapDuct) aDuct.append(m_pTapDuct);
    return CGeomDuctNode::getAllDuct(aDuct);
}

CString CGeomDuctTap::getDuctName(const CGeomEntDuct* pDuct)
{
    if (pDuct && pDuct == m_pTapDuct) return CString(L"TAP");
    return CGeomDuctNode::getDuctName(pDuct);
}

CGeomPoint3d CGeomDuctTap::getStartPoint() const
{
    if (!m_pParent) return CGeomPoint3d::kOrigin;
    const CGeomConnDuct conn = m_pParent->getNodeConn(0);
    const CGeomVector3d& vX = conn.m_vXDir;
    const CGeomVector3d& vZ = conn.m_vZDir;
    // The offset of the branch across the parent's run decides which side it leaves by.
    CGeomVector3d w = m_ptNode - m_ptTap;
    // Leaves only the sideways offset, provided vZ has unit length.
    w -= vZ * w.dotProduct(vZ);
    const double a = w.angleTo(vX);
    // An offset 30 degrees from vX picks vX, one at 60 degrees the cross product; exactly 45
    // degrees goes to the latter.
    const bool bSideX = a < kQuarterPi || (a >= 3 * kQuarterPi && a < 5 * kQuarterPi) || a >= 7 * kQuarterPi;
    const CGeomVector3d vN = bSideX ? vX : vZ.crossProduct(vX);
    // Moves the node point along vN into the plane through the tap point. With vN (1,0,0), node
    // (10,4,7) and tap (2,0,5) the distance is 8 and the start is (2,4,7).
    return m_ptNode - vN * (m_ptNode - m_ptTap).dotProduct(vN);
}

_DUCTNODETYPE CGeomDuctTap::getNodeType() const
{
    return kDuctNodeTap;
}
