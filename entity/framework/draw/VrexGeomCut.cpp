/*
 * Draws, snaps and explodes a contour by passing its items in order to short-lived CVrexGeomLine
 * adapters.
 */
#include "VrexGeomCut.h"

#include "GeomCut.h"
#include "VrexGeomLine.h"

CVrexGeomCut::CVrexGeomCut(const CGeomCut* pCut) : m_pCut(pCut) {}
CVrexGeomCut::~CVrexGeomCut() {}

int CVrexGeomCut::commonDraw(AcGiCommonDraw* pDraw) const
{
    // A null contour counts as one of no items, so drawing it does nothing and still answers 1.
    const int n = m_pCut != nullptr ? m_pCut->length() : 0;
    for (int i = 0; i < n; ++i) CVrexGeomLine((*m_pCut)[i]).commonDraw(pDraw);
    return 1;
}

void CVrexGeomCut::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker gsSelectionMark,
                                  const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                  const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                  AcDbIntArray& geomIds) const
{
    const int n = m_pCut != nullptr ? m_pCut->length() : 0;
    // Each item receives the same snapPoints and geomIds, so one call serves the whole contour.
    for (int i = 0; i < n; ++i)
        CVrexGeomLine((*m_pCut)[i])
            .getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
}

void CVrexGeomCut::explode(AcMemArray<AcDbEntity*>& aEntities) const
{
    const int n = m_pCut != nullptr ? m_pCut->length() : 0;
    // The caller's one array is handed on for each item in turn.
    for (int i = 0; i < n; ++i) CVrexGeomLine((*m_pCut)[i]).explode(aEntities);
}
