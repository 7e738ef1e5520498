/*
 * Presents one line or arc item to the host in two ways. Drawing sends its points straight to the
 * raw geometry, while snap points, grips and exploding build a host entity with createEntity, and
 * the first two let it answer. Both ways ask TrueArc first, so an arc with collinear points is a
 * straight line wherever it is shown.
 */
#include "VrexGeomLine.h"

#include <memory>

#include "GeomArc.h"
#include "GeomFunc3d.h"
#include "GeomLine.h"
#include "GeomPlane.h"
#include "VrexGeomMap.h"
#include "host/entities.h"
#include "host/gi.h"

namespace {

// The item as an arc with a usable normal; null for a line or collinear arc points.
const CGeomArc* TrueArc(const CGeomLine* pLine, CGeomVector3d& vNormal)
{
    if (pLine == nullptr || !pLine->IsArc()) return nullptr;
    const CGeomArc* pArc = static_cast<const CGeomArc*>(pLine);
    vNormal = pArc->GetNormal();
    // Collinear points span no plane, so their normal has no length and could carry neither angles
    // nor a host arc. The caller then joins start and finish, and the arc's middle point is
    // dropped.
    return vNormal.isZeroLength(CGeomFunc3d::g_fTolerance) ? nullptr : pArc;
}

}  // namespace

CVrexGeomLine::CVrexGeomLine(const CGeomLine* pLine) : m_pLine(pLine) {}
CVrexGeomLine::~CVrexGeomLine() {}

AcDbEntity* CVrexGeomLine::createEntity() const
{
    if (m_pLine == nullptr) return nullptr;
    CGeomVector3d vNormal;
    if (const CGeomArc* pArc = TrueArc(m_pLine, vNormal)) {
        const CGeomPoint3d ptCenter = pArc->GetCenter();
        // Measured from the start point, so the host arc's radius matches the start angle taken
        // below.
        const double fRadius = (pArc->GetStart() - ptCenter).length();
        // The plane's first arm follows the host's arbitrary-axis rule, so these are the host's angles.
        const CGeomPlane plane(ptCenter, vNormal);
        const double a1 = (pArc->GetStart() - ptCenter).angleOnPlane(plane);
        const double a2 = (pArc->GetFinish() - ptCenter).angleOnPlane(plane);
        // Host arcs run counter-clockwise about the normal: a clockwise item runs from its end.
        const bool bClockwise = pArc->IsCW() != 0;
        // Clockwise from 90 to 0 degrees covers the same curve as counter-clockwise from 0 to 90,
        // so swapping the angles is enough and the normal goes over unchanged.
        return new AcDbArc(CVrexGeomMap::point(ptCenter), CVrexGeomMap::vector(vNormal), fRadius,
                           bClockwise ? a2 : a1, bClockwise ? a1 : a2);
    }
    return new AcDbLine(CVrexGeomMap::point(m_pLine->GetStart()), CVrexGeomMap::point(m_pLine->GetFinish()));
}

int CVrexGeomLine::commonDraw(AcGiCommonDraw* pDraw) const
{
    if (m_pLine == nullptr || pDraw == nullptr) return 1;
    AcGiGeometry* pGeometry = pDraw->rawGeometry();
    if (pGeometry == nullptr) return 1;
    CGeomVector3d vNormal;
    if (const CGeomArc* pArc = TrueArc(m_pLine, vNormal)) {
        // Three points on the curve settle its circle and its side, so drawing needs no centre,
        // angles or direction and cannot get the sweep the wrong way round.
        pGeometry->circularArc(CVrexGeomMap::point(pArc->GetStart()), CVrexGeomMap::point(pArc->GetPoint()),
                               CVrexGeomMap::point(pArc->GetFinish()), kAcGiArcSimple);
        return 1;
    }
    const AcGePoint3d aPoints[2] = {CVrexGeomMap::point(m_pLine->GetStart()),
                                    CVrexGeomMap::point(m_pLine->GetFinish())};
    pGeometry->polyline(2, aPoints, nullptr, -1);
    return 1;
}

void CVrexGeomLine::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const
{
    // The entity is not added to a drawing and serves this one call, so the pointer frees it.
    // Without an item there is none, and the arrays stay as they came.
    std::unique_ptr<AcDbEntity> pEntity(createEntity());
    if (pEntity)
        pEntity->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                                geomIds);
}

void CVrexGeomLine::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const
{
    std::unique_ptr<AcDbEntity> pEntity(createEntity());
    if (pEntity) pEntity->getGripPoints(gripPoints, osnapModes, geomIds);
}

void CVrexGeomLine::explode(AcMemArray<AcDbEntity*>& aEntities) const
{
    // Ownership passes to whoever owns the array; nothing is appended without an item.
    if (AcDbEntity* pEntity = createEntity()) aEntities.append(pEntity);
}
