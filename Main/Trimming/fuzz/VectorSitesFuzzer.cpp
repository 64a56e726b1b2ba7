// libFuzzer entry point: arbitrary bytes as a vector sites file. A refused file leaves the manager
// as it was; an accepted one saves and reads back to the same settings and vectors.
#include "Main/ObjectStore/CException.h"
#include "Main/Trimming/CVectorMgr.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Compares the settings and every vector slot, including the sites derived from the codes, so a
// stale site list counts as a difference.
bool Same(const CVectorMgr& a, const CVectorMgr& b)
{
    if (!(a.GetParams() == b.GetParams()))
        return false;
    for (int slot = 0; slot < kVectorSlotCount; ++slot) {
        const VectorEntry& x = a.GetVector(slot);
        const VectorEntry& y = b.GetVector(slot);
        if (x.name != y.name || x.length != y.length || x.polylinker != y.polylinker || x.sites != y.sites)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once per process; the process id keeps parallel fuzzing processes from overwriting each
    // other's out.vct.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("vector-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    CVectorMgr manager;
    const CVectorMgr untouched;
    // The low bit of the first byte, which also belongs to the version, picks the type: version 5
    // stored as 00 00 00 05 is read as a sites file, 05 00 00 00 as a single vector. Empty input
    // must not be indexed.
    const std::uint32_t type = size > 0 && (data[0] & 1) ? kSingleVectorFileType : kVectorSitesFileType;
    try {
        manager.ReadSitesData(data, size, type, [](const VectorEntry& entry) {
            if (entry.length < 0 || entry.length > kMaxPolylinkerLength || entry.name.size() > 255)
                std::abort();
        });
    } catch (const CException& failure) {
        // An exception of another type is not caught here and ends the run as a crash.
        if (failure.code != 10000 || !Same(manager, untouched))
            std::abort();
        return 0;
    }
    const std::string written = manager.SaveSitesFile((folder / "out.vct").string());
    CVectorMgr reread;
    // Read back as a sites file whatever type the input had.
    reread.ImportSitesFile(written, kVectorSitesFileType);
    if (!Same(manager, reread))
        std::abort();
    return 0;
}
