// The direction kinds of linear building members: columns and steel members run along their
// frame's Z, bar joists along their X.

#include "GeomPlaceVector.h"

#include "GeomEntBar.h"
#include "GeomEntColumn.h"
#include "GeomEntSteel.h"
#include "GeomShell.h"

CGeomVector3d CGeomPlaceVector::GetVectorColumn(const CGeomAxis& view, _PLACEVECTOR nKind,
                                                const CGeomEntColumn* pColumn)
{
    if (!pColumn) return GetVectorView(view, nKind);
    const CGeomShell& frame = *pColumn->m_pShell;
    return GetVectorMember(view, nKind, pColumn, frame.m_vZDir, frame.m_vXDir);
}

CGeomVector3d CGeomPlaceVector::GetVectorSteel(const CGeomAxis& view, _PLACEVECTOR nKind,
                                               const CGeomEntSteel* pSteel)
{
    if (!pSteel) return GetVectorView(view, nKind);
    const CGeomShell& frame = *pSteel->m_pShell;
    return GetVectorMember(view, nKind, pSteel, frame.m_vZDir, frame.m_vXDir);
}

CGeomVector3d CGeomPlaceVector::GetVectorBar(const CGeomAxis& view, _PLACEVECTOR nKind,
                                             const CGeomEntBar* pBar)
{
    if (!pBar) return GetVectorView(view, nKind);
    const CGeomShell& frame = *pBar->m_pShell;
    return GetVectorMember(view, nKind, pBar, frame.m_vXDir, -frame.vYDir());
}

CGeomVector3d CGeomPlaceVector::GetVectorMember(const CGeomAxis& view, _PLACEVECTOR nKind,
                                                const CGeomEntity* pObject, const CGeomVector3d& vAxis,
                                                const CGeomVector3d& vSide)
{
    // The axis itself, or in the view plane turned towards +view X or +view Y, as the layout
    // variants 0, 2 and 3 turn a direction.
    switch (static_cast<int>(nKind)) {
        case 34:
            return DirectionVariant(view, vAxis, 0);
        case 35:
            return DirectionVariant(view, vAxis, 2);
        case 36:
            return DirectionVariant(view, vAxis, 3);
        case 57:
            return vSide;
        default:
            return GetVectorEntity(view, nKind, pObject);
    }
}
