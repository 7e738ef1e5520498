// CVrexEntity: drawing in the host's passes, transformation, extents, object snaps,
// intersections, grips and grip moves, explosion, elevations, the stored view and the group colour.

#include <cmath>
#include <memory>

#include "GeomEntity.h"
#include "GeomConst.h"
#include "GeomObjId.h"
#include "GeomFunc3d.h"
#include "GeomImage.h"
#include "GeomLayerParam.h"
#include "GeomMatrix3d.h"
#include "GeomShell.h"
#include "GeomViewPort.h"
#include "GeomWire.h"
#include "VrexEntity.h"
#include "VrexGeomImage.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomWire.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "VrexViewPort.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/grip.h"
#include "host/services.h"

namespace {

// Presents the entity's geometry to the host and carries host edits back into it. Drawing starts
// in subWorldDraw, which either draws one representation or, for a mesh drawn per viewport, gives
// only the extents and leaves the rest to subViewportDraw. That pass tries the view stored by
// CreateViewportView before it picks a representation itself. Snaps, grips, extents, explosion and
// intersections read the same shell, wire and point list through getGeometry, while
// transformations, elevations and the stored view write through setGeometry. Points and matrices
// cross between the product's types and the host's through CVrexGeomMap.
enum Representation
{
    kShell,
    kWire,
    kImage
};

// The order in which the representations are tried; only the first that is not empty is drawn.
struct tagDRAWORDER
{
    // Each order names all three representations once, so a lone non-empty one is found whichever
    // order is used.
    Representation aOrder[3];
};

const tagDRAWORDER kWireFirst = {{kWire, kShell, kImage}};
const tagDRAWORDER kShellFirst = {{kShell, kWire, kImage}};
const tagDRAWORDER kImageFirst = {{kImage, kWire, kShell}};

// The types whose explosion gives the host lines of their mesh.
const _OBJECTTYPE kExplodeTypes[] = {kObjectSlab,    kObjectWall,   kObjectAirDevice, kObjectSteel,
                                     kObjectCeiling, kObjectColumn, kObjectGrill,     kObjectFlexDuct,
                                     kObjectLight,   kObjectPipe,   kObjectHanger,    kObjectEquipment};

// An angle in radians, since IsPlanView compares it with differences from 0 and from kPi.
const double kViewTolerance = GeomConst::kFixedEps;

// The shell is dereferenced, so a geometry must have one; the wire and image pointers are only
// passed to static tests.
bool IsEmpty(const CGeomEntity& geometry, Representation nPart)
{
    switch (nPart) {
        case kShell:
            return geometry.m_pShell->isEmpty();
        case kWire:
            return CGeomWire::isEmpty(geometry.m_pWire);
        default:
            return CGeomImage::isEmpty(geometry.m_pImage);
    }
}

// The first representation of the order that is not empty; kImage + 1 when all are.
int FirstToDraw(const CGeomEntity& geometry, const tagDRAWORDER& order)
{
    // With kWireFirst, an empty wire and a filled shell, the first pass fails and the second
    // answers kShell; the image is not looked at.
    for (Representation nPart : order.aOrder) {
        if (!IsEmpty(geometry, nPart)) return nPart;
    }
    // This value matches no Representation, so the switches in both drawing passes fall to their
    // default and draw nothing.
    return -1;
}

// Any draw type other than wire or image gets the shell first. That includes kDrawTypePlanWire,
// because the world pass has no viewing direction to decide by.
const tagDRAWORDER& WorldOrder(int nDrawType)
{
    if (nDrawType == kDrawTypeWire) return kWireFirst;
    if (nDrawType == kDrawTypeImage) return kImageFirst;
    return kShellFirst;
}

// Looking straight down or straight up the Z axis.
bool IsPlanView(AcGiViewportDraw* pVd)
{
    AcGePoint3d ptCamera;
    AcGePoint3d ptTarget;
    pVd->viewport().getCameraLocation(ptCamera);
    pVd->viewport().getCameraTarget(ptTarget);
    // The vector runs from the camera to the target. A camera straight above its target gives a
    // vector along -Z and an angle of pi; one straight below gives +Z and an angle of 0. Both
    // count as plan.
    const CGeomVector3d vView = CVrexGeomMap::point(ptTarget) - CVrexGeomMap::point(ptCamera);
    const double fAngle = vView.angleTo(CGeomVector3d(0, 0, 1));
    return std::fabs(fAngle) < kViewTolerance || std::fabs(fAngle - GeomConst::kPi) < kViewTolerance;
}

}  // namespace

// ------------------------------------------------------------------ drawing

int CVrexEntity::is2DRegenMode(AcGiWorldDraw* pWd)
{
    // Only the standard display is split per viewport. Other regeneration types, and meshes that
    // cannot be drawn that way, are drawn whole in the world pass.
    return m_pGeometry != nullptr && pWd != nullptr && pWd->regenType() == kAcGiStandardDisplay &&
                   m_pGeometry->m_pShell->CanDrawViewPort()
               ? 1
               : 0;
}

// The return value steers the host: true means the drawing is complete, false asks it to call
// subViewportDraw for the viewports. Without geometry the answer is true, as a second pass would
// have nothing to add.
Adesk::Boolean CVrexEntity::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr || pWd == nullptr) return true;
        if (is2DRegenMode(pWd)) {
            CGeomPoint3d ptMin;
            CGeomPoint3d ptMax;
            pGeometry->m_pShell->MinMaxBox(ptMin, ptMax);
            // This pass emits no graphics when it defers to the viewports, so the box of the mesh
            // is given to the host as the entity's extents.
            AcGePoint3d aExtents[2] = {CVrexGeomMap::point(ptMin), CVrexGeomMap::point(ptMax)};
            pWd->geometry().setExtents(aExtents);
            return false;
        }
        switch (FirstToDraw(*pGeometry, WorldOrder(pGeometry->m_nDrawType))) {
            case kShell:
                CVrexGeomShell(pGeometry->m_pShell).worldDraw(pWd);
                break;
            case kWire:
                CVrexGeomWire(pGeometry->m_pWire).commonDraw(pWd);
                break;
            case kImage:
                CVrexGeomImage(pGeometry->m_pImage).worldDraw(pWd);
                break;
            default:
                break;
        }
        return true;
    });
}

void CVrexEntity::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr || pVd == nullptr) return;
        // The stored view, when it was made for this viewing direction, stands for the object.
        if (CVrexViewPort(pGeometry->m_pView).viewportDraw(pVd, database())) return;
        const int nDrawType = pGeometry->m_nDrawType;
        // A plan-wire entity shows its wire when seen straight along Z and its shell from any
        // tilted direction. The host reaches this choice only after subWorldDraw has answered
        // false; otherwise the world pass has already drawn the shell first.
        const tagDRAWORDER& order = nDrawType == kDrawTypePlanWire
                                        ? (IsPlanView(pVd) ? kWireFirst : kShellFirst)
                                        : WorldOrder(nDrawType);
        switch (FirstToDraw(*pGeometry, order)) {
            case kShell:
                CVrexGeomShell(pGeometry->m_pShell).viewportDraw(pVd);
                break;
            case kWire:
                CVrexGeomWire(pGeometry->m_pWire).commonDraw(pVd);
                break;
            case kImage:
                CVrexGeomImage(pGeometry->m_pImage).viewportDraw(pVd);
                break;
            default:
                break;
        }
    });
}

void CVrexEntity::viewportDrawAsEntity(AcGiViewportDraw* pVd)
{
    assertReadEnabled();
    // The class is named to bypass virtual dispatch. An override of subViewportDraw that calls
    // this helper would otherwise be called again without end.
    CVrexEntity::subViewportDraw(pVd);
}

// ------------------------------------------------------------------ transformation and extents

Acad::ErrorStatus CVrexEntity::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        CGeomEntity* pGeometry = setGeometry();
        // Going through setGeometry lets a derived class drop what it built from the old position.
        // The status is eOk even when no geometry could be made.
        if (pGeometry != nullptr) pGeometry->transformBy(CVrexGeomMap::matrix(xform));
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexEntity::subGetGeomExtents(AcDbExtents& extents) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr) return Acad::eNoGeometry;
        CGeomPoint3d ptMin;
        CGeomPoint3d ptMax;
        // A mesh that yields no box leaves the answer to the host's base class; a missing geometry
        // is reported above as an error instead.
        if (!pGeometry->m_pShell->MinMaxBox(ptMin, ptMax)) return AcDbEntity::subGetGeomExtents(extents);
        extents.set(CVrexGeomMap::point(ptMin), CVrexGeomMap::point(ptMax));
        return Acad::eOk;
    });
}

// The status is the same for every call and the caller's CLSID is left untouched.
Acad::ErrorStatus CVrexEntity::subGetClassID(CLSID*) const
{
    return Acad::eNotImplementedYet;
}

bool CVrexEntity::isPlanar() const
{
    return false;
}

// ------------------------------------------------------------------ object snaps

Acad::ErrorStatus CVrexEntity::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const
{
    // The entity's own id goes along as the cache id; GetOsnapPointByObject differs only in
    // passing the id of the object it acts for.
    return osnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds,
                       objectId());
}

Acad::ErrorStatus CVrexEntity::GetOsnapPointByObject(
    AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
    const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
    AcDbIntArray& geomIds, const AcDbObjectId& objectId) const
{
    return osnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds,
                       objectId);
}

Acad::ErrorStatus CVrexEntity::osnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                           const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                           const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                           AcDbIntArray& geomIds, const AcDbObjectId& cacheId) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr) return Acad::eNoGeometry;
        // The points are collected apart from snapPoints, which may already hold points from
        // elsewhere, so that only this entity's own are handed to the preview cache below.
        AcGePoint3dArray aPoints;
        if (osnapMode == AcDb::kOsModeEnd) {
            // End points are the grips' business.
        } else if (osnapMode == AcDb::kOsModeNode) {
            CVrexGeomMap::point(pGeometry->m_aPoints, aPoints);
        } else if (pGeometry->m_nDrawType == kDrawTypeWire) {
            CVrexGeomWire(pGeometry->m_pWire)
                .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, aPoints,
                                geomIds);
        } else {
            CVrexGeomShell(pGeometry->m_pShell)
                .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, aPoints,
                                geomIds);
        }
        snapPoints.append(aPoints);
        // The preview cache is fed only while the jig's snap type is the tag. It receives the
        // points under cacheId, which need not be this entity's id.
        if (CZoltEntityArx::GetJigSnapType() == kObjectTag)
            CZoltEntityArx::AddJigSnapPoints(osnapMode, cacheId, aPoints);
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexEntity::osnapInsertionAndNodes(
    AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark, const AcGePoint3d& pickPoint,
    const AcGePoint3d& lastPoint, const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
    AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr) return Acad::eNoGeometry;
        if (osnapMode == AcDb::kOsModeEnd) {
            snapPoints.append(CVrexGeomMap::point(pGeometry->m_pShell->m_ptOrigin));
            return Acad::eOk;
        }
        if (osnapMode == AcDb::kOsModeNode) {
            for (int i = 0; i < pGeometry->m_aPoints.length(); ++i)
                snapPoints.append(CVrexGeomMap::point(pGeometry->m_aPoints[i]));
            return Acad::eOk;
        }
        // The qualified call goes to the base body. An unqualified one would return to the derived
        // override that called this helper and recurse.
        return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                              snapPoints, geomIds);
    });
}

// ------------------------------------------------------------------ intersections

Acad::ErrorStatus CVrexEntity::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                                Adesk::GsMarker otherGsMarker) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // The mesh intersection below covers just the two bodies as they stand. Modes that extend
        // an operand are left to the host's base class.
        if (intType != AcDb::kOnBothOperands)
            return AcDbEntity::subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
        // An entity does not intersect itself: the answer is success with no points added.
        if (pEnt == nullptr || pEnt == this) return Acad::eOk;
        const CVrexEntity* pOther = CVrexEntity::cast(pEnt);
        if (pOther == nullptr)
            return AcDbEntity::subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);

        CGeomShell thisShell;
        CGeomShell otherShell;
        // An entity without geometry leaves its shell as constructed. The operation is not refused
        // here; if the shells give no points, the host's routine is asked at the end.
        if (const CGeomEntity* pGeometry = getGeometry()) pGeometry->CreateFullShell(thisShell);
        if (const CGeomEntity* pGeometry = pOther->getGeometry()) pGeometry->CreateFullShell(otherShell);
        AcMemArray<CGeomPoint3d> aFound;
        // Success alone is not enough: a run that finds no points also falls through to the base
        // class. When points are found they are appended, so what the caller already had in the
        // list stays.
        if (thisShell.intersectWith(otherShell, aFound) && aFound.length() > 0) {
            for (int i = 0; i < aFound.length(); ++i) points.append(CVrexGeomMap::point(aFound[i]));
            return Acad::eOk;
        }
        return AcDbEntity::subIntersectWith(pEnt, AcDb::kOnBothOperands, points, thisGsMarker, otherGsMarker);
    });
}

Acad::ErrorStatus CVrexEntity::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                Adesk::GsMarker thisGsMarker,
                                                Adesk::GsMarker otherGsMarker) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Without the other entity there is nothing to meet.
        if (pEnt == nullptr) return Acad::eOk;
        // With a projection plane the entity is taken apart by explode and its pieces are
        // intersected one by one. The pieces belong to this method, so both ways out have to
        // delete them.
        AcDbVoidPtrArray aPieces;
        // A failed explosion may still have left pieces behind, so they are deleted before the
        // base class is asked. An explosion that succeeds with no pieces takes the same way.
        if (explode(aPieces) != Acad::eOk || aPieces.isEmpty()) {
            for (int i = 0; i < aPieces.length(); ++i) delete static_cast<AcDbEntity*>(aPieces[i]);
            return AcDbEntity::subIntersectWith(pEnt, intType, projPlane, points, thisGsMarker,
                                                otherGsMarker);
        }
        // Every piece is deleted, whatever the intersections answer.
        for (int i = 0; i < aPieces.length(); ++i) {
            // Ownership is taken before the intersection call, so the current piece is freed at
            // the end of the pass even if that call throws.
            std::unique_ptr<AcDbEntity> pPiece(static_cast<AcDbEntity*>(aPieces[i]));
            pEnt->intersectWith(pPiece.get(), intType, projPlane, points, thisGsMarker, otherGsMarker);
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexEntity::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                                int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr) return Acad::eNoGeometry;
        AcGePoint3dArray aPoints;
        // A wire entity offers the grips its wire works out, any other the points of the point
        // list. The modes and ids are asked for only because getGripPoints fills them; they are
        // not used.
        if (pGeometry->m_nDrawType == kDrawTypeWire) {
            AcDbIntArray aModes;
            AcDbIntArray aIds;
            CVrexGeomWire(pGeometry->m_pWire).getGripPoints(aPoints, aModes, aIds);
        } else {
            CVrexGeomMap::point(pGeometry->m_aPoints, aPoints);
        }
        // Without the grip room the entity simply has no grips; that is not reported as an error.
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        if (pRoom == nullptr) return Acad::eOk;
        for (int i = 0; i < aPoints.length(); ++i) {
            // The index in the point list goes into the grip as its number. A grip that cannot be
            // allocated is left out, and the others keep their own index.
            AcDbGripData* pGrip = pRoom->AllocateAcadData(CVrexGeomMap::point(aPoints[i]), kGripGeneral, i);
            if (pGrip != nullptr) grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexEntity::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                   const AcGeVector3d& offset, int)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (gripAppData.isEmpty()) return Acad::eInvalidContext;
        // Only the first grip's data is looked at, and it decides for the whole selection. Null
        // data skips the request and goes straight to the translation.
        if (gripAppData[0] != nullptr) {
            // A grip of the pool moves through the outside application when it answers.
            const int nAnswer = CVrexGripRoom::RequestMove(this, int(GetType()), offset);
            // A negative answer refuses the move, and a positive one means it has been dealt with,
            // so translating here as well would move the entity twice. Zero falls through to the
            // plain translation.
            if (nAnswer < 0) return Acad::eInvalidContext;
            if (nAnswer != 0) return Acad::eOk;
        }
        AcGeMatrix3d translation;
        translation.setToTranslation(offset);
        // Dragging any grip moves the whole entity, not one point. transformBy is the host's entry
        // and leads to subTransformBy, so a derived class's override takes part.
        return transformBy(translation);
    });
}

// ------------------------------------------------------------------ explosion

Acad::ErrorStatus CVrexEntity::subExplode(AcDbVoidPtrArray& entitySet) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntity* pGeometry = getGeometry();
        if (pGeometry == nullptr) return Acad::eNoGeometry;
        const _OBJECTTYPE nType = GetType();
        // Only listed types are exploded from their mesh; a type missing from kExplodeTypes gets
        // the base class's answer. The new lines pass to the caller, who has to delete them or add
        // them to a database.
        for (_OBJECTTYPE nExplode : kExplodeTypes) {
            if (nExplode != nType) continue;
            AcMemArray<AcDbEntity*> aLines;
            CVrexGeomShell(pGeometry->m_pShell).explode(aLines);
            for (int i = 0; i < aLines.length(); ++i) entitySet.append(aLines[i]);
            // The status is eOk even when the mesh gave no lines, which is why the plane form of
            // subIntersectWith also tests for an empty list.
            return Acad::eOk;
        }
        return AcDbEntity::subExplode(entitySet);
    });
}

// ------------------------------------------------------------------ elevations

double CVrexEntity::GetElevation(_ELEVATIONTYPE nType) const
{
    const CGeomEntity* pGeometry = getGeometry();
    // A missing geometry answers 0.0, which a caller cannot tell from a true elevation of zero.
    return pGeometry != nullptr ? pGeometry->GetElevation(nType) : 0.0;
}

void CVrexEntity::SetElevation(_ELEVATIONTYPE nType, double fValue)
{
    if (CGeomEntity* pGeometry = setGeometry()) pGeometry->SetElevation(nType, fValue);
}

// ------------------------------------------------------------------ stored view

void CVrexEntity::InitOwnRecord(CGeomLayerParam& record) const
{
    record.m_bVisible = 1;
    record.m_nColor = colorIndex();
    // The host allocates this string for the caller, so the name is taken into the record before
    // acutDelBuffer frees it. A null name becomes an empty one.
    ACHAR* pLinetype = linetype();
    record.m_strLineType = pLinetype != nullptr ? pLinetype : L"";
    acutDelBuffer(pLinetype);
    record.m_nLineWeight = VrexDb::LineWeight(lineWeight());
    record.m_fLineTypeScale = linetypeScale();
    // The type is narrowed to a char, so object type values have to stay within its range for the
    // key to remain distinct.
    record.m_nType = char(GetType());
}

int CVrexEntity::CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                    const AcMemArray<CGeomViewShell*>& aHiders)
{
    CGeomEntity* pGeometry = setGeometry();
    if (pGeometry == nullptr) return 0;
    // The previous view is dropped before the new one is built. If the new one comes out inactive,
    // the entity has no stored view and subViewportDraw goes on to the shell, wire or image.
    pGeometry->setView(nullptr);

    CGeomLayerParam record;
    InitOwnRecord(record);

    CGeomViewPort view;
    view.m_ptOrigin = ptOrigin;
    view.m_vNormal = vNormal;
    view.m_vUp = vUp;
    view.CreateViewportSet(GetType(), *pGeometry->m_pShell, aHiders, &record);
    if (view.m_bActive) pGeometry->setView(&view);
    // The answer says that there was geometry to work on, not that a view was stored.
    return 1;
}

// ------------------------------------------------------------------ group colour

void CVrexEntity::SetGroupColor(int nColor)
{
    assertWriteEnabled();
    // The own colour is saved only the first time. With own colour 3 and group colours 1 and then
    // 5, the saved value stays 3, and ResetSystemColor brings 3 back.
    if (m_nSystemColor == -1) m_nSystemColor = colorIndex();
    setColorIndex(Adesk::UInt16(nColor), true);
}

void CVrexEntity::ResetSystemColor()
{
    assertWriteEnabled();
    // Only a real colour is put back; a saved 0 (by block) stays as the group left it.
    if (m_nSystemColor > 0) setColorIndex(Adesk::UInt16(m_nSystemColor), true);
    // Back to the mark for none, so that the next SetGroupColor saves the colour the entity has by
    // then.
    m_nSystemColor = -1;
}
