// CVrexFitting: object snaps, grips and grip moves, explosion and intersections.

#include <cmath>

#include "GeomConst.h"
#include "GeomEntDuct.h"
#include "GeomFunc3d.h"
#include "GeomNodeType.h"
#include "GeomSetting.h"
#include "GeomWire.h"
#include "VrexFitting.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomWire.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"

namespace {

// Name of the variable that holds a text handle's wording; subGetGripPoints gives such a handle a
// grip only when the variable is not empty.
const wchar_t kContents[] = L"Contents";

// The end-face points of a connector's node snaps, in their order; a rectangle adds its corners.
const struct
{
    // One pair is one call of getSnapPoint. The centre and the four side middles come first and
    // the four corners last, so a non-rectangular end can use just the front of the table. Keep
    // that order when changing it.
    _HOLDTYPEH nH;
    _HOLDTYPEV nV;
} kNodePoints[] = {{kHoldHCentre, kHoldVCentre}, {kHoldHCentre, kHoldVMinus}, {kHoldHCentre, kHoldVPlus},
                   {kHoldHMinus, kHoldVCentre},  {kHoldHPlus, kHoldVCentre},  {kHoldHMinus, kHoldVMinus},
                   {kHoldHPlus, kHoldVMinus},    {kHoldHMinus, kHoldVPlus},   {kHoldHPlus, kHoldVPlus}};
// Both numbers are lengths counted from the start of kNodePoints and must be changed together with
// the table.
const int kRoundNodes = 5;
const int kRectNodes = 9;

// A grip handle index: the handle number above the damper's index in the low byte.
int DamperGripIndex(int nHandle, int nDamper)
{
    // Handle 1 of damper 3 gives (1 << 8) | 3 = 259, and subMoveGripPointsAt takes it apart again
    // as 259 & 0xFF = 3 and 259 >> 8 = 1. The low byte holds damper indexes 0 to 255.
    return (nHandle << 8) | (nDamper & 0xFF);
}

// The typed array is needed for the shell's explode; its pointers are then passed on to entitySet,
// whose receiver takes over the new entities, so nothing is deleted here.
void ExplodeShell(const CGeomShell& shell, AcDbVoidPtrArray& entitySet)
{
    AcMemArray<AcDbEntity*> aEntities;
    CVrexGeomShell(&shell).explode(aEntities);
    for (int i = 0; i < aEntities.length(); ++i) entitySet.append(aEntities[i]);
}

// Works for any element type that converts to CGeomShell. It explodes just that shell, not further
// parts an element may hold.
template <class T>
void ExplodeList(const AcObjArray<T>& aItems, AcDbVoidPtrArray& entitySet)
{
    for (int i = 0; i < aItems.length(); ++i) ExplodeShell(aItems[i], entitySet);
}

}  // namespace

// ------------------------------------------------------------------ object snaps

Acad::ErrorStatus CVrexFitting::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                  const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                  const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                  AcDbIntArray& geomIds) const
{
    // Passes the fitting's own id; GetOsnapPointByObject takes the id as an argument, so it can
    // also be called on behalf of a different one.
    return GetOsnapPointByObject(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                 geomIds, objectId());
}

Acad::ErrorStatus CVrexFitting::GetOsnapPointByObject(
    AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
    const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
    AcDbIntArray& geomIds, const AcDbObjectId& objectId) const
{
    // In this method and its helpers the parameter objectId hides the member function of the same
    // name, so the id in use is the caller's and not necessarily this fitting's.
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        switch (osnapMode) {
            case AcDb::kOsModeEnd:
                return getOsnapEndPoints(osnapMode, snapPoints, objectId);
            case AcDb::kOsModeNode:
                return getOsnapNodePoints(osnapMode, snapPoints, objectId);
            case AcDb::kOsModeNear:
                return getOsnapNearPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                          snapPoints, geomIds, objectId);
            // Snap modes without a rule of their own here get the base class's answer.
            default:
                return CVrexEntity::GetOsnapPointByObject(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                          viewXform, snapPoints, geomIds, objectId);
        }
    });
}

Acad::ErrorStatus CVrexFitting::getOsnapEndPoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& snapPoints,
                                                  const AcDbObjectId& objectId) const
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr) return Acad::eNoGeometry;
    // Collected apart from snapPoints, which may already hold points of other objects, so that the
    // jig receives only those found here.
    AcGePoint3dArray aPoints;
    for (int i = 0; i < pDuct->ConnectorSize(); ++i) {
        const CGeomConnDuct& conn = *pDuct->Connector(i);
        // Joined and free ends both count, as long as the connector has data.
        if (conn.m_bHasData) aPoints.append(CVrexGeomMap::point(conn.getEnd()));
    }
    // Each collar adds one point of its own to the end snaps, after those of the connectors.
    for (int i = 0; i < pDuct->m_aCollar.length(); ++i)
        aPoints.append(CVrexGeomMap::point(pDuct->m_aCollar[i].getSnapPoint()));
    snapPoints.append(aPoints);
    CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId, aPoints);
    return Acad::eOk;
}

Acad::ErrorStatus CVrexFitting::getOsnapNodePoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& snapPoints,
                                                   const AcDbObjectId& objectId) const
{
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr) return Acad::eNoGeometry;
    AcGePoint3dArray aPoints;
    for (int i = 0; i < pDuct->ConnectorSize(); ++i) {
        const CGeomConnDuct& conn = *pDuct->Connector(i);
        if (!conn.m_bHasData) continue;
        // A rectangular end gives all nine points, other shapes the first five. A fitting with two
        // rectangular ends therefore offers 18 node snaps, and one with two round ends 10.
        const int nPoints = conn.m_nShape == kGeomNodeRect ? kRectNodes : kRoundNodes;
        for (int k = 0; k < nPoints; ++k)
            aPoints.append(CVrexGeomMap::point(conn.getSnapPoint(kNodePoints[k].nH, kNodePoints[k].nV)));
    }
    snapPoints.append(aPoints);
    CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId, aPoints);
    return Acad::eOk;
}

Acad::ErrorStatus CVrexFitting::getOsnapNearPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform,
                                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds,
                                                   const AcDbObjectId& objectId) const
{
    // Finds points along the fitting's picture: on the wire when it is drawn as a wire, otherwise
    // on the body shell, so that the snap follows what is displayed.
    const CGeomEntDuct* pDuct = getDuct();
    if (pDuct == nullptr) return Acad::eNoGeometry;
    AcGePoint3dArray aPoints;
    if (pDuct->m_nDrawType == kDrawTypeWire)
        CVrexGeomWire(pDuct->getWire())
            .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, aPoints, geomIds);
    else
        CVrexGeomShell(pDuct->m_pShell)
            .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, aPoints, geomIds);
    // The points take the detour through aPoints so they can be given to the jig separately, while
    // geomIds is filled by the helper directly.
    snapPoints.append(aPoints);
    // Only the tag and hanger placements look for points along a fitting.
    const _OBJECTTYPE nJig = CZoltEntityArx::GetJigSnapType();
    if (nJig == kObjectTag || nJig == kObjectHanger)
        CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId, aPoints);
    return Acad::eOk;
}

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexFitting::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int,
                                                 const AcGeVector3d&, int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntDuct* pDuct = getDuct();
        if (pDuct == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // The room allocates the grip data. Without a room, or when it returns null, the grip is
        // left out and the others are still offered.
        auto add = [&](const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex) {
            AcDbGripData* pGrip = pRoom != nullptr ? pRoom->AllocateAcadData(pt, nType, nIndex) : nullptr;
            if (pGrip != nullptr) grips.append(pGrip);
        };

        const int nSize = pDuct->ConnectorSize();
        const CGeomSetting* pSetting = CGeomSetting::GetSetting();
        // The remainder brings the configured connector into range: with 3 connectors, 4 gives 1.
        // In C++ a negative value keeps its sign, so -1 gives -1, which the next line turns into
        // 0.
        int nHold = pSetting != nullptr ? pSetting->m_aHold[kObjectDuct].nConnector % nSize : 0;
        if (nHold < 0) nHold = 0;  // the connector a negative index gives is connector 0
        // This grip is offered even when no outside application is attached, which is why it comes
        // before the test below.
        if (pDuct->Connector(nHold)->m_bHasData) add(pDuct->Connector(nHold)->getEnd(), kGripGeneral, nHold);

        // The other grips are the outside application's to move.
        if (CZoltEntityArx::GetArx()->m_pfnRequest == nullptr) return Acad::eOk;

        // A grip at the middle makes sense for a straight piece only: exactly one connector
        // besides m_connHold, with parallel axes and origins that do not coincide.
        if (pDuct->m_aConn.length() == 1) {
            const CGeomConnDuct& first = pDuct->m_connHold;
            const CGeomConnDuct& second = pDuct->m_aConn[0];
            if (second.m_vZDir.isParallelTo(first.m_vZDir, CGeomFunc3d::g_fTolerance) &&
                !first.m_ptOrigin.isEqualTo(second.m_ptOrigin, GeomConst::kFixedEps)) {
                // Halfway along the line between the two origins: with the ends at 0 and 10 on an
                // axis, the grip sits at 5.
                const CGeomPoint3d ptMiddle = first.m_ptOrigin + (second.m_ptOrigin - first.m_ptOrigin) * 0.5;
                add(ptMiddle, kGripFittingMove, 0);
            }
        }
        for (int i = 0; i < nSize; ++i) {
            // The hold connector is left out because it already has its general grip; two grips at
            // one point would cover each other.
            if (i != nHold && pDuct->Connector(i)->m_bHasData)
                add(pDuct->Connector(i)->getEnd(), kGripFitting, i);
        }
        for (int d = 0; d < pDuct->m_aDamper.length(); ++d) {
            const CGeomAccDamper& damper = pDuct->m_aDamper[d];
            // A damper has two handles, and k becomes the high part of the grip index.
            for (int k = 0; k < 2; ++k) {
                const CGeomAccDamperHandle& handle = damper.m_pHandles[k];
                if (handle.getType() == kDamperHandleNone) continue;
                // A text handle counts as shown when it has wording, any other handle when it has
                // geometry. A grip on an invisible label would have nothing to hold.
                const bool bShown = handle.getType() == kDamperHandleText
                                        ? !handle.m_vars.GetVarStrValue(kContents).IsEmpty()
                                        : !handle.isEmpty();
                // The grip sits where the label appears, at its origin plus the offset. Dragging
                // changes the offset alone, so the next grip request finds it at the new place.
                if (bShown)
                    add(handle.m_ptOrigin + handle.m_vecOffset, kGripFittingPoint, DamperGripIndex(k, d));
            }
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexFitting::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                    const AcGeVector3d& offset, int bitflags)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Must come before setDuct() hands out the duct for changing: it checks that the entity is
        // open for write and lets the host record its state for undo.
        assertWriteEnabled();
        // getDuct() is tried first so that a fitting without geometry is reported as such without
        // asking for a writable duct.
        CGeomEntDuct* pDuct = getDuct() != nullptr ? setDuct() : nullptr;
        if (pDuct == nullptr) return Acad::eNoGeometry;
        // A zero move is refused before anything is changed.
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (gripAppData.isEmpty()) return Acad::eInvalidContext;
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(gripAppData[0]);
        // A grip without data of its own stands for the entity as a whole, so the complete fitting
        // is translated.
        if (pData == nullptr) {
            AcGeMatrix3d translation;
            translation.setToTranslation(offset);
            return transformBy(translation);
        }
        if (pData->GetType() == kGripFittingPoint) {
            // A damper label moves by itself, without the outside application.
            const int nDamper = pData->GetIndex() & 0xFF;
            // The inverse of DamperGripIndex. A negative index gives a negative handle number
            // after the shift, for example -1 >> 8 = -1, and the range test below rejects it.
            const int nHandle = pData->GetIndex() >> 8;
            if (nDamper < pDuct->m_aDamper.length() && nHandle >= 0 && nHandle < 2) {
                // Offsets add up over successive moves, while the label's origin stays tied to the
                // damper.
                pDuct->m_aDamper[nDamper].m_pHandles[nHandle].m_vecOffset += CVrexGeomMap::vector(offset);
                return Acad::eOk;
            }
        }
        // Other grips end up here, and so does a damper grip whose damper or handle number is out
        // of range, for instance after a damper has been removed.
        return CVrexEntity::subMoveGripPointsAt(gripAppData, offset, bitflags);
    });
}

// ------------------------------------------------------------------ explosion

Acad::ErrorStatus CVrexFitting::subExplode(AcDbVoidPtrArray& entitySet) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntDuct* pDuct = getDuct();
        if (pDuct == nullptr) return Acad::eNoGeometry;
        // The parts are exploded one by one, not through ductShell(), so body, inner shell, gap
        // shell and connectors give separate entities.
        ExplodeShell(*pDuct->m_pShell, entitySet);
        ExplodeShell(pDuct->m_shellInner, entitySet);
        ExplodeShell(pDuct->m_shellGap, entitySet);
        ExplodeShell(pDuct->m_connHold, entitySet);
        for (int i = 0; i < pDuct->m_aConn.length(); ++i) {
            // A connector without data has no shell to explode. The same test guards the
            // connectors of the m_aMulti groups below.
            if (pDuct->m_aConn[i].m_bHasData) ExplodeShell(pDuct->m_aConn[i], entitySet);
        }
        for (int m = 0; m < pDuct->m_aMulti.length(); ++m) {
            const AcObjArray<CGeomConnDuct>& aConn = pDuct->m_aMulti[m].m_aConn;
            for (int i = 0; i < aConn.length(); ++i) {
                if (aConn[i].m_bHasData) ExplodeShell(aConn[i], entitySet);
            }
        }
        // The accessories follow after the duct's own shells, list by list; an empty list adds
        // nothing.
        ExplodeList(pDuct->m_aCollar, entitySet);
        ExplodeList(pDuct->m_aDamper, entitySet);  // the damper's own shell, not its parts
        ExplodeList(pDuct->m_aVaneRad, entitySet);
        ExplodeList(pDuct->m_aVaneRound, entitySet);
        ExplodeList(pDuct->m_aVaneTurn, entitySet);
        ExplodeList(pDuct->m_aRod, entitySet);
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ intersections

Acad::ErrorStatus CVrexFitting::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                 AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                                 Adesk::GsMarker otherGsMarker) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Only plain intersections, with neither operand extended, are filtered here; the other
        // modes go straight to the base class.
        if (intType == AcDb::kOnBothOperands) {
            // No partner, or the fitting itself as partner, counts as success with no points
            // added.
            if (pEnt == nullptr || pEnt == this) return Acad::eOk;
            // The cast gives null for an entity that is not a fitting. pOtherDuct is then null
            // too, so the test below stops before it dereferences pOther.
            const CVrexFitting* pOther = CVrexFitting::cast(pEnt);
            const CGeomEntDuct* pDuct = getDuct();
            // The link is tested in both directions because either fitting may be the branch that
            // names the other in m_subId. If one does, the call succeeds without points; a null
            // m_subId matches nothing.
            const CGeomEntDuct* pOtherDuct = pOther != nullptr ? pOther->getDuct() : nullptr;
            // A tap branch meets the fitting it is cut into by construction.
            if (pDuct != nullptr && pOtherDuct != nullptr &&
                ((!pDuct->m_subId.isNull() && pDuct->m_subId.get() == pOther->objectId().asOldId()) ||
                 (!pOtherDuct->m_subId.isNull() && pOtherDuct->m_subId.get() == objectId().asOldId())))
                return Acad::eOk;
        }
        return CVrexEntity::subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
    });
}
