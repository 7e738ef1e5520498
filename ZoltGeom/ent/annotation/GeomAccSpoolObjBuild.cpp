// CGeomAccSpoolObj: the pieces of a spool sheet's object built from its entity, with the ends the
// sheet needs. The builders read the entity classes, so they live with them.

#include "GeomAccSpoolObj.h"
#include "GeomEntDuct.h"
#include "GeomEntPipe.h"

int CGeomAccSpoolObj::ConstructDuct(const CGeomEntDuct* pDuct, const CGeomLayerSet* pLayers,
                                    const CGeomAxis& axis, double w, double h, double d)
{
    if (!CGeomAccCrossObj::ConstructDuct(pDuct, pLayers, axis, w, h, d)) return 0;
    m_aConnDuct.setLogicalLength(0);
    for (int i = 0; i < pDuct->ConnectorSize(); ++i) {
        m_aConnDuct.append(*pDuct->Connector(i));
        // The section and connector data are what the sheet needs; the body is in the pieces.
        m_aConnDuct[m_aConnDuct.length() - 1].clear();
    }
    return 1;
}

int CGeomAccSpoolObj::ConstructPipe(const CGeomEntPipe* pPipe, const CGeomLayerSet* pLayers,
                                    const CGeomAxis& axis, double w, double h, double d)
{
    if (!CGeomAccCrossObj::ConstructPipe(pPipe, pLayers, axis, w, h, d)) return 0;
    m_aConnPipe = pPipe->m_aConn;
    return 1;
}
