// TracePrefetch: reads the ABI traces of one import ahead of it on worker threads and packs their
// four channels, while the import itself goes on storing the fragments one file after the other,
// in the order of the files, on the main thread. While a prefetch is alive on the main thread, the
// ABI import takes a file's trace from it (CABIFileFormat::ParseFile) instead of reading the file
// again; a file the prefetch did not read, could not read or was not asked for is imported as
// before. The fragments and the bytes stored are the same either way.
//
// Only files that begin with the ABIF signature are read ahead, and at most a few files beyond
// the one the import is at, so that the memory held stays small. A trace no worker has started
// when the import asks for it is read there and then, and while the import waits for one that a
// worker is reading it reads a later one itself; without a second processor to run on (the
// process's affinity) no worker runs and every trace is read by the import.
// Not supported: reading ahead MacBinary-wrapped traces or anything else than ABIF files.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TracePrefetch {
public:
    // Starts reading `paths` ahead, in their order. The object belongs to the main thread: it is
    // made and ended there, and the import that uses it runs there between the two.
    explicit TracePrefetch(std::vector<std::string> paths);
    // Stops the workers (a file being read is finished first) and drops what was not taken.
    ~TracePrefetch();
    TracePrefetch(const TracePrefetch&) = delete;
    TracePrefetch& operator=(const TracePrefetch&) = delete;

    struct State;

private:
    std::shared_ptr<State> fState;
    State* fOuter = nullptr; // the prefetch this one hides while alive, if any
};
