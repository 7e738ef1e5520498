// CVrexRDev: the class, its record and older versions, its snaps and the palette's Tap rows.

#include "VrexRDev.h"

#include <cmath>

#include "GeomConst.h"
#include "GeomListFiling.h"
#include "GeomMeasure.h"
#include "GeomNodeType.h"
#include "GeomShell.h"
#include "GeomVarDesc.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"

// Reads, writes and serves an entity whose geometry is a CGeomEntRDev: a neck, a point list and an
// owner reference. Save writes only the current layout; Open checks the marker and version,
// creates the geometry, and hands the rest either to the geometry's own reader or to openOld. Old
// records lack some values, so openOld rebuilds them from the entity's properties through OldNeck
// and OldNeckSize. Snaps and palette rows work on that same geometry, and cases they don't handle
// go to CVrexEntity.
VREX_DEFINE_ENTITY(CVrexRDev, L"VREX_AIR_DEVICE")

namespace {

const wchar_t kMarker[] = L"CVrexRDev";
// Open compares for equality, so raising this number sends records of version 7 to openOld, which
// then needs a branch for their layout.
const char kVersion = 7;

// Point lists of old records: a short count, then the points; they replace the entity's.
int OpenPoints(CVrexFiler* pFiler, AcMemArray<CGeomPoint3d>& aPoints)
{
    return GeomOpenValues<short>(pFiler, aPoints, GeomListStart::kClearOnCount, GeomListFailed::kDropped);
}

}  // namespace

CVrexRDev::CVrexRDev() {}

CVrexRDev::CVrexRDev(const CVrexRDev& other) : CVrexEntityOf()
{
    // Assigns through CVrexEntity alone, so nothing of the other's neck, points or owner is copied
    // at this level.
    CVrexEntity::operator=(other);
}

CVrexRDev::~CVrexRDev() {}

CGeomConnNeck CVrexRDev::GetNeck() const
{
    // Returned by value: a caller's changes don't reach the device, and without geometry it gets a
    // default neck.
    const CGeomEntRDev* pDevice = getGeom();
    return pDevice != nullptr ? pDevice->m_neck : CGeomConnNeck();
}

// ------------------------------------------------------------------ record

int CVrexRDev::Save(CVrexFiler* pFiler) const
{
    const CGeomEntRDev* pDevice = getGeom();
    if (pFiler == nullptr || pDevice == nullptr) return 0;
    // The order is the record's layout and must match Open; the first part that fails stops the
    // rest.
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pDevice->SaveInternal(pFiler);
}

int CVrexRDev::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntRDev* pDevice = setGeom();
    // The version is a plain char, which may be signed, hence the test below zero as well as the
    // one for newer records.
    if (pDevice == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pDevice->OpenInternal(pFiler);
    return openOld(pFiler, *pDevice, cVersion);
}

// Fields are read strictly in filed order. Version 3, for example, is points then offset; version
// 4 adds the owner; version 5 drops the points; version 6 has a whole neck in place of the offset.
int CVrexRDev::openOld(CVrexFiler* pFiler, CGeomEntRDev& device, int nVersion)
{
    double fOffset = 0.0;  // how far the neck stood up the insertion Z
    if (nVersion <= 4 && !OpenPoints(pFiler, device.m_aPoints)) return 0;
    if (nVersion <= 1) {
        AcGePoint3d ptA, ptB, ptC;
        AcGeVector3d vD;
        // Only the first point's Z is used; the other values are read to bring the filer to the
        // next field.
        if (!pFiler->get(&ptA) || !pFiler->get(&ptB)) return 0;
        if (nVersion == 1 && (!pFiler->get(&ptC) || !pFiler->get(&vD))) return 0;
        fOffset = ptA.z;
    } else if (nVersion == 2) {
        AcGeVector3d v;
        if (!pFiler->get(&v)) return 0;
        fOffset = v.z;
    } else if (nVersion <= 5) {
        if (!pFiler->get(&fOffset)) return 0;
    } else if (!device.m_neck.Open(pFiler)) {
        return 0;
    }
    CGeomObjId& owner = device.m_id;
    if (nVersion >= 4 && !pFiler->getAdesk(&owner)) return 0;

    // Version 6 has just read its neck from the record, so it must not be rebuilt here.
    if (nVersion <= 5) device.m_neck = OldNeck(*this, fOffset);
    const double s = CGeomMeasure::ScaleLength();
    device.m_fNeckSize = OldNeckSize(*this);
    device.m_fHeight = GetPropDouble(L"Height") * s;
    device.m_fNeckHeight = GetPropDouble(L"NeckHeight") * s;
    return 1;
}

// ------------------------------------------------------------------ the old records' sizes

CGeomConnNeck CVrexRDev::OldNeck(const CVrexEntity& entity, double fOffset)
{
    const CGeomEntity* pGeometry = entity.getGeometry();
    CGeomConnNeck neck;
    // Takes over only the axis part of the shell, its origin and directions; shape and dimensions
    // are set below.
    if (pGeometry != nullptr) neck = static_cast<const CGeomAxis&>(*pGeometry->m_pShell);
    // With a length scale of 2, an offset of 5 moves the origin 10 along the neck's Z.
    neck.m_ptOrigin += neck.m_vZDir * (fOffset * CGeomMeasure::ScaleLength());
    const double fDiameter = entity.GetPropDouble(L"NeckDiameter");
    if (!GeomConst::nearZero(fDiameter)) {
        neck.m_nShape = kGeomNodeRound;
        neck.m_fDimensionX = neck.m_fDimensionY = fDiameter;
    } else {
        neck.m_nShape = kGeomNodeRect;
        neck.m_fDimensionX = entity.GetPropDouble(L"NeckLength");
        neck.m_fDimensionY = entity.GetPropDouble(L"NeckWidth");
    }
    return neck;
}

double CVrexRDev::OldNeckSize(const CVrexEntity& entity)
{
    double fSize = entity.GetPropDouble(L"NeckDiameter");
    if (GeomConst::nearZero(fSize)) {
        const double fLength = entity.GetPropDouble(L"NeckLength");
        const double fWidth = entity.GetPropDouble(L"NeckWidth");
        // A rectangular neck counts by its shorter side: 300 by 200 gives 200, before scaling.
        fSize = fLength < fWidth ? fLength : fWidth;
    }
    return fSize * CGeomMeasure::ScaleLength();
}

// ------------------------------------------------------------------ snaps

Acad::ErrorStatus CVrexRDev::NeckSnaps(const CVrexEntity& entity, const CGeomConnNeck* pNeck,
                                       AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                       const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                       const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                       AcDbIntArray& geomIds)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntity* pGeometry = entity.getGeometry();
        if (pGeometry == nullptr || pNeck == nullptr) return Acad::eNoGeometry;
        // Collected apart from snapPoints, so that the preview cache gets this entity's points and
        // not those already in the host's list.
        AcGePoint3dArray aPoints;
        if (osnapMode == AcDb::kOsModeEnd)
            aPoints.append(CVrexGeomMap::point(pNeck->m_ptOrigin));
        else if (osnapMode == AcDb::kOsModeNode)
            CVrexGeomMap::point(pGeometry->m_aPoints, aPoints);
        else
            return entity.CVrexEntity::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                         viewXform, snapPoints, geomIds);
        snapPoints.append(aPoints);
        CZoltEntityArx::AddJigSnapPoints(osnapMode, entity.objectId(), aPoints);
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexRDev::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                               const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                               const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                               AcDbIntArray& geomIds) const
{
    const CGeomEntRDev* pDevice = getGeom();
    return NeckSnaps(*this, pDevice != nullptr ? &pDevice->m_neck : nullptr, osnapMode, gsSelectionMark,
                     pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

// ------------------------------------------------------------------ palette

bool CVrexRDev::IsTapRow(const tagVARDESCRIPTION* pDesc)
{
    return pDesc != nullptr && pDesc->pCategory != nullptr && pDesc->pCategory->nCategory == kCategoryTap;
}

int CVrexRDev::IsDisplayPropExist(tagVARDESCRIPTION* pDesc)
{
    if (!IsTapRow(pDesc)) return CVrexEntity::IsDisplayPropExist(pDesc);
    const CGeomEntRDev* pDevice = getGeom();
    // The condition groups as (no geometry or owner set) ? 1 : 0, so Tap rows are hidden only for
    // a device whose owner is null.
    return pDevice == nullptr || !pDevice->m_id.isNull() ? 1 : 0;
}
