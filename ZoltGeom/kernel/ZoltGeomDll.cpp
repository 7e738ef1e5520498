// ZoltGeom's module entry routine.
#include "ZoltGeomExport.h"
