/*
 * Files a light, draws its outlines on top of what the base class draws, and passes its snaps to a
 * shared helper for the insertion point and nodes. The CGeomEntLight holds the data. Its draw type
 * decides whether the outlines appear, and both drawing passes use the same routine for them.
 */
#include "VrexLight.h"

#include "GeomListFiling.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomPolylines.h"
#include "VrexGuarded.h"
#include "host/gi.h"

VREX_DEFINE_ENTITY(CVrexLight, L"VREX_LIGHT")

namespace {

const wchar_t kMarker[] = L"CVrexLight";
const char kVersion = 3;

}  // namespace

CVrexLight::CVrexLight() {}

CVrexLight::CVrexLight(const CVrexLight& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexLight::~CVrexLight() {}

// ------------------------------------------------------------------ record

int CVrexLight::Save(CVrexFiler* pFiler) const
{
    const CGeomEntLight* pLight = getGeom();
    if (pFiler == nullptr || pLight == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pLight->SaveInternal(pFiler);
}

int CVrexLight::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntLight* pLight = setGeom();
    if (pLight == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pLight->OpenInternal(pFiler);

    // The reader below appends, so outlines left from an earlier read would stay in the list.
    // Versions 0 and 1 file none and must end with it empty.
    pLight->m_aOutline.setLogicalLength(0);
    if (cVersion == 0 && !VrexBuilding::OpenPoints(pFiler, pLight->m_aPoints)) return 0;
    if (!pFiler->get(&pLight->m_fHeight)) return 0;
    // Version 0 holds points and height, version 1 the height alone, version 2 the height and then
    // the outlines. The height is thus read for all three, and only version 2 goes on.
    if (cVersion < 2) return 1;
    // Each outline joins the list once it is read whole; the counts size nothing.
    return GeomOpenList<short>(
        pFiler, pLight->m_aOutline, GeomListStart::kAppend, GeomListFailed::kDropped,
        [pFiler](AcMemArray<CGeomPoint3d>& aPoints) { return VrexBuilding::OpenPoints(pFiler, aPoints); });
}

// ------------------------------------------------------------------ drawing

void CVrexLight::drawOutlines(AcGiCommonDraw* pDraw) const
{
    // Taking the common base of both draw contexts lets the world and the viewport pass share
    // this. A draw type other than 0 adds nothing.
    const CGeomEntLight* pLight = getGeom();
    if (pLight != nullptr && pLight->m_nDrawType == 0)
        CVrexGeomPolylines(&pLight->m_aOutline).commonDraw(pDraw);
}

Adesk::Boolean CVrexLight::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        // False asks the host for a viewport pass, where subViewportDraw adds the outlines.
        // Drawing them here as well would show them twice.
        if (!CVrexEntity::subWorldDraw(pWd)) return false;
        drawOutlines(pWd);
        return true;
    });
}

void CVrexLight::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        CVrexEntity::subViewportDraw(pVd);
        drawOutlines(pVd);
    });
}

// ------------------------------------------------------------------ snaps

Acad::ErrorStatus CVrexLight::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const
{
    return osnapInsertionAndNodes(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                  geomIds);
}
