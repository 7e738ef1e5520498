#pragma once

// CVrexDuctline: the host object of a whole duct run held as one object, a tree of segments
// (CGeomEntDuctline) whose nodes own the ducts along them. It draws nothing of its own but the
// centre lines of the segments: every duct is copied into one scratch fitting, which draws it.
// The selected item of the run is a graphics-system marker kept in the size variable
// "CurrentItem"; the palette shows the variables of that item's node. Exploding turns the run
// into separate fittings.
//
// Markers: a duct drawn at position c of its node's getAllDuct list carries
// ((c + 1) << 16) | node number, a centre line the node number alone (the node number is the low
// 16 bits of the node's identifier).
//
// Record, after the entity base record: the class marker, version 0, the duct line's internal
// block (the node tree).

#include <memory>

#include "GeomArray.h"
#include "GeomEntDuctline.h"
#include "GeomObjectType.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"

class AcGiCommonDraw;
class CGeomDuctNode;
class CGeomEntDuct;
class CGeomShell;
class CVrexFitting;

class ZOLTENTITY_API CVrexDuctline : public CVrexEntityOf<CGeomEntDuctline, kObjectDuctLine>
{
    VREX_DECLARE_ENTITY(CVrexDuctline)
public:
    CVrexDuctline();
    // Only the entity base part (the saved colour): the copy has no geometry and no scratch
    // fitting until it is read, written or drawn.
    CVrexDuctline(const CVrexDuctline& other);
    ~CVrexDuctline() override;

    // In the host's standard display only the extents, answering false so that the viewport
    // pass draws; true, drawing nothing, without geometry.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    void subViewportDraw(AcGiViewportDraw* pVd) override;
    // Ends (1) of the run; middle (2), ends (4) and near point (10) of the node a marker names.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    // One fitting per duct of the run, carrying the run's identification variables.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The insertion point, then per node its node point and the middle of its segment.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // A pooled grip moves as the entity's grips do; without grip data the whole run moves.
    using CVrexEntity::subMoveGripPointsAt;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                          int bitflags) override;
    // The insertion point grown by every node of the tree.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;

    // The run has no sub-entities of the host's kind: no paths, no markers.
    Acad::ErrorStatus subGetSubentPathsAtGsMarker(AcDb::SubentType type, Adesk::GsMarker gsMark,
                                                  const AcGePoint3d& pickPoint, const AcGeMatrix3d& viewXform,
                                                  int& numPaths, AcDbFullSubentPath*& subentPaths,
                                                  int numInserts,
                                                  AcDbObjectId* entAndInsertStack) const override;
    Acad::ErrorStatus subGetGsMarkersAtSubentPath(const AcDbFullSubentPath& subPath,
                                                  AcArray<Adesk::GsMarker>& gsMarkers) const override;
    AcDbEntity* subSubentPtr(const AcDbFullSubentPath& id) const override;
    // Highlighting switches the centre lines and the current item's colour on: the run is queued
    // for regeneration so that the host draws it again.
    Acad::ErrorStatus subHighlight(const AcDbFullSubentPath& subId, bool highlightAll) const override;
    Acad::ErrorStatus subUnhighlight(const AcDbFullSubentPath& subId, bool highlightAll) const override;

    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       const AcGePlane& projPlane, AcGePoint3dArray& points,
                                       Adesk::GsMarker thisGsMarker,
                                       Adesk::GsMarker otherGsMarker) const override;
    // With both operands bounded: the points where the ducts of the run meet the other
    // product object.
    Acad::ErrorStatus subIntersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType,
                                       AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                       Adesk::GsMarker otherGsMarker) const override;

    // Version 0 only.
    int Open(CVrexFiler* pFiler) override;
    // 0 without geometry or when a part cannot be written.
    int Save(CVrexFiler* pFiler) const override;
    // Extended rows always; other rows when the current item's node holds the variable.
    int IsDisplayPropExist(tagVARDESCRIPTION* pDesc) override;
    // The current node's variable, else the run's own.
    int GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value) override;

    // The marker of the current item; 0 without geometry.
    unsigned long readGsMarker() const;
    void writeGsMarker(unsigned long nMarker);
    // The run itself has no ends of its own.
    int ConnectorSize() const;
    // For the outside application: the caps of one duct's ends chosen by the flags (1 connector
    // 0, 2 the list connectors) at the size the fitting's caps have under the display key.
    void AddCapForDraw(CGeomShell& shell, const CGeomEntDuct* pDuct, int nFlags, _OBJECTTYPE nKey);

protected:
    // The node's ducts under their markers, its centre line when it shows, then its children and
    // its taps.
    void commonDrawNode(const CGeomDuctNode* pNode, AcGiCommonDraw* pDraw);
    // One duct through the scratch fitting, in the pass of the drawing context; false when
    // nothing could be drawn.
    bool commonDrawDuct(const CGeomEntDuct* pDuct, AcGiCommonDraw* pDraw);
    // The fittings of the node's subtree, appended to the host's array.
    void explodeNode(const CGeomDuctNode* pNode, AcDbVoidPtrArray& entitySet) const;
    // The node points and segment middles of the node's subtree.
    void getGripPointsNode(const CGeomDuctNode* pNode, AcDbGripDataPtrArray& grips) const;

private:
    CVrexDuctline& operator=(const CVrexDuctline& other);
    // Queues the run for regeneration and keeps whether it is highlighted.
    void setHighlight(bool bHighlight) const;

    mutable bool m_bHighlight = false;  // while the host highlights the run; not filed
    // Draws every duct of the run in turn; in no drawing, never copied. Null until first drawn.
    std::unique_ptr<CVrexFitting> m_pScratch;
};
