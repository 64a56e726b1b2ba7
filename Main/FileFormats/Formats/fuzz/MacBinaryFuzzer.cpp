// libFuzzer entry over MacBinary unwrapping: whatever the stored name and length say, the unwrapped
// file lands inside the temporary folder and holds no more than the file's bytes.
#include "FuzzSupport.h"

#include <cstdlib>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FormatFuzz::ScratchPath(".bin");
    FormatFuzz::WriteBytes(path, data, size);
    std::string unwrapped;
    try {
        if (UnwrapMacBinary(path, unwrapped)) {
            const std::string folder = UnwrapFolderPath() + "/";
            if (unwrapped.compare(0, folder.size(), folder) != 0 || unwrapped.find("/../") != std::string::npos)
                std::abort();
            struct stat status {};
            if (::stat(unwrapped.c_str(), &status) != 0 || std::size_t(status.st_size) + 128 > size)
                std::abort();
            std::remove(unwrapped.c_str());
            ::rmdir(unwrapped.substr(0, unwrapped.rfind('/')).c_str());
        }
    } catch (const std::exception&) {
    }
    std::remove(path.c_str());
    return 0;
}
