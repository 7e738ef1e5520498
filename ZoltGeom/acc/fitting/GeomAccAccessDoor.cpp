#include "GeomAccAccessDoor.h"

CGeomAccAccessDoor::CGeomAccAccessDoor() {}

CGeomAccAccessDoor::CGeomAccAccessDoor(const CGeomAccAccessDoor& other) : CGeomAccWallPart(other) {}

CGeomAccAccessDoor& CGeomAccAccessDoor::operator=(const CGeomAccAccessDoor& other)
{
    CGeomAccWallPart::operator=(other);
    return *this;
}

CGeomAccAccessDoor::~CGeomAccAccessDoor() {}

_OBJECTTYPE CGeomAccAccessDoor::getType() const
{
    return kObjectAccessDoor;
}
