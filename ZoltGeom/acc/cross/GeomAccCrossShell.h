#pragma once

// One cut piece of a cross-section object: the part of a mesh that lies in the section box, with
// the part kind it was cut under and the display record it is drawn with.
//
// The virtual operations are those of CGeomShell.

#include "GeomLayerInfo.h"
#include "GeomObjectType.h"
#include "GeomShell.h"
#include "ZoltGeomExport.h"

class ZOLTGEOM_API CGeomAccCrossShell : public CGeomShell
{
public:
    CGeomAccCrossShell();
    // The mesh with the default display record; the kind is the caller's to set.
    explicit CGeomAccCrossShell(const CGeomShell& shell);
    // The mesh only; kind and display record stay.
    CGeomAccCrossShell& operator=(const CGeomShell& shell);

    // Reads versions 0 and 1; writes version 1.
    int Open(IGeomFiler* pFiler) override;
    int Save(IGeomFiler* pFiler) const override;

    _OBJECTTYPE m_nType;  // filed as a short
    CGeomLayerInfo m_layer;
};
