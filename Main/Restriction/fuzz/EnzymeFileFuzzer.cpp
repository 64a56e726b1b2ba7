// libFuzzer entry point: arbitrary bytes as an enzyme file. A refused file leaves the table as it
// was; an accepted one saves and reads back to the same table, byte for byte.
#include "Main/Restriction/CRestEnzMgr.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The folder is made once, on the first call, and the process id in its name keeps fuzzers running
// side by side from overwriting each other's files.
const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("enzyme-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Returns a copy, so a table taken before a load stays unchanged for comparison afterwards.
std::vector<RestEnzEntry> Table(const CRestEnzMgr& manager)
{
    if (!manager.FirstEntry())
        return {};
    return {manager.FirstEntry(), manager.EndOfEntries()};
}

bool SameTable(const std::vector<RestEnzEntry>& a, const std::vector<RestEnzEntry>& b)
{
    // Sizes are compared first, so memcmp stays within both tables, and empty tables skip it
    // because their data() may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(RestEnzEntry)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path input = WorkFolder() / "input.rst";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the manager opens the file. Truncation removes the tail of a longer earlier input.
    std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    CRestEnzMgr manager;
    const std::vector<RestEnzEntry> before = Table(manager);
    if (manager.LoadEnzymeFile(input.string()) != 0) {
        if (!SameTable(before, Table(manager)))
            std::abort();
        return 0;
    }
    const std::filesystem::path output = WorkFolder() / "output.rst";
    if (!manager.SaveEnzymeFile(output.string()))
        std::abort();
    // A separate manager reads the saved file, so the comparison does not lean on the first one's
    // state.
    CRestEnzMgr reread;
    if (reread.LoadEnzymeFile(output.string()) != 0 || !SameTable(Table(manager), Table(reread)))
        std::abort();
    return 0;
}
