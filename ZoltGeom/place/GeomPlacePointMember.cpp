// The base-point kinds of linear building members: columns and steel members run from their
// frame's origin along its Z, bar joists along its X.

#include "GeomPlacePoint.h"

#include "GeomAxis.h"
#include "GeomEntBar.h"
#include "GeomEntColumn.h"
#include "GeomEntSteel.h"
#include "GeomShell.h"

// Supplies the column's axis and height to GetPointMember, which does the actual work; steel
// members do the same with their length.
CGeomPoint3d CGeomPlacePoint::GetPointColumn(const CGeomAxis& view, _PLACEPOINT nKind,
                                             const CGeomEntColumn* pColumn)
{
    if (!pColumn) return GetPointView(view, nKind);
    return GetPointMember(view, nKind, pColumn, pColumn->m_pShell->m_vZDir, pColumn->m_fHeight);
}

CGeomPoint3d CGeomPlacePoint::GetPointSteel(const CGeomAxis& view, _PLACEPOINT nKind,
                                            const CGeomEntSteel* pSteel)
{
    if (!pSteel) return GetPointView(view, nKind);
    return GetPointMember(view, nKind, pSteel, pSteel->m_pShell->m_vZDir, pSteel->m_fLength);
}

CGeomPoint3d CGeomPlacePoint::GetPointBar(const CGeomAxis& view, _PLACEPOINT nKind, const CGeomEntBar* pBar)
{
    if (!pBar) return GetPointView(view, nKind);
    const CGeomShell& frame = *pBar->m_pShell;
    // Handled before GetPointMember, which would take the centre from the shell. Here it is the
    // middle of the axis: a length of 6 gives the point 3 along X from the origin.
    if (nKind == kPlacePointCentre) return frame.m_ptOrigin + frame.m_vXDir * (pBar->m_fValue5 / 2.0);
    return GetPointMember(view, nKind, pBar, frame.m_vXDir, pBar->m_fValue5);
}

// Kind 18 is the start and 19 the end. vAxis is not normalised here, so it must have unit length
// for fLength to be a distance: from (1,2,0) along (0,0,1), 3 gives (1,2,3).
CGeomPoint3d CGeomPlacePoint::GetPointMember(const CGeomAxis& view, _PLACEPOINT nKind,
                                             const CGeomEntity* pObject, const CGeomVector3d& vAxis,
                                             double fLength)
{
    const CGeomPoint3d& ptStart = pObject->m_pShell->m_ptOrigin;
    if (nKind == 18) return ptStart;
    if (nKind == 19) return ptStart + vAxis * fLength;
    return GetPointEntity(view, nKind, pObject);
}
