// CVrexBlockRef: what the block holds, worked out from its entities each time it is asked for (the
// frame, the outline, the free duct and pipe ends), the snaps made from it, and the block turned
// into plain lines.

#include <memory>
#include <vector>

#include "GeomAccCollar.h"
#include "GeomConnDuct.h"
#include "GeomConnPipe.h"
#include "GeomEntBlock.h"
#include "GeomEntDuct.h"
#include "GeomEntFlex.h"
#include "GeomEntGrill.h"
#include "GeomEntPipe.h"
#include "GeomEntRDev.h"
#include "GeomFunc3d.h"
#include "GeomLine.h"
#include "GeomShell.h"
#include "GeomWire.h"
#include "VrexBlockRef.h"
#include "VrexEntity.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/polyface.h"

namespace {

// How deep the contents of blocks inside blocks are followed (ExplodeToLine's rounds of explode,
// the snaps of a block reference inside another's block): deeper than any block nesting a drawing
// holds, and an end to a chain of blocks long enough to run the thread's stack out.
const int kMaxNesting = 64;

// While it lives, the thread answers snaps from inside the block, when it may: not from a block it
// is already inside of (a block that holds a reference to itself, directly or through others, as
// a damaged drawing may), nor deeper than kMaxNesting. Made on the stack, each links to the one it
// is inside of.
class CSnapBlock
{
public:
    explicit CSnapBlock(AcDbObjectId blockId);
    ~CSnapBlock();
    CSnapBlock(const CSnapBlock&) = delete;
    CSnapBlock& operator=(const CSnapBlock&) = delete;
    bool entered() const { return m_bEntered; }
    // Whether the thread answers snaps from inside the block.
    static bool Inside(AcDbObjectId blockId);

private:
    AcDbObjectId m_blockId;
    const CSnapBlock* m_pOuter;
    int m_nDepth;
    bool m_bEntered;
};

// The innermost block the thread answers snaps from inside of; null outside every block.
thread_local const CSnapBlock* t_pInnermostSnapBlock = nullptr;

CSnapBlock::CSnapBlock(AcDbObjectId blockId)
    : m_blockId(blockId),
      m_pOuter(t_pInnermostSnapBlock),
      m_nDepth(m_pOuter != nullptr ? m_pOuter->m_nDepth + 1 : 1),
      m_bEntered(m_nDepth <= kMaxNesting && !Inside(blockId))
{
    if (m_bEntered) t_pInnermostSnapBlock = this;
}

CSnapBlock::~CSnapBlock()
{
    if (m_bEntered) t_pInnermostSnapBlock = m_pOuter;
}

bool CSnapBlock::Inside(AcDbObjectId blockId)
{
    for (const CSnapBlock* p = t_pInnermostSnapBlock; p != nullptr; p = p->m_pOuter)
        if (p->m_blockId == blockId) return true;
    return false;
}

// Set while the thread works out what a block reference's block holds. The copies that work makes
// of the product's references inside the block (filed to be copied, then moved into place) would
// each work out theirs, which it never reads, copying again all that lies below them: the work grew
// about fourfold with every level of nesting, so that a chain of a dozen took most of a minute.
thread_local bool t_bWorkingOut = false;

class CWorkingOut
{
public:
    CWorkingOut() : m_bOuter(t_bWorkingOut) { t_bWorkingOut = true; }
    ~CWorkingOut() { t_bWorkingOut = m_bOuter; }
    CWorkingOut(const CWorkingOut&) = delete;
    CWorkingOut& operator=(const CWorkingOut&) = delete;

private:
    bool m_bOuter;
};

// The blocks a piece of ExplodeToLine's work came out of, innermost first; shared by the pieces of
// one explode.
struct CBlockPath
{
    AcDbObjectId blockId;
    std::shared_ptr<const CBlockPath> pOuter;
};

bool OnPath(const CBlockPath* pPath, AcDbObjectId blockId)
{
    for (; pPath != nullptr; pPath = pPath->pOuter.get())
        if (pPath->blockId == blockId) return true;
    return false;
}

// The entities the host's explode of the block gives, deleted with this list.
class CExploded
{
public:
    explicit CExploded(const AcDbEntity& entity) : m_bOk(entity.explode(m_aItems) == Acad::eOk) {}
    ~CExploded()
    {
        for (int i = 0; i < m_aItems.length(); ++i) delete static_cast<AcRxObject*>(m_aItems[i]);
    }
    CExploded(const CExploded&) = delete;
    CExploded& operator=(const CExploded&) = delete;

    bool ok() const { return m_bOk; }
    int size() const { return m_aItems.length(); }
    // Null for an item that is no entity.
    AcDbEntity* at(int i) const { return AcDbEntity::cast(static_cast<AcRxObject*>(m_aItems[i])); }
    // The entity at i, given up to the caller (null for no entity, which stays to be deleted).
    AcDbEntity* release(int i)
    {
        AcDbEntity* pEntity = at(i);
        if (pEntity != nullptr) m_aItems[i] = nullptr;
        return pEntity;
    }

private:
    AcDbVoidPtrArray m_aItems;
    bool m_bOk;
};

// Takes out the ends that meet each other: from the last to the second, each end is paired with
// the nearest one before it at the same point; both go, and the search goes on before them.
template <class Conn>
void RemoveMeetingEnds(AcObjArray<Conn>& aConn)
{
    const double& tol = CGeomFunc3d::g_fTolerance;
    int i = aConn.length() - 1;
    while (i >= 1) {
        const CGeomPoint3d ptEnd = aConn[i].getEnd();
        int nMatch = -1;
        for (int j = i - 1; j >= 0 && nMatch < 0; --j) {
            if (ptEnd.isEqualTo(aConn[j].getEnd(), tol)) nMatch = j;
        }
        if (nMatch < 0) {
            --i;
            continue;
        }
        aConn.removeAt(i);
        aConn.removeAt(nMatch);
        i -= 2;
    }
}

// The hold end: the last end after the first that carries the flag comes first, then the first
// alone carries it.
void MarkHoldEnd(AcObjArray<CGeomConnDuct>& aConn)
{
    for (int i = 1; i < aConn.length(); ++i) {
        if (aConn[i].m_bStartEnd == 0) continue;
        const CGeomConnDuct first(aConn[0]);
        aConn[0] = aConn[i];
        aConn[i] = first;
    }
    for (int i = 0; i < aConn.length(); ++i) aConn[i].m_bStartEnd = i == 0 ? 1 : 0;
}

// The ends one product object offers the duct system, by its type.
void CollectEnds(const CVrexEntity& entity, CGeomEntBlock& block)
{
    const CGeomEntity* pGeometry = entity.getGeometry();
    if (pGeometry == nullptr) return;
    switch (entity.GetType()) {
        case kObjectDuct:
            if (const CGeomEntDuct* pDuct = CGeomEntDuct::cast(pGeometry)) {
                for (int i = 0; i < pDuct->ConnectorSize(); ++i)
                    block.m_aConnDuct.append(*pDuct->Connector(i));
                for (int i = 0; i < pDuct->m_aCollar.length(); ++i)
                    block.m_aConnDuct.append(CGeomConnDuct(pDuct->m_aCollar[i].GetExitNeck()));
            }
            break;
        case kObjectAirDevice:
            if (const CGeomEntRDev* pDevice = CGeomEntRDev::cast(pGeometry))
                block.m_aConnDuct.append(CGeomConnDuct(pDevice->m_neck));
            break;
        case kObjectGrill:
            if (const CGeomEntGrill* pGrill = CGeomEntGrill::cast(pGeometry))
                block.m_aConnDuct.append(CGeomConnDuct(pGrill->m_neck));
            break;
        case kObjectFlexDuct:
            if (const CGeomEntFlex* pFlex = CGeomEntFlex::cast(pGeometry)) {
                block.m_aConnDuct.append(CGeomConnDuct(pFlex->GetStartNeck()));
                block.m_aConnDuct.append(CGeomConnDuct(pFlex->GetFinishNeck()));
            }
            break;
        case kObjectPipe:
            if (const CGeomEntPipe* pPipe = CGeomEntPipe::cast(pGeometry)) {
                for (int i = 0; i < pPipe->ConnectorSize(); ++i)
                    block.m_aConnPipe.append(*pPipe->Connector(i));
            }
            break;
        default:
            break;
    }
}

// The corners of a face of the mesh: a number counted from 1 names a vertex (its sign tells the
// edge's visibility); one that names no vertex gives no corner.
bool Corner(const std::vector<AcGePoint3d>& aVertices, Adesk::Int16 nIndex, AcGePoint3d& pt)
{
    const int n = nIndex < 0 ? -int(nIndex) : int(nIndex);
    if (n < 1 || n > int(aVertices.size())) return false;
    pt = aVertices[size_t(n - 1)];
    return true;
}

// The visible edges of a polyface mesh as new lines. A face of three corners (the fourth number 0)
// has the edges 0-1, 1-2 and 2-0; one of four the edges 0-1, 1-2, 2-3 and 3-0; a negative number
// hides the edge that starts at its corner.
void MeshToLines(AcDbPolyFaceMesh& mesh, AcDbVoidPtrArray& aLines)
{
    std::vector<AcGePoint3d> aVertices;
    std::vector<const AcDbFaceRecord*> aFaces;
    AcDbObjectIterator* pIt = mesh.vertexIterator();
    if (pIt == nullptr) return;
    for (pIt->start(); !pIt->done(); pIt->step()) {
        AcDbEntity* pItem = pIt->entity();
        if (const AcDbPolyFaceMeshVertex* pVertex = AcDbPolyFaceMeshVertex::cast(pItem))
            aVertices.push_back(pVertex->position());
        else if (const AcDbFaceRecord* pFace = AcDbFaceRecord::cast(pItem))
            aFaces.push_back(pFace);
    }
    for (const AcDbFaceRecord* pFace : aFaces) {
        Adesk::Int16 aIndex[4] = {0, 0, 0, 0};
        for (Adesk::UInt16 k = 0; k < 4; ++k) pFace->getVertexAt(k, aIndex[k]);
        if (aIndex[0] == 0 || aIndex[1] == 0 || aIndex[2] == 0) continue;
        const int nCorners = aIndex[3] == 0 ? 3 : 4;
        for (int k = 0; k < nCorners; ++k) {
            AcGePoint3d ptFrom, ptTo;
            if (aIndex[k] < 0 || !Corner(aVertices, aIndex[k], ptFrom) ||
                !Corner(aVertices, aIndex[(k + 1) % nCorners], ptTo))
                continue;
            aLines.append(new AcDbLine(ptFrom, ptTo));
        }
    }
    delete pIt;
}

}  // namespace

// ------------------------------------------------------------------ contents

void CVrexBlockRef::initGeometry() const
{
    CGeomEntBlock* pBlock = m_pGeometry;
    if (pBlock == nullptr || t_bWorkingOut) return;
    GuardedVoid([&]() {
        const CWorkingOut working;
        pBlock->setWire(nullptr);
        pBlock->m_pShell->clear();
        pBlock->m_aConnDuct.setLogicalLength(0);
        pBlock->m_aConnPipe.setLogicalLength(0);

        CGeomShell& frame = *pBlock->m_pShell;
        AcGeVector3d vX = normal().perpVector();
        vX.rotateBy(rotation(), normal());
        frame.m_ptOrigin = CVrexGeomMap::point(position());
        frame.m_vXDir = CVrexGeomMap::vector(vX);
        frame.m_vZDir = CVrexGeomMap::vector(normal());

        AcDbExtents extents;
        if (geomExtentsBestFit(extents) == Acad::eOk) {
            const AcGePoint3d pt0 = extents.minPoint(), pt1 = extents.maxPoint();
            const CGeomPoint3d a(pt0.x, pt0.y, pt0.z), b(pt1.x, pt0.y, pt0.z), c(pt1.x, pt1.y, pt0.z),
                d(pt0.x, pt1.y, pt0.z);
            CGeomWire outline;
            outline.appendLine(new CGeomLine(a, b));
            outline.appendLine(new CGeomLine(b, c));
            outline.appendLine(new CGeomLine(c, d));
            outline.appendLine(new CGeomLine(d, a));
            pBlock->setWire(&outline);
        }

        const CExploded contents(*this);
        for (int i = 0; i < contents.size(); ++i) {
            if (const CVrexEntity* pEntity = CVrexEntity::cast(contents.at(i)))
                CollectEnds(*pEntity, *pBlock);
        }
        RemoveMeetingEnds(pBlock->m_aConnDuct);
        MarkHoldEnd(pBlock->m_aConnDuct);
        RemoveMeetingEnds(pBlock->m_aConnPipe);
    });
}

// ------------------------------------------------------------------ snaps

void CVrexBlockRef::endSnaps(AcGePoint3dArray& snapPoints) const
{
    const CGeomEntBlock* pBlock = getGeometry();
    AcGePoint3dArray aPoints;
    if (pBlock != nullptr) {
        for (int i = 0; i < pBlock->m_aConnDuct.length(); ++i)
            aPoints.append(CVrexGeomMap::point(pBlock->m_aConnDuct[i].getEnd()));
        for (int i = 0; i < pBlock->m_aConnPipe.length(); ++i)
            aPoints.append(CVrexGeomMap::point(pBlock->m_aConnPipe[i].getEnd()));
    }
    CZoltEntityArx::AddJigSnapPoints(AcDb::kOsModeEnd, objectId(), aPoints);
    snapPoints.append(aPoints);
}

Acad::ErrorStatus CVrexBlockRef::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform,
                                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        if (osnapMode == AcDb::kOsModeEnd) {
            endSnaps(snapPoints);
            return Acad::eOk;
        }
        // The contents' own block references answer from inside this block.
        const CSnapBlock inside(blockTableRecord());
        if (!inside.entered()) return Acad::eOk;
        const CExploded contents(*this);
        if (!contents.ok())
            return AcDbEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                 snapPoints, geomIds);
        for (int i = 0; i < contents.size(); ++i) {
            const AcDbEntity* pItem = contents.at(i);
            if (pItem == nullptr) continue;
            // A reference to a block the snaps come from already (the host's own too, which would
            // give the block again) answers none.
            const AcDbBlockReference* pInner = AcDbBlockReference::cast(pItem);
            if (pInner != nullptr && CSnapBlock::Inside(pInner->blockTableRecord())) continue;
            if (const CVrexEntity* pEntity = CVrexEntity::cast(pItem))
                pEntity->GetOsnapPointByObject(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                               snapPoints, geomIds, objectId());
            else
                pItem->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                      geomIds);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexBlockRef::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker,
                                                   const AcGePoint3d&, const AcGePoint3d&,
                                                   const AcGeMatrix3d&, AcGePoint3dArray& snapPoints,
                                                   AcDbIntArray&, const AcGeMatrix3d&) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        if (osnapMode == AcDb::kOsModeEnd) endSnaps(snapPoints);
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ lines

// Blocks that insert blocks several times, nested, multiply what each round gives (two references a
// level, 64 levels deep, give 2^64), and each explode is a walk of the host's of its own: the rounds
// end once the explodes have given more than nMaxSegments, counted as the host counts its walks (a
// mesh, turned into lines here without an explode, its faces' edges). (The snaps explode inside the
// host's one walk of a snap, whose budget ends them.)
void CVrexBlockRef::ExplodeToLine(AcDbVoidPtrArray& aLines, size_t nMaxSegments) const
{
    GuardedVoid([&]() {
        assertReadEnabled();
        struct CWork
        {
            std::unique_ptr<AcDbEntity> pItem;
            std::shared_ptr<const CBlockPath> pPath;
        };
        std::vector<CWork> aWork;
        aWork.push_back({std::unique_ptr<AcDbEntity>(AcDbEntity::cast(clone())), nullptr});
        size_t nTaken = 0;  // the segments of what the explodes gave
        for (int nRound = 0; !aWork.empty(); ++nRound) {
            std::vector<CWork> aNext;
            while (!aWork.empty()) {
                CWork work = std::move(aWork.back());
                aWork.pop_back();
                AcDbEntity* pItem = work.pItem.get();
                if (pItem == nullptr) continue;
                if (AcDbLine::cast(pItem) != nullptr) {
                    aLines.append(work.pItem.release());
                } else if (AcDbPolyFaceMesh* pMesh = AcDbPolyFaceMesh::cast(pItem)) {
                    MeshToLines(*pMesh, aLines);
                } else if (nRound < kMaxNesting && nTaken <= nMaxSegments) {
                    // A block met inside itself is turned into lines once, without the reference.
                    if (const AcDbBlockReference* pRef = AcDbBlockReference::cast(pItem)) {
                        if (OnPath(work.pPath.get(), pRef->blockTableRecord())) continue;
                        work.pPath = std::make_shared<const CBlockPath>(
                            CBlockPath{pRef->blockTableRecord(), std::move(work.pPath)});
                    }
                    CExploded parts(*pItem);
                    for (int i = 0; i < parts.size(); ++i) nTaken += size_t(zhost::segmentsOf(parts.at(i)));
                    for (int i = 0; i < parts.size(); ++i)
                        aNext.push_back({std::unique_ptr<AcDbEntity>(parts.release(i)), work.pPath});
                }
            }
            aWork.swap(aNext);
        }
    });
}
