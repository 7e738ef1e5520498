#pragma once

// An access door set into the wall of a duct fitting. Layout, record and identity are those of every wall
// part.

#include "GeomAccWallPart.h"

class ZOLTGEOM_API CGeomAccAccessDoor : public CGeomAccWallPart
{
public:
    CGeomAccAccessDoor();
    CGeomAccAccessDoor(const CGeomAccAccessDoor& other);
    CGeomAccAccessDoor& operator=(const CGeomAccAccessDoor& other);

    ~CGeomAccAccessDoor() override;
    _OBJECTTYPE getType() const override;
};
