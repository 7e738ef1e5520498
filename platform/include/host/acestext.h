#pragma once

// Status codes as text: the host's own name of each status, and the same name as words for the
// messages a person reads.

#include <string>

#include "host/status.h"
#include "host/types.h"
#include "platform_export.h"

// The status's name as the host spells it ("eFileNotFound"); "eUnknownStatus" for a number that
// names none.
PLATFORM_API const ACHAR* acadErrorStatusText(Acad::ErrorStatus es);

namespace zhost {
// The name as lower-case words with the number after it: "file not found (status 70)".
PLATFORM_API std::wstring statusWords(Acad::ErrorStatus es);
}  // namespace zhost
