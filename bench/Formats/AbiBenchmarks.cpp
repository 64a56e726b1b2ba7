// ABI chromatogram import of a real 3730 trace (Biopython's test data, about 300 KB and 1,165 calls):
// the whole import through the registry from disk, the import from memory, and the byte reader
// alone, and the reader with the packing of the four channels that storing them costs. The goal is
// at least 2,000 traces a second on one core for the import from disk; in an optimised build the
// reader alone does several thousand, and the channels' packing bounds the whole import.
//
//   build/bench/Formats/AbiBenchmarks --benchmark_counters_tabular=true
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/FileFormats/Formats/ABIFileFormat.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/Variance/Packing/TraceSamplePacking.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTrace = "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz";

// Unpacks the trace on the first call and hands out the same bytes afterwards, so the benchmarks
// share one copy. If the file can't be opened the vector stays empty, which is what Ready tests.
const std::vector<std::uint8_t>& TraceBytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        if (gzFile file = gzopen(kTrace, "rb")) {
            std::uint8_t buffer[65536];
            int read;
            // gzread returns the count of unpacked bytes, 0 at the end and -1 on an error, so both
            // of the latter end the loop.
            while ((read = gzread(file, buffer, sizeof buffer)) > 0)
                out.insert(out.end(), buffer, buffer + read);
            gzclose(file);
        }
        return out;
    }();
    return bytes;
}

// Writes the unpacked trace to disk once, for the import that needs a real path. The process id in
// the name keeps two runs at the same time from sharing a file.
const std::string& TracePath()
{
    static const std::string path = [] {
        const std::string path = "/tmp/rw-abi-bench-" + std::to_string(::getpid()) + ".ab1";
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(TraceBytes().data(), 1, TraceBytes().size(), file);
            std::fclose(file);
        }
        return path;
    }();
    return path;
}

// Each benchmark calls this before its timing loop and returns at once on false, so a machine
// without the trace reports a skipped benchmark rather than a time for empty input.
bool Ready(benchmark::State& state)
{
    if (TraceBytes().empty()) {
        state.SkipWithError("python-biopython-doc's 3730 trace is not installed");
        return false;
    }
    return true;
}

void BM_AbiImportFromDisk(benchmark::State& state)
{
    if (!Ready(state))
        return;
    // Google Benchmark may call this function several times while it settles on an iteration
    // count, so the lists are cleared before each build instead of being built on top of the last
    // one.
    ClearFormatLists();
    BuildFileFormatRegistry();
    for (auto _ : state) {
        // A new list for each import, so no items carry over; making and destroying it counts in
        // the time.
        CAlignmentDataList items;
        ImportFileIntoDataList(GetImportExportState(), TracePath(), items, nullptr, nullptr, FourCC("ABI1"));
        benchmark::DoNotOptimize(items.GetCount());
    }
    // kIsRate divides the count by the measured time: 1000 iterations in 0.4 s show as 2500
    // traces/s.
    state.counters["traces/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AbiImportFromDisk)->Unit(benchmark::kMicrosecond);

void BM_AbiImportFromMemory(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::vector<std::uint8_t>& bytes = TraceBytes();
    for (auto _ : state) {
        auto fragment =
            HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
        Abi::MemorySource source(bytes.data(), bytes.size());
        // A result of 0 means success; any other code marks the benchmark as failed.
        if (ParseABIFile(source, "3730.ab1", *fragment, {}) != 0)
            state.SkipWithError("the trace did not import");
    }
    state.counters["traces/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AbiImportFromMemory)->Unit(benchmark::kMicrosecond);

void BM_AbiReaderAlone(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::vector<std::uint8_t>& bytes = TraceBytes();
    for (auto _ : state) {
        Abi::MemorySource source(bytes.data(), bytes.size());
        Abi::Trace trace;
        if (Abi::Read(source, trace) != 0)
            state.SkipWithError("the trace did not read");
        // Using the channel's address keeps the optimiser from dropping a trace that nothing else
        // reads.
        benchmark::DoNotOptimize(trace.channels[0].data());
    }
    state.counters["traces/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AbiReaderAlone)->Unit(benchmark::kMicrosecond);

// Does the same read as BM_AbiReaderAlone and then packs every channel, so the difference between
// the two times is the cost of packing.
void BM_AbiReadAndPackChannels(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::vector<std::uint8_t>& bytes = TraceBytes();
    for (auto _ : state) {
        Abi::MemorySource source(bytes.data(), bytes.size());
        Abi::Trace trace;
        if (Abi::Read(source, trace) != 0)
            state.SkipWithError("the trace did not read");
        for (const auto& channel : trace.channels)
            benchmark::DoNotOptimize(PackTraceSamples(channel.data(), channel.size()).size());
    }
    state.counters["traces/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AbiReadAndPackChannels)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes the benchmark flags out of argv and must run before the benchmarks do.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Removed only here, since all iterations of the disk import read the same file.
    std::remove(TracePath().c_str());
    return 0;
}
