// libFuzzer target over the platform layer's readers (see PlatformFuzzTargets.h).
#include "Platform/fuzz/PlatformFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    Platform::fuzz::runOneInput(data, size);
    return 0;
}
