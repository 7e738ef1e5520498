// libFuzzer target: stored records arriving as the stand-in's DWG stream, through CVrexFiler.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzOneInput(kFuzzDwg, data, size);
    return 0;
}
