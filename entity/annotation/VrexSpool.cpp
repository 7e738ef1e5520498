/*
 * Reads, writes, draws and measures a sheet of faces laid out on a cell grid. Drawing and snapping
 * walk the face list and wrap each face in a short-lived accessor, handing it the sheet's frame
 * and cell size. Extents and grips both rest on reach, which turns the furthest cells into a width
 * and a height. Open empties the sheet before it picks the reader for the version found.
 */
#include "VrexSpool.h"

#include <algorithm>

#include "GeomListFiling.h"
#include "GeomShell.h"
#include "VrexAccSpoolFace.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexSpool, L"VREX_SPOOL")

namespace {

const wchar_t kMarker[] = L"CVrexSpool";
// Open compares with the literals 1 and 2, so a higher number here needs its own branch there, or
// the sheet could not read back what Save writes.
const char kVersion = 2;

}  // namespace

CVrexSpool::CVrexSpool() {}

CVrexSpool::CVrexSpool(const CVrexSpool& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexSpool::~CVrexSpool() {}

// ------------------------------------------------------------------ record

int CVrexSpool::Save(CVrexFiler* pFiler) const
{
    const CGeomEntSpool* pSheet = getGeom();
    if (pFiler == nullptr || pSheet == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pSheet->SaveInternal(pFiler);
}

int CVrexSpool::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntSpool* pSheet = setGeom();
    if (pSheet == nullptr) return 0;
    pSheet->m_aObjId.setLogicalLength(0);
    // The sheet owns its faces through plain pointers, so they are deleted before the list is
    // emptied; cutting the length alone would leak them. This comes before the version is looked
    // at, so a refused version leaves an empty sheet.
    for (int i = 0; i < pSheet->m_aFace.length(); ++i) delete pSheet->m_aFace[i];
    pSheet->m_aFace.setLogicalLength(0);
    if (cVersion == 1) return openOld(pFiler, *pSheet);
    if (cVersion == 2) return pSheet->OpenInternal(pFiler);
    return 0;
}

int CVrexSpool::openOld(CVrexFiler* pFiler, CGeomEntSpool& sheet)
{
    if (!GeomOpenList<int>(pFiler, sheet.m_aObjId, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                           [pFiler](CGeomObjId& id) { return pFiler->getAdesk(&id); }))
        return 0;
    // A count of 0 is valid: the loop is skipped and the cell size is read next.
    int nFaces = 0;
    if (!pFiler->get(&nFaces)) return 0;
    for (int i = 0; i < nFaces; ++i) {
        char cKind = 0;
        if (!pFiler->get(&cKind)) return 0;
        CGeomAccSpoolFace* pFace = CGeomEntSpool::NewFace(cKind);
        // Without a face object there is nothing to read this face's record with, so the rest of
        // the sheet can't be reached and the read stops.
        if (pFace == nullptr) return 0;
        sheet.m_aFace.append(pFace);  // the sheet's from here, whether or not its record reads
        if (!pFace->Open(pFiler)) return 0;
    }
    return pFiler->get(&sheet.m_fCell);
}

// ------------------------------------------------------------------ drawing

void CVrexSpool::drawFaces(AcGiCommonDraw* pDraw, bool bViewport)
{
    // The flag must match the real type of pDraw, since it alone decides which static_cast is made
    // and nothing checks the cast.
    const CGeomEntSpool* pSheet = getGeom();
    if (pSheet == nullptr) return;
    const CGeomAxis& axis = *pSheet->m_pShell;
    // A null object id means the sheet is in no drawing yet. This is tested before the viewport
    // flag, so both passes then show just the borders.
    const bool bPlaced = !objectId().isNull();
    for (int i = 0; i < pSheet->m_aFace.length(); ++i) {
        CVrexAccSpoolFace face(pSheet->m_aFace[i]);
        if (!bPlaced)
            face.commonDrawBorder(pDraw, axis, pSheet->m_fCell);
        else if (bViewport)
            face.viewportDraw(static_cast<AcGiViewportDraw*>(pDraw), axis, pSheet->m_fCell, this);
        else
            face.worldDraw(static_cast<AcGiWorldDraw*>(pDraw), axis, pSheet->m_fCell, this);
    }
}

Adesk::Boolean CVrexSpool::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        if (pWd == nullptr) return true;
        // False makes the host call subViewportDraw, so drawing here as well would show the faces
        // twice. For other regen types, such as a shaded display, the faces are drawn here and
        // true ends the matter.
        if (pWd->regenType() == kAcGiStandardDisplay) return false;
        drawFaces(pWd, false);
        return true;
    });
}

void CVrexSpool::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        assertReadEnabled();
        if (pVd != nullptr) drawFaces(pVd, true);
    });
}

// ------------------------------------------------------------------ extents, grips, snaps

bool CVrexSpool::reach(double& fRight, double& fBottom, CGeomMatrix3d& matSheet) const
{
    const CGeomEntSpool* pSheet = getGeom();
    if (pSheet == nullptr) return false;
    // Starting from 0 gives an empty sheet a reach of 0 by 0 and still a result of true.
    int nRight = 0;
    int nBottom = 0;
    for (int i = 0; i < pSheet->m_aFace.length(); ++i) {
        if (pSheet->m_aFace[i] == nullptr) continue;
        // The two maxima are taken apart and may come from different faces: with right and bottom
        // of 4 and 3 on one face and 2 and 6 on another, the reach is 4 by 6 cells, or 40 by 60
        // units for a cell of 10.
        nRight = std::max(nRight, int(pSheet->m_aFace[i]->m_rcCell.right));
        nBottom = std::max(nBottom, int(pSheet->m_aFace[i]->m_rcCell.bottom));
    }
    fRight = nRight * pSheet->m_fCell;
    // The depth is positive although the sheet grows down, so callers negate it to get a y
    // coordinate.
    fBottom = nBottom * pSheet->m_fCell;
    matSheet = CVrexAccSpoolFace::SheetFrame(*pSheet->m_pShell);
    return true;
}

Acad::ErrorStatus CVrexSpool::subGetGeomExtents(AcDbExtents& extents) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        double R = 0.0;
        double B = 0.0;
        CGeomMatrix3d F;
        if (!reach(R, B, F)) return Acad::eNoGeometry;
        CGeomPoint3d ptMin(0, -B, 0);
        CGeomPoint3d ptMax(R, 0, 0);
        extents.set(CVrexGeomMap::point(ptMin.transformBy(F)), CVrexGeomMap::point(ptMax.transformBy(F)));
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexSpool::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                               int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        double R = 0.0;
        double B = 0.0;
        CGeomMatrix3d F;
        if (!reach(R, B, F)) return Acad::eNoGeometry;
        // Points are in sheet coordinates: with R 40 and B 60 the corners are (0, 0), (40, 0),
        // (40, -60) and (0, -60), and the side middles (0, -30) and (40, -30). Numbers restart at
        // 0 for the second type, so a grip is known by type and number together.
        const struct
        {
            _GRIPDATATYPE nType;
            int nIndex;
            CGeomPoint3d pt;
        } aGrips[6] = {
            {kGripGeneral, 0, CGeomPoint3d(0, 0, 0)},    {kGripGeneral, 1, CGeomPoint3d(R, 0, 0)},
            {kGripGeneral, 2, CGeomPoint3d(R, -B, 0)},   {kGripGeneral, 3, CGeomPoint3d(0, -B, 0)},
            {kGripSpool, 0, CGeomPoint3d(0, -B / 2, 0)}, {kGripSpool, 1, CGeomPoint3d(R, -B / 2, 0)},
        };
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        if (pRoom == nullptr) return Acad::eOk;
        for (const auto& grip : aGrips) {
            // The table is const, so the point is copied before it is put through the sheet frame.
            CGeomPoint3d pt = grip.pt;
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(pt.transformBy(F), grip.nType, grip.nIndex))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexSpool::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntSpool* pSheet = getGeom();
        if (pSheet == nullptr) return Acad::eNoGeometry;
        // The points are gathered apart from snapPoints, which may already hold others, so that
        // the preview cache below receives this sheet's points alone.
        AcGePoint3dArray aPoints;
        for (int i = 0; i < pSheet->m_aFace.length(); ++i) {
            CVrexAccSpoolFace(pSheet->m_aFace[i])
                .getOsnapPoints(*pSheet->m_pShell, pSheet->m_fCell, osnapMode, gsSelectionMark, pickPoint,
                                lastPoint, viewXform, aPoints, geomIds);
        }
        snapPoints.append(aPoints);
        if (CZoltEntityArx::GetJigSnapType() == kObjectTag)
            CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        return Acad::eOk;
    });
}
