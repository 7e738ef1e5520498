#pragma once

// CVrexGeomCut: the adapter of a contour; every item goes through a CVrexGeomLine. It borrows the
// contour and owns nothing.

#include "GeomArray.h"
#include "ZoltEntityExport.h"
#include "host/db.h"

class AcGiCommonDraw;
class CGeomCut;

class ZOLTENTITY_API CVrexGeomCut
{
public:
    explicit CVrexGeomCut(const CGeomCut* pCut);
    virtual ~CVrexGeomCut();

    int commonDraw(AcGiCommonDraw* pDraw) const;
    void getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                        AcDbIntArray& geomIds) const;
    void explode(AcMemArray<AcDbEntity*>& aEntities) const;

protected:
    CVrexGeomCut(const CVrexGeomCut&) = default;
    CVrexGeomCut& operator=(const CVrexGeomCut&) = default;

    const CGeomCut* m_pCut;  // borrowed; may be null
};
