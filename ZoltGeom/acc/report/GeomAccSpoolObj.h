#pragma once

// A cut object of a spool sheet's image face: a cross-section object that also keeps copies of
// the item's ends, the duct connectors of a fitting (without their meshes) or the joints of a
// pipe. Rebuilding it replaces both lists.
//
// The virtual operations are those of CGeomAccCrossObj.

#include "GeomAccCrossObj.h"
#include "GeomConnDuct.h"
#include "GeomConnPipe.h"

class ZOLTGEOM_API CGeomAccSpoolObj : public CGeomAccCrossObj
{
public:
    CGeomAccSpoolObj();

    // Version 0 only; both connector lists are emptied first.
    int Open(IGeomFiler* pFiler) override;
    // 0, with nothing written, when a list holds more than its one-byte count can describe.
    int Save(IGeomFiler* pFiler) const override;
    // The cut object, then every joint and every end.
    void transformBy(const CGeomMatrix3d& m) override;

    AcObjArray<CGeomConnPipe> m_aConnPipe;
    AcObjArray<CGeomConnDuct> m_aConnDuct;

protected:
    // The fitting's n + 1 ends, the hold connector first, each without its mesh.
    int ConstructDuct(const CGeomEntDuct* pDuct, const CGeomLayerSet* pLayers, const CGeomAxis& axis,
                      double w, double h, double d) override;
    // The pipe's joints.
    int ConstructPipe(const CGeomEntPipe* pPipe, const CGeomLayerSet* pLayers, const CGeomAxis& axis,
                      double w, double h, double d) override;
};
