#pragma once
// Internals shared by the sources of the COM and OLE Automation stand-in.

#include <string>

#include "com/oleauto.h"

namespace zcom {

// Counts one allocation against the failure hook: false when it must fail.
bool allocationAllowed();

// Live counters of the leak hooks.
extern long g_liveBstr;
extern long g_liveSafeArray;
extern long g_liveTaskMem;

// Text of a number in the invariant form of VariantChangeType.
std::wstring doubleText(double d);

}  // namespace zcom
