#pragma once

// Test hooks of the COM and OLE Automation stand-in: what callers forgot to
// give back, and allocations that fail on demand. Tests restore what they
// change.

#include "com/oleauto.h"

namespace ZoltTest {

// Strings, safe arrays, task-allocator blocks and objects of the COM object
// base made and not yet freed.
PLATFORM_API long LiveBstrCount();
PLATFORM_API long LiveSafeArrayCount();
PLATFORM_API long LiveTaskMemCount();
PLATFORM_API long LiveComObjectCount();

// Registers a ProgID for a class, as installing a control does (the registry
// key ProgIDFromCLSID reads). False when the registry refuses it.
PLATFORM_API bool RegisterProgID(REFCLSID clsid, const wchar_t* progId);

// The n-th allocation from now of a string, a safe array, task memory or an
// object of the COM object base fails (1: the next one), as when memory runs
// out; 0 turns it off. Only one allocation fails.
PLATFORM_API void FailComAllocationAt(int n);

}  // namespace ZoltTest
