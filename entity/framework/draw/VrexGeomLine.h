#pragma once

// CVrexGeomLine: the adapter of one line or circular arc item. It borrows the item and owns
// nothing; the building block of the wire and contour adapters.

#include "GeomArray.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcGiCommonDraw;
class CGeomLine;

class ZOLTENTITY_API CVrexGeomLine
{
public:
    explicit CVrexGeomLine(const CGeomLine* pLine);
    virtual ~CVrexGeomLine();

    // A new host arc, or a host line for a straight item or collinear arc points; the caller owns
    // it. Null without an item.
    AcDbEntity* createEntity() const;
    // Through the raw geometry, so both passes take it; always 1.
    int commonDraw(AcGiCommonDraw* pDraw) const;
    void getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                        AcDbIntArray& geomIds) const;
    void getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const;
    void explode(AcMemArray<AcDbEntity*>& aEntities) const;

protected:
    CVrexGeomLine(const CVrexGeomLine&) = default;
    CVrexGeomLine& operator=(const CVrexGeomLine&) = default;

    const CGeomLine* m_pLine;  // borrowed; may be null
};
