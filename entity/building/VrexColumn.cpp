/*
 * Files a building column and answers its end-point snaps, with the data held in the
 * CGeomEntColumn that getGeom and setGeom give. Save writes only the current form of the record;
 * Open hands that form to the column whole, or fills the fields of an older one itself. For the
 * end snap the wire's first curve serves as the axis, and points of the point list count when they
 * lie in one plane square to it. The other snap modes go to the base class.
 */
#include "VrexColumn.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomSetting.h"
#include "GeomWire.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"

VREX_DEFINE_ENTITY(CVrexColumn, L"VREX_COLUMN")

namespace {

const wchar_t kMarker[] = L"CVrexColumn";
const char kVersion = 4;

}  // namespace

CVrexColumn::CVrexColumn() {}

CVrexColumn::CVrexColumn(const CVrexColumn& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexColumn::~CVrexColumn() {}

// ------------------------------------------------------------------ record

int CVrexColumn::Save(CVrexFiler* pFiler) const
{
    const CGeomEntColumn* pColumn = getGeom();
    if (pFiler == nullptr || pColumn == nullptr) return 0;
    // Open reads these three parts in the same order. The chain stops at the first part that
    // fails, so a failed base record is not followed by a marker.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pColumn->SaveInternal(pFiler);
}

int CVrexColumn::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntColumn* pColumn = setGeom();
    if (pColumn == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pColumn->OpenInternal(pFiler);

    // What an older version does not file starts as in a new column.
    pColumn->m_fSize1 = pColumn->m_fSize2 = pColumn->m_fSize3 = pColumn->m_fSize4 = 0.0;
    pColumn->m_fHeight = 0.0;
    using namespace VrexBuilding;
    // After the marker, version 0 holds a point list, version 1 a wire in its old form, and
    // versions 2 and 3 two pairs of sizes. Version 3 adds the height and returns from its case;
    // the others go on to the variable below.
    switch (cVersion) {
        case 0:
            if (!OpenPoints(pFiler, pColumn->m_aPoints)) return 0;
            break;
        case 1:
            if (!OpenOldWire(pFiler, *pColumn)) return 0;
            break;
        default:
            if (!OpenPair(pFiler, pColumn->m_fSize1, pColumn->m_fSize2) ||
                !OpenPair(pFiler, pColumn->m_fSize3, pColumn->m_fSize4))
                return 0;
            if (cVersion == 3) return pFiler->get(&pColumn->m_fHeight);
            break;
    }
    pColumn->m_fHeight = SizeOf(*this, L"Height");
    return 1;
}

// ------------------------------------------------------------------ drawing and snaps

void CVrexColumn::subViewportDraw(AcGiViewportDraw* pVd)
{
    viewportDrawAsEntity(pVd);
}

Acad::ErrorStatus CVrexColumn::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntColumn* pColumn = getGeom();
        if (pColumn == nullptr) return Acad::eNoGeometry;
        if (osnapMode != AcDb::kOsModeEnd)
            return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                  snapPoints, geomIds);
        const CGeomWire* pWire = pColumn->getWire();
        // The first curve is read by index below, so an empty wire must leave here. The answer is
        // then success with no points.
        if (CGeomWire::isEmpty(pWire)) return Acad::eOk;

        const CGeomPoint3d ptStart = pWire->m_aItems[0]->GetStart();
        const CGeomPoint3d ptFinish = pWire->m_aItems[0]->GetFinish();
        const CGeomVector3d vCurve = ptFinish - ptStart;
        CGeomPoint3d ptPlane = ptStart;
        CGeomVector3d vShift;
        // With a first curve from (0,0,0) to (0,0,3000), 0 offers the points at z = 3000 and 2
        // those at z = 0. Any other value also picks the points at z = 0 but offers them at z =
        // 1500.
        switch (CGeomSetting::GetSetting()->m_aSnap[kObjectColumn].nVertical) {
            case 0:
                ptPlane = ptFinish;
                break;
            case 2:
                break;
            default:
                vShift = vCurve * 0.5;
                break;
        }
        for (int i = 0; i < pColumn->m_aPoints.length(); ++i) {
            const CGeomPoint3d& pt = pColumn->m_aPoints[i];
            const CGeomVector3d vTo = pt - ptPlane;
            // A point at the plane's origin gives a vector without direction, so its length is
            // tested before the angle. The tolerance is on the angle in radians, so the distance
            // allowed off the plane grows with the distance from the origin.
            const bool bOnPlane = vTo.length() < GeomConst::kFixedEps ||
                                  std::fabs(vCurve.angleTo(vTo) - GeomConst::kPi / 2) < GeomConst::kFixedEps;
            if (bOnPlane) snapPoints.append(CVrexGeomMap::point(pt + vShift));
        }
        return Acad::eOk;
    });
}
