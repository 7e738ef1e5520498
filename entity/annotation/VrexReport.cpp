/*
 * Reads, writes, draws and explodes a report table. Apart from the record, the work is passed to a
 * temporary CVrexAccReport wrapped around the geometry, so the entity keeps no drawing state
 * between calls. Save writes just the present version, while Open also takes the older layouts,
 * whose ids follow the internal block.
 */
#include "VrexReport.h"

#include "GeomListFiling.h"
#include "VrexAccReport.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/gi.h"
#include "host/grip.h"

VREX_DEFINE_ENTITY(CVrexReport, L"VREX_REPORT")

namespace {

const wchar_t kMarker[] = L"CVrexReport";
// Save writes this number and Open refuses a higher one. Open also tests for a literal 2, so
// raising this alone would send new records on to the old id list.
const char kVersion = 2;

}  // namespace

CVrexReport::CVrexReport() {}

CVrexReport::CVrexReport(const CVrexReport& other) : CVrexEntityOf()
{
    // The template base is built by default, so the copy takes over what the entity base assigns
    // and not the report's geometry.
    CVrexEntity::operator=(other);
}

CVrexReport::~CVrexReport() {}

// ------------------------------------------------------------------ record

int CVrexReport::Save(CVrexFiler* pFiler) const
{
    const CGeomEntReport* pReport = getGeom();
    if (pFiler == nullptr || pReport == nullptr) return 0;
    // The chain stops at the first failure, and its order is the one Open reads back.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pReport->SaveInternal(pFiler);
}

int CVrexReport::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntReport* pReport = setGeom();
    if (pReport == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    // Ids left from an earlier read go first, as the same object can be read into again.
    pReport->m_aObjId.setLogicalLength(0);
    if (!pReport->OpenInternal(pFiler)) return 0;
    if (cVersion == 2) return 1;
    if (cVersion == 0) {
        // Pairs no reader keeps.
        AcMemArray<char> aDropped;
        // The pairs are dropped but must still be read, because the id list comes after them in
        // the record.
        if (!GeomOpenList<int>(pFiler, aDropped, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                               [pFiler](char& c) {
                                   CString strDropped;
                                   return pFiler->get(&c) && pFiler->get(&strDropped);
                               }))
            return 0;
    }
    return GeomOpenList<int>(pFiler, pReport->m_aObjId, GeomListStart::kClearFirst, GeomListFailed::kDropped,
                             [pFiler](CGeomObjId& id) { return pFiler->getAdesk(&id); });
}

// ------------------------------------------------------------------ drawing

Adesk::Boolean CVrexReport::subWorldDraw(AcGiWorldDraw* pWd)
{
    return Guarded(true, [&]() -> Adesk::Boolean {
        assertReadEnabled();
        const CGeomEntReport* pReport = getGeom();
        if (pReport != nullptr && pWd != nullptr) CVrexAccReport(pReport).commonDraw(pWd, this);
        return true;
    });
}

void CVrexReport::subViewportDraw(AcGiViewportDraw* pVd)
{
    GuardedVoid([&]() {
        assertReadEnabled();
        const CGeomEntReport* pReport = getGeom();
        if (pReport != nullptr && pVd != nullptr) CVrexAccReport(pReport).commonDraw(pVd, this);
    });
}

// ------------------------------------------------------------------ grips and explode

Acad::ErrorStatus CVrexReport::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                                int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntReport* pReport = getGeom();
        if (pReport == nullptr) return Acad::eNoGeometry;
        AcGePoint3dArray aPoints;
        AcDbIntArray aUnused1;
        AcDbIntArray aUnused2;
        CVrexAccReport(pReport).getGripPoints(aPoints, aUnused1, aUnused2);
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        if (pRoom == nullptr) return Acad::eOk;
        for (int i = 0; i < aPoints.length(); ++i) {
            // The grip number is the index in the point list, so with four corners a page number 6
            // is the third corner of the second page. A grip that can't be allocated leaves a gap
            // and doesn't shift the later numbers.
            if (AcDbGripData* pGrip =
                    pRoom->AllocateAcadData(CVrexGeomMap::point(aPoints[i]), kGripGeneral, i))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexReport::subExplode(AcDbVoidPtrArray& entitySet) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntReport* pReport = getGeom();
        if (pReport == nullptr) return Acad::eNoGeometry;
        AcMemArray<AcDbEntity*> aEntities;
        CVrexAccReport(pReport).explode(aEntities);
        for (int i = 0; i < aEntities.length(); ++i) {
            aEntities[i]->setPropertiesFrom(this, true);
            // The caller owns the new entities from here, by the host's rule for explode.
            entitySet.append(aEntities[i]);
        }
        return Acad::eOk;
    });
}
