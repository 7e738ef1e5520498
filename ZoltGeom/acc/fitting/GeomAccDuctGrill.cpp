#include "GeomAccDuctGrill.h"

CGeomAccDuctGrill::CGeomAccDuctGrill() {}

CGeomAccDuctGrill::CGeomAccDuctGrill(const CGeomAccDuctGrill& other) : CGeomAccWallPart(other) {}

CGeomAccDuctGrill& CGeomAccDuctGrill::operator=(const CGeomAccDuctGrill& other)
{
    CGeomAccWallPart::operator=(other);
    return *this;
}

CGeomAccDuctGrill::~CGeomAccDuctGrill() {}

_OBJECTTYPE CGeomAccDuctGrill::getType() const
{
    return kObjectDuctGrille;
}
