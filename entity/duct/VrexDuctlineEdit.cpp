// CVrexDuctline: object snaps, grips and grip moves, explosion into fittings, intersections,
// highlighting and the sub-entity questions.

#include <climits>
#include <memory>

#include "GeomDuctTap.h"
#include "GeomEntDuct.h"
#include "GeomEntDuctline.h"
#include "GeomFunc3d.h"
#include "GeomShell.h"
#include "GeomVarScope.h"
#include "VrexDuctline.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/services.h"

namespace {

// The identification variables a fitting exploded from the run takes over, when the run has them.
const wchar_t* const kExplodeIdentification[] = {
    L"Floor",      L"Zone",        L"Location", L"SysNumber", L"Specification",
    L"TimeCreate", L"TimeTakeoff", L"TimeCut",  L"TimeShip",  L"TimeInstall"};

// A node's number: the low word of its identifier, which the markers carry.
int NodeNumber(const CGeomDuctNode& node)
{
    // Keeps the low 16 bits, so identifier 0x12345 gives 0x2345, and two nodes whose identifiers
    // differ by a multiple of 65536 share a number. commonDrawNode masks the same way when it sets
    // the markers; the two must stay alike or a marker no longer leads back to its node.
    return int(node.get() & 0xFFFF);
}

// A grip index from a node identifier, which may be wider than an index.
int GripIndex(__int64 nId)
{
    // Clamped, not cut: a plain cast of 0x100000005 would typically give 5 and pass for the grip
    // of another node, while here it becomes INT_MAX.
    if (nId > INT_MAX) return INT_MAX;
    if (nId < INT_MIN) return INT_MIN;
    return int(nId);
}

CGeomPoint3d Middle(const CGeomPoint3d& a, const CGeomPoint3d& b)
{
    return a + (b - a) * 0.5;
}

// The point of the segment from a to b nearest to the pick point as the viewer sees it (along
// vView): the segment and the pick point are flattened across the view first. A segment of no
// length, or seen end-on, gives its start.
CGeomPoint3d NearSeen(const CGeomPoint3d& a, const CGeomPoint3d& b, const CGeomPoint3d& ptPick,
                      const CGeomVector3d& vView)
{
    const double fTol = CGeomFunc3d::g_fTolerance;
    CGeomVector3d vAlong = b - a;
    CGeomVector3d vPick = ptPick - a;
    if (!vView.isZeroLength(fTol)) {
        const CGeomVector3d vUnit = vView.normal(fTol);
        // Takes out the part along the view. With the view along z, a segment vector (10, 0, 5)
        // becomes (10, 0, 0), and the pick vector is treated alike, so depth has no say in what is
        // nearest.
        vAlong -= vUnit * vAlong.dotProduct(vUnit);
        vPick -= vUnit * vPick.dotProduct(vUnit);
    }
    // Also keeps the division below from a zero length.
    if (vAlong.isZeroLength(fTol)) return a;
    double fT = vPick.dotProduct(vAlong) / vAlong.lengthSqrd();
    if (!(fT > 0.0)) fT = 0.0;  // also for a quotient that is not a number
    if (fT > 1.0) fT = 1.0;
    // The fraction was found on the flattened vectors but is applied to the real segment. With a
    // at the origin, b at (10, 0, 5), the pick at (4, 3, 9) and the view along z, fT is 40 / 100 =
    // 0.4 and the result is (4, 0, 2), a point truly on the segment.
    return a + (b - a) * fT;
}

}  // namespace

// ------------------------------------------------------------------ object snaps

Acad::ErrorStatus CVrexDuctline::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d&,
                                                   const AcGeMatrix3d& viewXform,
                                                   AcGePoint3dArray& snapPoints, AcDbIntArray&) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Without a marker there is no picked item to snap to. This and the mode test below answer
        // eOk with no points, so the host does not see a failure.
        if (gsSelectionMark == 0) return Acad::eOk;
        if (osnapMode != AcDb::kOsModeEnd && osnapMode != AcDb::kOsModeMid &&
            osnapMode != AcDb::kOsModeNode && osnapMode != AcDb::kOsModeNear)
            return Acad::eOk;
        const CGeomEntDuctline* pLine = getGeom();
        if (pLine == nullptr) return Acad::eOk;
        // The high word of a marker is the duct's place in its node, counted from 1, and is
        // dropped here: 0x00020005, the second duct of node 5, and 5, its centre line, both lead
        // to node 5.
        CGeomObjId idNode(static_cast<__int64>(gsSelectionMark & 0xFFFF));
        idNode.m_bHost = false;
        const CGeomDuctNode* pNode = pLine->m_pBase->getNodeById(idNode);
        // Only the placing of another duct line collects the points along a run.
        const bool bJigLine = CZoltEntityArx::GetJigSnapType() == kObjectDuctLine;

        AcGePoint3dArray aPoints;
        bool bCache = bJigLine;
        // End works on the connectors of the whole run and does not use the picked node, so it is
        // tested before the null check; the other modes need the node.
        if (osnapMode == AcDb::kOsModeEnd) {
            AcObjArray<CGeomConnDuct> aEnds;
            pLine->getConnectors(aEnds);
            for (int i = 0; i < aEnds.length(); ++i) aPoints.append(CVrexGeomMap::point(aEnds[i].getEnd()));
            bCache = true;
        } else if (pNode == nullptr) {
            return Acad::eOk;
        } else {
            const CGeomPoint3d ptStart = pNode->getStartPoint();
            const CGeomPoint3d& ptEnd = pNode->m_ptNode;
            if (osnapMode == AcDb::kOsModeMid) {
                aPoints.append(CVrexGeomMap::point(Middle(ptStart, ptEnd)));
            } else if (osnapMode == AcDb::kOsModeNode) {
                aPoints.append(CVrexGeomMap::point(ptStart));
                // Only a node with continuing segments offers its far point. Taps do not count
                // here, so a last segment that carries only taps gives just its start.
                if (pNode->sizeNodeLine() > 0) aPoints.append(CVrexGeomMap::point(ptEnd));
            } else {
                // The third row of the matrix serves as the viewing direction. NearSeen brings it
                // to unit length and only removes what lies along it, so neither its length nor
                // its sign matters.
                const CGeomVector3d vView(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
                const CGeomPoint3d ptNear = NearSeen(ptStart, ptEnd, CVrexGeomMap::point(pickPoint), vView);
                aPoints.append(CVrexGeomMap::point(ptNear));
                // An end of the segment is no point along it.
                const double fTol = CGeomFunc3d::g_fTolerance;
                // This affects only the preview cache; the host still receives the point in
                // snapPoints.
                if (ptNear.isEqualTo(ptStart, fTol) || ptNear.isEqualTo(ptEnd, fTol)) bCache = false;
            }
        }
        // The points are gathered in a list of their own because snapPoints may already hold
        // points from elsewhere, which must not enter the cache under this object's id.
        snapPoints.append(aPoints);
        if (bCache) CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexDuctline::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int,
                                                  const AcGeVector3d&, int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntDuctline* pLine = getGeom();
        if (pLine == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // One general grip for the whole run, at the origin of its shell. Without a grip room, or
        // when it gives no data, the grip is left out and the call still succeeds.
        AcDbGripData* pGrip = pRoom != nullptr
                                  ? pRoom->AllocateAcadData(pLine->m_pShell->m_ptOrigin, kGripGeneral, 0)
                                  : nullptr;
        if (pGrip != nullptr) grips.append(pGrip);
        getGripPointsNode(pLine->m_pBase, grips);
        return Acad::eOk;
    });
}

// Walks the tree depth first: the node itself, its continuing segments, then its taps. A node adds
// at most two grips, one at its far point and one at its middle, and the two carry different
// indices: the first the clamped full identifier, the second only the low word.
void CVrexDuctline::getGripPointsNode(const CGeomDuctNode* pNode, AcDbGripDataPtrArray& grips) const
{
    if (pNode == nullptr) return;
    CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
    auto add = [&](const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex) {
        AcDbGripData* pGrip = pRoom != nullptr ? pRoom->AllocateAcadData(pt, nType, nIndex) : nullptr;
        if (pGrip != nullptr) grips.append(pGrip);
    };
    const double fTol = CGeomFunc3d::g_fTolerance;
    const CGeomPoint3d ptStart = pNode->getStartPoint();
    // A segment of no length would put this grip on top of the one where the segment starts.
    if (!pNode->m_ptNode.isEqualTo(ptStart, fTol))
        add(pNode->m_ptNode, kGripDuctline, GripIndex(pNode->get()));
    const CGeomPoint3d ptMiddle = Middle(ptStart, pNode->m_ptNode);
    // The middle lies half as far from the start as the end does, so it needs its own test: with a
    // tolerance of 0.01, a segment 0.015 long has its middle 0.0075 away and gets an end grip but
    // no middle one.
    if (!ptMiddle.isEqualTo(ptStart, fTol)) add(ptMiddle, kGripDuctlineMenu, NodeNumber(*pNode));
    for (int i = 0; i < pNode->sizeNodeLine(); ++i) getGripPointsNode(pNode->nodeLine(i), grips);
    for (int i = 0; i < pNode->sizeNodeTap(); ++i) getGripPointsNode(pNode->nodeTap(i), grips);
}

Acad::ErrorStatus CVrexDuctline::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                     const AcGeVector3d& offset, int bitflags)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Comes first because the move changes the object: the host requires it to be open for
        // writing and prepares its undo record here.
        assertWriteEnabled();
        if (getGeom() == nullptr) return Acad::eNoGeometry;
        // The entity's move: a pooled grip through the outside application, else the whole run.
        return CVrexEntity::subMoveGripPointsAt(gripAppData, offset, bitflags);
    });
}

// ------------------------------------------------------------------ explosion

Acad::ErrorStatus CVrexDuctline::subExplode(AcDbVoidPtrArray& entitySet) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntDuctline* pLine = getGeom();
        if (pLine == nullptr) return Acad::eNoGeometry;
        explodeNode(pLine->m_pBase, entitySet);
        return Acad::eOk;
    });
}

// Makes one fitting for each duct of the node, then goes on to the segments and the taps, so the
// pieces come out in the order in which the run is drawn. The run itself is not changed.
void CVrexDuctline::explodeNode(const CGeomDuctNode* pNode, AcDbVoidPtrArray& entitySet) const
{
    if (pNode == nullptr) return;
    // getGeom is used unchecked: the caller must have made sure that there is geometry, as
    // subExplode does before it starts the walk.
    const CGeomVarScope& identification = *getGeom()->m_pIdentVars;
    AcMemArray<CGeomEntDuct*> aDuct;
    pNode->getAllDuct(aDuct);
    for (int i = 0; i < aDuct.length(); ++i) {
        if (aDuct[i] == nullptr) continue;
        // Held by a smart pointer so that the fitting is freed when the loop skips it or something
        // throws before the hand-over.
        std::unique_ptr<CVrexFitting> pFitting(new CVrexFitting());
        pFitting->setPropertiesFrom(this);
        CGeomEntDuct* pDuct = pFitting->setDuct();
        if (pDuct == nullptr) continue;
        *pDuct = *aDuct[i];
        // Follows the copy of the duct, since that assignment writes over what the fitting's duct
        // held before. A name the run has no variable for is passed over.
        for (const wchar_t* szName : kExplodeIdentification) {
            if (const CGeomVariable* pVar = identification.Variable(szName))
                pDuct->m_pIdentVars->AddVariable(*pVar);
        }
        // From here on the fitting belongs to whoever asked for the explosion.
        entitySet.append(pFitting.release());
    }
    for (int i = 0; i < pNode->sizeNodeLine(); ++i) explodeNode(pNode->nodeLine(i), entitySet);
    for (int i = 0; i < pNode->sizeNodeTap(); ++i) explodeNode(pNode->nodeTap(i), entitySet);
}

// ------------------------------------------------------------------ intersections

Acad::ErrorStatus CVrexDuctline::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                  const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                  Adesk::GsMarker thisGsMarker,
                                                  Adesk::GsMarker otherGsMarker) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        return AcDbEntity::subIntersectWith(pEnt, intType, projPlane, points, thisGsMarker, otherGsMarker);
    });
}

Acad::ErrorStatus CVrexDuctline::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                  AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                                  Adesk::GsMarker otherGsMarker) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Shell against shell finds only points that lie on both bodies. The modes that extend an
        // operand are left to the host's own method.
        if (intType != AcDb::kOnBothOperands)
            return AcDbEntity::subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
        // A run does not intersect itself: the answer is success with no points.
        if (pEnt == nullptr || pEnt == this) return Acad::eOk;
        const CVrexEntity* pOther = CVrexEntity::cast(pEnt);
        if (pOther == nullptr)
            return AcDbEntity::subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
        const CGeomEntDuctline* pLine = getGeom();
        const CGeomEntity* pOtherGeometry = pOther->getGeometry();
        if (pLine == nullptr || pOtherGeometry == nullptr) return Acad::eOk;

        // Built once ahead of the loop, as the other entity's shell serves for every duct of the
        // run.
        CGeomShell otherShell;
        pOtherGeometry->CreateFullShell(otherShell);
        // Every duct of the run in walk order: the node's own, then its children's, then its taps'.
        AcMemArray<CGeomEntDuct*> aDuct;
        pLine->receiveDuct(aDuct);
        for (int i = 0; i < aDuct.length(); ++i) {
            if (aDuct[i] == nullptr) continue;
            CGeomShell ductShell;
            aDuct[i]->CreateFullShell(ductShell);
            AcMemArray<CGeomPoint3d> aFound;
            ductShell.intersectWith(otherShell, aFound);
            // Points are added duct by duct as found and not compared with earlier ones, so a
            // place found on two neighbouring ducts can be listed twice.
            for (int k = 0; k < aFound.length(); ++k) points.append(CVrexGeomMap::point(aFound[k]));
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ highlighting and sub-entities

Acad::ErrorStatus CVrexDuctline::subHighlight(const AcDbFullSubentPath& subId, bool highlightAll) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Set before the host's own highlighting is called. subUnhighlight keeps the same order.
        setHighlight(true);
        return AcDbEntity::subHighlight(subId, highlightAll);
    });
}

Acad::ErrorStatus CVrexDuctline::subUnhighlight(const AcDbFullSubentPath& subId, bool highlightAll) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        setHighlight(false);
        return AcDbEntity::subUnhighlight(subId, highlightAll);
    });
}

// Can be const because the flag is display state and not part of the record. commonDrawNode reads
// it: while it is set, each segment shows its centre line and the one whose number equals the
// current marker shows in colour 1.
void CVrexDuctline::setHighlight(bool bHighlight) const
{
    // The host draws the run again, now with (or without) its centre lines and current item.
    const AcDbObjectId id = objectId();
    // This only queues the object. The drawing comes later and so finds the flag that the next
    // line sets.
    acdbQueueForRegen(&id, 1);
    m_bHighlight = bHighlight;
}

Acad::ErrorStatus CVrexDuctline::subGetSubentPathsAtGsMarker(AcDb::SubentType, Adesk::GsMarker,
                                                             const AcGePoint3d&, const AcGeMatrix3d&,
                                                             int& numPaths, AcDbFullSubentPath*& subentPaths,
                                                             int, AcDbObjectId*) const
{
    // Both outputs are cleared before the geometry is looked at, so the caller never reads
    // leftovers. With geometry the answer is eOk and zero paths: the run names no sub-entity for a
    // marker.
    numPaths = 0;
    subentPaths = nullptr;
    return getGeom() != nullptr ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus CVrexDuctline::subGetGsMarkersAtSubentPath(const AcDbFullSubentPath&,
                                                             AcArray<Adesk::GsMarker>&) const
{
    // The marker list is left as it came, even when the answer is eOk.
    return getGeom() != nullptr ? Acad::eOk : Acad::eNotApplicable;
}

AcDbEntity* CVrexDuctline::subSubentPtr(const AcDbFullSubentPath& id) const
{
    return Guarded(static_cast<AcDbEntity*>(nullptr), [&]() -> AcDbEntity* {
        return getGeom() != nullptr ? AcDbEntity::subSubentPtr(id) : nullptr;
    });
}
