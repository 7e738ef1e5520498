/*
 * Adds only an empty constructor; the behaviour comes from the base.
 */
#include "GeomAccAccessDoor.h"

CGeomAccAccessDoor::CGeomAccAccessDoor() {}
