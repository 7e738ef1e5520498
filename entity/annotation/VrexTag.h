#pragma once

// CVrexTag: the host object of a tag, a label in the drawing whose CGeomEntTag shows a grid of
// text cells (general, size, elevation and property tags), an arrow or an area, inside an optional
// frame, with an optional leader.
//
// Besides its geometry a tag owns up to five host entities it builds from the geometry: a plain
// leader, a multileader, an arrow leader (arrow style 5), an area hatch and an area solid. They
// live only in memory: never filed, never in a database, not copied, rebuilt after every read and
// by RecalcLayout and SetElevation, drawn from the tag's world drawing and deleted with it.
//
// Record, after the entity base record: the class marker, version 15, the tag's internal block.
// Records of versions 0 to 14 are read and converted to the present tag.

#include "GeomEntTag.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcDb3dSolid;
class AcDbHatch;
class AcDbLeader;
class AcDbMLeader;

class ZOLTENTITY_API CVrexTag : public CVrexEntityOf<CGeomEntTag, kObjectTag>
{
    VREX_DECLARE_ENTITY(CVrexTag)
public:
    CVrexTag();
    // Only the entity base part (the saved colour): no geometry, no children.
    CVrexTag(const CVrexTag& other);
    // The children in the order hatch, solid, leader, arrow leader, multileader.
    ~CVrexTag() override;

    // The content, the children, the frame; always true (the tag has no viewport drawing).
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // Leader vertices (kind 8, while the leader is shown), then the box corners (kind 1) from the
    // origin round: (0, 0), (0, -h), (w, -h), (w, 0).
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // A corner moves the tag and its leader's last vertex; a vertex moves alone, taking the place of
    // one it lands on. No request goes to the outside application.
    using CVrexEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;
    // The tag with its leader and children.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // Middle (2) of the frame outline or the box, centre (3) of the box, nearest (10) on the
    // outline; any other mode the corners and the shown leader's vertices.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // The content, copies of the leaders, the frame, each with the tag's properties; the hatch
    // and the solid stay.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The box grown to the outer size of the frame shape, centred on the box.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

    // The centre of the box; the world origin without geometry.
    CGeomPoint3d Center() const;
    // Where a leader from the point meets the tag: the nearest middle (or arc end) of the frame
    // outline (or of the box), off it by the multileader style's dogleg and landing gap when the
    // tag draws a multileader. The tag origin without an outline, the world origin without geometry.
    CGeomPoint3d leaderConnectPoint(const CGeomPoint3d& pt) const;

    // Versions 0 to 15; the children are rebuilt after a full read only.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // Rebuilds the children: hatch, solid, leader, arrow leader, multileader.
    void RecalcLayout() override;
    // The origin's height in the internal unit, whatever the kind asked; 0 without geometry.
    double GetElevation(_ELEVATIONTYPE nType) const override;
    // Moves the tag straight up or down to the height; the first leader vertex stays on what it
    // points at. The children are rebuilt.
    void SetElevation(_ELEVATIONTYPE nType, double fValue) override;

    // Each deletes its child first, then builds it anew: 1 when it was built or is not wanted, 0
    // when the geometry, the content or a host call failed. A multileader whose style the drawing
    // lacks stays as far as it was built, and the call answers 0.
    int CreateLeader();
    int CreateMLeader();
    int CreateAreaHatch();
    int CreateAreaSolid();
    int CreateArrowLeader();

    // The children (owned; null while there is none).
    AcDbMLeader* m_pMLeader;
    AcDbLeader* m_pLeader;
    AcDbHatch* m_pHatch;
    AcDb3dSolid* m_pSolid;
    AcDbLeader* m_pArrowLeader;

private:
    CVrexTag& operator=(const CVrexTag& other);

    template <class T>
    static void DeleteChild(T*& pChild)
    {
        delete pChild;
        pChild = nullptr;
    }

    // The tag's layer, colour index and (leaders) colour as the leader lines' colour.
    void giveTraits(AcDbEntity& child) const;

    // The bodies of the records earlier releases filed (VrexTagOld.cpp): versions 0 to 14, the
    // short layouts 0 to 3 and those after the internal block, 4 to 14. 0 for any other version.
    int OpenOld(CVrexFiler* pFiler, int nVersion);
    int OpenShort(CVrexFiler* pFiler, int nVersion);
    int OpenBlock(CVrexFiler* pFiler, int nVersion);
};
