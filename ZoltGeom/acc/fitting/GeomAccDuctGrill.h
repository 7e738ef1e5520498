#pragma once

// A grille set into a duct wall. Layout, record and identity are those of every wall part.

#include "GeomAccWallPart.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccDuctGrill : public CGeomTypeOf<CGeomAccWallPart, kObjectDuctGrille>
{
public:
    CGeomAccDuctGrill();
};
