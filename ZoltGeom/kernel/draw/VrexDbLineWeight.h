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

}  // namespace VrexDb
