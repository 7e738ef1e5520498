#pragma once

// An access door set into the wall of a duct fitting. Layout, record and identity are those of every wall
// part.

#include "GeomAccWallPart.h"
#include "GeomTypeOf.h"

class ZOLTGEOM_API CGeomAccAccessDoor : public CGeomTypeOf<CGeomAccWallPart, kObjectAccessDoor>
{
public:
    CGeomAccAccessDoor();
};
