/*
 * Stores a flat region with holes, draws it and gives its snap and grip points, leaving the common
 * part of most jobs to CVrexEntity. Save and Open run in step: base record, head with marker and
 * version, then the geometry's own block. An older version takes the long way through Open, which
 * rebuilds the outline in m_cutset and the thickness from what that version filed. Drawing and
 * grips then work from m_cutset, while the end snap reads the separate point list m_aPoints.
 */
#include "VrexSlab.h"

#include "GeomArc.h"
#include "GeomShell.h"
#include "GeomSetting.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexSlab, L"VREX_SLAB")

namespace {

const wchar_t kMarker[] = L"CVrexSlab";
const char kVersion = 5;

}  // namespace

CVrexSlab::CVrexSlab() {}

// The base is built by its default constructor, so the new object takes over just what
// CVrexEntity's assignment copies.
CVrexSlab::CVrexSlab(const CVrexSlab& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexSlab::~CVrexSlab() {}

// ------------------------------------------------------------------ record

int CVrexSlab::Save(CVrexFiler* pFiler) const
{
    const CGeomEntSlab* pSlab = getGeom();
    if (pFiler == nullptr || pSlab == nullptr) return 0;
    // The chain stops at the first step that fails and gives 0. Open reads the parts in this same
    // order, so both must change together, with a higher kVersion for a new layout.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pSlab->SaveInternal(pFiler);
}

int CVrexSlab::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntSlab* pSlab = setGeom();
    if (pSlab == nullptr) return 0;
    // Cleared before the version is looked at, since versions 0 to 2 do not call m_cutset.Open and
    // must not build on curves left from earlier.
    pSlab->m_cutset.clear();
    if (cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pSlab->OpenInternal(pFiler);

    using namespace VrexBuilding;
    // The cases read only what each version filed after its head; version 2 has nothing there, and
    // its outline comes from WireToOuter below.
    switch (cVersion) {
        case 0:
            if (!OpenPoints(pFiler, pSlab->m_aPoints)) return 0;
            break;
        case 1:
            if (!OpenOldWire(pFiler, *pSlab)) return 0;
            break;
        case 2:
            break;
        default:
            if (!pSlab->m_cutset.Open(pFiler)) return 0;
            // Version 4 files the thickness right after the outline, so it is complete here;
            // version 3 goes on to take it from the variable.
            if (cVersion == 4) return pFiler->get(&pSlab->m_fThickness);
            break;
    }
    if (cVersion <= 2) WireToOuter(*pSlab, pSlab->m_cutset);
    if (cVersion <= 1) {
        // The oldest records named the slab's sizes one place apart.
        AddPropDouble(L"Length", GetPropDouble(L"Width"));
        // Width may change only after Length has taken its old value: an old Width of 6 and Depth
        // of 4 become Length 6 and Width 4. In the other order both would end as 4.
        AddPropDouble(L"Width", GetPropDouble(L"Depth"));
    }
    pSlab->m_fThickness = SizeOf(*this, L"Height");
    return 1;
}

// ------------------------------------------------------------------ drawing

Adesk::Boolean CVrexSlab::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntSlab* pSlab = getGeom();
        // True tells the host that no viewport drawing is needed, which fits an object with
        // nothing to show.
        if (pSlab == nullptr) return true;
        return VrexBuilding::WorldDrawRegion(*this, pSlab->m_cutset, pWd);
    });
}

void CVrexSlab::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        assertReadEnabled();
        CVrexEntity::subViewportDraw(pVd);
        if (const CGeomEntSlab* pSlab = getGeom()) VrexBuilding::DrawHoles(pSlab->m_cutset, pVd);
    });
}

// ------------------------------------------------------------------ snaps and grips

Acad::ErrorStatus CVrexSlab::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntSlab* pSlab = getGeom();
        if (pSlab == nullptr) return Acad::eNoGeometry;
        if (osnapMode != AcDb::kOsModeEnd)
            return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                  snapPoints, geomIds);
        // A list of its own keeps points already in snapPoints out of the preview cache.
        AcGePoint3dArray aPoints;
        CVrexGeomMap::point(pSlab->m_aPoints, aPoints);
        CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        snapPoints.append(aPoints);
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexSlab::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                              int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntSlab* pSlab = getGeom();
        if (pSlab == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without a grip store the call still succeeds and adds no grips.
        if (pRoom == nullptr) return Acad::eOk;
        // The grips stand on the face the slab is held by.
        double fRaise = 0.0;
        // With a thickness of 200, choice 0 raises the grips by 100, choice 2 lowers them by 100,
        // and another choice leaves them at the outline's level.
        switch (CGeomSetting::GetSetting()->m_aHold[kObjectSlab].nVertical) {
            case 0:
                fRaise = 0.5 * pSlab->m_fThickness;
                break;
            case 2:
                fRaise = -0.5 * pSlab->m_fThickness;
                break;
            default:
                break;
        }
        // The shift follows the slab's own Z direction, so it stays square to a tilted slab.
        const CGeomVector3d vRaise = pSlab->m_pShell->m_vZDir * fRaise;
        const CGeomCut& outline = pSlab->m_cutset.m_cut;
        for (int i = 0; i < outline.length(); ++i) {
            const CGeomLine* pCurve = outline[i];
            const CGeomArc* pArc = pCurve->IsArc() ? static_cast<const CGeomArc*>(pCurve) : nullptr;
            const CGeomPoint3d ptMiddle = pArc != nullptr ? pArc->GetPoint() : pCurve->GetMidPoint();
            // Both grips of a curve carry the same index and differ by type alone. Starts get no
            // grip: in a closed outline each is the finish of the curve before, so four curves
            // give eight grips.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(ptMiddle + vRaise, kGripSlabVertex, i))
                grips.append(pGrip);
            if (AcDbGripData* pGrip =
                    pRoom->AllocateAcadData(pCurve->GetFinish() + vRaise, kGripSlabPoint, i))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}
