#pragma once

// Visibility of exported symbols. Every library of the project is built with
// hidden visibility; what a library exports it marks with its own macro, all of
// which come down to this one on this platform.
#define ZOLT_DLL_EXPORT __attribute__((visibility("default")))
#define ZOLT_DLL_IMPORT __attribute__((visibility("default")))

#ifdef ZPLATFORM_BUILD
#define PLATFORM_API ZOLT_DLL_EXPORT
#else
#define PLATFORM_API ZOLT_DLL_IMPORT
#endif
