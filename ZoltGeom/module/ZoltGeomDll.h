#pragma once

#include "ZoltGeomExport.h"
#include "wintypes.h"

// ZoltGeom's own module handle, as its entry routine stored it in the module object (null before the library
// is attached and after it is detached). Its string tables are registered for this handle.
ZOLTGEOM_API HINSTANCE ZoltGeomModuleHandle();
