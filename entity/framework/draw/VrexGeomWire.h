#pragma once

// CVrexGeomWire: the adapter of a wireframe; every item, or only the first, goes through a
// CVrexGeomLine. It borrows the wire and owns nothing.

#include "ZoltEntityExport.h"
#include "host/db.h"

class AcGiCommonDraw;
class CGeomWire;

class ZOLTENTITY_API CVrexGeomWire
{
public:
    explicit CVrexGeomWire(const CGeomWire* pWire);
    virtual ~CVrexGeomWire();
    void set(const CGeomWire* pWire);

    int commonDraw(AcGiCommonDraw* pDraw);
    int commonDrawFirst(AcGiCommonDraw* pDraw);
    void getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                        AcDbIntArray& geomIds) const;
    void getOsnapPointsFirst(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                             const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                             const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                             AcDbIntArray& geomIds) const;
    void getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const;
    void getGripPointsFirst(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                            AcDbIntArray& geomIds) const;

protected:
    CVrexGeomWire(const CVrexGeomWire&) = default;
    CVrexGeomWire& operator=(const CVrexGeomWire&) = default;

    // The number of items the operations walk: all, or at most the first.
    int itemCount(bool bFirstOnly) const;

    const CGeomWire* m_pWire;  // borrowed; may be null
};
