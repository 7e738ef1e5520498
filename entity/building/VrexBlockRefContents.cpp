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

// How many times ExplodeToLine explodes what the last round gave: deeper than any block nesting a
// drawing holds, and an end to a block that holds itself.
const int kMaxExplodeRounds = 64;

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
    if (pBlock == nullptr) return;
    GuardedVoid([&]() {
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
        const CExploded contents(*this);
        if (!contents.ok())
            return AcDbEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                 snapPoints, geomIds);
        for (int i = 0; i < contents.size(); ++i) {
            const AcDbEntity* pItem = contents.at(i);
            if (pItem == nullptr) continue;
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

void CVrexBlockRef::ExplodeToLine(AcDbVoidPtrArray& aLines) const
{
    GuardedVoid([&]() {
        assertReadEnabled();
        std::vector<std::unique_ptr<AcDbEntity>> aWork;
        aWork.emplace_back(AcDbEntity::cast(clone()));
        for (int nRound = 0; !aWork.empty(); ++nRound) {
            std::vector<std::unique_ptr<AcDbEntity>> aNext;
            while (!aWork.empty()) {
                std::unique_ptr<AcDbEntity> pItem = std::move(aWork.back());
                aWork.pop_back();
                if (pItem == nullptr) continue;
                if (AcDbLine::cast(pItem.get()) != nullptr) {
                    aLines.append(pItem.release());
                } else if (AcDbPolyFaceMesh* pMesh = AcDbPolyFaceMesh::cast(pItem.get())) {
                    MeshToLines(*pMesh, aLines);
                } else if (nRound < kMaxExplodeRounds) {
                    CExploded parts(*pItem);
                    for (int i = 0; i < parts.size(); ++i) aNext.emplace_back(parts.release(i));
                }
            }
            aWork.swap(aNext);
        }
    });
}
