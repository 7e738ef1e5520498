/*
 * Passes draw, object snap and grip requests for a wire on to its items, each wrapped in a
 * temporary CVrexGeomLine that does the work. The loops take their bound from itemCount, the one
 * place that tests for a null wire, so a new loop must use it too before touching m_pWire.
 */
#include "VrexGeomWire.h"

#include "GeomWire.h"
#include "VrexGeomLine.h"

CVrexGeomWire::CVrexGeomWire(const CGeomWire* pWire) : m_pWire(pWire) {}
CVrexGeomWire::~CVrexGeomWire() {}

void CVrexGeomWire::set(const CGeomWire* pWire)
{
    m_pWire = pWire;
}

// The flag caps the count but never raises it: 3 items give 1, while an empty wire still gives 0,
// so item 0 is not read from an empty array.
int CVrexGeomWire::itemCount(bool bFirstOnly) const
{
    if (m_pWire == nullptr) return 0;
    const int n = m_pWire->m_aItems.length();
    return bFirstOnly && n > 1 ? 1 : n;
}

// The result is 1 even without a wire or items, so it does not tell whether anything was drawn.
int CVrexGeomWire::commonDraw(AcGiCommonDraw* pDraw)
{
    for (int i = 0; i < itemCount(false); ++i) CVrexGeomLine(m_pWire->m_aItems[i]).commonDraw(pDraw);
    return 1;
}

int CVrexGeomWire::commonDrawFirst(AcGiCommonDraw* pDraw)
{
    for (int i = 0; i < itemCount(true); ++i) CVrexGeomLine(m_pWire->m_aItems[i]).commonDraw(pDraw);
    return 1;
}

void CVrexGeomWire::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                   const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                   const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                   AcDbIntArray& geomIds) const
{
    // The same snapPoints and geomIds go to each line in item order, and nothing is cleared here
    // between items.
    for (int i = 0; i < itemCount(false); ++i)
        CVrexGeomLine(m_pWire->m_aItems[i])
            .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

void CVrexGeomWire::getOsnapPointsFirst(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const
{
    for (int i = 0; i < itemCount(true); ++i)
        CVrexGeomLine(m_pWire->m_aItems[i])
            .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

void CVrexGeomWire::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                  AcDbIntArray& geomIds) const
{
    for (int i = 0; i < itemCount(false); ++i)
        CVrexGeomLine(m_pWire->m_aItems[i]).getGripPoints(gripPoints, osnapModes, geomIds);
}

void CVrexGeomWire::getGripPointsFirst(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const
{
    for (int i = 0; i < itemCount(true); ++i)
        CVrexGeomLine(m_pWire->m_aItems[i]).getGripPoints(gripPoints, osnapModes, geomIds);
}
