// CVrexEquip: the class, its record and its end snaps.

#include "VrexEquip.h"

#include "GeomDrawable.h"
#include "GeomMatrix3d.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"

// Stores equipment in the drawing record and offers its connectors as end snaps. Save and Open go
// through the same parts in the same order, so a change to one needs the matching change in the
// other. Both work on the geometry object that the entity base hands out, and so does the snap
// query, which passes the other modes on to the base.
VREX_DEFINE_ENTITY(CVrexEquip, L"VREX_EQUIPMENT")

namespace {

const wchar_t kMarker[] = L"CVrexEquip";
// Open accepts only this number and 0. Raising it without adding a branch there would make records
// of version 1 unreadable.
const char kVersion = 1;

}  // namespace

CVrexEquip::CVrexEquip() {}

CVrexEquip::CVrexEquip(const CVrexEquip& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexEquip::~CVrexEquip() {}

int CVrexEquip::Save(CVrexFiler* pFiler) const
{
    const CGeomEntEquip* pEquip = getGeom();
    if (pFiler == nullptr || pEquip == nullptr) return 0;
    // The chain stops at the first part that fails; parts written before it are not taken back, so
    // a 0 means the record is incomplete.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pEquip->SaveInternal(pFiler);
}

int CVrexEquip::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntEquip* pEquip = setGeom();
    if (pEquip == nullptr) return 0;
    if (cVersion == kVersion) return pEquip->OpenInternal(pFiler);
    // Reached by versions other than 1: 0 goes on below, while 2, for instance, is refused.
    if (cVersion != 0) return 0;
    // Records before the connectors: none is left from what the object held before.
    pEquip->m_aConnDuct.setLogicalLength(0);
    pEquip->m_aConnPipe.setLogicalLength(0);
    return 1;
}

Acad::ErrorStatus CVrexEquip::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntEquip* pEquip = getGeom();
        if (pEquip == nullptr) return Acad::eNoGeometry;
        AcGePoint3dArray aPoints;
        Acad::ErrorStatus es = Acad::eOk;
        if (osnapMode == AcDb::kOsModeEnd) {
            AcMemArray<CGeomPoint3d> aOrigins;
            pEquip->getSnapEndPoints(kGeomOsnapEnd, CGeomPoint3d::kOrigin, CGeomMatrix3d(), aOrigins);
            for (int i = 0; i < aOrigins.length(); ++i) {
                aPoints.append(CVrexGeomMap::point(aOrigins[i]));
                // Called inside the loop with the list so far: three connectors hand over one,
                // then two, then three points. With no connector the cache is not called.
                CZoltEntityArx::AddJigSnapPoints(osnapMode, objectId(), aPoints);
            }
        } else {
            es = CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                                aPoints, geomIds);
        }
        // Runs for a failed status too, so whatever the base found still reaches the host.
        snapPoints.append(aPoints);
        return es;
    });
}
