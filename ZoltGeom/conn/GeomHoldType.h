#pragma once

// A position on a connector's end face, across its width (along X) and its height (along Z x X).
enum _HOLDTYPEH : int
{
    kHoldHMinus = 0,  // minus half the width
    kHoldHCentre = 1,
    kHoldHPlus = 2  // plus half the width
};

enum _HOLDTYPEV : int
{
    kHoldVMinus = 0,  // minus half the height
    kHoldVCentre = 1,
    kHoldVPlus = 2  // plus half the height
};
