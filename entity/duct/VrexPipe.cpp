// CVrexPipe: the class, its record and older versions, drawing, object snaps, grips, the tap values
// of a branch and the stored view. The solids are built in VrexPipeSolids.cpp.

#include "VrexPipe.h"

#include <memory>

#include "GeomBody.h"
#include "GeomLayerSet.h"
#include "GeomListFiling.h"
#include "GeomSetting.h"
#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "GeomVariable.h"
#include "GeomViewPort.h"
#include "GeomWire.h"
#include "VrexDrawingLength.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGeomShell.h"
#include "VrexGeomWire.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "VrexLayerTable.h"
#include "VrexVarRecord.h"
#include "VrexViewPort.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/solid3d.h"

// Stores and reads pipes, draws them and answers the host's questions about snaps, grips, tap
// values and stored views. Most of it works from the geometry object, with the joints as the
// source of snap and grip points. Beside it the pipe owns a list of temporary solids, which draw
// type 4 rebuilds through RecalcLayout and shows in place of the base drawing. An extra mesh with
// its own layer record is drawn after the base and also goes into the stored view.
VREX_DEFINE_ENTITY(CVrexPipe, L"VREX_PIPE")

namespace {

const wchar_t kMarker[] = L"CVrexPipe";
const char kVersion = 4;

// The pipe table's record of the extra mesh.
const _OBJECTTYPE kRecordExtra = _OBJECTTYPE(11);
// The draw type that shows the solids of the body recipe in 3D.
const int kDrawTypeSolids = 4;

// Kind-word bits read by the grips: the other joints are gripped, the centre is not.
const DWORD kKindJointGrips = 0x100;
const DWORD kKindNoCentreGrip = 0x2000;

// The node snaps of one joint: the centre of its end face, the four quarter points, then the four
// again at the insertion depth.
const struct
{
    _HOLDTYPEH nH;
    _HOLDTYPEV nV;
    int bDeep;
} kNodePoints[] = {
    {kHoldHCentre, kHoldVCentre, 0}, {kHoldHCentre, kHoldVMinus, 0}, {kHoldHCentre, kHoldVPlus, 0},
    {kHoldHMinus, kHoldVCentre, 0},  {kHoldHPlus, kHoldVCentre, 0},  {kHoldHCentre, kHoldVMinus, 1},
    {kHoldHCentre, kHoldVPlus, 1},   {kHoldHMinus, kHoldVCentre, 1}, {kHoldHPlus, kHoldVCentre, 1}};

// Draw types 0 and 4 are the ones that bring the extra mesh with them; the others get the entity
// base's drawing alone.
bool DrawsPipe(int nDrawType)
{
    return nDrawType == 0 || nDrawType == kDrawTypeSolids;
}

}  // namespace

// ------------------------------------------------------------------ construction

CVrexPipe::CVrexPipe() : m_aSolids(0, 1) {}

// The solid list starts empty instead of being copied. It holds owning pointers, and sharing them
// would delete each solid twice.
CVrexPipe::CVrexPipe(const CVrexPipe& other) : CVrexEntityOf(), m_aSolids(0, 1)
{
    CVrexEntity::operator=(other);
}

CVrexPipe& CVrexPipe::operator=(const CVrexPipe& other)
{
    CVrexEntity::operator=(other);
    // The solids belonged to the state before the assignment, so they are dropped and not carried
    // on.
    deleteSolids();
    return *this;
}

CVrexPipe::~CVrexPipe()
{
    deleteSolids();
}

// The pipe owns these solids through plain pointers. Emptying the list after the deletes leaves no
// dangling pointers and makes a second call harmless.
void CVrexPipe::deleteSolids()
{
    for (int i = 0; i < m_aSolids.length(); ++i) delete m_aSolids[i];
    m_aSolids.setLogicalLength(0);
}

int CVrexPipe::SolidSize() const
{
    return m_aSolids.length();
}

const AcDb3dSolid* CVrexPipe::Solid(int nIndex) const
{
    // An index out of range gives null. The solid stays the pipe's: a caller must not delete it or
    // keep it past an assignment or the pipe's end, as both delete the solids.
    return nIndex >= 0 && nIndex < m_aSolids.length() ? m_aSolids[nIndex] : nullptr;
}

// ------------------------------------------------------------------ record

int CVrexPipe::Save(CVrexFiler* pFiler) const
{
    const CGeomEntPipe* pPipe = getGeom();
    // Both tests come before the first write, so a pipe without geometry adds nothing to the
    // filer.
    if (pFiler == nullptr || pPipe == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pPipe->SaveInternal(pFiler) ? 1
                                                                                                          : 0;
}

int CVrexPipe::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntPipe* pPipe = setGeom();
    if (pPipe == nullptr) return 0;
    // The lists are emptied because the older layouts append to them: reading into a pipe that
    // already has two joints would otherwise leave four. This happens before the version test, so
    // a refused version leaves them empty as well.
    pPipe->m_aConn.setLogicalLength(0);
    pPipe->m_aOutlet.setLogicalLength(0);
    if (cVersion == kVersion) return pPipe->OpenInternal(pFiler);
    if (cVersion < 0 || cVersion > kVersion) return 0;

    // The older layouts: the joints first, then what each version kept.
    if (!GeomOpenRecords<char>(pFiler, pPipe->m_aConn, GeomListStart::kAppend, GeomListFailed::kDropped))
        return 0;
    // After the joints, version 1 has nothing more, 2 has the extra mesh, and 3 has the owner, the
    // outlets and the extra mesh. Version 0 ends with an old draw block instead.
    switch (cVersion) {
        case 0: {
            // A failed read of the old draw block reads as draw type 0; the host filer's own status
            // still tells the host of a broken stream.
            CGeomWire wire;
            // One read gives three results: the return value is the draw type, the points go
            // straight into the pipe, and the wire is handed over on the next line.
            pPipe->m_nDrawType = wire.OpenDrawType(pFiler, pPipe->m_aPoints);
            pPipe->setWire(&wire);
            return 1;
        }
        case 1:
            return 1;
        case 2:
            return pPipe->m_shellGap.Open(pFiler);
        default:
            // The && chain keeps the stored order and stops at the first failed read, since what
            // follows in the filer could no longer be placed.
            return pFiler->getAdesk(&pPipe->m_subId) &&
                           GeomOpenRecords<char>(pFiler, pPipe->m_aOutlet, GeomListStart::kAppend,
                                                 GeomListFailed::kDropped) &&
                           pPipe->m_shellGap.Open(pFiler)
                       ? 1
                       : 0;
    }
}

// ------------------------------------------------------------------ joints

const CGeomConnPipe* CVrexPipe::ConnectorHold() const
{
    const CGeomEntPipe* pPipe = getGeom();
    return pPipe != nullptr ? pPipe->ConnectorHold() : nullptr;
}

const CGeomConnPipe* CVrexPipe::Connector(int nIndex) const
{
    const CGeomEntPipe* pPipe = getGeom();
    return pPipe != nullptr ? pPipe->Connector(nIndex) : nullptr;
}

int CVrexPipe::ConnectorSize() const
{
    const CGeomEntPipe* pPipe = getGeom();
    return pPipe != nullptr ? pPipe->ConnectorSize() : 0;
}

void CVrexPipe::Scale(double fFactor)
{
    // Read access only: the spool sheet scales clones that are in no drawing. The recipe is the
    // geometry's, changed in place.
    if (getGeom() == nullptr) return;
    // A pipe without a recipe skips the scaling but still has its layout recalculated below.
    if (CGeomBody* pBody = m_pGeometry->m_pBody) {
        for (int i = 0; i < pBody->m_aSolids.length(); ++i) {
            // Entries of the recipe may be null and are passed over.
            if (pBody->m_aSolids[i] != nullptr) pBody->m_aSolids[i]->Scale(fFactor);
        }
    }
    // The solids have to be made again from the scaled recipe, so this must stay after the loop.
    RecalcLayout();
}

// ------------------------------------------------------------------ drawing

void CVrexPipe::drawExtraShell(AcGiCommonDraw* pDraw, bool bViewport)
{
    const CGeomEntPipe* pPipe = getGeom();
    // The cheap test comes first, so a pipe without an extra mesh never sets up the layer table.
    if (pPipe == nullptr || pPipe->m_shellGap.isEmpty()) return;
    CVrexLayerTable::CTableForDraw table(kObjectPipe, database());
    if (!CGeomLayerSet::IsVisible(table.records(), kRecordExtra)) return;
    AcGiSubEntityTraits& traits = pDraw->subEntityTraits();
    // Push and pop form a pair around the drawing. An early return added between them would leave
    // the mesh's layer traits on whatever is drawn next.
    CVrexLayerTable::PushLayerTrait(table.get(), kRecordExtra, traits);
    // The casts are unchecked, so bViewport must tell truly which kind of context pDraw is:
    // subWorldDraw passes false and subViewportDraw true.
    if (bViewport)
        CVrexGeomShell(&pPipe->m_shellGap).viewportDraw(static_cast<AcGiViewportDraw*>(pDraw));
    else
        CVrexGeomShell(&pPipe->m_shellGap).worldDraw(static_cast<AcGiWorldDraw*>(pDraw));
    CVrexLayerTable::PopLayerTrait(table.get(), kRecordExtra, traits);
}

Adesk::Boolean CVrexPipe::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(Adesk::Boolean(true), [&]() -> Adesk::Boolean {
        const CGeomEntPipe* pPipe = getGeom();
        // With nothing to draw the answer is true, which tells the host that no viewport pass is
        // needed.
        if (pPipe == nullptr || pWd == nullptr) return true;
        if (!DrawsPipe(pPipe->m_nDrawType)) return CVrexEntity::subWorldDraw(pWd);
        if (pPipe->m_nDrawType == kDrawTypeSolids) {
            // In the 2D display the solids are not built; false sends the host on to
            // subViewportDraw.
            if (is2DRegenMode(pWd)) return false;
            // Built again at every drawing: the recipe, the frame and the sizes may have changed.
            RecalcLayout();
            // When the recipe yields no solids, control falls through to the base drawing and the
            // extra mesh, so the pipe does not vanish.
            if (m_aSolids.length() > 0) {
                for (int i = 0; i < m_aSolids.length(); ++i) {
                    // The solids are temporary objects of their own, so the pipe's colour is given
                    // to them at each drawing, subentities included.
                    m_aSolids[i]->setColorIndex(colorIndex(), true);
                    m_aSolids[i]->worldDraw(pWd);
                }
                // The solids stand in for both the base drawing and the extra mesh, so neither
                // follows.
                return true;
            }
        }
        // On false the extra mesh is left to the viewport pass, which draws it after the base
        // there.
        if (!CVrexEntity::subWorldDraw(pWd)) return false;
        drawExtraShell(pWd, false);
        return true;
    });
}

void CVrexPipe::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        const CGeomEntPipe* pPipe = getGeom();
        if (pPipe == nullptr || pVd == nullptr) return;
        // A stored view that has been drawn ends the pass; drawing on would put the hidden lines
        // back over it.
        if (CVrexViewPort(pPipe->getView()).viewportDraw(pVd, database())) return;
        CVrexEntity::subViewportDraw(pVd);
        // The same draw type test as in the world pass, so both passes agree on which pipes have
        // the extra mesh.
        if (DrawsPipe(pPipe->m_nDrawType)) drawExtraShell(pVd, true);
    });
}

Acad::ErrorStatus CVrexPipe::subTransformBy(const AcGeMatrix3d& xform)
{
    // Must come before the transform: it insists on write access and lets the host record the
    // state for undo while it is still unchanged.
    assertWriteEnabled();
    CVrexEntity::subTransformBy(xform);
    return Acad::eOk;
}

// ------------------------------------------------------------------ object snaps

Acad::ErrorStatus CVrexPipe::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    // Passes the pipe's own id. The longer method takes the id as an argument, so a caller can
    // have the points noted under another object.
    return GetOsnapPointByObject(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                 geomIds, objectId());
}

// The caller must have checked that there is geometry; it is used here without a test. Modes other
// than end, middle and node add nothing.
void CVrexPipe::getOsnapJointPoints(AcDb::OsnapMode osnapMode, AcGePoint3dArray& aPoints) const
{
    const CGeomEntPipe* pPipe = getGeom();
    const int nSize = pPipe->ConnectorSize();
    switch (osnapMode) {
        case AcDb::kOsModeEnd:
            for (int i = 0; i < nSize; ++i)
                aPoints.append(CVrexGeomMap::point(pPipe->Connector(i)->getEnd()));
            break;
        case AcDb::kOsModeMid:
            // The middle is taken from the origins of joints 0 and 1, so it is offered just for a
            // pipe that passes this test.
            if (pPipe->IsAxisSymmetrical())
                aPoints.append(
                    CVrexGeomMap::center(pPipe->Connector(0)->m_ptOrigin, pPipe->Connector(1)->m_ptOrigin));
            break;
        case AcDb::kOsModeNode:
            // Each joint gives the nine points of the table, so a pipe with two joints offers 18.
            for (int i = 0; i < nSize; ++i) {
                const CGeomConnPipe& conn = *pPipe->Connector(i);
                for (const auto& node : kNodePoints)
                    aPoints.append(CVrexGeomMap::point(conn.getSnapPoint(node.nH, node.nV, node.bDeep)));
            }
            break;
        default:
            break;
    }
}

Acad::ErrorStatus CVrexPipe::GetOsnapPointByObject(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform,
                                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds,
                                                   const AcDbObjectId& objectId) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntPipe* pPipe = getGeom();
        if (pPipe == nullptr) return Acad::eNoGeometry;
        // Points are gathered in a list of their own, because the host's list may already hold
        // points of other objects and those must not enter the preview snap cache under this id.
        AcGePoint3dArray aPoints;
        switch (osnapMode) {
            case AcDb::kOsModeEnd:
            case AcDb::kOsModeMid:
            case AcDb::kOsModeNode:
                getOsnapJointPoints(osnapMode, aPoints);
                CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId, aPoints);
                break;
            case AcDb::kOsModeNear: {
                // Near points are sought on what is shown: the wire for the wire draw type,
                // otherwise the shell.
                if (pPipe->m_nDrawType == kDrawTypeWire)
                    CVrexGeomWire(pPipe->getWire())
                        .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, aPoints,
                                        geomIds);
                else
                    CVrexGeomShell(pPipe->m_pShell)
                        .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, aPoints,
                                        geomIds);
                // Only the tag and hanger placements look for points along a pipe.
                const _OBJECTTYPE nJig = CZoltEntityArx::GetJigSnapType();
                if (nJig == kObjectTag || nJig == kObjectHanger)
                    CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId, aPoints);
                break;
            }
            default:
                // The base writes straight to the host's list, so this case returns without
                // reaching the append below.
                return CVrexEntity::GetOsnapPointByObject(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                          viewXform, snapPoints, geomIds, objectId);
        }
        // Appended and not assigned, so points already found by the host stay.
        snapPoints.append(aPoints);
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexPipe::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                              int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntPipe* pPipe = getGeom();
        if (pPipe == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // A missing grip room or a failed allocation drops that grip quietly; the method goes on
        // and still answers eOk.
        auto add = [&](const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex) {
            AcDbGripData* pGrip = pRoom != nullptr ? pRoom->AllocateAcadData(pt, nType, nIndex) : nullptr;
            if (pGrip != nullptr) grips.append(pGrip);
        };

        const int nSize = pPipe->ConnectorSize();
        const bool bBranch = IsBranch(*pPipe);
        // Stays -1 when there are no joints, so it matches no joint index later.
        int nHold = -1;
        if (nSize > 0) {
            const CGeomSetting* pSetting = CGeomSetting::GetSetting();
            // The remainder keeps the configured joint within the pipe's own: a setting of 5 with
            // two joints gives joint 1. A negative setting keeps its sign in C++, so -1 gives -1
            // and the next line turns it into 0.
            nHold = pSetting != nullptr ? pSetting->m_aHold[kObjectPipe].nConnector % nSize : 0;
            if (nHold < 0) nHold = 0;  // the joint a negative index gives is joint 0
            // A branch is held where it leaves its owner only.
            if (!bBranch)
                add(pPipe->Connector(nHold)->getEnd(), kGripGeneral, nHold);
            else if (nHold == 0)
                add(pPipe->Connector(0)->getEnd(), kGripPipeCommand, 0);
        }

        // The other grips are the outside application's to move.
        if (CZoltEntityArx::GetArx()->m_pfnRequest == nullptr) return Acad::eOk;
        // Joint grips and the centre grip exclude each other. With the joint bit set, an
        // unbranched pipe of two joints held at 0 gets a general grip at joint 0 and a pipe grip
        // at joint 1, and no centre grip.
        if ((pPipe->m_dwKind & kKindJointGrips) != 0) {
            for (int i = 0; i < nSize; ++i) {
                // The held joint is left out so that two grips do not lie on the same point.
                if (i != nHold) add(pPipe->Connector(i)->getEnd(), kGripPipe, i);
            }
        } else if (!bBranch && (pPipe->m_dwKind & kKindNoCentreGrip) == 0) {
            add(pPipe->getCenterPoint(), kGripPipeMove, 0);
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ palette

int CVrexPipe::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    if (pDesc != nullptr && pDesc->pCategory != nullptr && pDesc->pCategory->nCategory == kCategoryTap) {
        const CGeomEntPipe* pPipe = getGeom();
        // A Tap row shows for a branch alone; a pipe without geometry hides it.
        return pPipe != nullptr && IsBranch(*pPipe) ? 1 : 0;
    }
    return CVrexEntity::IsDisplayPropExist(pDesc);
}

int CVrexPipe::GetDisplayTapValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    return Guarded(0, [&]() -> int {
        const CGeomEntPipe* pPipe = getGeom();
        if (pDesc == nullptr || pPipe == nullptr || !IsBranch(*pPipe)) return 0;
        // The variable is created with the row's name, which is how the owner's geometry learns
        // which value is asked for.
        CGeomVariable var(pDesc->lpszName);
        int bFound = 0;
        // The owner is whatever object the reference names: only a pipe with geometry measures.
        AcDbEntity* pOwner = nullptr;
        // A null or erased owner fails to open; bFound then stays 0 and the row has no value.
        if (acdbOpenAcDbEntity(pOwner, CVrexGeomMap::id(pPipe->m_subId), AcDb::kForRead) == Acad::eOk &&
            pOwner != nullptr) {
            // The cast gives null for an object of another class, so such an owner is simply
            // closed again.
            const CVrexPipe* pOwnerPipe = CVrexPipe::cast(pOwner);
            const CGeomEntPipe* pOwnerGeom = pOwnerPipe != nullptr ? pOwnerPipe->getGeom() : nullptr;
            if (pOwnerGeom != nullptr) bFound = pOwnerGeom->CalcTapVariable(pPipe, var);
            // Closed on each path after a successful open, whatever was found. An owner left open
            // for read would block later opening for write.
            pOwner->close();
        }
        // Declared before the conversion so that it is alive while the value is turned into
        // display form.
        CVrexDrawingLength units(this);
        return bFound && CVrexVarRecord::ValueToDisplay(var, pDesc, value) ? 1 : 0;
    });
}

// ------------------------------------------------------------------ stored view

int CVrexPipe::CreateViewportView(CGeomPoint3d ptOrigin, CGeomVector3d vNormal, CGeomVector3d vUp,
                                  const AcMemArray<CGeomViewShell*>& aHiders)
{
    assertWriteEnabled();
    CGeomEntPipe* pPipe = setGeom();
    if (pPipe == nullptr) return 0;
    // Dropped first, so a run that finds nothing hidden does not leave a view made for an earlier
    // direction.
    pPipe->setView(nullptr);

    CGeomViewPort view;
    view.m_ptOrigin = ptOrigin;
    view.m_vUp = vUp;
    view.m_vNormal = vNormal;
    CGeomLayerParam own;
    InitOwnRecord(own);
    view.CreateViewportSet(kObjectPipe, *pPipe->m_pShell, aHiders, &own);

    CVrexLayerTable::CTableForDraw table(kObjectPipe, database());
    // The same two tests as in drawExtraShell: an empty mesh or a switched-off layer record adds
    // nothing to the view.
    if (!pPipe->m_shellGap.isEmpty() && CGeomLayerSet::IsVisible(table.records(), kRecordExtra)) {
        // A copy, so the entity's own look stays as it was used for the body. The type is changed
        // before InitRecord so that the lookup is made for the extra mesh.
        CGeomLayerParam record = own;
        record.m_nType = char(kRecordExtra);
        CGeomLayerSet::InitRecord(table.records(), record);
        view.CreateViewportSet(kObjectPipe, pPipe->m_shellGap, aHiders, &record);
    }
    // An inactive view is not stored, and 1 is still returned: it means there was geometry to work
    // on, not that a view exists.
    if (view.m_bActive) pPipe->setView(&view);
    return 1;
}
