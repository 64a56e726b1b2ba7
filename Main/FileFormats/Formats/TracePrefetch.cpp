// The trace prefetch's workers and the hand-over to the import (see TracePrefetch.h).
//
// Files are numbered by their place in the import. `claimed` is the next file a worker (or the
// import, while it waits for a worker) may start, `taken` the first file the import may still ask
// for; a file is started only while it lies less than kFilesAhead beyond `taken`. Each file's slot goes empty -> reading -> done (with or
// without a trace) -> handed over or dropped once the import has passed it.
#include "Main/FileFormats/Formats/TracePrefetch.h"

#include "Main/FileFormats/Formats/TracePrefetch_internal.h"
#include "Main/ProjectRecords/TraceArray.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kMostWorkers = 4;
// The file the import is at and a few after it: enough to keep the workers busy while the
// import stores one, little enough that the traces held stay a few megabytes.
constexpr std::size_t kFilesAhead = 12;
// A larger file is left to the import's own reading.
constexpr off_t kLargestFile = off_t(64) << 20;

unsigned WorkerCount()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    unsigned available = std::thread::hardware_concurrency();
    if (sched_getaffinity(0, sizeof processors, &processors) == 0)
        available = unsigned(CPU_COUNT(&processors));
    // The main thread keeps a processor of its own for storing the fragments.
    return available > 1 ? std::min(available - 1, kMostWorkers) : 0;
}

// The whole of an ABIF file into `bytes` (kept from file to file, so that its memory is not asked
// for and touched afresh each time), or false when it cannot be read, is no regular file or does
// not begin with the signature (then only the signature's bytes are read).
bool ReadTraceFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool good = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 4
        && status.st_size <= kLargestFile;
    char signature[4] = {};
    good = good && ::pread(descriptor, signature, sizeof signature, 0) == ssize_t(sizeof signature)
        && std::memcmp(signature, "ABIF", sizeof signature) == 0;
    if (good) {
        bytes.resize(std::size_t(status.st_size));
        std::size_t done = 0;
        while (good && done < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (got > 0)
                done += std::size_t(got);
            else if (got < 0 && errno == EINTR)
                continue;
            else
                good = false; // an error, or the file shrank under us
        }
    }
    ::close(descriptor);
    return good;
}

// What the ABI import would store, read and encoded; null for anything it would not take as is.
std::unique_ptr<PrefetchedTrace> ReadAhead(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    if (!ReadTraceFile(path, bytes) || std::memcmp(bytes.data(), "ABIF", 4) != 0)
        return nullptr;
    auto prefetched = std::make_unique<PrefetchedTrace>();
    Abi::MemorySource source(bytes.data(), bytes.size());
    if (Abi::Read(source, prefetched->trace) != 0)
        return nullptr;
    Abi::Trace& trace = prefetched->trace;
    const std::int32_t sampleCount = trace.SampleCount();
    bool hasChannels = sampleCount > 0;
    for (const std::vector<std::uint16_t>& channel : trace.channels)
        hasChannels = hasChannels && channel.size() >= std::size_t(sampleCount);
    if (!hasChannels)
        return prefetched;
    // The halving of StoreChromatogramData: samples of 32768 or more halve all four channels.
    std::uint16_t anyBits = 0;
    for (const std::vector<std::uint16_t>& channel : trace.channels)
        for (std::int32_t i = 0; i < sampleCount; ++i)
            anyBits = std::uint16_t(anyBits | channel[std::size_t(i)]);
    if (anyBits >= 32768)
        for (std::vector<std::uint16_t>& channel : trace.channels)
            for (std::int32_t i = 0; i < sampleCount; ++i)
                channel[std::size_t(i)] = std::uint16_t(channel[std::size_t(i)] >> 1);
    for (std::size_t channel = 0; channel < 4; ++channel)
        prefetched->encodedChannels[channel] =
            EncodedTraceArray(TraceArrayEncode(trace.channels[channel].data(), sampleCount));
    // The bases keep their first and last peak when shared peaks are merged: the called region is
    // known before the bases are coded.
    const std::size_t baseCount = trace.letters.size();
    if (baseCount > 0 && trace.peaks.size() >= baseCount)
        prefetched->extremes = CalledRegionExtremes(
            {trace.channels[0].data(), trace.channels[1].data(), trace.channels[2].data(), trace.channels[3].data()},
            trace.peaks[0], std::min<std::int32_t>(trace.peaks[baseCount - 1], sampleCount));
    return prefetched;
}

TracePrefetch::State* gLive = nullptr; // the main thread's live prefetch

} // namespace

struct TracePrefetch::State {
    enum class Slot { Waiting, Reading, Done, Gone };

    std::vector<std::string> paths;
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<PrefetchedTrace>> traces;
    std::size_t claimed = 0;
    std::size_t taken = 0;
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread> workers;
    std::vector<std::uint8_t> mainThreadBytes; // the file buffer of files read in Take

    void Work()
    {
        std::vector<std::uint8_t> bytes;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || (claimed < paths.size() && claimed < taken + kFilesAhead); });
            if (stopping)
                return;
            ReadNextFile(bytes, lock);
        }
    }

    // Claims the next file, reads and packs it with the lock released, and stores what came of it:
    // its slot goes Reading -> Done, with a trace or without one. `lock` holds `mutex` on entry and
    // on return. A worker and the import (while it waits for a worker) read ahead the same way.
    void ReadNextFile(std::vector<std::uint8_t>& bytes, std::unique_lock<std::mutex>& lock)
    {
        const std::size_t index = claimed++;
        slots[index] = Slot::Reading;
        lock.unlock();
        std::unique_ptr<PrefetchedTrace> trace;
        try {
            trace = ReadAhead(paths[index], bytes);
        } catch (...) {
            trace = nullptr; // the import reads the file itself and reports what goes wrong
        }
        lock.lock();
        traces[index] = std::move(trace);
        slots[index] = Slot::Done;
        changed.notify_all();
    }

    std::unique_ptr<PrefetchedTrace> Take(const std::string& path)
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::size_t index = taken;
        while (index < paths.size() && paths[index] != path)
            ++index;
        if (index == paths.size())
            return nullptr;
        for (std::size_t passed = taken; passed < index; ++passed)
            Drop(passed);
        taken = index + 1;
        if (claimed <= index) {
            // No worker started it yet (or none runs): read here, the same way, rather than wait.
            claimed = index + 1;
            slots[index] = Slot::Gone;
            changed.notify_all();
            lock.unlock();
            try {
                return ReadAhead(paths[index], mainThreadBytes);
            } catch (...) {
                return nullptr; // the import reads the file itself and reports what goes wrong
            }
        }
        changed.notify_all(); // the window moved on
        // While a worker reads it, the import reads a later file of the window itself rather than
        // wait: storing a trace takes less than reading and packing one, and a main thread that
        // only waited left its processor idle for a third of a batch.
        while (slots[index] != Slot::Done) {
            if (claimed < paths.size() && claimed < taken + kFilesAhead) {
                ReadNextFile(mainThreadBytes, lock);
                continue;
            }
            changed.wait(lock, [&] {
                return slots[index] == Slot::Done || (claimed < paths.size() && claimed < taken + kFilesAhead);
            });
        }
        slots[index] = Slot::Gone;
        return std::move(traces[index]);
    }

    void Drop(std::size_t index)
    {
        if (slots[index] == Slot::Done)
            traces[index].reset();
        if (slots[index] != Slot::Reading)
            slots[index] = Slot::Gone;
        // A file still being read is dropped by the destructor's join.
    }
};

TracePrefetch::TracePrefetch(std::vector<std::string> paths) : fState(std::make_shared<State>()), fOuter(gLive)
{
    State& state = *fState;
    state.slots.assign(paths.size(), State::Slot::Waiting);
    state.traces.resize(paths.size());
    state.paths = std::move(paths);
    const unsigned workers = state.paths.empty() ? 0 : WorkerCount();
    try {
        for (unsigned k = 0; k < workers && k < state.paths.size(); ++k)
            state.workers.emplace_back([&state] { state.Work(); });
    } catch (const std::system_error&) {
        // Fewer workers, or none: what they do not read the import reads itself.
    }
    gLive = fState.get();
}

TracePrefetch::~TracePrefetch()
{
    gLive = fOuter;
    {
        std::lock_guard<std::mutex> lock(fState->mutex);
        fState->stopping = true;
    }
    fState->changed.notify_all();
    for (std::thread& worker : fState->workers)
        worker.join();
}

std::unique_ptr<PrefetchedTrace> TakePrefetchedTrace(const std::string& path)
{
    return gLive ? gLive->Take(path) : nullptr;
}
