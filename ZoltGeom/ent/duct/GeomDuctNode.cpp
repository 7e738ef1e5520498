/*
 * Builds and walks the tree behind a duct line. A node ends its segment at m_ptNode and owns its
 * ducts, variables, scopes and links as well as the line nodes and taps branching from it, while
 * the parent pointer is a back link it does not own. A segment normally starts at its parent's
 * m_ptNode, so moving a node also moves where its children start. Subtree operations recurse
 * through eachSub: searches stop at the first hit, while transforms, collections and extents go
 * through the whole subtree. Copies are deep, and assignment is a full copy followed by a swap.
 */
#include "GeomDuctNode.h"

#include <algorithm>
#include <utility>

#include "GeomDuctBase.h"
#include "GeomConst.h"
#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "GeomLineSeg3d.h"
#include "GeomVarEnumList.h"
#include "GeomVarScope.h"

namespace {

// A child or tap keeps its own class through a copy.
CGeomDuctNode* copyNode(const CGeomDuctNode& node)
{
    // The casts rely on getNodeType matching the real class. Copying a tap or base as a plain node
    // would slice off its own part and its overrides.
    switch (node.getNodeType()) {
        case kDuctNodeTap:
            return new CGeomDuctTap(static_cast<const CGeomDuctTap&>(node));
        case kDuctNodeBase:
            return new CGeomDuctBase(static_cast<const CGeomDuctBase&>(node));
        default:
            return new CGeomDuctNode(node);
    }
}

void growBy(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax, const CGeomPoint3d& pt)
{
    ptMin.setToMin(pt);
    ptMax.setToMax(pt);
}

// The mesh's box; a mesh without vertices gives its frame origin.
void growByShell(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax, const CGeomEntDuct& duct)
{
    CGeomPoint3d lo, hi;
    duct.m_pShell->MinMaxBox(lo, hi);
    growBy(ptMin, ptMax, lo);
    growBy(ptMin, ptMax, hi);
}

}  // namespace

// Visits the direct children, line nodes before taps, until f answers false, and returns false in
// that case. It does not descend by itself: a callback that wants the whole subtree calls its own
// method on the child.
template <class F>
bool CGeomDuctNode::eachSub(F&& f) const
{
    for (int i = 0; i < m_aNodeLine.length(); ++i) {
        if (!f(m_aNodeLine[i])) return false;
    }
    for (int i = 0; i < m_aNodeTap.length(); ++i) {
        if (!f(static_cast<CGeomDuctNode*>(m_aNodeTap[i]))) return false;
    }
    return true;
}

CGeomDuctNode::CGeomDuctNode(const CGeomDuctNode* pParent)
    : m_nKind(0),
      m_pVars(new CGeomVarScope),
      m_pNodeDuct(nullptr),
      m_pLink1(nullptr),
      m_pLink2(nullptr),
      m_pParent(pParent)
{}

// Delegating, so that the destructor frees what was copied when a copy fails half-way.
CGeomDuctNode::CGeomDuctNode(const CGeomDuctNode& other) : CGeomDuctNode(other.m_pParent)
{
    copyFrom(other);
}

CGeomDuctNode& CGeomDuctNode::operator=(const CGeomDuctNode& other)
{
    // The source may be this node or part of its subtree, which the old contents own: copy it
    // whole first, then let the copy take the old contents away.
    CGeomDuctNode copy(other);
    // The parent is not swapped, so this node keeps its place in its tree. The old contents are
    // freed when the local copy goes out of scope.
    swapContents(copy);
    return *this;
}

CGeomDuctNode::~CGeomDuctNode()
{
    // clearContents leaves the variable scope alive, so it is freed separately here.
    clearContents();
    delete m_pVars;
}

// Expects a freshly constructed node: the links and the node duct are overwritten without being
// freed, and the lists are appended to. The parent is left as the constructor set it.
void CGeomDuctNode::copyFrom(const CGeomDuctNode& other)
{
    m_bHost = other.m_bHost;
    m_nValue = other.m_nValue;
    m_nKind = other.m_nKind;
    m_ptNode = other.m_ptNode;
    *m_pVars = *other.m_pVars;
    m_pLink1 = copyLink(other.m_pLink1);
    m_pLink2 = copyLink(other.m_pLink2);
    if (other.m_pNodeDuct) m_pNodeDuct = new CGeomEntDuct(*other.m_pNodeDuct);
    // An empty slot stays empty: the positions of the ducts name them (markers, "DUCT%d").
    for (int i = 0; i < other.m_aDuct.length(); ++i)
        m_aDuct.append(other.m_aDuct[i] ? new CGeomEntDuct(*other.m_aDuct[i]) : nullptr);
    for (int i = 0; i < other.m_aScopeList1.length(); ++i)
        m_aScopeList1.append(new CGeomVarScope(*other.m_aScopeList1[i]));
    for (int i = 0; i < other.m_aScopeList2.length(); ++i)
        m_aScopeList2.append(new CGeomVarScope(*other.m_aScopeList2[i]));
    // addNodeLine and addNodeTap point the copied children at this node; their copy constructor
    // had given them the source's parent.
    for (int i = 0; i < other.m_aNodeLine.length(); ++i) addNodeLine(copyNode(*other.m_aNodeLine[i]));
    for (int i = 0; i < other.m_aNodeTap.length(); ++i) addNodeTap(new CGeomDuctTap(*other.m_aNodeTap[i]));
}

// Frees the contents but leaves the variables, m_ptNode and the parent link. Pointers are nulled
// after deletion, so the destructor can run this again without a double delete.
void CGeomDuctNode::clearContents()
{
    m_nKind = 0;
    delete m_pLink1;
    m_pLink1 = nullptr;
    delete m_pLink2;
    m_pLink2 = nullptr;
    delete m_pNodeDuct;
    m_pNodeDuct = nullptr;
    m_aDuct.deleteAll();
    m_aScopeList1.deleteAll();
    m_aScopeList2.deleteAll();
    clearNodeLine();
    clearNodeTap();
}

void CGeomDuctNode::swapContents(CGeomDuctNode& other)
{
    std::swap(m_bHost, other.m_bHost);
    std::swap(m_nValue, other.m_nValue);
    std::swap(m_nKind, other.m_nKind);
    std::swap(m_ptNode, other.m_ptNode);
    std::swap(m_pVars, other.m_pVars);
    std::swap(m_aDuct, other.m_aDuct);
    std::swap(m_pNodeDuct, other.m_pNodeDuct);
    std::swap(m_aScopeList1, other.m_aScopeList1);
    std::swap(m_aScopeList2, other.m_aScopeList2);
    std::swap(m_pLink1, other.m_pLink1);
    std::swap(m_pLink2, other.m_pLink2);
    std::swap(m_aNodeLine, other.m_aNodeLine);
    std::swap(m_aNodeTap, other.m_aNodeTap);
    // The children changed owner with the lists, so their back links must follow. Otherwise they
    // would point at the temporary copy, which is about to be destroyed.
    for (CGeomDuctNode* pNode : {this, &other}) {
        pNode->eachSub([pNode](CGeomDuctNode* p) {
            p->m_pParent = pNode;
            return true;
        });
    }
}

tagDUCTNODELINK* CGeomDuctNode::copyLink(const tagDUCTNODELINK* pLink)
{
    return pLink ? new tagDUCTNODELINK(*pLink) : nullptr;
}

// The start point is not touched here, since it belongs to the parent. Transforming a subtree
// alone therefore moves its first segment's end but not its start.
void CGeomDuctNode::transformBy(const CGeomMatrix3d& m)
{
    m_ptNode.transformBy(m);
    if (m_pNodeDuct) m_pNodeDuct->transformBy(m);
    for (int i = 0; i < m_aDuct.length(); ++i) {
        if (m_aDuct[i]) m_aDuct[i]->transformBy(m);
    }
    eachSub([&m](CGeomDuctNode* p) {
        p->transformBy(m);
        return true;
    });
}

int CGeomDuctNode::getAllDuct(AcMemArray<CGeomEntDuct*>& aDuct) const
{
    // Appends without clearing, and empty slots go in as null, so callers must test the entries.
    // The result is the list's total length: with 3 entries already there, two slots and a node
    // duct give 6.
    for (int i = 0; i < m_aDuct.length(); ++i) aDuct.append(m_aDuct[i]);
    if (m_pNodeDuct) aDuct.append(m_pNodeDuct);
    return aDuct.length();
}

CString CGeomDuctNode::getDuctName(const CGeomEntDuct* pDuct)
{
    CString strName;
    if (!pDuct) return strName;
    if (pDuct == m_pNodeDuct) return CString(L"NODE");
    for (int i = 0; i < m_aDuct.length(); ++i) {
        if (m_aDuct[i] == pDuct) {
            // The number is the slot's position plus one, empty slots included: the duct at index
            // 2 is DUCT3 even when index 1 is empty.
            strName.Format(L"DUCT%d", i + 1);
            break;
        }
    }
    return strName;
}

CGeomPoint3d CGeomDuctNode::getStartPoint() const
{
    return m_pParent ? m_pParent->m_ptNode : CGeomPoint3d::kOrigin;
}

_DUCTNODETYPE CGeomDuctNode::getNodeType() const
{
    return kDuctNodeLine;
}

// Takes ownership: clearNodeLine deletes the node later. A null is answered with null and adds
// nothing.
CGeomDuctNode* CGeomDuctNode::addNodeLine(CGeomDuctNode* pNode)
{
    if (!pNode) return nullptr;
    pNode->m_pParent = this;
    m_aNodeLine.append(pNode);
    return pNode;
}

CGeomDuctTap* CGeomDuctNode::addNodeTap(CGeomDuctTap* pTap)
{
    if (!pTap) return nullptr;
    pTap->m_pParent = this;
    m_aNodeTap.append(pTap);
    return pTap;
}

void CGeomDuctNode::clearNodeLine()
{
    m_aNodeLine.deleteAll();
}

void CGeomDuctNode::clearNodeTap()
{
    m_aNodeTap.deleteAll();
}

CGeomDuctNode* CGeomDuctNode::nodeLine(int i) const
{
    return i >= 0 && i < m_aNodeLine.length() ? m_aNodeLine[i] : nullptr;
}

CGeomDuctTap* CGeomDuctNode::nodeTap(int i) const
{
    return i >= 0 && i < m_aNodeTap.length() ? m_aNodeTap[i] : nullptr;
}

// Climbs to the root. The answer is null when the chain ends without a base node, and also when
// the base has no owner.
const CGeomEntDuctline* CGeomDuctNode::getDuctline() const
{
    for (const CGeomDuctNode* p = this; p; p = p->m_pParent) {
        if (p->getNodeType() == kDuctNodeBase) return static_cast<const CGeomDuctBase*>(p)->m_pDuctline;
    }
    return nullptr;
}

double CGeomDuctNode::getSizeX() const
{
    return m_pVars->GetVarDblValue(L"DimensionX");
}

double CGeomDuctNode::getSizeY() const
{
    return m_pVars->GetVarDblValue(L"DimensionY");
}

_GEOMNODETYPE CGeomDuctNode::getShape() const
{
    const CString strShape = m_pVars->GetVarStrValue(L"ShapeBody");
    return CGeomVarEnumList::GetShape(static_cast<const wchar_t*>(strShape));
}

CGeomConnDuct CGeomDuctNode::getNodeConn(int bEnd) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomConnDuct conn(0);
    conn.m_fDimensionX = getSizeX();
    conn.m_fDimensionY = getSizeY();
    conn.m_nShape = getShape();
    const CGeomPoint3d ptStart = getStartPoint();
    conn.m_ptOrigin = bEnd ? m_ptNode : ptStart;
    // Z runs from start to end at both ends of the segment, not outward at each. A segment of no
    // length takes the world X axis, because a zero vector cannot be normalized.
    CGeomVector3d vZ = m_ptNode - ptStart;
    if (vZ.isZeroLength(tol))
        vZ = CGeomVector3d::kXAxis;
    else
        vZ.normalize(tol);
    // X is kept level by crossing with the world Z: a run along (1,0,0) gets X = (0,-1,0). A
    // vertical run makes that product zero, so a perpendicular of Z is used to find X instead.
    CGeomVector3d vX = vZ.crossProduct(CGeomVector3d::kZAxis);
    if (vX.isZeroLength(tol)) vX = vZ.crossProduct(vZ.perpVector());
    vX.normalize(tol);
    conn.m_vZDir = vZ;
    conn.m_vXDir = vX;
    return conn;
}

const CGeomDuctNode* CGeomDuctNode::getNodeById(const CGeomObjId& id) const
{
    // This node is tested before its children, so with duplicate ids the first one in that order
    // wins.
    if (m_nValue == id.m_nValue) return this;
    const CGeomDuctNode* pFound = nullptr;
    eachSub([&](CGeomDuctNode* p) {
        pFound = p->getNodeById(id);
        // Stopping at a hit is essential: the next child's null would overwrite the result.
        return pFound == nullptr;
    });
    return pFound;
}

const CGeomDuctNode* CGeomDuctNode::getNodeByPoint(const CGeomPoint3d& pt) const
{
    // A branching point lies on both the parent's segment and its children's. The parent is tested
    // first, so it gets the point.
    if (CGeomLineSeg3d(getStartPoint(), m_ptNode).isOn(pt, CGeomFunc3d::g_fTolerance)) return this;
    const CGeomDuctNode* pFound = nullptr;
    eachSub([&](CGeomDuctNode* p) {
        pFound = p->getNodeByPoint(pt);
        return pFound == nullptr;
    });
    return pFound;
}

CGeomDuctNode* CGeomDuctNode::findNodeByDuctId(const CGeomObjId& id)
{
    if (getNodeDuct(id)) return this;
    CGeomDuctNode* pFound = nullptr;
    eachSub([&](CGeomDuctNode* p) {
        pFound = p->findNodeByDuctId(id);
        return pFound == nullptr;
    });
    return pFound;
}

CGeomEntDuct* CGeomDuctNode::findDuctByDuctId(const CGeomObjId& id)
{
    // The search finds the owning node, then that node is asked again for the duct itself.
    CGeomDuctNode* pNode = findNodeByDuctId(id);
    return pNode ? pNode->getNodeDuct(id) : nullptr;
}

CGeomEntDuct* CGeomDuctNode::getNodeDuct(const CGeomObjId& id)
{
    AcMemArray<CGeomEntDuct*> aDuct;
    getAllDuct(aDuct);
    for (int i = 0; i < aDuct.length(); ++i) {
        if (aDuct[i] && *aDuct[i]->m_pId == id) return aDuct[i];
    }
    return nullptr;
}

// Measures from pt to the straight line between connectors 0 and 1 of the ducts in the slots; the
// node duct is not considered. Null when no duct qualifies.
CGeomEntDuct* CGeomDuctNode::getBaseForTap(const CGeomPoint3d& pt) const
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    CGeomEntDuct* pBest = nullptr;
    double fBest = GeomConst::kBoxStart;
    for (int i = 0; i < m_aDuct.length(); ++i) {
        CGeomEntDuct* pDuct = m_aDuct[i];
        if (!pDuct) continue;
        // Connector never answers null: wrapping round, a duct without list connectors would
        // measure from its hold connector to itself.
        if (pDuct->ConnectorSize() < 2) continue;
        const CGeomLineSeg3d seg(pDuct->Connector(0)->m_ptOrigin, pDuct->Connector(1)->m_ptOrigin);
        const double f = pt.distanceTo(seg.closestPointTo(pt, tol));
        // On a tie the later slot wins, as at a joint shared by two consecutive ducts.
        if (f <= fBest) {
            fBest = f;
            pBest = pDuct;
        }
    }
    return pBest;
}

// Collects this node's ducts before its children's. Empty slots arrive as nulls here too.
void CGeomDuctNode::receiveDuct(AcMemArray<CGeomEntDuct*>& aDuct) const
{
    getAllDuct(aDuct);
    eachSub([&aDuct](CGeomDuctNode* p) {
        p->receiveDuct(aDuct);
        return true;
    });
}

// Parents come before their children in the list.
void CGeomDuctNode::receiveNode(AcMemArray<CGeomDuctNode*>& aNode)
{
    aNode.append(this);
    eachSub([&aNode](CGeomDuctNode* p) {
        p->receiveNode(aNode);
        return true;
    });
}

// Only widens the box it is given, so the caller must seed both corners before the first call. The
// node adds its end point and not its start, which for an ordinary child is the parent's end.
void CGeomDuctNode::getExtents(CGeomPoint3d& ptMin, CGeomPoint3d& ptMax) const
{
    growBy(ptMin, ptMax, m_ptNode);
    if (m_pNodeDuct) growByShell(ptMin, ptMax, *m_pNodeDuct);
    for (int i = 0; i < m_aDuct.length(); ++i) {
        if (m_aDuct[i]) growByShell(ptMin, ptMax, *m_aDuct[i]);
    }
    eachSub([&](CGeomDuctNode* p) {
        p->getExtents(ptMin, ptMax);
        return true;
    });
}
