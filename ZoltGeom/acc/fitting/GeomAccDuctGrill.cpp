/*
 * Adds only an empty constructor; the wall part does the rest.
 */
#include "GeomAccDuctGrill.h"

CGeomAccDuctGrill::CGeomAccDuctGrill() {}
