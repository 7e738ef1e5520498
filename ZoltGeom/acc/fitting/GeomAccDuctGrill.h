#pragma once

// A grille set into a duct wall. Layout, record and identity are those of every wall part.

#include "GeomAccWallPart.h"

class ZOLTGEOM_API CGeomAccDuctGrill : public CGeomAccWallPart
{
public:
    CGeomAccDuctGrill();
    CGeomAccDuctGrill(const CGeomAccDuctGrill& other);
    CGeomAccDuctGrill& operator=(const CGeomAccDuctGrill& other);

    ~CGeomAccDuctGrill() override;
    _OBJECTTYPE getType() const override;
};
