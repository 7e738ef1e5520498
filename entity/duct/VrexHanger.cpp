// CVrexHanger: the class, its record and older versions, its snaps, grips and grip moves.

#include "VrexHanger.h"

#include "GeomConst.h"
#include "GeomDrawable.h"
#include "GeomMeasure.h"
#include "GeomShell.h"
#include "VrexFiler.h"
#include "VrexGeomMap.h"
#include "VrexGeomWire.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "ZoltEntityArx.h"
#include "host/grip.h"

// Stores a hanger, reads its older records and turns its points into snaps and grips. Open hands
// the current version to the geometry and older ones to openOld, which fills the sizes from the
// entity's variables. Grips are made in the shared grip room, and a later move goes back through
// that room: the offset is put into its actual grip and a request is sent, while the hanger's own
// geometry is left alone.
VREX_DEFINE_ENTITY(CVrexHanger, L"VREX_HANGER")

namespace {

const wchar_t kMarker[] = L"CVrexHanger";
const char kVersion = 3;

}  // namespace

CVrexHanger::CVrexHanger() {}

CVrexHanger::CVrexHanger(const CVrexHanger& other) : CVrexEntityOf()
{
    CVrexEntity::operator=(other);
}

CVrexHanger::~CVrexHanger() {}

void CVrexHanger::subViewportDraw(AcGiViewportDraw* pVd)
{
    viewportDrawAsEntity(pVd);
}

// ------------------------------------------------------------------ record

int CVrexHanger::Save(CVrexFiler* pFiler) const
{
    const CGeomEntHang* pHanger = getGeom();
    // Nothing is written unless there is geometry to follow the base part and the marker.
    if (pFiler == nullptr || pHanger == nullptr) return 0;
    return CVrexEntity::Save(pFiler) && pFiler->setHead(kMarker, kVersion) && pHanger->SaveInternal(pFiler);
}

int CVrexHanger::Open(CVrexFiler* pFiler)
{
    char cVersion = 0;
    if (!CVrexEntity::Open(pFiler) || !pFiler->getHead(kMarker, cVersion)) return 0;
    CGeomEntHang* pHanger = setGeom();
    // Versions outside 0 to 3 fail the read, because no layout is known for them.
    if (pHanger == nullptr || cVersion < 0 || cVersion > kVersion) return 0;
    if (cVersion == kVersion) return pHanger->OpenInternal(pFiler);
    return openOld(pFiler, *pHanger, cVersion);
}

// Runs after the base part and the marker have been read. Versions 0 and 1 take nothing more from
// the filer; their values come from variables alone.
int CVrexHanger::openOld(CVrexFiler* pFiler, CGeomEntHang& hanger, int nVersion)
{
    const double s = CGeomMeasure::ScaleLength();
    hanger.m_fTop = GetPropDouble(L"Height") * s;
    hanger.m_fHeight = GetPropDouble(L"Depth") * s;
    // A hanger without a depth takes its diameter: with Height 3000, Depth 0, Diameter 200 and a
    // factor of 1, the top becomes 3000 and the height 200.
    if (GeomConst::nearZero(hanger.m_fHeight)) hanger.m_fHeight = GetPropDouble(L"Diameter") * s;
    // The origin moves down the shell's Z axis by the top, so m_fTop must be set before this step.
    // With Z upright, an origin at 3000 and a top of 3000 ends at 0.
    if (nVersion == 0) {
        // The first hangers stood on the top of their rods.
        hanger.m_pShell->m_ptOrigin -= hanger.m_pShell->m_vZDir * hanger.m_fTop;
        CGeomVariable var;
        // The old width variable is carried over to its later name, and nothing is added when it
        // is absent.
        if (GetPropValue(L"WidthAdd1", var)) AddPropDouble(L"WidthAdd", var.getDouble());
    }
    CGeomObjId& idHungFrom = hanger.m_idHungFrom;
    // The connector comes before the reference to the object hung from; a failure of either fails
    // the whole read.
    if (nVersion == 2) return hanger.m_connId.Open(pFiler) && pFiler->getAdesk(&idHungFrom);
    return 1;
}

// ------------------------------------------------------------------ snaps and grips

Acad::ErrorStatus CVrexHanger::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                                 const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                 const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                 AcDbIntArray& geomIds) const
{
    return osnapInsertionAndNodes(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                  geomIds);
}

Acad::ErrorStatus CVrexHanger::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                                int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        const CGeomEntHang* pHanger = getGeom();
        if (pHanger == nullptr) return Acad::eNoGeometry;
        AcGePoint3dArray aPoints;
        if (pHanger->m_nDrawType == kDrawTypeWire) {
            AcDbIntArray aModes;
            AcDbIntArray aIds;
            // The modes and ids are filled because the call asks for them; only the points are
            // used below.
            CVrexGeomWire(pHanger->getWire()).getGripPoints(aPoints, aModes, aIds);
        } else {
            CVrexGeomMap::point(pHanger->m_aPoints, aPoints);
        }
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // No grip room means no grips, which is not an error to the host.
        if (pRoom == nullptr) return Acad::eOk;
        const bool bRods = aPoints.length() == 3;
        for (int i = 0; i < aPoints.length(); ++i) {
            const _GRIPDATATYPE nType = bRods && i < 2 ? kGripHanger : kGripHangerMove;
            // The grip carries the point's index. A grip that cannot be allocated is skipped
            // without shifting the indexes of those after it.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(CVrexGeomMap::point(aPoints[i]), nType, i))
                grips.append(pGrip);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexHanger::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                   const AcGeVector3d& offset, int)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        // Comes before the argument tests, so the object must be open for write even for a move
        // that is then refused.
        assertWriteEnabled();
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (gripAppData.isEmpty()) return Acad::eInvalidContext;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        tagVREXGRIPPOINT* pActual = pRoom != nullptr ? pRoom->GetActualGrip() : nullptr;
        if (pActual == nullptr) return Acad::eInvalidContext;
        // Set before the request is sent: the request data holds just this object and two zeros,
        // so the offset travels in the actual grip.
        pActual->m_vOffset = offset;
        // Both structures live on the stack and are valid for the length of the call; a receiver
        // must not keep their addresses.
        tagARXREQUESTDATA data = {this, 0, 0};
        tagARXREQUEST request = {ARXREQ_GRIPMOVE, int(GetType()), &data};
        // Only the outside application moves a hanger; unanswered, it stays where it is.
        CZoltEntityArx::GetArx()->SendRequest(&request);
        return Acad::eOk;
    });
}
