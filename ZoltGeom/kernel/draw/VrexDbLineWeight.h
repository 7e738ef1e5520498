#pragma once

// The host's lineweight codes: hundredths of a millimetre, or one of the three
// symbolic weights below.
namespace VrexDb {

enum LineWeight : int
{
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3
};

// The host lineweight a stored code stands for: the code itself when the host has it, else (a code
// from a damaged or foreign record) by layer, as a new object draws.
inline LineWeight HostLineWeight(int nCode)
{
    static const int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (nCode == kLnWtByLayer || nCode == kLnWtByBlock || nCode == kLnWtByLwDefault) return LineWeight(nCode);
    for (int nWeight : kWeights)
        if (nCode == nWeight) return LineWeight(nCode);
    return kLnWtByLayer;
}

}  // namespace VrexDb
