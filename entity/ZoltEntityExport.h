#pragma once

#include "platform_export.h"

// What ZoltEntity exports; everything else stays hidden.
#ifdef ZOLTENTITY_BUILD
#define ZOLTENTITY_API ZOLT_DLL_EXPORT
#else
#define ZOLTENTITY_API ZOLT_DLL_IMPORT
#endif
