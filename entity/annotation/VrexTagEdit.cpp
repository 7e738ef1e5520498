// The tag's editing answers: grips and their moves, the whole-tag transform, snaps, explode,
// extents, the box centre and the point a leader from outside meets the tag's outline at. All of
// them work on the tag box (0, 0)-(w, -h) mapped by the tag matrix.

#include <memory>

#include "GeomAccTagFrame.h"
#include "GeomAccTagLead.h"
#include "GeomCut.h"
#include "GeomFunc3d.h"
#include "GeomLine.h"
#include "GeomMatrix3d.h"
#include "GeomPlane.h"
#include "GeomShell.h"
#include "VrexAccTag.h"
#include "VrexAccTagFrame.h"
#include "VrexGeomCut.h"
#include "VrexGeomLine.h"
#include "VrexGeomMap.h"
#include "VrexGripRoom.h"
#include "VrexGuarded.h"
#include "VrexTag.h"
#include "VrexTagStyles.h"
#include "ZoltEntityArx.h"
#include "host/hatch.h"
#include "host/leader.h"
#include "host/services.h"
#include "host/solid3d.h"

namespace {

// The start of the nearest candidate's search.
const double kFarAway = 2147483647.0;

// Maps a point given in the tag's own frame, origin at the box's (0, 0) corner and y negative
// going down, through the tag matrix into drawing coordinates. Corners, the centre, the snaps and
// the extents all come through here, so a turned or tilted tag needs no special case.
CGeomPoint3d BoxPoint(const CGeomEntTag& tag, double x, double y)
{
    return tag.GetTagMatrix() * CGeomPoint3d(x, y, 0.0);
}

// The box corners in grip order: (0, 0), (0, -h), (w, -h), (w, 0).
void Corners(const CGeomEntTag& tag, CGeomPoint3d (&aCorners)[4])
{
    const tagDOUBLE2 size = tag.GetTagSize();
    // For a tag 10 wide and 4 high this gives (0, 0), (0, -4), (10, -4), (10, 0): down the left
    // side first, then round the box. The position in this table becomes the index of the corner's
    // grip.
    const double aXY[4][2] = {{0, 0}, {0, -size.cy}, {size.cx, -size.cy}, {size.cx, 0}};
    for (int i = 0; i < 4; ++i) aCorners[i] = BoxPoint(tag, aXY[i][0], aXY[i][1]);
}

// The frame's outline of pass 0, else the plain box.
void Outline(const CGeomEntTag& tag, CGeomCut& outline)
{
    // Mid snaps and leaderConnectPoint both take their items from this outline, so they follow the
    // drawn frame, while corner snaps and grips stay on the plain box.
    const tagDOUBLE2 size = tag.GetTagSize();
    const CGeomMatrix3d mat = tag.GetTagMatrix();
    if (!tag.m_pFrame->createFrame(outline, tag.m_strFrameType, size, mat, 0))
        tag.m_pFrame->createEmpty(outline, size, mat);
}

}  // namespace

// ------------------------------------------------------------------ grips

Acad::ErrorStatus CVrexTag::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&,
                                             int) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntTag* pTag = getGeom();
        if (pTag == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        // Without a grip room the tag simply shows no grips; that is not reported as an error.
        if (pRoom == nullptr) return Acad::eOk;
        const auto add = [&](const CGeomPoint3d& pt, _GRIPDATATYPE nType, int nIndex) {
            // A grip that could not be allocated is left out, and the rest are still offered.
            if (AcDbGripData* pGrip = pRoom->AllocateAcadData(pt, nType, nIndex)) grips.append(pGrip);
        };
        const CGeomAccTagLead& lead = *pTag->m_pLeader;
        // The index filed with a kGripTag grip is the vertex's position in m_aVertex, which
        // subMoveGripPointsAt uses to find the vertex again. Plain leaders and multileaders share
        // these vertices and so these grips.
        if (lead.m_bLeader)
            for (int i = 0; i < lead.m_aVertex.length(); ++i) add(lead.m_aVertex[i], kGripTag, i);
        CGeomPoint3d aCorners[4];
        Corners(*pTag, aCorners);
        // Corner grips are all alike to subMoveGripPointsAt: it tests only their type, so dragging
        // any corner moves the whole tag.
        for (int i = 0; i < 4; ++i) add(aCorners[i], kGripGeneral, i);
        return Acad::eOk;
    });
}

// Only the first grip's data decides what moves: nothing special means the whole entity, a corner
// means the tag with its leader's near end, and a vertex grip means that one vertex. The leader
// children are then rebuilt from the changed vertices.
Acad::ErrorStatus CVrexTag::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData,
                                                const AcGeVector3d& offset, int)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        if (offset.isZeroLength()) return Acad::eInvalidOffset;
        if (gripAppData.isEmpty()) return Acad::eInvalidContext;
        const AcGeMatrix3d translation = AcGeMatrix3d::translation(offset);
        const CVrexGripData* pData = static_cast<const CVrexGripData*>(gripAppData[0]);
        // A grip without data of its own moves everything, leader included, by way of
        // subTransformBy. That path rebuilds the leaders itself, so nothing below is needed.
        if (pData == nullptr) return transformBy(translation);
        CGeomEntTag* pTag = setGeom();
        if (pTag == nullptr) return Acad::eNoGeometry;
        CVrexGripRoom* pRoom = CZoltEntityArx::GetGrips();
        tagVREXGRIPPOINT* pActual = pRoom != nullptr ? pRoom->GetActualGrip() : nullptr;
        if (pActual == nullptr) return Acad::eInvalidContext;
        pActual->m_vOffset = offset;

        const CGeomVector3d vOffset = CVrexGeomMap::vector(offset);
        AcMemArray<CGeomPoint3d>& aVertex = pTag->m_pLeader->m_aVertex;
        if (pData->GetType() == kGripGeneral) {
            // The tag moves, the leader's end at it along; the pointed-at end stays.
            if (aVertex.length() > 0) aVertex[aVertex.length() - 1] += vOffset;
            // The qualified call runs the base class's transform and bypasses any override in the
            // tag's class. The leader's vertices must not all travel here, since the last one has
            // already been moved by hand above.
            pTag->CGeomEntity::transformBy(CGeomMatrix3d::translation(vOffset));
            // These three children are shifted in place instead of being rebuilt, so they need the
            // same translation as the geometry. The two leaders are missing from the list because
            // they are created anew below.
            for (AcDbEntity* pChild : std::initializer_list<AcDbEntity*>{m_pHatch, m_pSolid, m_pArrowLeader})
                if (pChild != nullptr) pChild->transformBy(translation);
        } else if (pData->GetType() == kGripTag) {
            const int nIndex = pData->GetIndex();
            // The index was taken when the grips were made, so it is checked against the present
            // list before use: with three vertices only 0 to 2 pass.
            if (nIndex < 0 || nIndex >= aVertex.length()) return Acad::eInvalidContext;
            aVertex[nIndex] += vOffset;
            // A vertex dragged onto another takes its place: at most one goes.
            for (int i = 0; i < aVertex.length(); ++i) {
                // With vertices A, B, C and C dragged onto B, B is removed and A and the moved C
                // remain. The loop has to stop there, because the removal may shift the dragged
                // vertex and leave nIndex pointing at the wrong entry.
                if (i != nIndex && aVertex[i].isEqualTo(aVertex[nIndex], CGeomFunc3d::g_fTolerance)) {
                    aVertex.removeAt(i);
                    break;
                }
            }
        } else {
            return Acad::eInvalidContext;
        }
        // Both are called whichever kind the leader is: each first deletes its old child and then
        // builds only if m_bMLeader matches its kind. A switch of kind or a leader left with fewer
        // than two vertices therefore leaves no stale child.
        CreateLeader();
        CreateMLeader();
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ transform

Acad::ErrorStatus CVrexTag::subTransformBy(const AcGeMatrix3d& xform)
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertWriteEnabled();
        for (AcDbEntity* pChild : std::initializer_list<AcDbEntity*>{m_pHatch, m_pSolid, m_pArrowLeader})
            if (pChild != nullptr) pChild->transformBy(xform);
        // The tag's own transform takes the leader's vertices along.
        const Acad::ErrorStatus es = CVrexEntity::subTransformBy(xform);
        // The rebuild must follow the base transform, because both methods read the vertices and
        // the tag's normal from the geometry. Run earlier, they would draw the leader at its old
        // place.
        CreateLeader();
        CreateMLeader();
        return es;
    });
}

// ------------------------------------------------------------------ snaps

Acad::ErrorStatus CVrexTag::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                              const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                              const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                              AcDbIntArray& geomIds) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntTag* pTag = getGeom();
        if (pTag == nullptr) return Acad::eNoGeometry;
        const tagDOUBLE2 size = pTag->GetTagSize();
        switch (osnapMode) {
            // Middles come from the items of the frame's outline, so a framed tag snaps to its
            // frame and not to the sides of its text box.
            case AcDb::kOsModeMid: {
                CGeomCut outline;
                Outline(*pTag, outline);
                CVrexGeomCut(&outline).getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                      viewXform, snapPoints, geomIds);
                break;
            }
            case AcDb::kOsModeCen:
                snapPoints.append(CVrexGeomMap::point(BoxPoint(*pTag, size.cx / 2.0, -size.cy / 2.0)));
                break;
            case AcDb::kOsModeNear:
                snapPoints.append(CVrexGeomMap::point(pTag->closestPointTo(CVrexGeomMap::point(pickPoint))));
                break;
            // Every mode other than mid, centre and near gets the same answer: the four box
            // corners and, when the leader is switched on, its vertices.
            default: {
                CGeomPoint3d aCorners[4];
                Corners(*pTag, aCorners);
                for (const CGeomPoint3d& pt : aCorners) snapPoints.append(CVrexGeomMap::point(pt));
                const CGeomAccTagLead& lead = *pTag->m_pLeader;
                if (lead.m_bLeader)
                    for (int i = 0; i < lead.m_aVertex.length(); ++i)
                        snapPoints.append(CVrexGeomMap::point(lead.m_aVertex[i]));
                break;
            }
        }
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ explode and extents

Acad::ErrorStatus CVrexTag::subExplode(AcDbVoidPtrArray& entitySet) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntTag* pTag = getGeom();
        if (pTag == nullptr) return Acad::eNoGeometry;
        // Pieces are gathered here first, from the tag info, then the leaders, then the frame, so
        // that one loop at the end can give them all the tag's properties.
        AcMemArray<AcDbEntity*> aOut;
        CVrexAccTag(pTag).explode(aOut);
        for (const AcDbEntity* pChild :
             std::initializer_list<const AcDbEntity*>{m_pLeader, m_pArrowLeader, m_pMLeader}) {
            if (pChild == nullptr) continue;
            // The tag keeps its own children, so the caller is handed clones. The smart pointer
            // frees a clone that turns out not to be an entity; otherwise it lets go and the array
            // carries the pointer on.
            std::unique_ptr<AcRxObject> pCopy(pChild->clone());
            if (AcDbEntity* pEntity = AcDbEntity::cast(pCopy.get())) {
                pCopy.release();
                aOut.append(pEntity);
            }
        }
        CVrexAccTagFrame(pTag->m_pFrame)
            .explode(aOut, pTag->m_strFrameType, pTag->GetTagSize(), pTag->GetTagMatrix());
        // The hatch and the solid stay the tag's.
        for (int i = 0; i < aOut.length(); ++i) {
            aOut[i]->setPropertiesFrom(this, true);
            entitySet.append(aOut[i]);
        }
        return Acad::eOk;
    });
}

Acad::ErrorStatus CVrexTag::subGetGeomExtents(AcDbExtents& extents) const
{
    return Guarded(Acad::eOutOfMemory, [&]() -> Acad::ErrorStatus {
        assertReadEnabled();
        const CGeomEntTag* pTag = getGeom();
        if (pTag == nullptr) return Acad::eNoGeometry;
        const tagDOUBLE2 size = pTag->GetTagSize();
        // ExtendTag changes the size in place according to the frame type, so it works on a copy;
        // the original size is still needed for the centre.
        tagDOUBLE2 grown = size;
        CGeomAccTagFrame::ExtendTag(pTag->m_strFrameType, grown);
        // The grown box centred on the tag box; the children and the leader add nothing.
        const double cx = size.cx / 2.0, cy = -size.cy / 2.0, dx = grown.cx / 2.0, dy = grown.cy / 2.0;
        // A 10 by 4 tag grown to 12 by 6 has its centre at (5, -2) and reaches from -1 to 11 in x
        // and from -5 to 1 in y.
        const double aXY[4][2] = {
            {cx - dx, cy + dy}, {cx + dx, cy + dy}, {cx + dx, cy - dy}, {cx - dx, cy - dy}};
        AcGePoint3d ptMin, ptMax;
        for (int i = 0; i < 4; ++i) {
            const CGeomPoint3d pt = BoxPoint(*pTag, aXY[i][0], aXY[i][1]);
            // The first corner seeds both limits, so the default values of ptMin and ptMax never
            // enter the result. All four corners are needed because a turned tag can have its
            // extremes at any of them.
            if (i == 0) ptMin = ptMax = CVrexGeomMap::point(pt);
            ptMin.set(std::min(ptMin.x, pt.x), std::min(ptMin.y, pt.y), std::min(ptMin.z, pt.z));
            ptMax.set(std::max(ptMax.x, pt.x), std::max(ptMax.y, pt.y), std::max(ptMax.z, pt.z));
        }
        extents.set(ptMin, ptMax);
        return Acad::eOk;
    });
}

// ------------------------------------------------------------------ queries

CGeomPoint3d CVrexTag::Center() const
{
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return CGeomPoint3d();
    const tagDOUBLE2 size = pTag->GetTagSize();
    return BoxPoint(*pTag, size.cx / 2.0, -size.cy / 2.0);
}

// Drops the point onto the tag plane, collects candidate points from the outline and returns the
// one nearest to the dropped point, moved outward for a multileader. Without geometry it returns a
// default point.
CGeomPoint3d CVrexTag::leaderConnectPoint(const CGeomPoint3d& pt) const
{
    const CGeomEntTag* pTag = getGeom();
    if (pTag == nullptr) return CGeomPoint3d();
    const CGeomAxis& axis = *pTag->m_pShell;
    // Distances are measured from this projection, so how far the point lies above or below the
    // tag plane has no influence on the choice.
    const CGeomPoint3d q = CGeomPlane(axis.m_ptOrigin, axis.m_vZDir).closestPointTo(pt);
    CGeomCut outline;
    Outline(*pTag, outline);

    // The middle of every item, and the ends of the arcs; of equally near ones the later wins.
    CGeomPoint3d ptBest = axis.m_ptOrigin;
    // If the outline yields no candidate within this distance, the tag's origin remains the
    // answer.
    double fBest = kFarAway;
    const auto consider = [&](const AcGePoint3dArray& aPoints) {
        for (int i = 0; i < aPoints.length(); ++i) {
            const CGeomPoint3d ptCandidate = CVrexGeomMap::point(aPoints[i]);
            const double f = ptCandidate.distanceTo(q);
            if (f <= fBest) {
                fBest = f;
                ptBest = ptCandidate;
            }
        }
    };
    for (int i = 0; i < outline.length(); ++i) {
        const CGeomLine* pItem = outline[i];
        const CVrexGeomLine item(pItem);
        // The point halfway along the item serves as both pick point and last point, so each item
        // is asked about a place on itself and the outside point plays no part until consider
        // compares distances.
        const AcGePoint3d ptMiddle = CVrexGeomMap::point(pItem->getPointAtLength(pItem->GetLength() / 2.0));
        AcGePoint3dArray aPoints;
        AcDbIntArray aIds;
        item.getOsnapPoints(AcDb::kOsModeMid, 0, ptMiddle, ptMiddle, AcGeMatrix3d(), aPoints, aIds);
        if (pItem->IsArc())
            item.getOsnapPoints(AcDb::kOsModeEnd, 0, ptMiddle, ptMiddle, AcGeMatrix3d(), aPoints, aIds);
        consider(aPoints);
    }

    // A multileader's dogleg and landing gap keep the leader's end off the outline.
    if (pTag->m_pLeader->m_bMLeader) {
        // Stays 0 when the style is not found, which leaves the chosen point on the outline.
        double fAway = 0.0;
        WithMLeaderStyle(
            acdbHostApplicationServices()->workingDatabase(), pTag->m_pLeader->m_strStyle,
            [&](const AcDbMLeaderStyle& style) { fAway = style.doglegLength() + style.landingGap(); });
        // The shift runs along the line from the box centre through the chosen point. With a
        // dogleg of 8 and a gap of 2, a point 5 to the right of the centre ends up 15 to the
        // right.
        const CGeomVector3d vAway = (ptBest - Center()).normal(CGeomFunc3d::g_fTolerance);
        ptBest = ptBest + vAway * fAway;
    }
    return ptBest;
}
