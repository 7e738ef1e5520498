// CGeomAccCrossObj: building the pieces from the entity the section cuts. The builders read the
// entity classes, so they live with them; the duct fitting's cut is in GeomAccCrossObjDuct.cpp.

#include "GeomAccCrossObj.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"
#include "GeomEntity.h"
#include "GeomLayerSet.h"

int CGeomAccCrossObj::Construct(const CGeomEntity* pEntity, const CGeomLayerSet* pLayers,
                                const CGeomAxis& axis, double w, double h, double d)
{
    m_nState = kStateBuilding;
    EmptyLists();
    if (pEntity && pEntity->getType() != kObjectBase) {
        int nBuilt = 0;
        switch (pEntity->getType()) {
            case kObjectDuct:
                nBuilt = ConstructDuct(CGeomEntDuct::cast(pEntity), pLayers, axis, w, h, d);
                break;
            case kObjectPipe:
                nBuilt = ConstructPipe(CGeomEntPipe::cast(pEntity), pLayers, axis, w, h, d);
                // A pipe is drawn as a clone of itself, whatever its piece holds.
                m_nState = kStateClone;
                break;
            default:
                nBuilt = ConstructVrex(pEntity, pLayers, axis, w, h, d);
                break;
        }
        if (nBuilt) return 1;
    }
    EmptyLists();
    m_nState = kStateClone;
    return 1;
}

int CGeomAccCrossObj::ConstructMain(const CGeomEntity* pEntity, const CGeomLayerSet* pLayers,
                                    const CGeomAxis& axis, double w, double h, double d)
{
    if (!pEntity) return 0;
    m_nState = kStatePieces;
    CGeomAccCrossShell piece(*pEntity->m_pShell);
    piece.m_nType = pEntity->getType();
    if (const CGeomLayerParam* pRecord = CGeomLayerSet::GetRecord(pLayers, piece.m_nType))
        piece.m_layer = *pRecord;
    m_aText.setLogicalLength(0);
    // The one piece stays even when the box does not meet it.
    CutToBox(piece, axis, w, h, d);
    m_aShell.setLogicalLength(0);
    m_aShell.append(piece);
    return 1;
}

int CGeomAccCrossObj::ConstructVrex(const CGeomEntity* pEntity, const CGeomLayerSet* pLayers,
                                    const CGeomAxis& axis, double w, double h, double d)
{
    return ConstructMain(pEntity, pLayers, axis, w, h, d);
}

int CGeomAccCrossObj::ConstructPipe(const CGeomEntPipe* pPipe, const CGeomLayerSet* pLayers,
                                    const CGeomAxis& axis, double w, double h, double d)
{
    return ConstructMain(pPipe, pLayers, axis, w, h, d);
}
