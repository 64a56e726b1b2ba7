// libFuzzer target over the shared utilities' text readers (see UtilitiesFuzzTargets.h).
#include "Utilities/fuzz/UtilitiesFuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    HXUtilities::fuzz::runOneInput(data, size);
    return 0;
}
