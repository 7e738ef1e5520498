#pragma once

#include "platform_export.h"

// What ZoltGeom exports; everything else stays hidden.
#ifdef ZOLTGEOM_BUILD
#define ZOLTGEOM_API ZOLT_DLL_EXPORT
#else
#define ZOLTGEOM_API ZOLT_DLL_IMPORT
#endif
