#pragma once

// Test hooks of the CAD host stand-in: what tests script or inspect in place
// of mocks of their own. Tests restore what they change.

#include <string>
#include <vector>

#include "host/idtypes.h"

namespace HostHooks {

// What the dynamic linker was asked, in call order (the application ids given).
struct LinkerRecord
{
    std::vector<void*> unlocked, locked, mdiAware, notMdiAware;
};
PLATFORM_API LinkerRecord& linkerRecord();

// The host's files: findFile answers the path mapped to a name (names compare
// ignoring case); a name without a path is not found.
PLATFORM_API void setFindFile(const ACHAR* name, const ACHAR* path);
PLATFORM_API void clearFindFiles();
PLATFORM_API int lastFindFileHint();  // the hint of the last findFile call, -1 before any

// The document lock: while refused, every AcAxDocLock answers eLockViolation.
PLATFORM_API void setDocLockRefused(bool refuse);
PLATFORM_API bool docLockRefused();
PLATFORM_API int docLocksHeld();   // granted locks not yet released
PLATFORM_API int docLocksAsked();  // locks asked for since the process started, granted or not

// Objects queued for regeneration (acdbQueueForRegen), in call order.
PLATFORM_API const std::vector<AcDbObjectId>& regenQueue();
PLATFORM_API void clearRegenQueue();

// assertReadEnabled/assertWriteEnabled on an object not open in a fitting
// mode count a failure here instead of stopping the host.
PLATFORM_API int assertFailures();
PLATFORM_API void resetAssertFailures();

// Steps the host's searches took since the last reset: each object found by its id (every name
// compared, every dictionary entry walked, finds one), each item a DXF record's reader passed
// over looking for a group code, each item a record kept that its DXF save read to learn its codes,
// each item an object kept that a dimension's drawing read for the values of its style (its
// overrides, its style's own), and each time a drawing's read looked at an object to place it under
// its owner. A drawing of n names opened and saved takes steps in proportion to n when no search
// walks the whole table for each name.
PLATFORM_API unsigned long long lookupSteps();
PLATFORM_API void resetLookupSteps();

// Hatches: the N-th setPattern call from now fails with eInvalidInput (0
// clears); while evaluateHatch is set to fail it answers eInvalidInput.
PLATFORM_API void failSetPatternAt(int nthCall);
PLATFORM_API void setEvaluateHatchFails(bool fail);

// 3D solids: operations of these names ("createSweptSolid", "booleanOper",
// ...) answer eGeneralModelingFailure and change nothing until cleared; with
// a count, only the next so many calls of the name fail.
PLATFORM_API void failSolidOperation(const ACHAR* operation, int calls = -1);
PLATFORM_API void clearSolidFailures();

}  // namespace HostHooks
