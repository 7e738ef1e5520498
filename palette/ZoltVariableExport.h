#pragma once

#include "platform_export.h"

// What ZoltVariable exports; everything else stays hidden.
#ifdef ZOLTVARIABLE_BUILD
#define ZOLTVARIABLE_API ZOLT_DLL_EXPORT
#else
#define ZOLTVARIABLE_API ZOLT_DLL_IMPORT
#endif
