/*
 * Hands nearly all the work of a duct line to the tree of nodes under m_pBase, which lives and
 * dies with the object. The marker text in the size variables ties the selection to that tree: the
 * elevation methods read it, look the node up by its number and work on the end of that node's
 * segment. Filing puts one version byte in front of the tree, and reading uses it to choose
 * between two record layouts.
 */
#include "GeomEntDuctline.h"

#include <cstdint>
#include <cwchar>

#include "GeomEntDuct.h"
#include "GeomFiler.h"
#include "GeomFunc3d.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "GeomVarScope.h"

namespace {

const char kInternalVersion = 1;
const wchar_t* const kCurrentItem = L"CurrentItem";

// A decimal number as the platform's wcstol reads it, whose long is 32 bits wide: a text out of
// that range saturates there, whatever the width of long here.
std::int32_t readDecimal(const wchar_t* sz)
{
    // Reading stops at the first character that cannot belong to the number, so "12-3" gives 12,
    // and a text that does not start with a number gives 0.
    const long n = std::wcstol(sz, nullptr, 10);
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(n);
}

// The step through the unsigned type keeps negative input well defined: -1 gives 0xFFFF, and 65537
// wraps to 1.
unsigned long lowWord(std::int32_t n)
{
    return static_cast<std::uint32_t>(n) & 0xFFFFu;
}

}  // namespace

CGeomEntDuctline::CGeomEntDuctline() : m_pBase(new CGeomDuctBase(this)) {}

// Builds a tree of its own and copies the other's content into it. The pointer itself must not be
// shared, because each destructor deletes its m_pBase.
CGeomEntDuctline::CGeomEntDuctline(const CGeomEntDuctline& other)
    : CGeomEntityOf(other), m_pBase(new CGeomDuctBase(this))
{
    *m_pBase = *other.m_pBase;
}

CGeomEntDuctline& CGeomEntDuctline::operator=(const CGeomEntDuctline& other)
{
    if (&other == this) return *this;
    CGeomEntity::operator=(other);
    *m_pBase = *other.m_pBase;
    // The tree has to name the duct line that owns it, not the one its content came from.
    m_pBase->m_pDuctline = this;
    return *this;
}

CGeomEntDuctline::~CGeomEntDuctline()
{
    delete m_pBase;
}

void CGeomEntDuctline::transformBy(const CGeomMatrix3d& m)
{
    CGeomEntity::transformBy(m);
    m_pBase->transformBy(m);
}

void CGeomEntDuctline::clear()
{
    CGeomEntity::clear();
}

CGeomEntDuct* CGeomEntDuctline::findDuct(const CGeomObjId& id)
{
    return m_pBase->findDuctByDuctId(id);
}

CGeomDuctNode* CGeomEntDuctline::findNode(const CGeomObjId& id)
{
    return const_cast<CGeomDuctNode*>(m_pBase->getNodeById(id));
}

const CGeomDuctNode* CGeomEntDuctline::getNodeByPoint(const CGeomPoint3d& pt) const
{
    return m_pBase->getNodeByPoint(pt);
}

void CGeomEntDuctline::receiveDuct(AcMemArray<CGeomEntDuct*>& aDuct) const
{
    m_pBase->receiveDuct(aDuct);
}

void CGeomEntDuctline::receiveNode(AcMemArray<CGeomDuctNode*>& aNode) const
{
    m_pBase->receiveNode(aNode);
}

void CGeomEntDuctline::getExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const
{
    ptMin = ptMax = m_pShell->m_ptOrigin;
    m_pBase->getExtents(ptMin, ptMax);
}

void CGeomEntDuctline::getConnectors(AcObjArray<CGeomConnDuct>& aConn) const
{
    AcMemArray<CGeomDuctNode*> aNode;
    m_pBase->receiveNode(aNode);

    // End 0 of the root is where the run begins. The flag is 1 for this connector and 0 for the
    // far ends below, so a caller can tell them apart.
    CGeomConnDuct start = m_pBase->getNodeConn(0);
    start.reverse();
    start.m_bStartEnd = 1;
    aConn.append(start);

    for (int i = 0; i < aNode.length(); ++i) {
        const CGeomDuctNode* pNode = aNode[i];
        // A node with children carries on into them, so its end is not free.
        if (pNode->sizeNodeLine() > 0) continue;
        // A node that ends where its parent ends leaves no open end of its own.
        const CGeomDuctNode* pParent = pNode->parent();
        if (pParent && pNode->m_ptNode.isEqualTo(pParent->m_ptNode, CGeomFunc3d::g_fTolerance)) continue;
        CGeomConnDuct end = pNode->getNodeConn(1);
        end.m_bStartEnd = 0;
        aConn.append(end);
    }
}

// The text has the node number first and the piece position after the dash, the reverse of their
// places in the marker: "12-3" gives (3 << 16) | 12 = 196620. Without a dash the high word is 0,
// and an empty text reads as 0.
unsigned long CGeomEntDuctline::readGsMarker() const
{
    const CString strItem = m_pSizeVars->GetVarStrValue(kCurrentItem);
    const wchar_t* szItem = strItem;
    const wchar_t* szDash = std::wcschr(szItem, L'-');
    if (szDash) return (lowWord(readDecimal(szDash + 1)) << 16) | lowWord(readDecimal(szItem));
    return lowWord(readDecimal(szItem));
}

// The counterpart of readGsMarker: 196620 becomes "12-3" and 12 becomes "12". A low word of 0
// stores an empty text even when the high word is set, since a piece position means nothing
// without its node.
void CGeomEntDuctline::writeGsMarker(unsigned long nMarker)
{
    const unsigned int nLow = static_cast<unsigned int>(nMarker & 0xFFFFu);
    const unsigned int nHigh = static_cast<unsigned int>((nMarker >> 16) & 0xFFFFu);
    CString strItem;
    if (nLow != 0 && nHigh != 0)
        strItem.Format(L"%d-%d", nLow, nHigh);
    else if (nLow != 0)
        strItem.Format(L"%d", nLow);
    m_pSizeVars->AddVariable(CGeomVariable(kCurrentItem, static_cast<const wchar_t*>(strItem)));
}

// Drops the high word, so a selected piece counts as its node. The result is never null, which is
// why the callers use it untested.
CGeomDuctNode* CGeomEntDuctline::selectedNode() const
{
    const CGeomObjId id(static_cast<__int64>(readGsMarker() & 0xFFFFu));
    const CGeomDuctNode* pNode = m_pBase->getNodeById(id);
    return pNode ? const_cast<CGeomDuctNode*>(pNode) : m_pBase;
}

double CGeomEntDuctline::GetElevation(_ELEVATIONTYPE nType) const
{
    // The section at the far end answers first. For a reference it cannot measure, the height of
    // that end is given instead, scaled from drawing units to inches.
    const CGeomConnDuct conn = selectedNode()->getNodeConn(1);
    double fElevation = 0.0;
    if (conn.getElevation(nType, fElevation)) return fElevation;
    return conn.getEnd().z / CGeomMeasure::ScaleLength();
}

void CGeomEntDuctline::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    CGeomDuctNode* pNode = selectedNode();
    const CGeomConnDuct conn = pNode->getNodeConn(1);
    double fElevation = 0.0;
    if (!conn.getElevation(nType, fElevation)) return;
    CGeomMatrix3d m;
    // Both heights are in inches, so their difference is scaled to drawing units: going from 100
    // to 112 lifts by 12 * ScaleLength().
    m.setToTranslation(CGeomVector3d(0.0, 0.0, CGeomMeasure::ScaleLength() * (fValue - fElevation)));
    // The root goes through the duct line's own transformBy, so that the entity part moves along
    // with the tree.
    if (pNode == m_pBase)
        transformBy(m);
    else
        // The plain node move: a selected tap keeps its tap point and tap fitting on the parent.
        pNode->CGeomDuctNode::transformBy(m);
}

int CGeomEntDuctline::OpenInternal(IGeomFiler* pFiler)
{
    char cVersion = 0;
    if (!pFiler || !pFiler->get(&cVersion)) return 0;
    switch (cVersion) {
        case 1:
            return m_pBase->Open(pFiler);
        case 0: {
            // The oldest record holds the root's node record alone, and no node numbers.
            if (!m_pBase->CGeomDuctNode::Open(pFiler)) return 0;
            AcMemArray<CGeomDuctNode*> aNode;
            m_pBase->receiveNode(aNode);
            // Numbers follow the order of receiveNode and begin at 1, so that no node gets 0, the
            // number an empty marker reads as.
            for (int i = 0; i < aNode.length(); ++i) aNode[i]->m_nValue = i + 1;
            return 1;
        }
        default:
            return 0;
    }
}

int CGeomEntDuctline::SaveInternal(IGeomFiler* pFiler) const
{
    return pFiler && pFiler->set(kInternalVersion) && m_pBase->Save(pFiler) ? 1 : 0;
}
