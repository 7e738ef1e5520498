/*
 * Stores a straight member and works out its grips, snaps and elevations from its frame m_pShell:
 * the origin is the start, and Z times m_fLength leads to the end. Open fills the section extents
 * and the length from any known version, and grips and snaps are computed from the geometry at
 * each call. subGetOsnapPoints picks a helper by mode, and the helpers pass a local point list to
 * offerSnapPoints, which feeds both the preview cache and the host. The hold setting shifts the
 * grips, while the snap setting shifts the near point of a member not drawn as wire.
 */
#include "VrexSteel.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomSetting.h"
#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "GeomWire.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gecurve.h"
#include "host/gi.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexSteel, L"VREX_STEEL")

namespace {

const wchar_t kMarker[] = L"CVrexSteel";
const char kVersion = 5;

const wchar_t kLength[] = L"Length";

// The distance a nearest candidate must beat first.
const double kFarAway = 2147483647.0;

// The offset of a hold or snap choice along one section axis: the extent on the near side (0),
// on the far side (2), or none (any other choice).
double SideOffset(int nChoice, double fNear, double fFar)
{
    // With extents of -50 and 50, choice 0 gives -50, choice 2 gives 50, and choice 1 gives 0,
    // which stays on the axis.
    return nChoice == 0 ? fNear : nChoice == 2 ? fFar : 0.0;
}

// The quarter of a turn the member is rolled into about its own axis: 0 with Y about upright, 1,
// 2 and 3 after a quarter, a half and three quarters of a turn.
int RollSector(const CGeomAxis& axis)
{
    const CGeomVector3d vZ = axis.m_vZDir;
    // The reference vector, the member's Z flattened into plan, gives the angle its sense of turn.
    // Without it a roll of 90 degrees and one of 270 would look the same.
    const double fRoll = axis.vYDir().angleTo(CGeomVector3d::kZAxis, CGeomVector3d(vZ.x, vZ.y, 0.0));
    // An eighth of a turn, 45 degrees, so the limits lie at 45, 135, 225 and 315 degrees. A roll
    // of 100 degrees falls into sector 1.
    const double kQuarter = GeomConst::kPi / 4;
    // Sector 0 lies on both sides of zero and needs two tests: 10 degrees and 350 degrees both
    // belong to it.
    if (fRoll < kQuarter || fRoll >= 7 * kQuarter) return 0;
    if (fRoll < 3 * kQuarter) return 1;
    if (fRoll < 5 * kQuarter) return 2;
    return 3;
}

}  // namespace

CVrexSteel::CVrexSteel() {}

// The base is default-constructed and then assigned as a CVrexEntity, so this constructor itself
// passes on no lengths or section extents.
CVrexSteel::CVrexSteel(const CVrexSteel& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexSteel::~CVrexSteel() {}

// ------------------------------------------------------------------ record

int CVrexSteel::Save(CVrexFiler* pFiler) const
{
    const CGeomEntSteel* pSteel = getGeom();
    if (pFiler == nullptr || pSteel == nullptr) return 0;
    // The base record goes first and the head second, because Open needs the version before it can
    // tell how to read the rest. A failing step skips those after it and gives 0.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pSteel->SaveInternal(pFiler);
}

int CVrexSteel::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntSteel* pSteel = setGeom();
    if (pSteel == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pSteel->OpenInternal(pFiler);

    // What an older version does not file starts as in a new member.
    pSteel->m_fMinX = pSteel->m_fMaxX = pSteel->m_fMinY = pSteel->m_fMaxY = 0.0;
    using namespace VrexBuilding;
    // The tests below run in filing order and each version passes through those that apply.
    // Version 0 reads points, version 1 the old wire, version 2 the wire and then both pairs, and
    // versions 3 and 4 the pairs alone. Moving one would read the values of another from the
    // stream.
    if (cVersion == 0 && !OpenPoints(pFiler, pSteel->m_aPoints)) return 0;
    if ((cVersion == 1 || cVersion == 2) && !OpenOldWire(pFiler, *pSteel)) return 0;
    // The X pair is filed before the Y pair. Versions 0 and 1 have neither and keep the zeros set
    // above.
    if (cVersion >= 2 && (!OpenPair(pFiler, pSteel->m_fMinX, pSteel->m_fMaxX) ||
                          !OpenPair(pFiler, pSteel->m_fMinY, pSteel->m_fMaxY)))
        return 0;
    // Version 4 ends with the length itself, so the result of that read is the result of the whole
    // call.
    if (cVersion == 4) return pFiler->get(&pSteel->m_fLength);
    pSteel->m_fLength = SizeOf(*this, kLength);
    return 1;
}

// ------------------------------------------------------------------ drawing and grips

void CVrexSteel::subViewportDraw(AcGiViewportDraw* pVd)
{
    viewportDrawAsEntity(pVd);
}

Acad::ErrorStatus CVrexSteel::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                               int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntSteel* pSteel = getGeom();
        if (pSteel == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // No grip store means no grips, not an error.
        if (pRoom == nullptr) return Acad::eOk;
        // The member's line on the side of the section its hold setting picks.
        const CGeomAxis& axis = *pSteel->m_pShell;
        const tagHOLDSETTING& hold = CGeomSetting::GetSetting()->m_aHold[kObjectSteel];
        const CGeomPoint3d ptBase =
            axis.m_ptOrigin + axis.m_vXDir * SideOffset(hold.nLength, pSteel->m_fMinX, pSteel->m_fMaxX) +
            axis.vYDir() * SideOffset(hold.nVertical, pSteel->m_fMinY, pSteel->m_fMaxY);
        const CGeomVector3d vLength = axis.m_vZDir * pSteel->m_fLength;
        // All three grips come from the shifted base, so they stay in line. The middle and the
        // start share index 0 and are told apart by type.
        const struct
        {
            CGeomPoint3d pt;
            _GRIPDATATYPE nType;
            int nIndex;
        } aGrips[] = {{ptBase + vLength * 0.5, kGripGeneral, 0},
                      {ptBase, kGripSteel, 0},
                      {ptBase + vLength, kGripSteel, 1}};
        for (const auto& grip : aGrips) {
            // A grip that cannot be allocated is left out and the others are still offered.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(grip.pt, grip.nType, grip.nIndex))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ snaps

Acad::ErrorStatus CVrexSteel::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        // Modes with a helper return its status directly; the entity answers the rest, and those
        // points do not pass through offerSnapPoints here.
        switch (osnapMode) {
            case AcDb::kOsModeEnd:
                return getOsnapEndPoints(snapPoints);
            case AcDb::kOsModeMid:
                return getOsnapMiddlePoints(gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                            geomIds);
            case AcDb::kOsModeNode:
                return getOsnapNodePoints(snapPoints);
            case AcDb::kOsModeNear:
                return getOsnapNearPoints(gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                          geomIds);
            default:
                return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                      viewXform, snapPoints, geomIds);
        }
    });
}

// The cache gets only the points of this call, filed under the mode and this object's id, which is
// why the helpers collect in a list of their own and not in snapPoints.
void CVrexSteel::offerSnapPoints(AcDb::OsnapMode osnapMode, const AcGePoint3dArray& aPoints,
                                 AcGePoint3dArray& snapPoints) const
{
    CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
    snapPoints.append(aPoints);
}

Acad::ErrorStatus CVrexSteel::getOsnapEndPoints(AcGePoint3dArray& snapPoints) const
{
    const CGeomEntSteel* pSteel = getGeom();
    if (pSteel == nullptr) return Acad::eNoGeometry;
    const CGeomAxis& axis = *pSteel->m_pShell;
    AcGePoint3dArray aPoints;
    // Both ends lie on the member's axis itself; neither the hold nor the snap setting moves them,
    // unlike the grips.
    aPoints.append(CVrexGeomMap::point(axis.m_ptOrigin));
    aPoints.append(CVrexGeomMap::point(axis.m_ptOrigin + axis.m_vZDir * pSteel->m_fLength));
    offerSnapPoints(AcDb::kOsModeEnd, aPoints, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus CVrexSteel::getOsnapNodePoints(AcGePoint3dArray& snapPoints) const
{
    const CGeomEntSteel* pSteel = getGeom();
    if (pSteel == nullptr) return Acad::eNoGeometry;
    AcGePoint3dArray aPoints;
    CVrexGeomMap::point(pSteel->m_aPoints, aPoints);
    offerSnapPoints(AcDb::kOsModeNode, aPoints, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus CVrexSteel::getOsnapMiddlePoints(Adesk::GsMarker gsSelectionMark,
                                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                   const AcGeMatrix3d& viewXform,
                                                   AcGePoint3dArray& snapPoints, AcDbIntArray& geomIds) const
{
    const CGeomEntSteel* pSteel = getGeom();
    if (pSteel == nullptr) return Acad::eNoGeometry;
    AcGePoint3dArray aPoints;
    if (pSteel->m_nDrawType == kDrawTypeWire) {
        // The entity's points go into the local list first, so that they reach the preview cache
        // too.
        CVrexEntity::subGetOsnapPoints(AcDb::kOsModeMid, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                       aPoints, geomIds);
    } else {
        // The middle of the mesh edge nearest the pick, then the middle of every wire item.
        const CGeomShell& shell = *pSteel->m_pShell;
        const CGeomPoint3d ptPick = CVrexGeomMap::point(pickPoint);
        CGeomPoint3d ptNearest;
        double fNearest = kFarAway;
        for (int f = 0; f < shell.m_aFaces.length(); ++f) {
            const AcMemArray<short>& aLoop = shell.m_aFaces[f].m_aLoop;
            for (int i = 0; i < aLoop.length(); ++i) {
                const int a = aLoop[i];
                // The remainder closes the loop: in a face of four points, the edge after index 3
                // runs back to index 0.
                const int b = aLoop[(i + 1) % aLoop.length()];
                // An index outside the point list would read past the array, so an edge with such
                // an end is passed over.
                if (a < 0 || b < 0 || a >= shell.m_aPoints.length() || b >= shell.m_aPoints.length())
                    continue;
                const CGeomPoint3d ptMiddle =
                    shell.m_aPoints[a] + (shell.m_aPoints[b] - shell.m_aPoints[a]) * 0.5;
                const double fDistance = ptMiddle.distanceTo(ptPick);
                // A strict comparison keeps the first of equal distances, so an edge shared by two
                // faces, met twice with the same middle, changes nothing the second time.
                if (fDistance < fNearest) {
                    fNearest = fDistance;
                    ptNearest = ptMiddle;
                }
            }
        }
        aPoints.append(CVrexGeomMap::point(ptNearest));
        // The mesh gives a single point chosen by distance, while each wire item adds its middle
        // however far it is from the pick.
        if (const CGeomWire* pWire = pSteel->getWire()) {
            for (int i = 0; i < pWire->m_aItems.length(); ++i)
                aPoints.append(CVrexGeomMap::point(pWire->m_aItems[i]->GetMidPoint()));
        }
    }
    offerSnapPoints(AcDb::kOsModeMid, aPoints, snapPoints);
    return Acad::eOk;
}

Acad::ErrorStatus CVrexSteel::getOsnapNearPoints(Adesk::GsMarker gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const
{
    const CGeomEntSteel* pSteel = getGeom();
    if (pSteel == nullptr) return Acad::eNoGeometry;
    AcGePoint3dArray aPoints;
    if (pSteel->m_nDrawType == kDrawTypeWire) {
        CVrexEntity::subGetOsnapPoints(AcDb::kOsModeNear, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                       aPoints, geomIds);
        offerSnapPoints(AcDb::kOsModeNear, aPoints, snapPoints);
        return Acad::eOk;
    }
    // The wire point nearest the line of sight through the pick, each item taken as its line and
    // held to its own ends.
    AcGeVector3d vView = AcGeVector3d::kZAxis;
    // The inverse transform brings the view's Z axis back into drawing coordinates, where the pick
    // and the wire points are compared.
    vView.transformBy(viewXform.inverse());
    const AcGeLine3d sight(pickPoint, vView);
    const CGeomPoint3d ptPick = CVrexGeomMap::point(pickPoint);
    CGeomPoint3d ptNearest;
    double fNearest = kFarAway;
    if (const CGeomWire* pWire = pSteel->getWire()) {
        for (int i = 0; i < pWire->m_aItems.length(); ++i) {
            const CGeomLine& item = *pWire->m_aItems[i];
            const CGeomPoint3d ptStart = item.GetStart();
            const CGeomPoint3d ptEnd = item.GetFinish();
            CGeomPoint3d pt = ptStart;
            // Two equal ends give no direction for a line, so such an item is represented by its
            // start.
            if (!ptStart.isEqualTo(ptEnd, GeomConst::kFixedEps)) {
                // The lines have no ends, so the closest point can lie outside the item. For an
                // item from x = 0 to x = 10 and a closest point at x = 14, isOn fails and the
                // nearer end, x = 10, is taken.
                AcGePointOnCurve3d onItem;
                AcGePointOnCurve3d onSight;
                AcGeLine3d(CVrexGeomMap::point(ptStart), CVrexGeomMap::point(ptEnd))
                    .getClosestPointTo(sight, onItem, onSight);
                pt = CVrexGeomMap::point(onItem.point());
            }
            if (!item.isOn(pt)) pt = pt.distanceTo(ptStart) < pt.distanceTo(ptEnd) ? ptStart : ptEnd;
            // Items are ranked by distance from the pick itself; the line of sight only served to
            // find the point on each item.
            const double fDistance = pt.distanceTo(ptPick);
            if (fDistance < fNearest) {
                fNearest = fDistance;
                ptNearest = pt;
            }
        }
    }
    // Shifted to the face of the section the snap setting picks, by how the member is rolled.
    const CGeomAxis& axis = *pSteel->m_pShell;
    const CGeomVector3d vX = axis.m_vXDir * pSteel->m_fMinX;
    const CGeomVector3d vY = axis.vYDir() * pSteel->m_fMinY;
    // Per sector, the shift of choice 0; choice 2 shifts the other way.
    const CGeomVector3d aVertical[4] = {-vY, vX, vY, -vX};
    const CGeomVector3d aLength[4] = {-vX, -vY, vX, vY};
    const tagHOLDSETTING& snap = CGeomSetting::GetSetting()->m_aSnap[kObjectSteel];
    const int nSector = RollSector(axis);
    // The two choices act separately and their shifts add up. A choice of 1 in both leaves the
    // point on the wire.
    if (snap.nVertical == 0) ptNearest += aVertical[nSector];
    if (snap.nVertical == 2) ptNearest -= aVertical[nSector];
    if (snap.nLength == 0) ptNearest += aLength[nSector];
    if (snap.nLength == 2) ptNearest -= aLength[nSector];
    aPoints.append(CVrexGeomMap::point(ptNearest));
    offerSnapPoints(AcDb::kOsModeNear, aPoints, snapPoints);
    return Acad::eOk;
}

// ------------------------------------------------------------------ elevations

int CVrexSteel::GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    _ELEVATIONTYPE nType;
    bool bEnd = false;
    // ElevationRow fills nType and bEnd from the row's name, and the null test must come before
    // the name is read. Only a far-end row takes the branch.
    if (pDesc != nullptr && VrexBuilding::ElevationRow(pDesc->lpszName, nType, bEnd) && bEnd)
        return GetDisplayElevPropValue(pDesc, value);
    return CVrexEntity::GetDisplayElevValue(pDesc, value);
}

int CVrexSteel::GetDisplayElevPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    // getGeom is asked only when there is a row, so the one null test below covers a missing row
    // and missing geometry alike.
    const CGeomEntSteel* pSteel = pDesc != nullptr ? getGeom() : nullptr;
    _ELEVATIONTYPE nType;
    bool bEnd = false;
    if (pSteel == nullptr || !VrexBuilding::ElevationRow(pDesc->lpszName, nType, bEnd)) return 0;
    // The far end lies the member's length along Z: its rise is that length times Z's climb.
    const double fRise = bEnd ? GetPropDouble(kLength) * pSteel->m_pShell->m_vZDir.z : 0.0;
    // The rise is added before the conversion, so both parts are still in the same unit.
    elevationToDisplay(GetElevation(nType) + fRise, value);
    return 1;
}
