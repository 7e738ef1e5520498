/*
 * Reads and writes the joist's record, draws and snaps it by its wire, and gives the palette the
 * elevations of its far end. Save and Open walk the same order: the entity base part, the marker
 * with the version, then the joist's block. Open also turns older layouts into the current
 * members. Drawing and snapping look at m_nDrawType first and leave other draw types to
 * CVrexEntity, while the grips come from the wire in either case. Far-end elevation rows go from
 * GetDisplayElevValue to GetDisplayElevPropValue.
 */
#include "VrexBar.h"

#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "GeomWire.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGeomWire.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexBar, L"VREX_BAR")

namespace {

const wchar_t kMarker[] = L"CVrexBar";
// Open gives only a record of exactly this version to OpenInternal and refuses higher ones, so
// raising the number also needs a branch there for version 6.
const char kVersion = 6;

// Read in two places: by Open for lengths an old record did not file, and by
// GetDisplayElevPropValue for the far end's rise.
const wchar_t kTopCordLength[] = L"TopCordLength";
const wchar_t kBottomCordLength[] = L"BottomCordLength";

}  // namespace

CVrexBar::CVrexBar() {}

CVrexBar::CVrexBar(const CVrexBar& other) : CVrexEntityOf()
{
    // The base is default-constructed above, so only what this assignment copies reaches the new
    // object; the joist's geometry is not taken over here.
    CVrexEntity::operator=(other);
}

CVrexBar::~CVrexBar() {}

// ------------------------------------------------------------------ record

int CVrexBar::Save(CVrexFiler* pFiler) const
{
    const CGeomEntBar* pBar = getGeom();
    if (pFiler == nullptr || pBar == nullptr) return 0;
    // The chain stops at the first part that fails, and its order is the record's layout, which
    // Open has to follow.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pBar->SaveInternal(pFiler);
}

int CVrexBar::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntBar* pBar = setGeom();
    // A record of a later version is refused here, since its layout is unknown to the branches
    // below.
    if (pBar == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pBar->OpenInternal(pFiler);

    // What an older version does not file starts as in a new joist.
    double* const aSizes[] = {&pBar->m_fValue1, &pBar->m_fValue2, &pBar->m_fValue3,
                              &pBar->m_fValue4, &pBar->m_fValue5, &pBar->m_fValue6,
                              &pBar->m_fValue7, &pBar->m_fValue8, &pBar->m_fValue9};
    // Gives the members no branch fills a defined value: version 0 files points only, so m_fValue1
    // to m_fValue4 stay 0.
    for (double* pSize : aSizes) *pSize = 0.0;

    using namespace VrexBuilding;
    // The three tests follow the order of the data in the record and overlap on purpose: version 2
    // reads the old wire and then both pairs, version 3 the pairs alone.
    if (cVersion == 0 && !OpenPoints(pFiler, pBar->m_aPoints)) return 0;
    if ((cVersion == 1 || cVersion == 2) && !OpenOldWire(pFiler, *pBar)) return 0;
    if (cVersion >= 2 && (!OpenPair(pFiler, pBar->m_fValue1, pBar->m_fValue2) ||
                          !OpenPair(pFiler, pBar->m_fValue3, pBar->m_fValue4)))
        return 0;
    // The filed lengths: the chords' from version 4, the seat, depth and bearing from version 5.
    const int nFiled = cVersion == 4 ? 2 : cVersion == 5 ? 5 : 0;
    // aSizes[4] is m_fValue5, so version 4 reads m_fValue5 and m_fValue6 here and the loop below
    // fills m_fValue7 to m_fValue9. Version 5 reads all five and versions 0 to 3 none.
    for (int i = 0; i < nFiled; ++i) {
        if (!pFiler->get(aSizes[4 + i])) return 0;
    }
    // The order must match aSizes from index 4 on, because one index i picks both the name and the
    // member.
    const wchar_t* const aNames[] = {kTopCordLength, kBottomCordLength, L"SeatDepth", L"JoistDepth",
                                     L"BearingLength"};
    for (int i = nFiled; i < 5; ++i) *aSizes[4 + i] = SizeOf(*this, aNames[i]);
    return 1;
}

// ------------------------------------------------------------------ drawing, snaps and grips

Adesk::Boolean CVrexBar::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntBar* pBar = getGeom();
        if (pBar == nullptr) return false;
        if (pBar->m_nDrawType != kDrawTypeWire) return CVrexEntity::subWorldDraw(pWd);
        // In ObjectARX a false answer makes the host call subViewportDraw for each viewport, which
        // then does the drawing.
        if (is2DRegenMode(pWd)) return false;
        CVrexGeomWire(pBar->getWire()).commonDrawFirst(pWd);
        return true;
    });
}

void CVrexBar::subViewportDraw(AcGiViewportDraw* pVd)
{
    viewportDrawAsEntity(pVd);
}

Acad::ErrorStatus CVrexBar::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                              const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                              const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                              AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntBar* pBar = getGeom();
        if (pBar == nullptr) return Acad::eNoGeometry;
        if (pBar->m_nDrawType != kDrawTypeWire)
            return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                  snapPoints, geomIds);
        CVrexGeomWire(pBar->getWire())
            .getOsnapPointsFirst(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                 geomIds);
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexBar::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                             int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntBar* pBar = getGeom();
        if (pBar == nullptr) return Acad::eNoGeometry;
        AcGePoint3dArray aPoints;
        AcDbIntArray aModes;
        AcDbIntArray aIds;
        CVrexGeomWire(pBar->getWire()).getGripPointsFirst(aPoints, aModes, aIds);
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without a grip room the joist has no grips to offer, which is answered as success with
        // the array untouched.
        if (pRoom == nullptr) return Acad::eOk;
        // A point whose grip cannot be allocated is skipped and the others are still offered.
        for (int i = 0; i < aPoints.length(); ++i) {
            if (AcDbGripData* pGrip =
                    pRoom->AllocateAcadData(CVrexGeomMap::point(aPoints[i]), kGripGeneral, 0))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ elevations

int CVrexBar::GetDisplayElevValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    _ELEVATIONTYPE nType;
    bool bEnd = false;
    // bEnd is tested last, after ElevationRow has set it; a null row or one of the joist's near
    // end falls through to the entity.
    if (pDesc != nullptr && VrexBuilding::ElevationRow(pDesc->lpszName, nType, bEnd) && bEnd)
        return GetDisplayElevPropValue(pDesc, value);
    return CVrexEntity::GetDisplayElevValue(pDesc, value);
}

int CVrexBar::GetDisplayElevPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value)
{
    // A missing row leaves pBar null too, so the test below returns before it reads lpszName.
    const CGeomEntBar* pBar = pDesc != nullptr ? getGeom() : nullptr;
    _ELEVATIONTYPE nType;
    bool bEnd = false;
    if (pBar == nullptr || !VrexBuilding::ElevationRow(pDesc->lpszName, nType, bEnd)) return 0;
    // The far end lies the chord's length along X: its rise is that length times X's climb.
    double fRise = 0.0;
    if (bEnd) {
        // The centre row uses the top chord's length as well. With a length of 240 and m_vXDir.z
        // of 0.05 the far end lies 12 higher; a negative z lowers it.
        const double fLength = GetPropDouble(nType == kElevationBottom ? kBottomCordLength : kTopCordLength);
        fRise = fLength * pBar->m_pShell->m_vXDir.z;
    }
    // The rise is added before the conversion, so that both parts are converted together.
    elevationToDisplay(GetElevation(nType) + fRise, value);
    return 1;
}
