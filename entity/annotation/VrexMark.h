#pragma once

// CVrexMark: the host object of a mark, held by a CGeomEntMark: a small symbol at a point of the
// drawing, sized by the variable "MarkSize". It shows itself through host entities of its own
// making, its children, built by kind: a sphere for a collision mark (kinds 0, 1 and any unknown
// kind), a flat sixteen-sided prism on a duct line (2, 3), a disc with two quarters filled at a
// point (4). The children live only in memory: rebuilt by RecalcLayout (and after every read),
// drawn in the mark's colour, moved with it, never filed.
//
// Record, after the entity base record: the class marker, version 5, the mark's internal block.

#include "GeomEntMark.h"
#include "VrexEntityOf.h"
#include "ZoltEntityExport.h"
#include "host/array.h"

class ZOLTENTITY_API CVrexMark : public CVrexEntityOf<CGeomEntMark, kObjectMark>
{
    VREX_DECLARE_ENTITY(CVrexMark)
public:
    CVrexMark();
    // Only the entity base part (the saved colour): no children until the next layout.
    CVrexMark(const CVrexMark& other);
    ~CVrexMark() override;

    // Each child in the mark's colour; never leaves the drawing to the viewport pass.
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* pWd) override;
    // The geometry, then every child by the same matrix.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // One grip of type 1 at the insertion point.
    using CVrexEntity::subGetGripPoints;
    Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                       const AcGeVector3d& curViewDir, int bitflags) const override;
    // End (1): the insertion point; node (4): the point list; other modes as the entity.
    using CVrexEntity::subGetOsnapPoints;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;

    // Versions 0 to 5, then the children are rebuilt. Versions 0 to 3 filed the insertion point
    // and the size as an int (which becomes "MarkSize"), 3 also the two marked objects.
    int Open(CVrexFiler* pFiler) override;
    int Save(CVrexFiler* pFiler) const override;

    // "MarkSize" as it stands, in drawing units; every other row as the entity shows it.
    int GetDisplayPropValue(tagVARDESCRIPTION* pDesc, _variant_t& value) override;

    // Rebuilds the children from the kind and "MarkSize" and puts them at the insertion frame.
    void RecalcLayout() override;

    int childCount() const { return m_aChild.length(); }
    // Null for an index out of range.
    const AcDbEntity* child(int nIndex) const;

protected:
    // Each appends its children in the mark's own coordinates, centred on the origin.
    void RecalcLayoutCollision();
    void RecalcLayoutDuctline();
    void RecalcLayoutPoint();

private:
    CVrexMark& operator=(const CVrexMark& other);
    void deleteChildren();
    int openOld(CVrexFiler* pFiler, CGeomEntMark& mark, char cVersion);
    double markSize() const;

    AcArray<AcDbEntity*> m_aChild;  // owned, in creation order
};
