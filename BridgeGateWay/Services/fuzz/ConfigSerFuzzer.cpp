// libFuzzer target over the Config.ser reader: a set read from arbitrary bytes must write and read
// back as the same set.
#include "BridgeGateWay/Services/ExeArgs.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    ExeArgs set;
    try {
        set = ExeArgs::fromArchiveText(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    if (!(ExeArgs::fromArchiveText(set.archiveText()) == set))
        std::abort();
    return 0;
}
