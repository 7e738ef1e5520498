// Process-wide pieces of the stand-in platform that belong to no single area.
#include "wintypes.h"

extern "C" PLATFORM_API int ZoltPlatformVersion()
{
    return 1;
}
