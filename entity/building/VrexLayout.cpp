/*
 * Draws, files, snaps, grips and intersects a straight line given by two points, which the
 * CGeomEntLayout holds. Drawing, the end and centre snaps and the grips work from those points
 * directly. Other snap modes and intersections go through a temporary host line built from the
 * same points at each call, so it follows the latest edit. Grip editing is a pair:
 * subGetGripPoints stores a type and an index in each grip, and subMoveGripPointsAt reads them
 * back to choose what moves.
 */
#include "VrexLayout.h"

#include <memory>

#include "GeomFunc3d.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripData.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/entities.h"
#include "host/gi.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexLayout, L"VREX_LAYOUT")

namespace {

const wchar_t kMarker[] = L"CVrexLayout";
const char kVersion = 2;

// The marker drawn for a line without length, in drawing units whatever the drawing's scale.
const double kMarkerRadius = 1.0;

// These go into the grips when they are offered and are switched on when one is moved, so both
// methods must use the same values.
const int kGripStart = 0;
const int kGripFinish = 1;

// The host line of a layout's two points; null without geometry.
std::unique_ptr<AcDbLine> HostLine(const CVrexLayout& layout)
{
    // The line is built in memory and belongs to the caller, whose unique_ptr frees it. Callers
    // must rule out null before using it.
    const CGeomEntLayout* pLayout = layout.getGeom();
    if (pLayout == nullptr) return nullptr;
    return std::make_unique<AcDbLine>(CVrexGeomMap::point(pLayout->getStart()),
                                      CVrexGeomMap::point(pLayout->getFinish()));
}

}  // namespace

CVrexLayout::CVrexLayout() {}

CVrexLayout::CVrexLayout(const CVrexLayout& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexLayout::~CVrexLayout() {}

// ------------------------------------------------------------------ record

int CVrexLayout::Save(CVrexFiler* pFiler) const
{
    const CGeomEntLayout* pLayout = getGeom();
    if (pFiler == nullptr || pLayout == nullptr) return 0;
    // The version written here is the one Open passes straight to OpenInternal, so a change to the
    // internal block needs a new number and a branch for the old form.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pLayout->SaveInternal(pFiler);
}

int CVrexLayout::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntLayout* pLayout = setGeom();
    // A negative version is refused like one newer than this code knows, before any of the
    // layout's own data is read.
    if (pLayout == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pLayout->OpenInternal(pFiler);

    // The points are read into locals and set only after every read has succeeded, so a short
    // record leaves the layout's own points as they were.
    CGeomPoint3d ptStart;
    CGeomPoint3d ptFinish;
    if (!pFiler->get(&ptStart) || !pFiler->get(&ptFinish)) return 0;
    if (cVersion == 0) {
        // Two values no longer used.
        double fUnused = 0.0;
        // Version 0 files start, finish and two doubles, version 1 only the two points. The
        // doubles must still be read to bring the filer to the end of the record.
        if (!pFiler->get(&fUnused) || !pFiler->get(&fUnused)) return 0;
    }
    pLayout->setStart(ptStart);
    pLayout->setFinish(ptFinish);
    return 1;
}

// ------------------------------------------------------------------ drawing

Adesk::Boolean CVrexLayout::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntLayout* pLayout = getGeom();
        if (pLayout == nullptr || pWd == nullptr) return true;
        const CGeomPoint3d ptStart = pLayout->getStart();
        const CGeomPoint3d ptFinish = pLayout->getFinish();
        // A polyline between coinciding points would have no length to show, so the circle keeps
        // the layout visible. The test uses the shared geometric tolerance, so nearly equal points
        // count too. The circle lies parallel to the world XY plane.
        if (ptStart.isEqualTo(ptFinish, CGeomFunc3d::g_fTolerance)) {
            pWd->geometry().circle(CVrexGeomMap::point(ptStart), kMarkerRadius, AcGeVector3d::kZAxis);
        } else {
            const AcGePoint3d aPoints[2] = {CVrexGeomMap::point(ptStart), CVrexGeomMap::point(ptFinish)};
            pWd->geometry().polyline(2, aPoints, nullptr, -1);
        }
        return true;
    });
}

// ------------------------------------------------------------------ snaps

Acad::ErrorStatus CVrexLayout::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntLayout* pLayout = getGeom();
        if (pLayout == nullptr) return Acad::eNoGeometry;
        // Collected apart from snapPoints, which may already hold points of the caller, so that
        // only this layout's points go to the preview cache.
        AcGePoint3dArray aPoints;
        if (osnapMode == AcDb::kOsModeEnd) {
            aPoints.append(CVrexGeomMap::point(pLayout->getStart()));
            aPoints.append(CVrexGeomMap::point(pLayout->getFinish()));
        } else if (osnapMode == AcDb::kOsModeCen) {
            // The middle answers the centre mode here. The host's own midpoint mode falls to the
            // branch below, where the line gives the same place.
            aPoints.append(CVrexGeomMap::center(pLayout->getStart(), pLayout->getFinish()));
        } else {
            // HostLine cannot give null here, since the geometry was checked above. These points
            // go to the caller only, not to the preview cache.
            return HostLine(*this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                   viewXform, snapPoints, geomIds);
        }
        CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        snapPoints.append(aPoints);
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexLayout::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                                int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntLayout* pLayout = getGeom();
        if (pLayout == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without a grip room the layout offers no grips, and the call still succeeds.
        if (pRoom == nullptr) return Acad::eOk;
        // The middle and the start both carry index 0, so a grip is told apart by its type first
        // and by its index only within kGripLayout.
        const struct
        {
            CGeomPoint3d pt;
            _GRIPDATATYPE nType;
            int nIndex;
        } aGrips[] = {{pLayout->getCenter(), kGripGeneral, 0},
                      {pLayout->getStart(), kGripLayout, kGripStart},
                      {pLayout->getFinish(), kGripLayout, kGripFinish}};
        for (const auto& grip : aGrips) {
            // A grip that could not be allocated is left out and the rest are still offered.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(grip.pt, grip.nType, grip.nIndex))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexLayout::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                   const AcGeVector3d& offset, int)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (gripAppData.isEmpty()) return Acad::eInvalidContext;
        // Later entries are not looked at: with the start first and the finish second, an offset
        // of (10,0,0) moves the start alone. The cast is unchecked, so an entry must be null or
        // point to a CVrexGripData.
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(gripAppData[0]);
        AcGeMatrix3d translation;
        translation.setToTranslation(offset);
        if (pData == nullptr) return transformBy(translation);
        CGeomEntLayout* pLayout = setGeom();
        if (pLayout == nullptr) return Acad::eNoGeometry;
        if (pData->GetType() == kGripGeneral) return transformBy(translation);
        if (pData->GetType() != kGripLayout) return Acad::eInvalidContext;
        const CGeomVector3d vOffset = CVrexGeomMap::vector(offset);
        switch (pData->GetIndex()) {
            case kGripStart:
                // The other end stays put, so length and direction change: from (0,0,0) to
                // (100,0,0), an offset of (0,50,0) puts the start at (0,50,0) and leaves the
                // finish at (100,0,0).
                pLayout->setStart(pLayout->getStart() + vOffset);
                return Acad::eOk;
            case kGripFinish:
                pLayout->setFinish(pLayout->getFinish() + vOffset);
                return Acad::eOk;
            default:
                return Acad::eInvalidContext;
        }
    });
}

// ------------------------------------------------------------------ intersections

Acad::ErrorStatus CVrexLayout::subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                                AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                                Adesk::GsMarker otherGsMarker) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // A null entity or the layout itself counts as no intersection: success, with no points
        // added.
        if (pEnt == nullptr || pEnt == this) return Acad::eOk;
        std::unique_ptr<AcDbLine> pLine = HostLine(*this);
        if (!pLine) return Acad::eNoGeometry;
        // Another layout meets as its line too, not as the circle it may draw.
        if (const CVrexLayout* pOther = CVrexLayout::cast(pEnt)) {
            // Both lines are temporaries that live until the call returns; the points found are
            // appended to the caller's array.
            std::unique_ptr<AcDbLine> pOtherLine = HostLine(*pOther);
            if (!pOtherLine) return Acad::eNoGeometry;
            return pLine->intersectWith(pOtherLine.get(), intType, points, thisGsMarker, otherGsMarker);
        }
        return pLine->intersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
    });
}
