// libFuzzer target: stored records arriving as DXF group-code text, through CVrexFiler.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzOneInput(kFuzzDxf, data, size);
    return 0;
}
