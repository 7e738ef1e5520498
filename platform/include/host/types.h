#pragma once

// Plain types of the CAD host stand-in: fixed-width integers, the host's
// character type and booleans.

#include <cstddef>
#include <cstdint>

#include "platform_export.h"

namespace Adesk {
typedef int8_t Int8;
typedef int16_t Int16;
typedef int32_t Int32;
typedef int64_t Int64;
typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef uint32_t UInt32;
typedef uint64_t UInt64;
typedef intptr_t IntPtr;
typedef uintptr_t UIntPtr;
typedef intptr_t LongPtr;
typedef uintptr_t ULongPtr;
typedef IntPtr GsMarker;
typedef bool Boolean;
const Boolean kTrue = true;
const Boolean kFalse = false;
}  // namespace Adesk

// The host's character: always the wide character.
typedef wchar_t ACHAR;
