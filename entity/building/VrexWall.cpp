/*
 * Stores a region with holes and a height, draws it and snaps to its points at one level. Current
 * records go straight to the geometry's own block, while older ones pass through a chain in Open
 * that reads what was filed, builds the outline in m_cutset, thins it for some versions and then
 * sets the height. Drawing uses that outline with its holes. The end snap takes its level from the
 * outline and the height but its points from m_aPoints, so the three have to agree.
 */
#include "VrexWall.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomMatrix3d.h"
#include "GeomMeasure.h"
#include "GeomSetting.h"
#include "VrexBuilding.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"

VREX_DEFINE_ENTITY(CVrexWall, L"VREX_WALL")

namespace {

const wchar_t kMarker[] = L"CVrexWall";
const char kVersion = 6;

}  // namespace

CVrexWall::CVrexWall() {}

// Default construction followed by the CVrexEntity assignment: outline and height are not passed
// on by this constructor itself.
CVrexWall::CVrexWall(const CVrexWall& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexWall::~CVrexWall() {}

// ------------------------------------------------------------------ record

int CVrexWall::Save(CVrexFiler* pFiler) const
{
    const CGeomEntWall* pWall = getGeom();
    if (pFiler == nullptr || pWall == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pWall->SaveInternal(pFiler);
}

int CVrexWall::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntWall* pWall = setGeom();
    if (pWall == nullptr) return 0;
    // Versions 0 to 4 do not read m_cutset from the record, so it has to be empty before
    // WireToOuter fills it.
    pWall->m_cutset.clear();
    if (cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pWall->OpenInternal(pFiler);

    using namespace VrexBuilding;
    // Version 4 falls to the default: it has nothing to read here and gets its outline from
    // WireToOuter below.
    switch (cVersion) {
        case 0:
            if (!OpenPoints(pFiler, pWall->m_aPoints)) return 0;
            break;
        case 1:
        case 2:
        case 3:
            if (!OpenOldWire(pFiler, *pWall)) return 0;
            break;
        case 5:
            if (!pWall->m_cutset.Open(pFiler)) return 0;
            break;
        default:
            break;
    }
    if (cVersion <= 4) WireToOuter(*pWall, pWall->m_cutset);
    // Has to follow WireToOuter, since it thins the outline made there. Versions 0 and 4 keep that
    // outline as it is.
    if (cVersion >= 1 && cVersion <= 3) reduceOldOutline();
    pWall->m_fHeight = SizeOf(*this, L"Height");
    if (cVersion != 2 && cVersion != 3) return 1;

    // A list of points no longer used follows the outline: version 2 files it only after a flag
    // of 0, version 3 after a byte of no meaning.
    char cFlag = 0;
    // Both versions file this byte, so it is read before they part. In version 2 a value other
    // than 0 ends the record here; version 3 reads the list whatever the byte holds.
    if (!pFiler->get(&cFlag)) return 0;
    if (cVersion == 2 && cFlag != 0) return 1;
    // The points are dropped, but reading them moves the filer past the list and shows whether the
    // record is complete.
    AcMemArray<CGeomPoint3d> aUnused;
    return OpenPoints(pFiler, aUnused);
}

// Raises the outline by half the wall's height, drops its last two curves and keeps the even
// positions of the rest. Eight curves lose 7 and 6, then 5, 3 and 1, which leaves 0, 2 and 4.
void CVrexWall::reduceOldOutline()
{
    CGeomEntWall* pWall = setGeom();
    if (pWall == nullptr) return;
    CGeomCut& outline = pWall->m_cutset.m_cut;
    const int nCurves = outline.length();
    const double fHalf = GetPropDouble(L"Height") * 0.5;
    const double fScale = CGeomMeasure::ScaleLength();
    CGeomMatrix3d raise;
    // The variable is multiplied by the length scale before use: a height of 3000 at a scale of
    // 0.001 raises the outline by 1.5.
    raise.setToTranslation(CGeomVector3d::kZAxis * (fScale * fHalf));
    outline.transformBy(raise);
    pWall->m_fHeight = fScale * fHalf * 2.0;
    outline.removeLast();
    outline.removeLast();
    // Starts at the last curve left after the two removals and walks down, because removeAt moves
    // later curves forward. Walking up would test shifted positions and remove the wrong curves.
    for (int i = nCurves - 3; i >= 0; --i) {
        if (i % 2 != 0) outline.removeAt(i);
    }
}

// ------------------------------------------------------------------ drawing

Adesk::Boolean CVrexWall::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntWall* pWall = getGeom();
        // True tells the host that the drawing is complete and needs no viewport pass.
        if (pWall == nullptr) return true;
        return VrexBuilding::WorldDrawRegion(*this, pWall->m_cutset, pWd);
    });
}

void CVrexWall::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        assertReadEnabled();
        const CGeomEntWall* pWall = getGeom();
        if (pWall == nullptr) return;
        CVrexEntity::subViewportDraw(pVd);
        VrexBuilding::DrawHoles(pWall->m_cutset, pVd);
    });
}

// ------------------------------------------------------------------ snaps

Acad::ErrorStatus CVrexWall::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntWall* pWall = getGeom();
        // The level below is read from curve 0, so an empty outline is turned away first, and this
        // holds for every snap mode.
        if (pWall == nullptr || pWall->m_cutset.m_cut.length() == 0) return Acad::eNoGeometry;
        if (osnapMode != AcDb::kOsModeEnd)
            return CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                  snapPoints, geomIds);
        // The level of the wall's snap setting: its top, its bottom or the outline's own.
        double fLevel = pWall->m_cutset.m_cut[0]->GetStart().z;
        // With the outline at z 1.5 and a height of 3, choice 0 gives level 3, choice 2 gives 0,
        // and another choice stays at 1.5.
        switch (CGeomSetting::GetSetting()->m_aSnap[kObjectWall].nVertical) {
            case 0:
                fLevel += 0.5 * pWall->m_fHeight;
                break;
            case 2:
                fLevel -= 0.5 * pWall->m_fHeight;
                break;
            default:
                break;
        }
        AcGePoint3dArray aPoints;
        for (int i = 0; i < pWall->m_aPoints.length(); ++i) {
            const CGeomPoint3d& pt = pWall->m_aPoints[i];
            // Levels are compared within a tolerance, as sums of halves seldom match stored
            // coordinates exactly. Points at other levels reach neither the cache nor the host.
            if (std::fabs(pt.z - fLevel) < GeomConst::kFixedEps) aPoints.append(CVrexGeomMap::point(pt));
        }
        CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
        snapPoints.append(aPoints);
        return Acad::eOk;
    });
}
